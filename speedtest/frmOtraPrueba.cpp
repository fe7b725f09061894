/*
 * Lets the student choose a speed test from numbered buttons and starts it as practice.
 * Seleccionar holds the current choice in seleccionP and shows its number and title, while Pintar
 * only handles button colours, so highlight and choice can differ: hovering colours a button
 * without choosing it. Nothing reaches the session until Aceptar, which stores the number and has
 * the speed-test window lay the test out. Cancelling leaves the session's test number as it was.
 */
#include "speedtest/frmOtraPrueba.h"
#include "help/AyudaContextual.h"
#include "help/TemasAyuda.h"

#include "content/Contenido.h"
#include "course/TecladoPantalla.h"
#include "platform/Contexto.h"
#include "platform/Escritorio.h"
#include "platform/Estilo.h"
#include "platform/Iconos.h"
#include "platform/Numeros.h"
#include "platform/Twips.h"
#include "sound/EsquemaSonidos.h"
#include "speedtest/frmPruebas.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

using namespace estilo;

namespace {
const QColor kVerdeOscuro(0, 128, 0);
}

// Takes 1..28 and does no range check: tests 1 to 4 give index 0, tests 25 to 28 index 6.
QColor frmOtraPrueba::ColorGrupo(int prueba) {
    static const QColor kColores[7] = {Qt::white,          QColor(255, 224, 192), QColor(255, 255, 128),
                                       QColor(0, 255, 0),  QColor(255, 192, 128), QColor(255, 0, 0),
                                       QColor(0, 0, 192)};
    return kColores[(prueba - 1) / 4];
}

frmOtraPrueba::frmOtraPrueba(Contexto& contexto, frmPruebas& pruebas)
    : QDialog(&pruebas), ctx_(contexto), pruebas_(pruebas) {
    setWindowTitle(QStringLiteral("Selección de prueba"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Tw(8355), Tw(6315));
    // Needs the fixed size set above, because the window's own centre is subtracted from the
    // screen's. With no primary screen the position is left to the system.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    setAutoFillBackground(true);
    Colores(this, QPalette::Window, QColor(255, 224, 192), QPalette::WindowText, Qt::black);
    // Without tracking, moves would arrive only with a button held down, and the highlight would
    // not clear as the mouse leaves a test button.
    setMouseTracking(true);

    auto rotulo = [this](const QString& texto, QRect r, const QFont& fuente,
                         Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter) {
        auto* l = new QLabel(texto, this);
        l->setGeometry(r);
        l->setFont(fuente);
        l->setAlignment(a);
        l->setTextFormat(Qt::PlainText);
        // Moves over a label go through to the dialog, so they reset the colours just as the bare
        // background does.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        return l;
    };
    lblInstrucciones = rotulo(
        QStringLiteral("Pulsa en cualquier casilla y practica la prueba de velocidad que desees."),
        RectTw(240, 150, 7875, 330), FuenteSans(9.5), Qt::AlignCenter);
    Label1 = rotulo(QStringLiteral("Alumno:"), RectTw(420, 540, 1020, 360), FuenteSans(10));
    lblNombre = rotulo(QString(), RectTw(1440, 540, 6495, 360), FuenteFija(12));

    // Seven groups of four on light-cyan frames: two per row, the last centred.
    const int kAnchoGrupo = 3510, kAltoGrupo = 660;
    // The gap between the second and third rows holds the title line. The last frame's x is half
    // of what its width leaves free: (8355 - 3510) / 2, about 2422.
    const QPoint grupos[7] = {{420, 1020}, {4425, 1020}, {420, 1800}, {4425, 1800},
                              {420, 3240}, {4425, 3240}, {2422, 4020}};
    for (int g = 0; g < 7; ++g) {
        auto* marco = new Forma(this, kCianClaro, QColor(0, 128, 128), 1, 8);
        marco->setGeometry(RectTw(grupos[g].x(), grupos[g].y(), kAnchoGrupo, kAltoGrupo));
        for (int j = 0; j < 4; ++j) {
            const int prueba = g * 4 + j + 1;
            auto* b = new QPushButton(QString::number(prueba), this);
            // The buttons are children of the dialog, not of the frame, so the frame's origin is
            // added. Test 6 has g = 1 and j = 1, which puts it at 5385, 1125. Being created after
            // the frame, they lie above it.
            b->setGeometry(RectTw(grupos[g].x() + 120 + j * 840, grupos[g].y() + 105, 750, 450));
            b->setFont(FuenteSans(10));
            b->setAutoDefault(false);
            b->setFocusPolicy(Qt::StrongFocus);
            // Hover and keyboard focus on the buttons are seen through this filter, which saves a
            // button subclass.
            b->installEventFilter(this);
            connect(b, &QPushButton::clicked, this, [this, prueba] { Seleccionar(prueba); });
            // The pointer must be stored before Pintar, which finds the button through this array.
            cmdNumPrueba[prueba] = b;
            Pintar(prueba, ColorGrupo(prueba));
        }
    }

    Label2 = rotulo(QStringLiteral("Título:"), RectTw(420, 2610, 1020, 420), FuenteSans(10));
    lblTema = rotulo(QString(), RectTw(1440, 2610, 6495, 420), FuenteSans(10));
    lblTema->setAutoFillBackground(true);
    Colores(lblTema, QPalette::Window, Qt::white, QPalette::WindowText, kAzulOscuro);

    cmdAceptar = new QPushButton(QStringLiteral("ACEPTAR"), this);
    cmdAceptar->setGeometry(RectTw(420, 5220, 1800, 540));
    cmdAceptar->setDefault(true);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmOtraPrueba::Aceptar);
    Label3 = rotulo(QStringLiteral("Prueba:"), RectTw(2640, 5280, 1020, 420), FuenteSans(10));
    lblPrueba = rotulo(QString(), RectTw(3660, 5250, 780, 480), FuenteSans(14), Qt::AlignCenter);
    lblPrueba->setAutoFillBackground(true);
    Colores(lblPrueba, QPalette::Window, Qt::white, QPalette::WindowText, Qt::black);
    cmdCancelar = new QPushButton(QStringLiteral("CANCELAR"), this);
    cmdCancelar->setGeometry(RectTw(4860, 5220, 1800, 540));
    cmdCancelar->setAutoDefault(false);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    picAyuda = new QPushButton(this);
    ayuda::PrepararIcono(picAyuda, 24);
    picAyuda->setGeometry(RectTw(7380, 5265, 450, 450));
    // Keeps the help icon out of the Tab order, and a click on it does not take the focus from the
    // current button.
    picAyuda->setFocusPolicy(Qt::NoFocus);
    connect(picAyuda, &QPushButton::clicked, this, [this] {
        ayuda::DesdeIcono(ctx_, this, picAyuda, tema::OtraPrueba, cmdAceptar);
    });

    // Opening.
    const Sesion& p = ctx_.sesion;
    lblNombre->setText(p.nombreyape);
    int prueba = p.pruebavel;
    // In practice the choice opens on test 1, otherwise on the student's own test. A number past
    // the last test becomes the last, and the clamp below raises anything under 1 to 1.
    if (ctx_.sesion.Practica) prueba = 1;
    else if (prueba > Contenido::kPruebas) prueba = Contenido::kPruebas;
    Seleccionar(std::clamp(prueba, 1, Contenido::kPruebas));
    // Comes after Seleccionar, which sets seleccionP.
    Pintar(seleccionP, kVerdeOscuro);
    cmdAceptar->setFocus();
}

