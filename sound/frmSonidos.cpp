/*
 * Builds the dialog where the student picks a key click and an error sound and turns the voice on
 * or off. Choices act at once on the shared session: a sound button plays its file and stores its
 * number, and the tick box calls ElegirVoz. ACEPTAR therefore only closes the window, and closing
 * it another way undoes nothing.
 */
#include "sound/frmSonidos.h"

#include "platform/Contexto.h"
#include "platform/Escritorio.h"
#include "platform/Iconos.h"
#include "help/AyudaContextual.h"
#include "help/TemasAyuda.h"
#include "platform/Twips.h"
#include "sound/EsquemaSonidos.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

// A small loudspeaker with n waves, so that the twelve buttons differ.
QIcon IconoAltavoz(const QColor& color, int ondas) {
    // The lambda captures colour and wave count by value, so it does not depend on this function's
    // arguments still existing when it draws.
    return IconoDibujado(24, [color, ondas](QPainter& p) {
        p.setPen(Qt::black);
        p.setBrush(color);
        const QPolygonF altavoz({{3, 9}, {7, 9}, {12, 4}, {12, 20}, {7, 15}, {3, 15}});
        p.drawPolygon(altavoz);
        p.setBrush(Qt::NoBrush);
        // Each arc is the right-hand quarter of an ellipse centred on (12, 12), with angles in
        // sixteenths of a degree. The boxes grow from 8 by 10 to 12 by 14 and 16 by 18.
        for (int i = 0; i < ondas; ++i) p.drawArc(QRectF(8 - 2 * i, 7 - 2 * i, 8 + 4 * i, 10 + 4 * i), -45 * 16, 90 * 16);
    });
}

}  // namespace

frmSonidos::frmSonidos(Contexto& contexto, QWidget* padre) : QDialog(padre), ctx_(contexto) {
    setWindowTitle(QStringLiteral("Sonidos disponibles"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Tw(6000), Tw(4500));
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, QColor(255, 192, 128));
    setPalette(fondo);

    Frame1 = new QGroupBox(QStringLiteral("Sonidos de tecla"), this);
    Frame1->setGeometry(RectTw(150, 120, 5700, 1650));
    Frame2 = new QGroupBox(QStringLiteral("Sonidos de error"), this);
    Frame2->setGeometry(RectTw(150, 1920, 5700, 1650));
    auto botones = [this](QGroupBox* marco, std::array<QPushButton*, 13>& lista, const QColor& color, bool error) {
        for (int n = 1; n <= EsquemaSonidos::NumSonidos; ++n) {
            auto* b = new QPushButton(marco);
            // Six buttons to a row: n = 8 gives column 1, row 1, placed at 1095, 960 inside the
            // frame.
            const int columna = (n - 1) % 6, fila = (n - 1) / 6;
            b->setGeometry(RectTw(180 + columna * 915, 330 + fila * 630, 780, 540));
            // Wave counts repeat 1, 2, 3, so buttons 1 and 4 look alike and the number in the
            // tooltip tells them apart.
            b->setIcon(IconoAltavoz(color, 1 + (n - 1) % 3));
            // Without this a focused sound button would take Enter from ACEPTAR.
            b->setAutoDefault(false);
            b->setToolTip(QString::number(n));
            // n and error are captured by value because both belong to the loop and the helper,
            // which are gone when the click comes.
            connect(b, &QPushButton::clicked, this, [this, n, error] {
                Sesion& p = ctx_.sesion;
                const auto& tabla = error ? EsquemaSonidos::TablaError() : EsquemaSonidos::TablaPulsar();
                // A preview plays whatever the sound mode says.
                ctx_.escritorio.Reproducir(tabla[static_cast<std::size_t>(n)]);
                (error ? p.ruidoer : p.ruido) = n;
            });
            lista[static_cast<std::size_t>(n)] = b;
        }
    };
    botones(Frame1, cmdSonTecla, QColor(0, 160, 0), false);
    botones(Frame2, cmdSonError, QColor(220, 0, 0), true);

    // The voice is changed as soon as the box is ticked, and says so itself.
    chkVoz = new QCheckBox(QStringLiteral("Con voz"), this);
    chkVoz->setGeometry(RectTw(240, 3780, 1700, 450));
    // Set before the signal is connected, so opening the window does not choose the voice again.
    chkVoz->setChecked(ctx_.sesion.Voz());
    connect(chkVoz, &QCheckBox::toggled, this, [this](bool conVoz) { ctx_.sesion.ElegirVoz(conVoz); });

    cmdAceptar = new QPushButton(QStringLiteral("ACEPTAR"), this);
    cmdAceptar->setGeometry(RectTw(2100, 3780, 1650, 450));
    cmdAceptar->setDefault(true);
    connect(cmdAceptar, &QPushButton::clicked, this, &QDialog::accept);
    picAyuda = new QPushButton(this);
    ayuda::PrepararIcono(picAyuda, 28);
    picAyuda->setGeometry(RectTw(5250, 3780, 450, 450));
    connect(picAyuda, &QPushButton::clicked, this,
            [this] { ayuda::DesdeIcono(ctx_, this, picAyuda, tema::Sonidos, cmdAceptar); });
}

void frmSonidos::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F1) {  // F1 opens the help without the sound, and changes no pointer here
        ayuda::DesdeF1(ctx_, this, tema::Sonidos, {});
        return;
    }
    QDialog::keyPressEvent(evento);  // Enter and Esc close
}

// ACEPTAR, Esc and the title bar's close button all end here, so the list's tab gets its caption
// back however the window is closed.
void frmSonidos::done(int resultado) {
    // The list renamed its tab "Sonidos" before opening this window.
    ctx_.sesion.DevolverRotuloLista();
    QDialog::done(resultado);
}

