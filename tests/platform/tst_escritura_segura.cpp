/*
 * Checks file writing, replacing and whole reading against a real file system, using bytes on
 * disk, mode bits and folder listings as evidence. Tests start in a new temporary folder, so a
 * listing shows whether anything was left behind. Refused writes happen in a child process with a
 * file size limit, and the outcome comes back to the parent packed in one string. The table-driven
 * tests take their cases from the slot of the same name ending in _data.
 */
#include "platform/EscrituraSegura.h"
#include "tests/support/Archivos.h"
#include "tests/support/EnHijo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using EscrituraSegura::Lectura;

namespace {

using prueba::Leer;
using prueba::Escribir;

// Returns the permission bits, with the file type masked off so that the result compares directly
// with values such as 0600. A failed stat gives 0, which then fails the comparison. stat follows
// symbolic links.
mode_t Modo(const QString& ruta) {
    struct stat estado {};
    return ::stat(QFile::encodeName(ruta).constData(), &estado) == 0 ? (estado.st_mode & 07777) : 0;
}

// Outcome of a write made in the child, rebuilt in the parent from the returned text.
struct Salida {
    bool correcto = false;
    QString error;
};

// Runs the write in a child process whose files may not grow past `limite`
// bytes: the kernel really refuses the write (EFBIG), as on a full disk.
Salida ConLimite(qint64 limite, const std::function<bool(QString*)>& escritura) {
    const SalidaHijo salida = EnHijo(
        [&] {
            QString error;
            const bool correcto = escritura(&error);
            // The child's variables do not reach the parent, so flag and message travel as one
            // text: the first character is 1 or 0 and the rest is the error.
            return QString(correcto ? QStringLiteral("1") : QStringLiteral("0")) + error;
        },
        60, limite);
    // Empty text also counts as failure, but with an empty error, so callers should check the
    // message as well as the flag.
    return {salida.texto.startsWith(QLatin1Char('1')), salida.texto.mid(1)};
}

}  // namespace

class tst_escritura_segura : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir_;
    QString Ruta(const char* nombre) const { return dir_->filePath(QString::fromLatin1(nombre)); }
    // Hidden and System are needed to see dot files and FIFOs; without them a leftover temporary
    // or a special file could go unnoticed.
    QStringList Entradas() const {
        return QDir(dir_->path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden);
    }

