/*
 * Builds and runs the common part of a results window. A derived class lays out its rows with the
 * creation helpers, which push a running height down the window, then fills c_ and has the figures
 * shown; a pass also starts the blinking. Two timers that restart each other drive the blinking,
 * and the grading in c_ decides which faces take part. The verdict and figures are also put
 * together as one text and announced once. However the dialog is closed, done() stops the timers
 * and calls Cerrar() a single time.
 */
#include "examiner/Examinador.h"

#include "course/TecladoPantalla.h"
#include "examiner/CaraDibujada.h"
#include "help/AyudaContextual.h"
#include "help/TemasAyuda.h"
#include "platform/Accesible.h"
#include "platform/Escala.h"
#include "platform/Contexto.h"
#include "platform/Escritorio.h"
#include "platform/Estilo.h"
#include "platform/Fechas.h"
#include "platform/Numeros.h"
#include "platform/Twips.h"
#include "session/Sesion.h"

#include <QKeyEvent>

using namespace estilo;

namespace {
const QColor kAzulSuperado(0, 0, 192);
}  // namespace

Examinador::Examinador(Contexto& contexto, QWidget* padre, QWidget* conReloj)
    : QDialog(padre), ctx_(contexto), conReloj_(conReloj) {
    setWindowTitle(QStringLiteral("Examinador"));
    accesible::ComoMarco(this);  // its figures are said by the verdict, not read label by label
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Tw(7500), Tw(6600));
    setAutoFillBackground(true);
    Colores(this, QPalette::Window, kNaranjaClaro, QPalette::WindowText, Qt::black);

    Label19 = Insignia(QStringLiteral(" MODO CURSO"));

    Picture1 = new CaraDibujada(this, CaraDibujada::Gesto::Neutro);
    Picture2 = new CaraDibujada(this, CaraDibujada::Gesto::Sonriente);
    Picture3 = new CaraDibujada(this, CaraDibujada::Gesto::Risueno);
    // The three faces share one spot and start hidden, so code that shows one has to hide the one
    // it replaces.
    for (CaraDibujada* c : {Picture1, Picture2, Picture3}) {
        c->move(Tw(6750), Tw(90));
        c->hide();
    }

    cmdAceptar = new QPushButton(QStringLiteral("ACEPTAR"), this);
    cmdAceptar->setGeometry(RectTw(1500, 5850, 1650, 450));
    cmdAceptar->setDefault(true);
    connect(cmdAceptar, &QPushButton::clicked, this, &QDialog::accept);
    cmdImprimir = new QPushButton(QStringLiteral("IMPRIMIR"), this);
    cmdImprimir->setGeometry(RectTw(3450, 5850, 1650, 450));
    // Without auto-default, Enter still presses ACEPTAR while the focus is on IMPRIMIR.
    cmdImprimir->setAutoDefault(false);
    connect(cmdImprimir, &QPushButton::clicked, this, [this] { ctx_.escritorio.ImprimirVentana(*this); });
    picAyuda = new QPushButton(this);
    ayuda::PrepararIcono(picAyuda, 28);
    picAyuda->setGeometry(RectTw(6750, 5850, 450, 450));
    connect(picAyuda, &QPushButton::clicked, this,
            [this] { ayuda::DesdeIcono(ctx_, this, picAyuda, tema::Examinador, cmdImprimir); });

    // The timers work in turn: each handler stops its own timer and starts the other, so the lit
    // and unlit phases last 500 ms each.
    tmrSuperado1.setInterval(500);
    tmrSuperado2.setInterval(500);
    connect(&tmrSuperado1, &QTimer::timeout, this, &Examinador::EncenderSuperado);
    connect(&tmrSuperado2, &QTimer::timeout, this, &Examinador::ApagarSuperado);
}

QLabel* Examinador::Rotulo(QWidget* padre, const QString& texto, QRect r, const QFont& fuente,
                           Qt::Alignment alineacion) {
    auto* l = new QLabel(texto, padre);
    l->setGeometry(r);
    l->setFont(fuente);
    l->setAlignment(alineacion);
    // Plain text keeps QLabel from reading a text that looks like markup as rich text.
    l->setTextFormat(Qt::PlainText);
    return l;
}

void Examinador::Letra(QLabel* l, const QColor& color) {
    // Working on a copy of the label's palette changes the text colour alone and keeps its other
    // colours, such as a badge's background.
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
}

