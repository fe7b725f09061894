/*
 * Runs the window in which a student copies a speed test: model lines with typing boxes under
 * them, counters, an error bar and three pages to leaf through. Abrir resets the window, chooses
 * between practice, course and completed course, and then blocks in a modal loop. Keys come in
 * through FiltroTecleo: TeclaAbajo takes out the commands, ProcesarCaracter hands characters to
 * motor_, and the engine's answer decides what is drawn, sounded and announced. While a test runs,
 * a 100 ms timer polls the same engine for time, error percentage and average. A text has to go
 * through ColocarTexto before there is anything to type, and closeEvent puts the session back to
 * having no student.
 */
#include "speedtest/frmPruebas.h"
#include "help/AyudaContextual.h"
#include "help/TemasAyuda.h"

#include "content/Contenido.h"
#include "course/FiltroTecleo.h"
#include "course/TecladoPantalla.h"
#include "platform/Accesible.h"
#include "platform/Escala.h"
#include "platform/Contexto.h"
#include "platform/Controles.h"
#include "platform/Escritorio.h"
#include "platform/Estilo.h"
#include "platform/Fechas.h"
#include "platform/Numeros.h"
#include "platform/Twips.h"
#include "platform/cp1252.h"
#include "session/Locucion.h"
#include "sound/EsquemaSonidos.h"
#include "session/Ventanas.h"
#include "speedtest/frmOtraPrueba.h"
#include "speedtest/frmRequisitos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <QScreen>

namespace {

using namespace estilo;

constexpr int kFilaY0 = 840;       // top of the first row, twips
constexpr int kFilaPaso = 930;     // rows are 930 twips apart
constexpr int kLineaX = 2640;      // left of the model lines and boxes
constexpr int kMargenLinea = 3;    // frame and indent before a model line's first character
constexpr int kHolguraCaja = 6;    // a box's margins and caret beyond its line's characters

// Courier New 12 bold: a fixed pitch of 150 twips (10 pixels) per character.
QFont FuenteLinea() {
    QFont f(QStringLiteral("Liberation Mono"));
    // The size is in pixels, not points, so the pitch does not follow the screen's DPI;
    // AnchoVisible still measures the real font instead of assuming 10 pixels.
    f.setPixelSize(16);
    f.setBold(true);
    return f;
}

// A vertical mode marker: one letter per line.
QLabel* Vertical(QWidget* padre, QRect r, const QString& palabra, const QColor& fondo) {
    QStringList letras;
    for (QChar c : palabra) letras << QString(c);
    return Etiqueta(padre, r, letras.join(QLatin1Char('\n')), fondo, Qt::black, FuenteFija(11),
                    Qt::AlignHCenter | Qt::AlignVCenter);
}

// All three palette groups are set because finished boxes and numbers are disabled, and Qt would
// otherwise draw them in its greyed colours. Labels paint with Window and WindowText, line edits
// with Base and Text, so setting the four roles lets one function serve both.
void Fondo(QWidget* w, const QColor& fondo, const QColor& letra) {
    QPalette p = w->palette();
    for (auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(grupo, QPalette::Window, fondo);
        p.setColor(grupo, QPalette::Base, fondo);
        p.setColor(grupo, QPalette::WindowText, letra);
        p.setColor(grupo, QPalette::Text, letra);
    }
    w->setPalette(p);
}

const QString kAyudaLineas = QStringLiteral("PULSA EL BOTÓN DERECHO PARA OPCIONES.");

}  // namespace

// Only asks for a repaint. The width also depends on this count, so ColocarTexto calls AnchoLinea
// straight after it.
void LineaModelo::PonerVisibles(int visibles) {
    visibles_ = visibles;
    update();
}

// Measures the shown characters only, rounded up so that the last one is not cut, plus the margin
// on both sides. With 60 visible characters of 10 pixels each this gives 3 + 600 + 3 = 606.
int LineaModelo::AnchoVisible() const {
    const QFontMetricsF m(font());
    return kMargenLinea + int(std::ceil(m.horizontalAdvance(text().left(visibles_)))) + kMargenLinea;
}

// Paints the text itself so that only the first visibles_ characters appear, while text() still
// holds the whole string.
void LineaModelo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    drawFrame(&p);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    // contentsRect() already leaves out the one-pixel frame, so only kMargenLinea - 1 is added: 1
    // + 2 puts the first character at pixel 3, the margin AnchoVisible counts on.
    p.drawText(contentsRect().adjusted(kMargenLinea - 1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               text().left(visibles_));
}

// The order matters: conectar installs filters on the boxes and connects the menu actions, so both
// must exist by then. motor_ is given the window itself, and this code shows pulsatotalP and
// erroresP without assigning them.
frmPruebas::frmPruebas(Contexto& contexto, QWidget* padre) : QDialog(padre), ctx_(contexto), motor_(*this) {
    crearControles();
    crearLineas();
    crearMenus();
    conectar();
}

frmPruebas::~frmPruebas() = default;

namespace {

// What is left to type of the current line after `tecleados` characters (the
// hidden end of the first half is never typed).
QString RestoDeLinea(const MotorPruebas& motor, int tecleados) {
    // The line number is checked because the engine may have no current line; the answer is then
    // an empty string.
    const int L = motor.Linea();
    if (L < 1 || L > kLineasPrueba) return {};
    const LineaPrueba& l = motor.Lineas()[static_cast<std::size_t>(L)];
    const int limite = L == kLineaFinMitad ? l.longitud - 2 : l.longitud;
    if (limite <= tecleados) return {};
    // l.inicio counts from 1 and mid() from 0, hence the - 1. For a line with inicio 61 and
    // longitud 60, after 10 characters, this is mid(70, 50); if it were the line kLineaFinMitad,
    // the limit would be 58 and the call mid(70, 48).
    return motor.Texto().mid(l.inicio - 1 + tecleados, limite - tecleados);
}

}  // namespace

Sesion& frmPruebas::Principal() const { return ctx_.sesion; }
bool frmPruebas::Practica() const { return ctx_.sesion.Practica; }
bool frmPruebas::Mecanografo() const { return ctx_.sesion.CursoCompletado(); }

