#include "history/IdentidadAula.h"

#include "platform/EscrituraSegura.h"
#include "registry/CerrojoCarpeta.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUuid>

namespace IdentidadAula {

namespace {

constexpr qint64 kMaximo = 400;  // bytes; a name is far shorter

using EscrituraSegura::Lectura;

// The identity in the file, or why it cannot be had; empty, with `falta`
// set, when there is no file.
Resultado<QString> Leer(const QString& ruta, bool* falta) {
    *falta = false;
    QByteArray datos;
    const Lectura lectura = EscrituraSegura::LeerEntero(ruta, kMaximo, &datos);
    if (lectura == Lectura::Falta) {
        *falta = true;
        return QString();
    }
    const QString danado = QStringLiteral("El archivo «%1», que identifica el aula de esta carpeta de trabajo, está "
                                          "dañado; no se ha modificado.")
                               .arg(QDir::toNativeSeparators(ruta));
    if (lectura == Lectura::Demasiado) return Fallo{danado};
    if (lectura != Lectura::Leido) return Fallo{EscrituraSegura::ExplicarLectura(lectura, ruta), true};
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(datos);
    if (utf8.hasError()) return Fallo{danado};
    if (texto.endsWith(QLatin1Char('\n'))) texto.chop(1);
    texto = texto.trimmed();
    if (texto.isEmpty()) return Fallo{danado};
    for (const QChar c : texto)
        if (c.category() == QChar::Other_Control) return Fallo{danado};
    return texto;
}

// Whether the folder already had students: then it keeps the name earlier
// versions gave its classroom.
bool TieneAlumnos(const QString& carpeta) {
    QByteArray texto;
    if (EscrituraSegura::LeerEntero(QDir(carpeta).filePath(QStringLiteral("Ultimo.dat")), 64, &texto) !=
        Lectura::Leido)
        return false;
    int cuenta = 0;
    return EscrituraSegura::LeerCuenta(texto, 1 << 30, cuenta) == EscrituraSegura::Cuenta::Numero && cuenta > 0;
}

}  // namespace

Resultado<QString> Obtener(const QString& carpeta) {
    const QString ruta = QDir(carpeta).filePath(NombreArchivo);
    bool falta = false;
    if (Resultado<QString> r = Leer(ruta, &falta); !r || !falta) return r;

    const CerrojoCarpeta cerrojo(carpeta, "aula");
    if (!cerrojo) return Fallo{cerrojo.Error(), cerrojo.Ocupado()};
    // Another copy may have made it while this one waited for the lock.
    if (Resultado<QString> r = Leer(ruta, &falta); !r || !falta) return r;
    const QString nombre = QDir(QFileInfo(carpeta).absoluteFilePath()).dirName();
    const QString identidad =
        TieneAlumnos(carpeta)
            ? nombre
            : QStringLiteral("%1-%2").arg(nombre, QUuid::createUuid().toString(QUuid::Id128).left(8));
    QString error;
    if (!EscrituraSegura::Reemplazar(ruta, identidad.toUtf8() + '\n', &error)) return Fallo{error, true};
    return identidad;
}

}  // namespace IdentidadAula
