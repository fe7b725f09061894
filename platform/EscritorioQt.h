#pragma once

#include "platform/Escritorio.h"

#include <QHash>
#include <QStringList>
#include <memory>

class QSoundEffect;

// The real desktop: Qt's message boxes, clipboard, printer, browser and sound.
class EscritorioQt final : public Escritorio {
public:
    // carpeta: the working folder, where the sound files lie.
    explicit EscritorioQt(QString carpeta);
    ~EscritorioQt() override;

    // Loads the players for these files now, so the first click plays at once.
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

private:
    QSoundEffect* Reproductor(const QString& archivo);

    QString carpeta_;
    QHash<QString, QSoundEffect*> reproductores_;
};
