/*
 * Checks ArchivoAlumnos against real files in a temporary folder: student records in Lista.rnd,
 * one verifier slot for each position in Claves.rnd and the count in Ultimo.dat. initTestCase
 * makes the verifiers a single time, because hashing is the slow part, and init gives each test
 * and each data row a new folder. Most tests build the three files byte by byte with Montar, call
 * one or more operations and then compare the files and the passwords that open each position.
 * Tests of refused operations take a Foto of the folder before and after, so that a single changed
 * byte shows. Operations that could hang run through EnHijo with a time limit.
 */
#include "platform/cp1252.h"
#include "registry/ArchivoAlumnos.h"
#include "registry/FichaAlumno.h"
#include "registry/Verificadores.h"
#include "tests/support/Archivos.h"
#include "tests/support/EnHijo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

#include <sys/stat.h>

namespace {

using prueba::Leer;
using prueba::Escribir;

// The tests address the record by byte: progress starts at 243 and takes 3 + 2 + 3 bytes for
// level, exercise and test, and the password field starts at 251 and takes 10, so a record ends at
// 261. Student n starts at (n - 1) * kFicha. A change in the layout has to be carried into these
// literal offsets too.
constexpr int kFicha = FichaAlumno::Longitud;
// Slots run in step with records: the slot of position n starts at (n - 1) * kRanura in
// Claves.rnd. A slot filled with zero bytes stands for an empty one.
constexpr int kRanura = Verificadores::TamanoRanura;
constexpr int kAlumnosFijos = 4;  // students with a ready-made verifier

// The same k gives the same bytes on every call, so a test can tell whose record a position holds
// by comparing it with Alumno(k).Bytes(). No password is set here, which leaves that field blank
// in the record.
FichaAlumno Alumno(int k) {
    return FichaAlumno::Nueva(QStringLiteral("Alumno%1").arg(k), QStringLiteral("Apellidos %1").arg(k),
                              QStringLiteral("Calle %1\r\nPueblo").arg(k), QStringLiteral("91 000 00 0%1").arg(k),
                              QStringLiteral("Colegio"), QStringLiteral("3º B"), QStringLiteral("7-3-2006"));
}

// A different password for each k, so that a password opening the wrong position gives away which
// slot was used. Clave(0) belongs to no student; borrado_interrumpido relies on that for positions
// it cannot read.
QString Clave(int k) { return QStringLiteral("clave%1").arg(k); }

// Every entry of the folder with its bytes, to show that a refused operation
// wrote nothing.
QMap<QString, QByteArray> Foto(const QString& carpeta) {
    // Keyed by file name, so two photos compare equal only when both the set of entries and the
    // bytes agree; a temporary file left behind would show as an extra key. A folder is reduced to
    // a fixed mark, so changes inside it are not noticed.
    QMap<QString, QByteArray> foto;
    const QDir dir(carpeta);
    for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        foto.insert(info.fileName(), info.isDir() ? QByteArray("<carpeta>") : Leer(info.filePath()));
    return foto;
}

}  // namespace

// The test methods share only dir_, replaced by init, and verificadores_, filled by initTestCase
// and just read afterwards. No test depends on files left by another, so each can be run by
// itself.
class tst_archivo_alumnos : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QList<QByteArray> verificadores_;  // [k - 1] made from Clave(k)

    // Only names in Latin-1 can be passed. The path follows dir_, so after init it points into the
    // new folder.
    QString Ruta(const char* nombre) const { return dir_->filePath(QString::fromLatin1(nombre)); }

    // A folder as the program leaves it, built without hashing: position i
    // holds student registros[i], slot i the slot made for student ranuras[i]
    // (0: an empty slot), and Ultimo.dat the count.
    void Montar(const QList<int>& registros, const QList<int>& ranuras, int cuenta) {
        // A number in ranuras has to be 0 or between 1 and kAlumnosFijos, because it indexes
        // verificadores_. A number in registros has no such limit, as records need no hashing.
        QByteArray lista, claves;
        for (int k : registros) lista += Alumno(k).Bytes();
        // Ranura is given the record's bytes as well as the verifier, which ties the slot to that
        // student. Montar({1, 2}, {1, 1}, 2) therefore leaves at position 2 a slot that belongs to
        // student 1, as the tests of files out of step need.
        for (int k : ranuras)
            claves += k == 0 ? QByteArray(kRanura, '\0')
                             : Verificadores::Ranura(Alumno(k).Bytes(), verificadores_[k - 1]);
        Escribir(Ruta("Lista.rnd"), lista);
        // With an empty list of slots no Claves.rnd is written at all, which is a different case
        // from a file of empty slots.
        if (!ranuras.isEmpty()) Escribir(Ruta("Claves.rnd"), claves);
        Escribir(Ruta("Ultimo.dat"), QByteArray(" ") + QByteArray::number(cuenta) + " \r\n");
    }
    // The regular case: position k holds student k, with his own slot. Since slots are made too,
    // cuenta can be at most kAlumnosFijos.
    void Montar(int cuenta) {
        QList<int> alumnos;
        for (int k = 1; k <= cuenta; ++k) alumnos << k;
        Montar(alumnos, alumnos, cuenta);
    }
    // A record written before verifiers, with its password in FContrasena.
    void MontarAntigua(const QString& clave) {
        // No Claves.rnd is written, so the clear password in the record is the only thing a check
        // can go by.
        FichaAlumno ficha = Alumno(1);
        ficha.FContrasena = clave;
        Escribir(Ruta("Lista.rnd"), ficha.Bytes());
        Escribir(Ruta("Ultimo.dat"), " 1 \r\n");
    }

