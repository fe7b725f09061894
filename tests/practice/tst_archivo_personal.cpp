#include "practice/ArchivoPersonal.h"
#include "tests/support/EnHijo.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Four distinct 55-character lines and one with an ampersand and accents.
QString Linea(int n) { return QStringLiteral("linea %1 ").arg(n, 2, 10, QLatin1Char('0')).leftJustified(55, QLatin1Char('x')); }
const QString kConSignos = QStringLiteral("Gómez & Soto: ñandú, pingüino, ¿qué? ¡sí! 15% más, €20.");

QByteArray Registros(std::initializer_list<int> numeros) {
    QByteArray b;
    for (int n : numeros) b += Linea(n).toLatin1();
    return b;
}

struct Carpeta {
    QTemporaryDir dir;
    ArchivoPersonal archivo{dir.path()};

    QString Ruta(const char* nombre) const { return dir.filePath(QString::fromLatin1(nombre)); }
    QByteArray Leer(const char* nombre) const {
        QFile f(Ruta(nombre));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
    }
    void Escribir(const char* nombre, const QByteArray& bytes) const {
        QFile f(Ruta(nombre));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            qFatal("no se puede preparar %s", nombre);
    }
    void Preparar(const QByteArray& listap, const QByteArray& ultimop) const {
        if (listap != "<no existe>") Escribir("Listap.rnd", listap);
        if (ultimop != "<no existe>") Escribir("Ultimop.dat", ultimop);
    }
    QList<QByteArray> Archivos() const { return {Leer("Listap.rnd"), Leer("Ultimop.dat")}; }
};

// Runs an operation in a child process whose files may not grow past
// `limite` bytes: the kernel really refuses the write, as on a full disk.
// Gives the child's error text; empty when the operation succeeded.
QString ConLimite(qint64 limite, const std::function<QString()>& operacion) {
    return EnHijo(operacion, 60, limite).texto;
}

}  // namespace

class tst_archivo_personal : public QObject {
    Q_OBJECT
private slots:
    // The count as the files give it: a missing count with no records is an
    // empty archive; blanks and line ends around the number are skipped.
    void cuenta_data() {
        QTest::addColumn<QByteArray>("listap");
        QTest::addColumn<QByteArray>("ultimop");
        QTest::addColumn<int>("cuenta");
        const QByteArray nada("<no existe>");
        QTest::newRow("ningún archivo") << nada << nada << 0;
        QTest::newRow("cero entregado") << nada << QByteArray(" 0 \r\n") << 0;
        QTest::newRow("tres") << Registros({1, 2, 3}) << QByteArray(" 3 \r\n") << 3;
        QTest::newRow("sin blancos") << Registros({1, 2}) << QByteArray("2") << 2;
        QTest::newRow("líneas en blanco antes") << Registros({1, 2}) << QByteArray("\r\n\r\n 2 \r\n") << 2;
        QTest::newRow("registros de sobra") << Registros({1, 2, 3, 4}) << QByteArray(" 2 \r\n") << 2;
    }
    void cuenta() {
        QFETCH(QByteArray, listap);
        QFETCH(QByteArray, ultimop);
        QFETCH(int, cuenta);
        Carpeta c;
        c.Preparar(listap, ultimop);
        const auto leida = c.archivo.LeerUltimop();
        QVERIFY2(leida.Correcto(), qPrintable(leida.Error()));
        QCOMPARE(*leida, cuenta);
        const auto lineas = c.archivo.LeerArchivados();
        QVERIFY(lineas.Correcto());
        QCOMPARE(lineas->size(), cuenta);
        for (int i = 0; i < cuenta; ++i) QCOMPARE(lineas->at(i), Linea(i + 1));
        if (cuenta > 0) QCOMPARE(*c.archivo.LeerArchivado(cuenta), Linea(cuenta));
    }

