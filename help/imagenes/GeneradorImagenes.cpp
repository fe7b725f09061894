// Makes the window images of the help window at build time: every window is
// built offscreen on a silent desktop, in a fresh working folder, put in a
// known state and captured, so the pictures always show the windows as the
// program draws them. Writes imagen01.png .. imagen30.png into the folder
// given; a picture this program does not make (keyboards, windows not yet
// built) is written as an empty file, which the help window shows as none.

#include "content/Contenido.h"
#include "course/frmMecanografia.h"
#include "app/VentanasCurso.h"
#include "examiner/frmResultados.h"
#include "help/frmAcerca.h"
#include "history/Historial.h"
#include "history/frmProgresos.h"
#include "history/frmResumenClase.h"
#include "platform/Contexto.h"
#include "platform/Escritorio.h"
#include "practice/frmModelos.h"
#include "practice/frmOtro.h"
#include "practice/frmPersonal.h"
#include "registry/ArchivoAlumnos.h"
#include "registry/frmCambioContrasena.h"
#include "registry/frmFicha.h"
#include "registry/frmLista.h"
#include "registry/frmNuevo.h"
#include "sound/frmSonidos.h"
#include "speedtest/frmOtraPrueba.h"
#include "speedtest/frmPruebas.h"
#include "speedtest/frmRequisitos.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>
#include <map>

namespace {

// A desktop that answers without asking anybody and captures every window
// run modally.
class EscritorioFoto final : public Escritorio {
public:
    // The last window run modally, kept for a picture whose window is opened by the program's own
    // code and not built here.
    QImage capturada;
    bool mayusculas = false;
    // Time moves just when the typing code adds to it, so speeds and times in the pictures don't
    // depend on how fast the build machine is.
    std::chrono::milliseconds reloj{1'000'000};

