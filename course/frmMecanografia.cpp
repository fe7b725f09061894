#include "course/frmMecanografia.h"

#include "course/FiltroTecleo.h"

#include "content/Contenido.h"
#include "course/ReglasCurso.h"
#include "course/frmMensajes.h"
#include "examiner/frmResultados.h"
#include "registry/ArchivoAlumnos.h"
#include "registry/frmLista.h"
#include "registry/frmNuevo.h"
#include "sound/frmSonidos.h"
#include "help/AyudaContextual.h"
#include "help/TemasAyuda.h"
#include "help/frmAcerca.h"
#include "platform/Contexto.h"
#include "platform/Controles.h"
#include "platform/Escritorio.h"
#include "platform/Estilo.h"
#include "platform/Fechas.h"
#include "platform/Iconos.h"
#include "platform/Numeros.h"
#include "platform/Twips.h"
#include "platform/cp1252.h"
#include "sound/EsquemaSonidos.h"
#include "speedtest/frmPruebas.h"

#include <QGuiApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace {

using namespace estilo;

const QChar kMarca(0x00AF);  // "¯"

// The model lines: 55 characters of a fixed-pitch font must fit the 614-pixel
// labels, as Courier New 14.25 points does with its 11-pixel cells.
QFont FuenteModelo() {
    QFont f(QStringLiteral("Liberation Mono"));
    f.setPixelSize(18);
    f.setBold(true);
    return f;
}

// A vertical mode label: one letter per line.
QLabel* Vertical(QWidget* padre, QRect r, const QString& palabra, bool lineaVacia) {
    QStringList letras;
    if (lineaVacia) letras << QString();
    for (QChar c : palabra) letras << QString(c);
    auto* l = Etiqueta(padre, r, letras.join(QLatin1Char('\n')), kCianClaro, Qt::black, FuenteFija(12),
                       Qt::AlignHCenter | Qt::AlignTop);
    return l;
}

}  // namespace

void MarcaPosicion::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    const QString t = text();
    const int columna = t.indexOf(kMarca);
    if (columna < 0) return;
    const QFontMetrics m(font());
    const int x = m.horizontalAdvance(t.left(columna)) + 1;
    p.fillRect(QRect(x, 1, m.horizontalAdvance(kMarca) - 2, 2), Qt::black);
}

void BotonAviso::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kAmarilloClaro);
    p.setPen(QColor(96, 96, 0));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    QRect r = rect().adjusted(6, 6, -6, -6);
    icon().paint(&p, QRect(r.center().x() - 12, r.top(), 24, 24));
    r.setTop(r.top() + 28);
    p.setFont(font());
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, text());
}

frmMecanografia::frmMecanografia(Contexto& contexto) : ctx_(contexto), motor_(*this) {
    crearControles();
    crearMenus();
    conectar();
}

frmMecanografia::~frmMecanografia() = default;

