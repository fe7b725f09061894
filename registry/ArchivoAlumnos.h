#pragma once

#include "registry/FichaAlumno.h"
#include "registry/Resultado.h"

#include <QList>
#include <QString>

#include <optional>

// The progress fields a course step changes; the others keep their value.
struct CambioProgreso {
    std::optional<int> Nivel;
    std::optional<int> Ejercicio;
    std::optional<int> Prueba;
};

// The student file in a working folder: Lista.rnd (261-byte records),
// Ultimo.dat (how many are in use) and Claves.rnd (the password verifiers,
// slot n for record n). Every operation opens the files it needs, does its
// I/O and closes them; nothing stays open.
//
// Writes are ordered so that an interruption leaves the old or the new state:
// a verifier slot and a record are written and flushed to disk before the
// count that covers them, and the count is replaced atomically. A count that
// cannot be trusted stops every write with a message instead of a guess.
class ArchivoAlumnos {
public:
    static constexpr int MaximoAlumnos = 32767;  // record numbers are 16-bit

    explicit ArchivoAlumnos(QString carpeta);

    QString RutaLista() const;
    QString RutaUltimo() const;
    QString RutaClaves() const;

    // The number of students. 0 for a new folder (no Ultimo.dat and no
    // records); a failure when Ultimo.dat is missing, empty or unreadable while
    // Lista.rnd holds data, or when it counts more records than Lista.rnd holds.
    Resultado<int> LeerUltimo() const;
    // Replaces Ultimo.dat with the count (" 3 \r\n"); refused beyond the
    // records Lista.rnd holds.
    Resultado<void> GrabarUltimo(int cuenta);

    // Record n (1..count) with every field's raw text.
    Resultado<FichaAlumno> LeerFicha(int n) const;
    // Records 1..count in order, read in one go (the student list).
    Resultado<QList<FichaAlumno>> LeerFichas() const;

    // Appends a new student with the password kept as a verifier; returns the
    // new record number. Refused at 32767 students.
    Resultado<int> AltaFicha(const FichaAlumno& ficha, const QString& clave);
    // Replaces record n (the card's save) and its verifier with the new
    // password. FContrasena is always written blank.
    Resultado<void> GrabarFicha(int n, const FichaAlumno& ficha, const QString& clave);
    // Deletes student n: the later records and verifiers move one place down,
    // the count goes down by one; the file is never shortened.
    Resultado<void> BorrarFicha(int n);
    // Stores a course step for record n: only the named progress fields change.
    // `seleccionada` is the record as read when the student was chosen; the
    // write is refused when record n no longer holds that student.
    Resultado<void> GrabarProgreso(int n, const FichaAlumno& seleccionada, const CambioProgreso& cambios);
    // True when the password opens record n. A record from before verifiers
    // (password in FContrasena) opens with exactly that password and is then
    // given a verifier and a blank FContrasena.
    Resultado<bool> ComprobarContrasena(int n, const QString& clave);

private:
    struct EntradaHallada {
        QByteArray Entrada;         // empty when record n has no verifier
        QByteArray RanuraSiguiente; // slot n + 1 when the entry came from it
    };

    QString Ruta(const QString& nombre) const;
    Resultado<void> NumeroValido(int n, int cuenta) const;
    Resultado<void> EscribirUltimo(int cuenta);
    Resultado<QByteArray> LeerRegistro(int n) const;
    Resultado<EntradaHallada> BuscarEntrada(int n, const QByteArray& registro) const;

    QString carpeta_;
};
