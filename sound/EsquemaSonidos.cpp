#include "sound/EsquemaSonidos.h"

namespace EsquemaSonidos {

namespace {

Tabla LlenarTabla(const QString& prefijo) {
    Tabla tabla;
    for (int n = 1; n <= NumSonidos; ++n) tabla[static_cast<std::size_t>(n)] = prefijo + QString::number(n) + ".wav";
    return tabla;
}

// A number outside 1..12 yields an empty string, so a bad stored choice ends in silence.
QString Entrada(const Tabla& tabla, int n) {
    return n >= 1 && n <= NumSonidos ? tabla[static_cast<std::size_t>(n)] : QString();
}

}  // namespace

const Tabla& TablaPulsar() {
    static const Tabla tabla = LlenarTabla(QStringLiteral("Pulsar"));
    return tabla;
}

const Tabla& TablaError() {
    static const Tabla tabla = LlenarTabla(QStringLiteral("Error"));
    return tabla;
}

// Twelve clicks, twelve errors and three fixed files make the 27.
QStringList TodosLosArchivos() {
    QStringList archivos;
    for (int n = 1; n <= NumSonidos; ++n) archivos << TablaPulsar()[static_cast<std::size_t>(n)];
    for (int n = 1; n <= NumSonidos; ++n) archivos << TablaError()[static_cast<std::size_t>(n)];
    archivos << ArchivoRetorno << ArchivoLimpio << ArchivoAyuda;
    return archivos;
}

QStringList TextosModos() {
    return {QStringLiteral("Con todos los sonidos"), QStringLiteral("Sin sonido de error"),
            QStringLiteral("Sin sonido de tecla"), QStringLiteral("Sin sonido al saltar de línea"),
            QStringLiteral("Sin sonidos")};
}

// ruido picks only the key click and ruidoer only the error sound. With ModoSinTecla a click is
// silent, yet error 5 still gives "Error5.wav".
QString ArchivoParaSonido(int sonido, int SelecSonido, int ruido, int ruidoer) {
    if (SelecSonido == ModoSinSonidos) return {};
    switch (sonido) {
    case SonidoTecla:
        return SelecSonido == ModoSinTecla ? QString() : Entrada(TablaPulsar(), ruido);
    case SonidoError:
        return SelecSonido == ModoSinError ? QString() : Entrada(TablaError(), ruidoer);
    case SonidoLimpio:
        return SelecSonido == ModoSinSaltar ? QString() : ArchivoLimpio;
    case SonidoRetorno:
        return SelecSonido == ModoSinSaltar ? QString() : ArchivoRetorno;
    default:
        return {};
    }
}

}  // namespace EsquemaSonidos
