// The help texts against the program's own tables: what a text says about
// time and error limits, speed-test requirements, counts and the keys of each
// finger must be what the program does. A failure prints the sentence.

#include "content/Contenido.h"
#include "content/TextosAyuda.h"
#include "course/MotorTeclas.h"
#include "course/ReglasCurso.h"
#include "help/DibujosTeclado.h"
#include "sound/EsquemaSonidos.h"
#include "speedtest/MotorPruebas.h"

#include <QRegularExpression>
#include <QtTest>
#include <optional>

namespace {

// The requirements of test n as the student is shown them: the program stores
// each threshold one step beyond what it shows.
struct Requisito {
    int velocidad;
    int error;
};
std::optional<Requisito> RequisitoPrueba(int prueba) {
    const auto r = RequisitosDePrueba(prueba);
    if (!r) return std::nullopt;
    return Requisito{r->mediaexigida + 1, r->porcenmaxP - 1};
}

struct Frase {
    QString seccion;
    QString texto;
};

// Every sentence of every text, with the section it belongs to. A sentence
// ends at ". " or at the end of its paragraph; "..." inside names is kept.
QList<Frase> Frases() {
    QList<Frase> frases;
    for (const auto& s : TextosAyuda::Secciones())
        for (const QString& p : s.parrafos) {
            const QStringList partes = p.split(QRegularExpression(QStringLiteral("(?<=[^.][.!?]) ")));
            for (const QString& f : partes) frases.append({s.nombre, f});
        }
    return frases;
}

QString Mostrar(const Frase& f) { return QStringLiteral("[%1] «%2»").arg(f.seccion, f.texto); }

// Key names used in the finger texts, by the sign or face the keyboard
// table gives them.
const QHash<QString, QString>& Nombres() {
    static const QHash<QString, QString> n = {
        {QStringLiteral("tabulador"), QStringLiteral("⇤⇥")},
        {QStringLiteral("bloqueo de mayúsculas"), QStringLiteral("Bloq. May.")},
        {QStringLiteral("mayúsculas"), QStringLiteral("⇧")},
        {QStringLiteral("Control"), QStringLiteral("Control")},
        {QStringLiteral("retroceso"), QStringLiteral("←")},
        {QStringLiteral("Enter"), QStringLiteral("Enter|↵")},
        {QStringLiteral("apóstrofo"), QStringLiteral("'")},
        {QStringLiteral("acento grave"), QStringLiteral("`")},
        {QStringLiteral("acento agudo"), QStringLiteral("´")},
        {QStringLiteral("guion"), QStringLiteral("-")},
        {QStringLiteral("coma"), QStringLiteral(",")},
        {QStringLiteral("punto"), QStringLiteral(".")},
        {QStringLiteral("barra espaciadora"), QStringLiteral("Barra espaciadora")},
    };
    return n;
}

QString Signo(const char16_t* s) { return s ? QString::fromUtf16(s).trimmed() : QString(); }

// The keys of the table a name stands for, on one hand (-1, +1) or either (0).
QList<const TeclaFisica*> Teclas(const QString& nombre, int mano) {
    QList<const TeclaFisica*> teclas;
    for (const QString& signo : Nombres().value(nombre, nombre).split(QLatin1Char('|'))) {
        for (const TeclaFisica& t : TeclasFisicas()) {
            if (mano != 0 && dibujos::ManoDeTecla(t) != 0 && dibujos::ManoDeTecla(t) != mano) continue;
            const QString abajo = Signo(t.signos[0]);
            const bool nombrada = abajo == signo || (signo.size() > 1 && abajo.startsWith(signo)) ||
                                  Signo(t.signos[1]) == signo;
            if (nombrada) teclas << &t;
        }
    }
    return teclas;
}

}  // namespace

class tst_textos_ayuda : public QObject {
    Q_OBJECT
private slots:
    // The shipped file loads: 28 texts, five pieces of advice, six rules.
    void archivoEntregado() {
        QCOMPARE(TextosAyuda::Secciones().size(), 29);
        QCOMPARE(TextosAyuda::Consejos().size(), 5);
        QCOMPARE(TextosAyuda::Normas().size(), 6);
        QCOMPARE(TextosAyuda::EntradaTema(0), QStringLiteral("Acerca de..."));
        QCOMPARE(TextosAyuda::EntradaTema(17), QStringLiteral("Sonidos disponibles"));
        QCOMPARE(TextosAyuda::EntradaTema(18), QStringLiteral("Mis progresos"));
        QCOMPARE(TextosAyuda::EntradaTema(19), QStringLiteral("Resumen de la clase"));
        QCOMPARE(TextosAyuda::EntradaTema(20), QStringLiteral("Profesorado"));
        QCOMPARE(TextosAyuda::Secciones().last().nombre, QStringLiteral("Profesorado"));
        QCOMPARE(TextosAyuda::EntradaDedo(5), QStringLiteral("Tecla del dedo pulgar"));
    }