void frmPruebas::crearControles() {
    setWindowTitle(QStringLiteral("Curso de Mecanografía Pulsaria 2.0 (pruebas de velocidad)"));
    accesible::ComoMarco(this);  // named, then its line: not every label read as it opens
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Tw(11910), Tw(8520));
    // rect() already has its final size here because setFixedSize has run. Without a primary
    // screen the position is left to the system.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    setAutoFillBackground(true);
    Colores(this, QPalette::Window, kNaranjaClaro, QPalette::WindowText, Qt::black);

    const QColor blanco(Qt::white), negro(Qt::black);
    // The shapes are created before the labels that lie on them: in Qt a later sibling is stacked
    // above an earlier one, so the other order would hide the text.
    shpNombre = new Forma(this, Qt::blue, blanco, 3, 8);
    shpNombre->setGeometry(RectTw(90, 570, 1770, 690));
    // The y values passed here are the same ones passed to contador below; a counter's frame and
    // its two labels must be moved together.
    auto grupo = [&](Forma*& s, int y, const QColor& c) {
        s = new Forma(this, c, blanco, 3, 8);
        s->setGeometry(RectTw(180, y, 1410, 960));
    };
    grupo(shpPrueba, 2370, Qt::yellow);
    grupo(shpPagina, 3420, kAmarilloClaro);
    grupo(shpPulsaciones, 4470, kAzulOscuro);
    grupo(shpErrores, 5520, Qt::red);
    grupo(shpTiempo, 6570, kAzulClaro);

    Label8 = Etiqueta(this, RectTw(30, 30, 2145, 495),
                      QStringLiteral("Cuando termines una prueba en el modo 'Curso', debes pulsar F3 para empezar otra."),
                      Qt::cyan, negro, FuenteSans(7));
    Label8->setWordWrap(true);
    lblNombreP = Etiqueta(this, RectTw(150, 615, 1650, 600), QString(), Qt::blue, blanco, FuenteSans(9));
    lblNombreP->setWordWrap(true);
    lblFecha = Etiqueta(this, RectTw(210, 1320, 1515, 270), QStringLiteral("Fecha"), kMagenta, blanco, FuenteSans(8));
    lblFechaP = Etiqueta(this, RectTw(210, 1590, 1515, 330), QString(), kAzulOscuro, blanco, FuenteSans(10));
    accesible::Cifra(lblFechaP, lblFecha);
    lblDiasemP = Etiqueta(this, RectTw(210, 1920, 1515, 330), QString(), kAzulOscuro, blanco, FuenteSans(10));

    auto contador = [&](int y, const QString& titulo, const QColor& fondo, const QColor& letra, double puntos,
                        QLabel*& rotulo, QLabel*& valor, const QString& inicial) {
        rotulo = Etiqueta(this, RectTw(300, y + 60, 1260, 300), titulo, Qt::transparent, letra, FuenteSans(8.5));
        valor = Contador(this, RectTw(390, y + 390, 1080, 480), inicial, fondo, letra, FuenteSans(puntos));
        accesible::Cifra(valor, rotulo);  // read as "Pulsaciones: 120"
    };
    contador(2370, QStringLiteral("Prueba"), Qt::yellow, negro, 20, Label5, lblPruebaP, QString());
    contador(3420, QStringLiteral("Página"), kAmarilloClaro, negro, 20, lblPagina, lblPaginaP, QStringLiteral("1"));
    contador(4470, QStringLiteral("Pulsaciones"), kAzulOscuro, blanco, 16, lblPulsaciones, lblPulsacionesP,
             QStringLiteral("0"));
    contador(5520, QStringLiteral("Errores"), Qt::red, blanco, 16, lblErrores, lblErroresP, QStringLiteral("0"));
    contador(6570, QStringLiteral("Tiempo"), kAzulClaro, blanco, 12, lblTiempo, lblTiempoP, QStringLiteral("00:00:00"));

    // The running error bar: 3,000 twips are 100 %.
    shpErrorproviP2 = new Forma(this, kNaranjaClaro, negro, 1, 0);
    shpErrorproviP2->setGeometry(RectTw(1860, 900, 240, 3000));
    // Lies over the empty bar with the same top and width but no height. Tick changes only the
    // height, so the red grows downwards from the top.
    shpErrorproviP1 = new Forma(this, Qt::red, QColor(), 0, 0);
    shpErrorproviP1->setGeometry(RectTw(1860, 900, 240, 0));
    Label9 = Etiqueta(this, RectTw(1710, 3960, 540, 255), QString(), kCianClaro, Qt::red, FuenteSans(8));
    // Unfilled while it has no text; Tick turns the fill on with the first percentage and
    // VaciarErrorEnCurso turns it off again.
    Label9->setAutoFillBackground(false);

    txtCursoNor = Vertical(this, RectTw(1830, 4350, 300, 3000), QStringLiteral("CURSO"), kCianClaro);
    txtRepeticion = Vertical(this, RectTw(1830, 4350, 300, 3000), QStringLiteral("PRÁCTICA"), Qt::yellow);
    // Both strips share one rectangle, and this one covers the other when shown. Its being hidden
    // or not is also state: PracticaVisible reads it to tell whether the window is in practice.
    txtRepeticion->hide();

    // The index of each tab is its command number in ComandoFicha. The last tab has no text and no
    // command.
    sstFichasPrue = BarraDeFichas(this, RectTw(2250, 0, 7950, 390),
                                  {QStringLiteral("Volver"), QStringLiteral("Otra prueba"), QStringLiteral("Ayuda"),
                                   QStringLiteral("Acerca de..."), QString()});

    lblPag1 = Etiqueta(this, RectTw(2250, 450, 1350, 330), QStringLiteral("Página 1"), kAzulOscuro, Qt::yellow,
                       FuenteSans(9));
    lblTema = Etiqueta(this, RectTw(3690, 450, 6450, 330), QString(), Qt::transparent, kAzulOscuro, FuenteSans(10),
                       Qt::AlignLeft | Qt::AlignVCenter);
    Picture1 = Etiqueta(this, RectTw(10290, 0, 1560, 780), QStringLiteral("Pulsaria 2.0"), kAzulOscuro, Qt::yellow,
                        FuenteSans(9));

    lblMediaRotulo = Etiqueta(this, RectTw(2250, 8130, 2400, 300), QStringLiteral("Pulsaciones por minuto:"),
                              Qt::transparent, negro, FuenteSans(9), Qt::AlignLeft | Qt::AlignVCenter);
    lblMedia = Etiqueta(this, RectTw(4680, 8085, 960, 390), QStringLiteral("0"), kAzulOscuro, blanco, FuenteSans(12));
    // Shape and label share a rectangle. The label has no click signal, so its presses are caught
    // in eventFilter, and its frame marks the arrow last used.
    auto flecha = [&](Forma*& forma, QLabel*& l, int x, const QString& texto) {
        forma = new Forma(this, Qt::blue, QColor(), 0, 8);
        forma->setGeometry(RectTw(x, 8070, 720, 390));
        l = Etiqueta(this, RectTw(x, 8070, 720, 390), texto, Qt::transparent, blanco, FuenteSans(11));
        l->setCursor(Qt::PointingHandCursor);
    };
    flecha(shpFlechaIz, lblFlechaIz, 7080, QStringLiteral("<<"));
    flecha(shpFlechaDe, lblFlechaDe, 7920, QStringLiteral(">>"));
    lblPag2 = Etiqueta(this, RectTw(9390, 8100, 1350, 330), QStringLiteral("Página 1"), kAzulOscuro, Qt::yellow,
                       FuenteSans(9));

    lblAvisoBloqueoP = Etiqueta(this, RectTw(90, 7560, 4500, 900),
                                QStringLiteral("No está permitido el uso de la tecla Bloqueo Mayúsculas. Debes "
                                               "desactivarla para poder continuar."),
                                kCianClaro, negro, FuenteSans(9));
    lblAvisoBloqueoP->setWordWrap(true);
    lblAvisoBloqueoP->setFrameShape(QFrame::Box);
    lblAvisoBloqueoP->hide();

    tmrTiempoP = new QTimer(this);
    // Ten readings a second. The timer is not started here but by the keystroke for which the
    // engine asks for it.
    tmrTiempoP->setInterval(100);
}

