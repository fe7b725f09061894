#pragma once

#include <QByteArray>
#include <QString>

// Password verifiers of the students, kept in Claves.rnd beside Lista.rnd:
// one fixed-size slot per record, slot n for record n.
//
// A slot holds two entries, the newest first. Each entry is a digest of the
// personal fields of the record it was made for, and an Argon2id verifier of
// the password. An entry counts only for a record whose personal fields match
// its digest, so a slot that got out of step with the records never opens
// another student. The older entry keeps the previous password valid while the
// matching record has not been replaced yet (a card saved up to a crash).
class Verificadores {
public:
    static constexpr int TamanoEntrada = 4 + 32 + 128;
    static constexpr int TamanoRanura = 2 * TamanoEntrada;

    // Starts libsodium once; false when it cannot run on this machine.
    static bool Preparar();

    // The Argon2id cost of new verifiers: libsodium's interactive limits. The
    // fuzz target and the tests that hash in loops lower it; the program never
    // changes it. A verifier made with any other cost is refused as damaged.
    struct Coste {
        unsigned long long Operaciones;
        size_t Memoria;
    };
    static Coste CosteInteractivo();
    static void UsarCoste(Coste coste);
    // True when the verifier is well formed and made with the cost above, so
    // checking it takes the usual time and memory.
    static bool Admisible(const QByteArray& verificador);

    // A new verifier for the password (Argon2id, interactive limits, random
    // salt); empty when it could not be made (out of memory).
    static QByteArray Crear(const QString& clave);
    // True when the password is the one the verifier was made from. Callers
    // check Admisible first: the cost comes from the verifier itself.
    static bool Comprobar(const QByteArray& verificador, const QString& clave);

    // The digest that ties an entry to a record: its personal fields, name to
    // registration date, which progress writes and password migration leave alone.
    static QByteArray Huella(const QByteArray& registro);

    // A slot whose newest entry ties the verifier to the record; `anterior`
    // (an entry, possibly empty) is kept as the older one.
    static QByteArray Ranura(const QByteArray& registro, const QByteArray& verificador,
                             const QByteArray& anterior = {});
    // True when the slot holds at least one well-formed entry, whoever it is for.
    static bool Ocupada(const QByteArray& ranura);
    // The newest entry of the slot made for this record; empty when none.
    static QByteArray Entrada(const QByteArray& ranura, const QByteArray& registro);
    // The verifier kept in an entry.
    static QByteArray VerificadorDe(const QByteArray& entrada);
};
