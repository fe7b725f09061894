#pragma once

#include "platform/Escritorio.h"

#include "platform/Mezclador.h"

#include <QStringList>
#include <QTimer>
#include <memory>

class QAudioSink;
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
    bool ImprimirDocumento(QWidget* padre, const QString& titulo, const QString& html) override;
    QString ArchivoParaGuardar(QWidget* padre, const QString& titulo, const QString& nombre,
                               const QString& filtro) override;
    void AbrirDireccion(const QUrl& direccion) override;
    QDate Hoy() override;
    std::chrono::milliseconds Transcurrido() override;
    void Reproducir(const QString& archivo) override;
    void TerminarPrograma() override;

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