    // A count that cannot be trusted: a message naming the file, and every
    // write refused with the files left exactly as they were.
    void cuenta_danada_data() {
        QTest::addColumn<QByteArray>("listap");
        QTest::addColumn<QByteArray>("ultimop");
        QTest::addColumn<QString>("nombrado");
        const QByteArray nada("<no existe>");
        QTest::newRow("letras") << Registros({1}) << QByteArray("abc\r\n") << "Ultimop.dat";
        QTest::newRow("negativo") << Registros({1}) << QByteArray(" -1 \r\n") << "Ultimop.dat";
        QTest::newRow("número y letras") << Registros({1}) << QByteArray(" 1x \r\n") << "Ultimop.dat";
        QTest::newRow("más que los registros") << Registros({1, 2}) << QByteArray(" 3 \r\n") << "Listap.rnd";
        QTest::newRow("más que 32767") << Registros({1}) << QByteArray(" 40000 \r\n") << "Ultimop.dat";
        QTest::newRow("vacío con registros") << Registros({1}) << QByteArray("") << "Listap.rnd";
        QTest::newRow("falta con registros") << Registros({1}) << nada << "Listap.rnd";
        QTest::newRow("cuenta sin registros") << nada << QByteArray(" 1 \r\n") << "Listap.rnd";
    }
    void cuenta_danada() {
        QFETCH(QByteArray, listap);
        QFETCH(QByteArray, ultimop);
        QFETCH(QString, nombrado);
        Carpeta c;
        c.Preparar(listap, ultimop);
        const auto antes = c.Archivos();
        const auto leida = c.archivo.LeerUltimop();
        QVERIFY(!leida.Correcto());
        QVERIFY2(leida.Error().contains(QStringLiteral("Ultimop.dat")), qPrintable(leida.Error()));
        QVERIFY2(leida.Error().contains(nombrado), qPrintable(leida.Error()));
        QVERIFY(!c.archivo.LeerArchivados().Correcto());
        QVERIFY(!c.archivo.ArchivarPersonal(Linea(9)).Correcto());
        QVERIFY(!c.archivo.BorrarArchivado(1).Correcto());
        QCOMPARE(c.Archivos(), antes);
    }

    // ARCHIVAR writes the record behind the count, then the count; the file
    // is created the first time and keeps any surplus record behind it.
    void archivar_data() {
        QTest::addColumn<QByteArray>("listap");
        QTest::addColumn<QByteArray>("ultimop");
        QTest::addColumn<QByteArray>("listapDespues");
        QTest::addColumn<QByteArray>("ultimopDespues");
        const QByteArray nada("<no existe>");
        const QByteArray nueva = Linea(9).toLatin1();
        QTest::newRow("archivo nuevo") << nada << nada << nueva << QByteArray(" 1 \r\n");
        QTest::newRow("cuenta 0 entregada") << nada << QByteArray(" 0 \r\n") << nueva << QByteArray(" 1 \r\n");
        QTest::newRow("cuenta 2: registro 3 en 110") << Registros({1, 2}) << QByteArray(" 2 \r\n")
                                                     << Registros({1, 2}) + nueva << QByteArray(" 3 \r\n");
        QTest::newRow("sobre un registro sobrante") << Registros({1, 2, 3, 4}) << QByteArray(" 2 \r\n")
                                                    << Registros({1, 2}) + nueva + Linea(4).toLatin1()
                                                    << QByteArray(" 3 \r\n");
    }
    void archivar() {
        QFETCH(QByteArray, listap);
        QFETCH(QByteArray, ultimop);
        QFETCH(QByteArray, listapDespues);
        QFETCH(QByteArray, ultimopDespues);
        Carpeta c;
        c.Preparar(listap, ultimop);
        const auto cuenta = c.archivo.ArchivarPersonal(Linea(9));
        QVERIFY2(cuenta.Correcto(), qPrintable(cuenta.Error()));
        QCOMPARE(c.Leer("Listap.rnd"), listapDespues);
        QCOMPARE(c.Leer("Ultimop.dat"), ultimopDespues);
        QCOMPARE(*cuenta, ultimopDespues.trimmed().toInt());
    }

    // A line is stored as typed, one Windows-1252 byte per character,
    // ampersand single, and read back the same.
    void como_se_escribio() {
        Carpeta c;
        QVERIFY(c.archivo.ArchivarPersonal(kConSignos).Correcto());
        const QByteArray bytes = c.Leer("Listap.rnd");
        QCOMPARE(bytes.size(), 55);
        QCOMPARE(bytes.count('&'), 1);
        QVERIFY(bytes.contains("G\xf3mez & Soto"));
        QVERIFY(bytes.contains("\x80" "20."));
        QCOMPARE(*c.archivo.LeerArchivado(1), kConSignos);
        QVERIFY(!c.archivo.ArchivarPersonal(kConSignos.left(54)).Correcto());  // only whole lines
        QCOMPARE(c.Leer("Listap.rnd"), bytes);
    }

