#pragma once

#include "registry/CerrojoCarpeta.h"
#include "registry/FichaAlumno.h"
#include "registry/Resultado.h"

#include <QList>
#include <QString>

#include <chrono>
#include <functional>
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
// count that covers them, and the count is replaced atomically. Every write is
// checked byte by byte; when one fails, what the operation had already written
// is put back, so the files are as they were, and the failure names the file.
// A count that cannot be trusted stops every write with a message instead of
// a guess. Anything but a regular file under one of the three names is
// refused with a message, never opened in a way that could block.
//
// Every change holds the folder's lock (CerrojoCarpeta) for its reads and
// writes, and reads the count again inside it; slow hashing runs before the
// lock is taken.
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
    // password. FContrasena is always written blank. `leida` is the record as
    // read when the card opened: nothing is written when record n no longer
    // holds that student (another copy deleted an earlier one meanwhile). The
    // progress fields are kept as record n holds them when it is written.
    Resultado<void> GrabarFicha(int n, const FichaAlumno& leida, const FichaAlumno& ficha, const QString& clave);
    // Deletes student n: the later records and verifiers move one place down,
    // the count goes down by one; the file is never shortened. With `leida`,
    // as for GrabarFicha: nothing is deleted unless record n still holds it.
    Resultado<void> BorrarFicha(int n, const FichaAlumno& leida);
    Resultado<void> BorrarFicha(int n);
    // Stores a course step for record n: only the named progress fields change.
    // `seleccionada` is the record as read when the student was chosen; the
    // write is refused when record n no longer holds that student.
    // `espera`: how long to wait for the folder's lock (a retry in the
    // background waits briefly). A failure that may pass is Reintentable.
    // With `soloAdelante` (a step that waited while the student may have gone
    // on at another machine) a step that would leave the student behind where
    // the record now has them writes nothing and counts as done.
    Resultado<void> GrabarProgreso(int n, const FichaAlumno& seleccionada, const CambioProgreso& cambios,
                                   std::chrono::milliseconds espera = CerrojoCarpeta::kEspera,
                                   bool soloAdelante = false);
    // True when the password opens record n. A failure when it cannot be
    // checked: no verifier for the record (Claves.rnd missing, damaged or out
    // of step) or a verifier this program would not have written. Finds the
    // file from before verifiers and protects its passwords first (below).
    Resultado<bool> ComprobarContrasena(int n, const QString& clave);
    // Gives record n a verifier of a new password (a forgotten password, or
    // one that cannot be checked). `leida` is the record as read when the
    // student was chosen: nothing is written when record n no longer holds
    // that student (TextoOtroAlumno). The record itself is written as it is now.
    Resultado<void> PonerContrasena(int n, const FichaAlumno& leida, const QString& clave);
    // Record n no longer holds the student `leida` (another copy deleted or
    // changed students meanwhile).
    static QString TextoOtroAlumno(int n, const FichaAlumno& leida);

    // What an interruption or an older version left behind, mended at once:
    // finishes an interrupted deletion, then protects every password still in
    // the clear. `progreso(hechas, total)` is called while passwords are
    // protected; returning false stops after the records done so far (the
    // rest is done at the next start). A count that cannot be read is left
    // for the operations to report.
    Resultado<void> Revisar(const std::function<bool(int, int)>& progreso = {});
    // A deletion interrupted after moving the records but before lowering the
    // count (with or without its verifier slots moved) is brought to the state
    // the finished deletion would have reached. Cheap when there is none.
    Resultado<void> TerminarBorrado();
    // Records written before verifiers keep their password in FContrasena.
    // Every one is turned into a verifier and blanked, in small batches:
    // hashed outside the folder's lock, then under it each record's verifier
    // is written and flushed before its password is blanked in place, so a
    // crash or a close keeps every record done and a later pass finishes the
    // rest without repeating them. Only one copy at a time does it (it holds
    // Pulsaria2-migracion.lck; the others return at once). The file must look
    // like a student file: a record whose password or progress fields are not
    // those of a well-formed record refuses the whole file as damaged, with
    // nothing written.
    Resultado<void> ProtegerContrasenas(const std::function<bool(int, int)>& progreso = {});
    // True when some record of 1..count still holds a password in the clear.
    bool HayContrasenasEnClaro() const;
    // A record the older version could have written: printable Windows-1252
    // in the password field, level, exercise and test inside the course.
    static bool FichaAntiguaValida(const QByteArray& registro);
    static constexpr auto kArchivoMigracion = "Pulsaria2-migracion.lck";

    // The sentence for a card whose record another copy has moved or
    // deleted since the card opened; `borrar` for a deletion.
    static QString TextoFichaCambiada(bool borrar);

    // The sentence for a student whose password cannot be checked.
    static QString TextoNoComprobable();
    // The sentence for passwords left in the clear because another copy of the
    // program kept changing the file.
    static QString TextoSinProteger();

private:
    QString Ruta(const QString& nombre) const;
    // A failure (TextoFichaCambiada) unless record n, read now, still holds
    // the student as read in `leida`. Under the folder's lock.
    Resultado<FichaAlumno> ComprobarAlumno(int n, const FichaAlumno& leida, bool borrar) const;
    Resultado<void> Borrar(int n, const FichaAlumno* leida);
    Resultado<void> NumeroValido(int n, int cuenta) const;
    Resultado<QByteArray> LeerRegistro(int n) const;
    // The newest entry of slot n made for this record; empty when none.
    Resultado<QByteArray> BuscarEntrada(int n, const QByteArray& registro) const;
    // The bodies of TerminarBorrado and GrabarFicha, for callers that already
    // hold the folder's lock (it is not re-entrant).
    Resultado<void> TerminarBorradoSinCerrojo();
    Resultado<void> GrabarConVerificador(int n, const FichaAlumno& ficha, const QByteArray& verificador);
    // Records 1..cuenta of `lista` that keep a clear password; a failure when
    // one of them is not a well-formed record.
    Resultado<QList<int>> EnClaro(const QByteArray& lista, int cuenta) const;
    // Record n and its slot as read now (without the lock).
    struct Leido {
        int n;
        QByteArray registro, ranura;
    };
    Resultado<Leido> Leer(int n) const;
    // Protects the records as they were read; returns how many were done.
    Resultado<int> ProtegerLote(const QList<Leido>& leidos);

    QString carpeta_;
};
