#include "app/ContrasenaProfesor.h"
#include "app/CopiarHistorial.h"
#include "app/IndicadorEspera.h"
#include "app/LineaOrdenes.h"
#include "app/NuevaContrasena.h"
#include "course/frmMecanografia.h"
#include "app/VentanasCurso.h"
#include "history/AvisoHistorial.h"
#include "history/Historial.h"
#include "platform/Contexto.h"
#include "platform/Accesible.h"
#include "platform/Controles.h"
#include "platform/Escala.h"
#include "platform/Composicion.h"
#include "platform/EscritorioQt.h"
#include "platform/RutaSonido.h"
#include "platform/TraduccionesQt.h"
#include "platform/VozPropia.h"
#include "registry/ArchivoAlumnos.h"
#include "registry/CarpetaTrabajo.h"
#include "sound/EsquemaSonidos.h"
#include "sound/VozRecordada.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QScreen>
#include <QTimer>

#include <chrono>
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

// What "hechas" records of "total" took so far says how long the rest takes.
QString TiempoRestante(int hechas, int total, std::chrono::steady_clock::duration transcurrido) {
    if (hechas <= 0 || hechas >= total) return QString();
    const double segundos = std::chrono::duration<double>(transcurrido).count() * (total - hechas) / hechas;
    if (segundos < 60) return QStringLiteral("queda menos de un minuto");
    const int minutos = int(segundos / 60 + 0.5);
    if (minutos < 120) return minutos == 1 ? QStringLiteral("queda un minuto") : QStringLiteral("quedan unos %1 minutos").arg(minutos);
    return QStringLiteral("quedan unas %1 horas").arg(int(minutos / 60.0 + 0.5));
}

// Passwords still in the clear (a student file of the older version) are
// protected before anyone logs in; a deletion cut short is finished. A large
// file takes a while: its progress and the time left are shown, and it can be
// stopped, keeping what was done (the next start goes on from there).
void RevisarArchivoAlumnos(Escritorio& escritorio, const QString& carpeta) {
    std::unique_ptr<QProgressDialog> progreso;
    const auto inicio = std::chrono::steady_clock::now();
    const auto avance = [&](int hechas, int total) {
        if (!progreso) {
            progreso = std::make_unique<QProgressDialog>(QStringLiteral("Protegiendo las contraseñas de los alumnos..."),
                                                         QStringLiteral("Dejarlo para otro momento"), 0, total);
            progreso->setWindowTitle(QStringLiteral("Pulsaria"));
            progreso->setMinimumDuration(500);
        }
        const QString resto = TiempoRestante(hechas, total, std::chrono::steady_clock::now() - inicio);
        progreso->setLabelText(QStringLiteral("Protegiendo las contraseñas de los alumnos: %1 de %2%3.")
                                   .arg(hechas)
                                   .arg(total)
                                   .arg(resto.isEmpty() ? QString() : QStringLiteral("; ") + resto));
        progreso->setValue(hechas);
        QCoreApplication::processEvents();
        return !progreso->wasCanceled();
    };
    const Resultado<void> revisado = ArchivoAlumnos(carpeta).Revisar(avance);
    progreso.reset();
    if (!revisado) {
        escritorio.Pitido();
        escritorio.Mensaje(nullptr, Escritorio::Icono::Error, QStringLiteral("Pulsaria"), revisado.Error());
    }
}