    // BORRAR moves the later lines one place down and lowers the count; the
    // file keeps its length, the last record stays behind the count.
    void borrar_data() {
        QTest::addColumn<int>("cuentaAntes");
        QTest::addColumn<int>("entrada");
        QTest::addColumn<QByteArray>("listapDespues");
        QTest::addColumn<QByteArray>("ultimopDespues");
        QTest::newRow("2 de 4") << 4 << 2 << Registros({1, 3, 4, 4}) << QByteArray(" 3 \r\n");
        QTest::newRow("1 de 4") << 4 << 1 << Registros({2, 3, 4, 4}) << QByteArray(" 3 \r\n");
        QTest::newRow("la última de 4") << 4 << 4 << Registros({1, 2, 3, 4}) << QByteArray(" 3 \r\n");
        QTest::newRow("la única") << 1 << 1 << Registros({1, 2, 3, 4}) << QByteArray(" 0 \r\n");
    }
    void borrar() {
        QFETCH(int, cuentaAntes);
        QFETCH(int, entrada);
        QFETCH(QByteArray, listapDespues);
        QFETCH(QByteArray, ultimopDespues);
        Carpeta c;
        c.Preparar(Registros({1, 2, 3, 4}), " " + QByteArray::number(cuentaAntes) + " \r\n");
        const auto cuenta = c.archivo.BorrarArchivado(entrada);
        QVERIFY2(cuenta.Correcto(), qPrintable(cuenta.Error()));
        QCOMPARE(*cuenta, cuentaAntes - 1);
        QCOMPARE(c.Leer("Listap.rnd"), listapDespues);
        QCOMPARE(c.Leer("Ultimop.dat"), ultimopDespues);
    }

    void borrar_fuera_de_la_lista_data() {
        QTest::addColumn<int>("entrada");
        QTest::newRow("0") << 0;
        QTest::newRow("más allá de la cuenta") << 3;
    }
    void borrar_fuera_de_la_lista() {
        QFETCH(int, entrada);
        Carpeta c;
        c.Preparar(Registros({1, 2, 3}), " 2 \r\n");
        const auto antes = c.Archivos();
        QVERIFY(!c.archivo.BorrarArchivado(entrada).Correcto());
        QCOMPARE(c.Archivos(), antes);
    }

    // At 32,767 lines ARCHIVAR is refused with a message; nothing is written.
    void limite() {
        Carpeta c;
        QByteArray lleno;
        lleno.reserve(ArchivoPersonal::MaximoArchivados * 55);
        for (int i = 0; i < ArchivoPersonal::MaximoArchivados; ++i) lleno += Linea(i % 100).toLatin1();
        c.Preparar(lleno, " 32767 \r\n");
        const auto antes = c.Archivos();
        QCOMPARE(*c.archivo.LeerUltimop(), ArchivoPersonal::MaximoArchivados);
        const auto r = c.archivo.ArchivarPersonal(Linea(1));
        QVERIFY(!r.Correcto());
        QVERIFY2(r.Error().contains(QStringLiteral("32767")), qPrintable(r.Error()));
        QCOMPARE(c.Archivos(), antes);
        QCOMPARE(*c.archivo.BorrarArchivado(1), ArchivoPersonal::MaximoArchivados - 1);  // room again
        QVERIFY(c.archivo.ArchivarPersonal(Linea(1)).Correcto());
    }

    // Writes the kernel really refuses (a file-size limit, as a full disk):
    // the operation says so naming the file, and both files stay as they were.
    void escritura_fallida_data() {
        QTest::addColumn<int>("operacion");  // 0 ARCHIVAR, 1 BORRAR
        QTest::addColumn<qint64>("limite");
        // Four lines (220 bytes): the limits leave room for the folder's lock file.
        QTest::newRow("ARCHIVAR: Listap.rnd no puede crecer") << 0 << qint64(220);
        QTest::newRow("BORRAR: la copia de Listap.rnd no cabe") << 1 << qint64(200);
    }
    void escritura_fallida() {
        QFETCH(int, operacion);
        QFETCH(qint64, limite);
        Carpeta c;
        c.Preparar(Registros({1, 2, 3, 4}), " 4 \r\n");
        const auto antes = c.Archivos();
        const QString error = ConLimite(limite, [&] {
            return operacion == 0 ? c.archivo.ArchivarPersonal(Linea(9)).Error() : c.archivo.BorrarArchivado(1).Error();
        });
        QVERIFY2(error.contains(QStringLiteral("Listap.rnd")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("No se ha podido grabar")), qPrintable(error));
        QCOMPARE(c.Archivos(), antes);
        QCOMPARE(QDir(c.dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);  // no temporary left
        // Without the limit the same operation goes through.
        QVERIFY(operacion == 0 ? c.archivo.ArchivarPersonal(Linea(9)).Correcto()
                               : c.archivo.BorrarArchivado(1).Correcto());
    }
};

QTEST_GUILESS_MAIN(tst_archivo_personal)
#include "tst_archivo_personal.moc"
