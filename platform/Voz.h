#pragma once

#include <QObject>
#include <QString>
#include <QThread>

#include <functional>

class HablaEnHilo;

// The course's own voice: Qt's speech over the desktop's speech service
// (speech-dispatcher), run by a thread of its own so that opening the
// service or a slow reply never holds up a key in the window's thread.
// Calls only post a request to that thread.
class Voz {
public:
    // engine: Qt's speech engine to use; empty takes "speechd" when there is
    // one, otherwise Qt's default. `sinEspanol`, when given, is called once in
    // the calling thread if the engine offers no Spanish voice (or none at all):
    // the voice then cannot say the course's words, and someone must be told.
    explicit Voz(const QString& motor = {}, std::function<void()> sinEspanol = {});
    ~Voz();
    Voz(const Voz&) = delete;
    Voz& operator=(const Voz&) = delete;

    // Says the text, cutting short what was being said and anything waiting,
    // or, when `aContinuacion`, once what is being said is over.
    void Decir(const QString& texto, bool aContinuacion);
    void Callar();

    // How long leaving waits for the voice's thread to finish.
    static constexpr int kEsperaSalidaMs = 1'000;

private:
    // A service that does not answer holds the thread inside a call that
    // cannot be interrupted; leaving then abandons the thread (and leaks it)
    // rather than wait for it: see ~Voz.
    QThread* hilo_;
    HablaEnHilo* habla_;  // lives in hilo_, deleted there
};
