// Runs every input of the fuzz corpus once through the same entry as the
// libFuzzer target (a regression test built with the normal compiler), or,
// with --sembrar CARPETA, writes the seed corpus: well-formed, legacy and
// half-deleted working folders and the reproducers of known faults.

#include "registry/FichaAlumno.h"
#include "registry/Verificadores.h"
#include "tests/fuzz/ObjetivoAlumnos.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <cstdio>

namespace {

// The same arguments give the same bytes, so a repeated Registro(3) stands for a record copied by
// a deletion. A non-empty clave puts the password into the record itself, as in the legacy seeds.
QByteArray Registro(int k, const QString& clave = {}) {
    FichaAlumno ficha = FichaAlumno::Nueva(QStringLiteral("Alumno%1").arg(k), QStringLiteral("García %1").arg(k),
                                           QStringLiteral("Calle %1\r\nMadrid").arg(k), "910000000", "Colegio",
                                           QStringLiteral("3º B"), "7-3-2006");
    ficha.FContrasena = clave;
    return ficha.Bytes();
}

// The slot is made from record k as well as from the verifier, so r1 beside record 2 is a
// mismatched pair, as the half-deleted seeds need.
QByteArray Ranura(int k) {
    // The target's cost: the cheapest Argon2id.
    return Verificadores::Ranura(Registro(k), Verificadores::Crear("clave"));
}

// Cuenta(3) gives a blank, the digit, a blank and a line end, five bytes in all.
QByteArray Cuenta(int n) { return " " + QByteArray::number(n) + " \r\n"; }

bool Guardar(const QString& carpeta, const QString& nombre, const CarpetaFuzz& entrada) {
    QFile archivo(QDir(carpeta).filePath(nombre));
    // An entry has at least five bytes, two control and three kind bytes, so a result above 0
    // tells a write from an error.
    return archivo.open(QIODevice::WriteOnly | QIODevice::Truncate) && archivo.write(entrada.Bytes()) > 0;
}

int Sembrar(const QString& carpeta) {
    // Must precede the first Ranura, so that the verifiers are made at the cost the target uses.
    Verificadores::UsarCoste({1, 8192});
    // The result is not needed: if the folder cannot be made, Guardar fails below and is reported.
    QDir().mkpath(carpeta);
    const QByteArray r1 = Ranura(1), r2 = Ranura(2), r3 = Ranura(3);
    const QByteArray tres = Registro(1) + Registro(2) + Registro(3);
    QList<std::pair<QString, CarpetaFuzz>> semillas;
    const auto semilla = [&](const char* nombre, std::uint8_t ops, std::uint8_t n, QByteArray ultimo,
                             QByteArray lista, QByteArray claves) {
        CarpetaFuzz c;
        c.operaciones = ops;
        c.registro = n;
        c.ultimo = std::move(ultimo);
        c.lista = std::move(lista);
        c.claves = std::move(claves);
        // Tests for null, not for empty: a null array means no Claves.rnd, while null Ultimo.dat
        // or Lista.rnd contents remain an empty regular file.
        if (c.claves.isNull()) c.claseClaves = CarpetaFuzz::Falta;
        semillas.append({nombre, c});
        // The pointer holds only until the next append, which may move the list, so callers use it
        // in the same statement.
        return &semillas.last().second;
    };
    semilla("bien-formada", 0xFF, 1, Cuenta(3), tres, r1 + r2 + r3);
    // 0x0F runs Listar, Revisar, Comprobar and Progreso; registro 2 with three students selects
    // record 2 % 3 + 1 = 3.
    semilla("bien-formada-registro", 0x0F, 2, Cuenta(3), tres, r1 + r2 + r3);
    semilla("vacia", 0xFF, 0, Cuenta(0), {}, QByteArray());
    semilla("nueva", 0xFF, 0, {}, {}, QByteArray())->claseUltimo = CarpetaFuzz::Falta;
    semilla("antigua", 0xFF, 1, Cuenta(2), Registro(1, "clave") + Registro(2, "abc"), QByteArray());
    semilla("antigua-mezclada", 0xFF, 2, Cuenta(3), Registro(1, "clave") + Registro(2) + Registro(3, "xyz"),
            QByteArray(328, '\0') + r2);
    semilla("borrada-con-fichas-sobrantes", 0xFF, 1, Cuenta(2), tres, r1 + r2 + r3);
    // Record 1 of three is being deleted: the list has moved up, but the slots and the count have
    // not. In the next seed the slots have moved too and only the count is old.
    semilla("medio-borrada-sin-ranuras", 0xFF, 1, Cuenta(3), Registro(2) + Registro(3) + Registro(3), r1 + r2 + r3);
    semilla("medio-borrada-sin-cuenta", 0xFF, 1, Cuenta(3), Registro(2) + Registro(3) + Registro(3), r2 + r3 + r3);
    // The four faults.
    semilla("fallo1-cuenta-tras-4096-blancos", 0xFF, 1, QByteArray(4095, ' ') + "1000 \r\n", tres, r1 + r2 + r3);
    // Log in record 2, then record 1: the repair used to lock record 1 out.
    semilla("fallo2-borrado-interrumpido-entrar-2-y-1", Comprobar | ComprobarOtro, 1, Cuenta(3),
            Registro(2) + Registro(3) + Registro(3), r1 + r2 + r3);
    // Everything but Alta. registro 1 selects record 2 whether the count is still 3 or already 2,
    // as 1 % 3 + 1 and 1 % 2 + 1 are both 2.
    semilla("fallo2-borrado-interrumpido-borrar-2", 0xFF & ~Alta, 1, Cuenta(3),
            Registro(2) + Registro(3) + Registro(3), r1 + r2 + r3);
    {
        QByteArray caro = Verificadores::Crear("clave");
        const qsizetype i = caro.indexOf("m=");
        // Replaces the cost fields, from "m=" up to the next '$', and keeps the rest of the
        // encoded verifier, so it stays well formed but demands a million passes.
        caro.replace(i, caro.indexOf('$', i) - i, "m=65536,t=1000000,p=1");
        semilla("fallo3-verificador-de-un-millon-de-pasadas", Comprobar, 0, Cuenta(1), Registro(1),
                Verificadores::Ranura(Registro(1), caro));
        QByteArray memoria = caro;
        // Argon2 counts m in KiB, so 4194304 is 4 GiB. The search text must match the one inserted
        // above, or nothing is replaced.
        memoria.replace("m=65536,t=1000000,p=1", "m=4194304,t=2,p=1");
        semilla("fallo3-verificador-de-4-gib", Comprobar, 0, Cuenta(1), Registro(1),
                Verificadores::Ranura(Registro(1), memoria));
    }
    semilla("fallo4-fifo-ultimo", 0xFF, 0, {}, tres, r1 + r2 + r3)->claseUltimo = CarpetaFuzz::Fifo;
    semilla("fallo4-fifo-lista", 0xFF, 0, Cuenta(3), {}, r1 + r2 + r3)->claseLista = CarpetaFuzz::Fifo;
    // The null contents first make this file missing; the kind set afterwards turns it into a
    // FIFO.
    semilla("fallo4-fifo-claves", 0xFF, 0, Cuenta(3), tres, {})->claseClaves = CarpetaFuzz::Fifo;
    semilla("carpeta-en-lugar-de-lista", 0xFF, 0, Cuenta(3), {}, r1)->claseLista = CarpetaFuzz::Carpeta;
    for (const auto& [nombre, entrada] : semillas)
        if (!Guardar(carpeta, nombre, entrada)) {
            std::fprintf(stderr, "No se puede escribir en %s\n", qPrintable(carpeta));
            return 1;
        }
    std::printf("%lld semillas en %s\n", static_cast<long long>(semillas.size()), qPrintable(carpeta));
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication aplicacion(argc, argv);
    const QStringList argumentos = aplicacion.arguments().mid(1);
    // Any other arguments are taken as corpus folders.
    if (argumentos.size() == 2 && argumentos[0] == "--sembrar") return Sembrar(argumentos[1]);
    int entradas = 0;
    for (const QString& carpeta : argumentos) {
        // Takes the files directly in the folder, without its subfolders.
        QDirIterator it(carpeta, QDir::Files);
        while (it.hasNext()) {
            QFile archivo(it.next());
            if (!archivo.open(QIODevice::ReadOnly)) return 1;
            const QByteArray datos = archivo.readAll();
            // A broken rule aborts the process here, so the closing line is printed only when
            // every input passed.
            ProbarCarpetaAlumnos(reinterpret_cast<const std::uint8_t*>(datos.constData()),
                                 static_cast<std::size_t>(datos.size()));
            ++entradas;
        }
    }
    std::printf("%d entradas sin fallos\n", entradas);
    // No inputs at all is a failure, so a wrong path or an empty corpus cannot pass as a success.
    return entradas > 0 ? 0 : 1;
}