// Creates every line of the test at once. Lines holding the same row on different pages are at the
// same position, so MostrarPagina must keep just one page visible.
void frmPruebas::crearLineas() {
    const QFont fuente = FuenteLinea();
    for (int L = 1; L <= kLineasPrueba; ++L) {
        // The remainder gives the row within the page: the first line of any page is at 840 twips,
        // the second at 840 + 930 = 1770, the third at 2700.
        const int y = kFilaY0 + ((L - 1) % MotorPruebas::kLineasPorPagina) * kFilaPaso;
        lblNumLinea[L] = Etiqueta(this, RectTw(2220, y + 150, 390, 360), QString::number(L), kNaranjaClaro, Qt::black,
                                  FuenteSans(9));
        auto* linea = new LineaModelo(this);
        linea->setGeometry(RectTw(kLineaX, y, 9225, 315));
        linea->setAutoFillBackground(true);
        Fondo(linea, kAmarilloClaro, Qt::black);
        linea->setFont(fuente);
        linea->setFrameShape(QFrame::Box);
        accesible::AyudaDelRaton(linea, kAyudaLineas);  // a mouse instruction: not read after each line
        lblLinea[L] = linea;
        auto* caja = new QLineEdit(this);
        caja->setGeometry(RectTw(kLineaX, y + 330, 9235, 345));
        caja->setFont(fuente);
        caja->setFrame(false);
        caja->setTextMargins(2, 0, 0, 0);
        caja->setDragEnabled(false);
        accesible::AyudaDelRaton(caja, kAyudaLineas);
        caja->setAccessibleName(QStringLiteral("Escribe aquí la línea %1").arg(L));
        Fondo(caja, kOliva, Qt::white);
        txtComposicion[L] = caja;
    }
    // Takes the focus policy from all children, boxes included, so the next loop has to come
    // second. ClickFocus leaves the boxes out of the Tab order: the window itself moves the focus
    // from line to line.
    for (QWidget* w : findChildren<QWidget*>()) w->setFocusPolicy(Qt::NoFocus);
    for (int L = 1; L <= kLineasPrueba; ++L) txtComposicion[L]->setFocusPolicy(Qt::ClickFocus);
}

void frmPruebas::crearMenus() {
    mnuEmergenteP = new QMenu(this);
    mnuAceptar = mnuEmergenteP->addAction(QStringLiteral("OPCIONES"));
    mnuEmergenteP->setAccessibleName(QStringLiteral("Opciones"));  // said as it opens
    accesible::TituloDeMenu(mnuEmergenteP, mnuAceptar);
    mnuSeparacion1 = mnuEmergenteP->addSeparator();
    // The main window's own "Tamaño": one choice of size for the whole course.
    if (QMenu* tamano = ctx_.ventanas ? ctx_.ventanas->MenuTamano() : nullptr) {
        // QMenu::addMenu does not take ownership of a menu handed to it, so the shared menu stays
        // with its owner when this window is destroyed.
        mnuEmergenteP->addMenu(tamano);
        mnuSeparacionTamano = mnuEmergenteP->addSeparator();
    }
    mnuComenzarlaprueba = mnuEmergenteP->addAction(QStringLiteral("Siguiente prueba (F3)"));
    mnuSeparacion1a = mnuEmergenteP->addSeparator();
    mnuEmpezardenuevo = mnuEmergenteP->addAction(QStringLiteral("Empezar de nuevo (F4)"));
    mnuSeparacion2 = mnuEmergenteP->addSeparator();
    // The pages, as the arrows turn them.
    mnuPaginaSiguiente = mnuEmergenteP->addAction(QStringLiteral("Página siguiente (AvPág)"));
    mnuPaginaAnterior = mnuEmergenteP->addAction(QStringLiteral("Página anterior (RePág)"));
    mnuSeparacionPagina = mnuEmergenteP->addSeparator();
    mnuSonidos = mnuEmergenteP->addMenu(QStringLiteral("Sonidos"));
    // The value does three jobs: index into TextosModos(), argument to ElegirSonido, and data by
    // which MarcarSonido finds the entry to tick. The values in use are 0, 1, 2 and 4, so a mode
    // of 3 would leave no entry ticked.
    auto modo = [&](QAction*& a, int valor) {
        a = mnuSonidos->addAction(EsquemaSonidos::TextosModos().at(valor));
        a->setCheckable(true);
        a->setData(valor);
        connect(a, &QAction::triggered, this, [this, valor] { ElegirSonido(valor); });
    };
    modo(mnuContodossonidos, 0);
    modo(mnuSinsonidoerror, 1);
    modo(mnuSinsonidotecla, 2);
    modo(mnuSinsonidos, 4);
    mnuSeparason = mnuSonidos->addSeparator();
    mnuSonidosdisponibles = mnuSonidos->addAction(QStringLiteral("Sonidos disponibles"));
    mnuSeparavoz = mnuSonidos->addSeparator();
    mnuConvoz = mnuSonidos->addAction(QStringLiteral("Con voz"));
    mnuConvoz->setCheckable(true);
    mnuSeparacion3 = mnuEmergenteP->addSeparator();
    mnuVolver = mnuEmergenteP->addAction(QStringLiteral("Volver"));
    mnuSeparacion4 = mnuEmergenteP->addSeparator();
    mnuOtraprueba = mnuEmergenteP->addAction(QStringLiteral("Otra prueba (práctica)"));
    mnuSeparacion5 = mnuEmergenteP->addSeparator();
    mnuAyuda = mnuEmergenteP->addAction(QStringLiteral("Ayuda (F1)"));
    mnuSeparacion6 = mnuEmergenteP->addSeparator();
    mnuAcercade = mnuEmergenteP->addAction(QStringLiteral("Acerca de..."));
    mnuAceptar->setEnabled(false);
    // Starts with "Empezar de nuevo" on show and "Siguiente prueba" hidden.
    MostrarMenuTerminada(false);
}

