#include "platform/Voz.h"

#include <QLocale>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QTextToSpeech>

// Lives in the voice's thread: owns the speech engine, created there on the
// first request.
class HablaEnHilo : public QObject {
public:
    explicit HablaEnHilo(QString motor) : motor_(std::move(motor)) {}

    // The service queues texts by itself: one that goes on from the last is
    // just added; any other cancels first what is being said or waits.
    void Decir(const QString& texto, bool aContinuacion) {
        Preparar();
        if (!aContinuacion) habla_->stop();
        habla_->say(texto);
    }

    void Callar() {
        if (habla_) habla_->stop();
    }

private:
    void Preparar() {
        if (habla_) return;
        QString motor = motor_;
        if (motor.isEmpty() && QTextToSpeech::availableEngines().contains(QStringLiteral("speechd")))
            motor = QStringLiteral("speechd");
        habla_ = motor.isEmpty() ? new QTextToSpeech(this) : new QTextToSpeech(motor, this);
        // A Spanish voice: Spain's first, any other Spanish otherwise.
        const QList<QLocale> idiomas = habla_->availableLocales();
        const QLocale espana(QLocale::Spanish, QLocale::Spain);
        if (idiomas.contains(espana)) {
            habla_->setLocale(espana);
        } else {
            for (const QLocale& idioma : idiomas)
                if (idioma.language() == QLocale::Spanish) {
                    habla_->setLocale(idioma);
                    break;
                }
        }
    }

    QString motor_;
    QTextToSpeech* habla_ = nullptr;
};

Voz::Voz(const QString& motor) : hilo_(new QThread), habla_(new HablaEnHilo(motor)) {
    hilo_->setObjectName(QStringLiteral("Voz"));
    habla_->moveToThread(hilo_);
    QObject::connect(hilo_, &QThread::finished, habla_, &QObject::deleteLater);
    hilo_->start(QThread::LowPriority);
}

// speech-dispatcher's client library blocks in a socket read until the
// service replies, and such a read cannot be cut short from outside safely
// (cancelling the thread would leave the library's lock held). So leaving
// waits a moment for the thread and, when the service has not answered,
// leaves the thread and its objects behind: it sleeps in that read, touches
// nothing of ours, and ends with the process.
Voz::~Voz() {
    QMetaObject::invokeMethod(habla_, [h = habla_] { h->Callar(); }, Qt::QueuedConnection);
    hilo_->quit();
    if (hilo_->wait(QDeadlineTimer(kEsperaSalidaMs))) {
        delete hilo_;
        return;
    }
    qWarning("El servicio de voz no responde: se sale sin esperarlo.");
    QObject::disconnect(hilo_, nullptr, nullptr, nullptr);
}

void Voz::Decir(const QString& texto, bool aContinuacion) {
    QMetaObject::invokeMethod(habla_, [h = habla_, texto, aContinuacion] { h->Decir(texto, aContinuacion); },
                              Qt::QueuedConnection);
}

void Voz::Callar() {
    QMetaObject::invokeMethod(habla_, [h = habla_] { h->Callar(); }, Qt::QueuedConnection);
}
