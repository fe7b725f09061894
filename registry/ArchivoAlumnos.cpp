#include "registry/ArchivoAlumnos.h"

#include "platform/Numeros.h"
#include "platform/cp1252.h"
#include "registry/CerrojoCarpeta.h"
#include "registry/Verificadores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr qint64 kFicha = FichaAlumno::Longitud;
constexpr qint64 kRanura = Verificadores::TamanoRanura;

QString Nombre(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

Fallo NoSeLee(const QString& ruta) {
    return {QStringLiteral("No se puede leer el archivo \"%1\".").arg(Nombre(ruta))};
}

Fallo NoSeGraba(const QString& ruta) {
    return {QStringLiteral("No se puede grabar en el archivo \"%1\". Comprueba que el disco no esté lleno "
                           "ni protegido contra escritura.")
                .arg(Nombre(ruta))};
}

Fallo SinMemoria() {
    return {QStringLiteral("No se ha podido proteger la contraseña por falta de memoria. Cierra otros "
                           "programas y vuelve a intentarlo.")};
}

qint64 Tamano(const QString& ruta) {
    const QFileInfo info(ruta);
    return info.isFile() ? info.size() : 0;
}

// Pushes the written bytes to the disk, so that what follows (the count) never
// reaches it before them.
bool Asentar(QFile& archivo) {
    if (!archivo.flush()) return false;
#ifdef Q_OS_WIN
    return _commit(archivo.handle()) == 0;
#else
    return ::fsync(archivo.handle()) == 0;
#endif
}

// Exactly `longitud` bytes from `inicio`; a failure when the file holds fewer.
Resultado<QByteArray> LeerTramo(const QString& ruta, qint64 inicio, qint64 longitud) {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly) || !archivo.seek(inicio)) return NoSeLee(ruta);
    QByteArray bytes = archivo.read(longitud);
    if (bytes.size() != longitud)
        return Fallo{QStringLiteral("El archivo \"%1\" está incompleto.").arg(Nombre(ruta))};
    return bytes;
}

// What the file holds of the range: shorter, or empty when the file is missing.
Resultado<QByteArray> LeerLoQueHaya(const QString& ruta, qint64 inicio, qint64 longitud) {
    if (!QFileInfo::exists(ruta)) return QByteArray();
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) return NoSeLee(ruta);
    if (inicio >= archivo.size()) return QByteArray();
    if (!archivo.seek(inicio)) return NoSeLee(ruta);
    return archivo.read(longitud);
}

// Writes the bytes at `inicio`, creating the file or filling a gap before it
// with zeros, and flushes them to the disk.
Resultado<void> EscribirTramo(const QString& ruta, qint64 inicio, const QByteArray& bytes, bool privado = false) {
    QFile archivo(ruta);
    const bool nuevo = !archivo.exists();
    if (!archivo.open(QIODevice::ReadWrite)) return NoSeGraba(ruta);
    // The verifiers are kept from other users, but not from the folder's group:
    // every account of the classroom must be able to check and write them.
    if (nuevo && privado)
        archivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                               QFileDevice::WriteGroup);
    const qint64 tamano = archivo.size();
    if (tamano < inicio) {
        const QByteArray ceros(inicio - tamano, '\0');
        if (!archivo.seek(tamano) || archivo.write(ceros) != ceros.size()) return NoSeGraba(ruta);
    }
    if (!archivo.seek(inicio) || archivo.write(bytes) != bytes.size() || !Asentar(archivo)) return NoSeGraba(ruta);
    return {};
}

enum class Lectura { Vacia, Numero, Danada };