QLabel* Examinador::Insignia(const QString& texto) {
    QLabel* l = Rotulo(this, texto, RectTw(150, 120, 4200, 330), FuenteSans(10));
    l->setAutoFillBackground(true);
    Colores(l, QPalette::Window, kAzulOscuro, QPalette::WindowText, Qt::white);
    l->hide();
    return l;
}

QLabel* Examinador::Fila(int& y, const QString& rotulo, int ancho) {
    const QFont normal = FuenteSans(9);
    // The caption is created before its value, an order that TextoLeido relies on. An empty
    // caption creates no label, but the value still starts after the caption's width. With the
    // default 2700 it starts at 2850 and is 4350 wide, ending at 7200 twips.
    QLabel* titulo = rotulo.isEmpty() ? nullptr : Rotulo(this, rotulo, RectTw(150, y, ancho, 300), normal);
    QLabel* valor = Rotulo(this, QString(), RectTw(150 + ancho, y, 7200 - ancho - 150, 300), normal);
    if (titulo) accesible::Cifra(valor, titulo);  // read together: "Pulsaciones: 120 pulsaciones"
    y += 330;
    return valor;
}

void Examinador::CrearVeredicto(int& y, const QString& noSuperado, const QString& superado) {
    const QFont grande = FuenteSans(14);
    // Both captions take the same rectangle and y advances once, so only one of them should be
    // showing at a time.
    lblNosuperado = Rotulo(this, noSuperado, RectTw(150, y, 7200, 420), grande, Qt::AlignCenter);
    lblSuperado = Rotulo(this, superado, RectTw(150, y, 7200, 420), grande, Qt::AlignCenter);
    Letra(lblNosuperado, QColor(192, 0, 0));
    Letra(lblSuperado, kAzulSuperado);
    y += 480;
}

void Examinador::CrearErrores(int& y) {
    Label2 = Fila(y, QString());
    shpPulsa = new Forma(this, Qt::blue, QColor(), 0, 0);
    shpPulsa->setGeometry(RectTw(150, y, 4995, 225));
    // Created after the blue bar, the red one lies on top of it, with no width until MostrarCifras
    // sets it.
    shpError = new Forma(this, Qt::red, QColor(), 0, 0);
    shpError->setGeometry(RectTw(150, y, 0, 225));
    // The label is taller than the bar, 300 against 225 twips, so it starts 30 higher to look
    // centred beside it.
    Label3 = Rotulo(this, QString(), RectTw(5250, y - 30, 1200, 300), FuenteSans(9));
    y += 330;
    Label10 = Fila(y, QStringLiteral("Precisión:"));
    Label23 = Fila(y, QStringLiteral("Porcentaje máximo de error requerido:"), 3900);
}

void Examinador::Preparar() {
    // The blink count goes back to 0 here, so this has to run before EmpezarSuperado, and after
    // CrearVeredicto has made the captions.
    parpadeos = 0;
    Label19->show();
    lblSuperado->hide();
    Picture1->show();
}

void Examinador::MostrarCifras(int pulsaciones, int errores, int porcentajeMaximo) {
    // The value labels must exist and c_ must be filled before this point, since the time,
    // percentage and precision are read from c_ and not from the arguments.
    Label7->setText(ConSigno(pulsaciones) + QStringLiteral(" pulsaciones"));
    Label16->setText(TextoFecha(ctx_.escritorio.Hoy()));
    Label8->setText(ConSigno(c_.minutos) + QStringLiteral(" min.") + ConSigno(c_.segundos) + QStringLiteral(" seg."));
    // Read in words, not "min" and "seg".
    accesible::Leido(Label8, QString::number(c_.minutos) +
                                 (c_.minutos == 1 ? QStringLiteral(" minuto ") : QStringLiteral(" minutos ")) +
                                 QString::number(c_.segundos) +
                                 (c_.segundos == 1 ? QStringLiteral(" segundo") : QStringLiteral(" segundos")));
    Label2->setText(errores == 1 ? QStringLiteral("1 error") : ConSigno(errores) + QStringLiteral(" errores"));
    // Each percent is 50 twips, so 7 percent gives 350. The cap at 100 keeps the red bar at 5000
    // twips, about the length of the blue one, even when errors outnumber keystrokes.
    shpError->resize(escala::En(this, Tw(std::min(c_.porcenError, 100) * 50)), shpError->height());
    Label3->setText(ConSigno(c_.porcenError) + QLatin1Char('%'));
    Label10->setText(ConSigno(c_.precision) + QLatin1Char('%'));
    Label23->setText(ConSigno(porcentajeMaximo) + QLatin1Char('%'));
}

