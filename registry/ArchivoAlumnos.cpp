#include "registry/ArchivoAlumnos.h"

#include "platform/EscrituraSegura.h"
#include "platform/Numeros.h"
#include "platform/cp1252.h"
#include "registry/CerrojoCarpeta.h"
#include "registry/Verificadores.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>

#include <unistd.h>

namespace {

using EscrituraSegura::Cuenta;
using EscrituraSegura::LeerCuenta;
using EscrituraSegura::Lectura;

constexpr qint64 kFicha = FichaAlumno::Longitud;
constexpr qint64 kRanura = Verificadores::TamanoRanura;
// No count needs more: " 32767 \r\n" is 9 bytes. Anything longer is damage.
constexpr qint64 kMaximoUltimo = 64;
// Lista.rnd and Claves.rnd at 32,767 students, with room for stale records.
constexpr qint64 kMaximoArchivo = qint64(1) << 30;

QString Nombre(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

Fallo SinMemoria() {
    return {QStringLiteral("No se ha podido proteger la contraseña por falta de memoria. Cierra otros "
                           "programas y vuelve a intentarlo.")};
}

Fallo Incompleto(const QString& ruta) {
    return {QStringLiteral("El archivo \"%1\" está incompleto.").arg(Nombre(ruta))};
}

// Up to `longitud` bytes from `inicio`: fewer when the file ends first, none
// when it is missing. Anything but a regular file is a failure.
Resultado<QByteArray> LeerLoQueHaya(const QString& ruta, qint64 inicio, qint64 longitud) {
    QByteArray bytes;
    const Lectura lectura = EscrituraSegura::LeerTramo(ruta, inicio, longitud, &bytes);
    if (lectura == Lectura::Falta) return QByteArray();
    if (lectura != Lectura::Leido) return Fallo{EscrituraSegura::ExplicarLectura(lectura, ruta)};
    return bytes;
}

// Exactly `longitud` bytes from `inicio`; a failure when the file holds fewer.
Resultado<QByteArray> LeerTramo(const QString& ruta, qint64 inicio, qint64 longitud) {
    auto bytes = LeerLoQueHaya(ruta, inicio, longitud);
    if (bytes && bytes->size() != longitud) return Incompleto(ruta);
    return bytes;
}

// The whole file; empty when it is missing.
Resultado<QByteArray> LeerTodo(const QString& ruta) {
    QByteArray bytes;
    const Lectura lectura = EscrituraSegura::LeerEntero(ruta, kMaximoArchivo, &bytes);
    if (lectura == Lectura::Falta) return QByteArray();
    if (lectura != Lectura::Leido) return Fallo{EscrituraSegura::ExplicarLectura(lectura, ruta)};
    return bytes;
}

QByteArray TextoCuenta(int cuenta) { return cp1252::Codificar(ConSigno(cuenta) + QStringLiteral(" \r\n")); }

// The writes of one operation, with what each replaced, so that a failure
// further on puts the files back as they were before the operation.
class Deshacer {
public:
    // Writes in place, after keeping the bytes it covers and the file's size.
    Resultado<void> Escribir(const QString& ruta, qint64 inicio, const QByteArray& bytes) {
        Paso paso{ruta, false, inicio, {}, 0, true};
        const Lectura lectura = EscrituraSegura::LeerTramo(ruta, inicio, bytes.size(), &paso.antes, &paso.tamano);
        if (lectura == Lectura::Falta) paso.existia = false;
        else if (lectura != Lectura::Leido) return Fallar(EscrituraSegura::ExplicarLectura(lectura, ruta));
        pasos_.append(paso);
        QString error;
        if (!EscrituraSegura::EscribirEn(ruta, inicio, bytes, &error))
            return Fallar(error);
        return {};
    }
    // Overwrites bytes inside the file whose current content the caller has
    // just read (`antes`, as long as `bytes`): nothing to read again.
    Resultado<void> Sobrescribir(const QString& ruta, qint64 inicio, const QByteArray& bytes, const QByteArray& antes) {
        pasos_.append({ruta, false, inicio, antes, -1, true});
        QString error;
        if (!EscrituraSegura::EscribirEn(ruta, inicio, bytes, &error))
            return Fallar(error);
        return {};
    }
    // Replaces the whole file; `antes` is its current content (empty when
    // there is none), kept to put it back.
    Resultado<void> Reemplazar(const QString& ruta, const QByteArray& bytes, const QByteArray& antes, bool existia) {
        pasos_.append({ruta, true, 0, antes, antes.size(), existia});
        QString error;
        if (!EscrituraSegura::Reemplazar(ruta, bytes, &error)) {
            pasos_.removeLast();  // a failed replacement changed nothing
            return Fallar(error);
        }
        return {};
    }
    // Puts back what the earlier writes replaced, newest first, and returns
    // the failure to report.
    Fallo Fallar(const QString& texto) {
        bool deshecho = true;
        for (auto paso = pasos_.crbegin(); paso != pasos_.crend(); ++paso) {
            QString error;
            if (!paso->existia) deshecho &= QFile::remove(paso->ruta);
            else if (paso->entero) deshecho &= EscrituraSegura::Reemplazar(paso->ruta, paso->antes, &error);
            else
                deshecho &= EscrituraSegura::EscribirEn(paso->ruta, paso->inicio, paso->antes, &error) &&
                            (paso->tamano < 0 || EscrituraSegura::Recortar(paso->ruta, paso->tamano, &error));
        }
        pasos_.clear();
        if (deshecho)
            return {texto + QStringLiteral(" No se ha cambiado nada: corrige el problema (por ejemplo, libera espacio "
                                           "en el disco) y vuelve a intentarlo.")};
        return {texto + QStringLiteral(" Tampoco se ha podido deshacer lo ya grabado: revisa el disco antes de "
                                       "seguir y, si algún alumno falta o sobra en la lista, recupera los archivos "
                                       "de una copia de seguridad.")};
    }

private:
    struct Paso {
        QString ruta;
        bool entero;     // replaced as a whole
        qint64 inicio;   // in-place write: where, the bytes it covered, the size
        QByteArray antes;
        qint64 tamano;   // -1: the write stayed inside the file
        bool existia;
    };
    QList<Paso> pasos_;
};


// Whether `cambios` would leave the student of `actual` behind where the
// record has them: the speed tests come after every level, a level after its
// exercises. A record whose progress cannot be read is not judged.
bool PorDetras(const FichaAlumno& actual, const CambioProgreso& cambios) {
    const std::array<int, 3> ahora{actual.Prueba(), actual.Nivel(), actual.Ejercicio()};
    if (std::any_of(ahora.cbegin(), ahora.cend(), [](int v) { return v < 0; })) return false;
    const std::array<int, 3> paso{cambios.Prueba.value_or(ahora[0]), cambios.Nivel.value_or(ahora[1]),
                                  cambios.Ejercicio.value_or(ahora[2])};
    return paso < ahora;
}

// Whether a record read now still holds the student as read before (the
// personal data, registration date included; progress may have moved on).
bool MismoAlumno(const QByteArray& registro, const FichaAlumno& leida) {
    return registro.left(FichaAlumno::FinPersonales) == leida.Bytes().left(FichaAlumno::FinPersonales);
}

bool EnCurso(std::optional<int> valor, int minimo, int maximo) {
    return !valor || (*valor >= minimo && *valor <= maximo);
}

QString ClaveEnClaro(const QByteArray& registro) {
    return FichaAlumno::SinBlancos(
        cp1252::Decodificar(registro.mid(FichaAlumno::CContrasena.Inicio, FichaAlumno::CContrasena.Ancho)));
}

void BorrarClaveEnClaro(QByteArray& lista, qint64 inicioRegistro) {
    lista.replace(inicioRegistro + FichaAlumno::CContrasena.Inicio, FichaAlumno::CContrasena.Ancho,
                  QByteArray(FichaAlumno::CContrasena.Ancho, ' '));
}

// A slot agrees with a record when it holds an entry made for it, or when it
// is empty and the record still keeps its password in the clear.
bool Concuerdan(const QByteArray& ranura, const QByteArray& registro) {
    if (!Verificadores::Entrada(ranura, registro).isEmpty()) return true;
    return !Verificadores::Ocupada(ranura) && !ClaveEnClaro(registro).isEmpty();
}

// The slot holds a verifier made for the record that this program would check.
bool RanuraValida(const QByteArray& ranura, const QByteArray& registro) {
    const QByteArray entrada = Verificadores::Entrada(ranura, registro);
    return !entrada.isEmpty() && Verificadores::Admisible(Verificadores::VerificadorDe(entrada));
}

}  // namespace

ArchivoAlumnos::ArchivoAlumnos(QString carpeta) : carpeta_(std::move(carpeta)) {}

QString ArchivoAlumnos::Ruta(const QString& nombre) const { return QDir(carpeta_).filePath(nombre); }
QString ArchivoAlumnos::RutaLista() const { return Ruta(QStringLiteral("Lista.rnd")); }
QString ArchivoAlumnos::RutaUltimo() const { return Ruta(QStringLiteral("Ultimo.dat")); }
QString ArchivoAlumnos::RutaClaves() const { return Ruta(QStringLiteral("Claves.rnd")); }

QString ArchivoAlumnos::TextoNoComprobable() {
    return QStringLiteral("No se puede comprobar la contraseña de este alumno: falta el archivo de contraseñas o "
                          "está dañado. El profesorado puede ponerle una contraseña nueva desde el resumen de la clase.");
}

QString ArchivoAlumnos::TextoSinProteger() {
    return QStringLiteral("Otra copia del programa estaba cambiando el archivo de alumnos a la vez y algunas "
                          "contraseñas siguen sin proteger. Vuelve a intentarlo dentro de un momento.");
}

Resultado<int> ArchivoAlumnos::LeerUltimo() const {
    const QString ultimo = RutaUltimo();
    const QString lista = RutaLista();

    qint64 bytesLista = 0;
    const Lectura deLista = EscrituraSegura::LeerTramo(lista, 0, 0, nullptr, &bytesLista);
    if (deLista != Lectura::Leido && deLista != Lectura::Falta)
        return Fallo{EscrituraSegura::ExplicarLectura(deLista, lista)};

    QByteArray texto;
    const Lectura deUltimo = EscrituraSegura::LeerEntero(ultimo, kMaximoUltimo, &texto);
    const auto danado = [&] {
        return Fallo{QStringLiteral("El archivo \"%1\" está dañado: no contiene un número de alumnos válido. "
                                    "No se grabará nada hasta que se repare; recupéralo de una copia de "
                                    "seguridad.")
                         .arg(Nombre(ultimo))};
    };
    if (deUltimo == Lectura::Demasiado) return danado();
    if (deUltimo == Lectura::NoRegular) return Fallo{EscrituraSegura::ExplicarLectura(deUltimo, ultimo)};
    if (deUltimo == Lectura::Error)
        return Fallo{QStringLiteral("No se puede leer el archivo \"%1\", que guarda el número de alumnos. "
                                    "No se grabará nada hasta que se pueda leer.")
                         .arg(Nombre(ultimo))};

    int cuenta = 0;
    const Cuenta lectura = deUltimo == Lectura::Leido ? LeerCuenta(texto, ArchivoAlumnos::MaximoAlumnos, cuenta) : Cuenta::Vacia;
    if (lectura == Cuenta::Danada) return danado();
    if (lectura == Cuenta::Vacia) {
        if (bytesLista == 0) return 0;  // a new folder: no students yet
        return Fallo{QStringLiteral("El archivo \"%1\", que guarda el número de alumnos, %2, pero el archivo "
                                    "\"%3\" contiene fichas. No se grabará nada hasta que se repare; recupéralo "
                                    "de una copia de seguridad.")
                         .arg(Nombre(ultimo),
                              deUltimo == Lectura::Leido ? QStringLiteral("está vacío") : QStringLiteral("no existe"),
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
    const CerrojoCarpeta cerrojo(carpeta_, "cuenta");
    if (!cerrojo) return Fallo{cerrojo.Error()};
    qint64 bytesLista = 0;
    const Lectura deLista = EscrituraSegura::LeerTramo(RutaLista(), 0, 0, nullptr, &bytesLista);
    if (deLista != Lectura::Leido && deLista != Lectura::Falta)
        return Fallo{EscrituraSegura::ExplicarLectura(deLista, RutaLista())};
    if (bytesLista < cuenta * kFicha)
        return Fallo{QStringLiteral("El archivo \"%1\" no contiene %2 fichas; el número de alumnos no se cambia.")
                         .arg(Nombre(RutaLista()))
                         .arg(cuenta)};
    QString error;
    if (!EscrituraSegura::Reemplazar(RutaUltimo(), TextoCuenta(cuenta), &error)) return Fallo{error};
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
    Lectura lectura;
    const int fd = EscrituraSegura::AbrirParaLeer(RutaLista(), &lectura);
    if (fd < 0) return Fallo{EscrituraSegura::ExplicarLectura(lectura, RutaLista())};
    QFile archivo;
    if (!archivo.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Fallo{EscrituraSegura::ExplicarLectura(Lectura::Error, RutaLista())};
    }
    const qint64 longitud = *cuenta * kFicha;
    const uchar* datos = archivo.map(0, longitud);
    QByteArray leidos;
    if (!datos) {
        const auto copia = LeerTramo(RutaLista(), 0, longitud);
        if (!copia) return Fallo{copia.Error()};
        leidos = *copia;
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
    const CerrojoCarpeta cerrojo(carpeta_, "alta");
    if (!cerrojo) return Fallo{cerrojo.Error()};
    if (auto r = TerminarBorradoSinCerrojo(); !r) return Fallo{r.Error()};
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
    Deshacer cambios;
    if (auto r = cambios.Escribir(RutaClaves(), (n - 1) * kRanura, Verificadores::Ranura(registro, verificador));
        !r)
        return Fallo{r.Error()};
    if (auto r = cambios.Escribir(RutaLista(), (n - 1) * kFicha, registro); !r) return Fallo{r.Error()};
    QByteArray textoAnterior;
    const Lectura deUltimo = EscrituraSegura::LeerEntero(RutaUltimo(), kMaximoUltimo, &textoAnterior);
    if (auto r = cambios.Reemplazar(RutaUltimo(), TextoCuenta(n), textoAnterior, deUltimo == Lectura::Leido); !r)
        return Fallo{r.Error()};
    return n;
}

Resultado<QByteArray> ArchivoAlumnos::BuscarEntrada(int n, const QByteArray& registro) const {
    const auto ranura = LeerLoQueHaya(RutaClaves(), (n - 1) * kRanura, kRanura);
    if (!ranura) return Fallo{ranura.Error()};
    return Verificadores::Entrada(*ranura, registro);
}

QString ArchivoAlumnos::TextoFichaCambiada(bool borrar) {
    return QStringLiteral("Mientras tenías abierta tu ficha, otro equipo ha cambiado la lista de alumnos y tu "
                          "ficha ya no está en el mismo sitio. %1 Cierra la ficha y vuelve a abrir la lista de "
                          "alumnos.")
        .arg(borrar ? QStringLiteral("No se ha borrado nada.") : QStringLiteral("No se ha grabado nada."));
}

Resultado<FichaAlumno> ArchivoAlumnos::ComprobarAlumno(int n, const FichaAlumno& leida, bool borrar) const {
    const auto cuenta = LeerUltimo();
    if (!cuenta) return Fallo{cuenta.Error()};
    if (n < 1 || n > *cuenta) return Fallo{TextoFichaCambiada(borrar)};
    const auto actual = LeerTramo(RutaLista(), (n - 1) * kFicha, kFicha);
    if (!actual) return Fallo{actual.Error()};
    if (!MismoAlumno(*actual, leida)) return Fallo{TextoFichaCambiada(borrar)};
    return FichaAlumno::DesdeBytes(*actual);
}

Resultado<void> ArchivoAlumnos::GrabarFicha(int n, const FichaAlumno& leida, const FichaAlumno& ficha,
                                            const QString& clave) {
    if (clave.isEmpty()) return Fallo{QStringLiteral("Falta la contraseña del alumno.")};
    const QByteArray verificador = Verificadores::Crear(clave);
    if (verificador.isEmpty()) return SinMemoria();
    const CerrojoCarpeta cerrojo(carpeta_, "ficha");
    if (!cerrojo) return Fallo{cerrojo.Error()};
    if (auto r = TerminarBorradoSinCerrojo(); !r) return r;
    const auto actual = ComprobarAlumno(n, leida, false);
    if (!actual) return Fallo{actual.Error(), actual.Reintentable()};
    // The card edits the student's data, not their place in the course: the
    // place is kept as the record holds it now, which another copy may have
    // moved on since the card was opened.
    FichaAlumno grabar = ficha;
    grabar.FNivel = actual->FNivel;
    grabar.FEjercicio = actual->FEjercicio;
    grabar.FPrueba = actual->FPrueba;
    return GrabarConVerificador(n, grabar, verificador);
}

Resultado<void> ArchivoAlumnos::GrabarConVerificador(int n, const FichaAlumno& ficha, const QByteArray& verificador) {
    const auto actual = LeerRegistro(n);
    if (!actual) return Fallo{actual.Error()};
    const auto anterior = BuscarEntrada(n, *actual);
    if (!anterior) return Fallo{anterior.Error()};

    FichaAlumno nueva = ficha;
    nueva.FContrasena.clear();
    const QByteArray registro = nueva.Bytes();

    // The slot keeps the old entry, which still matches the old record if the
    // record write below never happens.
    Deshacer cambios;
    const QByteArray ranura = Verificadores::Ranura(registro, verificador, *anterior);
    if (auto r = cambios.Escribir(RutaClaves(), (n - 1) * kRanura, ranura); !r) return r;
    return cambios.Escribir(RutaLista(), (n - 1) * kFicha, registro);
}

QString ArchivoAlumnos::TextoOtroAlumno(int n, const FichaAlumno& leida) {
    return QStringLiteral("El alumno número %1 ya no es %2 %3: otro equipo ha borrado o cambiado alumnos mientras "
                          "tanto.")
        .arg(n)
        .arg(FichaAlumno::SinBlancos(leida.FNombre), FichaAlumno::SinBlancos(leida.FApellidos));
}

Resultado<void> ArchivoAlumnos::PonerContrasena(int n, const FichaAlumno& leida, const QString& clave) {
    if (clave.isEmpty()) return Fallo{QStringLiteral("Falta la contraseña del alumno.")};
    const QByteArray verificador = Verificadores::Crear(clave);
    if (verificador.isEmpty()) return SinMemoria();
    const CerrojoCarpeta cerrojo(carpeta_, "contrasena");
    if (!cerrojo) return Fallo{cerrojo.Error()};
    if (auto r = TerminarBorradoSinCerrojo(); !r) return r;
    // The record as it is now, read inside the lock, and still that student.
    const auto cuenta = LeerUltimo();
    if (!cuenta) return Fallo{cuenta.Error()};
    if (n < 1 || n > *cuenta) return Fallo{TextoOtroAlumno(n, leida)};
    const auto actual = LeerTramo(RutaLista(), (n - 1) * kFicha, kFicha);
    if (!actual) return Fallo{actual.Error()};
    if (!MismoAlumno(*actual, leida)) return Fallo{TextoOtroAlumno(n, leida)};
    return GrabarConVerificador(n, FichaAlumno::DesdeBytes(*actual), verificador);
}

Resultado<void> ArchivoAlumnos::BorrarFicha(int n, const FichaAlumno& leida) {
    return Borrar(n, &leida);
}

Resultado<void> ArchivoAlumnos::BorrarFicha(int n) { return Borrar(n, nullptr); }

Resultado<void> ArchivoAlumnos::Borrar(int n, const FichaAlumno* leida) {
    const CerrojoCarpeta cerrojo(carpeta_, "baja");
    if (!cerrojo) return Fallo{cerrojo.Error()};
    if (auto r = TerminarBorradoSinCerrojo(); !r) return r;
    if (leida)
        if (auto r = ComprobarAlumno(n, *leida, true); !r) return Fallo{r.Error(), r.Reintentable()};
    const auto cuenta = LeerUltimo();
    if (!cuenta) return Fallo{cuenta.Error()};
    if (auto valido = NumeroValido(n, *cuenta); !valido) return valido;
    QByteArray textoAnterior;
    const Lectura deUltimo = EscrituraSegura::LeerEntero(RutaUltimo(), kMaximoUltimo, &textoAnterior);

    // Records first, then their slots, then the count: each moved in one
    // write over the bytes just read, which are written back if a later write
    // fails. The bytes are used where they were read, never copied (8 MB and
    // 10 MB at the limit), so the buffers outlive the undo list.
    Resultado<QByteArray> fichas = QByteArray(), ranuras = QByteArray();
    const auto tramo = [](const QByteArray& b, qint64 desde, qint64 longitud) {
        return QByteArray::fromRawData(b.constData() + desde, longitud);
    };
    Deshacer cambios;
    if (n < *cuenta) {
        fichas = LeerTramo(RutaLista(), (n - 1) * kFicha, (*cuenta - n + 1) * kFicha);
        if (!fichas) return Fallo{fichas.Error()};
        const qint64 movidas = fichas->size() - kFicha;
        if (auto r = cambios.Sobrescribir(RutaLista(), (n - 1) * kFicha, tramo(*fichas, kFicha, movidas),
                                          tramo(*fichas, 0, movidas));
            !r)
            return r;
        ranuras = LeerLoQueHaya(RutaClaves(), (n - 1) * kRanura, (*cuenta - n + 1) * kRanura);
        if (!ranuras) return cambios.Fallar(ranuras.Error());
        if (const qint64 movidos = ranuras->size() - kRanura; movidos > 0)
            if (auto r = cambios.Sobrescribir(RutaClaves(), (n - 1) * kRanura, tramo(*ranuras, kRanura, movidos),
                                              tramo(*ranuras, 0, movidos));
                !r)
                return r;
    }
    return cambios.Reemplazar(RutaUltimo(), TextoCuenta(*cuenta - 1), textoAnterior, deUltimo == Lectura::Leido);
}

Resultado<void> ArchivoAlumnos::GrabarProgreso(int n, const FichaAlumno& seleccionada, const CambioProgreso& cambios,
                                               std::chrono::milliseconds espera, bool soloAdelante) {
    if (!EnCurso(cambios.Nivel, 1, FichaAlumno::NivelMaximo) ||
        !EnCurso(cambios.Ejercicio, 1, FichaAlumno::EjercicioMaximo) ||
        !EnCurso(cambios.Prueba, 0, FichaAlumno::PruebaMaxima))
        return Fallo{QStringLiteral("El progreso que se quería grabar en la ficha %1 está fuera del curso; no "
                                    "se ha grabado.")
                         .arg(n)};
    // A record that no longer exists or no longer holds this student is a
    // lasting failure; the folder or its files out of reach may pass.
    const CerrojoCarpeta cerrojo(carpeta_, "progreso", espera);
    if (!cerrojo) return Fallo{cerrojo.Error(), true};
    const auto cuenta = LeerUltimo();
    if (!cuenta) return Fallo{cuenta.Error(), true};
    if (auto valido = NumeroValido(n, *cuenta); !valido) return Fallo{valido.Error()};
    const auto actual = LeerTramo(RutaLista(), (n - 1) * kFicha, kFicha);
    if (!actual) return Fallo{actual.Error(), true};
    // The record is rewritten from the file, not from the copy taken at
    // selection: a password blanked since then must stay blank.
    if (!MismoAlumno(*actual, seleccionada))
        return Fallo{QStringLiteral("La ficha %1 del archivo \"%2\" ya no es la del alumno seleccionado; no se ha "
                                    "grabado su progreso.")
                         .arg(n)
                         .arg(Nombre(RutaLista()))};
    FichaAlumno ficha = FichaAlumno::DesdeBytes(*actual);
    if (soloAdelante && PorDetras(ficha, cambios)) return {};
    if (cambios.Nivel) ficha.FNivel = FichaAlumno::TextoProgreso(*cambios.Nivel);
    if (cambios.Ejercicio) ficha.FEjercicio = FichaAlumno::TextoProgreso(*cambios.Ejercicio);
    if (cambios.Prueba) ficha.FPrueba = FichaAlumno::TextoProgreso(*cambios.Prueba);
    Deshacer escritura;
    if (auto escrito = escritura.Escribir(RutaLista(), (n - 1) * kFicha, ficha.Bytes()); !escrito)
        return Fallo{escrito.Error(), true};
    return {};
}

Resultado<bool> ArchivoAlumnos::ComprobarContrasena(int n, const QString& clave) {
    if (clave.isEmpty()) return false;
    // The verifier is read inside the lock (finishing an interrupted deletion
    // on the way) and hashed outside it.
    bool enClaro = false;
    const auto leerVerificador = [&]() -> Resultado<QByteArray> {
        const CerrojoCarpeta cerrojo(carpeta_, "entrada");
        if (!cerrojo) return Fallo{cerrojo.Error()};
        if (auto r = TerminarBorradoSinCerrojo(); !r) return Fallo{r.Error()};
        const auto registro = LeerRegistro(n);
        if (!registro) return Fallo{registro.Error()};
        enClaro = !ClaveEnClaro(*registro).isEmpty();
        if (enClaro) return QByteArray();
        const auto entrada = BuscarEntrada(n, *registro);
        if (!entrada) return Fallo{entrada.Error()};
        return Verificadores::VerificadorDe(*entrada);
    };
    auto verificador = leerVerificador();
    if (verificador && enClaro) {
        // A record from before verifiers, met here first (another copy may be
        // protecting the rest): this one is protected now.
        const auto leido = Leer(n);
        if (!leido) return Fallo{leido.Error()};
        if (!FichaAntiguaValida(leido->registro))
            return Fallo{QStringLiteral("La ficha %1 del archivo \"%2\" está dañada; no se ha cambiado nada. "
                                        "Recupera el archivo de una copia de seguridad.")
                             .arg(n)
                             .arg(Nombre(RutaLista()))};
        if (auto r = ProtegerLote({*leido}); !r) return Fallo{r.Error()};
        verificador = leerVerificador();
        if (verificador && enClaro) return Fallo{TextoSinProteger()};
    }
    if (!verificador) return Fallo{verificador.Error()};
    // Checked before hashing: the cost of a verifier is read from it, and a
    // damaged one could take hours or all the memory.
    if (!Verificadores::Admisible(*verificador)) return Fallo{TextoNoComprobable()};
    return Verificadores::Comprobar(*verificador, clave);
}

Resultado<void> ArchivoAlumnos::Revisar(const std::function<bool(int, int)>& progreso) {
    if (!LeerUltimo()) return {};
    if (auto r = TerminarBorrado(); !r) return r;  // takes the lock for its writes
    return ProtegerContrasenas(progreso);        // hashes first, then takes it
}

Resultado<void> ArchivoAlumnos::TerminarBorrado() {
    const CerrojoCarpeta cerrojo(carpeta_, "revision");
    if (!cerrojo) return Fallo{cerrojo.Error()};
    return TerminarBorradoSinCerrojo();
}

Resultado<void> ArchivoAlumnos::TerminarBorradoSinCerrojo() {
    const auto cuenta = LeerUltimo();
    if (!cuenta || *cuenta < 2) return {};
    const int c = *cuenta;
    // A deletion that moved the records but did not lower the count leaves
    // the last record twice; anything else is not one.
    const auto ultimas = LeerTramo(RutaLista(), (c - 2) * kFicha, 2 * kFicha);
    if (!ultimas || ultimas->left(kFicha) != ultimas->mid(kFicha)) return {};

    const auto lista = LeerTramo(RutaLista(), 0, c * kFicha);
    if (!lista) return {};
    const auto claves = LeerTodo(RutaClaves());
    if (!claves) return Fallo{claves.Error()};
    const auto registro = [&](int i) { return lista->mid((i - 1) * kFicha, kFicha); };
    const auto ranura = [&](int i) { return claves->mid((i - 1) * kRanura, kRanura); };

    QByteArray textoAnterior;
    const Lectura deUltimo = EscrituraSegura::LeerEntero(RutaUltimo(), kMaximoUltimo, &textoAnterior);
    Deshacer cambios;
    if (ranura(c - 1) == ranura(c)) {
        // Slots moved too: only the count is left. Two real registrations
        // never share a slot (each verifier has its own salt), but empty slots
        // prove nothing, and then the count is not touched on a guess.
        if (Verificadores::Entrada(ranura(c), registro(c)).isEmpty()) return {};
    } else {
        // The slots have not moved yet: the deleted student's slot m is the
        // first that does not agree with its record, and every later record
        // must agree with the slot after its own.
        int m = 1;
        while (m < c && Concuerdan(ranura(m), registro(m))) ++m;
        if (m == c) return {};
        for (int i = m; i < c; ++i)
            if (!Concuerdan(ranura(i + 1), registro(i))) return {};
        QByteArray nuevas = *claves;
        const QByteArray movidas = claves->mid(m * kRanura, (c - m) * kRanura);
        nuevas.replace((m - 1) * kRanura, movidas.size(), movidas);
        if (auto r = cambios.Reemplazar(RutaClaves(), nuevas, *claves, true); !r) return r;
    }
    return cambios.Reemplazar(RutaUltimo(), TextoCuenta(c - 1), textoAnterior, deUltimo == Lectura::Leido);
}

bool ArchivoAlumnos::HayContrasenasEnClaro() const {
    const auto cuenta = LeerUltimo();
    if (!cuenta) return false;
    const auto lista = LeerTramo(RutaLista(), 0, *cuenta * kFicha);
    if (!lista) return false;
    for (int i = 0; i < *cuenta; ++i)
        if (!ClaveEnClaro(lista->mid(i * kFicha, kFicha)).isEmpty()) return true;
    return false;
}

Resultado<ArchivoAlumnos::Leido> ArchivoAlumnos::Leer(int n) const {
    const auto registro = LeerRegistro(n);
    if (!registro) return Fallo{registro.Error()};
    const auto ranura = LeerLoQueHaya(RutaClaves(), (n - 1) * kRanura, kRanura);
    if (!ranura) return Fallo{ranura.Error()};
    return Leido{n, *registro, *ranura};
}

bool ArchivoAlumnos::FichaAntiguaValida(const QByteArray& registro) {
    if (registro.size() != kFicha) return false;
    // The password as the older version typed it: Windows-1252 characters
    // that print, blank-padded.
    for (int i = 0; i < FichaAlumno::CContrasena.Ancho; ++i) {
        const auto c = static_cast<unsigned char>(registro[FichaAlumno::CContrasena.Inicio + i]);
        const bool imprimible = (c >= 0x20 && c <= 0x7E) || (c >= 0xA0) ||
                                (c >= 0x80 && c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D);
        if (!imprimible) return false;
    }
    return !FichaAlumno::DesdeBytes(registro).Danada();
}

Resultado<QList<int>> ArchivoAlumnos::EnClaro(const QByteArray& lista, int cuenta) const {
    QList<int> pendientes;
    for (int i = 1; i <= cuenta; ++i) {
        const QByteArray registro = lista.mid((i - 1) * kFicha, kFicha);
        if (ClaveEnClaro(registro).isEmpty()) continue;
        if (!FichaAntiguaValida(registro))
            return Fallo{QStringLiteral("El archivo \"%1\" está dañado: la ficha %2 no es una ficha de alumno válida. "
                                        "No se ha cambiado nada; recupéralo de una copia de seguridad.")
                             .arg(Nombre(RutaLista()))
                             .arg(i)};
        pendientes << i;
    }
    return pendientes;
}

Resultado<int> ArchivoAlumnos::ProtegerLote(const QList<Leido>& leidos) {
    struct Hecho {
        int n;
        QByteArray registro;     // as hashed, clear password included
        QByteArray verificador;  // empty: the slot's own verifier stands
    };
    // Hashed before the lock is taken, from the records as read.
    QList<Hecho> hechos;
    for (const Leido& leido : leidos) {
        Hecho hecho{leido.n, leido.registro, {}};
        if (!RanuraValida(leido.ranura, hecho.registro)) {
            hecho.verificador = Verificadores::Crear(ClaveEnClaro(hecho.registro));
            if (hecho.verificador.isEmpty()) return SinMemoria();
        }
        hechos.append(hecho);
    }

    const CerrojoCarpeta cerrojo(carpeta_, "migracion");
    if (!cerrojo) return Fallo{cerrojo.Error()};
    if (auto r = TerminarBorradoSinCerrojo(); !r) return Fallo{r.Error()};
    const auto cuenta = LeerUltimo();
    if (!cuenta) return Fallo{cuenta.Error()};
    // Each record is marked as done where it lies: its verifier reaches the
    // disk first, then its blanked password. A record changed since it was
    // read is left for later.
    int protegidas = 0;
    for (const Hecho& hecho : hechos) {
        const int i = hecho.n;
        if (i > *cuenta) continue;
        const auto ahora = LeerTramo(RutaLista(), (i - 1) * kFicha, kFicha);
        if (!ahora) return Fallo{ahora.Error()};
        if (*ahora != hecho.registro) continue;
        const auto ranura = LeerLoQueHaya(RutaClaves(), (i - 1) * kRanura, kRanura);
        if (!ranura) return Fallo{ranura.Error()};
        Deshacer cambios;
        if (!RanuraValida(*ranura, hecho.registro)) {
            if (hecho.verificador.isEmpty()) continue;  // the slot changed since it was read
            if (auto r = cambios.Escribir(RutaClaves(), (i - 1) * kRanura,
                                          Verificadores::Ranura(hecho.registro, hecho.verificador));
                !r)
                return Fallo{r.Error()};
        }
        QByteArray blanqueado = hecho.registro;
        BorrarClaveEnClaro(blanqueado, 0);
        if (auto r = cambios.Escribir(RutaLista(), (i - 1) * kFicha, blanqueado); !r) return Fallo{r.Error()};
        ++protegidas;
    }
    return protegidas;
}

Resultado<void> ArchivoAlumnos::ProtegerContrasenas(const std::function<bool(int, int)>& progreso) {
    // One copy at a time protects a file, however many start meanwhile; the
    // others leave it to that one (a student who logs in on them gets their
    // own password protected on the spot).
    const CerrojoCarpeta turno(carpeta_, "turno migracion", std::chrono::milliseconds(0), kArchivoMigracion);
    if (!turno) return turno.Ocupado() ? Resultado<void>{} : Resultado<void>{Fallo{turno.Error()}};

    QList<int> pendientes;
    {
        const CerrojoCarpeta cerrojo(carpeta_, "migracion");
        if (!cerrojo) return Fallo{cerrojo.Error()};
        const auto cuenta = LeerUltimo();
        if (!cuenta) return Fallo{cuenta.Error()};
        const auto lista = LeerTramo(RutaLista(), 0, *cuenta * kFicha);
        if (!lista) return Fallo{lista.Error()};
        auto enClaro = EnClaro(*lista, *cuenta);
        if (!enClaro) return Fallo{enClaro.Error()};
        pendientes = *enClaro;
    }
    // Small batches: each holds the lock for a few writes, and a copy closed
    // in the middle keeps every batch it finished.
    constexpr int kLote = 8;
    bool quedan = false;
    for (qsizetype hechas = 0; hechas < pendientes.size(); hechas += kLote) {
        if (progreso && !progreso(int(hechas), int(pendientes.size()))) return {};
        QList<Leido> lote;
        for (const int i : pendientes.mid(hechas, kLote)) {
            auto leido = Leer(i);
            if (!leido) return Fallo{leido.Error()};
            lote << *leido;
        }
        const auto protegidas = ProtegerLote(lote);
        if (!protegidas) return Fallo{protegidas.Error()};
        quedan |= *protegidas < lote.size();
    }
    if (progreso) progreso(int(pendientes.size()), int(pendientes.size()));
    if (quedan) return Fallo{TextoSinProteger()};
    return {};
}