private slots:
    void initTestCase() {
        QVERIFY(Verificadores::Preparar());
        // Index k - 1 holds the verifier of Clave(k), so the order of this loop matters. An empty
        // result from Crear means failure, and it stops the run here instead of giving every later
        // test slots that open for nobody.
        for (int k = 1; k <= kAlumnosFijos; ++k) {
            verificadores_ << Verificadores::Crear(Clave(k));
            QVERIFY(!verificadores_.last().isEmpty());
        }
    }
    // Qt Test calls this before each test function and each data row. Replacing dir_ destroys the
    // previous QTemporaryDir, which removes its folder. borrado_interrumpido also calls it by hand
    // to get a second empty folder.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    // Each expected value has the full width of its field, blanks included. A short value is
    // padded on the right and a long one is cut on the right.
    void campos_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QByteArray>("esperado");
        QTest::newRow("name of 16 fills the field") << "FNombre" << "Maximilianoabcde" << QByteArray("Maximilianoabcde");
        QTest::newRow("longer name is cut") << "FNombre" << "MaximilianoAlejandro" << QByteArray("MaximilianoAleja");
        QTest::newRow("accents in Windows-1252")
            << "FApellidos" << QStringLiteral("García Núñez") << QByteArray("Garc\xED" "a N\xFA\xF1" "ez            ");
        // The line break counts as two bytes of the field: 10 + 2 + 6 characters plus 72 blanks
        // make 90.
        QTest::newRow("address keeps its line break")
            << "FDireccion" << "C/ Mayor 1\r\nMadrid" << (QByteArray("C/ Mayor 1\r\nMadrid") + QByteArray(72, ' '));
        // In Windows-1252 the euro sign is the single byte 0x80, whereas in Latin-1 it does not
        // exist; this row would fail if the record were written as Latin-1.
        QTest::newRow("euro sign") << "FTelefono" << QStringLiteral("€ 91") << QByteArray("\x80 91            ");
        QTest::newRow("centre cut at 60") << "FCentro" << QString(70, QLatin1Char('c')) << QByteArray(60, 'c');
        // The letter ł has no place in Windows-1252 and becomes one '?', so the field keeps its
        // width and the fields after it stay where they are. The º does exist there, as 0xBA.
        QTest::newRow("character outside the code page")
            << "FCurso" << QStringLiteral("1º ł") << QByteArray("1\xBA ?                     ");
        QTest::newRow("registration date") << "FFechaAlta" << "7-3-2006" << QByteArray("7-3-2006    ");
        QTest::newRow("level") << "FNivel" << " 12" << QByteArray(" 12");
        // The value is cut as it stands, leading blank included: \" 2 \" has three characters and
        // the field two, which leaves \" 2\".
        QTest::newRow("exercise cut at 2") << "FEjercicio" << " 2 " << QByteArray(" 2");
        QTest::newRow("test") << "FPrueba" << " 7" << QByteArray(" 7 ");
        QTest::newRow("password") << "FContrasena" << "abc" << QByteArray("abc       ");
    }
    void campos() {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(QByteArray, esperado);
        struct Definicion {
            QString FichaAlumno::*miembro;
            FichaAlumno::Campo posicion;
        };
        // Ties the field names of campos_data to the member and its place in the record.
        // QMap::value gives a default entry for an unknown name, with a null pointer to member, so
        // every name used in a row needs its line here.
        const QMap<QString, Definicion> campos{
            {"FNombre", {&FichaAlumno::FNombre, FichaAlumno::CNombre}},
            {"FApellidos", {&FichaAlumno::FApellidos, FichaAlumno::CApellidos}},
            {"FDireccion", {&FichaAlumno::FDireccion, FichaAlumno::CDireccion}},
            {"FTelefono", {&FichaAlumno::FTelefono, FichaAlumno::CTelefono}},
            {"FCentro", {&FichaAlumno::FCentro, FichaAlumno::CCentro}},
            {"FCurso", {&FichaAlumno::FCurso, FichaAlumno::CCurso}},
            {"FFechaAlta", {&FichaAlumno::FFechaAlta, FichaAlumno::CFechaAlta}},
            {"FNivel", {&FichaAlumno::FNivel, FichaAlumno::CNivel}},
            {"FEjercicio", {&FichaAlumno::FEjercicio, FichaAlumno::CEjercicio}},
            {"FPrueba", {&FichaAlumno::FPrueba, FichaAlumno::CPrueba}},
            {"FContrasena", {&FichaAlumno::FContrasena, FichaAlumno::CContrasena}}};
        const Definicion d = campos.value(campo);
        // Checks the row itself first: an expected value typed with too few or too many blanks
        // fails here and not as a supposed error of the record.
        QCOMPARE(esperado.size(), d.posicion.Ancho);

        FichaAlumno ficha;
        ficha.*d.miembro = valor;
        const QByteArray bytes = ficha.Bytes();
        QCOMPARE(bytes.size(), kFicha);
        QCOMPARE(bytes.mid(d.posicion.Inicio, d.posicion.Ancho), esperado);
        // With the field under test blanked out again, the whole record must be blank. This
        // catches a value that spills into its neighbour, and also shows that fields never set are
        // written as blanks and not as zero bytes.
        QByteArray resto = bytes;
        resto.replace(d.posicion.Inicio, d.posicion.Ancho, QByteArray(d.posicion.Ancho, ' '));
        QCOMPARE(resto, QByteArray(kFicha, ' '));
        // What is read back is the padded text and not the value first assigned: \"abc\" returns
        // as \"abc\" and seven blanks. Code that compares or shows a field has to allow for this,
        // for instance with SinBlancos.
        QCOMPARE(FichaAlumno::DesdeBytes(bytes).*d.miembro, cp1252::Decodificar(esperado));
    }

    // The accepted ranges are level 1 to 30, exercise 1 to 3 and test 0 to 29. The rows stand at
    // the limits or one step beyond them, plus text that is no number.
    void danada_data() {
        QTest::addColumn<QString>("nivel");
        QTest::addColumn<QString>("ejercicio");
        QTest::addColumn<QString>("prueba");
        QTest::addColumn<bool>("danada");
        // Both styles of number have to be accepted: a new record starts at the left edge (\"1
        // \"), while stored progress has a blank in front (\" 30\").
        QTest::newRow("new record") << "1  " << "1 " << "0  " << false;
        QTest::newRow("course completed") << " 30" << " 3" << " 29" << false;
        QTest::newRow("level 0") << " 0 " << " 1" << "0  " << true;
        QTest::newRow("level 31") << " 31" << " 1" << "0  " << true;
        QTest::newRow("exercise 4") << " 5 " << " 4" << "0  " << true;
        QTest::newRow("exercise 0") << " 5 " << " 0" << "0  " << true;
        QTest::newRow("test 30") << " 30" << " 3" << " 30" << true;
        QTest::newRow("negative test") << " 30" << " 3" << "-1 " << true;
        QTest::newRow("blank level") << "   " << " 1" << "0  " << true;
        QTest::newRow("letters") << " 5x" << " 1" << "0  " << true;
        // Zero bytes must not pass for blanks nor for the digit 0, or a stretch of the file that
        // holds no record at all could be taken for a student.
        QTest::newRow("zero bytes") << QString(3, QChar(0)) << QString(2, QChar(0)) << QString(3, QChar(0)) << true;
    }
    void danada() {
        QFETCH(QString, nivel);
        QFETCH(QString, ejercicio);
        QFETCH(QString, prueba);
        QFETCH(bool, danada);
        FichaAlumno ficha = Alumno(1);
        ficha.FNivel = nivel;
        ficha.FEjercicio = ejercicio;
        ficha.FPrueba = prueba;
        // The record goes through its bytes before it is judged, so Danada sees the values as a
        // file would give them, cut and padded.
        QCOMPARE(FichaAlumno::DesdeBytes(ficha.Bytes()).Danada(), danada);
    }

    // Registration on a new folder: one record, the count, one verifier.
    void alta_en_carpeta_nueva() {
        ArchivoAlumnos archivo(dir_->path());
        // Without any files the count is 0 and not an error; otherwise the first registration on a
        // new folder could not go ahead.
        QCOMPARE(*archivo.LeerUltimo(), 0);
        const auto n = archivo.AltaFicha(Alumno(1), QStringLiteral("Secreta"));
        QVERIFY2(n, qPrintable(n.Error()));
        QCOMPARE(*n, 1);

        QCOMPARE(Leer(Ruta("Ultimo.dat")), QByteArray(" 1 \r\n"));
        const QByteArray lista = Leer(Ruta("Lista.rnd"));
        QCOMPARE(lista, Alumno(1).Bytes());
        // The 18 bytes from 243 to the end of the record: level 1 in three bytes, exercise 1 in
        // two, test 0 in three and ten blanks where the password would go.
        QCOMPARE(lista.mid(243, 18), QByteArray("1  1 0  ") + QByteArray(10, ' '));
        QCOMPARE(Leer(Ruta("Claves.rnd")).size(), kRanura);
        QVERIFY(!Leer(Ruta("Claves.rnd")).contains("Secreta"));

        QCOMPARE(*archivo.ComprobarContrasena(1, QStringLiteral("Secreta")), true);
        // The password is compared exactly: a change of case, a blank at the end and an empty
        // entry are each a plain \"no\" (false) and not an error.
        QCOMPARE(*archivo.ComprobarContrasena(1, QStringLiteral("secreta")), false);
        QCOMPARE(*archivo.ComprobarContrasena(1, QStringLiteral("Secreta ")), false);
        QCOMPARE(*archivo.ComprobarContrasena(1, QString()), false);
        // Checking a password, right or wrong, leaves a record that holds no clear password byte
        // for byte as it was.
        QCOMPARE(Leer(Ruta("Lista.rnd")), lista);
    }

    // A null QByteArray and an empty one are different cases here: the first leaves Ultimo.dat
    // out, the second writes it with no bytes. Both count as 0 only while there are no records;
    // once Lista.rnd holds bytes, taking them for 0 would let the next registration write over
    // students.
    void ultimo_lectura_data() {
        QTest::addColumn<QByteArray>("contenido");  // null: no Ultimo.dat
        QTest::addColumn<int>("bytesLista");        // -1: no Lista.rnd
        QTest::addColumn<int>("cuenta");            // -1: refused
        QTest::addColumn<QString>("nombrado");      // the file the message names
        QTest::newRow("new folder") << QByteArray() << -1 << 0 << "";
        QTest::newRow("empty record file") << QByteArray() << 0 << 0 << "";
        QTest::newRow("as the program writes it") << QByteArray(" 3 \r\n") << 3 * kFicha << 3 << "";
        QTest::newRow("no blanks") << QByteArray("3") << 3 * kFicha << 3 << "";
        // Blank lines before the number are skipped, and a count lower than the records present is
        // accepted, since a deletion leaves a stale record at the end.
        QTest::newRow("line ends first") << QByteArray("\r\n\r\n  2 \r\n") << 3 * kFicha << 2 << "";
        QTest::newRow("zero") << QByteArray(" 0 \r\n") << -1 << 0 << "";
        QTest::newRow("empty without records") << QByteArray("") << -1 << 0 << "";
        QTest::newRow("missing with records") << QByteArray() << 2 * kFicha << -1 << "Ultimo.dat";
        QTest::newRow("empty with records") << QByteArray("") << 2 * kFicha << -1 << "Ultimo.dat";
        QTest::newRow("missing with a partial record") << QByteArray() << 100 << -1 << "Ultimo.dat";
        QTest::newRow("not a number") << QByteArray("tres\r\n") << 3 * kFicha << -1 << "Ultimo.dat";
        QTest::newRow("negative") << QByteArray(" -1 \r\n") << 0 << -1 << "Ultimo.dat";
        QTest::newRow("number glued to text") << QByteArray(" 3x \r\n") << 3 * kFicha << -1 << "Ultimo.dat";
        // The largest count is 32767, so 32768 is refused as a bad Ultimo.dat, before its
        // comparison with the records can put the blame on Lista.rnd.
        QTest::newRow("beyond 16 bits") << QByteArray(" 32768 \r\n") << 0 << -1 << "Ultimo.dat";
        QTest::newRow("count beyond records") << QByteArray(" 3 \r\n") << 2 * kFicha << -1 << "Lista.rnd";
        // 3 * 261 - 1 = 782 bytes hold only two whole records, fewer than the count of 3. The
        // message names Lista.rnd because the number in Ultimo.dat is well formed.
        QTest::newRow("last record cut short") << QByteArray(" 3 \r\n") << 3 * kFicha - 1 << -1 << "Lista.rnd";
    }
    void ultimo_lectura() {
        QFETCH(QByteArray, contenido);
        QFETCH(int, bytesLista);
        QFETCH(int, cuenta);
        QFETCH(QString, nombrado);
        if (!contenido.isNull()) Escribir(Ruta("Ultimo.dat"), contenido);
        if (bytesLista >= 0) {
            // Whole records are added until there are enough bytes, then cut to the exact length:
            // for 100 bytes, one record of 261 is cut to 100. For 0 the loop does not run and an
            // empty file is written.
            QByteArray lista;
            while (lista.size() < bytesLista) lista += Alumno(1).Bytes();
            Escribir(Ruta("Lista.rnd"), lista.left(bytesLista));
        }
        const auto foto = Foto(dir_->path());
        ArchivoAlumnos archivo(dir_->path());
        const auto leida = archivo.LeerUltimo();
        if (cuenta >= 0) {
            QVERIFY2(leida, qPrintable(leida.Error()));
            QCOMPARE(*leida, cuenta);
            // Rows with a valid count end here; what follows applies only to the refused ones.
            return;
        }
        QVERIFY(!leida);
        QVERIFY2(leida.Error().contains(nombrado), qPrintable(leida.Error()));
        // Nothing is written while the count cannot be trusted.
        QVERIFY(!archivo.AltaFicha(Alumno(9), QStringLiteral("x")));
        // Position 1, level 2 and exercise 1 are all within range, so the count is the one reason
        // these calls have to refuse.
        QVERIFY(!archivo.BorrarFicha(1));
        QVERIFY(!archivo.GrabarProgreso(1, Alumno(1), {.Nivel = 2, .Ejercicio = 1, .Prueba = {}}));
        QVERIFY(!archivo.ComprobarContrasena(1, QStringLiteral("x")));
        QVERIFY(!archivo.LeerFichas());
        // The operation passes on the very message of the count, so the user is told which file is
        // at fault and not that student 1 does not exist.
        QCOMPARE(archivo.LeerFicha(1).Error(), leida.Error());
        QCOMPARE(Foto(dir_->path()), foto);
    }

    // Ultimo.dat exists but is a folder, so it cannot be read as a file. That must be an error and
    // not be treated like an absent file, and the registration must not replace the folder with a
    // new count.
    void ultimo_ilegible() {
        Montar(1);
        QFile::remove(Ruta("Ultimo.dat"));
        QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("Ultimo.dat")));
        const auto foto = Foto(dir_->path());
        ArchivoAlumnos archivo(dir_->path());
        const auto leida = archivo.LeerUltimo();
        QVERIFY(!leida);
        QVERIFY2(leida.Error().contains(QStringLiteral("Ultimo.dat")), qPrintable(leida.Error()));
        QVERIFY(!archivo.AltaFicha(Alumno(2), QStringLiteral("x")));
        QVERIFY(!archivo.BorrarFicha(1));
        QCOMPARE(Foto(dir_->path()), foto);
    }

    void ultimo_grabado_data() {
        QTest::addColumn<int>("cuenta");
        QTest::addColumn<QByteArray>("esperado");
        QTest::newRow("zero") << 0 << QByteArray(" 0 \r\n");
        QTest::newRow("three") << 3 << QByteArray(" 3 \r\n");
        QTest::newRow("twelve") << 12 << QByteArray(" 12 \r\n");
    }
    void ultimo_grabado() {
        QFETCH(int, cuenta);
        QFETCH(QByteArray, esperado);
        // Twelve records, so that 0, 3 and 12 are all allowed and 13 is the first count beyond
        // them. Their contents do not matter: only the length of the file limits the count.
        Escribir(Ruta("Lista.rnd"), QByteArray(12 * kFicha, ' '));
        // The starting value 7 is in none of the rows, so a GrabarUltimo that wrote nothing would
        // be noticed.
        Escribir(Ruta("Ultimo.dat"), " 7 \r\n");
        ArchivoAlumnos archivo(dir_->path());
        QVERIFY(archivo.GrabarUltimo(cuenta));
        QCOMPARE(Leer(Ruta("Ultimo.dat")), esperado);
        QCOMPARE(*archivo.LeerUltimo(), cuenta);
        // The temporary file of the atomic replacement is gone.
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), (QStringList{"Lista.rnd", "Ultimo.dat"}));
        // A count beyond the records is refused and changes nothing.
        QVERIFY(!archivo.GrabarUltimo(13));
        QVERIFY(!archivo.GrabarUltimo(-1));
        QCOMPARE(Leer(Ruta("Ultimo.dat")), esperado);
    }

    void progreso_data() {
        QTest::addColumn<int>("nivel");  // -1: unchanged
        QTest::addColumn<int>("ejercicio");
        QTest::addColumn<int>("prueba");
        QTest::addColumn<QByteArray>("esperado");  // FNivel, FEjercicio, FPrueba
        // The eight bytes read as \" 10\", \" 1\" and \"0  \": a stored number gets a blank in
        // front and is then padded to its field. The test number was not changed and keeps the
        // form it had from registration.
        QTest::newRow("level 10 exercise 1") << 10 << 1 << -1 << QByteArray(" 10 10  ");
        QTest::newRow("level 5 exercise 2") << 5 << 2 << -1 << QByteArray(" 5  20  ");
        // Only the test number is rewritten, as \" 1 \"; level and exercise keep \"1  \" and \"1
        // \" without the leading blank. The two forms show which fields were touched.
        QTest::newRow("first speed test") << -1 << -1 << 1 << QByteArray("1  1  1 ");
        QTest::newRow("test 7") << -1 << -1 << 7 << QByteArray("1  1  7 ");
        QTest::newRow("course completed") << 30 << 3 << 29 << QByteArray(" 30 3 29");
    }
    void progreso() {
        QFETCH(int, nivel);
        QFETCH(int, ejercicio);
        QFETCH(int, prueba);
        QFETCH(QByteArray, esperado);
        Montar(2);
        ArchivoAlumnos archivo(dir_->path());
        const FichaAlumno seleccionada = *archivo.LeerFicha(2);
        CambioProgreso cambios;
        // A field left unset in CambioProgreso means \"keep what the record has\", so -1 must not
        // be passed on as a value; progreso_rechazado does pass it, and it is refused.
        if (nivel >= 0) cambios.Nivel = nivel;
        if (ejercicio >= 0) cambios.Ejercicio = ejercicio;
        if (prueba >= 0) cambios.Prueba = prueba;
        const QByteArray antes = Leer(Ruta("Lista.rnd"));
        const auto grabado = archivo.GrabarProgreso(2, seleccionada, cambios);
        QVERIFY2(grabado, qPrintable(grabado.Error()));

        QByteArray previsto = antes;
        // Student 2 starts at 261, so his progress is at 261 + 243 = 504. Everything outside these
        // eight bytes has to stay the same, student 1 included.
        previsto.replace(kFicha + 243, 8, esperado);
        QCOMPARE(Leer(Ruta("Lista.rnd")), previsto);
        const FichaAlumno leida = *archivo.LeerFicha(2);
        QCOMPARE(leida.Nivel(), nivel >= 0 ? nivel : 1);
        QCOMPARE(leida.Ejercicio(), ejercicio >= 0 ? ejercicio : 1);
        QCOMPARE(leida.Prueba(), prueba >= 0 ? prueba : 0);
        QVERIFY(!leida.Danada());
    }

    // One value is out of range in each row while the other two are valid. The change is refused
    // as a whole, so a valid level is not stored next to a refused exercise.
    void progreso_rechazado_data() {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<int>("ejercicio");
        QTest::addColumn<int>("prueba");
        QTest::newRow("level 31") << 31 << 1 << 0;
        QTest::newRow("level 0") << 0 << 1 << 0;
        QTest::newRow("exercise 4") << 1 << 4 << 0;
        QTest::newRow("test 30") << 30 << 3 << 30;
        QTest::newRow("negative test") << 30 << 3 << -1;
    }
    void progreso_rechazado() {
        QFETCH(int, nivel);
        QFETCH(int, ejercicio);
        QFETCH(int, prueba);
        Montar(1);
        const auto foto = Foto(dir_->path());
        ArchivoAlumnos archivo(dir_->path());
        QVERIFY(!archivo.GrabarProgreso(1, Alumno(1), {.Nivel = nivel, .Ejercicio = ejercicio, .Prueba = prueba}));
        QCOMPARE(Foto(dir_->path()), foto);
    }

    // The student selected in the list has moved up since: the record in his
    // old place belongs to someone else and is left alone.
    void progreso_de_otro_alumno() {
        // After student 1 is deleted, position 2 still exists but holds student 3, while
        // seleccionada is the record of student 2. The number alone would pass, so GrabarProgreso
        // has to compare the stored record with the one selected.
        Montar(3);
        ArchivoAlumnos archivo(dir_->path());
        const FichaAlumno seleccionada = *archivo.LeerFicha(2);
        QVERIFY(archivo.BorrarFicha(1));
        const auto foto = Foto(dir_->path());
        const auto grabado = archivo.GrabarProgreso(2, seleccionada, {.Nivel = 4, .Ejercicio = 2, .Prueba = {}});
        QVERIFY(!grabado);
        QVERIFY(grabado.Error().contains(QStringLiteral("Lista.rnd")));
        QCOMPARE(Foto(dir_->path()), foto);
    }

    // Covers a deletion with students on both sides, one where all the others move, one where
    // nobody has to move and one that leaves the list empty.
    void borrar_data() {
        QTest::addColumn<int>("cuenta");
        QTest::addColumn<int>("n");
        QTest::newRow("student 2 of 4") << 4 << 2;
        QTest::newRow("first of 4") << 4 << 1;
        QTest::newRow("last of 4") << 4 << 4;
        QTest::newRow("the only one") << 1 << 1;
    }
    // The expected files are worked out from the bytes before the deletion and not read through
    // the class under test.
    void borrar() {
        QFETCH(int, cuenta);
        QFETCH(int, n);
        Montar(cuenta);
        const QByteArray lista = Leer(Ruta("Lista.rnd"));
        const QByteArray claves = Leer(Ruta("Claves.rnd"));
        ArchivoAlumnos archivo(dir_->path());
        const auto borrado = archivo.BorrarFicha(n);
        QVERIFY2(borrado, qPrintable(borrado.Error()));

        QCOMPARE(Leer(Ruta("Ultimo.dat")), QByteArray(" ") + QByteArray::number(cuenta - 1) + " \r\n");
        // Later students move one place down; the last record and slot stay
        // behind as stale copies and the files keep their length.
        const QByteArray previstaLista = lista.left((n - 1) * kFicha) + lista.mid(n * kFicha) + lista.right(kFicha);
        // The slots have to make the same move as the records. For n = 2 of 4 both files end as 1,
        // 3, 4, 4 with a count of 3; if only the records moved, positions 2 and 3 would have slots
        // made for other students.
        const QByteArray previstasClaves =
            claves.left((n - 1) * kRanura) + claves.mid(n * kRanura) + claves.right(kRanura);
        QCOMPARE(Leer(Ruta("Lista.rnd")), previstaLista);
        QCOMPARE(Leer(Ruta("Claves.rnd")), previstasClaves);
        QCOMPARE(archivo.LeerFichas()->size(), cuenta - 1);

        // The verifiers moved with their students.
        for (int i = n; i < cuenta; ++i)
            QVERIFY2(*archivo.ComprobarContrasena(i, Clave(i + 1)), qPrintable(QString::number(i)));
        // The deleted student's password must not open the place he had. If he was the last one,
        // that place is no longer in the list and there is nothing to ask.
        if (n < cuenta) QCOMPARE(*archivo.ComprobarContrasena(n, Clave(n)), false);
        // The bytes of the last record are still in the file, but the count decides what exists,
        // so that position has to be refused.
        QVERIFY(!archivo.LeerFicha(cuenta));
    }

    // Deleting student 2 of 4 leaves 1, 3, 4, 4 with a count of 3. The new student gets position 4
    // and replaces the stale record and slot there, so the files stay at four entries and do not
    // grow to five.
    void alta_sobre_ficha_sobrante() {
        Montar(4);
        ArchivoAlumnos archivo(dir_->path());
        QVERIFY(archivo.BorrarFicha(2));
        const auto n = archivo.AltaFicha(Alumno(5), QStringLiteral("nueva"));
        QVERIFY2(n, qPrintable(n.Error()));
        QCOMPARE(*n, 4);
        QCOMPARE(Leer(Ruta("Ultimo.dat")), QByteArray(" 4 \r\n"));
        const QByteArray lista = Leer(Ruta("Lista.rnd"));
        QCOMPARE(lista.size(), 4 * kFicha);
        QCOMPARE(lista.mid(3 * kFicha), Alumno(5).Bytes());
        QCOMPARE(Leer(Ruta("Claves.rnd")).size(), 4 * kRanura);
        QCOMPARE(*archivo.ComprobarContrasena(4, QStringLiteral("nueva")), true);
        // The slot replaced was a copy of student 4's. If it had survived, his password would open
        // the new student's record.
        QCOMPARE(*archivo.ComprobarContrasena(4, Clave(4)), false);
    }

    // Positions count from 1, so 0 and 3 are the nearest ones outside a list of two.
    void borrar_fuera_de_lista() {
        Montar(2);
        const auto foto = Foto(dir_->path());
        ArchivoAlumnos archivo(dir_->path());
        QVERIFY(!archivo.BorrarFicha(0));
        QVERIFY(!archivo.BorrarFicha(3));
        QCOMPARE(Foto(dir_->path()), foto);
    }

    // 32767 records of 261 bytes make a file of 8,552,187 bytes. It is filled with copies of one
    // record and has no verifiers, since only the count and the length matter for the limit.
    void lleno() {
        QByteArray lista;
        lista.reserve(ArchivoAlumnos::MaximoAlumnos * kFicha);
        const QByteArray ficha = Alumno(1).Bytes();
        for (int i = 0; i < ArchivoAlumnos::MaximoAlumnos; ++i) lista += ficha;
        Escribir(Ruta("Lista.rnd"), lista);
        ArchivoAlumnos archivo(dir_->path());
        QVERIFY(archivo.GrabarUltimo(ArchivoAlumnos::MaximoAlumnos));
        QCOMPARE(Leer(Ruta("Ultimo.dat")), QByteArray(" 32767 \r\n"));
        QCOMPARE(archivo.LeerFichas()->size(), ArchivoAlumnos::MaximoAlumnos);

        const auto foto = Foto(dir_->path());
        const auto alta = archivo.AltaFicha(Alumno(2), QStringLiteral("x"));
        QVERIFY(!alta);
        // The message has to give both the limit and the file, so that the user can tell a full
        // list from a disk error.
        QVERIFY2(alta.Error().contains(QStringLiteral("32767")) && alta.Error().contains(QStringLiteral("Lista.rnd")),
                 qPrintable(alta.Error()));
        QCOMPARE(Foto(dir_->path()), foto);
    }

    // The same ArchivoAlumnos first sees an empty folder and then three students written behind
    // its back. It must therefore read the files at each call and not keep what it saw when it was
    // made.
    void leer_fichas() {
        ArchivoAlumnos archivo(dir_->path());
        QVERIFY(archivo.LeerFichas()->isEmpty());
        Montar(3);
        const auto fichas = archivo.LeerFichas();
        QVERIFY(fichas);
        QCOMPARE(fichas->size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(fichas->at(i).Bytes(), Alumno(i + 1).Bytes());
            QCOMPARE(archivo.LeerFicha(i + 1)->Bytes(), Alumno(i + 1).Bytes());
        }
        // The list position is 0-based while students count from 1, so at(1) is Alumno2. The field
        // comes padded to 16 characters and SinBlancos takes the padding off.
        QCOMPARE(FichaAlumno::SinBlancos(fichas->at(1).FNombre), QStringLiteral("Alumno2"));
        const auto fuera = archivo.LeerFicha(4);
        QVERIFY(!fuera);
        QVERIFY(fuera.Error().contains(QStringLiteral("Lista.rnd")));
    }

    // The stored field is padded to ten characters, so \"abc \" could match if the padding were
    // compared carelessly. It has to be refused, as a verifier would refuse it.
    void contrasena_antigua_data() {
        QTest::addColumn<QString>("tecleada");
        QTest::addColumn<bool>("abre");
        QTest::newRow("exactly the password") << "abc" << true;
        QTest::newRow("followed by a blank") << "abc " << false;
        QTest::newRow("capitals") << "ABC" << false;
        QTest::newRow("one capital") << "Abc" << false;
        QTest::newRow("shorter") << "ab" << false;
        QTest::newRow("empty") << "" << false;
    }
    void contrasena_antigua() {
        QFETCH(QString, tecleada);
        QFETCH(bool, abre);
        MontarAntigua(QStringLiteral("abc"));
        // Confirms the starting point: the password really lies in clear at byte 251 of the
        // record, so its later absence means something.
        QCOMPARE(Leer(Ruta("Lista.rnd")).mid(251), QByteArray("abc       "));
        ArchivoAlumnos archivo(dir_->path());
        const auto abierta = archivo.ComprobarContrasena(1, tecleada);
        QVERIFY2(abierta, qPrintable(abierta.Error()));
        QCOMPARE(*abierta, abre);
        // Migrated at the first check, right or wrong: the record keeps
        // everything but the password, which now lives only as a verifier.
        if (tecleada.isEmpty()) return;  // refused before any file is read
        const QByteArray lista = Leer(Ruta("Lista.rnd"));
        // Alumno(1) has no password, so equality with its bytes says two things at once: the
        // password field is blank and no other field changed.
        QCOMPARE(lista, Alumno(1).Bytes());
        QCOMPARE(lista.mid(251), QByteArray(10, ' '));
        QVERIFY(!Leer(Ruta("Claves.rnd")).contains("abc"));
        // This second check can only go by the verifier, since the record no longer holds the
        // password. The answers must be the same as before the change, case included.
        QCOMPARE(*archivo.ComprobarContrasena(1, QStringLiteral("abc")), true);
        QCOMPARE(*archivo.ComprobarContrasena(1, QStringLiteral("ABC")), false);
    }

    // A file that is not a student file is refused as damaged at start, in
    // a moment and with nothing written, whatever its size or count: its
    // "passwords" are never hashed.
    void no_es_de_alumnos_data() {
        QTest::addColumn<QByteArray>("lista");
        QTest::addColumn<int>("cuenta");
        QTest::addColumn<int>("ficha");  // the record named as not well formed
        QByteArray ruido(2 << 20, Qt::Uninitialized);
        quint32 semilla = 12345;
        // A fixed seed makes the noise the same in every run, so a failure can be repeated. The
        // multiplication wraps in unsigned 32-bit arithmetic, and the top byte of each state is
        // the one used.
        for (char& c : ruido) c = char((semilla = semilla * 1103515245u + 12345u) >> 24);
        QTest::newRow("2 MB of noise, full count") << ruido << 32767 << 1;
        QTest::newRow("noise, count 1") << ruido.left(kFicha) << 1 << 1;
        QByteArray texto(kFicha, 'Z');
        QTest::newRow("text without progress numbers") << texto << 1 << 1;
        // Record 1 is well formed and only record 2 has a tab in its password, so the check has to
        // go on past the first record and name the right one.
        FichaAlumno control = Alumno(2);
        control.FContrasena = QStringLiteral("ab\tc");
        QTest::newRow("control character in a password") << Alumno(1).Bytes() + control.Bytes() << 2 << 2;
        // Here the password is ordinary text and only the level is wrong, so a check that looked
        // just at the password would let the record through.
        FichaAlumno nivel = Alumno(1);
        nivel.FContrasena = QStringLiteral("abc");
        nivel.FNivel = QStringLiteral(" 31");
        QTest::newRow("level outside the course") << nivel.Bytes() << 1 << 1;
    }
    void no_es_de_alumnos() {
        QFETCH(QByteArray, lista);
        QFETCH(int, cuenta);
        QFETCH(int, ficha);
        // The file must hold as many records as the count says, or it would be refused for being
        // short and not for its contents. For the count of 32767, 8,552,187 / 2,097,152 gives 4,
        // plus 1 makes five copies of the noise.
        if (lista.size() < qint64(cuenta) * kFicha) lista = lista.repeated(int(qint64(cuenta) * kFicha / lista.size()) + 1);
        Escribir(Ruta("Lista.rnd"), lista);
        Escribir(Ruta("Ultimo.dat"), QByteArray(" ") + QByteArray::number(cuenta) + " \r\n");
        const auto antes = Foto(dir_->path());
        ArchivoAlumnos archivo(dir_->path());
        QElapsedTimer reloj;
        reloj.start();
        int avisos = 0;
        // Counts the progress notices. With avisos at 0 at the end, the damage was found before
        // the first notice; a revision that converted records as it went would have reported some.
        const auto revisado = archivo.Revisar([&](int, int) { return ++avisos, true; });
        QVERIFY(!revisado);
        QVERIFY(reloj.elapsed() < 20'000);
        QCOMPARE(avisos, 0);
        // The blank after the number keeps \"ficha 1 \" from matching a message about record 12 or
        // 100.
        for (const QString& parte : {QStringLiteral("dañado"), QStringLiteral("ficha %1 ").arg(ficha),
                                     QDir::toNativeSeparators(Ruta("Lista.rnd"))})
            QVERIFY2(revisado.Error().contains(parte), qPrintable(revisado.Error()));
        QCOMPARE(Foto(dir_->path()), antes);
    }

    // The copy of the record taken at selection still holds the old clear
    // password; storing progress must not bring it back.
    void progreso_tras_migrar() {
        MontarAntigua(QStringLiteral("abc"));
        ArchivoAlumnos archivo(dir_->path());
        // Read before the password check, so this copy still has \"abc\" in FContrasena while the
        // stored record loses it one line later. GrabarProgreso must still take both for the same
        // student, and must write only the progress.
        const FichaAlumno seleccionada = *archivo.LeerFicha(1);
        QVERIFY(*archivo.ComprobarContrasena(1, QStringLiteral("abc")));
        QVERIFY(archivo.GrabarProgreso(1, seleccionada, {.Nivel = 1, .Ejercicio = 2, .Prueba = {}}));
        const QByteArray lista = Leer(Ruta("Lista.rnd"));
        QCOMPARE(lista.mid(243), QByteArray(" 1  20  ") + QByteArray(10, ' '));
    }

    // Claves.rnd out of step with Lista.rnd (a crash, a copy of one file only):
    // a slot counts only for the student it was made for, and a student with
    // no slot of his own is told that the password cannot be checked.
    void ranuras_desfasadas_data() {
        QTest::addColumn<QList<int>>("registros");  // student at each position
        QTest::addColumn<QList<int>>("ranuras");    // student of each slot, 0 empty
        QTest::addColumn<QList<int>>("abre");       // whose password opens each position, 0 cannot be checked
        // The swapped slots are made for each other's students, so neither of the two positions
        // can be checked. Position 3 is not affected by the disorder.
        QTest::newRow("two slots swapped") << QList<int>{1, 2, 3} << QList<int>{2, 1, 3} << QList<int>{0, 0, 3};
        // The repeated last record with a count of 4 is the mark of a deletion that stopped
        // halfway. The first operation has to finish it, moving the slots and lowering the count,
        // so three positions remain and each opens with its own student's password.
        QTest::newRow("deletion stopped before the slots moved, finished at once")
            << QList<int>{2, 3, 4, 4} << QList<int>{1, 2, 3, 4} << QList<int>{2, 3, 4};
        QTest::newRow("stale slot of another student")
            << QList<int>{1, 2, 3} << QList<int>{1, 2, 1} << QList<int>{1, 2, 0};
        QTest::newRow("empty slot") << QList<int>{1, 2} << QList<int>{0, 2} << QList<int>{0, 2};
        // Position 2 lies beyond the end of Claves.rnd; this has to give the same answer as an
        // empty slot, not a read error.
        QTest::newRow("slot file too short") << QList<int>{1, 2} << QList<int>{1} << QList<int>{1, 0};
    }
    void ranuras_desfasadas() {
        QFETCH(QList<int>, registros);
        QFETCH(QList<int>, ranuras);
        QFETCH(QList<int>, abre);
        Montar(registros, ranuras, registros.size());
        ArchivoAlumnos archivo(dir_->path());
        for (int i = 1; i <= abre.size(); ++i)
            for (int k = 1; k <= kAlumnosFijos; ++k) {
                const QString caso = QStringLiteral("position %1, password of student %2").arg(i).arg(k);
                const auto abierta = archivo.ComprobarContrasena(i, Clave(k));
                if (abre[i - 1] == 0) {
                    QVERIFY2(!abierta, qPrintable(caso));
                    QCOMPARE(abierta.Error(), ArchivoAlumnos::TextoNoComprobable());
                    continue;
                }
                QVERIFY2(abierta, qPrintable(abierta.Error()));
                QVERIFY2(*abierta == (abre[i - 1] == k), qPrintable(caso));
            }
        // Only the row with the interrupted deletion lists fewer positions than records: its count
        // has to be down from 4 to 3 by now.
        QCOMPARE(*archivo.LeerUltimo(), abre.size());
    }

    // A legacy record behind a stale slot opens with its own password only.
    void contrasena_antigua_tras_ranura_ajena() {
        // Position 2 gets the slot of student 1, and its record is then replaced by one with the
        // password \"xyz\" in clear. The foreign slot must neither open the record nor stop the
        // change to a verifier.
        Montar({1, 2}, {1, 1}, 2);
        FichaAlumno antigua = Alumno(2);
        antigua.FContrasena = QStringLiteral("xyz");
        QFile lista(Ruta("Lista.rnd"));
        // ReadWrite keeps the existing contents; opening for writing only would empty the file and
        // lose record 1.
        QVERIFY(lista.open(QIODevice::ReadWrite) && lista.seek(kFicha));
        lista.write(antigua.Bytes());
        lista.close();
        ArchivoAlumnos archivo(dir_->path());
        QCOMPARE(*archivo.ComprobarContrasena(2, Clave(1)), false);
        QCOMPARE(*archivo.ComprobarContrasena(2, QStringLiteral("xyz")), true);
        QCOMPARE(*archivo.ComprobarContrasena(1, Clave(1)), true);
        // The password field of record 2, at 261 + 251 = 512, is blank again: the clear password
        // has been replaced by a verifier in the slot that was not his.
        QCOMPARE(Leer(Ruta("Lista.rnd")).mid(kFicha + 251), QByteArray(10, ' '));
    }

    // The card saves new personal data and a new password; progress stays.
    void ficha_grabada() {
        Montar(2);
        ArchivoAlumnos archivo(dir_->path());
        // Progress is moved away from its starting values first, so that a GrabarFicha that reset
        // it would show.
        QVERIFY(archivo.GrabarProgreso(2, Alumno(2), {.Nivel = 7, .Ejercicio = 2, .Prueba = {}}));
        const QByteArray antes = Leer(Ruta("Lista.rnd"));
        const FichaAlumno leida = *archivo.LeerFicha(2);
        FichaAlumno ficha = leida;
        ficha.FTelefono = QStringLiteral("600 11 22 33");
        // The new password travels only as the last argument. Text in FContrasena must not reach
        // the file, as the ten blanks checked below confirm.
        ficha.FContrasena = QStringLiteral("no se guarda");
        const auto grabada = archivo.GrabarFicha(2, leida, ficha, QStringLiteral("Nueva"));
        QVERIFY2(grabada, qPrintable(grabada.Error()));

        const QByteArray lista = Leer(Ruta("Lista.rnd"));
        QCOMPARE(lista.left(kFicha), antes.left(kFicha));
        // The telephone field starts at byte 130 of the record and is 16 wide: twelve characters
        // and four blanks.
        QCOMPARE(lista.mid(kFicha + 130, 16), QByteArray("600 11 22 33    "));
        QCOMPARE(lista.mid(kFicha + 243), QByteArray(" 7  20  ") + QByteArray(10, ' '));
        QCOMPARE(*archivo.ComprobarContrasena(2, QStringLiteral("Nueva")), true);
        QCOMPARE(*archivo.ComprobarContrasena(2, Clave(2)), false);

        // Interrupted after the verifier but before the record: the old record
        // still opens with the old password only.
        Escribir(Ruta("Lista.rnd"), antes);
        QCOMPARE(*archivo.ComprobarContrasena(2, Clave(2)), true);
        QCOMPARE(*archivo.ComprobarContrasena(2, QStringLiteral("Nueva")), false);
    }
    // A count file is a few bytes: one whose number starts far into it is
    // damage, not a smaller count, and nothing is written over it.
    void ultimo_demasiado_largo() {
        Montar(3);
        // A reader that stopped after 4096 bytes would see 4095 blanks and a \"1\", and take a
        // count of 1 for a list of three. The next registration would then write over student 2.
        Escribir(Ruta("Ultimo.dat"), QByteArray(4095, ' ') + "1000 \r\n");
        const auto foto = Foto(dir_->path());
        ArchivoAlumnos archivo(dir_->path());
        const auto leida = archivo.LeerUltimo();
        // The value is taken out only when there is one, since leida holds an error when the test
        // goes well.
        QVERIFY2(!leida, qPrintable(QString::number(leida.Correcto() ? *leida : -1)));
        QVERIFY2(leida.Error().contains(QStringLiteral("Ultimo.dat")), qPrintable(leida.Error()));
        QVERIFY(!archivo.AltaFicha(Alumno(4), Clave(4)));
        QCOMPARE(Foto(dir_->path()), foto);
    }

    // A deletion of student 1 of 3 interrupted after moving the records (the
    // slots not moved, the count not lowered), then logins and deletions in
    // every order: each answer and the files at the end are those of the same
    // steps after the finished deletion.
    void borrado_interrumpido_data() {
        QTest::addColumn<QString>("pasos");  // E n: log in at n; B n: delete n
        for (const QString borrado : {"B1", "B2"}) {
            QStringList pasos{"E1", "E2", borrado};
            // next_permutation visits every order only when it starts from the lowest one, so the
            // steps are sorted first. Three different steps give 6 orders, and the two deletions
            // make 12 rows.
            std::sort(pasos.begin(), pasos.end());
            do QTest::newRow(qPrintable(pasos.join(' '))) << pasos.join(' ');
            while (std::next_permutation(pasos.begin(), pasos.end()));
        }
    }
    void borrado_interrumpido() {
        QFETCH(QString, pasos);
        // Does the same steps on one of two starting points and returns a diary of every answer
        // and of the final list. The records are 2, 3, 3 in both; only the slots and the count
        // tell the interrupted deletion from the finished one.
        const auto recorrer = [&](bool interrumpido) {
            if (interrumpido) Montar({2, 3, 3}, {1, 2, 3}, 3);
            else Montar({2, 3, 3}, {2, 3, 3}, 2);
            ArchivoAlumnos archivo(dir_->path());
            // Which student a position holds, by its record.
            const auto alumno = [&](int n) {
                const auto ficha = archivo.LeerFicha(n);
                // Gives 0 when the position cannot be read or holds no known student. That
                // happens, for example, at position 2 after a deletion has left one student; the
                // password tried is then Clave(0), which is nobody's.
                for (int k = 1; ficha && k <= kAlumnosFijos; ++k)
                    if (ficha->Bytes() == Alumno(k).Bytes()) return k;
                return 0;
            };
            QStringList diario;
            for (const QString& paso : pasos.split(' ')) {
                const int n = paso.mid(1).toInt();
                if (paso[0] == 'B') {
                    // A refusal is written down and not treated as a failure: what matters is that
                    // both starting points refuse or accept the same step.
                    diario << paso + (archivo.BorrarFicha(n) ? " hecho" : " rechazado");
                    continue;
                }
                const int k = alumno(n);
                const auto abierta = archivo.ComprobarContrasena(n, Clave(k));
                diario << paso + QStringLiteral(" alumno %1 ").arg(k) +
                              (!abierta ? QStringLiteral("sin comprobar") : *abierta ? "abre" : "no abre");
            }
            const int cuenta = archivo.LeerUltimo().Correcto() ? *archivo.LeerUltimo() : -1;
            diario << QStringLiteral("cuenta %1").arg(cuenta);
            // After the steps, each remaining student has to get in with his own password; a count
            // that cannot be read gives -1 and skips the loop, which would still show in the
            // diary.
            for (int n = 1; n <= cuenta; ++n) {
                const int k = alumno(n);
                const auto abierta = archivo.ComprobarContrasena(n, Clave(k));
                diario << QStringLiteral("%1: alumno %2 ").arg(n).arg(k) + (abierta && *abierta ? "abre" : "cerrado");
            }
            return diario;
        };
        const QStringList terminado = recorrer(false);
        // Gives the second run an empty folder, so nothing left by the first can take part.
        // recorrer reads dir_ at each call and so works in the new one.
        init();
        QCOMPARE(recorrer(true), terminado);
    }

    // A verifier whose cost is not the one this program writes is damaged:
    // refused before hashing (one with a million passes would keep the list
    // waiting for minutes), and said so.
    void verificador_ajeno_data() {
        // One row is too slow, one too large and one too cheap: the cost has to be exactly the
        // program's own, not merely below a ceiling.
        QTest::addColumn<QByteArray>("parametros");
        QTest::newRow("a million passes") << QByteArray("m=65536,t=1000000,p=1");
        QTest::newRow("4 GiB of memory") << QByteArray("m=4194304,t=2,p=1");
        QTest::newRow("cheaper than ours") << QByteArray("m=8,t=1,p=1");
    }
    void verificador_ajeno() {
        QFETCH(QByteArray, parametros);
        const QByteArray nuestro = verificadores_[0];
        QByteArray ajeno = nuestro;
        // Replaces only the stretch from \"m=\" up to the next '$', so the rest of the verifier
        // keeps its form and the cost is what sets it apart.
        const qsizetype inicio = ajeno.indexOf("m=");
        ajeno.replace(inicio, ajeno.indexOf('$', inicio) - inicio, parametros);
        const QByteArray registro = Alumno(1).Bytes();
        Escribir(Ruta("Lista.rnd"), registro);
        // The slot is made for this very record, so it cannot be passed over as another student's,
        // and the record has no clear password to fall back on.
        Escribir(Ruta("Claves.rnd"), Verificadores::Ranura(registro, ajeno));
        Escribir(Ruta("Ultimo.dat"), " 1 \r\n");
        const QString carpeta = dir_->path();
        const SalidaHijo salida = EnHijo(
            [&] {
                const auto abierta = ArchivoAlumnos(carpeta).ComprobarContrasena(1, Clave(1));
                return abierta ? QStringLiteral("comprobada") : abierta.Error();
            },
            20);
        // Looked at before the text, because a check that ran out of time has no answer to
        // compare.
        QVERIFY2(salida.termino, "the check did not end in 20 seconds");
        QVERIFY2(salida.texto.startsWith(QStringLiteral("No se puede comprobar la contraseña de este alumno")),
                 qPrintable(salida.texto));
    }

    // A FIFO (or a folder) under any of the three names: a message naming it,
    // never a hang, and nothing written.
    void archivo_no_regular_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("fifo");
        for (const char* nombre : {"Ultimo.dat", "Lista.rnd", "Claves.rnd"}) {
            QTest::newRow(qPrintable(QStringLiteral("FIFO %1").arg(nombre))) << QString(nombre) << true;
            QTest::newRow(qPrintable(QStringLiteral("folder %1").arg(nombre))) << QString(nombre) << false;
        }
    }
    void archivo_no_regular() {
        QFETCH(QString, nombre);
        QFETCH(bool, fifo);
        Montar(2);
        const QString ruta = dir_->filePath(nombre);
        // mkfifo and mkdir both fail if the name is taken, so the regular file written by Montar
        // has to go first.
        QFile::remove(ruta);
        // Opening a FIFO to read normally blocks until somebody opens it to write, and here nobody
        // does. That is why the operations run under a time limit.
        if (fifo) QCOMPARE(::mkfifo(QFile::encodeName(ruta).constData(), 0600), 0);
        else QVERIFY(QDir(dir_->path()).mkdir(nombre));
        const QString carpeta = dir_->path();
        const SalidaHijo salida = EnHijo(
            [&] {
                // Three operations that need different files: the list reads the count and the
                // records, the password check also reads the verifiers, and the registration
                // writes to all three.
                ArchivoAlumnos archivo(carpeta);
                QStringList errores;
                const auto fichas = archivo.LeerFichas();
                errores << (fichas ? QStringLiteral("leidas") : fichas.Error());
                const auto abierta = archivo.ComprobarContrasena(1, Clave(1));
                errores << (abierta ? QStringLiteral("comprobada") : abierta.Error());
                const auto alta = archivo.AltaFicha(Alumno(3), Clave(3));
                errores << (alta ? QStringLiteral("alta") : alta.Error());
                // One answer to a line, in a fixed order, so the messages themselves must not
                // contain line breaks; the size check after the split would notice it.
                return errores.join('\n');
            },
            20);
        QVERIFY2(salida.termino, "an operation hung on the file");
        // Each operation that needs the file says which one it could not use.
        const QStringList errores = salida.texto.split('\n');
        QCOMPARE(errores.size(), 3);
        const int desde = nombre == "Claves.rnd" ? 1 : 0;  // the list does not read the verifiers
        for (int i = desde; i < errores.size(); ++i)
            QVERIFY2(errores[i].contains(QDir::toNativeSeparators(ruta)), qPrintable(errores[i]));
        // The FIFO or folder is still there: no operation has put a regular file in its place.
        QCOMPARE(QFileInfo(ruta).isFile(), false);
    }
};

// Supplies main with a QCoreApplication, so the tests run without a display. The .moc file has to
// be included below because the class with Q_OBJECT is declared in this .cpp and not in a header.
QTEST_GUILESS_MAIN(tst_archivo_alumnos)
#include "tst_archivo_alumnos.moc"
