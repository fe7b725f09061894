// One copy of the program storing results, for the tests with real
// processes: `ayudante_historial CARPETA N RESULTADOS PAUSA_MS` stores
// RESULTADOS results of student N (record N) through the history the setting
// in PULSARIA2_HISTORIAL names, one every PAUSA_MS, as a class does: what the
// history cannot take waits in the queue. At the end it tries for up to a
// minute to store what still waits; it prints how many were stored at once,
// how many waited and how many still wait.
// AYUDANTE_ESPERA (ms) shortens that minute; AYUDANTE_BORRAR=1 then deletes
// the student's record from the history and prints what it answered;
// AYUDANTE_NOMBRE gives the students another first name than "Alumno".
#include "history/Historial.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication aplicacion(argc, argv);
    const QStringList args = aplicacion.arguments();
    if (args.size() != 5) {
        std::fputs("uso: ayudante_historial CARPETA N RESULTADOS PAUSA_MS\n", stderr);
        return 2;
    }
    const QString carpeta = args[1];
    const int alumno = args[2].toInt(), resultados = args[3].toInt(), pausa = args[4].toInt();
    const AjustesHistorial ajustes = AjustesHistorial::Elegir({});
    Historial historial(carpeta, ajustes);
    historial.Reintento = std::chrono::milliseconds(300);
    (void)historial.UsarCola(QDir(carpeta).filePath(QStringLiteral("cola-%1.json").arg(alumno)));
    const QString nombre = qEnvironmentVariableIsSet("AYUDANTE_NOMBRE") ? qEnvironmentVariable("AYUDANTE_NOMBRE")
                                                                         : QStringLiteral("Alumno");
    FichaAlumno ficha = FichaAlumno::Nueva(nombre, QStringLiteral("Número %1").arg(alumno), {}, {},
                                           {}, {}, QStringLiteral("1-9-2026"));
    int guardados = 0, apartados = 0;
    QString ultimoError;
    for (int i = 1; i <= resultados; ++i) {
        ResultadoHistorial r;
        r.Modo = ModoResultado::EjercicioCurso;
        r.Nivel = 1;
        r.Ejercicio = 1;
        r.Pulsaciones = 300;
        r.Ppm = i;  // which result it is, to find each one on the server
        r.Segundos = alumno;
        r.Teclas.Anotar(u'a', i % 2 ? u'a' : u's');
        const Historial::Recibo recibo = historial.Entregar(alumno, ficha, r);
        if (recibo.estado == Historial::Entrega::Guardado) ++guardados;
        else ++apartados, ultimoError = recibo.error;
        if (recibo.estado == Historial::Entrega::SoloEnMemoria) ultimoError += QStringLiteral(" (solo en memoria)");
        if (pausa > 0) QThread::msleep(pausa);
    }
    QElapsedTimer reloj;
    reloj.start();
    const qint64 espera = qEnvironmentVariableIsSet("AYUDANTE_ESPERA") ? qEnvironmentVariableIntValue("AYUDANTE_ESPERA")
                                                                         : 60'000;
    while (!historial.Cola().Vacia() && reloj.elapsed() < espera) {
        if (const auto r = historial.Vaciar(); !r) {
            ultimoError = r.Error();
            QThread::msleep(200);
        }
    }
    std::printf("guardados %d apartados %d pendientes %d\n", guardados, apartados,
                int(historial.Cola().Pendientes().size()));
    if (!ultimoError.isEmpty()) std::printf("ultimo error: %s\n", qPrintable(ultimoError));
    if (qEnvironmentVariableIntValue("AYUDANTE_BORRAR") == 1) {
        const Resultado<void> borrado = historial.BorrarAlumno(alumno, ficha);
        std::printf("borrado: %s\n", borrado ? "bien" : qPrintable(borrado.Error()));
        if (!borrado) return 1;
    }
    return historial.Cola().Vacia() ? 0 : 1;
}
