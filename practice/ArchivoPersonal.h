#pragma once

#include "registry/Resultado.h"

#include <QString>
#include <QStringList>

// The archive of custom lines shared by every student of the installation:
// Listap.rnd (headerless 55-byte records, Windows-1252) and Ultimop.dat (how
// many are in use, " 3 \r\n"). Every operation opens the file it needs, does
// its I/O and closes it; nothing stays open.
//
// A record reaches the disk before the count that covers it, and the count is
// replaced atomically, so an interruption leaves at most a surplus record
// behind the count. A missing Ultimop.dat with no records is an empty archive;
// a count that cannot be trusted stops every write with a message naming the
// file instead of a guess.
class ArchivoPersonal {
public:
    static constexpr int Longitud = 55;              // characters of a custom line
    static constexpr int MaximoArchivados = 32767;   // the count is 16-bit

    explicit ArchivoPersonal(QString carpeta);

    QString RutaListap() const;
    QString RutaUltimop() const;

    // The number of archived lines.
    Resultado<int> LeerUltimop() const;
    // Replaces Ultimop.dat with the count; refused beyond the records Listap.rnd holds.
    Resultado<void> GrabarUltimop(int cuenta);

    // The text of record n (1..count).
    Resultado<QString> LeerArchivado(int n) const;
    // Records 1..count in order, read in one go.
    Resultado<QStringList> LeerArchivados() const;
    // Writes the 55 bytes of record n, creating or extending Listap.rnd;
    // n may be at most one past the records the file holds.
    Resultado<void> GrabarArchivado(int n, const QString& texto);

    // Appends a line behind the count read now: record, then count. Returns
    // the new count. Refused at MaximoArchivados lines.
    Resultado<int> ArchivarPersonal(const QString& texto);
    // Deletes line n: every later line moves one place down, then the count
    // goes down by one. Listap.rnd keeps its length. An interruption may leave
    // the last line twice, never lose one. Returns the new count.
    Resultado<int> BorrarArchivado(int n);

private:
    QString Ruta(const QString& nombre) const;
    Resultado<QByteArray> LeerListap() const;
    Resultado<void> EscribirUltimop(int cuenta);
    Resultado<void> EscribirArchivado(int n, const QString& texto);  // GrabarArchivado without the lock

    QString carpeta_;
};
