#include "course/frmMecanografia.h"
#include "course/frmMensajes.h"
#include "platform/Contexto.h"
#include "platform/Composicion.h"
#include "platform/EscritorioQt.h"
#include "platform/TraduccionesQt.h"
#include "registry/frmLista.h"
#include "sound/EsquemaSonidos.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

int main(int argc, char* argv[]) {
    // Dead keys must compose whatever locale the program was started in.
    composicion::Preparar();
    QApplication aplicacion(argc, argv);
    CargarTraduccionesQt(aplicacion);  // Qt's own dialogs in Spanish
    // The working folder holds the student file and the sounds.
    EscritorioQt escritorio(QDir::currentPath());
    Contexto contexto{escritorio, QDir::currentPath()};

    frmMecanografia principal(contexto);
    frmMensajes mensajes(contexto);
    frmLista lista(contexto, &principal);
    contexto.principal = &principal;
    contexto.mensajes = &mensajes;
    contexto.lista = &lista;

    // The players load while the About box is open, so the first key clicks at once.
    QTimer::singleShot(0, [&] { escritorio.PrepararSonidos(EsquemaSonidos::TodosLosArchivos()); });
    principal.Cargar();
    principal.show();
    return aplicacion.exec();
}
