#include "platform/EscritorioQt.h"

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
#include <QSoundEffect>

bool MayusculasX11();  // MayusculasX11.cpp: kept apart from Qt because of X11's macros

EscritorioQt::EscritorioQt(QString carpeta) : carpeta_(std::move(carpeta)) {}

EscritorioQt::~EscritorioQt() { qDeleteAll(reproductores_); }

QSoundEffect* EscritorioQt::Reproductor(const QString& archivo) {
    auto it = reproductores_.find(archivo);
    if (it != reproductores_.end()) return it.value();
    auto* efecto = new QSoundEffect;
    efecto->setSource(QUrl::fromLocalFile(QDir(carpeta_).absoluteFilePath(archivo)));
    reproductores_.insert(archivo, efecto);
    return efecto;
}

void EscritorioQt::PrepararSonidos(const QStringList& archivos) {
    for (const QString& archivo : archivos) Reproductor(archivo);
}

void EscritorioQt::Reproducir(const QString& archivo) {
    QSoundEffect* efecto = Reproductor(archivo);
    // A new request plays the file again from its start.
    if (efecto->isPlaying()) efecto->stop();
    efecto->play();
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

void EscritorioQt::VaciarPortapapeles() {
    QClipboard* portapapeles = QApplication::clipboard();
    if (portapapeles && !portapapeles->text().isEmpty()) portapapeles->clear();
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
