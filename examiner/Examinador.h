#pragma once

#include "examiner/Calificacion.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

struct Contexto;
class CaraDibujada;
class Forma;

// What the two examiners (of an exercise and of a speed test) share: the
// window and its buttons, the rows of figures, the blinking passed label and
// faces, printing, help, and one Cerrar() however the window closes.
class Examinador : public QDialog {
    Q_OBJECT
public:
    const Calificacion& Resultado() const { return c_; }
    // The blinking of the passed label, a step every 500 ms.
    void EncenderSuperado();   // tmrSuperado1
    void ApagarSuperado();     // tmrSuperado2
    int parpadeos = 0;
    // Whether the passed label is lit. It blinks by its colour, never by
    // hiding, so that a screen reader finds it all the time.
    bool SuperadoEncendido() const;
    // The verdict and the figures in the order they are read on the window.
    QString TextoLeido() const;

    QLabel *lblNombreE = nullptr, *lblNosuperado = nullptr, *lblSuperado = nullptr;
    QLabel *Label7 = nullptr, *Label16 = nullptr, *Label8 = nullptr, *Label9 = nullptr, *Label2 = nullptr,
           *Label3 = nullptr, *Label10 = nullptr, *Label23 = nullptr;
    QLabel *Label19 = nullptr, *Label15 = nullptr;  // "MODO CURSO" and the practice badge
    Forma *shpPulsa = nullptr, *shpError = nullptr;
    CaraDibujada *Picture1 = nullptr, *Picture2 = nullptr, *Picture3 = nullptr;  // neutral, smiling, laughing
    QPushButton *cmdAceptar = nullptr, *cmdImprimir = nullptr, *picAyuda = nullptr;
    QTimer tmrSuperado1, tmrSuperado2;

    void done(int resultado) override;

protected:
    // `conReloj` is the window that F1 sets the hourglass on besides this one.
    Examinador(Contexto& contexto, QWidget* padre, QWidget* conReloj);

    static QLabel* Rotulo(QWidget* padre, const QString& texto, QRect r, const QFont& fuente,
                          Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter);
    static void Letra(QLabel* l, const QColor& color);
    // A badge of the top-left corner, hidden.
    QLabel* Insignia(const QString& texto);
    // A row at height y (twips): a caption `ancho` wide and its value label.
    QLabel* Fila(int& y, const QString& rotulo, int ancho = 2700);
    // The passed and failed captions, one over the other.
    void CrearVeredicto(int& y, const QString& noSuperado, const QString& superado);
    // Errors, the error bar and its percentage, precision and the maximum.
    void CrearErrores(int& y);

    // The window as it opens: course badge, failed caption, neutral face.
    void Preparar();
    // The figures every examiner shows once `c_` holds the grading.
    void MostrarCifras(int pulsaciones, int errores, int porcentajeMaximo);
    // A pass: the passed caption blinks, its face shows, the passed sound plays.
    void EmpezarSuperado();

    // Runs once when the window closes, by any means.
    virtual void Cerrar() = 0;
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void changeEvent(QEvent* evento) override;

    Contexto& ctx_;
    Calificacion c_;

private:
    QWidget* conReloj_;
    bool cerrado_ = false;
    bool anunciado_ = false;
    void Anunciar();
};
