#pragma once

#include "platform/Escritorio.h"

#include "platform/Mezclador.h"

#include <QStringList>
#include <QTimer>
#include <memory>

class QAudioSink;
class QPrinter;
class QIODevice;

// The real desktop: Qt's message boxes, clipboard, printer, browser and sound.
class EscritorioQt final : public Escritorio {
public:
    // carpeta: the working folder, where the sound files lie.
    explicit EscritorioQt(QString carpeta);
    ~EscritorioQt() override;

    // Loads these sound files and opens the audio output now, so the first
    // click plays at once.
    void PrepararSonidos(const QStringList& archivos);

    void Pitido() override;
    void Mensaje(QWidget* padre, Icono icono, const QString& titulo, const QString& texto) override;
    bool Pregunta(QWidget* padre, const QString& titulo, const QString& texto) override;
    int EjecutarModal(QDialog& ventana) override;
    bool MayusculasActivas() override;
    void VaciarPortapapeles() override;
    bool ImprimirVentana(QWidget& ventana) override;
    void AbrirDireccion(const QUrl& direccion) override;
    QDate Hoy() override;
    std::chrono::milliseconds Transcurrido() override;
    void Reproducir(const QString& archivo) override;
    void TerminarPrograma() override;

    // The window's image on a printer already chosen, its text and lines as
    // vectors; false when the printer cannot be drawn on.
    static bool PintarVentana(QPrinter& impresora, QWidget& ventana);

private:
    static constexpr int kBufferMs = 10;   // audio queued ahead of the output: a click's delay
    static constexpr int kPeriodoMs = 3;   // refill period while a sound plays
    void Cargar(const QString& archivo);
    void AbrirSalida();
    void Alimentar();

    QString carpeta_;
    Mezclador mezclador_;
    std::unique_ptr<QAudioSink> salida_;
    QIODevice* dispositivo_ = nullptr;     // owned by salida_
    QTimer alimentar_;
};
