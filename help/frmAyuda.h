#pragma once

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextBrowser>
#include <array>

struct Contexto;

// A text of numbered paragraphs ("Consejos", "Normas"): the numbers stand in
// their own labels beside the paragraphs, and the whole scrolls as one.
class TextoNumerado : public QScrollArea {
    Q_OBJECT
public:
    TextoNumerado(const QStringList& parrafos, QWidget* padre);
    std::array<QLabel*, 7> numeros{};  // 1..n used
};

// The help window: an introduction, the keyboard and an index of topics,
// each with its text and a picture to the right.
class frmAyuda : public QDialog {
    Q_OBJECT
public:
    frmAyuda(Contexto& contexto, QWidget* padre);

    // Opens the help window modally on topic `tema` (0..20) of its index and
    // returns when it has been closed.
    static void AbrirAyuda(Contexto& contexto, int tema, QWidget* padre);

    // The steps a click, a tab or a list choice runs (public for AbrirAyuda
    // and the tests' readability; the controls call them too).
    void SeleccionarPestana(int pestana);
    void SeleccionarEncabezado(QLabel* encabezado);
    void SeleccionarDedo(int entrada);
    void SeleccionarTema(int tema);

    // The picture shown now (1..30), or 0 when none is.
    int ImagenVisible() const;

    QTabWidget* sstAyuda = nullptr;
    // "Introducción"
    QLabel *lblPreambulo = nullptr, *lblConsejos = nullptr, *lblNormas = nullptr;
    QTextBrowser* txtPreambulo = nullptr;
    TextoNumerado* txtConsejos = nullptr;  // numbers txtConsejos->numeros[1..5]
    TextoNumerado* txtNormas = nullptr;    // numbers txtNormas->numeros[1..6]
    // "Teclado"
    QListWidget* lstListaTeclas = nullptr;
    std::array<QTextBrowser*, 6> txtDedo{};  // txtLineas, txtMenique, ..., txtPulgar
    // "Índice"
    QListWidget* lstIndice = nullptr;
    std::array<QTextBrowser*, 21> txtTema{};  // 1..20
    std::array<QLabel*, 31> picImagen{};      // 1..30
    QPushButton* cmdAceptar = nullptr;

    void done(int resultado) override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void crearControles();
    void Cargar();
    void OcultarImagenes();
    void OcultarTemas();
    void MostrarImagen(int n);
    QTextBrowser* Texto(QWidget* pagina, const QStringList& parrafos, const char* nombre, const QString& titulo);

    Contexto& ctx_;
};
