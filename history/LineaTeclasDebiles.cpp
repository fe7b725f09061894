#include "history/LineaTeclasDebiles.h"

#include "content/Contenido.h"
#include "course/ReglasCurso.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <vector>

namespace TeclasDebiles {

QSet<QChar> TeclasEnsenadas(int nivel) {
    QSet<QChar> teclas;
    for (int n = 1; n <= std::clamp(nivel, 1, kNiveles); ++n)
        for (int e = 1; e <= kEjerciciosPorNivel; ++e)
            for (QChar c : Contenido::LineaModelo(n, e)) teclas.insert(c);
    return teclas;
}

const QStringList& PalabrasDelCurso() {
    static const QStringList palabras = [] {
        static const QString vocales = QStringLiteral("aeiouáéíóúü");
        auto conVocal = [](const QString& palabra) {
            return std::any_of(palabra.cbegin(), palabra.cend(), [](QChar c) { return vocales.contains(c); });
        };
        QStringList textos;
        // Drill lines ("fjf dkd sls aña", "aáa eée iíi aáa") hold made-up
        // syllables: a line with a group of letters without a vowel, or with
        // the same group twice, is a drill and gives no words.
        for (int n = 1; n <= kNiveles; ++n)
            for (int e = 1; e <= kEjerciciosPorNivel; ++e) {
                const QString& linea = Contenido::LineaModelo(n, e);
                static const QRegularExpression noLetras(QStringLiteral("[^\\p{L}]+"));
                const QStringList grupos = linea.split(noLetras, Qt::SkipEmptyParts);
                const bool sinVocal = std::any_of(grupos.cbegin(), grupos.cend(),
                                                  [&](const QString& g) { return g.size() >= 2 && !conVocal(g); });
                if (!sinVocal && QSet<QString>(grupos.cbegin(), grupos.cend()).size() == grupos.size())
                    textos << linea;
            }
        for (int l = 1; l <= Contenido::NumeroListasComplementarias(); ++l)
            for (int i = 1; i <= Contenido::LineasComplementarias(l); ++i) textos << Contenido::LineaComplementaria(l, i);
        for (int p = 1; p <= Contenido::kPruebas; ++p)
            textos << Contenido::PrimeraMitad(p) << Contenido::SegundaMitad(p);
        QStringList lista;
        QSet<QString> vistas;
        for (const QString& texto : textos) {
            QString palabra;
            auto cerrar = [&] {
                // Real words: two letters or more, written in lower case, with a vowel.
                if (palabra.size() >= 2 && palabra == palabra.toLower() && conVocal(palabra) &&
                    !vistas.contains(palabra)) {
                    vistas.insert(palabra);
                    lista << palabra;
                }
                palabra.clear();
            };
            for (QChar c : texto) {
                if (c.isLetter())
                    palabra += c;
                else
                    cerrar();
            }
            cerrar();
        }
        return lista;
    }();
    return palabras;
}

QStringList PalabrasPosibles(const QStringList& palabras, const QSet<QChar>& teclas) {
    QStringList posibles;
    for (const QString& p : palabras)
        if (std::all_of(p.cbegin(), p.cend(), [&](QChar c) { return teclas.contains(c); })) posibles << p;
    return posibles;
}

QHash<QChar, double> Pesos(const QHash<QChar, AciertosTecla>& teclas, const QSet<QChar>& ensenadas) {
    QHash<QChar, double> pesos;
    for (QChar c : ensenadas) {
        if (c == QLatin1Char(' ')) continue;
        const AciertosTecla a = teclas.value(c);
        pesos.insert(c, (a.Errores + 0.1) / (a.Intentos + 10.0));
    }
    return pesos;
}

QList<QChar> MasDebiles(const QHash<QChar, double>& pesos, const QHash<QChar, AciertosTecla>& teclas, int cuantas) {
    // Weak: missed clearly more often than the student's keys on the whole.
    AciertosTecla total;
    for (auto it = pesos.cbegin(); it != pesos.cend(); ++it) {
        total.Intentos += teclas.value(it.key()).Intentos;
        total.Errores += teclas.value(it.key()).Errores;
    }
    const double umbral = 1.5 * total.Tasa();
    QList<QChar> lista;
    for (auto it = pesos.cbegin(); it != pesos.cend(); ++it)
        if (teclas.value(it.key()).Errores > 0 && *it > umbral) lista << it.key();
    std::sort(lista.begin(), lista.end(), [&](QChar a, QChar b) {
        return pesos[a] != pesos[b] ? pesos[a] > pesos[b] : a < b;
    });
    if (lista.size() > cuantas) lista.resize(cuantas);
    return lista;
}

QString Componer(const QStringList& palabras, const QHash<QChar, double>& pesos) {
    // Each word once if the words can fill the line so; else up to three times.
    for (int usos = 1; usos <= 3; ++usos)
        if (QString linea = ComponerCon(palabras, pesos, usos); !linea.isEmpty()) return linea;
    return {};
}

QString ComponerCon(const QStringList& palabras, const QHash<QChar, double>& pesos, int usos) {
    // A bounded knapsack filled exactly: each word with its blank takes
    // length + 1 places of kLongitud + 1, and brings the weight of its keys.
    constexpr int kCapacidad = kLongitud + 1;
    struct Pieza {
        int palabra;
        int largo;
        double valor;
    };
    QList<Pieza> piezas;
    for (int i = 0; i < palabras.size(); ++i) {
        const QString& p = palabras[i];
        if (p.size() + 1 > kCapacidad) continue;
        double valor = 0;
        for (QChar c : p) valor += pesos.value(c);
        for (int u = 0; u < usos; ++u) piezas.append({i, int(p.size()) + 1, valor});
    }
    const double kNada = -1e300;
    const qsizetype n = piezas.size();
    // mejor[i][k]: the best weight of pieces 0..i-1 filling exactly k places.
    std::vector<std::vector<double>> mejor(n + 1, std::vector<double>(kCapacidad + 1, kNada));
    mejor[0][0] = 0;
    for (qsizetype i = 1; i <= n; ++i) {
        const Pieza& p = piezas[i - 1];
        for (int k = 0; k <= kCapacidad; ++k) {
            mejor[i][k] = mejor[i - 1][k];
            if (k >= p.largo && mejor[i - 1][k - p.largo] > kNada) {
                // Ties go to more words: variety over one long word.
                const double con = mejor[i - 1][k - p.largo] + p.valor + 1e-9;
                if (con > mejor[i][k]) mejor[i][k] = con;
            }
        }
    }
    if (mejor[n][kCapacidad] <= kNada) return {};
    QStringList elegidas;
    for (qsizetype i = n, k = kCapacidad; i > 0; --i) {
        if (mejor[i][k] != mejor[i - 1][k]) {
            elegidas << palabras[piezas[i - 1].palabra];
            k -= piezas[i - 1].largo;
        }
    }
    // Mixed in a fixed way, so the same word does not come twice in a row when it can be helped.
    std::sort(elegidas.begin(), elegidas.end(),
              [](const QString& a, const QString& b) { return qHash(a, 7) < qHash(b, 7); });
    for (qsizetype i = 1; i + 1 < elegidas.size(); ++i)
        if (elegidas[i] == elegidas[i - 1]) elegidas.swapItemsAt(i, i + 1);
    return elegidas.join(QLatin1Char(' '));
}

QString Linea(const QHash<QChar, AciertosTecla>& teclas, int nivel) {
    const QSet<QChar> ensenadas = TeclasEnsenadas(nivel);
    return Componer(PalabrasPosibles(PalabrasDelCurso(), ensenadas), Pesos(teclas, ensenadas));
}

}  // namespace TeclasDebiles
