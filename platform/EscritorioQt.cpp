#include "platform/EscritorioQt.h"

#include "platform/MayusculasWayland.h"
#include "platform/RutaSonido.h"
#include "platform/SalidaSonido.h"
#include "platform/Voz.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QKeyEvent>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTextDocument>
#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>
#include <QMediaDevices>

#include <cstdio>

bool MayusculasX11();

const QString EscritorioQt::kSinVozEspanola = QStringLiteral(
    "Este equipo no tiene ninguna voz en español instalada, así que el curso no puede leerte nada en voz "
    "alta. Avisa a tu profesor o profesora.");  // MayusculasX11.cpp: kept apart from Qt because of X11's macros

// The Wayland keyboard is listened to from the start, so Caps Lock switched on
// before the program started is known when its first window gets the focus.
EscritorioQt::EscritorioQt(QString carpeta) : carpeta_(std::move(carpeta)) {
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        mayusculasWayland_ = std::make_unique<MayusculasWayland>();
}

EscritorioQt::~EscritorioQt() = default;

QString EscritorioQt::Cargar(const QString& archivo) {
    if (mezclador_.Cargado(archivo)) return {};
    SonidoWav sonido = LeerSonidoWav(RutaSonido(carpeta_, archivo));
    mezclador_.Cargar(archivo, std::move(sonido.muestras));  // a file that cannot be read stays silent
    return sonido.error;
}

// One output stream for the whole run, fed by its own thread: a click goes
// into the stream at once instead of waiting for a new stream to open (a
// player per sound opened a stream per click, late and cut short).
void EscritorioQt::AbrirSalida() {
    if (!salida_) salida_ = std::make_unique<SalidaSonido>(mezclador_, QMediaDevices::defaultAudioOutput());
}

void EscritorioQt::AvisarIlegibles(const QStringList& motivos) {
    if (motivos.isEmpty()) return;
    const QString texto =
        motivos.size() == 1
            ? QStringLiteral("No se puede leer el archivo de sonido %1. En su lugar no sonará nada.").arg(motivos[0])
            : QStringLiteral("No se pueden leer estos archivos de sonido, y en su lugar no sonará nada:\n\n%1")
                  .arg(motivos.join(QLatin1Char('\n')));
    Pitido();
    Mensaje(QApplication::activeWindow(), Icono::Advertencia, QStringLiteral("Sonidos"), texto);
}

void EscritorioQt::PrepararSonidos(const QStringList& archivos) {
    QStringList motivos;
    for (const QString& archivo : archivos) {
        const QString motivo = Cargar(archivo);
        if (!motivo.isEmpty()) motivos << QStringLiteral("«%1» (%2)").arg(archivo, motivo);
    }
    AbrirSalida();
    AvisarIlegibles(motivos);
}

int EscritorioQt::Subejecuciones() const { return salida_ ? salida_->Subejecuciones() : 0; }

void EscritorioQt::Reproducir(const QString& archivo) {
    const QString motivo = Cargar(archivo);
    AbrirSalida();
    if (mezclador_.Disparar(archivo)) salida_->Despertar();
    AvisarIlegibles(motivo.isEmpty() ? QStringList() : QStringList{QStringLiteral("«%1» (%2)").arg(archivo, motivo)});
}

void EscritorioQt::TerminarPrograma() { QCoreApplication::exit(0); }

void EscritorioQt::Hablar(const QString& texto, bool aContinuacion) {
    if (!voz_)
        voz_ = std::make_unique<Voz>(QString(), [this] {
            std::fputs("Pulsaria2: no hay ninguna voz en español (se instala con el paquete "
                       "speech-dispatcher-espeak-ng).\n",
                       stderr);
            Mensaje(QApplication::activeWindow(), Icono::Advertencia, QStringLiteral("Con voz"), kSinVozEspanola);
        });
    voz_->Decir(texto, aContinuacion);
}

void EscritorioQt::Pitido() { QApplication::beep(); }

void EscritorioQt::Mensaje(QWidget* padre, Icono icono, const QString& titulo, const QString& texto) {
    if (alAvisar) alAvisar(texto);
    switch (icono) {
    case Icono::Informacion: QMessageBox::information(padre, titulo, texto); break;
    case Icono::Advertencia: QMessageBox::warning(padre, titulo, texto); break;
    case Icono::Error: QMessageBox::critical(padre, titulo, texto); break;
    }
}

