#include "app/IndicadorEspera.h"

#include "registry/CerrojoCarpeta.h"

#include <QCoreApplication>
#include <QProgressDialog>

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
        ventana_ = std::make_unique<QProgressDialog>(
            QStringLiteral("Esperando a que otra copia del programa termine de grabar en la carpeta de trabajo..."),
            QString(), 0, 0);
        ventana_->setWindowTitle(QStringLiteral("Pulsaria"));
        ventana_->setWindowModality(Qt::ApplicationModal);
        ventana_->setMinimumDuration(0);
        ventana_->setAccessibleName(QStringLiteral("Esperando a la carpeta de trabajo"));
        ventana_->show();
    }
    const auto ahora = std::chrono::steady_clock::now();
    if (ahora - pintado_ < std::chrono::milliseconds(50)) return;
    pintado_ = ahora;
    ventana_->setLabelText(
        QStringLiteral("Esperando a que otra copia del programa termine de grabar en la carpeta de trabajo... "
                       "(%1 s)")
            .arg(esperado.count() / 1000));
    ventana_->setValue(0);
    // Paints the window and keeps the desktop answered; keys and clicks wait,
    // so nothing starts another change in the middle of this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
