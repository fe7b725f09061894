#include "content/Contenido.h"
#include "session/Locucion.h"
#include "session/Sesion.h"
#include "tests/support/Archivos.h"
#include "tests/support/BancoRegistro.h"
#include "tests/support/FalloEscritura.h"

#include <QtTest>

namespace {

// A student chosen in the list, as the list leaves the session, with the
// steps set aside in a file of the test's own "account".
struct BancoSesion : BancoRegistro {
    QTemporaryDir cuenta;
    QString apartado = cuenta.filePath(QStringLiteral("datos/progresos.json"));

    int Elegir(const QString& nombre) {
        const int n = Alta(nombre, QStringLiteral("Ruiz"), QStringLiteral("clave"));
        const FichaAlumno ficha = *Archivo().LeerFicha(n);
        sesion.Seleccionar(n, &ficha);
        return n;
    }
    QString Progreso(int n) {
        const FichaAlumno f = *Archivo().LeerFicha(n);
        return FichaAlumno::SinBlancos(f.FNivel) + QLatin1Char('/') + FichaAlumno::SinBlancos(f.FEjercicio);
    }
    // A course step whose write to the student file really fails, as a full
    // disk refuses it; the file of this account still takes it.
    bool GrabarSinDisco(const CambioProgreso& cambios) {
        FalloEscritura::Armar(1);
        const bool grabado = sesion.GrabarProgreso(cambios);
        FalloEscritura::Desarmar();
        return grabado;
    }
};

}  // namespace

class tst_sesion : public QObject {
    Q_OBJECT
private slots:
    // A step the disk refuses is set aside, told once, joined by the next
    // step of the same student, and written when the retry finds the disk
    // back; nothing is written meanwhile and nothing is told again.
    void progresoApartado() {
        BancoSesion b;
        QVERIFY(b.sesion.UsarApartado(b.apartado));
        const int n = b.Elegir(QStringLiteral("Ana"));
        const QByteArray antes = b.Leer("Lista.rnd");

        QVERIFY(!b.GrabarSinDisco(CambioProgreso{1, 2, {}}));
        QCOMPARE(b.Leer("Lista.rnd"), antes);
        QCOMPARE(b.escritorio.mensajes.size(), 1);
        QCOMPARE(b.escritorio.mensajes[0].titulo, "Lista de alumnos");
        // One thing for the student to do, at the end.
        QVERIFY2(b.escritorio.mensajes[0].texto.contains(QStringLiteral("se guarda de momento en este equipo")) &&
                     b.escritorio.mensajes[0].texto.endsWith(QStringLiteral(". Avisa a tu profesor o profesora.")),
                 qPrintable(b.escritorio.mensajes[0].texto));
        QVERIFY(QFile::exists(b.apartado));

        QVERIFY(!b.GrabarSinDisco(CambioProgreso{1, 3, {}}));
        QCOMPARE(b.escritorio.mensajes.size(), 1);
        QCOMPARE(b.sesion.Apartados().Pendientes().size(), 1);
        QCOMPARE(b.sesion.Apartados().Pendientes()[0].cambios.Ejercicio, 3);

        b.sesion.GuardarApartados();
        QCOMPARE(b.Progreso(n), "1/3");
        QVERIFY(b.sesion.Apartados().Vacio());
        QVERIFY(!QFile::exists(b.apartado));
        QCOMPARE(b.escritorio.mensajes.size(), 1);

        // Told again for the next trouble, since the last one passed.
        QVERIFY(!b.GrabarSinDisco(CambioProgreso{2, 1, {}}));
        QCOMPARE(b.escritorio.mensajes.size(), 2);
        QVERIFY(b.sesion.GrabarProgreso(CambioProgreso{{}, 2, {}}));  // the waiting step goes with it
        QCOMPARE(b.Progreso(n), "2/2");
        QVERIFY(!QFile::exists(b.apartado));
    }

