/*
 * Writes text to the terminal in the local encoding and reads one line at a time, with echo turned
 * off around the reading when asked.
 */
#include "app/Terminal.h"

#include <QByteArray>

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace terminal {

void Escribir(const QString& texto) {
    std::fputs(texto.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

QString LeerLinea(bool sinEco) {
    termios antes{};
    // False for a pipe or a file, whose line is then read without touching terminal settings.
    const bool terminal = sinEco && ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &antes) == 0;
    if (terminal) {
        termios callado = antes;
        callado.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &callado);
    }
    QByteArray linea;
    for (int c; (c = std::getchar()) != EOF && c != '\n';) linea.append(static_cast<char>(c));
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
        // The Enter typed was not echoed either, so the line break is written here.
        Escribir(QStringLiteral("\n"));
    }
    if (linea.endsWith('\r')) linea.chop(1);
    const QString texto = QString::fromLocal8Bit(linea);
    linea.fill('\0');
    return texto;
}

}  // namespace terminal
