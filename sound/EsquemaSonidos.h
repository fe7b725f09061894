#pragma once

#include <QString>
#include <QStringList>

#include <array>

// Which file each typing sound request plays, by sound mode and by the
// student's chosen key click and error sound. GUI-free: the main window turns
// the answer into a play request on the player of that file.
namespace EsquemaSonidos {

// Kinds of sound request (the main window's `sonido`).
inline constexpr int SonidoTecla = 0;
inline constexpr int SonidoError = 1;
inline constexpr int SonidoLimpio = 2;
inline constexpr int SonidoRetorno = 3;

// Sound modes (`SelecSonido`), in the order of their entry texts.
inline constexpr int ModoTodos = 0;
inline constexpr int ModoSinError = 1;
inline constexpr int ModoSinTecla = 2;
inline constexpr int ModoSinSaltar = 3;   // also silences the clean finish
inline constexpr int ModoSinSonidos = 4;

inline constexpr int NumSonidos = 12;     // key clicks, and error sounds, to choose from

using Tabla = std::array<QString, NumSonidos + 1>;  // entry 0 stays empty

// Entry n (1..12) holds "Pulsar<n>.wav" / "Error<n>.wav".
const Tabla& TablaPulsar();
const Tabla& TablaError();

// Files that play regardless of the choices.
inline const QString ArchivoRetorno = QStringLiteral("Retorno.wav");
inline const QString ArchivoLimpio = QStringLiteral("Limpio.wav");
inline const QString ArchivoAyuda = QStringLiteral("ayuda.wav");

// All 27 sound files, for preloading one player per file.
QStringList TodosLosArchivos();

// "Con todos los sonidos" .. "Sin sonidos", index = mode.
QStringList TextosModos();

// The file a request plays, or an empty string for silence. A choice outside
// 1..12 is silent rather than an out-of-range table read.
QString ArchivoParaSonido(int sonido, int SelecSonido, int ruido, int ruidoer);

}  // namespace EsquemaSonidos