void frmPruebas::conectar() {
    // currentChanged also fires when code changes the tab, which is why F1 and the menu can run a
    // command by selecting its tab. It does not fire for the tab already selected, so commands end
    // by going back to the resting tab.
    connect(sstFichasPrue, &QTabBar::currentChanged, this, [this](int ficha) {
        if (!sinComando_) ComandoFicha(ficha);
    });
    connect(tmrTiempoP, &QTimer::timeout, this, &frmPruebas::Tick);
    connect(mnuComenzarlaprueba, &QAction::triggered, this, &frmPruebas::SiguientePrueba);
    connect(mnuEmpezardenuevo, &QAction::triggered, this, &frmPruebas::EmpezarDeNuevo);
    connect(mnuPaginaSiguiente, &QAction::triggered, this, [this] { PasarPagina(true); });
    connect(mnuPaginaAnterior, &QAction::triggered, this, [this] { PasarPagina(false); });
    // A size chosen in the menu is applied by the main window; this window
    // is laid out again at it.
    if (QMenu* tamano = ctx_.ventanas ? ctx_.ventanas->MenuTamano() : nullptr)
        connect(tamano, &QMenu::triggered, this, [this] {
            // The menu belongs to the main window and can be used while this window is closed;
            // there is then nothing to lay out.
            if (isVisible()) escala::Dialogo(this);
        });
    connect(mnuSonidosdisponibles, &QAction::triggered, this, [this] { ctx_.ventanas->AbrirSonidos(this); });
    mnuConvoz->setChecked(Principal().Voz());
    connect(mnuConvoz, &QAction::triggered, this, [this](bool conVoz) { Principal().ElegirVoz(conVoz); });
    // No loop arises between the session and the entry: setChecked does not emit triggered, and
    // that is the signal that calls ElegirVoz.
    connect(&Principal(), &Sesion::vozCambiada, mnuConvoz, &QAction::setChecked);
    const std::pair<QAction*, int> fichas[] = {{mnuVolver, 0}, {mnuOtraprueba, 1}, {mnuAyuda, 2}, {mnuAcercade, 3}};
    // The entries only select a tab, so menu and tabs share one path. The capture is written ficha
    // = ficha because C++ before C++20 does not let a lambda capture a structured binding by its
    // plain name.
    for (auto [accion, ficha] : fichas)
        connect(accion, &QAction::triggered, this, [this, ficha = ficha] { sstFichasPrue->setCurrentIndex(ficha); });
    // Mouse presses are watched here; the keys go through the typing filter.
    installEventFilter(this);
    // With the filter on them, the lines and boxes hand their mouse presses to Clic and report
    // resizes, which AnchoLinea needs.
    for (int L = 1; L <= kLineasPrueba; ++L) {
        txtComposicion[L]->installEventFilter(this);
        lblLinea[L]->installEventFilter(this);
    }
    lblFlechaIz->installEventFilter(this);
    lblFlechaDe->installEventFilter(this);
    filtro_ = new FiltroTecleo(this);
    for (int L = 1; L <= kLineasPrueba; ++L) filtro_->AgregarCaja(txtComposicion[L]);
    // TeclaAbajo returns true for the keys that go on as characters and false for those it has
    // used up as commands.
    filtro_->alBajar = [this](const QKeyEvent& tecla) { return TeclaAbajo(tecla); };
    filtro_->alCaracter = [this](QChar k) { ProcesarCaracter(k); };
    filtro_->alTerminar = [this] { mayusculasTecla_.reset(); };  // a commit brings no key: the desktop is asked
}

// ---- Opening ---------------------------------------------------------------

int frmPruebas::Abrir() {
    Sesion& p = Principal();
    p.superada = false;
    txtRepeticion->hide();
    lblNombreP->setText(p.nombreyape);
    const QDate hoy = ctx_.escritorio.Hoy();
    lblFechaP->setText(TextoFecha(hoy));
    lblDiasemP->setText(NombreDia(hoy));
    ctx_.escritorio.VaciarPortapapeles();
    // Cleared before ReiniciarLineas, which copies this flag into the read-only state of each box.
    BloqueoTextoP = false;
    pruebaterminada = false;
    MarcarSonido();
    ReiniciarLineas();

    if (Practica()) {
        // The student came to practise: the strip says so even before a test
        // is chosen, and while none is when the choice is cancelled.
        txtRepeticion->show();
        txtRepeticion->raise();
        Label5->setText(QStringLiteral("Práctica"));
        lblPruebaP->setText(QStringLiteral(" "));
        // ReiniciarLineas has just enabled the first box; it is locked again because there is no
        // text to type yet. Laying out a test enables it once more.
        txtComposicion[1]->setEnabled(false);
        // Set before the choice is offered, not after: OtraPrueba returns only when its dialog has
        // closed, and setting the flag then would undo a PasarAPractica made in the meantime.
        pruebaterminada = true;
        OtraPrueba();
    } else if (!Mecanografo()) {
        Label5->setText(QStringLiteral("Prueba"));
        ColocarPrueba();
    } else {
        Label5->setText(QStringLiteral("Mecanógrafo"));
        lblPruebaP->setText(QStringLiteral("M"));
        txtComposicion[1]->setEnabled(false);
        // A student who has completed the course has no test waiting, so the window opens locked
        // and marked as finished; tests are then reached through 'Otra prueba'.
        pruebaterminada = true;
    }
    // Blocks until the window closes. In course mode the text is already laid out and the
    // requirements have been shown by this point.
    return ctx_.escritorio.EjecutarModal(*this);
}

// Lays out the test numbered in the session's pruebavel. It serves both the first test on opening
// and each later one started by SiguientePrueba, which is why it cannot assume that the window is
// already active.
void frmPruebas::ColocarPrueba() {
    const int n = Principal().pruebavel;
    if (n < 1 || n > Contenido::kPruebas) return;  // no such test: nothing to lay out

    ColocarTexto(EnsamblarTexto(Contenido::PrimeraMitad(n), Contenido::SegundaMitad(n)), Contenido::TemaPrueba(n));
    lblPruebaP->setText(QString::number(n));

    // The two limits are stored before frmRequisitos is built, since that dialog is given this
    // window. When there are no requirements for the number, both members keep their earlier
    // values.
    if (const auto requisitos = RequisitosDePrueba(n)) {
        mediaexigida = requisitos->mediaexigida;
        porcenmaxP = requisitos->porcenmaxP;
    }
    frmRequisitos requisitos(ctx_, *this);
    ctx_.escritorio.EjecutarModal(requisitos);
    // Before the window itself opens, the line waits for it: said in a window
    // not yet in use, a screen reader drops it.
    if (isActiveWindow())
        Principal().anuncios.Decir(Anuncios::Clase::Linea, RestoDeLinea(motor_, 0));
    else
        lineaAlActivar_ = true;
}