void frmMecanografia::crearControles() {
    setWindowTitle(QStringLiteral("Curso de Mecanografía Pulsaria 2.0 (ejercicios)"));
    setFixedSize(Tw(11910), Tw(8520));
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, kNaranjaClaro);
    setPalette(fondo);

    const QColor blanco(Qt::white), negro(Qt::black);
    // Rounded frames behind the groups of the left column.
    shpNombre = new Forma(this, Qt::blue, blanco, 3, 8);
    shpNombre->setGeometry(RectTw(90, 720, 1770, 855));
    auto grupo = [&](Forma*& s, int y, int alto, const QColor& c) {
        s = new Forma(this, c, blanco, 3, 8);
        s->setGeometry(RectTw(180, y, 1410, alto));
    };
    grupo(shpNivel, 2925, 1050, Qt::yellow);
    grupo(shpEjercicio, 4065, 1050, kAmarilloClaro);
    grupo(shpPulsaciones, 5325, 900, kAzulOscuro);
    grupo(shpErrores, 6285, 900, Qt::red);
    grupo(shpTiempo, 7395, 900, kAzulClaro);

    Label7 = Etiqueta(this, RectTw(30, 30, 2145, 495), QStringLiteral("Si quieres empezar de nuevo el ejercicio, pulsa F4."),
                      Qt::cyan, negro, FuenteSans(7.5));
    Label7->setWordWrap(true);

    sstFichas = BarraDeFichas(this, RectTw(2250, 0, 9705, 390),
                              {QStringLiteral("Nuevo alumno"), QStringLiteral(" Lista de alumnos"), QStringLiteral("Ayuda"),
                               QStringLiteral("Acerca de..."), QStringLiteral("Salir"), QStringLiteral("Tab 5")});

    Picture1 = Etiqueta(this, RectTw(10290, 0, 1725, 465), QStringLiteral("Pulsaria 2.0"), kAzulOscuro,
                        Qt::yellow, FuenteSans(9));

    lblNombre = Etiqueta(this, RectTw(150, 780, 1635, 735), QString(), Qt::blue, blanco, FuenteSans(9));
    lblNombre->setWordWrap(true);

    Label6 = Etiqueta(this, RectTw(210, 1770, 1515, 270), QStringLiteral("Fecha"), Qt::magenta, blanco, FuenteSans(8));
    lblFecha = Etiqueta(this, RectTw(210, 2040, 1515, 360), QString(), kAzulOscuro, blanco, FuenteSans(10));
    lblDiasem = Etiqueta(this, RectTw(210, 2400, 1515, 360), QString(), kAzulOscuro, blanco, FuenteSans(10));

    auto titulo = [&](int y, const QString& t) {
        return Etiqueta(this, RectTw(300, y, 1260, 300), t, Qt::transparent, negro, FuenteSans(8.5));
    };
    Label5 = titulo(3000, QStringLiteral("Nivel"));
    lblNivel = Etiqueta(this, RectTw(390, 3360, 1080, 555), QString(), Qt::yellow, negro, FuenteSans(24));
    Label4 = titulo(4140, QStringLiteral("Ejercicio"));
    lblEjercicio = Etiqueta(this, RectTw(390, 4500, 1080, 555), QString(), kAmarilloClaro, negro, FuenteSans(24));
    Label3 = titulo(5400, QStringLiteral("Pulsaciones"));
    Label3->setPalette([&] { QPalette p = Label3->palette(); p.setColor(QPalette::WindowText, blanco); return p; }());
    lblPulsaciones = Etiqueta(this, RectTw(390, 5730, 1080, 420), QStringLiteral("0"), kAzulOscuro, blanco, FuenteSans(18));
    Label2 = titulo(6360, QStringLiteral("Errores"));
    Label2->setPalette(Label3->palette());
    lblErrores = Etiqueta(this, RectTw(390, 6690, 1080, 420), QStringLiteral("0"), Qt::red, blanco, FuenteSans(18));
    Label1 = titulo(7470, QStringLiteral("Tiempo"));
    Label1->setPalette(Label3->palette());
    lblTiempo = Etiqueta(this, RectTw(255, 7770, 1290, 420), QStringLiteral("00:00"), kAzulClaro, blanco, FuenteSans(16));
    for (QLabel* l : {Label5, Label4, Label3, Label2, Label1}) l->setAutoFillBackground(false);

    lblModelo1 = Etiqueta(this, RectTw(2235, 570, 9210, 405), QString(), kAmarilloClaro, negro, FuenteModelo(),
                          Qt::AlignLeft | Qt::AlignVCenter);
    lblModelo1->setTextFormat(Qt::PlainText);
    lblSenal1 = new MarcaPosicion(this);
    lblSenal1->setGeometry(RectTw(2250, 1020, 9210, 105));
    lblSenal1->setFont(FuenteModelo());
    lblSenal1->setAutoFillBackground(true);
    lblSenal1->setPalette(fondo);
    lblSenal1->setText(QString(kMarca));

    txtTexto = new QPlainTextEdit(this);
    txtTexto->setGeometry(RectTw(2220, 1080, 9225, 3075));
    txtTexto->setFont(FuenteModelo());
    txtTexto->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtTexto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtTexto->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtTexto->setContextMenuPolicy(Qt::NoContextMenu);
    txtTexto->setUndoRedoEnabled(false);
    txtTexto->document()->setDocumentMargin(2);
    txtTexto->setToolTip(QStringLiteral(
        "DEBES PULSAR LA TECLA 'ENTER' AL FINAL DE CADA LÍNEA COMPUESTA. PULSA EL BOTÓN DERECHO PARA OPCIONES."));
    QPalette caja = txtTexto->palette();
    for (auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        caja.setColor(grupo, QPalette::Base, kOliva);
        caja.setColor(grupo, QPalette::Text, blanco);
    }
    txtTexto->setPalette(caja);

    prgTiempo = new QProgressBar(this);
    prgTiempo->setGeometry(RectTw(11520, 1080, 255, 3075));
    prgTiempo->setOrientation(Qt::Vertical);
    prgTiempo->setTextVisible(false);
    prgTiempo->setToolTip(QStringLiteral("TIEMPO RESTANTE"));

    shpErrorprovi2 = new Forma(this, kNaranjaClaro, Qt::black, 1, 0);
    shpErrorprovi2->setGeometry(RectTw(1950, 1110, 225, 3000));
    shpErrorprovi1 = new Forma(this, Qt::red, QColor(), 0, 0);
    shpErrorprovi1->setGeometry(RectTw(1950, 1110, 225, 0));
    Label8 = Etiqueta(this, RectTw(1710, 4200, 465, 255), QString(), kCianClaro, Qt::red, FuenteSans(8));

    lblSenal2 = new MarcaPosicion(this);
    lblSenal2->setGeometry(RectTw(2250, 4170, 9210, 105));
    lblSenal2->setFont(FuenteModelo());
    lblSenal2->setAutoFillBackground(true);
    lblSenal2->setPalette(fondo);
    lblSenal2->setText(QString(kMarca));
    lblModelo2 = Etiqueta(this, RectTw(2235, 4260, 9210, 405), QString(), kAmarilloClaro, negro, FuenteModelo(),
                          Qt::AlignLeft | Qt::AlignVCenter);
    lblModelo2->setTextFormat(Qt::PlainText);

    txtCursoNor = Vertical(this, RectTw(1650, 5730, 225, 1935), QStringLiteral("CURSO"), true);
    txtRepeticion = Vertical(this, RectTw(1650, 5340, 225, 2775), QStringLiteral("PRÁCTICA"), true);
    txtPerson = Vertical(this, RectTw(1650, 5340, 225, 2775), QStringLiteral("PERSONAL"), true);
    txtComplemen = Vertical(this, RectTw(1650, 5160, 225, 3165), QStringLiteral("COMPLEMENTO"), false);
    for (QLabel* l : {txtRepeticion, txtPerson, txtComplemen}) l->hide();

    ConstruirTeclado(this);

    cmdAviso = new BotonAviso(this);
    cmdAviso->setGeometry(RectTw(5520, 1920, 2625, 1395));
    cmdAviso->setFont(FuenteSans(9));
    cmdAviso->setIcon(IconoAviso());
    cmdAviso->hide();

    lblAvisoBloqueo = Etiqueta(this, RectTw(5160, 5640, 3285, 1095),
                               QStringLiteral("No está permitido el uso de la tecla Bloqueo Mayúsculas. Debes "
                                              "desactivarla para poder continuar."),
                               kCianClaro, Qt::black, FuenteSans(9));
    lblAvisoBloqueo->setWordWrap(true);
    lblAvisoBloqueo->setFrameShape(QFrame::Box);
    lblAvisoBloqueo->hide();

    // Only the typing box takes the keyboard; everything else is clicked.
    for (QWidget* w : findChildren<QWidget*>())
        if (w != txtTexto) w->setFocusPolicy(Qt::NoFocus);
    cmdAviso->setFocusPolicy(Qt::TabFocus);

    tmrTiempo = new QTimer(this);
    tmrTiempo->setInterval(100);
}

