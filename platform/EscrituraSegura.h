#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// Reads and writes of the program's data files that never pass a failure off
// as success and never block on something that is not a plain file.
//
// Every byte written is checked (a short or failed write is an error), the
// file is flushed to the disk with fsync before the call returns, and a
// failure comes back as a plain Spanish sentence that names the file. Files
// are opened with O_NONBLOCK and refused unless they are regular files, so a
// FIFO or a device in the working folder cannot hang the program.
namespace EscrituraSegura {

// Writes `datos` at `posicion` in a regular file, every byte checked, then
// fsync. A missing file is created (with `permisos` when given, otherwise with
// the usual permissions for new files) and its folder synced; a gap before
// `posicion` reads back as zeros. On failure returns false and sets *error.
bool EscribirEn(const QString& ruta, qint64 posicion, const QByteArray& datos, QString* error,
                QFileDevice::Permissions permisos = {});

// Replaces the whole file atomically: a temporary file in the same folder,
// every byte checked, fsync, rename over the file, fsync of the folder. The
// new file keeps the permissions of the old one (`permisos`, or the usual
// ones, when there was none). On failure the old file is untouched, the
// temporary removed, and *error set.
bool Reemplazar(const QString& ruta, const QByteArray& datos, QString* error,
                QFileDevice::Permissions permisos = {});

// Removes what interrupted replacements of `ruta` left beside it (the
// temporary files of Reemplazar, whatever they became: files, links, FIFOs;
// never a folder). Only for a caller sure that no replacement of that file is
// running, as the holder of the working folder's lock is. Returns how many.
int BorrarTemporales(const QString& ruta);

// Cuts a regular file back to `tamano` bytes and syncs it (used to undo a
// write that had made the file longer). On failure sets *error.
bool Recortar(const QString& ruta, qint64 tamano, QString* error);

// The account the program runs as, for messages about permissions (looked up
// once per account: a school's accounts may come from a directory server).
QString CuentaActual();

enum class Lectura { Leido, Falta, NoRegular, Demasiado, Error };

// Reads a whole regular file of at most `maximo` bytes without ever blocking
// on a FIFO or device (opened with O_NONBLOCK, checked with fstat).
Lectura LeerEntero(const QString& ruta, qint64 maximo, QByteArray* datos);

// Reads up to `longitud` bytes from `posicion` of a regular file: fewer when
// the file ends first, none when it is shorter than `posicion`. Also gives the
// file's size when `tamano` is not null. Never blocks on a FIFO or device.
Lectura LeerTramo(const QString& ruta, qint64 posicion, qint64 longitud, QByteArray* datos,
                  qint64* tamano = nullptr);

// Opens a regular file for reading without blocking on a FIFO or device;
// -1 with *lectura set otherwise. The caller closes the descriptor.
int AbrirParaLeer(const QString& ruta, Lectura* lectura);

// The plain Spanish sentence for a read that did not give `Leido`.
QString ExplicarLectura(Lectura lectura, const QString& ruta);

// The count files (Ultimo.dat, Ultimop.dat): blanks and line ends, then the
// count, then a blank or the end. `Danada` for anything else or a count above
// `maximo`; `cuenta` is set only for `Numero`.
enum class Cuenta { Vacia, Numero, Danada };
Cuenta LeerCuenta(const QByteArray& texto, int maximo, int& cuenta);

}  // namespace EscrituraSegura