private slots:
    // Qt Test calls this before each test function and each data row. Assigning the new folder
    // destroys the previous object, which removes the old folder.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void escribir_en() {
        const QString ruta = Ruta("Claves.rnd");
        QString error;
        // The file does not exist yet, so writing 4 bytes at offset 4 must create it with a gap of
        // four zero bytes, 8 bytes in all. The expected array needs its explicit length because it
        // starts with zeros.
        QVERIFY(EscrituraSegura::EscribirEn(ruta, 4, "abcd", &error,
                                            QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(Leer(ruta), QByteArray("\0\0\0\0abcd", 8));
        QCOMPARE(Modo(ruta), mode_t(0600));
        // Overwrites only bytes 2 and 3. No permissions are passed this time, and the mode must
        // stay as it was.
        QVERIFY(EscrituraSegura::EscribirEn(ruta, 2, "XY", &error));
        QCOMPARE(Leer(ruta), QByteArray("\0\0XYabcd", 8));
        QCOMPARE(Modo(ruta), mode_t(0600));
        QVERIFY(error.isEmpty());
    }

    void reemplazar() {
        const QString ruta = Ruta("Ultimo.dat");
        QString error;
        QVERIFY(EscrituraSegura::Reemplazar(ruta, " 1 \r\n", &error, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(Modo(ruta), mode_t(0600));
        // Widens the mode to 0640 so that it differs from the one used at creation; otherwise the
        // next replacement could not show which mode it kept.
        QVERIFY(QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        QVERIFY(EscrituraSegura::Reemplazar(ruta, " 12 \r\n", &error));
        QCOMPARE(Leer(ruta), QByteArray(" 12 \r\n"));
        QCOMPARE(Modo(ruta), mode_t(0640));  // the old file's permissions
        QCOMPARE(Entradas(), QStringList{"Ultimo.dat"});
    }

    // Writes that the kernel really refuses: the old file stays whole, the
    // temporary goes, and the sentence names the file and the reason.
    void fallo_real_data() {
        QTest::addColumn<bool>("atomica");
        QTest::addColumn<qint64>("limite");
        // The new content is 15 bytes, so a limit of 3 stops it partway and a limit of 0 refuses
        // its first byte.
        QTest::newRow("replacement past the limit") << true << qint64(3);
        QTest::newRow("replacement with nothing allowed") << true << qint64(0);
        // The write starts at offset 8 and would end at 14. A limit of 10 leaves room for two
        // bytes, and a limit of 8 for none.
        QTest::newRow("write crossing the limit") << false << qint64(10);
        QTest::newRow("write beyond the limit") << false << qint64(8);
    }
    void fallo_real() {
        QFETCH(bool, atomica);
        QFETCH(qint64, limite);
        const QString ruta = Ruta("Lista.rnd");
        const QByteArray antes("01234567");
        Escribir(ruta, antes);
        const Salida salida = ConLimite(limite, [&](QString* error) {
            return atomica ? EscrituraSegura::Reemplazar(ruta, "nuevo contenido", error)
                           : EscrituraSegura::EscribirEn(ruta, 8, "abcdef", error);
        });
        QVERIFY(!salida.correcto);
        QVERIFY2(salida.error.contains(QDir::toNativeSeparators(ruta)), qPrintable(salida.error));
        QVERIFY2(salida.error.contains(QStringLiteral("tamaño máximo")), qPrintable(salida.error));
        // A replacement must leave the old file identical. A write in place may already have added
        // bytes after offset 8, so only the original eight are compared.
        if (atomica) QCOMPARE(Leer(ruta), antes);
        else QCOMPARE(Leer(ruta).left(8), antes);
        QCOMPARE(Entradas(), QStringList{"Lista.rnd"});
    }

    void lectura_data() {
        QTest::addColumn<QString>("clase");  // what stands under the name
        QTest::addColumn<qint64>("maximo");
        QTest::addColumn<int>("esperada");
        QTest::newRow("regular") << "archivo" << qint64(64) << int(Lectura::Leido);
        // The content is 5 bytes long, so a maximum of 5 still reads it and 4 is too small: the
        // limit is inclusive.
        QTest::newRow("exactly the maximum") << "archivo" << qint64(5) << int(Lectura::Leido);
        QTest::newRow("longer than the maximum") << "archivo" << qint64(4) << int(Lectura::Demasiado);
        // This kind matches no branch in the test, so nothing is created under the name.
        QTest::newRow("missing") << "nada" << qint64(64) << int(Lectura::Falta);
        QTest::newRow("FIFO") << "fifo" << qint64(64) << int(Lectura::NoRegular);
        QTest::newRow("folder") << "carpeta" << qint64(64) << int(Lectura::NoRegular);
        QTest::newRow("symbolic link") << "enlace" << qint64(64) << int(Lectura::NoRegular);
    }
    void lectura() {
        QFETCH(QString, clase);
        QFETCH(qint64, maximo);
        QFETCH(int, esperada);
        const QString ruta = Ruta("Ultimo.dat");
        if (clase == "archivo") Escribir(ruta, " 3 \r\n");
        if (clase == "fifo") QCOMPARE(::mkfifo(QFile::encodeName(ruta).constData(), 0600), 0);
        if (clase == "carpeta") QVERIFY(QDir(dir_->path()).mkdir("Ultimo.dat"));
        // A link planted by another account of the group, to a file of whoever
        // runs the program.
        QTemporaryDir fuera;
        // The link's target lives in a second temporary folder, outside the one that the listing
        // checks.
        const QString ajeno = fuera.filePath("ajeno");
        if (clase == "enlace") {
            Escribir(ajeno, "privado");
            QVERIFY(QFile::link(ajeno, ruta));
        }
        QByteArray datos;
        // For the FIFO this call must also return at all: nobody holds the writing end, and a
        // plain blocking open for reading would wait.
        QCOMPARE(int(EscrituraSegura::LeerEntero(ruta, maximo, &datos)), esperada);
        if (esperada == int(Lectura::Leido)) QCOMPARE(datos, QByteArray(" 3 \r\n"));
        if (esperada != int(Lectura::Leido))
            QVERIFY(EscrituraSegura::ExplicarLectura(Lectura(esperada), ruta).contains(QDir::toNativeSeparators(ruta)));
        if (clase == "fifo" || clase == "carpeta") {
            // Nor is it written: a FIFO without a reader would hang a plain open.
            QString error;
            QVERIFY(!EscrituraSegura::EscribirEn(ruta, 0, "x", &error));
            QVERIFY2(error.contains(QStringLiteral("no es un archivo normal")), qPrintable(error));
            // A rename can take the place of a FIFO, so the refusal and the listing below show
            // that the special file was not swapped for a normal one.
            QVERIFY(!EscrituraSegura::Reemplazar(ruta, "x", &error));
            QVERIFY2(error.contains(QDir::toNativeSeparators(ruta)), qPrintable(error));
            QCOMPARE(Entradas(), QStringList{"Ultimo.dat"});
        }
        if (clase == "enlace") {
            QString error;
            QVERIFY(!EscrituraSegura::EscribirEn(ruta, 0, "x", &error));
            QVERIFY2(error.contains(QStringLiteral("no es un archivo normal")), qPrintable(error));
            // Trimming to 0 through the link would empty the target; its content is read back to
            // show that neither call reached it.
            QVERIFY(!EscrituraSegura::Recortar(ruta, 0, &error));
            QCOMPARE(Leer(ajeno), QByteArray("privado"));
        }
    }
};

// No window is needed, so the test runs without a display. The moc file is included because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_escritura_segura)
#include "tst_escritura_segura.moc"
