#pragma once

#include <QDate>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>
#include <functional>

class QDialog;
class QKeyEvent;
class QWidget;

// Everything the program asks of the desktop. The real one is EscritorioQt;
// tests use a fake that records and answers without waiting.
class Escritorio {
public:
    enum class Icono { Informacion, Advertencia, Error };

    virtual ~Escritorio() = default;

    virtual void Pitido() = 0;
    virtual void Mensaje(QWidget* padre, Icono icono, const QString& titulo, const QString& texto) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool Pregunta(QWidget* padre, const QString& titulo, const QString& texto) = 0;
    // Runs a window modally and returns its result.
    virtual int EjecutarModal(QDialog& ventana) = 0;
    virtual bool MayusculasActivas() = 0;
    // Caps Lock as a key press itself reports it, when the desktop puts it
    // there (X11 sends the modifier state with every key): a keystroke then
    // needs no question to the desktop. Empty when the event cannot tell.
    virtual std::optional<bool> MayusculasEnTecla(const QKeyEvent&) { return std::nullopt; }
    virtual void VaciarPortapapeles() = 0;
    // Printer dialog, then the window's image on the chosen printer; false when cancelled.
    virtual bool ImprimirVentana(QWidget& ventana) = 0;
    // The same for a certificate: its image alone on a landscape page,
    // centred and as large as the page allows.
    virtual bool ImprimirLamina(QWidget& ventana) { return ImprimirVentana(ventana); }
    // Printer dialog (a PDF file is one of its printers), then a document of
    // any length given as rich text; false when cancelled. A desktop that
    // cannot print answers as if cancelled.
    virtual bool ImprimirDocumento(QWidget*, const QString&, const QString&) { return false; }
    // The file chooser for saving; the chosen path, or empty when cancelled.
    virtual QString ArchivoParaGuardar(QWidget*, const QString&, const QString&, const QString&) { return {}; }
    // In the user's web browser; false when no browser could be started.
    virtual bool AbrirDireccion(const QUrl& direccion) = 0;
    virtual QDate Hoy() = 0;
    // Steady clock: immune to midnight and to changes of the clock.
    virtual std::chrono::milliseconds Transcurrido() = 0;
    // Plays a WAV file of the working folder from its start.
    virtual void Reproducir(const QString& archivo) = 0;
    // Ends the program (leaves every event loop).
    virtual void TerminarPrograma() = 0;
    // The course's own voice: says the text through the desktop's speech
    // service, cutting off whatever it was still saying, or after it when
    // `aContinuacion`. It returns at once; a desktop without speech stays
    // silent.
    virtual void Hablar(const QString&, bool aContinuacion = false) { (void)aContinuacion; }

    // Told the text of every message box (Mensaje and Pregunta) as it opens,
    // so that it reaches the student who cannot see it.
    std::function<void(const QString& texto)> alAvisar;
};