    void Pitido() override {}
    void Mensaje(QWidget*, Icono, const QString&, const QString&) override {}
    // Answers no, so nothing that waits for a yes goes ahead.
    bool Pregunta(QWidget*, const QString&, const QString&) override { return false; }
    int EjecutarModal(QDialog& ventana) override;
    bool MayusculasActivas() override { return mayusculas; }
    void VaciarPortapapeles() override {}
    bool ImprimirVentana(QWidget&) override { return false; }
    bool AbrirDireccion(const QUrl&) override { return true; }
    // A fixed day keeps the pictures the same whenever they are built. It is also the date written
    // in the students' records.
    QDate Hoy() override { return QDate(2026, 3, 9); }
    std::chrono::milliseconds Transcurrido() override { return reloj; }
    void Reproducir(const QString&) override {}
    void TerminarPrograma() override {}
};

// Events are processed between showing and grabbing so that pending layout and painting are done.
// Hiding a dialog doesn't run its done(), so the window stays as it was set up.
QImage Captura(QWidget& w) {
    w.show();
    QCoreApplication::processEvents();
    const QImage imagen = w.grab().toImage();
    w.hide();
    return imagen;
}

// Takes the picture in place of waiting for a user, and returns 0, the value of QDialog::Rejected,
// so the caller carries on as after a cancel.
int EscritorioFoto::EjecutarModal(QDialog& ventana) {
    capturada = Captura(ventana);
    return 0;
}

// The part of a window image within `zona` (logical pixels of the window).
QImage Recorte(const QImage& ventana, QWidget& raiz, QRect zona) {
    // Cut to the window while still in logical pixels, then scaled, because QImage::copy counts
    // device pixels. At a ratio of 2, a zone at (100, 50) of 200 x 80 is copied from (200, 100) as
    // 400 x 160.
    zona = zona.intersected(raiz.rect());
    const qreal dpr = ventana.devicePixelRatio();
    QImage parte = ventana.copy(QRect((zona.topLeft() * dpr), zona.size() * dpr));
    parte.setDevicePixelRatio(dpr);
    return parte;
}

// The part of a window image that covers some of its controls, with a margin.
QImage Recorte(const QImage& ventana, QWidget& raiz, std::initializer_list<QWidget*> controles, int margen = 8) {
    // Starts empty and grows to hold each control, placed in the window's coordinates however
    // deeply it is nested. What lies between the controls is in the picture too, and a margin past
    // the window's edge is cut by the other Recorte.
    QRect zona;
    for (QWidget* c : controles) zona |= QRect(c->mapTo(&raiz, QPoint(0, 0)), c->size());
    return Recorte(ventana, raiz, zona.adjusted(-margen, -margen, margen, margen));
}

// Images one above the other on the window colour.
QImage Apilar(const QList<QImage>& partes, const QColor& fondo) {
    int ancho = 0, alto = 0;
    for (const QImage& p : partes) {
        ancho = std::max(ancho, p.width());
        alto += p.height();
    }
    const int hueco = 16;
    // There is one gap fewer than there are parts: heights 100 and 60 make 100 + 60 + 16 = 176,
    // with the second part at 116. The list must not be empty.
    alto += hueco * (static_cast<int>(partes.size()) - 1);
    QImage todo(ancho, alto, QImage::Format_ARGB32_Premultiplied);
    todo.fill(fondo);
    QPainter p(&todo);
    int y = 0;
    for (const QImage& parte : partes) {
        // The sheet is measured in device pixels. With its ratio left at 2 a part would be drawn
        // at half size, so a copy with ratio 1 is drawn.
        QImage sinEscala = parte;
        sinEscala.setDevicePixelRatio(1);
        p.drawImage(QPoint((ancho - parte.width()) / 2, y), sinEscala);
        y += parte.height() + hueco;
    }
    return todo;
}

// Images side by side on the window colour, aligned at the top.
QImage Juntar(const QList<QImage>& partes, const QColor& fondo) {
    int ancho = 0, alto = 0;
    const int hueco = 24;
    for (const QImage& p : partes) {
        // A gap is added after the last part too and taken off again when the sheet is made:
        // widths 100 and 80 give 228 - 24 = 204.
        ancho += p.width() + hueco;
        alto = std::max(alto, p.height());
    }
    QImage todo(ancho - hueco, alto, QImage::Format_ARGB32_Premultiplied);
    todo.fill(fondo);
    QPainter p(&todo);
    int x = 0;
    for (const QImage& parte : partes) {
        QImage sinEscala = parte;
        sinEscala.setDevicePixelRatio(1);
        p.drawImage(QPoint(x, 0), sinEscala);
        x += parte.width() + hueco;
    }
    return todo;
}

QImage CapturaMenu(QMenu* menu) {
    menu->ensurePolished();
    menu->adjustSize();
    // popup returns at once, where exec would wait for a choice. The size is settled before that,
    // once the style has been applied.
    menu->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    const QImage imagen = menu->grab().toImage();
    menu->hide();
    return imagen;
}

// The program's windows in one working folder, with three students
// registered when a picture shows them.
struct Banco {
    // Members are built in this order and destroyed in reverse, so the folder exists before the
    // context that works in it and is deleted after the windows and the context are gone. Don't
    // reorder them.
    QTemporaryDir carpeta;
    EscritorioFoto escritorio;
    Contexto ctx{escritorio, carpeta.path()};
    frmMecanografia principal{ctx};
    VentanasCurso ventanas{ctx, principal};
    frmLista& lista = ventanas.Lista();

    explicit Banco(bool conAlumnos = false) {
        // Set before the early return, as the windows are needed with or without students.
        ctx.ventanas = &ventanas;
        if (!conAlumnos) return;
        ArchivoAlumnos archivo(ctx.carpeta);
        const struct {
            const char16_t *nombre, *apellidos;
        } alumnos[] = {{u"Lucía", u"Martín Ortega"}, {u"Pablo", u"Sánchez Gil"}, {u"Irene", u"Navarro Ruiz"}};
        // The order of registration matters: Historia and the pictures that follow refer to the
        // students as 1, 2 and 3.
        for (const auto& a : alumnos)
            (void)archivo.AltaFicha(FichaAlumno::Nueva(QString::fromUtf16(a.nombre), QString::fromUtf16(a.apellidos),
                                                       QStringLiteral("C/ Mayor, 12\r\nValladolid"),
                                                       QStringLiteral("983 000 000"),
                                                       QStringLiteral("Colegio San Isidro"),
                                                       QStringLiteral("6º de Primaria"), QStringLiteral("9-3-2026")),
                                    QStringLiteral("clave"));
    }