void frmPruebas::changeEvent(QEvent* evento) {
    QDialog::changeEvent(evento);
    // Only gaining activation with a line pending counts. Clearing the flag next makes it a single
    // announcement, so returning later from another window does not repeat the line.
    if (evento->type() != QEvent::ActivationChange || !isActiveWindow() || !lineaAlActivar_) return;
    lineaAlActivar_ = false;
    // After the screen reader has named the window and its box.
    QTimer::singleShot(150, this, [this] {
        // The window may have been closed during the 150 ms. Passing this as the timer's context
        // also drops the call if the window has been destroyed.
        if (isVisible()) Principal().anuncios.Decir(Anuncios::Clase::Linea, RestoDeLinea(motor_, 0));
    });
}

// Puts any text in place as a fresh test, whatever was there before. The engine is prepared first,
// so that the counters shown below are the ones it leaves.
void frmPruebas::ColocarTexto(const QString& texto, const QString& tema) {
    const LineasPrueba lineas = CortarLineas(texto);
    motor_.Preparar(texto, lineas);
    // Stopped before the clock and average are written, or a pending Tick could replace the zeros
    // with the previous test's figures.
    tmrTiempoP->stop();
    Principal().sonido = 0;

    RotularPagina(1);
    MostrarContadores();
    lblTiempoP->setText(QStringLiteral("00:00:00"));
    lblMedia->setText(QStringLiteral("0"));
    ReiniciarLineas();
    lblTema->setText(tema);

    for (int L = 1; L <= kLineasPrueba; ++L) {
        const LineaPrueba& l = lineas[L];
        lblLinea[L]->setText(l.ventana);
        // Wide enough for the shown characters only: the hidden end stays out of sight.
        lblLinea[L]->PonerVisibles(l.visible);
        // Comes after setText, setFont and PonerVisibles because the width is measured from all
        // three.
        AnchoLinea(L);
        // Uses the full length, hidden end included, not the visible one. QLineEdit cuts text
        // beyond this limit, and std::max keeps room for one character on an empty line.
        txtComposicion[L]->setMaxLength(std::max(1, l.longitud));
    }
}

// ---- Lines and pages -------------------------------------------------------

void frmPruebas::ReiniciarLineas() {
    // Brings every line back to untouched and leaves the first ready for typing. It does not touch
    // the engine or the page labels: callers that need those reset do it themselves, as
    // ColocarTexto and EmpezarDeNuevo do.
    for (int L = 1; L <= kLineasPrueba; ++L) {
        txtComposicion[L]->clear();
        txtComposicion[L]->setEnabled(false);
        // A Caps Lock state already detected survives the reset; ProcesarCaracter updates the
        // boxes only when that state changes.
        txtComposicion[L]->setReadOnly(BloqueoTextoP);
        Fondo(txtComposicion[L], kOliva, Qt::white);
        QLabel* numero = lblNumLinea[L];
        Fondo(numero, kNaranjaClaro, Qt::black);
        numero->setFrameShape(QFrame::NoFrame);
        numero->setEnabled(true);
    }
    MostrarPagina(1);
    txtComposicion[1]->setEnabled(true);
    // Focus comes last because Qt does not give it to a hidden or disabled widget: the page has to
    // be on show and the box enabled first.
    filtro_->Enfocar(txtComposicion[1]);
    MarcarActual(1);
}

// Changes visibility only. NumPagina and the page labels are set by RotularPagina, so the two
// calls go together. With k lines to a page, page 2 shows lines k + 1 to 2k.
void frmPruebas::MostrarPagina(int pagina) {
    const int primera = (pagina - 1) * MotorPruebas::kLineasPorPagina + 1;
    const int ultima = primera + MotorPruebas::kLineasPorPagina - 1;
    for (int L = 1; L <= kLineasPrueba; ++L) {
        const bool ver = L >= primera && L <= ultima;
        lblNumLinea[L]->setVisible(ver);
        lblLinea[L]->setVisible(ver);
        txtComposicion[L]->setVisible(ver);
    }
}

void frmPruebas::MarcarActual(int linea) {
    QLabel* numero = lblNumLinea[linea];
    Fondo(numero, kOliva, Qt::white);
    numero->setFrameShape(QFrame::Box);
    numero->setEnabled(true);
}

// The box is disabled but keeps its text as a record of what was typed. Its black on orange holds
// because Fondo sets the disabled colours too.
void frmPruebas::MarcarTerminada(int linea) {
    txtComposicion[linea]->setEnabled(false);
    Fondo(txtComposicion[linea], kNaranjaClaro, Qt::black);
    QLabel* numero = lblNumLinea[linea];
    numero->setEnabled(false);
    Fondo(numero, kNaranjaClaro, Qt::black);
    numero->setFrameShape(QFrame::NoFrame);
}

// Also stores NumPagina, the number from which PasarPagina works out the next page.
void frmPruebas::RotularPagina(int pagina) {
    const QString rotulo = QStringLiteral("Página %1").arg(pagina);
    lblPag1->setText(rotulo);
    lblPag2->setText(rotulo);
    lblPaginaP->setText(QString::number(pagina));
    NumPagina = pagina;
}

void frmPruebas::QuitarBordesFlechas() {
    lblFlechaIz->setFrameShape(QFrame::NoFrame);
    lblFlechaDe->setFrameShape(QFrame::NoFrame);
}

// Shows a page without moving the typing position. The engine stays in browsing mode, with the
// current box disabled, until the page shown is the one holding the current line; only then do
// typing and focus come back.
void frmPruebas::Hojear(int pagina) {
    motor_.Hojear(true);
    Sesion& p = Principal();
    p.sonido = 0;
    p.SubrutinaSonidos();
    const int actual = motor_.Linea();
    txtComposicion[actual]->setEnabled(false);
    MostrarPagina(pagina);
    RotularPagina(pagina);
    if (MotorPruebas::PaginaDe(actual) == pagina) {
        txtComposicion[actual]->setEnabled(true);
        filtro_->Enfocar(txtComposicion[actual]);
        motor_.Hojear(false);
        QuitarBordesFlechas();
        // Coming back to the current page must not reopen a test that has ended.
        if (pruebaterminada) txtComposicion[actual]->setEnabled(false);
    }
}

// The arrow ">>" (forwards) or "<<": the next or previous of the three
// pages, going round; the arrow used is framed.
void frmPruebas::PasarPagina(bool adelante) {
    (adelante ? lblFlechaDe : lblFlechaIz)->setFrameShape(QFrame::Box);
    (adelante ? lblFlechaIz : lblFlechaDe)->setFrameShape(QFrame::NoFrame);
    // Forwards, 1, 2, 3 become 2, 3, 1. Backwards, (1 + 1) % 3 + 1 = 3, (2 + 1) % 3 + 1 = 1 and (3
    // + 1) % 3 + 1 = 2. Adding 1 stands for subtracting 1 here and keeps the remainder from going
    // negative.
    Hojear(adelante ? NumPagina % 3 + 1 : (NumPagina + 1) % 3 + 1);
}

