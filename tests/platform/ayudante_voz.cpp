// Turns the course's voice on, asks it to say something and leaves, as the
// program does when its window closes. tst_voz_salida runs it against a
// speech service that never answers and times how long leaving takes.
#include "platform/Voz.h"

#include <QCoreApplication>
#include <QThread>

int main(int argc, char** argv) {
    QCoreApplication aplicacion(argc, argv);
    Voz voz;
    voz.Decir(QStringLiteral("Hola"), false);
    // Long enough for the voice's thread to be inside its first call.
    QThread::msleep(500);
    return 0;
}
