/*
 * Builds the class table and its CSV from the student cards and the summary of each one's history.
 * Filas makes one row per card and, where the history has results, fills in the medians and the
 * texts from Ahora and Atencion; both of these read h.Ultimos as newest first. Celdas and
 * Encabezados give the columns that Csv writes, and GuardarCsv puts those bytes on disk. The
 * limits are the constants of the header, which Leyenda also prints, so the explanation follows
 * them.
 */
#include "history/ResumenClase.h"

#include "platform/EscrituraSegura.h"

#include <cmath>

// Same order and number as Encabezados, or the CSV columns would shift; Ahora, Atencion and
// AtencionBreve are left out.
QStringList FilaResumen::Celdas() const {
    return {QString::number(Orden), Alumno, Nivel, Ejercicio, QString::number(PruebasSuperadas), UltimaActividad,
            MedianaPpm, MedianaPrecision};
}

namespace ResumenClase {

QStringList Encabezados() {
    return {QStringLiteral("N.º"), QStringLiteral("Alumno"), QStringLiteral("Nivel"), QStringLiteral("Ejercicio"),
            QStringLiteral("Pruebas superadas"), QStringLiteral("Última actividad"),
            QStringLiteral("Pulsaciones por minuto (mediana)"), QStringLiteral("Precisión % (mediana)")};
}

QString Numero(double valor) {
    // 107.0 gives "107" and 107.5 gives "107,5". QString::number writes a point whatever the
    // locale, hence the replacement.
    const double entero = std::floor(valor);
    if (valor == entero) return QString::number(qint64(entero));
    return QString::number(valor, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

namespace {

// What a result was, in words.
QString Trabajo(const ResultadoHistorial& r) {
    switch (r.Modo) {
    case ModoResultado::EjercicioCurso: return QStringLiteral("ejercicio %1.%2").arg(r.Nivel).arg(r.Ejercicio);
    case ModoResultado::Practica: return QStringLiteral("práctica del %1.%2").arg(r.Nivel).arg(r.Ejercicio);
    case ModoResultado::Complementario: return QStringLiteral("ejercicio complementario");
    case ModoResultado::Personalizado: return QStringLiteral("ejercicio personalizado");
    case ModoResultado::PruebaCurso: return QStringLiteral("prueba %1").arg(r.Prueba);
    case ModoResultado::PruebaPractica: return QStringLiteral("práctica de la prueba %1").arg(r.Prueba);
    }
    return QStringLiteral("ejercicio");
}

bool MismoTrabajo(const ResultadoHistorial& a, const ResultadoHistorial& b) {
    // The mode counts too: exercise 5.2 of the course and practice of 5.2 are different work.
    return a.Modo == b.Modo && a.Nivel == b.Nivel && a.Ejercicio == b.Ejercicio && a.Prueba == b.Prueba;
}

// Whether `r` is no older than `minutos` at `ahora` (a clock a little behind another machine's counts as now).
bool Reciente(const ResultadoHistorial& r, const QDateTime& ahora, int minutos) {
    // With `minutos` at 10, exactly 10 minutes still counts (600 <= 600); a date after `ahora`
    // gives a negative span and passes.
    return r.Fecha.isValid() && r.Fecha.secsTo(ahora) <= qint64(minutos) * 60;
}

}  // namespace

QString Ahora(const ResumenHistorial& h, const QDateTime& ahora) {
    if (h.Ultimos.isEmpty() || !ahora.isValid()) return {};
    const ResultadoHistorial& r = h.Ultimos.front().second;
    if (!Reciente(r, ahora, kMinutosAhora)) return {};
    // Whole minutes, rounded down: 59 seconds reads "Ahora mismo" and 119 reads "Hace 1 min". The
    // max keeps a result dated ahead of `ahora` from giving a negative count.
    const qint64 minutos = std::max<qint64>(0, r.Fecha.secsTo(ahora) / 60);
    const QString cuando = minutos == 0 ? QStringLiteral("Ahora mismo") : QStringLiteral("Hace %1 min").arg(minutos);
    return QStringLiteral("%1: %2, %3")
        .arg(cuando, Trabajo(r), r.Superado ? QStringLiteral("superado") : QStringLiteral("no superado"));
}

QString Atencion(const ResumenHistorial& h, const QDateTime& ahora, QString* breve) {
    const auto& u = h.Ultimos;
    // This reason is tried first and does not depend on `ahora`. `breve` is written just when a
    // reason is returned.
    if (u.size() >= kFallosSeguidos) {
        bool seguidos = true;
        for (int i = 0; i < kFallosSeguidos && seguidos; ++i)
            seguidos = !u[i].second.Superado && MismoTrabajo(u[i].second, u[0].second);
        if (seguidos) {
            if (breve) *breve = QStringLiteral("%1 fallos seguidos").arg(kFallosSeguidos);
            return QStringLiteral("%1 fallos seguidos en el %2").arg(kFallosSeguidos).arg(Trabajo(u[0].second));
        }
    }
    if (u.isEmpty() || !ahora.isValid() || !Reciente(u[0].second, ahora, kMinutosAhora)) return {};
    // The run of results without a pass, back to a pause of kMinutosAhora.
    QDateTime desde;
    // Walks back from the newest result, and `desde` ends as the start of the oldest one in the
    // run. Failures in different exercises that finished at 10:17, 10:08 and 10:00, the last of
    // them 240 seconds long, give 9:56; the 21 minutes from there to 10:17 reach the limit of 20.
    // A pass as the newest result leaves `desde` invalid, so there is no mark.
    for (int i = 0; i < u.size() && !u[i].second.Superado; ++i) {
        const ResultadoHistorial& r = u[i].second;
        if (i > 0 && !Reciente(r, u[i - 1].second.Fecha, kMinutosAhora)) break;
        desde = r.Fecha.addSecs(-r.Segundos);
    }
    if (desde.isValid() && desde.secsTo(u[0].second.Fecha) >= qint64(kMinutosSinSuperar) * 60) {
        if (breve) *breve = QStringLiteral("%1 min sin superar").arg(kMinutosSinSuperar);
        return QStringLiteral("%1 minutos sin superar ningún ejercicio").arg(kMinutosSinSuperar);
    }
    return {};
}

QString Leyenda() {
    return QStringLiteral("«Ahora»: lo último que ha terminado cada alumno en los últimos %1 minutos. "
                          "«¡Atención!»: ha fallado %2 veces seguidas el mismo ejercicio, o lleva %3 minutos "
                          "trabajando sin superar ninguno.")
        .arg(kMinutosAhora)
        .arg(kFallosSeguidos)
        .arg(kMinutosSinSuperar);
}

QList<FilaResumen> Filas(const QList<FichaAlumno>& fichas, const QHash<int, ResumenHistorial>& historial,
                         const QDateTime& ahora) {
    QList<FilaResumen> filas;
    filas.reserve(fichas.size());
    for (int i = 0; i < fichas.size(); ++i) {
        const FichaAlumno& f = fichas[i];
        FilaResumen fila;
        // Record numbers start at 1, and `historial` is looked up by that number.
        fila.Orden = i + 1;
        fila.Alumno = FichaAlumno::SinBlancos(f.FNombre) + QLatin1Char(' ') + FichaAlumno::SinBlancos(f.FApellidos);
        const int prueba = f.Prueba();
        // Danada() is asked before the stage is used, and the highest test comes before `prueba >=
        // 1`, which would also accept it.
        if (f.Danada()) {
            fila.Nivel = fila.Ejercicio = QStringLiteral("?");
        } else if (prueba == FichaAlumno::PruebaMaxima) {
            fila.Nivel = QStringLiteral("Curso terminado");
            // An empty Ejercicio beside a Nivel in words is what EtapaEnPalabras looks for.
            fila.Ejercicio.clear();
        } else if (prueba >= 1) {
            fila.Nivel = QStringLiteral("Pruebas de velocidad");
            fila.Ejercicio.clear();
        } else {
            fila.Nivel = QString::number(f.Nivel());
            fila.Ejercicio = QString::number(f.Ejercicio());
        }
        // The test a student is on is not passed yet: Prueba() at 5 gives 4.
        fila.PruebasSuperadas = prueba >= 1 && !f.Danada() ? prueba - 1 : 0;
        const auto it = historial.constFind(fila.Orden);
        if (it != historial.cend() && it->Resultados > 0) {
            fila.UltimaActividad = it->UltimaActividad.toString(QStringLiteral("d-M-yyyy hh:mm"));
            fila.MedianaPpm = Numero(it->MedianaPpm);
            fila.MedianaPrecision = Numero(it->MedianaPrecision);
            fila.Ahora = Ahora(*it, ahora);
            fila.Atencion = Atencion(*it, ahora, &fila.AtencionBreve);
        }
        filas.append(std::move(fila));
    }
    return filas;
}

namespace {
QString Celda(QString texto) {
    static const QString formula = QStringLiteral("=+-@\t\r");
    // The apostrophe goes in before the quoting so that it ends up inside the quotes: =1;2 becomes
    // "'=1;2".
    if (!texto.isEmpty() && formula.contains(texto.front())) texto.prepend(QLatin1Char('\''));
    // Quotes inside a quoted field are doubled: Ana "Nita" becomes "Ana ""Nita""".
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