// A size asked for by Ctrl++, Ctrl+- or Ctrl+0: the main window's own
// entry of "Tamaño" is run, as a click on it would, and this window follows.
void frmPruebas::ElegirTamano(int paso) {
    QMenu* tamano = ctx_.ventanas ? ctx_.ventanas->MenuTamano() : nullptr;
    if (!tamano) return;
    // An action without data reads as 0. TeclaAbajo passes on only steps other than 0, so
    // separators and unmarked entries are not triggered.
    for (QAction* a : tamano->actions())
        if (a->data().toInt() == paso) a->trigger();
    escala::Dialogo(this);
}

void frmPruebas::MostrarPrimeraPagina() {
    VaciarErrorEnCurso();
    // TerminarLinea recolours a line when moving on to the next, so the last line, which has none
    // after it, gets its finished colours here.
    Fondo(lblNumLinea[kLineasPrueba], kNaranjaClaro, Qt::black);
    Fondo(txtComposicion[kLineasPrueba], kNaranjaClaro, Qt::black);
    for (int L = 1; L <= kLineasPrueba; ++L) {
        txtComposicion[L]->setEnabled(false);
        lblNumLinea[L]->setEnabled(false);
    }
    MostrarPagina(1);
    RotularPagina(1);
}

// Undoes what Tick draws for the percentage: bar height, figure and fill.
void frmPruebas::VaciarErrorEnCurso() {
    shpErrorproviP1->resize(shpErrorproviP1->width(), 0);
    Label9->clear();
    Label9->setAutoFillBackground(false);
}

// ---- Keys and mouse --------------------------------------------------------

// A model line and its box are as wide as the line's characters in the font
// they have now: the zoom scales a pixel-sized font by rounding its size,
// not always as it scales their width.
// Lines not yet given a text keep their width.
void frmPruebas::AnchoLinea(int L) {
    // A resize made here comes back through eventFilter and calls this method again; the recursion
    // ends because the second pass finds both widths already right.
    const int ancho = lblLinea[L]->AnchoVisible();
    if (lblLinea[L]->width() != ancho) lblLinea[L]->resize(ancho, lblLinea[L]->height());
    // The allowance is scaled with the window, unlike the line's width, which is measured in the
    // current font. Unscaled, a line of 606 pixels gets a box of 612.
    const int caja = ancho + escala::En(this, kHolguraCaja);
    if (txtComposicion[L]->width() != caja) txtComposicion[L]->resize(caja, txtComposicion[L]->height());
}

bool frmPruebas::eventFilter(QObject* objeto, QEvent* evento) {
    QLineEdit* caja = qobject_cast<QLineEdit*>(objeto);
    // Runs before the widget handles its own resize, and the event still goes on to it through the
    // default case. Lines without text are skipped because their measured width would shrink them
    // to the bare margins.
    if (evento->type() == QEvent::Resize)
        for (int L = 1; L <= kLineasPrueba; ++L)
            if ((objeto == lblLinea[L] || objeto == txtComposicion[L]) && !lblLinea[L]->text().isEmpty())
                AnchoLinea(L);
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* raton = static_cast<QMouseEvent*>(evento);
        // Tested before the general label case because the arrows are labels as well. Any button
        // but the left is swallowed, so an arrow opens no menu.
        if (objeto == lblFlechaDe || objeto == lblFlechaIz) {
            if (raton->button() != Qt::LeftButton) return true;
            PasarPagina(objeto == lblFlechaDe);
            return true;
        }
        if (caja || qobject_cast<QLabel*>(objeto)) {
            Clic(raton->button(), raton->globalPosition().toPoint());
            // Returning true keeps the press from the box, so a click cannot move its caret or
            // select text.
            return true;
        }
        // Presses on the window itself pass the filter and reach mousePressEvent, which calls Clic
        // too.
        return false;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return caja != nullptr;  // no selection by dragging
    default:
        return false;
    }
}

void frmPruebas::mousePressEvent(QMouseEvent* evento) { Clic(evento->button(), evento->globalPosition().toPoint()); }

// The one place where clicks end up. The engine hears of left and right presses; other buttons
// only empty the clipboard. popup() returns at once, so the window goes on working with the menu
// open.
void frmPruebas::Clic(Qt::MouseButton boton, QPoint global) {
    ctx_.escritorio.VaciarPortapapeles();
    if (boton == Qt::LeftButton || boton == Qt::RightButton) motor_.Clic();
    if (boton == Qt::RightButton) mnuEmergenteP->popup(global);
}

// Every key down: the clipboard is emptied; the function keys are commands,
// the others go on to the typing engine as characters.
bool frmPruebas::TeclaAbajo(const QKeyEvent& tecla) {
    // Remembered for the character this key may produce. The value is optional: when the key
    // cannot tell, ProcesarCaracter asks the desktop.
    mayusculasTecla_ = ctx_.escritorio.MayusculasEnTecla(tecla);
    if (FiltroTecleo::EsTeclaMenu(tecla)) {  // the menu's commands by keyboard; never a keystroke
        FiltroTecleo::AbrirMenu(mnuEmergenteP, txtComposicion[1]);
        return false;
    }
    // The step is 0 for any key that is not a zoom key, which lets the test fall through to the
    // commands below.
    if (const int paso = PasoDeTecla(tecla)) {  // the zoom keys; never a keystroke
        ElegirTamano(paso);
        return false;
    }
    ctx_.escritorio.VaciarPortapapeles();
    switch (tecla.key()) {
    case Qt::Key_PageDown: PasarPagina(true); return false;  // as the arrows do
    case Qt::Key_PageUp: PasarPagina(false); return false;
    case Qt::Key_F5:  // the rest of the line, said on request
        // pulsacionesP counts within the current line, unlike pulsatotalP, so it serves as the
        // offset of what is left.
        Principal().anuncios.Decir(Anuncios::Clase::Resto, RestoDeLinea(motor_, pulsacionesP));
        return false;
    // Selecting the tab is what opens the help, by way of currentChanged and ComandoFicha.
    case Qt::Key_F1: sstFichasPrue->setCurrentIndex(2); return false;
    case Qt::Key_F3: SiguientePrueba(); return false;
    case Qt::Key_F4: EmpezarDeNuevo(); return false;
    default: return true;
    }
}

