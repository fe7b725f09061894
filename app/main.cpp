#include "app/ContrasenaProfesor.h"
#include "app/LineaOrdenes.h"
#include "app/NuevaContrasena.h"
#include "course/frmMecanografia.h"
#include "course/frmMensajes.h"
#include "history/Historial.h"
#include "platform/Contexto.h"
#include "platform/Composicion.h"
#include "platform/EscritorioQt.h"
#include "platform/RutaSonido.h"
#include "platform/TraduccionesQt.h"
#include "registry/ArchivoAlumnos.h"
#include "registry/CarpetaTrabajo.h"
#include "registry/frmLista.h"
#include "sound/EsquemaSonidos.h"

#include <QApplication>
#include <QDir>
#include <QProgressDialog>
#include <QTimer>

#include <cstdio>
#include <memory>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

QStringList Argumentos(int argc, char* argv[]) {
    QStringList argumentos;
    for (int i = 1; i < argc; ++i) argumentos << QString::fromLocal8Bit(argv[i]);
    return argumentos;
}

void Escribir(std::FILE* salida, const QString& texto) {
    std::fputs(texto.toLocal8Bit().constData(), salida);
    std::fflush(salida);
}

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
    const LineaOrdenes orden = LeerLineaOrdenes(Argumentos(argc, argv));
    const QString carpeta =
        CarpetaTrabajo::Elegir(orden.carpeta, qEnvironmentVariable(CarpetaTrabajo::kVariable), QDir::currentPath());
    switch (orden.accion) {
    case LineaOrdenes::Accion::Error: Escribir(stderr, TextoError(orden.error)); return 2;
    case LineaOrdenes::Accion::Version: Escribir(stdout, TextoVersion()); return 0;
    case LineaOrdenes::Accion::Ayuda: {
        const QCoreApplication nucleo(argc, argv);  // for the program's own folder; needs no display
        Escribir(stdout, TextoAyuda(carpeta, CarpetaSonidosInstalados()));
        return 0;
    }
    case LineaOrdenes::Accion::NuevaContrasena:
    case LineaOrdenes::Accion::ContrasenaProfesor:
    case LineaOrdenes::Accion::Empezar: break;
    }

#ifndef Q_OS_WIN
    // Files made here are for every account of the folder's group to write
    // (the classroom's), and for nobody else to read: they hold students' data.
    ::umask(S_IRWXO);
#endif

    // The administrator's tasks, on a terminal, without a desktop.
    if (orden.accion == LineaOrdenes::Accion::NuevaContrasena) {
        const QCoreApplication nucleo(argc, argv);
        return NuevaContrasena(carpeta, orden.alumno);
    }
    if (orden.accion == LineaOrdenes::Accion::ContrasenaProfesor) {
        const QCoreApplication nucleo(argc, argv);
        return ContrasenaProfesor(carpeta);
    }

    // Dead keys must compose whatever locale the program was started in.
    composicion::Preparar();
    QApplication aplicacion(argc, argv);
    CargarTraduccionesQt(aplicacion);  // Qt's own dialogs in Spanish
    QGuiApplication::setDesktopFileName(QStringLiteral("es.pulsaria.Pulsaria2"));
    EscritorioQt escritorio(carpeta);
    if (const auto preparada = CarpetaTrabajo::Preparar(carpeta); !preparada) {
        Escribir(stderr, QStringLiteral("Pulsaria2: %1\n").arg(preparada.Error()));
        escritorio.Pitido();
        escritorio.Mensaje(nullptr, Escritorio::Icono::Error, QStringLiteral("Curso de Mecanografía Pulsaria 2.0"),
                           preparada.Error());
        return 1;
    }
    Contexto contexto{escritorio, carpeta};
    Historial historial(carpeta);  // the history lives beside the student file
    contexto.historial = &historial;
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
