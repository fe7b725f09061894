#pragma once

class QMenu;
class QWidget;
class VentanaPruebas;

// How one window opens another. Windows never include each other's headers:
// they ask this, which the program implements once where it is assembled
// (VentanasCurso). Every call runs the window modally and returns when it
// closes.
class Ventanas {
public:
    virtual ~Ventanas() = default;

    // The main window: the parent of what it opens, and of messages told
    // when no other window is open.
    virtual QWidget* Principal() = 0;
    // The main window's "Tamaño" menu: the speed-test window shows the same
    // one, so a size chosen there is the main window's choice.
    virtual QMenu* MenuTamano() = 0;

    virtual void AbrirLista() = 0;       // "Lista de alumnos", the login
    virtual void AbrirNuevo() = 0;       // "Nuevo alumno"
    virtual void AbrirResultados() = 0;  // the examiner of the exercise just ended
    virtual void AbrirPruebas() = 0;     // the speed tests of the chosen student
    // The examiner of the speed test just ended in `pruebas`.
    virtual void AbrirResultadosPruebas(VentanaPruebas& pruebas) = 0;
    virtual void AbrirAcerca(QWidget* padre) = 0;
    virtual void AbrirSonidos(QWidget* padre) = 0;
    // The practice windows and the history, opened over the list.
    virtual void AbrirOtro(QWidget* padre) = 0;
    virtual void AbrirComplementario(QWidget* padre) = 0;
    virtual void AbrirPersonal(QWidget* padre) = 0;
    virtual void AbrirProgresos(QWidget* padre) = 0;
    virtual void AbrirResumenClase(QWidget* padre) = 0;
};