    // A damaged file is refused with the reason.
    void estructura_data() {
        QTest::addColumn<QByteArray>("cambio");   // "from=>to" applied to the shipped file
        QTest::addColumn<QString>("motivo");
        QTest::newRow("section missing") << QByteArray("[Instructor]\n=>") << "[Instructor]";
        QTest::newRow("sections swapped")
            << QByteArray("[Consejos]=>[Normas]") << "se esperaba la sección [Consejos]";
        QTest::newRow("unknown section") << QByteArray("[Opciones]=>[Preferencias]") << "[Preferencias]";
        QTest::newRow("empty section") << QByteArray("[Tecla del dedo pulgar]\n=>[Tecla del dedo pulgar]\n[Bloqueo de mayúsculas]\n#") << "vacía";
        QTest::newRow("four pieces of advice")
            << QByteArray("Escribe a un ritmo igual, sin prisas y sin paradas.\n=>Escribe a un ritmo igual. ")
            << "[Consejos] debe tener 5";
        QTest::newRow("character outside Windows-1252") << QByteArray("Te damos=>Te damos \xe2\x86\x92") << "U+2192";
        QTest::newRow("not UTF-8") << QByteArray("Te damos=>Te damos \xff") << "UTF-8";
        QTest::newRow("text before the first section") << QByteArray("[Preámbulo]=>Hola\n[Preámbulo]") << "fuera";
        QTest::newRow("blank at the end") << QByteArray("consigues tu diploma.\n=>consigues tu diploma. \n") << "blancos";
    }
    void estructura() {
        QFETCH(QByteArray, cambio);
        QFETCH(QString, motivo);
        QFile f(QStringLiteral(":/contenido/ayuda.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray contenido = f.readAll();
        const QList<QByteArray> partes = cambio.split('=');
        const QByteArray de = partes[0], a = partes[1].mid(1);
        QVERIFY2(contenido.contains(de), de.constData());
        contenido.replace(contenido.indexOf(de), de.size(), a);
        QString error;
        QVERIFY(TextosAyuda::Leer(contenido, &error).isEmpty());
        QVERIFY2(error.contains(motivo), qPrintable(error));
    }

    // "Niveles 8 y 9: 4 minutos y hasta un 4 % de errores." against the level
    // rules; every level is covered.
    void limitesDeNivel() {
        static const QRegularExpression frase(QStringLiteral(
            "[Nn]ivel(?:es)? (\\d+)(?: (?:al?|y) (\\d+))?\\D[^.]*?(\\d+) minutos?[^.]*?(\\d+) ?%"));
        QList<bool> cubierto(kNiveles + 1, false);
        for (const Frase& f : Frases()) {
            const auto m = frase.match(f.texto);
            if (!m.hasMatch()) continue;
            const int desde = m.captured(1).toInt(), hasta = m.captured(2).isEmpty() ? desde : m.captured(2).toInt();
            QVERIFY2(desde <= hasta && NivelValido(desde) && NivelValido(hasta), qPrintable(Mostrar(f)));
            for (int n = desde; n <= hasta; ++n) {
                const LimitesNivel l = *ReglaNivel(n);
                QVERIFY2(m.captured(3).toInt() == l.tiempomax && m.captured(4).toInt() == l.porcenmax - 1,
                         qPrintable(QStringLiteral("nivel %1 (%2 minutos, %3 %): %4")
                                        .arg(n).arg(l.tiempomax).arg(l.porcenmax - 1).arg(Mostrar(f))));
                cubierto[n] = true;
            }
        }
        for (int n = 1; n <= kNiveles; ++n)
            QVERIFY2(cubierto[n], qPrintable(QStringLiteral("ningún texto da los límites del nivel %1").arg(n)));
    }

    // "Pruebas 1 a 4: 150 pulsaciones por minuto y hasta un 3 % de errores."
    void requisitosDePruebas() {
        static const QRegularExpression frase(QStringLiteral(
            "[Pp]ruebas? (\\d+)(?: (?:al?|y) (\\d+))?\\D[^.]*?(\\d+) pulsaciones por minuto[^.]*?(\\d+) ?%"));
        QList<bool> cubierta(Contenido::kPruebas + 1, false);
        for (const Frase& f : Frases()) {
            const auto m = frase.match(f.texto);
            if (!m.hasMatch()) continue;
            const int desde = m.captured(1).toInt(), hasta = m.captured(2).isEmpty() ? desde : m.captured(2).toInt();
            for (int n = desde; n <= hasta; ++n) {
                const auto r = RequisitoPrueba(n);
                QVERIFY2(r, qPrintable(Mostrar(f)));
                QVERIFY2(m.captured(3).toInt() == r->velocidad && m.captured(4).toInt() == r->error,
                         qPrintable(QStringLiteral("prueba %1 (%2 ppm, %3 %): %4")
                                        .arg(n).arg(r->velocidad).arg(r->error).arg(Mostrar(f))));
                cubierta[n] = true;
            }
        }
        for (int n = 1; n <= Contenido::kPruebas; ++n)
            QVERIFY2(cubierta[n], qPrintable(QStringLiteral("ningún texto da los requisitos de la prueba %1").arg(n)));
    }

    // Counts the texts state: levels, tests, lines per exercise, characters per
    // line, sounds to choose from.
    void cifras_data() {
        QTest::addColumn<QString>("patron");
        QTest::addColumn<int>("valor");
        QTest::newRow("levels") << "(\\d+) niveles" << kNiveles;
        QTest::newRow("exercises per level") << "(\\d+|dos|tres|cuatro) ejercicios" << kEjerciciosPorNivel;
        QTest::newRow("speed tests") << "(\\d+) pruebas de velocidad" << Contenido::kPruebas;
        QTest::newRow("lines") << "(\\d+) veces" << 9;
        QTest::newRow("characters") << "(\\d+) caracteres" << 55;
        QTest::newRow("sounds") << "(\\d+) sonidos de (?:tecla|error)" << EsquemaSonidos::NumSonidos;
    }
    void cifras() {
        QFETCH(QString, patron);
        QFETCH(int, valor);
        const QRegularExpression numero(patron);
        int vistas = 0;
        for (const Frase& f : Frases()) {
            auto it = numero.globalMatch(f.texto);
            while (it.hasNext()) {
                const QString dicho = it.next().captured(1);
                static const QStringList palabras = {"cero", "uno", "dos", "tres", "cuatro"};
                const int n = palabras.contains(dicho) ? int(palabras.indexOf(dicho)) : dicho.toInt();
                QVERIFY2(n == valor,
                         qPrintable(QStringLiteral("debe ser %1: %2").arg(valor).arg(Mostrar(f))));
                ++vistas;
            }
        }
        QVERIFY2(vistas > 0, qPrintable(QStringLiteral("ningún texto dice «%1»").arg(patron)));
    }

    // The sound modes are named as the menu names them.
    void modosDeSonido() {
        const QString opciones = TextosAyuda::Tema(12).join(QLatin1Char(' '));
        for (const QString& modo : EsquemaSonidos::TextosModos())
            QVERIFY2(opciones.contains(QStringLiteral("«%1»").arg(modo)), qPrintable(modo));
    }

    // "Con la mano izquierda, el meñique pulsa estas teclas: ..." names
    // exactly the keys of that finger and hand in the on-screen keyboard's
    // table (keys shared by several fingers may be named by any of them).
    void teclasDeCadaDedo() {
        static const QRegularExpression frase(QStringLiteral(
            "^Con (la mano izquierda|la mano derecha|las dos manos), el (\\S+) pulsa (?:estas teclas|esta tecla): "
            "(?:la )?(.*)\\.$"));
        const QHash<QString, dibujos::Dedo> dedos = {
            {QStringLiteral("meñique"), dibujos::Dedo::Menique}, {QStringLiteral("anular"), dibujos::Dedo::Anular},
            {QStringLiteral("corazón"), dibujos::Dedo::Corazon}, {QStringLiteral("índice"), dibujos::Dedo::Indice},
            {QStringLiteral("pulgar"), dibujos::Dedo::Pulgar}};
        QSet<const TeclaFisica*> nombradas;
        int frases = 0;
        for (const Frase& f : Frases()) {
            const auto m = frase.match(f.texto);
            if (!m.hasMatch()) continue;
            ++frases;
            const int mano = m.captured(1) == QStringLiteral("la mano izquierda") ? -1
                             : m.captured(1) == QStringLiteral("la mano derecha") ? 1 : 0;
            QVERIFY2(dedos.contains(m.captured(2)), qPrintable(Mostrar(f)));
            const dibujos::Dedo dedo = dedos.value(m.captured(2));
            QSet<const TeclaFisica*> dichas;
            for (QString nombre : m.captured(3).split(QRegularExpression(QStringLiteral(", | y ")))) {
                const auto teclas = Teclas(nombre, mano);
                QVERIFY2(!teclas.isEmpty(),
                         qPrintable(QStringLiteral("«%1» no es una tecla de esa mano: %2").arg(nombre, Mostrar(f))));
                for (const TeclaFisica* t : teclas) {
                    QVERIFY2(dibujos::DedosDeTecla(*t).contains(dedo),
                             qPrintable(QStringLiteral("«%1» es del dedo %2: %3")
                                            .arg(nombre, QString::fromUtf16(t->consejo), Mostrar(f))));
                    dichas << t;
                }
            }
            // Every key this finger alone strikes on that hand is named.
            for (const TeclaFisica& t : TeclasFisicas()) {
                const auto suyos = dibujos::DedosDeTecla(t);
                const int m2 = dibujos::ManoDeTecla(t);
                if (suyos == QList<dibujos::Dedo>{dedo} && (mano == 0 || m2 == mano || m2 == 0))
                    QVERIFY2(dichas.contains(&t), qPrintable(QStringLiteral("falta la tecla «%1»: %2")
                                                                  .arg(Signo(t.signos[0]), Mostrar(f))));
            }
            nombradas += dichas;
        }
        QCOMPARE(frases, 9);  // two hands for four fingers, both thumbs at once
    }

    // The fingers the help gives Alt Gr are the ones its key's tip on the
    // on-screen keyboard names.
    void dedosDeAltGr() {
        const TeclaFisica* altGr = nullptr;
        for (const TeclaFisica& t : TeclasFisicas())
            if (Signo(t.signos[0]) == QStringLiteral("Alt. Gr.")) altGr = &t;
        QVERIFY(altGr);
        QList<int> tabla;
        for (dibujos::Dedo d : dibujos::DedosDeTecla(*altGr)) tabla << int(d);
        std::sort(tabla.begin(), tabla.end());
        const QHash<QString, dibujos::Dedo> dedos = {
            {QStringLiteral("meñique"), dibujos::Dedo::Menique}, {QStringLiteral("anular"), dibujos::Dedo::Anular},
            {QStringLiteral("corazón"), dibujos::Dedo::Corazon}, {QStringLiteral("índice"), dibujos::Dedo::Indice},
            {QStringLiteral("pulgar"), dibujos::Dedo::Pulgar}};
        int vistas = 0;
        for (const Frase& f : Frases()) {
            if (!f.texto.contains(QStringLiteral("Alt Gr")) || !f.texto.contains(QStringLiteral(" se pulsa con ")))
                continue;
            ++vistas;
            QList<int> dichos;
            for (auto it = dedos.cbegin(); it != dedos.cend(); ++it)
                if (f.texto.contains(it.key())) dichos << int(it.value());
            std::sort(dichos.begin(), dichos.end());
            QVERIFY2(dichos == tabla, qPrintable(Mostrar(f) + QStringLiteral(" / ") +
                                                 QString::fromUtf16(altGr->consejo)));
        }
        QVERIFY(vistas > 0);
    }

    // "escribir «Á» en lugar de «a» son tres errores": the keystroke engine,
    // on a line that asks for the second character, counts what the text says
    // for the first typed.
    void pesoDeLosErrores() {
        static const QRegularExpression ejemplo(
            QStringLiteral("escribir «(.)» en lugar de «(.)» (?:son|es)(?: solo)? (\\S+) error"));
        static const QStringList palabras = {"cero", "un", "dos", "tres", "cuatro"};
        int vistos = 0;
        for (const Frase& f : Frases()) {
            auto it = ejemplo.globalMatch(f.texto);
            while (it.hasNext()) {
                const auto m = it.next();
                EstadoEjercicio e;
                e.BloqueoTexto = false;
                e.cadena = m.captured(2).repeated(EstadoEjercicio::kLongitudLinea);
                MotorTeclas motor(e);
                motor.Teclear(m.captured(1).at(0), false);
                QVERIFY2(e.errores == int(palabras.indexOf(m.captured(3))),
                         qPrintable(QStringLiteral("%1 errores: %2").arg(e.errores).arg(Mostrar(f))));
                ++vistos;
            }
        }
        QVERIFY(vistos >= 2);
    }
};

QTEST_GUILESS_MAIN(tst_textos_ayuda)
#include "tst_textos_ayuda.moc"
