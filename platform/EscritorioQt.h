#pragma once

#include "platform/Escritorio.h"

#include "platform/Mezclador.h"

#include <QStringList>
#include <memory>

class MayusculasWayland;
class QPrinter;
class SalidaSonido;
class Voz;

// The real desktop: Qt's message boxes, clipboard, printer, browser and sound.
class EscritorioQt final : public Escritorio {
public:
    // carpeta: the working folder, where the sound files lie. Built once the
    // application object exists.
    explicit EscritorioQt(QString carpeta);
    ~EscritorioQt() override;

    // Loads these sound files and opens the audio output now, so the first
    // click plays at once. Files that are there but cannot be read are named
    // in one message; each file is named once per run.
    void PrepararSonidos(const QStringList& archivos);
    // Times the audio output ran dry while a sound was playing.
    int Subejecuciones() const;

    void Pitido() override;
    void Mensaje(QWidget* padre, Icono icono, const QString& titulo, const QString& texto) override;
    bool Pregunta(QWidget* padre, const QString& titulo, const QString& texto) override;
    int EjecutarModal(QDialog& ventana) override;
    bool MayusculasActivas() override;
    std::optional<bool> MayusculasEnTecla(const QKeyEvent& tecla) override;
    void VaciarPortapapeles() override;
    bool ImprimirVentana(QWidget& ventana) override;
    bool ImprimirLamina(QWidget& ventana) override;
    bool ImprimirDocumento(QWidget* padre, const QString& titulo, const QString& html) override;
    QString ArchivoParaGuardar(QWidget* padre, const QString& titulo, const QString& nombre,
                               const QString& filtro) override;
    bool AbrirDireccion(const QUrl& direccion) override;
    QDate Hoy() override;
    std::chrono::milliseconds Transcurrido() override;
    void Reproducir(const QString& archivo) override;
    void TerminarPrograma() override;
    // The voice is started the first time it is asked to speak. Without a
    // Spanish voice, a message says so once (kSinVozEspanola).
    void Hablar(const QString& texto, bool aContinuacion = false) override;
    static const QString kSinVozEspanola;

    // The window's image on a printer already chosen, its text and lines as
    // vectors; false when the printer cannot be drawn on.
    static bool PintarVentana(QPrinter& impresora, QWidget& ventana);
    // The window's image alone on a landscape page, centred and filling it,
    // as vectors too.
    static bool PintarLamina(QPrinter& impresora, QWidget& ventana);
    // A rich-text document of any length on a printer already chosen; false
    // when the printer could not take it.
    static bool PintarDocumento(QPrinter& impresora, const QString& html);

private:
    // The window's image scaled to the page, at its top left or centred.
    static bool Pintar(QPrinter& impresora, QWidget& ventana, bool centrada);
    // Loads a file once; its reason when it is there but cannot be read.
    QString Cargar(const QString& archivo);
    void AbrirSalida();
    void AvisarIlegibles(const QStringList& motivos);

    QString carpeta_;
    Mezclador mezclador_;                  // outlives salida_, which mixes from it
    std::unique_ptr<SalidaSonido> salida_;
    std::unique_ptr<MayusculasWayland> mayusculasWayland_;  // only on a Wayland desktop
    std::unique_ptr<Voz> voz_;             // once the voice has been turned on
};