// Ultimo.dat: blanks and line ends, then the count, then a blank or the end.
Lectura LeerCuenta(const QByteArray& texto, int& cuenta) {
    const auto separador = [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; };
    qsizetype i = 0;
    while (i < texto.size() && separador(texto[i])) ++i;
    if (i == texto.size()) return Lectura::Vacia;
    long long valor = 0;
    const qsizetype inicio = i;
    while (i < texto.size() && texto[i] >= '0' && texto[i] <= '9') {
        valor = valor * 10 + (texto[i] - '0');
        if (valor > ArchivoAlumnos::MaximoAlumnos) return Lectura::Danada;
        ++i;
    }
    if (i == inicio || (i < texto.size() && !separador(texto[i]))) return Lectura::Danada;
    cuenta = static_cast<int>(valor);
    return Lectura::Numero;
}

bool EnCurso(std::optional<int> valor, int minimo, int maximo) {
    return !valor || (*valor >= minimo && *valor <= maximo);
}

}  // namespace

ArchivoAlumnos::ArchivoAlumnos(QString carpeta) : carpeta_(std::move(carpeta)) {}

QString ArchivoAlumnos::Ruta(const QString& nombre) const { return QDir(carpeta_).filePath(nombre); }
QString ArchivoAlumnos::RutaLista() const { return Ruta(QStringLiteral("Lista.rnd")); }
QString ArchivoAlumnos::RutaUltimo() const { return Ruta(QStringLiteral("Ultimo.dat")); }
QString ArchivoAlumnos::RutaClaves() const { return Ruta(QStringLiteral("Claves.rnd")); }

Resultado<int> ArchivoAlumnos::LeerUltimo() const {
    const QString ultimo = RutaUltimo();
    const QString lista = RutaLista();
    const qint64 bytesLista = Tamano(lista);

    int cuenta = 0;
    Lectura lectura = Lectura::Vacia;
    const bool existe = QFileInfo::exists(ultimo);
    if (existe) {
        QFile archivo(ultimo);
        if (!archivo.open(QIODevice::ReadOnly))
            return Fallo{QStringLiteral("No se puede leer el archivo \"%1\", que guarda el número de alumnos. "
                                        "No se grabará nada hasta que se pueda leer.")
                             .arg(Nombre(ultimo))};
        lectura = LeerCuenta(archivo.read(4096), cuenta);
    }
    if (lectura == Lectura::Danada)
        return Fallo{QStringLiteral("El archivo \"%1\" está dañado: no contiene un número de alumnos válido. "
                                    "No se grabará nada hasta que se repare; recupéralo de una copia de "
                                    "seguridad.")
                         .arg(Nombre(ultimo))};
    if (lectura == Lectura::Vacia) {
        if (bytesLista == 0) return 0;  // a new folder: no students yet
        return Fallo{QStringLiteral("El archivo \"%1\", que guarda el número de alumnos, %2, pero el archivo "
                                    "\"%3\" contiene fichas. No se grabará nada hasta que se repare; recupéralo "
                                    "de una copia de seguridad.")
                         .arg(Nombre(ultimo), existe ? QStringLiteral("está vacío") : QStringLiteral("no existe"),
                              Nombre(lista))};
    }
    if (bytesLista < cuenta * kFicha)
        return Fallo{QStringLiteral("El archivo \"%1\" indica %2 alumnos, pero el archivo \"%3\" solo contiene "
                                    "%4 fichas completas. No se grabará nada hasta que se repare; recupéralos de "
                                    "una copia de seguridad.")
                         .arg(Nombre(ultimo))
                         .arg(cuenta)
                         .arg(Nombre(lista))
                         .arg(bytesLista / kFicha)};
    return cuenta;
}

Resultado<void> ArchivoAlumnos::GrabarUltimo(int cuenta) {
    if (cuenta < 0 || cuenta > MaximoAlumnos)
        return Fallo{QStringLiteral("%1 no es un número de alumnos válido.").arg(cuenta)};
    const CerrojoCarpeta cerrojo(carpeta_);
    if (!cerrojo) return Fallo{cerrojo.Error()};
    if (Tamano(RutaLista()) < cuenta * kFicha)
        return Fallo{QStringLiteral("El archivo \"%1\" no contiene %2 fichas; el número de alumnos no se cambia.")
                         .arg(Nombre(RutaLista()))
                         .arg(cuenta)};
    return EscribirUltimo(cuenta);
}

