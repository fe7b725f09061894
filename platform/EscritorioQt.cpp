#include "platform/EscritorioQt.h"

#include "platform/RutaSonido.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

bool MayusculasX11();  // MayusculasX11.cpp: kept apart from Qt because of X11's macros

EscritorioQt::EscritorioQt(QString carpeta) : carpeta_(std::move(carpeta)) {
    alimentar_.setTimerType(Qt::PreciseTimer);
    alimentar_.setInterval(kPeriodoMs);
    QObject::connect(&alimentar_, &QTimer::timeout, [this] { Alimentar(); });
}

EscritorioQt::~EscritorioQt() {
    alimentar_.stop();
    if (salida_) salida_->stop();
}

void EscritorioQt::Cargar(const QString& archivo) {
    if (!mezclador_.Cargado(archivo)) mezclador_.Cargar(archivo, LeerWav(RutaSonido(carpeta_, archivo)));
}

// One output stream for the whole run, written to directly: a click goes into
// the stream at once instead of waiting for a new stream to open (a player per
// sound opened a stream per click, late and cut short), and a short buffer
// keeps the delay from a key to its click small.
void EscritorioQt::AbrirSalida() {
    if (salida_) return;
    QAudioFormat formato;
    formato.setSampleRate(kTasaSonido);
    formato.setChannelCount(1);
    formato.setSampleFormat(QAudioFormat::Int16);
    salida_ = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), formato);
    salida_->setBufferSize(formato.bytesForDuration(kBufferMs * 1000));
    dispositivo_ = salida_->start();  // null without an audio device: sounds are then silent
}

// Writes as much of the mix as the stream takes; while nothing sounds the
// stream is left to run dry and the timer stops.
void EscritorioQt::Alimentar() {
    if (!dispositivo_ || !mezclador_.Sonando()) {
        alimentar_.stop();
        return;
    }
    const qint64 libres = salida_->bytesFree() & ~qint64(1);
    if (libres > 0) dispositivo_->write(mezclador_.Mezclar(libres));
}

void EscritorioQt::PrepararSonidos(const QStringList& archivos) {
    for (const QString& archivo : archivos) Cargar(archivo);
    AbrirSalida();
}

void EscritorioQt::Reproducir(const QString& archivo) {
    Cargar(archivo);
    AbrirSalida();
    mezclador_.Disparar(archivo);
    Alimentar();
    if (mezclador_.Sonando() && dispositivo_ && !alimentar_.isActive()) alimentar_.start();
}

void EscritorioQt::TerminarPrograma() { QCoreApplication::exit(0); }

void EscritorioQt::Pitido() { QApplication::beep(); }

void EscritorioQt::Mensaje(QWidget* padre, Icono icono, const QString& titulo, const QString& texto) {
    switch (icono) {
    case Icono::Informacion: QMessageBox::information(padre, titulo, texto); break;
    case Icono::Advertencia: QMessageBox::warning(padre, titulo, texto); break;
    case Icono::Error: QMessageBox::critical(padre, titulo, texto); break;
    }
}

bool EscritorioQt::Pregunta(QWidget* padre, const QString& titulo, const QString& texto) {
    QMessageBox caja(QMessageBox::Question, titulo, texto, QMessageBox::Yes | QMessageBox::No, padre);
    caja.button(QMessageBox::Yes)->setText(QStringLiteral("Sí"));
    caja.button(QMessageBox::No)->setText(QStringLiteral("No"));
    return caja.exec() == QMessageBox::Yes;
}

int EscritorioQt::EjecutarModal(QDialog& ventana) { return ventana.exec(); }

bool EscritorioQt::MayusculasActivas() { return MayusculasX11(); }

// Called on every key: once the program owns an empty clipboard there is
// nothing to do until another program puts something there.
void EscritorioQt::VaciarPortapapeles() {
    QClipboard* portapapeles = QApplication::clipboard();
    if (portapapeles && !portapapeles->ownsClipboard()) portapapeles->setText(QString());
}

bool EscritorioQt::ImprimirVentana(QWidget& ventana) {
    QPrinter impresora(QPrinter::HighResolution);
    QPrintDialog dialogo(&impresora, &ventana);
    if (dialogo.exec() != QDialog::Accepted) return false;
    QPainter pintor;
    if (!pintor.begin(&impresora)) return true;  // printing errors are ignored
    const QRect pagina = pintor.viewport();
    const QSize tamano = ventana.size().scaled(pagina.size(), Qt::KeepAspectRatio);
    pintor.setViewport(pagina.x(), pagina.y(), tamano.width(), tamano.height());
    pintor.setWindow(ventana.rect());
    ventana.render(&pintor);
    return true;
}

void EscritorioQt::AbrirDireccion(const QUrl& direccion) { QDesktopServices::openUrl(direccion); }

QDate EscritorioQt::Hoy() { return QDate::currentDate(); }

std::chrono::milliseconds EscritorioQt::Transcurrido() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}
