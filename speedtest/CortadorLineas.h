#pragma once

#include <QString>

#include <array>

// Layout of a speed-test text into its 24 composition lines, without widgets.
// The window turns the result into model-line captions, widths and box limits.

constexpr int kLineasPrueba = 24;
constexpr int kAnchoVentana = 61;     // characters a model line can hold
constexpr int kLineaFinMitad = 12;    // last line of the first half

struct LineaPrueba {
    int inicio = 0;     // 1-based position in the text of the line's first character
    int longitud = 0;   // characters up to and including the blank where it breaks
    int visible = 0;    // characters shown and typed (hidden CR/LF/blank dropped)
    QString ventana;    // the whole window read for the line (the model caption)
};

// Index 0 unused, so lineas[L] is line L.
using LineasPrueba = std::array<LineaPrueba, kLineasPrueba + 1>;

// The text the student types: the first half with its final LF turned into a
// blank, then the second half, then one blank. Both halves as stored (ending
// in " \r\n" and ".\r\n").
QString EnsamblarTexto(const QString& primera, const QString& segunda);

// Cuts the assembled text: each line reads a window of up to 61 characters and
// breaks after the window's last blank. The last-blank position carries over to
// the next line when a window holds none (only a malformed text does that).
LineasPrueba CortarLineas(const QString& texto);