void frmMecanografia::crearMenus() {
    mnuEmergente = new QMenu(this);
    mnuAceptar = mnuEmergente->addAction(QStringLiteral("OPCIONES"));
    mnuSeparacion1 = mnuEmergente->addSeparator();
    mnuEmpezardenuevo = mnuEmergente->addAction(QStringLiteral("Empezar de nuevo (F4)"));
    mnuSeparacion2 = mnuEmergente->addSeparator();
    mnuSonidos = mnuEmergente->addMenu(QStringLiteral("Sonidos"));
    auto modo = [&](QAction*& a, int valor) {
        a = mnuSonidos->addAction(EsquemaSonidos::TextosModos().at(valor));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, valor] {
            SelecSonido = valor;
            MarcarModoSonido(valor);
        });
    };
    modo(mnuContodossonidos, 0);
    modo(mnuSinsonidoerror, 1);
    modo(mnuSinsonidotecla, 2);
    modo(mnuSinsonidosaltar, 3);
    modo(mnuSinsonidos, 4);
    mnuSeparason = mnuSonidos->addSeparator();
    mnuSonidosdisponibles = mnuSonidos->addAction(QStringLiteral("Sonidos disponibles"));
    connect(mnuSonidosdisponibles, &QAction::triggered, this, [this] {
        frmSonidos sonidos(ctx_, this);
        ctx_.escritorio.EjecutarModal(sonidos);
    });
    mnuSeparacion3 = mnuEmergente->addSeparator();
    mnuNuevo = mnuEmergente->addAction(QStringLiteral("Nuevo alumno"));
    mnuSeparacion4 = mnuEmergente->addSeparator();
    mnuLista = mnuEmergente->addAction(QStringLiteral("Lista de alumnos"));
    mnuSeparacion5 = mnuEmergente->addSeparator();
    mnuAyuda = mnuEmergente->addAction(QStringLiteral("Ayuda (F1)"));
    mnuSeparacion6 = mnuEmergente->addSeparator();
    mnuAcerca = mnuEmergente->addAction(QStringLiteral("Acerca de..."));
    mnuSeparacion7 = mnuEmergente->addSeparator();
    mnuSalir = mnuEmergente->addAction(QStringLiteral("Salir"));
    MarcarModoSonido(0);
    MostrarMenusTrabajo(false);
}