void frmPruebas::ProcesarCaracter(QChar k) {
    k = cp1252::Normalizar(k);
    // The guard is skipped when no student name is shown. The warning sounds again on each
    // character typed with Caps Lock on, while the boxes change only when the state does.
    if (!lblNombreP->text().isEmpty()) {  // the Caps Lock guard
        const bool mayusculas = mayusculasTecla_ ? *mayusculasTecla_ : ctx_.escritorio.MayusculasActivas();
        if (mayusculas) {
            ctx_.escritorio.Pitido();
            lblAvisoBloqueoP->show();
            lblAvisoBloqueoP->raise();
        } else {
            lblAvisoBloqueoP->hide();
        }
        if (mayusculas != BloqueoTextoP) {
            BloqueoTextoP = mayusculas;
            for (int L = 1; L <= kLineasPrueba; ++L) txtComposicion[L]->setReadOnly(mayusculas);
        }
    }
    // Line and position are read before Teclear, which may advance both: the character belongs in
    // the box of the line it was typed on, even when it completes that line.
    const int linea = motor_.Linea();
    const int posicion = motor_.Posicion();  // the next character of the text is at this index
    const MotorPruebas::Tecla r = motor_.Teclear(k, ctx_.escritorio.Transcurrido());
    // Comes before the check on destino, so a request to start the clock is honoured whatever
    // becomes of the character.
    if (r.iniciarReloj) tmrTiempoP->start();
    // Any other destination means the character is not written, sounded or counted on screen.
    if (r.destino != MotorPruebas::Destino::Pasar) return;

    QLineEdit* caja = txtComposicion[linea];
    caja->setText(caja->text() + k);  // only ever appended: the caret stays at the end
    Sesion& p = Principal();
    if (r.error) p.sonido = 1;
    p.SubrutinaSonidos();
    // Position is an index from 0, so at 59 the expected character is the 60th. The bound matters
    // because at() must not be called past the end of the text.
    if (r.error && posicion < motor_.Texto().size())  // what the text asked for
        p.anuncios.Decir(Anuncios::Clase::Error, locucion::Esperaba(motor_.Texto().at(posicion)));
    MostrarContadores();
    // The engine reports 0 when no line was completed. The line is closed before the end of the
    // test is handled, so the results open over an up-to-date window.
    if (r.lineaTerminada != 0) TerminarLinea(r.lineaTerminada, r.paginaNueva);
    if (r.fin) FinDePrueba();
}

void frmPruebas::MostrarContadores() {
    lblPulsacionesP->setText(QString::number(pulsatotalP));
    lblErroresP->setText(QString::number(erroresP));
}

void frmPruebas::TerminarLinea(int terminada, int pagina) {
    // Needs a line after the finished one, because its number, box and colours are all reached by
    // this index.
    const int nueva = terminada + 1;
    // A page of 0 means the next line is on the same page. Otherwise the page is turned first,
    // since the new box must be visible before it can take the focus.
    if (pagina != 0) {
        MostrarPagina(pagina);
        RotularPagina(pagina);
    }
    MarcarTerminada(terminada);
    MarcarActual(nueva);
    txtComposicion[nueva]->setEnabled(true);
    filtro_->Enfocar(txtComposicion[nueva]);
    Principal().anuncios.Decir(Anuncios::Clase::Linea, RestoDeLinea(motor_, 0));
}

// Keeps exactly one of the two entries on show, each with its own separator so that no double line
// is left in the menu.
void frmPruebas::MostrarMenuTerminada(bool terminada) {
    mnuEmpezardenuevo->setVisible(!terminada);
    mnuSeparacion2->setVisible(!terminada);
    mnuComenzarlaprueba->setVisible(terminada);
    mnuSeparacion1a->setVisible(terminada);
}

void frmPruebas::FinDePrueba() {
    // Stopped before the results open, so that Tick does not go on updating the window behind
    // them.
    tmrTiempoP->stop();
    MostrarMenuTerminada(true);
    ctx_.ventanas->AbrirResultadosPruebas(*this);
}

// Too slow to be a test: it stops as a failed one would, with the reason.
void frmPruebas::PruebaLenta() {
    // Stopped before the message box: its event loop still delivers timer events, and another slow
    // reading would bring a second message on top of the first.
    tmrTiempoP->stop();
    MostrarMenuTerminada(true);
    MostrarPrimeraPagina();
    ctx_.escritorio.Pitido();
    ctx_.escritorio.Mensaje(this, Escritorio::Icono::Informacion, QStringLiteral("Prueba detenida"),
                            QStringLiteral("La prueba se ha detenido: tu velocidad ha bajado de 5 pulsaciones por "
                                           "minuto."));
}

// Percentage and average are optional in the reading; when one is absent, its figure on screen
// stays as it was.
void frmPruebas::Tick() {
    const MotorPruebas::Lectura l = motor_.Tick(ctx_.escritorio.Transcurrido());
    lblTiempoP->setText(l.tiempo);
    if (l.porcentaje) {
        // 30 twips for each point: 45 % gives 1350 and 100 % the full 3000. At 130 % the bar stops
        // at 3000 while the label still says 130.
        shpErrorproviP1->resize(shpErrorproviP1->width(), escala::En(this, Tw(30 * std::min(*l.porcentaje, 100))));
        Label9->setText(ConSigno(*l.porcentaje) + QLatin1Char('%'));
        Label9->setAutoFillBackground(true);
    }
    // Handled before the average, after the time and bar are drawn; PruebaLenta then empties the
    // bar itself.
    if (l.lenta) {
        PruebaLenta();
        return;
    }
    if (l.media) lblMedia->setText(QString::number(*l.media));
}

// ---- Commands --------------------------------------------------------------

void frmPruebas::SeleccionarFicha(int ficha) {
    // Moves the tab without running its command. The flag works because currentChanged is
    // delivered inside setCurrentIndex, before the flag is lowered.
    sinComando_ = true;
    sstFichasPrue->setCurrentIndex(ficha);
    sinComando_ = false;
}

void frmPruebas::MostrarEnReposo() { SeleccionarFicha(kFichaReposo); }

void frmPruebas::ComandoFicha(int ficha) {
    switch (ficha) {
    // Only asks to close: closeEvent may still refuse if the student wants to go on with the test.
    case 0: close(); break;
    case 1: OtraPrueba(); break;
    case 2: Ayuda(); break;
    case 3: Acerca(); break;
    default: break;
    }
}

// The dialog is given this window, so a choice can act on it while the modal call lasts. Going
// back to the resting tab afterwards lets the same tab be clicked again.
void frmPruebas::OtraPrueba() {
    frmOtraPrueba eleccion(ctx_, *this);
    ctx_.escritorio.EjecutarModal(eleccion);
    MostrarEnReposo();
}

// With Caps Lock on, help opens at the topic for it, since that is what stops the typing at that
// moment.
int frmPruebas::TemaAyuda() {
    return ctx_.escritorio.MayusculasActivas() ? tema::Bloqueo : tema::Pruebas;
}

