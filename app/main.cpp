#include "course/frmMecanografia.h"
#include "platform/Contexto.h"
#include "platform/EscritorioQt.h"
#include "sound/EsquemaSonidos.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication aplicacion(argc, argv);
    EscritorioQt escritorio(QDir::currentPath());
    Contexto contexto{escritorio, QDir::currentPath()};

    frmMecanografia principal(contexto);
    contexto.principal = &principal;
    // Players are loaded while the About box is open, so the first key clicks at once.
    QTimer::singleShot(0, [&] { escritorio.PrepararSonidos(EsquemaSonidos::TodosLosArchivos()); });
    principal.Cargar();
    principal.show();
    return aplicacion.exec();
}
