/*
 * Opens a help topic for a window and gives visual feedback while AbrirAyuda runs. Both entry
 * points rely on Reloj, which sets the hourglass when built and removes it when destroyed, so the
 * cursor comes back however the scope is left. PrepararIcono gives the icon the flat resting look
 * that DesdeIcono restores.
 */
#include "help/AyudaContextual.h"

#include "help/frmAyuda.h"
#include "platform/Contexto.h"
#include "session/Ventanas.h"
#include "platform/Escritorio.h"
#include "platform/Iconos.h"
#include "sound/EsquemaSonidos.h"

#include <QPointer>

namespace ayuda {

namespace {

// The hourglass on some windows for as long as it lives; windows closed
// meanwhile are skipped.
class Reloj {
public:
    explicit Reloj(std::initializer_list<QWidget*> ventanas) {
        for (QWidget* w : ventanas)
            if (w) {
                w->setCursor(Qt::WaitCursor);
                ventanas_ << w;
            }
    }
    ~Reloj() {
        for (const QPointer<QWidget>& w : ventanas_)
            if (w) w->unsetCursor();
    }
    // A copy would remove the hourglass on its own destruction, while the first object was still
    // in use.
    Reloj(const Reloj&) = delete;
    Reloj& operator=(const Reloj&) = delete;

private:
    QList<QPointer<QWidget>> ventanas_;
};

}  // namespace

void PrepararIcono(QPushButton* icono, int lado) {
    icono->setIcon(IconoAyuda());
    icono->setIconSize(QSize(lado, lado));
    icono->setToolTip(QStringLiteral("AYUDA"));
    icono->setAccessibleName(QStringLiteral("Ayuda"));
    icono->setAutoDefault(false);
    icono->setFlat(true);
}

void DesdeIcono(Contexto& ctx, QWidget* ventana, QPushButton* icono, int tema, QWidget* foco) {
    // The help sound plays in every sound mode.
    ctx.escritorio.Reproducir(EsquemaSonidos::ArchivoAyuda);
    // The icon may be destroyed while the help is open; the guarded pointer is then null and the
    // icon is left alone.
    QPointer<QPushButton> guardia(icono);
    icono->setFlat(false);
    icono->setDown(true);
    {
        // The inner block ends the hourglass before the icon and the focus are restored.
        Reloj reloj{ventana, ctx.ventanas->Principal()};
        frmAyuda::AbrirAyuda(ctx, tema, ventana);
    }
    if (guardia) {
        guardia->setDown(false);
        guardia->setFlat(true);
    }
    if (foco) foco->setFocus();
}

void DesdeF1(Contexto& ctx, QWidget* ventana, int tema, std::initializer_list<QWidget*> conReloj) {
    Reloj reloj(conReloj);
    frmAyuda::AbrirAyuda(ctx, tema, ventana);
}

}  // namespace ayuda
