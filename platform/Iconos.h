#pragma once

#include <QIcon>

// The program's small pictures, drawn in code so that they look the same on
// every desktop theme.
QIcon IconoAyuda();     // the help icon: a blue disc with a white question mark
QIcon IconoAviso();     // the notice: a small yellow clock
