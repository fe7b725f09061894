#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QRect>
#include <QStringList>
#include <QTabBar>

// Controls built the same way by several windows.

// A plain-text label with its own background (none when `fondo` is
// transparent), text colour, font and alignment.
QLabel* Etiqueta(QWidget* padre, QRect r, const QString& texto, const QColor& fondo, const QColor& letra,
                 const QFont& fuente, Qt::Alignment alineacion = Qt::AlignCenter);

// A tab strip used as a command bar. Its last tab is the rest tab: selected
// while nothing happens, never drawn, so it cannot be chosen by hand.
QTabBar* BarraDeFichas(QWidget* padre, QRect r, const QStringList& fichas);