Resultado<void> ArchivoAlumnos::EscribirUltimo(int cuenta) {
    QSaveFile archivo(RutaUltimo());
    const QByteArray texto = cp1252::Codificar(ConSigno(cuenta) + QStringLiteral(" \r\n"));
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(texto) != texto.size() || !archivo.commit())
        return NoSeGraba(RutaUltimo());
    return {};
}

Resultado<void> ArchivoAlumnos::NumeroValido(int n, int cuenta) const {
    if (n >= 1 && n <= cuenta) return {};
    return Fallo{QStringLiteral("No existe la ficha número %1: el archivo \"%2\" tiene %3 alumnos.")
                     .arg(n)
                     .arg(Nombre(RutaLista()))
                     .arg(cuenta)};
}

Resultado<QByteArray> ArchivoAlumnos::LeerRegistro(int n) const {
    const auto cuenta = LeerUltimo();
    if (!cuenta) return Fallo{cuenta.Error()};
    if (auto valido = NumeroValido(n, *cuenta); !valido) return Fallo{valido.Error()};
    return LeerTramo(RutaLista(), (n - 1) * kFicha, kFicha);
}

Resultado<FichaAlumno> ArchivoAlumnos::LeerFicha(int n) const {
    const auto registro = LeerRegistro(n);
    if (!registro) return Fallo{registro.Error()};
    return FichaAlumno::DesdeBytes(*registro);
}

Resultado<QList<FichaAlumno>> ArchivoAlumnos::LeerFichas() const {
    const auto cuenta = LeerUltimo();
    if (!cuenta) return Fallo{cuenta.Error()};
    QList<FichaAlumno> fichas;
    if (*cuenta == 0) return fichas;
    // The file is mapped rather than copied into memory (a private copy of 8 MB
    // costs more than decoding it), and each record is decoded where it lies.
    // The count was checked against the file's length just above, and the
    // program never shortens the file.
    QFile archivo(RutaLista());
    if (!archivo.open(QIODevice::ReadOnly)) return NoSeLee(RutaLista());
    const qint64 longitud = *cuenta * kFicha;
    const uchar* datos = archivo.map(0, longitud);
    QByteArray leidos;
    if (!datos) {
        leidos = archivo.read(longitud);
        if (leidos.size() != longitud) return NoSeLee(RutaLista());
        datos = reinterpret_cast<const uchar*>(leidos.constData());
    }
    fichas.reserve(*cuenta);
    for (int i = 0; i < *cuenta; ++i) {
        const auto registro = QByteArray::fromRawData(reinterpret_cast<const char*>(datos) + i * kFicha, kFicha);
        fichas.append(FichaAlumno::DesdeTexto(cp1252::Decodificar(registro)));
    }
    return fichas;
}

Resultado<int> ArchivoAlumnos::AltaFicha(const FichaAlumno& ficha, const QString& clave) {
    if (clave.isEmpty()) return Fallo{QStringLiteral("Falta la contraseña del alumno.")};
    // The slow hash comes before the lock: other copies wait only for the writes.
    const QByteArray verificador = Verificadores::Crear(clave);
    if (verificador.isEmpty()) return SinMemoria();
    const CerrojoCarpeta cerrojo(carpeta_);
    if (!cerrojo) return Fallo{cerrojo.Error()};
    const auto cuenta = LeerUltimo();
    if (!cuenta) return Fallo{cuenta.Error()};
    if (*cuenta >= MaximoAlumnos)
        return Fallo{QStringLiteral("No caben más alumnos: el archivo \"%1\" ya tiene %2, el máximo posible. "
                                    "Para dar de alta a otro alumno, borra antes la ficha de alguno que ya no "
                                    "la use.")
                         .arg(Nombre(RutaLista()))
                         .arg(MaximoAlumnos)};
    const int n = *cuenta + 1;
    FichaAlumno nueva = ficha;
    nueva.FContrasena.clear();
    const QByteArray registro = nueva.Bytes();

    // Slot and record first, the count that covers them last.
    if (auto r = EscribirTramo(RutaClaves(), (n - 1) * kRanura, Verificadores::Ranura(registro, verificador), true);
        !r)
        return Fallo{r.Error()};
    if (auto r = EscribirTramo(RutaLista(), (n - 1) * kFicha, registro); !r) return Fallo{r.Error()};
    if (auto r = EscribirUltimo(n); !r) return Fallo{r.Error()};
    return n;
}

