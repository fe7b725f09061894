#include "app/NuevaContrasena.h"
#include "course/frmMecanografia.h"
#include "course/frmMensajes.h"
#include "platform/Contexto.h"
#include "platform/Composicion.h"
#include "platform/EscritorioQt.h"
#include "platform/TraduccionesQt.h"
#include "registry/ArchivoAlumnos.h"
#include "registry/frmLista.h"
#include "sound/EsquemaSonidos.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QProgressDialog>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// Passwords still in the clear (a student file of the older version) are
// protected as a whole before anyone logs in; a deletion cut short is finished.
void RevisarArchivoAlumnos(Escritorio& escritorio, const QString& carpeta) {
    std::unique_ptr<QProgressDialog> progreso;
    const auto avance = [&](int hechas, int total) {
        if (!progreso) {
            progreso = std::make_unique<QProgressDialog>(
                QStringLiteral("Protegiendo las contraseñas de los alumnos..."), QString(), 0, total);
            progreso->setWindowTitle(QStringLiteral("Pulsaria"));
            progreso->setMinimumDuration(500);
        }
        progreso->setValue(hechas);
        QCoreApplication::processEvents();
    };
    const Resultado<void> revisado = ArchivoAlumnos(carpeta).Revisar(avance);
    progreso.reset();
    if (!revisado) {
        escritorio.Pitido();
        escritorio.Mensaje(nullptr, Escritorio::Icono::Error, QStringLiteral("Pulsaria"), revisado.Error());
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    // The options are read before any window exists: the administrator's
    // options run on a terminal, without a desktop. Options of Qt itself
    // (-platform ...) are left to QApplication.
    QStringList argumentos;
    for (int i = 0; i < argc; ++i) argumentos << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser opciones;
    opciones.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption nuevaContrasena(
        QStringLiteral("nueva-contrasena"),
        QStringLiteral("Pone una contraseña nueva al alumno número N de la carpeta de trabajo."), QStringLiteral("N"));
    opciones.addOption(nuevaContrasena);
    if (!opciones.parse(argumentos) && opciones.unknownOptionNames().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(opciones.errorText()));
        return 2;
    }
    if (opciones.isSet(nuevaContrasena)) {
        QCoreApplication nucleo(argc, argv);
        return NuevaContrasena(QDir::currentPath(), opciones.value(nuevaContrasena));
    }

    // Dead keys must compose whatever locale the program was started in.
    composicion::Preparar();
    QApplication aplicacion(argc, argv);
    CargarTraduccionesQt(aplicacion);  // Qt's own dialogs in Spanish
    // The working folder holds the student file and the sounds.
    EscritorioQt escritorio(QDir::currentPath());
    Contexto contexto{escritorio, QDir::currentPath()};
    RevisarArchivoAlumnos(escritorio, contexto.carpeta);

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
