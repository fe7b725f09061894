#include "platform/Voz.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QTextToSpeech>

// Lives in the voice's thread: owns the speech engine, created there on the
// first request.
class HablaEnHilo : public QObject {
public:
    HablaEnHilo(QString motor, std::function<void()> sinEspanol)
        : motor_(std::move(motor)), sinEspanol_(std::move(sinEspanol)) {}

    // A text that goes on from the last waits here until the engine is done
    // with it (Qt's speech-dispatcher engine cancels what is being said when
    // asked to say more); any other cancels first what is said or waits.
    void Decir(const QString& texto, bool aContinuacion) {
        Preparar();
        if (aContinuacion && (habla_->state() == QTextToSpeech::Speaking || !siguen_.isEmpty())) {
            siguen_ << texto;
            return;
        }
        siguen_.clear();
        if (!aContinuacion) habla_->stop();
        habla_->say(texto);
    }

    void Callar() {
        siguen_.clear();
        if (habla_) habla_->stop();
    }

private:
    void Preparar() {
        if (habla_) return;
        QString motor = motor_;
        if (motor.isEmpty() && QTextToSpeech::availableEngines().contains(QStringLiteral("speechd")))
            motor = QStringLiteral("speechd");
        habla_ = motor.isEmpty() ? new QTextToSpeech(this) : new QTextToSpeech(motor, this);
        QObject::connect(habla_, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State estado) {
            if (estado == QTextToSpeech::Ready && !siguen_.isEmpty()) habla_->say(siguen_.takeFirst());
        });
        // A Spanish voice: Spain's first, any other Spanish otherwise.
        const QList<QLocale> idiomas = habla_->availableLocales();
        const QLocale espana(QLocale::Spanish, QLocale::Spain);
        bool espanol = true;
        if (idiomas.contains(espana)) {
            habla_->setLocale(espana);
        } else {
            const auto otro = std::find_if(idiomas.begin(), idiomas.end(),
                                           [](const QLocale& l) { return l.language() == QLocale::Spanish; });
            if (otro != idiomas.end()) habla_->setLocale(*otro);
            else espanol = false;
        }
        // Told once, in the thread that asked for the voice.
        if (!espanol && sinEspanol_) QMetaObject::invokeMethod(QCoreApplication::instance(), sinEspanol_, Qt::QueuedConnection);
    }

    QString motor_;
    std::function<void()> sinEspanol_;
    QStringList siguen_;  // to be said, in order, once the engine is ready
    QTextToSpeech* habla_ = nullptr;
};

Voz::Voz(const QString& motor, std::function<void()> sinEspanol)
    : hilo_(new QThread), habla_(new HablaEnHilo(motor, std::move(sinEspanol))) {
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
