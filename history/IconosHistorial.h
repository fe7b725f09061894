#pragma once

#include <QIcon>

// The pictures of the list's history buttons, drawn rather than shipped.
QIcon IconoProgresos();     // a rising chart
QIcon IconoResumenClase();  // a table with a row of heads