    // A student at work on level 4, exercise 1, as the list leaves the window.
    void AlTrabajo() {
        // Puts the session in the state directly instead of going through the list. The values
        // come first, the calls that bring the window into line with them after.
        ctx.sesion.nombreyape = QStringLiteral("Lucía Martín Ortega");
        ctx.sesion.Nombre = QStringLiteral("Lucía");
        ctx.sesion.nivel = 4;
        ctx.sesion.ejercicio = 1;
        ctx.sesion.tiempomax = 5;
        ctx.sesion.porcenmax = 6;
        ctx.sesion.segundosbarra = 300;
        ctx.sesion.BloqueoTexto = false;
        ctx.sesion.HabilitarCaja(true);
        ctx.sesion.BloquearCaja(false);
        ctx.sesion.MostrarMenusTrabajo(true);
        ctx.sesion.Textos();
        ctx.sesion.PonerBarras();
    }

    // The speed-test window laid out on test `n` for the student at work, as
    // it opens in the course.
    void AbrirPrueba(frmPruebas& pruebas, int n) {
        ctx.sesion.nombreyape = QStringLiteral("Lucía Martín Ortega");
        // The test number has to be in the session before the window is opened.
        ctx.sesion.pruebavel = n;
        pruebas.Abrir();
    }

    void Teclear(const QString& texto, bool conErrores = true) {
        int n = 0;
        for (QChar c : texto) {
            // One key in 23 is replaced by an x, so 100 characters get wrong keys at 23, 46, 69
            // and 92. Without errors the count isn't even advanced. A line break that falls on
            // such a place is also typed as x.
            const QChar tecla = conErrores && ++n % 23 == 0 ? QLatin1Char('x') : c;
            const Qt::Key clave = tecla == QLatin1Char('\r') ? Qt::Key_Return : Qt::Key_unknown;
            QKeyEvent abajo(QEvent::KeyPress, clave, Qt::NoModifier, QString(tecla));
            QApplication::sendEvent(principal.txtTexto, &abajo);
            QKeyEvent arriba(QEvent::KeyRelease, clave, Qt::NoModifier, QString(tecla));
            QApplication::sendEvent(principal.txtTexto, &arriba);
            // A key each 330 ms is about 182 a minute on the desktop's clock.
            escritorio.reloj += std::chrono::milliseconds(330);
        }
        // Called by hand once the clock has moved, so the window catches up without waiting for a
        // timer.
        principal.Tick();
    }

