#include "platform/Voz.h"

#include <QLocale>
#include <QMetaObject>
#include <QStringList>
#include <QTextToSpeech>
#include <QVoice>

// Lives in the voice's thread: owns the speech engine, created there on the
// first request, and the texts waiting their turn.
class HablaEnHilo : public QObject {
public:
    explicit HablaEnHilo(QString motor) : motor_(std::move(motor)) {}

    void Decir(const QString& texto, bool aContinuacion) {
        Preparar();
        if (!habla_) return;
        if (aContinuacion && habla_->state() == QTextToSpeech::Speaking) {
            pendientes_ << texto;
            return;
        }
        pendientes_.clear();
        if (habla_->state() == QTextToSpeech::Speaking) habla_->stop();
        habla_->say(texto);
    }

    void Callar() {
        pendientes_.clear();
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
        connect(habla_, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State estado) {
            if (estado == QTextToSpeech::Ready && !pendientes_.isEmpty()) habla_->say(pendientes_.takeFirst());
        });
    }

    QString motor_;
    QTextToSpeech* habla_ = nullptr;
    QStringList pendientes_;
};

Voz::Voz(const QString& motor) : habla_(new HablaEnHilo(motor)) {
    hilo_.setObjectName(QStringLiteral("Voz"));
    habla_->moveToThread(&hilo_);
    QObject::connect(&hilo_, &QThread::finished, habla_, &QObject::deleteLater);
    hilo_.start(QThread::LowPriority);
}

Voz::~Voz() {
    QMetaObject::invokeMethod(habla_, [h = habla_] { h->Callar(); }, Qt::QueuedConnection);
    hilo_.quit();
    hilo_.wait();
}

void Voz::Decir(const QString& texto, bool aContinuacion) {
    QMetaObject::invokeMethod(habla_, [h = habla_, texto, aContinuacion] { h->Decir(texto, aContinuacion); },
                              Qt::QueuedConnection);
}

void Voz::Callar() {
    QMetaObject::invokeMethod(habla_, [h = habla_] { h->Callar(); }, Qt::QueuedConnection);
}
