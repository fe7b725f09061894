/*
 * Makes and checks Argon2id password verifiers with libsodium and ties each one to a student's
 * personal data. Crear produces a verifier, Ranura packs it with a hash of the record into a
 * two-entry slot, Entrada finds the entry that matches a record, and VerificadorDe extracts the
 * verifier for Comprobar. Crear and Admisible share the cost in costeActual, whereas Comprobar
 * uses the one written in the verifier itself.
 */
#include "registry/Verificadores.h"

#include "platform/cp1252.h"
#include "registry/FichaAlumno.h"

#include <sodium.h>

#include <algorithm>

namespace {

constexpr char kMarca[4] = {'P', 'C', 'L', '1'};
constexpr int kHuella = 32;
constexpr int kVerificador = 128;
// These tie the entry layout to libsodium: 4 bytes of mark, 32 of hash and 128 of verifier make
// 164. A change in any size stops the build.
static_assert(kVerificador == crypto_pwhash_STRBYTES);
static_assert(Verificadores::TamanoEntrada == sizeof(kMarca) + kHuella + kVerificador);

// The password as the program keeps characters: one Windows-1252 byte each.
// Wiped when it goes out of scope.
class ClaveEnBytes {
public:
    explicit ClaveEnBytes(const QString& clave) : bytes_(cp1252::Codificar(clave)) {}
    ~ClaveEnBytes() { sodium_memzero(bytes_.data(), static_cast<size_t>(bytes_.size())); }
    // A copy would share the buffer, and data() detaches a shared buffer, so the destructor would
    // wipe a duplicate and leave the password in memory.
    ClaveEnBytes(const ClaveEnBytes&) = delete;
    ClaveEnBytes& operator=(const ClaveEnBytes&) = delete;
    const char* datos() const { return bytes_.constData(); }
    unsigned long long tamano() const { return static_cast<unsigned long long>(bytes_.size()); }

private:
    QByteArray bytes_;
};

// Changing the cost makes Admisible refuse verifiers created with the former one.
Verificadores::Coste costeActual = Verificadores::CosteInteractivo();

// The first zero must come after byte 36, where the verifier starts. A zero right there means an
// empty verifier, and -1 means an unterminated one; both are refused.
bool EntradaValida(const QByteArray& entrada) {
    return entrada.size() == Verificadores::TamanoEntrada && entrada.startsWith(QByteArray(kMarca, 4)) &&
           entrada.indexOf('\0', sizeof(kMarca) + kHuella) > static_cast<qsizetype>(sizeof(kMarca) + kHuella);
}

}  // namespace

bool Verificadores::Preparar() {
    // Initialization runs once and its outcome is kept, failure included. sodium_init returns 1
    // when already done, hence the test for >= 0.
    static const bool listo = sodium_init() >= 0;
    return listo;
}

Verificadores::Coste Verificadores::CosteInteractivo() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

void Verificadores::UsarCoste(Coste coste) { costeActual = coste; }

bool Verificadores::Admisible(const QByteArray& verificador) {
    if (!Preparar() || verificador.isEmpty() || verificador.size() >= crypto_pwhash_STRBYTES) return false;
    // Zero-filled and given at most 127 bytes, so the string libsodium reads is always terminated.
    char cadena[crypto_pwhash_STRBYTES] = {};
    std::copy(verificador.cbegin(), verificador.cend(), cadena);
    // Only Argon2id with exactly our cost: 0 means "no rehash needed".
    return verificador.startsWith("$argon2id$") &&
           crypto_pwhash_str_needs_rehash(cadena, costeActual.Operaciones, costeActual.Memoria) == 0;
}

// Each call draws a new salt, so equal passwords give different verifiers and only Comprobar can
// match them. An empty result means failure, for example too little memory for the hash.
QByteArray Verificadores::Crear(const QString& clave) {
    if (!Preparar()) return {};
    const ClaveEnBytes bytes(clave);
    char salida[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str(salida, bytes.datos(), bytes.tamano(), costeActual.Operaciones, costeActual.Memoria) != 0)
        return {};
    return QByteArray(salida);
}

bool Verificadores::Comprobar(const QByteArray& verificador, const QString& clave) {
    if (!Preparar() || verificador.isEmpty() || verificador.size() >= crypto_pwhash_STRBYTES) return false;
    char cadena[crypto_pwhash_STRBYTES] = {};
    std::copy(verificador.cbegin(), verificador.cend(), cadena);
    const ClaveEnBytes bytes(clave);
    return crypto_pwhash_str_verify(cadena, bytes.datos(), bytes.tamano()) == 0;
}

// Hashes only the first 243 bytes: saving progress keeps the match, while changing a name breaks
// it and calls for a new entry.
QByteArray Verificadores::Huella(const QByteArray& registro) {
    Preparar();
    static const QByteArray dominio("Pulsaria2 ficha de alumno");
    const QByteArray personales = registro.left(FichaAlumno::FinPersonales);
    QByteArray huella(kHuella, '\0');
    crypto_generichash_state estado;
    crypto_generichash_init(&estado, nullptr, 0, kHuella);
    crypto_generichash_update(&estado, reinterpret_cast<const unsigned char*>(dominio.constData()),
                              static_cast<unsigned long long>(dominio.size()));
    crypto_generichash_update(&estado, reinterpret_cast<const unsigned char*>(personales.constData()),
                              static_cast<unsigned long long>(personales.size()));
    crypto_generichash_final(&estado, reinterpret_cast<unsigned char*>(huella.data()), kHuella);
    return huella;
}

QByteArray Verificadores::Ranura(const QByteArray& registro, const QByteArray& verificador,
                                 const QByteArray& anterior) {
    QByteArray ranura(TamanoRanura, '\0');
    // Cutting to 127 leaves room for a closing zero. A 97-byte verifier makes 4 + 32 + 97 = 133
    // bytes, and 31 zeros complete the entry.
    QByteArray nueva = QByteArray(kMarca, 4) + Huella(registro) + verificador.left(kVerificador - 1);
    nueva.append(TamanoEntrada - nueva.size(), '\0');
    ranura.replace(0, TamanoEntrada, nueva);
    // Keeping the previous entry lets the record it was made for still find its verifier; an
    // invalid one leaves zeros.
    if (EntradaValida(anterior)) ranura.replace(TamanoEntrada, TamanoEntrada, anterior);
    return ranura;
}

bool Verificadores::Ocupada(const QByteArray& ranura) {
    return EntradaValida(ranura.mid(0, TamanoEntrada)) || EntradaValida(ranura.mid(TamanoEntrada, TamanoEntrada));
}

QByteArray Verificadores::Entrada(const QByteArray& ranura, const QByteArray& registro) {
    const QByteArray huella = Huella(registro);
    // The newer entry comes first, so it wins if both match the record.
    for (int i = 0; i < 2; ++i) {
        const QByteArray entrada = ranura.mid(i * TamanoEntrada, TamanoEntrada);
        if (EntradaValida(entrada) && sodium_memcmp(entrada.constData() + sizeof(kMarca), huella.constData(),
                                                    kHuella) == 0)
            return entrada;
    }
    return {};
}

QByteArray Verificadores::VerificadorDe(const QByteArray& entrada) {
    if (!EntradaValida(entrada)) return {};
    const QByteArray resto = entrada.mid(sizeof(kMarca) + kHuella);
    // EntradaValida has already established that a zero follows at least one byte, so indexOf
    // finds it.
    return resto.left(resto.indexOf('\0'));
}