    // Steps an earlier run left in the file of this account are written when
    // the next run starts; one whose record now holds another student is
    // lost, and said so, without touching that student.
    void apartadoDeOtraVez() {
        BancoSesion antes;
        QVERIFY(antes.sesion.UsarApartado(antes.apartado));
        const int ana = antes.Elegir(QStringLiteral("Ana"));
        const int luis = antes.Elegir(QStringLiteral("Luis"));
        QVERIFY(!antes.GrabarSinDisco(CambioProgreso{3, 1, {}}));
        const FichaAlumno fichaAna = *antes.Archivo().LeerFicha(ana);
        antes.sesion.Seleccionar(ana, &fichaAna);
        QVERIFY(!antes.GrabarSinDisco(CambioProgreso{2, 2, {}}));
        QCOMPARE(antes.sesion.Apartados().Pendientes().size(), 2);
        // Meanwhile Luis's record is taken by another student.
        QVERIFY(antes.Archivo().BorrarFicha(luis));
        antes.Alta(QStringLiteral("Eva"), QStringLiteral("Gil"), QStringLiteral("clave"));
        const QByteArray lista = antes.Leer("Lista.rnd");

        BancoRegistro despues;
        despues.Escribir("Lista.rnd", lista);
        despues.Escribir("Ultimo.dat", antes.Leer("Ultimo.dat"));
        despues.Escribir("Claves.rnd", antes.Leer("Claves.rnd"));
        const QByteArray evaAntes = despues.Archivo().LeerFicha(luis)->Bytes();
        QVERIFY(despues.sesion.UsarApartado(antes.apartado));
        const FichaAlumno a = *despues.Archivo().LeerFicha(ana);
        QCOMPARE(FichaAlumno::SinBlancos(a.FNivel) + "/" + FichaAlumno::SinBlancos(a.FEjercicio), "2/2");
        QCOMPARE(despues.Archivo().LeerFicha(luis)->Bytes(), evaAntes);
        QCOMPARE(despues.escritorio.mensajes.size(), 1);
        QVERIFY2(despues.escritorio.mensajes[0].texto.contains(QStringLiteral("ficha %1").arg(luis)) &&
                     despues.escritorio.mensajes[0].texto.contains(QStringLiteral("se pierde")),
                 qPrintable(despues.escritorio.mensajes[0].texto));
        QVERIFY(despues.sesion.Apartados().Vacio());
        QVERIFY(!QFile::exists(antes.apartado));
    }

    // A step set aside only ever moves its student forward: when the record
    // shows them further on (they went on at another machine meanwhile), the
    // step is dropped, not written.
    void apartadoPorDetras_data() {
        QTest::addColumn<QList<int>>("paso");      // level, exercise, test; 0: unchanged
        QTest::addColumn<QList<int>>("otraMaquina");  // the record meanwhile
        QTest::addColumn<QString>("queda");
        QTest::newRow("a level behind") << QList<int>{5, 1, 0} << QList<int>{8, 1, 0} << "8/1/0";
        QTest::newRow("an exercise behind") << QList<int>{8, 2, 0} << QList<int>{8, 3, 0} << "8/3/0";
        QTest::newRow("the course behind the tests") << QList<int>{12, 2, 0} << QList<int>{30, 3, 4} << "30/3/4";
        QTest::newRow("a test behind") << QList<int>{0, 0, 1} << QList<int>{30, 3, 4} << "30/3/4";
        QTest::newRow("ahead: written") << QList<int>{5, 1, 0} << QList<int>{3, 2, 0} << "5/1/0";
        QTest::newRow("the tests ahead: written") << QList<int>{0, 0, 2} << QList<int>{30, 3, 0} << "30/3/2";
    }
    void apartadoPorDetras() {
        QFETCH(QList<int>, paso);
        QFETCH(QList<int>, otraMaquina);
        QFETCH(QString, queda);
        BancoSesion b;
        QVERIFY(b.sesion.UsarApartado(b.apartado));
        const int n = b.Elegir(QStringLiteral("Ana"));
        const auto si = [](int v) { return v > 0 ? std::optional<int>(v) : std::nullopt; };
        QVERIFY(!b.GrabarSinDisco(CambioProgreso{si(paso[0]), si(paso[1]), si(paso[2])}));
        QVERIFY(b.Archivo().GrabarProgreso(n, *b.Archivo().LeerFicha(n),
                                           CambioProgreso{otraMaquina[0], otraMaquina[1], otraMaquina[2]}));
        b.sesion.GuardarApartados();
        const FichaAlumno f = *b.Archivo().LeerFicha(n);
        QCOMPARE(QStringLiteral("%1/%2/%3").arg(f.Nivel()).arg(f.Ejercicio()).arg(f.Prueba()), queda);
        QVERIFY(b.sesion.Apartados().Vacio());
        QVERIFY(!QFile::exists(b.apartado));
        QCOMPARE(b.escritorio.mensajes.size(), 1);  // only the step set aside was told
    }

