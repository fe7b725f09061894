#pragma once

#include "history/Historial.h"
#include "registry/FichaAlumno.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

struct Contexto;
class MapaCalor;
class QChartView;
class QLineSeries;

// "Mis progresos": the speed and accuracy of the student's course exercises
// and tests over time, the keyboard as a heat map of the student's errors,
// and a practice line built on the weakest keys.
class frmProgresos : public QDialog {
    Q_OBJECT
public:
    // The student of record `orden`, as read when chosen in the list.
    frmProgresos(Contexto& contexto, QWidget* padre, int orden, const FichaAlumno& ficha);

    // Builds the weak-key line and hands it to the list as a custom exercise.
    void PracticarTeclasDebiles();

    static constexpr int kUltimosEjercicios = 20;  // the heat map's window
    static constexpr int kPuntosMaximos = 400;     // more results are drawn as averages of neighbours
    static constexpr int kPuntosVisibles = 40;     // up to this many results, each is a dot too

    QLabel* lblAlumno = nullptr;
    QChartView* chtProgresos = nullptr;
    QLineSeries *serVelocidad = nullptr, *serPrecision = nullptr;
    QLabel* lblTeclado = nullptr;
    MapaCalor* picTeclado = nullptr;
    QLabel* lblDebiles = nullptr;
    QPushButton *cmdDebiles = nullptr, *cmdCerrar = nullptr;
    QPushButton* picAyuda = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void crearControles();
    void Cargar();
    void LetrasGrafico();

    Contexto& ctx_;
    int orden_;
    FichaAlumno ficha_;
    QHash<QChar, AciertosTecla> teclas_;
};
