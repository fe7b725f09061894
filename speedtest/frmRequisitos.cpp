/*
 * Builds a fixed-size window stating what the test just laid out demands, taking the test number
 * from the session and both limits from the speed-test window, which is also its Qt parent. The
 * constructor does all the layout and finishes by having that window clear its error in progress,
 * so the number and limits must be set beforehand. On first activation the captions and figures
 * are joined into one text and announced through the session.
 */
#include "speedtest/frmRequisitos.h"
#include "help/AyudaContextual.h"
#include "help/TemasAyuda.h"

#include "platform/Accesible.h"
#include "platform/Contexto.h"
#include "platform/Escritorio.h"
#include "platform/Estilo.h"
#include "platform/Iconos.h"
#include "platform/Numeros.h"
#include "platform/Twips.h"
#include "sound/EsquemaSonidos.h"
#include "speedtest/frmPruebas.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

using namespace estilo;

frmRequisitos::frmRequisitos(Contexto& contexto, frmPruebas& pruebas) : QDialog(&pruebas), ctx_(contexto) {
    setWindowTitle(QStringLiteral("Requisitos"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Tw(6840), Tw(4515));
    // rect() starts at 0,0, so its centre is half the window's size; the size must be fixed before
    // this subtraction for the window to land in the middle.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    setAutoFillBackground(true);
    Colores(this, QPalette::Window, QColor(192, 192, 0), QPalette::WindowText, Qt::black);

    auto rotulo = [this](const QString& texto, QRect r, const QFont& fuente, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter) {
        auto* l = new QLabel(texto, this);
        l->setGeometry(r);
        l->setFont(fuente);
        l->setAlignment(a);
        return l;
    };
    Label5 = rotulo(QStringLiteral("Requisitos para superar esta prueba de velocidad:"), RectTw(240, 210, 6360, 360),
                    FuenteSans(10), Qt::AlignCenter);
    Label1 = rotulo(QStringLiteral("Prueba ") + ConSigno(ctx_.sesion.pruebavel), RectTw(1920, 750, 3000, 540),
                    FuenteSans(18), Qt::AlignCenter);
    Label1->setAutoFillBackground(true);
    Colores(Label1, QPalette::Window, Qt::blue, QPalette::WindowText, Qt::white);
    Label6 = rotulo(QStringLiteral("Pulsaciones por minuto:"), RectTw(600, 1620, 3900, 420), FuenteSans(11));
    // One above mediaexigida, as a figure to reach: 119 there is shown as 120.
    Label7 = rotulo(ConSigno(pruebas.mediaexigida + 1), RectTw(4560, 1620, 1500, 420), FuenteSans(11));
    Label3 = rotulo(QStringLiteral("Porcentaje máximo de error:"), RectTw(600, 2220, 3900, 420), FuenteSans(11));
    // One below porcenmaxP, as a figure still allowed: 4 there is shown as 3%.
    Label4 = rotulo(ConSigno(pruebas.porcenmaxP - 1) + QLatin1Char('%'), RectTw(4560, 2220, 1500, 420),
                    FuenteSans(11));
    // Each figure read with its caption; the whole is said once as the window
    // is active (a screen reader names the window and its button first).
    accesible::Cifra(Label7, Label6);
    accesible::Cifra(Label4, Label3);
    accesible::ComoMarco(this);

    cmdAceptar = new QPushButton(QStringLiteral("ACEPTAR"), this);
    cmdAceptar->setGeometry(RectTw(2520, 3240, 1800, 540));
    cmdAceptar->setDefault(true);
    connect(cmdAceptar, &QPushButton::clicked, this, &QDialog::accept);  // Esc rejects, which closes too
    picAyuda = new QPushButton(this);
    ayuda::PrepararIcono(picAyuda, 24);
    picAyuda->setGeometry(RectTw(6000, 3285, 450, 450));
    // Without focus of its own, the icon leaves the keyboard on ACEPTAR when clicked.
    picAyuda->setFocusPolicy(Qt::NoFocus);
    connect(picAyuda, &QPushButton::clicked, this, [this] {
        ayuda::DesdeIcono(ctx_, this, picAyuda, tema::Requisitos, cmdAceptar);
    });

    pruebas.VaciarErrorEnCurso();
}

void frmRequisitos::changeEvent(QEvent* evento) {
    QDialog::changeEvent(evento);
    // The event comes on losing activation as well as on gaining it, and again on return from
    // another window; only the first gain passes.
    if (evento->type() != QEvent::ActivationChange || !isActiveWindow() || anunciado_) return;
    anunciado_ = true;
    const QString texto = Label5->text() + QLatin1Char(' ') + Label1->text() + QStringLiteral(". ") +
                          Label6->text() + QLatin1Char(' ') + Label7->text() + QStringLiteral(". ") + Label3->text() +
                          QLatin1Char(' ') + Label4->text() + QLatin1Char('.');
    // The timer belongs to this window, so closing it within the 150 ms cancels the announcement.
    QTimer::singleShot(150, this, [this, texto] { ctx_.sesion.anuncios.Decir(Anuncios::Clase::Ventana, texto); });
}

void frmRequisitos::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F1) {
        ayuda::DesdeF1(ctx_, this, tema::Requisitos, {});  // no pointer changes here
        return;
    }
    // The base class handles Enter for the default button and Esc for closing.
    QDialog::keyPressEvent(evento);
}