    // A damaged file of steps set aside (a byte changed) is kept beside as it
    // was and reported once with what to do; the steps that could be read
    // are written.
    void apartadoDanado() {
        BancoSesion antes;
        QVERIFY(antes.sesion.UsarApartado(antes.apartado));
        const int ana = antes.Elegir(QStringLiteral("Ana"));
        QVERIFY(!antes.GrabarSinDisco(CambioProgreso{2, 2, {}}));
        const int luis = antes.Elegir(QStringLiteral("Luis"));
        QVERIFY(!antes.GrabarSinDisco(CambioProgreso{3, 1, {}}));
        QByteArray bytes = prueba::Leer(antes.apartado);
        const qsizetype nivel = bytes.lastIndexOf("\"nivel\":3");
        QVERIFY(nivel > 0);
        bytes[nivel + 8] = '7';
        prueba::Escribir(antes.apartado, bytes);

        BancoRegistro despues;
        for (const char* archivo : {"Lista.rnd", "Ultimo.dat", "Claves.rnd"}) despues.Escribir(archivo, antes.Leer(archivo));
        const Resultado<void> r = despues.sesion.UsarApartado(antes.apartado);
        QVERIFY(!r);
        QVERIFY2(r.Error().contains(QStringLiteral("dañado")) && r.Error().contains(QStringLiteral("el progreso que")) &&
                     r.Error().endsWith(QStringLiteral(". Avisa a tu profesor o profesora.")),
                 qPrintable(r.Error()));
        const QFileInfo info(antes.apartado);
        const QStringList apartados = info.dir().entryList({info.fileName() + QStringLiteral(".danado-*")});
        QCOMPARE(apartados.size(), 1);
        QCOMPARE(prueba::Leer(info.dir().filePath(apartados[0])), bytes);
        const auto progreso = [&](int n) {
            const FichaAlumno f = *despues.Archivo().LeerFicha(n);
            return QStringLiteral("%1/%2").arg(f.Nivel()).arg(f.Ejercicio());
        };
        QCOMPARE(progreso(ana), "2/2");
        QCOMPARE(progreso(luis), "1/1");
        QVERIFY(despues.sesion.Apartados().Vacio());
        QVERIFY(!QFile::exists(antes.apartado));
    }

    // Two copies under one account set steps aside at once: neither loses
    // the other's, and the next start writes both.
    void apartadoDosCopias() {
        BancoSesion una;
        Sesion otra(una.escritorio, una.ctx.carpeta);
        QVERIFY(una.sesion.UsarApartado(una.apartado));
        QVERIFY(otra.UsarApartado(una.apartado));
        const int ana = una.Elegir(QStringLiteral("Ana"));
        const int luis = una.Elegir(QStringLiteral("Luis"));
        const FichaAlumno fichaAna = *una.Archivo().LeerFicha(ana);
        otra.Seleccionar(ana, &fichaAna);
        QVERIFY(!una.GrabarSinDisco(CambioProgreso{3, 1, {}}));
        FalloEscritura::Armar(1);
        QVERIFY(!otra.GrabarProgreso(CambioProgreso{2, 2, {}}));
        FalloEscritura::Desarmar();
        QVERIFY(!una.GrabarSinDisco(CambioProgreso{3, 2, {}}));  // joined to its own step

        Sesion siguiente(una.escritorio, una.ctx.carpeta);
        QVERIFY(siguiente.UsarApartado(una.apartado));
        QCOMPARE(una.Progreso(ana), "2/2");
        QCOMPARE(una.Progreso(luis), "3/2");
        QVERIFY(siguiente.Apartados().Vacio());
    }