Resultado<ArchivoAlumnos::EntradaHallada> ArchivoAlumnos::BuscarEntrada(int n, const QByteArray& registro) const {
    // Slot n + 1 is looked at too: a deletion interrupted after moving the
    // records but before moving the slots leaves a student's verifier there.
    const auto ranuras = LeerLoQueHaya(RutaClaves(), (n - 1) * kRanura, 2 * kRanura);
    if (!ranuras) return Fallo{ranuras.Error()};
    EntradaHallada hallada;
    hallada.Entrada = Verificadores::Entrada(ranuras->left(kRanura), registro);
    if (hallada.Entrada.isEmpty() && ranuras->size() == 2 * kRanura) {
        hallada.RanuraSiguiente = ranuras->mid(kRanura);
        hallada.Entrada = Verificadores::Entrada(hallada.RanuraSiguiente, registro);
        if (hallada.Entrada.isEmpty()) hallada.RanuraSiguiente.clear();
    }
    return hallada;
}

Resultado<void> ArchivoAlumnos::GrabarFicha(int n, const FichaAlumno& ficha, const QString& clave) {
    if (clave.isEmpty()) return Fallo{QStringLiteral("Falta la contraseña del alumno.")};
    const QByteArray verificador = Verificadores::Crear(clave);
    if (verificador.isEmpty()) return SinMemoria();
    const CerrojoCarpeta cerrojo(carpeta_);
    if (!cerrojo) return Fallo{cerrojo.Error()};
    const auto actual = LeerRegistro(n);
    if (!actual) return Fallo{actual.Error()};
    const auto anterior = BuscarEntrada(n, *actual);
    if (!anterior) return Fallo{anterior.Error()};

    FichaAlumno nueva = ficha;
    nueva.FContrasena.clear();
    const QByteArray registro = nueva.Bytes();

    // The slot keeps the old entry, which still matches the old record if the
    // record write below never happens.
    const QByteArray ranura = Verificadores::Ranura(registro, verificador, anterior->Entrada);
    if (auto r = EscribirTramo(RutaClaves(), (n - 1) * kRanura, ranura, true); !r) return r;
    return EscribirTramo(RutaLista(), (n - 1) * kFicha, registro);
}

Resultado<void> ArchivoAlumnos::BorrarFicha(int n) {
    const CerrojoCarpeta cerrojo(carpeta_);
    if (!cerrojo) return Fallo{cerrojo.Error()};
    const auto cuenta = LeerUltimo();
    if (!cuenta) return Fallo{cuenta.Error()};
    if (auto valido = NumeroValido(n, *cuenta); !valido) return valido;

    if (n < *cuenta) {
        // One read and one write per file; records first, then their slots.
        const auto fichas = LeerTramo(RutaLista(), n * kFicha, (*cuenta - n) * kFicha);
        if (!fichas) return Fallo{fichas.Error()};
        if (auto r = EscribirTramo(RutaLista(), (n - 1) * kFicha, *fichas); !r) return r;
        const auto ranuras = LeerLoQueHaya(RutaClaves(), n * kRanura, (*cuenta - n) * kRanura);
        if (!ranuras) return Fallo{ranuras.Error()};
        if (!ranuras->isEmpty())
            if (auto r = EscribirTramo(RutaClaves(), (n - 1) * kRanura, *ranuras, true); !r) return r;
    }
    return EscribirUltimo(*cuenta - 1);
}