bool EscritorioQt::Pregunta(QWidget* padre, const QString& titulo, const QString& texto) {
    if (alAvisar) alAvisar(texto);
    QMessageBox caja(QMessageBox::Question, titulo, texto, QMessageBox::Yes | QMessageBox::No, padre);
    caja.button(QMessageBox::Yes)->setText(QStringLiteral("Sí"));
    caja.button(QMessageBox::No)->setText(QStringLiteral("No"));
    return caja.exec() == QMessageBox::Yes;
}

int EscritorioQt::EjecutarModal(QDialog& ventana) { return ventana.exec(); }

// Each platform has its own way to the keyboard's state: X answers when asked,
// a Wayland compositor tells as it changes. Elsewhere (offscreen) never on.
// An X key event carries the modifier state at the moment of the key, Caps
// Lock's LockMask (1 << 1) among them: the same answer the server would give,
// without a round trip to it on every keystroke. Synthetic events (no scan
// code) and other platforms do not tell.
std::optional<bool> EscritorioQt::MayusculasEnTecla(const QKeyEvent& tecla) {
    if (mayusculasWayland_ || tecla.nativeScanCode() == 0 || QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    return (tecla.nativeModifiers() & (1u << 1)) != 0;
}

bool EscritorioQt::MayusculasActivas() {
    return mayusculasWayland_ ? mayusculasWayland_->Activas() : MayusculasX11();
}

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
    PintarVentana(impresora, ventana);  // printing errors are ignored
    return true;
}

bool EscritorioQt::ImprimirLamina(QWidget& ventana) {
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialogo(&impresora, &ventana);
    if (dialogo.exec() != QDialog::Accepted) return false;
    PintarLamina(impresora, ventana);  // printing errors are ignored
    return true;
}

bool EscritorioQt::PintarVentana(QPrinter& impresora, QWidget& ventana) { return Pintar(impresora, ventana, false); }

bool EscritorioQt::PintarLamina(QPrinter& impresora, QWidget& ventana) {
    impresora.setPageOrientation(QPageLayout::Landscape);
    return Pintar(impresora, ventana, true);
}

// Qt renders a widget straight onto a printer through a screen-sized pixmap;
// recorded as drawing commands first, its text and lines reach the printer
// as such and print at the printer's resolution.
bool EscritorioQt::Pintar(QPrinter& impresora, QWidget& ventana, bool centrada) {
    QPicture dibujo;
    ventana.render(&dibujo);
    QPainter pintor;
    if (!pintor.begin(&impresora)) return false;
    const QRect pagina = pintor.viewport();
    const QSize tamano = ventana.size().scaled(pagina.size(), Qt::KeepAspectRatio);
    const QPoint esquina = centrada ? pagina.center() - QRect(QPoint(), tamano).center() : pagina.topLeft();
    pintor.setViewport(esquina.x(), esquina.y(), tamano.width(), tamano.height());
    pintor.setWindow(ventana.rect());
    // A picture replays scaled from its own resolution to the device's; the
    // window mapping above already does that.
    pintor.scale(qreal(dibujo.logicalDpiX()) / impresora.logicalDpiX(),
                 qreal(dibujo.logicalDpiY()) / impresora.logicalDpiY());
    pintor.drawPicture(0, 0, dibujo);
    return pintor.end();
}

bool EscritorioQt::ImprimirDocumento(QWidget* padre, const QString& titulo, const QString& html) {
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setDocName(titulo);
    QPrintDialog dialogo(&impresora, padre);
    if (dialogo.exec() != QDialog::Accepted) return false;
    PintarDocumento(impresora, html);
    return true;
}

bool EscritorioQt::PintarDocumento(QPrinter& impresora, const QString& html) {
    QTextDocument documento;
    documento.setHtml(html);
    documento.print(&impresora);
    return impresora.printerState() != QPrinter::Error;
}

QString EscritorioQt::ArchivoParaGuardar(QWidget* padre, const QString& titulo, const QString& nombre,
                                         const QString& filtro) {
    return QFileDialog::getSaveFileName(padre, titulo, nombre, filtro);
}

bool EscritorioQt::AbrirDireccion(const QUrl& direccion) { return QDesktopServices::openUrl(direccion); }

QDate EscritorioQt::Hoy() { return QDate::currentDate(); }

std::chrono::milliseconds EscritorioQt::Transcurrido() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}
