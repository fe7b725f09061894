#include "app/IndicadorEspera.h"

#include "registry/CerrojoCarpeta.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace {
// What the student reads while a change waits for the folder: the limit is
// the folder lock's own.
QString Texto(std::chrono::milliseconds esperado) {
    return QStringLiteral("Espera un momento: otra persona de la clase está guardando sus datos y enseguida se "
                          "guardarán los tuyos. Si la espera llega a %1 minutos, el programa deja de esperar y te "
                          "avisa.\n\nEsperando desde hace %2 segundos.")
        .arg(std::chrono::duration_cast<std::chrono::minutes>(CerrojoCarpeta::kEspera).count())
        .arg(esperado.count() / 1000);
}
}  // namespace

IndicadorEspera::IndicadorEspera() {
    CerrojoCarpeta::AlEsperar([this](std::chrono::milliseconds esperado, bool terminada) { Esperando(esperado, terminada); });
}

IndicadorEspera::~IndicadorEspera() { CerrojoCarpeta::AlEsperar({}); }

void IndicadorEspera::Esperando(std::chrono::milliseconds esperado, bool terminada) {
    if (terminada) {
        ventana_.reset();
        return;
    }
    if (!ventana_) {
        ventana_ = std::make_unique<QProgressDialog>(Texto(esperado), QString(), 0, 0);
        ventana_->setWindowTitle(QStringLiteral("Pulsaria"));
        ventana_->setWindowModality(Qt::ApplicationModal);
        ventana_->setMinimumDuration(0);
        ventana_->setAccessibleName(QStringLiteral("Esperando para guardar"));
        ventana_->show();
    }
    const auto ahora = std::chrono::steady_clock::now();
    if (ahora - pintado_ < std::chrono::milliseconds(50)) return;
    pintado_ = ahora;
    ventana_->setLabelText(Texto(esperado));
    ventana_->setValue(0);
    // Paints the window and keeps the desktop answered; keys and clicks wait,
    // so nothing starts another change in the middle of this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
