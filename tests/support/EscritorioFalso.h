#pragma once

#include "platform/Controles.h"
#include "platform/Escritorio.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>

// A desktop for tests: records every beep, message, sound and print, answers
// questions from a script, keeps a clock that only moves by hand, and runs a
// test's handler in place of a modal window's event loop.
class EscritorioFalso final : public Escritorio {
public:
    // The program's application-wide key behaviour, as main() installs it.
    EscritorioFalso() { EnterPulsaBoton(); }

    struct MensajeVisto {
        Icono icono;
        QString titulo;
        QString texto;
    };

    // Handler run while a window of class V is "modal"; it stays until replaced.
    // A window opened with no handler, or left open by its handler, fails the
    // running test (and is then closed, so the test can go on): every test says
    // how each window it opens is closed.
    template <class V, class F>
    void AlAbrir(F&& manejador) {
        manejadores_[QString::fromLatin1(V::staticMetaObject.className())] =
            [m = std::forward<F>(manejador)](QDialog& d) { m(static_cast<V&>(d)); };
    }
    // Runs while a question box is open (before it is answered).
    std::function<void(const QString& titulo, const QString& texto)> alPreguntar;

    void Avanzar(std::chrono::milliseconds t) { reloj += t; }

    // Closes a window the test is done with, as by its close box. A question
    // that closing asks (leave the work under way?) is answered Yes; the
    // scripted answers for later questions are kept.
    void Cerrar(QWidget& ventana);

    // What happened.
    int pitidos = 0;
    QList<MensajeVisto> mensajes;
    QStringList preguntas;      // "titulo|texto"
    QStringList modales;        // class names of the windows run modally
    QStringList sonidos;        // files played, in order
    QList<QUrl> direcciones;
    int portapapelesVaciado = 0;
    int impresiones = 0;
    int laminas = 0;            // of them, on a landscape page (certificates)
    QStringList documentos;     // "titulo|html" of every document printed
    QStringList eleccionesDeArchivo;  // titles of the file choosers shown
    int terminado = 0;          // times the program was ended
    QStringList dicho;          // what the voice said, in order

    // Script and state.
    QList<bool> respuestas;     // answers to the next questions; one that is not
                                // scripted fails the running test and is answered No
    bool mayusculas = false;
    // When set, asked instead of `mayusculas`: a test on a real desktop puts
    // the real check here.
    std::function<bool()> mayusculasReales;
    bool imprimirAcepta = true;
    bool navegador = true;      // a web browser can be started
    QString archivoParaGuardar;  // the file chooser's answer; empty = cancelled
    QDate hoy = QDate(2026, 12, 16);
    std::chrono::milliseconds reloj{1'000'000};

    void Pitido() override { ++pitidos; }
    void Mensaje(QWidget* padre, Icono icono, const QString& titulo, const QString& texto) override;
    bool Pregunta(QWidget* padre, const QString& titulo, const QString& texto) override;
    int EjecutarModal(QDialog& ventana) override;
    bool MayusculasActivas() override { return mayusculasReales ? mayusculasReales() : mayusculas; }
    void VaciarPortapapeles() override { ++portapapelesVaciado; }
    bool ImprimirVentana(QWidget& ventana) override;
    bool ImprimirLamina(QWidget& ventana) override {
        ++laminas;
        return ImprimirVentana(ventana);
    }
    bool ImprimirDocumento(QWidget*, const QString& titulo, const QString& html) override {
        documentos << titulo + QLatin1Char('|') + html;
        return imprimirAcepta;
    }
    QString ArchivoParaGuardar(QWidget*, const QString& titulo, const QString&, const QString&) override {
        eleccionesDeArchivo << titulo;
        return archivoParaGuardar;
    }
    bool AbrirDireccion(const QUrl& direccion) override {
        direcciones << direccion;
        return navegador;
    }
    QDate Hoy() override { return hoy; }
    std::chrono::milliseconds Transcurrido() override { return reloj; }
    void Reproducir(const QString& archivo) override { sonidos << archivo; }
    void TerminarPrograma() override { ++terminado; }
    void Hablar(const QString& texto, bool = false) override { dicho << texto; }

private:
    static void Falla(const QString& motivo);

    QHash<QString, std::function<void(QDialog&)>> manejadores_;
};