void frmMecanografia::conectar() {
    connect(sstFichas, &QTabBar::currentChanged, this, [this](int ficha) {
        if (!sinComando_) ComandoFicha(ficha);
    });
    connect(tmrTiempo, &QTimer::timeout, this, &frmMecanografia::Tick);
    connect(cmdAviso, &QPushButton::clicked, this, &frmMecanografia::OcultarAviso);
    connect(mnuEmpezardenuevo, &QAction::triggered, this, &frmMecanografia::EmpezarDeNuevo);
    const std::pair<QAction*, int> fichas[] = {{mnuNuevo, 0}, {mnuLista, 1}, {mnuAyuda, 2}, {mnuAcerca, 3}, {mnuSalir, 4}};
    for (auto [accion, ficha] : fichas)
        connect(accion, &QAction::triggered, this, [this, ficha = ficha] {
            OcultarAviso();
            sstFichas->setCurrentIndex(ficha);
        });
    // Keys and composed characters reach the engine through one filter; the
    // window's own filter below runs first for the mouse and the notice.
    auto* filtro = new FiltroTecleo(this);
    filtro->AgregarCaja(txtTexto);
    filtro->AgregarOrigen(cmdAviso);
    filtro->alBajar = [this](const QKeyEvent& tecla) { return TeclaAbajo(tecla); };
    filtro->alCaracter = [this](QChar k) {
        if (previsualizar_) ProcesarCaracter(k);
    };
    filtro->alSoltar = [this] { SoltarTecla(); };
    filtro->alTerminar = [this] {
        if (!previsualizar_) return;
        if (txtTexto->isEnabled()) txtTexto->moveCursor(QTextCursor::End);  // every key moves only to the end
        Mostrar();
    };
    txtTexto->installEventFilter(this);
    txtTexto->viewport()->installEventFilter(this);
    cmdAviso->installEventFilter(this);
}

void frmMecanografia::Cargar() {
    prgTiempo->setMaximum(300);
    prgTiempo->setValue(300);
    shpErrorprovi1->resize(shpErrorprovi1->width(), 0);
    VaciarErrorEnCurso();
    personal = complemen = false;
    ruido = ruidoer = 1;
    ctx_.escritorio.VaciarPortapapeles();
    BloqueoTexto = true;
    previsualizar_ = true;
    ReiniciarContadores();
    lblTiempo->setText(QStringLiteral("00:00"));
    superada = menterminado = false;
    motor_.Reiniciar();
    pruebavel = 0;
    nivel = ejercicio = 1;
    sonido = 0;
    Textos();
    frmAcerca acerca(ctx_, this);
    ctx_.escritorio.EjecutarModal(acerca);
}