    // A step that could be kept neither in the student file nor in the file
    // of this account is counted as lost at the end of the run; one kept in
    // the file is not.
    // What the student is told when a line can be typed: a line shown again
    // at once; a passed line once the instructor has written out the next;
    // a new level's message once written out, and no line meanwhile; no line
    // laid out for nobody.
    void anuncioDeLinea_data() {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<int>("ejercicio");
        QTest::addColumn<bool>("superada");
        QTest::addColumn<int>("clase");
        QTest::addColumn<QString>("texto");
        QTest::newRow("nadie trabaja") << 1 << 1 << false << -1 << QString();
        QTest::newRow("repetida") << 2 << 2 << false << int(Anuncios::Clase::Linea) << Contenido::LineaModelo(2, 2);
        QTest::newRow("siguiente") << 2 << 2 << true << int(Anuncios::Clase::Linea) << Contenido::LineaModelo(2, 3);
        QTest::newRow("nivel nuevo") << 2 << 3 << true << int(Anuncios::Clase::Mensaje)
                                     << QString(Contenido::MensajeNivel(3)).remove(QLatin1Char('\r'));
    }
    void anuncioDeLinea() {
        QFETCH(int, nivel);
        QFETCH(int, ejercicio);
        QFETCH(bool, superada);
        QFETCH(int, clase);
        QFETCH(QString, texto);
        BancoSesion b;
        Sesion& s = b.sesion;
        if (clase >= 0) b.Elegir(QStringLiteral("Ana"));  // else nobody is at work: the box is closed
        s.HabilitarCaja(clase >= 0);
        s.nivel = nivel;
        s.ejercicio = ejercicio;
        s.superada = superada;
        QSignalSpy dicho(&s.anuncios, &Anuncios::dicho);
        s.Textos();
        if (clase < 0) {
            QCOMPARE(dicho.size(), 0);  // a line nobody can type is not said
            return;
        }
        if (superada) {
            QCOMPARE(dicho.size(), 0);  // nothing while the instructor writes
            for (int i = 0; i < 100000 && s.mensajes.Escribiendo(); ++i) s.mensajes.Tick();
        }
        QCOMPARE(dicho.size(), 1);
        QCOMPARE(dicho[0][0].value<Anuncios::Clase>(), Anuncios::Clase(clase));
        QCOMPARE(dicho[0][1].toString(), texto);
    }

    // Logging in says once who starts, where and the limits, with the line as
    // the voice says it: one announcement, the line not said before it.
    void anuncioDeEntrada() {
        BancoSesion b;
        Sesion& s = b.sesion;
        b.Elegir(QStringLiteral("Ana"));
        s.HabilitarCaja(true);
        s.nivel = 2;
        s.ejercicio = 3;
        s.pruebavel = 0;
        s.nombreyape = QStringLiteral("Ana Ruiz");
        QSignalSpy dicho(&s.anuncios, &Anuncios::dicho);
        s.EmpezarEntrada();
        s.Textos();
        QCOMPARE(dicho.size(), 0);  // the line waits for the entry
        s.mensajes.Cargar();  // the limits, shown in the notice
        s.mensajes.Descargar();
        s.AnunciarEntrada();
        s.AnunciarEntrada();  // said once
        QCOMPARE(dicho.size(), 1);
        QCOMPARE(dicho[0][0].value<Anuncios::Clase>(), Anuncios::Clase::Entrada);
        const QString texto = dicho[0][1].toString();
        const QString limites = s.tiempomax == 1 ? QStringLiteral("Tiempo máximo: 1 minuto. ")
                                                 : QStringLiteral("Tiempo máximo: %1 minutos. ").arg(s.tiempomax);
        QCOMPARE(texto, QStringLiteral("Ana Ruiz. Nivel 2, ejercicio 3. ") + limites +
                            QStringLiteral("Porcentaje máximo de error: %1%. ").arg(s.porcenmax - 1) +
                            locucion::Linea(Contenido::LineaModelo(2, 3)));
    }

    void perdidoAlCerrar_data() {
        QTest::addColumn<bool>("conArchivo");
        QTest::newRow("apartado en su archivo") << true;
        QTest::newRow("solo en memoria") << false;
    }
    void perdidoAlCerrar() {
        QFETCH(bool, conArchivo);
        BancoSesion b;
        if (!conArchivo) {
            // A path under a regular file: the folder can never be made.
            prueba::Escribir(b.cuenta.filePath(QStringLiteral("datos")), QByteArray("no es una carpeta"));
        }
        QCOMPARE(b.sesion.UsarApartado(b.apartado).Correcto(), conArchivo);  // an unusable path is reported
        b.Elegir(QStringLiteral("Ana"));
        QVERIFY(!b.GrabarSinDisco(CambioProgreso{4, 1, {}}));
        FalloEscritura::Armar(1);  // still no disk at the end
        const int perdidos = b.sesion.Despedir();
        FalloEscritura::Desarmar();
        QCOMPARE(perdidos, conArchivo ? 0 : 1);
        QCOMPARE(QFile::exists(b.apartado), conArchivo);
    }
};

QTEST_MAIN(tst_sesion)
#include "tst_sesion.moc"