// Results an earlier run could not store are stored now, and the history's
// students are put back at their records after changes whose notice a
// stopped copy never sent. What went wrong with the queue file is returned.
Resultado<void> PrepararHistorial(Historial& historial, const QString& carpeta) {
    const Resultado<void> cola = historial.UsarCola(ColaHistorial::RutaPara(carpeta));
    // A student file refused as damaged is not used: Reconciliar refuses it.
    if (const auto fichas = ArchivoAlumnos(carpeta).LeerFichas();
        fichas && (historial.EnServidor() || QFile::exists(historial.Ruta())))
        (void)historial.Reconciliar(*fichas);
    (void)historial.Vaciar();
    return cola;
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
    case LineaOrdenes::Accion::CopiarHistorial:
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
    // Where the results history lives: the machines' setting, or the one tried.
    const AjustesHistorial ajustes = AjustesHistorial::Elegir(orden.historial);
    if (orden.accion == LineaOrdenes::Accion::CopiarHistorial) {
        const QCoreApplication nucleo(argc, argv);
        return CopiarHistorial(carpeta, ajustes);
    }

    // Dead keys must compose whatever locale the program was started in.
    composicion::Preparar();
    QApplication aplicacion(argc, argv);
    CargarTraduccionesQt(aplicacion);  // Qt's own dialogs in Spanish
    accesible::Instalar();
    QGuiApplication::setDesktopFileName(QStringLiteral("es.pulsaria.Pulsaria2"));
    EscritorioQt escritorio(carpeta);
    IndicadorEspera indicador;  // from the first change of the folder on
    if (const auto preparada = CarpetaTrabajo::Preparar(carpeta); !preparada) {
        Escribir(stderr, QStringLiteral("Pulsaria2: %1\n").arg(preparada.Error()));
        escritorio.Pitido();
        escritorio.Mensaje(nullptr, Escritorio::Icono::Error, QStringLiteral("Curso de Mecanografía Pulsaria 2.0"),
                           preparada.Error());
        return 1;
    }
    Contexto contexto{escritorio, carpeta};
    if (!ajustes.error.isEmpty()) Escribir(stderr, QStringLiteral("Pulsaria2: %1\n").arg(ajustes.error));
    Historial historial(carpeta, ajustes);  // beside the student file, or on the school's server
    contexto.historial = &historial;
    RevisarArchivoAlumnos(escritorio, contexto.carpeta);
    if (const auto cola = PrepararHistorial(historial, contexto.carpeta); !cola) {
        escritorio.Pitido();
        escritorio.Mensaje(nullptr, Escritorio::Icono::Advertencia, QStringLiteral("Historial de resultados"),
                           cola.Error());
    }
    AvisoHistorial::Apartados(contexto, nullptr);  // results the history will never take, set aside

    // The largest zoom at which the main window fits the screen, or the
    // student's own choice when it still fits.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        escala::PonerFactor(
            escala::Inicial(frmMecanografia::kTamano, pantalla->availableGeometry().size(), escala::Recordado()));
    escala::VigilarDialogos();
    EnterPulsaBoton();
    frmMecanografia principal(contexto);
    VentanasCurso ventanas(contexto, principal);
    contexto.ventanas = &ventanas;
    // With the voice on and no screen reader, the course says its windows,
    // controls and menus itself; Control+Alt+V turns the voice on anywhere.
    VozPropia vozPropia(escritorio, contexto.sesion);
    RecordarVoz(contexto.sesion);  // "Voz activada" at start, when the account left it on
    if (orden.conVoz) contexto.sesion.ElegirVoz(true);  // and kept for the account, as from the menu
    // Course steps an earlier run could not write are written now, or wait on.
    if (const auto apartado = contexto.sesion.UsarApartado(ProgresoApartado::RutaPara(carpeta)); !apartado) {
        escritorio.Pitido();
        escritorio.Mensaje(nullptr, Escritorio::Icono::Error, QStringLiteral("Lista de alumnos"), apartado.Error());
    }

    // The players load while the About box is open, so the first key clicks at once.
    QTimer::singleShot(0, [&] { escritorio.PrepararSonidos(EsquemaSonidos::TodosLosArchivos()); });
    principal.Cargar();
    principal.show();
    // A student who cannot see the screen learns how to turn the voice on:
    // a screen reader says it (the voice itself is still off).
    QTimer::singleShot(0, &principal, [&] {
        if (!contexto.sesion.Voz())
            contexto.sesion.anuncios.Decir(
                Anuncios::Clase::Mensaje,
                QStringLiteral("Para que el curso hable con su propia voz, pulsa %1.").arg(VozPropia::Atajo()));
    });
    const int salida = aplicacion.exec();
    AvisoHistorial::Despedir(contexto);
    if (const int perdidos = contexto.sesion.Despedir(); perdidos > 0) {
        const QString ruta = QDir::toNativeSeparators(contexto.sesion.Apartados().Ruta());
        escritorio.Pitido();
        escritorio.Mensaje(nullptr, Escritorio::Icono::Error, QStringLiteral("Lista de alumnos"),
                           (perdidos == 1 ? QStringLiteral("El progreso de un alumno no se ha podido guardar en la "
                                                           "lista de alumnos ni guardar de momento en el archivo «%1»")
                                                .arg(ruta)
                                          : QStringLiteral("El progreso de %1 alumnos no se ha podido guardar en la "
                                                           "lista de alumnos ni guardar de momento en el archivo «%2»")
                                                .arg(perdidos)
                                                .arg(ruta)) +
                               QStringLiteral(", y se pierde al cerrar el programa. Avisa a tu profesor o profesora."));
    }
    return salida;
}
