#pragma once

#include <QAudioDevice>
#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <vector>

class Mezclador;
class QAudioSink;
class QIODevice;
class QTimer;

// The audio output: one stream for the whole run, fed from the mixer by a
// thread of its own, so that a window thread busy painting a window or hashing
// a password cannot starve it. The stream runs dry while nothing sounds, so a
// click on a quiet stream starts within a few milliseconds of its request; one
// that comes while another sound plays waits behind the queue (about 22 ms at
// most), which is also how long the thread may be kept from refilling it.
class SalidaSonido final : public QThread {
public:
    static constexpr int kBufferMs = 30;  // asked of the output; it lets about three quarters be queued
    static constexpr int kPeriodoMs = 2;  // refill period while a sound plays

    // Window thread: opens the device and starts feeding (the mixer outlives this object).
    SalidaSonido(Mezclador& mezclador, const QAudioDevice& dispositivo);
    ~SalidaSonido() override;

    // Window thread: a sound was requested; the audio thread mixes it at once.
    void Despertar();
    // Times the stream's queue ran dry while a sound was playing.
    int Subejecuciones() const { return subejecuciones_.load(std::memory_order_relaxed); }

protected:
    void run() override;

private:
    void Alimentar();  // audio thread

    Mezclador& mezclador_;
    const QAudioDevice dispositivo_;
    QSemaphore preparada_;
    std::atomic<QObject*> receptor_{nullptr};  // lives on the audio thread, set before preparada_ is released
    std::atomic<bool> avisada_{false};    // a wake-up is already on its way
    std::atomic<int> subejecuciones_{0};

    // Audio thread only.
    QAudioSink* salida_ = nullptr;
    QIODevice* flujo_ = nullptr;
    QTimer* periodo_ = nullptr;
    std::vector<qint16> bloque_;
    qint64 capacidad_ = 0;                // largest free space seen: the queue's size
    bool alimentando_ = false;
};