    // Two and a half lines of the model, with a few errors.
    void MedioEjercicio() {
        AlTrabajo();
        // Read after AlTrabajo has set the level and exercise, and kept as a copy, so the text to
        // type stays the same whatever the session does while keys arrive.
        const QString linea = ctx.sesion.cadena;
        Teclear(linea + QLatin1Char('\r') + linea + QLatin1Char('\r') + linea.left(30));
    }
};

// A history for the students of a Banco made with them: course results over
// some weeks, getting faster and cleaner, with a few keys often missed.
// Student 1 is on level 12, student 2 in the speed tests, student 3 has
// finished the course.
void Historia(Banco& b, Historial& historial) {
    // The Banco must have been made with students, because the records 1 to 3 are read straight
    // away. The context keeps just a pointer, so the history has to outlive the windows that read
    // it.
    b.ctx.historial = &historial;
    ArchivoAlumnos archivo(b.ctx.carpeta);
    const CambioProgreso etapas[] = {{12, 2, 0}, {30, 3, 7}, {30, 3, 29}};
    for (int n = 1; n <= 3; ++n) (void)archivo.GrabarProgreso(n, *archivo.LeerFicha(n), etapas[n - 1]);
    const QString letras = QStringLiteral("asdfgjklñqwertyuiopzxcvbnm,. ");
    const QString debiles = QStringLiteral("ñpqz,");
    for (int n = 1; n <= 3; ++n) {
        const FichaAlumno ficha = *archivo.LeerFicha(n);
        // Student 1 gets 34 results because picture 28 draws that student's progress; twelve are
        // enough for the others.
        const int cuantos = n == 1 ? 34 : 12;
        for (int i = 0; i < cuantos; ++i) {
            ResultadoHistorial r;
            // One result every other day, at varying times: i = 5 falls on 22 January at 12:25.
            r.Fecha = QDateTime(QDate(2026, 1, 12).addDays(i * 2), QTime(10 + i % 3, 5 * (i % 7)));
            // Three results make a level, one for each exercise. For student 1 the last, i = 33,
            // is level 1 + 11 = 12, exercise 1, which agrees with the level 12 recorded above.
            r.Nivel = 1 + i / 3;
            r.Ejercicio = 1 + i % 3;
            // A steady rise of 3 with a repeatable wobble from -5 to 5 in place of random numbers.
            // For student 1, i = 0 gives 110, i = 10 gives 90 + 25 + 30 + 7 - 5 = 147 and i = 33
            // gives 209.
            r.Ppm = 90 + n * 25 + i * 3 + (i * 37 % 11) - 5;
            // Falls by one for each seven results, and by one more when i is a multiple of 3.
            // Results 1, 2, 4 and 5 therefore have 5 and are not passed; the rest are below 5 and
            // are.
            r.PorcenError = std::max(0, 5 - i / 7 - (i * 13 % 3 == 0 ? 1 : 0));
            r.Superado = r.PorcenError < 5;
            // Each character is noted 20 times per result. A weak key is missed when k + i is a
            // multiple of 6, which is 3 or 4 times in 20, and the other keys are never missed.
            for (int k = 0; k < 20; ++k)
                for (QChar c : letras) {
                    const bool falla = debiles.contains(c) && (k + i) % 6 == 0;
                    r.Teclas.Anotar(c, falla ? QChar(u'x') : c);
                }
            (void)historial.Anotar(n, ficha, r);
        }
    }
}

using Generador = std::function<QImage()>;

// The keys are the help window's picture numbers, so a topic t has its image at 10 + t. Numbers 2
// to 9 are left out because that window draws them itself. Each function makes its own Banco when
// it is called, so nothing set up for one picture carries over to another.
std::map<int, Generador> Generadores() {
    std::map<int, Generador> g;
    g[1] = [] {
        Banco b;
        b.MedioEjercicio();
        return Captura(b.principal);
    };
    g[10] = [] {
        Banco b;
        // Declared after the Banco, so it is destroyed before its parent window, which therefore
        // doesn't try to delete an object on the stack. The other windows built here follow the
        // same order.
        frmAcerca acerca(b.ctx, &b.principal);
        return Captura(acerca);
    };
    g[11] = [] {
        Banco b;
        b.MedioEjercicio();
        // Caps Lock goes on after the exercise has been typed, and one more key is then sent so
        // that the window handles a key with it on.
        b.escritorio.mayusculas = true;
        b.Teclear(QStringLiteral("a"), false);
        const QImage v = Captura(b.principal);
        return Recorte(v, b.principal, {b.principal.lblAvisoBloqueo, b.principal.txtTexto});
    };
    g[12] = [] {
        Banco b;
        b.MedioEjercicio();
        const QImage v = Captura(b.principal);
        return Recorte(v, b.principal, {b.principal.lblModelo1, b.principal.txtTexto, b.principal.lblModelo2});
    };
    g[13] = [] {
        Banco b;
        frmModelos modelos(b.ctx, &b.lista);
        modelos.lstModelo[2]->setCurrentRow(1);
        return Captura(modelos);
    };
    g[14] = [] {
        Banco b;
        frmPersonal personal(b.ctx, &b.lista);
        personal.txtPersonal->setText(QStringLiteral("La tortuga gana la carrera porque nunca se detiene."));
        return Captura(personal);
    };
    g[15] = [] {
        Banco b;
        b.MedioEjercicio();
        const QImage v = Captura(b.principal);
        // An open menu is a window of its own and would not appear in a grab of the main one, so
        // it is captured apart and placed underneath.
        return Apilar({Recorte(v, b.principal, {b.principal.Label7}), CapturaMenu(b.principal.mnuEmergente)},
                      b.principal.palette().color(QPalette::Window));
    };
    g[16] = [] {
        Banco b;
        b.MedioEjercicio();
        const QImage v = Captura(b.principal);
        auto& p = b.principal;
        return Juntar({Recorte(v, p, {p.shpPulsaciones, p.shpErrores, p.shpTiempo}, 2),
                       Recorte(v, p, {p.shpErrorprovi2, p.Label8}, 2), Recorte(v, p, {p.prgTiempo}, 2)},
                      p.palette().color(QPalette::Window));
    };
    g[17] = [] {
        Banco b;
        b.AlTrabajo();
        auto& p = b.principal;
        // Figures that agree with a pass: 9 errors in 567 keystrokes are about 1.6 %, under the
        // porcenmax of 6 set by AlTrabajo, and the time is about 149 keystrokes a minute.
        b.ctx.sesion.pulsatotal = 567;
        b.ctx.sesion.errores = 9;
        b.ctx.sesion.tiempotot = QStringLiteral("00:03:48");
        frmResultados resultados(b.ctx, &p);
        resultados.EncenderSuperado();  // the passed caption at its first blink
        return Captura(resultados);
    };
    g[18] = [] {
        Banco b(true);
        b.ctx.sesion.orden = 1;
        frmFicha ficha(b.ctx, &b.principal, QStringLiteral("clave"));
        return Captura(ficha);
    };
    g[19] = [] {
        Banco b;
        b.AlTrabajo();
        // As the instructor leaves it: line breaks without CR, not the last.
        b.ctx.sesion.MostrarEnCaja(QString(Contenido::MensajeNivel(4)).remove(QLatin1Char('\r')).chopped(1));
        const QImage v = Captura(b.principal);
        return Recorte(v, b.principal, {b.principal.lblModelo1, b.principal.txtTexto});
    };
    g[20] = [] {
        Banco b(true);
        // The list runs itself modally through the desktop, whose EjecutarModal takes the picture
        // while the window is set up and leaves it in capturada.
        b.lista.Abrir();
        return b.escritorio.capturada;
    };
    g[21] = [] {
        Banco b;
        frmNuevo nuevo(b.ctx, &b.principal);
        nuevo.txtNombre->setText(QStringLiteral("Lucía"));
        nuevo.txtApellidos->setText(QStringLiteral("Martín Ortega"));
        nuevo.txtTelefono->setText(QStringLiteral("983 000 000"));
        nuevo.txtCurso->setText(QStringLiteral("6º de Primaria"));
        nuevo.txtContrasena->setText(QStringLiteral("clave"));
        nuevo.txtRepiteContra->setText(QStringLiteral("clave"));
        return Captura(nuevo);
    };
    g[22] = [] {
        Banco b;
        b.AlTrabajo();
        const QImage menu = CapturaMenu(b.principal.mnuEmergente);
        const QImage sonidos = CapturaMenu(b.principal.mnuSonidos);
        // Both menus side by side, 8 pixels apart, on a transparent sheet; the second starts a
        // quarter of the way down the first, so at 50 for a menu 200 high.
        QImage todo(menu.width() + sonidos.width() + 8, std::max(menu.height(), sonidos.height()),
                    QImage::Format_ARGB32_Premultiplied);
        todo.fill(Qt::transparent);
        QPainter p(&todo);
        QImage a = menu, s = sonidos;
        a.setDevicePixelRatio(1);
        s.setDevicePixelRatio(1);
        p.drawImage(0, 0, a);
        p.drawImage(menu.width() + 8, menu.height() / 4, s);
        return todo;
    };
    g[23] = [] {
        Banco b;
        frmPruebas pruebas(b.ctx, &b.principal);
        b.AbrirPrueba(pruebas, 6);
        frmOtraPrueba otra(b.ctx, pruebas);
        // Shown before the events are sent, so that the buttons have their places and positions
        // can be mapped to the screen.
        otra.show();
        QCoreApplication::processEvents();
        // The pointer over test 10 and a click on it, wherever the pointer of
        // the offscreen screen happened to be.
        QMouseEvent fondo(QEvent::MouseMove, QPointF(2, 2), otra.mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&otra, &fondo);
        QEvent encima(QEvent::Enter);
        QApplication::sendEvent(otra.cmdNumPrueba[10], &encima);
        otra.cmdNumPrueba[10]->click();
        return Captura(otra);
    };
    g[24] = [] {
        Banco b;
        b.ctx.sesion.nombreyape = QStringLiteral("Lucía Martín Ortega");
        frmOtro otro(b.ctx, &b.lista);
        // The level is chosen before the line, so the click below falls on a line with level 4
        // already set.
        otro.optNivel[4]->click();
        // A click on the second model line, as the window takes it.
        QLabel* linea = otro.lblEjercicio[2];
        const QPointF punto(4, 4);
        QMouseEvent clic(QEvent::MouseButtonPress, punto, linea->mapToGlobal(punto), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(linea, &clic);
        return Captura(otro);
    };
    g[25] = [] {
        Banco b;
        frmPruebas pruebas(b.ctx, &b.principal);
        b.AbrirPrueba(pruebas, 6);
        // Most of the first line typed, a few characters wrong, at a steady pace.
        const QString texto = pruebas.Motor().Texto();
        // Stops early if the test ends, so no character is asked for after that. Wrong keys fall
        // at i = 17, 46 and 75.
        for (int i = 0; i < 100 && !pruebas.pruebaterminada; ++i) {
            // The position comes from the engine and not from i, so the next key fits the text
            // wherever the last one left it. The box is looked up again for each key for the same
            // reason.
            const QChar esperado = texto.at(pruebas.Motor().Posicion());
            const QChar tecla = i % 29 == 17 ? QChar(u'x') : esperado;
            QLineEdit* caja = pruebas.txtComposicion[pruebas.Motor().Linea()];
            QKeyEvent abajo(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(tecla));
            QApplication::sendEvent(caja, &abajo);
            QKeyEvent arriba(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(tecla));
            QApplication::sendEvent(caja, &arriba);
            b.escritorio.reloj += std::chrono::milliseconds(220);
            pruebas.Tick();
        }
        return Captura(pruebas);
    };
    g[26] = [] {
        Banco b;
        frmPruebas pruebas(b.ctx, &b.principal);
        b.AbrirPrueba(pruebas, 6);
        frmRequisitos requisitos(b.ctx, pruebas);
        return Captura(requisitos);
    };
    g[27] = [] {
        Banco b;
        frmSonidos sonidos(b.ctx, &b.principal);
        return Captura(sonidos);
    };
    g[28] = [] {
        Banco b(true);
        // Opened on the Banco's own folder, after the students have been registered there, and
        // filled before the window is built.
        Historial historial(b.ctx.carpeta);
        Historia(b, historial);
        frmProgresos progresos(b.ctx, &b.lista, 1, *ArchivoAlumnos(b.ctx.carpeta).LeerFicha(1));
        return Captura(progresos);
    };
    g[29] = [] {
        Banco b(true);
        Historial historial(b.ctx.carpeta);
        Historia(b, historial);
        frmResumenClase resumen(b.ctx, &b.principal);
        const QImage v = Captura(resumen);
        // The title and the rows over the buttons, without the table's empty part.
        QTableWidget* tabla = resumen.grdResumen;
        const int ultima = tabla->rowCount() - 1;
        // The lower edge of the last row, turned from the table's inner coordinates into the
        // window's. The first crop runs from the window's top to 8 pixels below it. There is a
        // last row to measure because this Banco has students.
        const QPoint abajo = tabla->viewport()->mapTo(
            &resumen, QPoint(0, tabla->rowViewportPosition(ultima) + tabla->rowHeight(ultima)));
        const QRect filas(QPoint(0, 0), QPoint(resumen.width() - 1, abajo.y() + 8));
        return Apilar({Recorte(v, resumen, filas),
                       Recorte(v, resumen, {resumen.cmdExportar, resumen.cmdImprimir, resumen.cmdCerrar})},
                      resumen.palette().color(QPalette::Window));
    };
    g[30] = [] {
        Banco b(true);
        frmCambioContrasena cambio(b.ctx, &b.principal);
        return Captura(cambio);
    };
    return g;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Created before the arguments are counted, because QApplication takes its own options, such
    // as -platform, out of argc and argv.
    QApplication aplicacion(argc, argv);
    if (argc != 2) {
        qCritical("uso: %s carpeta", argv[0]);
        return 2;
    }
    const QDir salida(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(salida.path())) return 1;
    const auto generadores = Generadores();
    for (int n = 1; n <= 30; ++n) {
        // Two digits, as in imagen01.png: the help window builds the same name when it loads a
        // picture.
        const QString ruta = salida.filePath(QStringLiteral("imagen%1.png").arg(n, 2, 10, QLatin1Char('0')));
        // The old picture goes first, so a run that fails can't leave it behind looking like a new
        // one.
        QFile::remove(ruta);
        const auto g = generadores.find(n);
        if (g == generadores.end()) {
            // Opening for writing is enough to create the file, so after a successful run all
            // thirty names exist.
            QFile vacio(ruta);
            if (!vacio.open(QIODevice::WriteOnly)) return 1;
            continue;
        }
        const QImage imagen = g->second();
        // One failed picture ends the run with an error code, and the numbers after it are not
        // made.
        if (imagen.isNull() || !imagen.save(ruta, "PNG")) {
            qCritical("no se pudo hacer la imagen %d", n);
            return 1;
        }
    }
    return 0;
}