void frmMecanografia::Textos() {
    txtTexto->clear();
    const QDate hoy = ctx_.escritorio.Hoy();
    lblFecha->setText(TextoFecha(hoy));
    lblDiasem->setText(NombreDia(hoy));
    const QString ampersand2 = QStringLiteral("&&"), ampersand = QStringLiteral("&");
    if (personal || complemen) {
        const QString& texto = personal ? textopersonal : textocomplementario;
        cadena = QString(texto).replace(ampersand2, ampersand);
        lblModelo1->setText(cadena);  // plain text: one "&" shows as one
        lblModelo2->setText(cadena);
        lblNombre->setText(nombreyape);
        return;
    }
    // Course and free practice; a student in the speed tests takes them in
    // their own window.
    if (pruebavel != 0) {
        AbrirPruebas();
        if (pruebavel != 0) return;
    }
    if (superada) {
        if (++ejercicio > kEjerciciosPorNivel) {
            ejercicio = 1;
            ++nivel;
        }
        if (ctx_.lista) ctx_.lista->GrabarProgreso(CambioProgreso{nivel, ejercicio, {}});
    }
    if (NivelValido(nivel) && EjercicioValido(ejercicio)) {
        cadena = Contenido::LineaModelo(nivel, ejercicio);
        lblNivel->setText(QString::number(nivel));
        lblEjercicio->setText(QString::number(ejercicio));
    } else {
        cadena.clear();  // a damaged record: nothing to type
        lblNivel->setText(QStringLiteral("?"));
        lblEjercicio->setText(QStringLiteral("?"));
    }
    lblModelo1->setText(cadena);
    lblModelo2->setText(cadena);
    lblNombre->setText(nombreyape);
    if (superada) {
        noescribir = true;
        if (ctx_.mensajes) ctx_.mensajes->Cargar();
    }
    superada = false;
}

void frmMecanografia::AbrirPruebas() {
    frmPruebas pruebas(ctx_, this);
    pruebas.Abrir();
}

void frmMecanografia::SubrutinaSonidos() {
    const QString archivo = EsquemaSonidos::ArchivoParaSonido(sonido, SelecSonido, ruido, ruidoer);
    if (!archivo.isEmpty()) ctx_.escritorio.Reproducir(archivo);
    sonido = 0;
}

// ---- Keys -----------------------------------------------------------------

bool frmMecanografia::eventFilter(QObject* objeto, QEvent* evento) {
    const bool caja = objeto == txtTexto || objeto == txtTexto->viewport();
    switch (evento->type()) {
    case QEvent::FocusIn:
        if (objeto == cmdAviso) OcultarAviso();
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (objeto == txtTexto->viewport()) {
            auto* raton = static_cast<QMouseEvent*>(evento);
            OcultarAviso();
            Clic(raton->button(), raton->globalPosition().toPoint());
            return true;
        }
        return false;
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return caja;  // no selection by dragging
    default:
        return false;
    }
}

void frmMecanografia::mousePressEvent(QMouseEvent* evento) {
    Clic(evento->button(), evento->globalPosition().toPoint());
}

void frmMecanografia::Clic(Qt::MouseButton boton, QPoint global) {
    ctx_.escritorio.VaciarPortapapeles();
    if (boton == Qt::LeftButton || boton == Qt::RightButton) motor_.Clic();
    if (boton == Qt::RightButton) mnuEmergente->popup(global);
}

// Key down, before the key's characters (if any) reach ProcesarCaracter.
// Returns false when they must not.
bool frmMecanografia::TeclaAbajo(const QKeyEvent& evento) {
    if (!previsualizar_) return false;  // the box is locked meanwhile: the key goes nowhere
    if (cmdAviso->hasFocus()) OcultarAviso();
    const int clave = evento.key();
    ctx_.escritorio.VaciarPortapapeles();
    const Qt::KeyboardModifiers m = evento.modifiers();
    int estado = (m & Qt::ShiftModifier ? MotorTeclas::kShift : 0) | (m & Qt::ControlModifier ? MotorTeclas::kControl : 0) |
                 (m & Qt::AltModifier ? MotorTeclas::kAlt : 0);
    if (m & Qt::GroupSwitchModifier || clave == Qt::Key_AltGr) estado |= MotorTeclas::kControl | MotorTeclas::kAlt;
    MotorTeclas::Tecla tecla = MotorTeclas::Tecla::Otra;
    if (clave == Qt::Key_Shift) tecla = MotorTeclas::Tecla::Mayusculas;
    else if (clave == Qt::Key_Control) tecla = MotorTeclas::Tecla::Control;
    else if (clave == Qt::Key_Return || clave == Qt::Key_Enter) tecla = MotorTeclas::Tecla::Enter;
    const MotorTeclas::Bajada bajada = motor_.Pulsar(tecla, estado);
    if (bajada.sonar) SubrutinaSonidos();
    if (bajada.finDeEjercicio) {
        Mostrar();
        FinDeEjercicio();
        return false;
    }
    switch (clave) {
    case Qt::Key_F1: OcultarAviso(); sstFichas->setCurrentIndex(2); return false;
    case Qt::Key_F2: TeclaF2(); return false;
    case Qt::Key_F4: EmpezarDeNuevo(); return false;
    default: return true;
    }
}