void Examinador::EmpezarSuperado() {
    tmrSuperado1.start();
    lblNosuperado->hide();
    // The caption is shown in a transparent colour first, so it appears unlit and the first tick,
    // half a second later, lights it.
    Letra(lblSuperado, Qt::transparent);
    lblSuperado->show();
    Picture1->hide();
    // With Cara::Ninguna neither branch applies, and the corner stays empty once the neutral face
    // is hidden.
    if (c_.cara == Calificacion::Cara::Risuena) Picture3->show();
    else if (c_.cara == Calificacion::Cara::Sonriente) Picture2->show();
    Sesion& p = ctx_.sesion;
    p.sonido = 2;
    p.SubrutinaSonidos();
}

void Examinador::EncenderSuperado() {
    ++parpadeos;
    Letra(lblSuperado, kAzulSuperado);
    // Under 3 percent the laughing face goes with the lit phase and the smiling one with the unlit
    // phase. At 4 percent the smiling face stays still while the caption blinks.
    if (c_.porcenError < 3) {
        Picture3->show();
        Picture2->hide();
    }
    tmrSuperado1.stop();
    // The caption lights at 0.5, 1.5, 2.5, 3.5 and 4.5 seconds. The fifth time neither timer is
    // left running, so it stays lit, with the laughing face if that one applies.
    if (parpadeos >= 5) {
        tmrSuperado2.stop();
        return;
    }
    tmrSuperado2.start();
}

void Examinador::ApagarSuperado() {
    Letra(lblSuperado, Qt::transparent);
    if (c_.porcenError < 3) {
        Picture2->show();
        Picture3->hide();
    }
    tmrSuperado2.stop();
    tmrSuperado1.start();
}

bool Examinador::SuperadoEncendido() const {
    // Unlit means a fully transparent text colour, so the alpha value tells the two phases apart.
    return lblSuperado->isVisible() && lblSuperado->palette().color(QPalette::WindowText).alpha() > 0;
}

// The verdict first, then the labels as they stand on the window, top to
// bottom: a caption ending in ':' runs on into its value, every other text
// ends a sentence.
QString Examinador::TextoLeido() const {
    QString texto;
    auto leer = [&texto](const QLabel* l) {
        const QString parte = accesible::TextoLeido(l).trimmed();
        if (parte.isEmpty()) return;
        if (!texto.isEmpty()) texto += QLatin1Char(' ');
        texto += parte;
        if (!QStringLiteral(":!.?").contains(parte.back())) texto += QLatin1Char('.');
    };
    // The verdict is read first and skipped in the loop below, so it is not said twice.
    leer(lblSuperado->isHidden() ? lblNosuperado : lblSuperado);
    // children() follows the order of creation, so rows must be created from top to bottom to be
    // read that way.
    for (QObject* o : children()) {
        const auto* l = qobject_cast<const QLabel*>(o);
        if (l && l != lblSuperado && l != lblNosuperado && !l->isHidden()) leer(l);
    }
    return texto;
}

// The verdict is said with its figures once the window has the keyboard, after
// a screen reader has named the window and its button; or shortly after it is
// shown where no window manager activates it.
void Examinador::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    QTimer::singleShot(600, this, &Examinador::Anunciar);
}

void Examinador::changeEvent(QEvent* evento) {
    QDialog::changeEvent(evento);
    if (evento->type() == QEvent::ActivationChange && isActiveWindow() && !anunciado_)
        QTimer::singleShot(150, this, &Examinador::Anunciar);
}

void Examinador::Anunciar() {
    // Both delayed calls may arrive; the first one that finds the window visible speaks, and the
    // flag silences the other. A window closed before the delay ends says nothing.
    if (anunciado_ || !isVisible()) return;
    anunciado_ = true;
    ctx_.sesion.anuncios.Decir(Anuncios::Clase::Veredicto, TextoLeido());
}

void Examinador::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F1) {  // F1 opens the help without the sound
        ayuda::DesdeF1(ctx_, this, tema::Examinador, {this, conReloj_});
        return;
    }
    QDialog::keyPressEvent(evento);
}

void Examinador::done(int resultado) {
    // The timers stop first so that no blink step runs once the dialog is closing.
    tmrSuperado1.stop();
    tmrSuperado2.stop();
    QDialog::done(resultado);
    if (!cerrado_) {
        // The flag is set before the call, so a Cerrar() that leads back into done() does not run
        // again. By then QDialog::done has already hidden the window.
        cerrado_ = true;
        Cerrar();
    }
}