void frmOtraPrueba::Pintar(int prueba, const QColor& color) {
    // ColoresDeGrupo runs on every mouse move over the dialog. Skipping unchanged colours avoids
    // setting all the style sheets again each time.
    if (colores_[prueba] == color) return;
    colores_[prueba] = color;
    QPushButton* b = cmdNumPrueba[prueba];
    // Lightness is the mean of the largest and smallest channel: the highlight green gives 64 and
    // the last group's blue 96, so both get white text, while pure red gives about 127 and keeps
    // black.
    const bool oscuro = color.lightness() < 110;
    b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px solid gray; "
                                    "border-radius: 3px; } QPushButton:focus { border: 2px solid black; }")
                         .arg(color.name(), oscuro ? QStringLiteral("white") : QStringLiteral("black")));
}

// Changes no button colour: callers that want the highlight to follow must call Pintar themselves.
void frmOtraPrueba::Seleccionar(int prueba) {
    seleccionP = prueba;
    lblPrueba->setText(ConSigno(prueba));
    lblTema->setText(Contenido::TemaPrueba(prueba));
}

bool frmOtraPrueba::eventFilter(QObject* objeto, QEvent* evento) {
    for (int i = 1; i <= Contenido::kPruebas; ++i) {
        if (objeto != cmdNumPrueba[i]) continue;
        // Hovering only paints. The choice changes on a click or when Tab reaches the button.
        if (evento->type() == QEvent::Enter) Pintar(i, kVerdeOscuro);
        if (evento->type() == QEvent::FocusIn) {
            const auto razon = static_cast<QFocusEvent*>(evento)->reason();
            // Focus gained by a mouse click is left to the clicked signal, and focus returning
            // with the window must not change the choice.
            if (razon == Qt::TabFocusReason || razon == Qt::BacktabFocusReason) {
                // The highlight follows the keyboard's choice, as it follows the mouse.
                Seleccionar(i);
                // The reset has to come first, or it would wipe out the new highlight.
                ColoresDeGrupo();
                Pintar(i, kVerdeOscuro);
            }
        }
        break;
    }
    // The event is only observed, so the button still handles it as usual.
    return QDialog::eventFilter(objeto, evento);
}

// Over the background every button takes its group's colour back; the first
// group takes the system's window colour.
void frmOtraPrueba::mouseMoveEvent(QMouseEvent*) { ColoresDeGrupo(); }

// The chosen test loses its highlight too; its number and title stay visible in the labels. The
// window colour is read on each call, so a changed system palette is picked up.
void frmOtraPrueba::ColoresDeGrupo() {
    for (int i = 1; i <= Contenido::kPruebas; ++i)
        Pintar(i, i <= 4 ? QApplication::palette().color(QPalette::Window) : ColorGrupo(i));
}

void frmOtraPrueba::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F1) {
        Ayuda();
        return;
    }
    // Lets Enter press the default button and Esc cancel.
    QDialog::keyPressEvent(evento);
}

void frmOtraPrueba::Ayuda() {
    ayuda::DesdeF1(ctx_, this, tema::OtraPrueba, {this, &pruebas_});
}

// The session receives the number before the speed-test window is asked to switch to practice and
// lay out the test. The dialog closes last, once both calls have returned.
void frmOtraPrueba::Aceptar() {
    ctx_.sesion.pruebavel = seleccionP;
    pruebas_.PasarAPractica();
    pruebas_.ColocarPrueba();
    accept();
}