void frmMecanografia::ProcesarCaracter(QChar k) {
    k = cp1252::Normalizar(k);
    if (!lblNombre->text().isEmpty()) {  // the Caps Lock guard, while a student works
        if (ctx_.escritorio.MayusculasActivas()) {
            ctx_.escritorio.Pitido();
            lblAvisoBloqueo->show();
            lblAvisoBloqueo->raise();
            BloqueoTexto = true;
            cajaBloqueada_ = true;
        } else {
            lblAvisoBloqueo->hide();
            BloqueoTexto = false;
            cajaBloqueada_ = false;
        }
    }
    OcultarAviso();
    const MotorTeclas::Caracter r = motor_.Teclear(k, reloj_.EnMarcha());
    if (r.iniciarReloj) {
        reloj_.Iniciar(ctx_.escritorio.Transcurrido());
        tmrTiempo->start();
    }
    if (r.sonar) SubrutinaSonidos();
    switch (r.destino) {
    case MotorTeclas::Destino::SinExaminar:
        if (txtTexto->isEnabled() && !cajaBloqueada_ && k.unicode() >= 32 && k.unicode() != 127) Agregar(QString(k));
        else if (txtTexto->isEnabled() && !cajaBloqueada_ && k.unicode() == 13) Agregar(QStringLiteral("\n"));
        break;
    case MotorTeclas::Destino::Pasar: Agregar(QString(k)); break;
    case MotorTeclas::Destino::SaltoLinea: Agregar(QStringLiteral("\n")); break;
    case MotorTeclas::Destino::Descartar:
    case MotorTeclas::Destino::Deshacer: break;
    }
}

void frmMecanografia::Agregar(const QString& texto) {
    if (cajaBloqueada_ && texto != QStringLiteral("\n")) return;
    QTextCursor cursor = txtTexto->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(texto);
    txtTexto->setTextCursor(cursor);
}

void frmMecanografia::SoltarTecla() {
    if (!previsualizar_) return;
    motor_.Soltar();
    Mostrar();
}

// Mirrors the engine's state on the controls; only what changed is touched.
void frmMecanografia::Mostrar() {
    motor_.Caras().Aplicar(
        [this](int n, const CarasTeclado::Cara& c) {
            CaraTecla* cara = lblTecla[n];
            cara->Poner(c.marco, c.roja);
            if (tieneMascara[n]) {
                cara->setVisible(c.delante);
                if (c.delante) cara->raise();
            }
        },
        [this] {
            const CarasTeclado& caras = motor_.Caras();
            shpTecla[62]->Rellenar(caras.UnionRoja() ? QColor(Qt::red) : kOliva);
            const QString consejo = caras.EnterLibre() ? QStringLiteral("MEÑIQUE. Tecla Enter desbloqueada.")
                                                       : QStringLiteral("MEÑIQUE. Tecla Enter bloqueada.");
            lblTecla[89]->setToolTip(consejo);
            lblTecla[90]->setToolTip(consejo);
        });
    if (pulsatotal != pulsatotalMostrado_) {
        pulsatotalMostrado_ = pulsatotal;
        lblPulsaciones->setText(QString::number(pulsatotal));
    }
    if (errores != erroresMostrados_) {
        erroresMostrados_ = errores;
        lblErrores->setText(QString::number(errores));
    }
    if (motor_.Marca() != marcaMostrada_) {
        marcaMostrada_ = motor_.Marca();
        const QString marca = QString(marcaMostrada_, QLatin1Char(' ')) + kMarca;
        lblSenal1->setText(marca);
        lblSenal2->setText(marca);
        lblSenal1->lower();
        lblSenal2->lower();
    }
}

// ---- Clock, restart and end of exercise -----------------------------------

void frmMecanografia::Tick() {
    const LecturaReloj l = LeerReloj(reloj_.Transcurrido(ctx_.escritorio.Transcurrido(), TiempoSuspen), pulsatotal,
                                     errores, segundosbarra);
    lblTiempo->setText(l.tiempo);
    tiempotot = l.tiempo;
    motor_.LiberarTabulador();
    if (l.porcentaje) {
        shpErrorprovi1->resize(shpErrorprovi1->width(), Tw(*l.porcentaje * 3000 / 100));
        Label8->setText(ConSigno(*l.porcentaje) + QLatin1Char('%'));
        Label8->setAutoFillBackground(true);
    }
    prgTiempo->setValue(std::min(l.barra, prgTiempo->maximum()));
    Mostrar();
}