Resultado<void> ArchivoAlumnos::GrabarProgreso(int n, const FichaAlumno& seleccionada, const CambioProgreso& cambios) {
    if (!EnCurso(cambios.Nivel, 1, FichaAlumno::NivelMaximo) ||
        !EnCurso(cambios.Ejercicio, 1, FichaAlumno::EjercicioMaximo) ||
        !EnCurso(cambios.Prueba, 0, FichaAlumno::PruebaMaxima))
        return Fallo{QStringLiteral("El progreso que se quería grabar en la ficha %1 está fuera del curso; no "
                                    "se ha grabado.")
                         .arg(n)};
    const CerrojoCarpeta cerrojo(carpeta_);
    if (!cerrojo) return Fallo{cerrojo.Error()};
    const auto actual = LeerRegistro(n);
    if (!actual) return Fallo{actual.Error()};
    // The record is rewritten from the file, not from the copy taken at
    // selection: a password blanked since then must stay blank.
    if (actual->left(FichaAlumno::FinPersonales) != seleccionada.Bytes().left(FichaAlumno::FinPersonales))
        return Fallo{QStringLiteral("La ficha %1 del archivo \"%2\" ya no es la del alumno seleccionado; no se ha "
                                    "grabado su progreso.")
                         .arg(n)
                         .arg(Nombre(RutaLista()))};
    FichaAlumno ficha = FichaAlumno::DesdeBytes(*actual);
    if (cambios.Nivel) ficha.FNivel = FichaAlumno::TextoProgreso(*cambios.Nivel);
    if (cambios.Ejercicio) ficha.FEjercicio = FichaAlumno::TextoProgreso(*cambios.Ejercicio);
    if (cambios.Prueba) ficha.FPrueba = FichaAlumno::TextoProgreso(*cambios.Prueba);
    return EscribirTramo(RutaLista(), (n - 1) * kFicha, ficha.Bytes());
}

Resultado<bool> ArchivoAlumnos::ComprobarContrasena(int n, const QString& clave) {
    if (clave.isEmpty()) return false;
    // Locked as a change: a check may give a record its verifier or mend a slot.
    const CerrojoCarpeta cerrojo(carpeta_);
    if (!cerrojo) return Fallo{cerrojo.Error()};
    const auto registro = LeerRegistro(n);
    if (!registro) return Fallo{registro.Error()};
    const auto hallada = BuscarEntrada(n, *registro);
    if (!hallada) return Fallo{hallada.Error()};
    FichaAlumno ficha = FichaAlumno::DesdeBytes(*registro);
    const QString antigua = FichaAlumno::SinBlancos(ficha.FContrasena);

    if (!hallada->Entrada.isEmpty()) {
        if (!Verificadores::Comprobar(Verificadores::VerificadorDe(hallada->Entrada), clave)) return false;
        // Mend what an interruption left behind; the check stands either way.
        if (!hallada->RanuraSiguiente.isEmpty())
            (void)EscribirTramo(RutaClaves(), (n - 1) * kRanura, hallada->RanuraSiguiente, true);
        if (!antigua.isEmpty()) {
            ficha.FContrasena.clear();
            (void)EscribirTramo(RutaLista(), (n - 1) * kFicha, ficha.Bytes());
        }
        return true;
    }

    // A record from before verifiers: the password itself, exact and
    // case-sensitive, as the program keeps typed characters.
    if (antigua.isEmpty() || cp1252::Decodificar(cp1252::Codificar(clave)) != antigua) return false;
    const QByteArray verificador = Verificadores::Crear(clave);
    if (verificador.isEmpty()) return SinMemoria();
    if (auto r = EscribirTramo(RutaClaves(), (n - 1) * kRanura, Verificadores::Ranura(*registro, verificador), true);
        !r)
        return Fallo{r.Error()};
    ficha.FContrasena.clear();
    if (auto r = EscribirTramo(RutaLista(), (n - 1) * kFicha, ficha.Bytes()); !r) return Fallo{r.Error()};
    return true;
}