void frmPruebas::Ayuda() {
    ayuda::DesdeF1(ctx_, this, TemaAyuda(), {this});
    MostrarEnReposo();
}

void frmPruebas::Acerca() {
    ctx_.ventanas->AbrirAcerca(this);
    MostrarEnReposo();
}

// Clicking a checkable entry toggles its tick, even on the mode already in use, so the ticks are
// always set again from the session.
void frmPruebas::ElegirSonido(int modo) {
    Principal().ElegirModoSonido(modo);
    MarcarSonido();
}

void frmPruebas::MarcarSonido() {
    const int modo = Principal().SelecSonido;
    for (QAction* a : {mnuContodossonidos, mnuSinsonidoerror, mnuSinsonidotecla, mnuSinsonidos})
        a->setChecked(a->data().toInt() == modo);
}

void frmPruebas::EmpezarDeNuevo() {
    // There is nothing to restart before the first keystroke, and a browsed page or a finished
    // test has no box open for typing.
    if (pulsatotalP == 0 || motor_.Hojeando() || pruebaterminada) return;
    ctx_.escritorio.Pitido();
    // The engine is paused at the time the question opens and resumed with the time at which it
    // was answered no. The timer stops too, as the question runs an event loop of its own.
    motor_.Pausar(ctx_.escritorio.Transcurrido());
    tmrTiempoP->stop();
    const bool si = ctx_.escritorio.Pregunta(this, Principal().Nombre + QStringLiteral("..."),
                                             QStringLiteral("¿Quieres empezar de nuevo? Tiempo interrumpido."));
    if (!si) {
        motor_.Reanudar(ctx_.escritorio.Transcurrido());
        tmrTiempoP->start();
        return;
    }
    lblMedia->setText(QStringLiteral("0"));
    VaciarErrorEnCurso();
    ReiniciarLineas();
    motor_.Reiniciar();
    RotularPagina(1);
    // After motor_.Reiniciar(), so that the counters shown are those of the restarted test.
    MostrarContadores();
    lblTiempoP->setText(QStringLiteral("00:00:00"));
}

void frmPruebas::SiguientePrueba() {
    // Only a course student outside practice gets past the first three cases. Practica() is how
    // the session was entered; PracticaVisible() also catches a course student who switched to
    // practice inside this window.
    if (Mecanografo()) {
        ctx_.escritorio.Pitido();
        ctx_.escritorio.Mensaje(this, Escritorio::Icono::Informacion, QStringLiteral("Mecanógrafo/a..."),
                                QStringLiteral("Tú ya has completado el curso. Para practicar cualquier prueba de "
                                               "velocidad debes pulsar en la ficha 'Otra prueba'."));
    } else if (Practica()) {
        ctx_.escritorio.Pitido();
        ctx_.escritorio.Mensaje(this, Escritorio::Icono::Informacion, QStringLiteral("Selecciona 'Otra prueba'"),
                                QStringLiteral("Para practicar cualquier prueba de velocidad debes pulsar en la ficha "
                                               "'Otra prueba'."));
    } else if (PracticaVisible()) {
        ctx_.escritorio.Pitido();
        ctx_.escritorio.Mensaje(
            this, Escritorio::Icono::Informacion, QStringLiteral("Selecciona 'Volver'"),
            QStringLiteral("Para realizar tu prueba real del curso debes pulsar en 'Volver' y seleccionar 'Lista de "
                           "alumnos'. Para hacer cualquier prueba de velocidad en el modo 'Práctica' selecciona la "
                           "ficha 'Otra prueba'."));
    } else {
        // F3 in the middle of a test does nothing; a new one is laid out only once the current one
        // has ended.
        if (!pruebaterminada) return;
        pruebaterminada = false;
        QuitarBordesFlechas();
        MostrarMenuTerminada(false);
        MostrarEnReposo();
        ColocarPrueba();
        return;
    }
    MostrarEnReposo();
}

// Switches the window to practice without laying out a text. Showing the strip is what makes
// PracticaVisible true, and from then on SiguientePrueba refuses to start a course test.
void frmPruebas::PasarAPractica() {
    txtRepeticion->show();
    txtRepeticion->raise();
    pruebaterminada = false;
    Label5->setText(QStringLiteral("Prueba"));
    QuitarBordesFlechas();
}

// isHidden() rather than !isVisible(): a child also counts as not visible while its window is
// closed, whereas isHidden() tells only whether the strip itself was hidden.
bool frmPruebas::PracticaVisible() const { return !txtRepeticion->isHidden(); }

// ---- Closing ---------------------------------------------------------------

void frmPruebas::closeEvent(QCloseEvent* evento) {
    // A close event that arrives while the base class is already closing the window goes straight
    // through, without a second question or clean-up.
    if (cerrando_) {
        QDialog::closeEvent(evento);
        return;
    }
    // Shows 'Volver' as selected during the question, however the close was asked for, without
    // running its command, which would call close() again.
    SeleccionarFicha(0);
    // Asks only when something of the text has been typed and the test is still unfinished. On no,
    // the event is ignored and nothing has been reset yet, so the test goes on.
    if (motor_.Posicion() != 0 && !pruebaterminada) {
        ctx_.escritorio.Pitido();
        if (!ctx_.escritorio.Pregunta(this, Principal().Nombre + QStringLiteral("..."),
                                      QStringLiteral("¿Quieres cancelar la prueba?"))) {
            evento->ignore();
            MostrarEnReposo();
            return;
        }
    }
    {
        ctx_.sesion.Practica = false;
        ctx_.sesion.orden = 0;
    }
    Sesion& p = Principal();
    p.HabilitarCaja(false);
    p.MostrarEnReposo();
    p.personal = p.complemen = false;
    p.OcultarAviso();
    // With 0 here ColocarPrueba lays out nothing, so a later opening in course mode needs a
    // student's test number set first.
    p.pruebavel = 0;
    p.nombreyape.clear();
    p.MostrarMenusTrabajo(false);

    // Timer and engine stop before the lines are emptied, so no reading arrives for a text that is
    // gone. An emptied line also makes eventFilter leave its width alone.
    tmrTiempoP->stop();
    motor_.Parar();
    MostrarEnReposo();
    for (int L = 1; L <= kLineasPrueba; ++L) {
        lblLinea[L]->clear();
        txtComposicion[L]->clear();
    }
    p.BloqueoTexto = true;
    // Set before Textos(), which is called with level and exercise already back at 1.
    p.nivel = p.ejercicio = 1;
    p.Textos();
    p.anuncios.Decir(Anuncios::Clase::Cambio, QStringLiteral("Pruebas de velocidad cerradas."));

    // Raised only around the base call; it is lowered again because the same window can be opened
    // another time through Abrir.
    cerrando_ = true;
    QDialog::closeEvent(evento);
    cerrando_ = false;
}