void frmMecanografia::EmpezarDeNuevo() {
    if (!txtTexto->isEnabled() || pulsatotal == 0) return;
    ctx_.escritorio.Pitido();
    if (reloj_.EnMarcha()) TiempoSuspen = reloj_.Pausar(ctx_.escritorio.Transcurrido(), TiempoSuspen);
    tmrTiempo->stop();
    const bool si = ctx_.escritorio.Pregunta(this, Nombre + QStringLiteral("..."),
                                             QStringLiteral("¿Quieres empezar de nuevo? Tiempo interrumpido."));
    if (!si) {
        reloj_.Iniciar(ctx_.escritorio.Transcurrido());
        tmrTiempo->start();
        return;
    }
    txtTexto->clear();
    ReiniciarContadores();
    prgTiempo->setValue(segundosbarra);
    shpErrorprovi1->resize(shpErrorprovi1->width(), 0);
    VaciarErrorEnCurso();
    Mostrar();
}

void frmMecanografia::FinDeEjercicio() {
    PararReloj();
    previsualizar_ = false;
    BloquearCaja(true);
    frmResultados examinador(ctx_, this);
    ctx_.escritorio.EjecutarModal(examinador);
}

void frmMecanografia::PararReloj() {
    reloj_.Parar();
    tmrTiempo->stop();
}

void frmMecanografia::ReiniciarContadores() {
    pulsaciones = pulsatotal = pulsaenter = errores = 0;
    PararReloj();
    lblTiempo->setText(QStringLiteral("00:00:00"));
    tiempotot = QStringLiteral("0");
    TiempoSuspen = std::chrono::milliseconds(0);
    motor_.ReiniciarMarca();
    motor_.ReiniciarDetalle();
    Mostrar();
}

void frmMecanografia::PonerBarras() {
    prgTiempo->setMaximum(std::max(segundosbarra, 1));
    prgTiempo->setValue(segundosbarra);
    shpErrorprovi1->resize(shpErrorprovi1->width(), 0);
    VaciarErrorEnCurso();
}

// The caption's light cyan shows only while it holds a percentage.
void frmMecanografia::VaciarErrorEnCurso() {
    Label8->clear();
    Label8->setAutoFillBackground(false);
}

// ---- Commands -------------------------------------------------------------

void frmMecanografia::TeclaF2() {
    if (!menterminado) return;
    if (nivel == 1 && ejercicio == 1) {
        menterminado = false;  // the level-1 introduction stays until the student logs in
        return;
    }
    txtTexto->clear();
    menterminado = false;
    BloqueoTexto = false;
    BloquearCaja(false);
}

int frmMecanografia::TemaAyuda() {
    if (ctx_.escritorio.MayusculasActivas()) return tema::Bloqueo;
    return BloqueoTexto ? tema::Ejercicios : tema::ErroresYTiempo;
}

void frmMecanografia::MostrarEnReposo() {
    sinComando_ = true;
    sstFichas->setCurrentIndex(kFichaReposo);
    sinComando_ = false;
}

void frmMecanografia::ComandoFicha(int ficha) {
    OcultarAviso();
    switch (ficha) {
    case 0: NuevoAlumnoFicha(); break;
    case 1: ListaAlumnosFicha(); break;
    case 2:
        // Closing the help window puts the strip back on its rest tab.
        ayuda::DesdeF1(ctx_, this, TemaAyuda(), {this});
        break;
    case 3: {
        frmAcerca acerca(ctx_, this);
        ctx_.escritorio.EjecutarModal(acerca);
        break;
    }
    case 4: close(); break;
    default: break;
    }
}

int frmMecanografia::OrdenSeleccionado() const { return ctx_.lista ? ctx_.lista->orden : 0; }

// Before a tab command ends the work of a student, ask.
bool frmMecanografia::PreguntarCancelar() {
    if (OrdenSeleccionado() == 0 || nombreyape.isEmpty()) return true;
    ctx_.escritorio.Pitido();
    if (!ctx_.escritorio.Pregunta(this, Nombre + QStringLiteral("..."), QStringLiteral("¿Quieres cancelar el ejercicio?"))) {
        MostrarEnReposo();
        return false;
    }
    prgTiempo->setValue(segundosbarra);
    shpErrorprovi1->resize(shpErrorprovi1->width(), 0);
    VaciarErrorEnCurso();
    return true;
}

void frmMecanografia::RestablecerSesion() {
    ctx_.escritorio.VaciarPortapapeles();
    BloqueoTexto = true;
    HabilitarCaja(false);
    menterminado = false;
    nivel = ejercicio = 1;
    pruebavel = 0;
    ReiniciarContadores();
    MostrarMenusTrabajo(false);
    personal = complemen = false;
    nombreyape.clear();
    lblNombre->clear();
    previsualizar_ = true;
}

