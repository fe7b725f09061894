#include "platform/SalidaSonido.h"

#include "platform/Mezclador.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QTimer>

SalidaSonido::SalidaSonido(Mezclador& mezclador, const QAudioDevice& dispositivo)
    : mezclador_(mezclador), dispositivo_(dispositivo) {
    setObjectName(QStringLiteral("sonido"));
    start(QThread::TimeCriticalPriority);
    preparada_.acquire();
}

SalidaSonido::~SalidaSonido() {
    quit();
    wait();
}

void SalidaSonido::Despertar() {
    if (avisada_.exchange(true, std::memory_order_acq_rel)) return;
    QMetaObject::invokeMethod(
        receptor_,
        [this] {
            avisada_.store(false, std::memory_order_release);
            Alimentar();
        },
        Qt::QueuedConnection);
}

void SalidaSonido::run() {
    QAudioFormat formato;
    formato.setSampleRate(kTasaSonido);
    formato.setChannelCount(1);
    formato.setSampleFormat(QAudioFormat::Int16);
    QAudioSink salida(dispositivo_, formato);
    salida.setBufferSize(formato.bytesForDuration(kBufferMs * 1000));
    QTimer periodo;
    periodo.setTimerType(Qt::PreciseTimer);
    periodo.setInterval(kPeriodoMs);
    QObject::connect(&periodo, &QTimer::timeout, [this] { Alimentar(); });
    QObject receptor;
    bloque_.resize(static_cast<size_t>(formato.framesForDuration(100 * 1000)));  // the only allocation
    salida_ = &salida;
    periodo_ = &periodo;
    flujo_ = dispositivo_.isNull() ? nullptr : salida.start();  // null without a device: sounds are silent
    receptor_ = &receptor;
    preparada_.release();
    exec();
    salida.stop();
    flujo_ = nullptr;
}

// Tops the queue up with the mix; while nothing sounds the queue is left to
// run dry and the period stops until the next request.
void SalidaSonido::Alimentar() {
    if (!flujo_ || !mezclador_.Sonando()) {
        periodo_->stop();
        alimentando_ = false;
        return;
    }
    qint64 libres = salida_->bytesFree() / 2;
    if (alimentando_ && libres > 0 && libres >= capacidad_) subejecuciones_.fetch_add(1, std::memory_order_relaxed);
    capacidad_ = std::max(capacidad_, libres);
    while (libres > 0) {
        const qint64 n = std::min<qint64>(libres, static_cast<qint64>(bloque_.size()));
        mezclador_.Mezclar(bloque_.data(), n);
        const qint64 escritos = flujo_->write(reinterpret_cast<const char*>(bloque_.data()), n * 2);
        if (escritos < n * 2) break;
        libres -= n;
    }
    alimentando_ = true;
    if (!periodo_->isActive()) periodo_->start();
}
