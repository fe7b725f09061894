#include "platform/SalidaSonido.h"

#include "platform/Mezclador.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <pthread.h>
#include <sched.h>
#endif

namespace {

// Asks for a low real-time priority for the calling thread, as audio programs
// do, so that a busy machine does not delay the refill past the queue. Where
// the system does not allow it the thread keeps its normal priority.
void PedirTiempoReal() {
#ifdef Q_OS_UNIX
    sched_param parametro{};
    parametro.sched_priority = std::min(sched_get_priority_min(SCHED_RR) + 9, sched_get_priority_max(SCHED_RR));
    pthread_setschedparam(pthread_self(), SCHED_RR, &parametro);
#endif
}

}  // namespace

SalidaSonido::SalidaSonido(Mezclador& mezclador, const QAudioDevice& dispositivo)
    : mezclador_(mezclador), dispositivo_(dispositivo) {
    setObjectName(QStringLiteral("sonido"));
    start();
    preparada_.acquire();
}

SalidaSonido::~SalidaSonido() {
    quit();
    wait();
}

void SalidaSonido::Despertar() {
    // Without an output device nothing would be played: the thread is left
    // asleep. The stream is set before the constructor returns and never
    // changes while the thread runs.
    if (!flujo_) return;
    if (avisada_.exchange(true, std::memory_order_acq_rel)) return;
    QMetaObject::invokeMethod(
        receptor_.load(std::memory_order_acquire),
        [this] {
            avisada_.store(false, std::memory_order_release);
            Alimentar();
        },
        Qt::QueuedConnection);
}

void SalidaSonido::run() {
    PedirTiempoReal();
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
    receptor_.store(&receptor, std::memory_order_release);
    preparada_.release();
    exec();
    salida.stop();
    flujo_ = nullptr;
}

// Tops the queue up with the mix while a sound plays. A stream that starts
// (or ran dry) gets its whole queue, since the output waits for a full queue
// before it plays; a playing stream gets no silence after the last sound, so
// that the next request does not queue behind it. While nothing sounds the
// queue runs dry and the period stops until the next request.
void SalidaSonido::Alimentar() {
    if (!flujo_ || !mezclador_.Sonando()) {
        periodo_->stop();
        alimentando_ = false;
        return;
    }
    qint64 libres = salida_->bytesFree() / 2;
    const bool seco = libres > 0 && libres >= capacidad_;
    if (alimentando_ && seco) subejecuciones_.fetch_add(1, std::memory_order_relaxed);
    capacidad_ = std::max(capacidad_, libres);
    const bool arranque = !alimentando_ || seco;
    while (libres > 0) {
        const qint64 n = std::min<qint64>(libres, static_cast<qint64>(bloque_.size()));
        const qint64 conSonido = mezclador_.Mezclar(bloque_.data(), n);
        const qint64 escribir = arranque ? n : conSonido;
        if (escribir > 0) flujo_->write(reinterpret_cast<const char*>(bloque_.data()), escribir * 2);
        if (escribir < n) break;
        libres -= n;
    }
    // Once every sound has been written the queue may run dry.
    alimentando_ = mezclador_.Sonando();
    if (!alimentando_)
        periodo_->stop();
    else if (!periodo_->isActive())
        periodo_->start();
}