void frmMecanografia::NuevoAlumnoFicha() {
    if (!PreguntarCancelar()) return;
    RestablecerSesion();
    if (ctx_.lista) ctx_.lista->orden = 0;
    Textos();
    frmNuevo nuevo(ctx_, this);
    ctx_.escritorio.EjecutarModal(nuevo);
}

void frmMecanografia::ListaAlumnosFicha() {
    const Resultado<int> cuenta = ArchivoAlumnos(ctx_.carpeta).LeerUltimo();
    if (!cuenta) {
        ctx_.escritorio.Pitido();
        ctx_.escritorio.Mensaje(this, Escritorio::Icono::Error, QStringLiteral("Pulsaria"), cuenta.Error());
        MostrarEnReposo();
        return;
    }
    if (*cuenta == 0) {
        AvisarSinAlumnos();
        MostrarEnReposo();
        return;
    }
    if (!PreguntarCancelar()) return;
    RestablecerSesion();
    Textos();
    ctx_.lista->Abrir();
}

void frmMecanografia::closeEvent(QCloseEvent* evento) {
    // With nobody at work, or nothing typed yet, the program simply ends.
    if (OrdenSeleccionado() == 0 || pulsatotal == 0) {
        evento->accept();
        return;
    }
    ctx_.escritorio.Pitido();
    sinComando_ = true;
    sstFichas->setCurrentIndex(4);
    sinComando_ = false;
    if (ctx_.escritorio.Pregunta(this, QStringLiteral("Salir del programa"),
                                 QStringLiteral("¿Quieres salir sin terminar el ejercicio?"))) {
        evento->accept();
        return;
    }
    evento->ignore();
    MostrarEnReposo();
}

// ---- Operations for the other windows -------------------------------------

void frmMecanografia::RotularFichaActual(const QString& rotulo) { sstFichas->setTabText(sstFichas->currentIndex(), rotulo); }

void frmMecanografia::DevolverRotuloLista() {
    if (sstFichas->currentIndex() == 1) RotularFichaActual(QStringLiteral("Lista de alumnos"));
}

void frmMecanografia::AvisarSinAlumnos() {
    ctx_.escritorio.Mensaje(this, Escritorio::Icono::Informacion, QStringLiteral("Pulsaria"),
                            QStringLiteral("No hay alumnos en la lista. ") +
                                QStringLiteral("Debes pulsar en la ficha 'Nuevo alumno' para empezar."));
}
void frmMecanografia::HabilitarCaja(bool habilitada) { txtTexto->setEnabled(habilitada); }
void frmMecanografia::BloquearCaja(bool bloqueada) { cajaBloqueada_ = bloqueada; }
bool frmMecanografia::CajaHabilitada() const { return txtTexto->isEnabled(); }

void frmMecanografia::MostrarEnCaja(const QString& texto) {
    txtTexto->setPlainText(texto);
    txtTexto->moveCursor(QTextCursor::End);
}

void frmMecanografia::MostrarAviso(const QString& texto) {
    cmdAviso->setText(texto);
    cmdAviso->show();
    cmdAviso->raise();
}

void frmMecanografia::OcultarAviso() { cmdAviso->hide(); }

void frmMecanografia::MostrarMenusTrabajo(bool visibles) {
    for (QAction* a : {mnuEmpezardenuevo, mnuSeparacion2, mnuSonidos->menuAction(), mnuSeparacion3}) a->setVisible(visibles);
}

void frmMecanografia::MostrarModo(Modo modo) {
    txtRepeticion->setVisible(modo == Modo::Practica);
    txtPerson->setVisible(modo == Modo::Personal);
    txtComplemen->setVisible(modo == Modo::Complemento);
}

bool frmMecanografia::PracticaVisible() const { return !txtRepeticion->isHidden(); }

void frmMecanografia::MostrarNivelEjercicio(const QString& n, const QString& e) {
    lblNivel->setText(n);
    lblEjercicio->setText(e);
}

void frmMecanografia::MarcarModoSonido(int modo) {
    QAction* const entradas[] = {mnuContodossonidos, mnuSinsonidoerror, mnuSinsonidotecla, mnuSinsonidosaltar,
                                 mnuSinsonidos};
    for (int i = 0; i < 5; ++i) entradas[i]->setChecked(i == modo);
}
