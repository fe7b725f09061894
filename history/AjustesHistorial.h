#pragma once

#include "registry/Resultado.h"

#include <QString>

// Where the results history lives, as whoever administers the machines set
// it: in the working folder (an SQLite file beside the student file, the
// default that needs nothing) or on the school's PostgreSQL server.
//
// The setting is an INI file, /etc/pulsaria2/historial.conf unless the
// command line (--historial) or the environment (PULSARIA2_HISTORIAL) names
// another:
//
//   [historial]
//   destino=postgresql          ; or "carpeta" (the default)
//   servidor=bd.instituto.lan   ; empty: the local socket (peer authentication)
//   puerto=5432
//   base=pulsaria2
//   usuario=pulsaria2
//   ssl=verify-full             ; libpq's sslmode: disable ... verify-full
//   certificado_raiz=/etc/pulsaria2/raiz.crt  ; the authority that signed the server's certificate
//   archivo_contrasena=/etc/pulsaria2/contrasena   ; or none: ~/.pgpass, peer
//   aula=Aula 2                 ; the classroom; the working folder's name by default
//
// The password is never in this file nor on a command line: it is read from
// its own file, which must not be readable by every account.
struct AjustesHistorial {
    enum class Destino { Carpeta, PostgreSQL };
    Destino destino = Destino::Carpeta;
    QString servidor;
    int puerto = 5432;
    QString base;
    QString usuario;
    QString ssl = QStringLiteral("prefer");
    QString archivoContrasena;
    QString certificadoRaiz;  // libpq's sslrootcert; empty: ~/.postgresql/root.crt
    QString aula;
    QString origen;  // the file read; empty for the default
    QString error;   // why the file cannot be used; the history then refuses every change, in Spanish

    bool EnServidor() const { return destino == Destino::PostgreSQL; }

    static inline const QString kRutaSistema = QStringLiteral("/etc/pulsaria2/historial.conf");
    static inline const QString kVariable = QStringLiteral("PULSARIA2_HISTORIAL");

    // The setting for this run: the file named on the command line (which
    // must exist), else the one in the environment variable, else the
    // system's. A system file that is missing means the working folder.
    static AjustesHistorial Elegir(const QString& indicado);
    // Reads one file; `obligatorio`: a missing file is an error.
    static AjustesHistorial Leer(const QString& ruta, bool obligatorio);

    // The password from its file: refused when every account may read it.
    // Empty when no file is named (libpq then uses ~/.pgpass or peer).
    Resultado<QString> Contrasena() const;
    // The server as messages name it ("servidor bd.lan, base pulsaria2"); never the password.
    QString Descripcion() const;
    // libpq's connection options past host, port, base, user and password.
    QString OpcionesConexion() const;
};
