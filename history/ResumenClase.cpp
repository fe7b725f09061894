#include "history/ResumenClase.h"

#include "platform/EscrituraSegura.h"

#include <cmath>

QStringList FilaResumen::Celdas() const {
    return {QString::number(Orden), Alumno, Nivel, Ejercicio, QString::number(PruebasSuperadas), UltimaActividad,
            MedianaPpm, MedianaPrecision};
}

namespace ResumenClase {

QStringList Encabezados() {
    return {QStringLiteral("Nº"), QStringLiteral("Alumno"), QStringLiteral("Nivel"), QStringLiteral("Ejercicio"),
            QStringLiteral("Pruebas superadas"), QStringLiteral("Última actividad"),
            QStringLiteral("Pulsaciones por minuto (mediana)"), QStringLiteral("Precisión % (mediana)")};
}

QString Numero(double valor) {
    const double entero = std::floor(valor);
    if (valor == entero) return QString::number(qint64(entero));
    return QString::number(valor, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

QList<FilaResumen> Filas(const QList<FichaAlumno>& fichas, const QHash<int, ResumenHistorial>& historial) {
    QList<FilaResumen> filas;
    filas.reserve(fichas.size());
    for (int i = 0; i < fichas.size(); ++i) {
        const FichaAlumno& f = fichas[i];
        FilaResumen fila;
        fila.Orden = i + 1;
        fila.Alumno = FichaAlumno::SinBlancos(f.FNombre) + QLatin1Char(' ') + FichaAlumno::SinBlancos(f.FApellidos);
        const int prueba = f.Prueba();
        if (f.Danada()) {
            fila.Nivel = fila.Ejercicio = QStringLiteral("?");
        } else if (prueba == FichaAlumno::PruebaMaxima) {
            fila.Nivel = QStringLiteral("Curso terminado");
            fila.Ejercicio.clear();
        } else if (prueba >= 1) {
            fila.Nivel = QStringLiteral("Pruebas de velocidad");
            fila.Ejercicio.clear();
        } else {
            fila.Nivel = QString::number(f.Nivel());
            fila.Ejercicio = QString::number(f.Ejercicio());
        }
        fila.PruebasSuperadas = prueba >= 1 && !f.Danada() ? prueba - 1 : 0;
        const auto it = historial.constFind(fila.Orden);
        if (it != historial.cend() && it->Resultados > 0) {
            fila.UltimaActividad = it->UltimaActividad.toString(QStringLiteral("d-M-yyyy hh:mm"));
            fila.MedianaPpm = Numero(it->MedianaPpm);
            fila.MedianaPrecision = Numero(it->MedianaPrecision);
        }
        filas.append(std::move(fila));
    }
    return filas;
}

namespace {
QString Celda(QString texto) {
    static const QString formula = QStringLiteral("=+-@\t\r");
    if (!texto.isEmpty() && formula.contains(texto.front())) texto.prepend(QLatin1Char('\''));
    if (texto.contains(QLatin1Char(';')) || texto.contains(QLatin1Char('"')) || texto.contains(QLatin1Char('\n')) ||
        texto.contains(QLatin1Char('\r')))
        texto = QLatin1Char('"') + texto.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return texto;
}
}  // namespace

QByteArray Csv(const QList<FilaResumen>& filas) {
    QString texto;
    auto linea = [&texto](const QStringList& celdas) {
        QStringList limpias;
        for (const QString& c : celdas) limpias << Celda(c);
        texto += limpias.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    };
    linea(Encabezados());
    for (const FilaResumen& f : filas) linea(f.Celdas());
    return QByteArray("\xEF\xBB\xBF") + texto.toUtf8();
}

Resultado<void> GuardarCsv(const QString& ruta, const QList<FilaResumen>& filas) {
    QString error;
    if (!EscrituraSegura::Reemplazar(ruta, Csv(filas), &error)) return Fallo{error};
    return {};
}

}  // namespace ResumenClase
