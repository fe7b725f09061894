#include "content/TextosAyuda.h"
#include "examiner/frmResulPruebas.h"
#include "examiner/frmResultados.h"
#include "help/DibujosTeclado.h"
#include "help/TemasAyuda.h"
#include "help/frmAyuda.h"
#include "history/frmProgresos.h"
#include "history/frmResumenClase.h"
#include "platform/Accesible.h"
#include "platform/Estilo.h"
#include "practice/frmModelos.h"
#include "practice/frmOtro.h"
#include "practice/frmPersonal.h"
#include "registry/frmFicha.h"
#include "registry/frmNuevo.h"
#include "sound/frmSonidos.h"
#include "speedtest/frmOtraPrueba.h"
#include "speedtest/frmPruebas.h"
#include "speedtest/frmRequisitos.h"
#include "tests/support/BancoRegistro.h"

#include <QAccessible>
#include <QScrollBar>
#include <QTabBar>
#include <QtTest>
#include <functional>

namespace {

constexpr int kImagenes = int(std::tuple_size_v<decltype(frmAyuda::picImagen)>) - 1;

// What a help window shows: its page, the selected entry of that page, the
// visible text boxes and the visible picture.
struct Vista {
    int pagina = -1;
    int fila = -1;
    QStringList textos;
    int imagen = 0;
};

Vista Mirar(frmAyuda& a) {
    Vista v;
    v.pagina = a.sstAyuda->currentIndex();
    v.fila = v.pagina == 1 ? a.lstListaTeclas->currentRow() : v.pagina == 2 ? tema::DeFila(a.lstIndice->currentRow()) : -1;
    QList<QWidget*> cajas{a.txtPreambulo, a.txtConsejos, a.txtNormas};
    for (QWidget* t : a.txtDedo) cajas << t;
    for (int t = 1; t <= tema::Ultimo; ++t) cajas << a.txtTema[static_cast<std::size_t>(t)];
    for (QWidget* c : cajas)
        if (c->isVisible()) v.textos << c->objectName();
    int visibles = 0;
    for (int n = 1; n <= kImagenes; ++n)
        if (!a.picImagen[static_cast<std::size_t>(n)]->isHidden()) ++visibles;
    if (visibles > 1) v.imagen = -visibles;  // more than one picture is a fault
    else v.imagen = a.ImagenVisible();
    return v;
}

void ClicPestana(frmAyuda& a, int pestana) {
    QTabBar* barra = a.sstAyuda->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(pestana).center());
}

Qt::CursorShape Puntero(QWidget* w) { return w->cursor().shape(); }

// A help window of its own, shown as the program would show it.
struct BancoAyuda : BancoPrincipal {
    frmAyuda ayuda{ctx, &principal};
    BancoAyuda() { ayuda.show(); }
};

// A window with a help icon, as a row of the table below: how to open it on
// the fake desktop, and what it names.
// `segunda` is the window that F1 sets the hourglass on besides this one:
// the main window unless the row names another.
using Prueba = std::function<void(QDialog&, QPushButton* icono, QWidget* foco, QWidget* segunda)>;
struct VentanaConAyuda {
    const char* nombre;
    int tema;
    bool relojEnF1;  // F1 sets the hourglass on it and on the second window
    // Runs `prueba` with the window open; `foco` is the control of the table.
    std::function<void(BancoRegistro&, const Prueba&)> abrir;
};

template <class V>
void Construida(const Prueba& prueba, V& v, QWidget* foco, QWidget* segunda = nullptr) {
    v.show();
    prueba(v, v.picAyuda, foco, segunda);
}

const QList<VentanaConAyuda>& VentanasConAyuda() {
    static const QList<VentanaConAyuda> v = {
        {"frmResultados", tema::Examinador, true,
         [](BancoRegistro& b, const Prueba& prueba) {
             b.sesion.tiempomax = 5;
             b.sesion.porcenmax = 6;
             frmResultados r(b.ctx, &b.principal);
             Construida(prueba, r, r.cmdImprimir);
         }},
        {"frmNuevo", tema::Nuevo, true,
         [](BancoRegistro& b, const Prueba& prueba) {
             frmNuevo n(b.ctx, &b.principal);
             Construida(prueba, n, n.txtNombre);
         }},
        {"frmFicha", tema::Ficha, true,
         [](BancoRegistro& b, const Prueba& prueba) {
             b.Alta("Ana", "Ruiz", "abc");
             b.sesion.orden = 1;
             frmFicha f(b.ctx, &b.principal, "abc");
             Construida(prueba, f, f.cmdCerrar);
         }},
        {"frmLista", tema::Lista, true,
         [](BancoRegistro& b, const Prueba& prueba) {
             b.Alta("Ana", "Ruiz", "abc");
             b.escritorio.AlAbrir<frmLista>([prueba](frmLista& l) { prueba(l, l.picAyuda, l.txtContrasenaL, nullptr); });
             b.principal.sstFichas->setCurrentIndex(1);
         }},
        {"frmOtro", tema::OtroEjercicio, true,
         [](BancoRegistro& b, const Prueba& prueba) {
             frmOtro o(b.ctx, &b.lista);
             Construida(prueba, o, o.cmdAceptar);
         }},
        {"frmModelos", tema::Complementarios, true,
         [](BancoRegistro& b, const Prueba& prueba) {
             frmModelos m(b.ctx, &b.lista);
             Construida(prueba, m, m.cmdCopiar);
         }},
        {"frmPersonal", tema::Personalizado, true,
         [](BancoRegistro& b, const Prueba& prueba) {
             frmPersonal p(b.ctx, &b.lista);
             Construida(prueba, p, p.txtPersonal);
         }},
        {"frmSonidos", tema::Sonidos, false,
         [](BancoRegistro& b, const Prueba& prueba) {
             frmSonidos s(b.ctx, &b.principal);
             Construida(prueba, s, s.cmdAceptar);
         }},
        {"frmRequisitos", tema::Requisitos, false,
         [](BancoRegistro& b, const Prueba& prueba) {
             b.sesion.pruebavel = 9;
             frmPruebas pruebas(b.ctx, &b.principal);
             frmRequisitos r(b.ctx, pruebas);
             Construida(prueba, r, r.cmdAceptar);
         }},
        {"frmOtraPrueba", tema::OtraPrueba, true,
         [](BancoRegistro& b, const Prueba& prueba) {
             frmPruebas pruebas(b.ctx, &b.principal);
             frmOtraPrueba o(b.ctx, pruebas);
             Construida(prueba, o, o.cmdAceptar, &pruebas);
         }},
        {"frmResulPruebas", tema::Examinador, true,
         [](BancoRegistro& b, const Prueba& prueba) {
             b.sesion.pruebavel = 9;
             frmPruebas pruebas(b.ctx, &b.principal);
             frmResulPruebas r(b.ctx, pruebas);
             Construida(prueba, r, r.cmdImprimir, &pruebas);
         }},
        {"frmProgresos", tema::Progresos, true,
         [](BancoRegistro& b, const Prueba& prueba) {
             const int n = b.Alta("Ana", "Ruiz", "abc", 4, 2);
             frmProgresos p(b.ctx, &b.lista, n, *b.Archivo().LeerFicha(n));
             Construida(prueba, p, p.cmdCerrar);
         }},
        {"frmResumenClase", tema::ResumenClase, true,
         [](BancoRegistro& b, const Prueba& prueba) {
             b.Alta("Ana", "Ruiz", "abc");
             frmResumenClase r(b.ctx, &b.lista);
             Construida(prueba, r, r.cmdCerrar);
         }},
    };
    return v;
}

}  // namespace

class tst_ayuda : public QObject {
    Q_OBJECT
private slots:
    // Loading shows the preamble and its picture on the first page.
    void alCargar() {
        BancoAyuda b;
        const Vista v = Mirar(b.ayuda);
        QCOMPARE(v.pagina, 0);
        QCOMPARE(v.textos, QStringList{"txtPreambulo"});
        QCOMPARE(v.imagen, 1);
        QVERIFY(b.ayuda.lblPreambulo->font().bold());
        QCOMPARE(b.ayuda.lblPreambulo->frameShape(), QFrame::Box);
    }

    // By keys alone: Tab reaches the chosen heading, the arrows choose
    // another, Tab goes on into its text, whose end the keys scroll to; a
    // screen reader finds the texts' names and the whole numbered text.
    void porTeclado() {
        accesible::Instalar();
        BancoAyuda b;
        auto& a = b.ayuda;
        a.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&a));
        QTabBar* fichas = a.sstAyuda->tabBar();
        fichas->setFocus(Qt::TabFocusReason);
        QAccessibleInterface* barra = QAccessible::queryAccessibleInterface(fichas);
        QVERIFY(barra && barra->focusChild());
        QCOMPARE(barra->focusChild()->text(QAccessible::Name), QStringLiteral("Introducción"));
        QTest::keyClick(fichas, Qt::Key_Tab);
        QVERIFY(a.lblPreambulo->hasFocus());
        QTest::keyClick(a.lblPreambulo, Qt::Key_Right);
        QCOMPARE(Mirar(a).textos, QStringList{"txtConsejos"});
        QCOMPARE(Mirar(a).imagen, 2);
        QVERIFY(a.lblConsejos->hasFocus());
        QTest::keyClick(a.lblConsejos, Qt::Key_End);
        QCOMPARE(Mirar(a).textos, QStringList{"txtNormas"});
        QVERIFY(a.lblNormas->hasFocus());
        QTest::keyClick(a.lblNormas, Qt::Key_Left);
        QCOMPARE(Mirar(a).textos, QStringList{"txtConsejos"});
        QVERIFY(a.lblConsejos->font().bold());
        QTest::keyClick(a.lblConsejos, Qt::Key_Tab);
        QVERIFY(a.txtConsejos->hasFocus());
        const QString consejos = QAccessible::queryAccessibleInterface(a.txtConsejos)->text(QAccessible::Description);
        QVERIFY(consejos.startsWith(QStringLiteral("1. ") + TextosAyuda::Consejos().first()));
        // Back to the headings, Shift+Tab lands on the chosen one only.
        QTest::keyClick(a.txtConsejos, Qt::Key_Backtab);
        QVERIFY(a.lblConsejos->hasFocus());
        QTest::keyClick(a.lblConsejos, Qt::Key_Home);
        QTest::keyClick(a.lblPreambulo, Qt::Key_Tab);
        QVERIFY(a.txtPreambulo->hasFocus());
        QCOMPARE(QAccessible::queryAccessibleInterface(a.txtPreambulo)->text(QAccessible::Name),
                 QStringLiteral("Preámbulo"));
        // The preamble is longer than its box: the page keys reach its end.
        QScrollBar* desplazamiento = a.txtPreambulo->verticalScrollBar();
        QVERIFY(desplazamiento->maximum() > 0);
        QCOMPARE(desplazamiento->value(), 0);
        for (int i = 0; i < 30 && desplazamiento->value() < desplazamiento->maximum(); ++i)
            QTest::keyClick(a.txtPreambulo, Qt::Key_PageDown);
        QCOMPARE(desplazamiento->value(), desplazamiento->maximum());
        QTest::keyClick(a.txtPreambulo, Qt::Key_PageUp);
        QVERIFY(desplazamiento->value() < desplazamiento->maximum());
        QTest::keyClick(a.txtPreambulo, Qt::Key_Tab);
        QVERIFY(a.cmdAceptar->hasFocus());
        // A topic of the index: Tab from the list goes into its text.
        a.sstAyuda->setCurrentIndex(2);
        a.lstIndice->setFocus(Qt::TabFocusReason);
        QTest::keyClick(a.lstIndice, Qt::Key_Down);
        QTest::keyClick(a.lstIndice, Qt::Key_Down);
        QTest::keyClick(a.lstIndice, Qt::Key_Tab);
        QTextBrowser* texto = a.txtTema[2];
        QVERIFY(texto->hasFocus());
        QCOMPARE(QAccessible::queryAccessibleInterface(texto)->text(QAccessible::Name), TextosAyuda::EntradaTema(2));
    }

    // "Consejos" then "Normas": only the rules, their six numbers and picture 9.
    void consejosYNormas() {
        BancoAyuda b;
        auto& a = b.ayuda;
        QTest::mouseClick(a.lblConsejos, Qt::LeftButton);
        QCOMPARE(Mirar(a).textos, QStringList{"txtConsejos"});
        QCOMPARE(Mirar(a).imagen, 2);
        QTest::mouseClick(a.lblNormas, Qt::LeftButton);
        const Vista v = Mirar(a);
        QCOMPARE(v.textos, QStringList{"txtNormas"});
        QCOMPARE(v.imagen, 9);
        for (int n = 1; n <= 6; ++n) {
            QLabel* numero = a.txtNormas->numeros[static_cast<std::size_t>(n)];
            QVERIFY(numero->isVisible());
            QCOMPARE(numero->text(), QString::number(n) + ".");
        }
        QVERIFY(!a.txtConsejos->numeros[1]->isVisible());
        QVERIFY(a.lblNormas->font().bold());
        QVERIFY(!a.lblConsejos->font().bold());
        QCOMPARE(a.lblConsejos->frameShape(), QFrame::NoFrame);
        QTest::mouseClick(a.lblPreambulo, Qt::LeftButton);
        QCOMPARE(Mirar(a).textos, QStringList{"txtPreambulo"});
        QCOMPARE(Mirar(a).imagen, 1);
    }

    // Each finger entry shows its text and picture 3..8 alone.
    void dedos_data() {
        QTest::addColumn<int>("entrada");
        QTest::addColumn<QString>("texto");
        const char* textos[] = {"txtLineas", "txtMenique", "txtAnular", "txtCorazon", "txtIndice", "txtPulgar"};
        for (int i = 0; i < 6; ++i) QTest::newRow(textos[i]) << i << QString::fromLatin1(textos[i]);
    }
    void dedos() {
        QFETCH(int, entrada);
        QFETCH(QString, texto);
        BancoAyuda b;
        ClicPestana(b.ayuda, 1);
        ClicFila(b.ayuda.lstListaTeclas, entrada);
        const Vista v = Mirar(b.ayuda);
        QCOMPARE(v.textos, QStringList{texto});
        QCOMPARE(v.imagen, 3 + entrada);
    }

    // Each topic shows its text and picture 10 + k alone; topic 0 only its picture.
    void temas_data() {
        QTest::addColumn<int>("tema");
        for (int t = 0; t <= tema::Ultimo; ++t) QTest::newRow(qPrintable(QString::number(t))) << t;
    }
    void temas() {
        QFETCH(int, tema);
        BancoAyuda b;
        ClicPestana(b.ayuda, 2);
        QCOMPARE(Mirar(b.ayuda).imagen, 10);
        ClicFila(b.ayuda.lstIndice, tema::Fila(tema));
        const Vista v = Mirar(b.ayuda);
        QCOMPARE(v.fila, tema);
        QCOMPARE(v.textos, tema == 0 ? QStringList() : QStringList{b.ayuda.txtTema[std::size_t(tema)]->objectName()});
        QCOMPARE(v.imagen, 10 + tema);
        if (tema > 0) QCOMPARE(b.ayuda.lstIndice->currentItem()->text(), TextosAyuda::EntradaTema(tema));
    }

    // The index lists every topic once, in alphabetical order.
    void ordenIndice() {
        BancoAyuda b;
        QStringList lineas;
        for (int fila = 0; fila < b.ayuda.lstIndice->count(); ++fila) lineas << b.ayuda.lstIndice->item(fila)->text();
        QCOMPARE(lineas, (QStringList{"Acerca de...", QStringLiteral("Bloqueo de mayúsculas"), "Ejercicios",
                                      "Ejercicios complementarios", "Ejercicio personalizado", "Empezar de nuevo",
                                      "Errores y tiempo", "Examinador", "Ficha del alumno", "Instructor",
                                      "Lista de alumnos", "Mis progresos", "Nuevo alumno", "Opciones", "Otra prueba",
                                      "Otro ejercicio", "Profesorado", "Pruebas de velocidad", "Requisitos", "Resumen de la clase",
                                      "Sonidos disponibles"}));
        for (int t = 0; t <= tema::Ultimo; ++t) QCOMPARE(tema::DeFila(tema::Fila(t)), t);
    }

    // From the index to the keyboard page: "Líneas del teclado", its text and picture 3.
    void indiceATeclado() {
        BancoPrincipal b;
        b.escritorio.AlAbrir<frmAyuda>([](frmAyuda& a) {
            QCOMPARE(Mirar(a).pagina, 2);
            QCOMPARE(Mirar(a).fila, tema::Examinador);
            ClicPestana(a, 1);
            const Vista v = Mirar(a);
            QCOMPARE(v.pagina, 1);
            QCOMPARE(a.lstListaTeclas->currentItem()->text(), QStringLiteral("Líneas del teclado"));
            QCOMPARE(v.textos, QStringList{"txtLineas"});
            QCOMPARE(v.imagen, 3);
            ClicPestana(a, 0);
            QCOMPARE(Mirar(a).textos, QStringList{"txtPreambulo"});
            a.cmdAceptar->click();
        });
        frmAyuda::AbrirAyuda(b.ctx, tema::Examinador, &b.principal);
        QCOMPARE(b.escritorio.modales.count("frmAyuda"), 1);
    }

    // Every picture is there and sharp enough to read.
    void imagenes() {
        BancoAyuda b;
        QCOMPARE(kImagenes, 10 + tema::Ultimo);
        for (int n = 1; n <= kImagenes; ++n) {
            auto& a = b.ayuda;
            if (n == 1 || n == 2 || n == 9) QTest::mouseClick(n == 1 ? a.lblPreambulo : n == 2 ? a.lblConsejos : a.lblNormas, Qt::LeftButton);
            else if (n <= 8) a.SeleccionarDedo(n - 3);
            else a.SeleccionarTema(n - 10);
            QCOMPARE(a.ImagenVisible(), n);
            const QPixmap imagen = a.picImagen[std::size_t(n)]->pixmap();
            QVERIFY2(!imagen.isNull(), qPrintable(QStringLiteral("falta la imagen %1").arg(n)));
            const QSizeF logico = imagen.deviceIndependentSize();
            QVERIFY2(logico.width() <= 472 && logico.height() <= 472, qPrintable(QString::number(n)));
            QVERIFY2(logico.width() >= 200, qPrintable(QStringLiteral("imagen %1 demasiado pequeña").arg(n)));
        }
    }

    // A finger's picture lights its keys in its own colour and no others.
    void tecladoDeUnDedo_data() {
        QTest::addColumn<int>("dedo");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QColor>("ajeno");
        QTest::newRow("anular") << int(dibujos::Dedo::Anular) << estilo::kVerde << estilo::kAzul;
        QTest::newRow("índice") << int(dibujos::Dedo::Indice) << estilo::kAzul << estilo::kVerde;
        QTest::newRow("pulgar") << int(dibujos::Dedo::Pulgar) << estilo::kNaranja << estilo::kAzul;
    }
    void tecladoDeUnDedo() {
        QFETCH(int, dedo);
        QFETCH(QColor, color);
        QFETCH(QColor, ajeno);
        const QImage imagen =
            dibujos::DibujarTeclado(QSize(900, 360), dibujos::Vista::Dedo, static_cast<dibujos::Dedo>(dedo));
        int propios = 0, ajenos = 0;
        for (int y = 0; y < imagen.height(); ++y)
            for (int x = 0; x < imagen.width(); ++x) {
                const QRgb p = imagen.pixel(x, y);
                propios += p == color.rgb();
                ajenos += p == ajeno.rgb();
            }
        QVERIFY(propios > 1000);
        QCOMPARE(ajenos, 0);
    }

    // The main window's help: exercises; errors and time once an exercise is
    // under way; Caps Lock above both. F1 and the tab do the same.
    void temaDeLaVentanaPrincipal_data() {
        QTest::addColumn<bool>("mayusculas");
        QTest::addColumn<bool>("trabajando");
        QTest::addColumn<bool>("tecla");
        QTest::addColumn<int>("tema");
        QTest::newRow("nobody, F1") << false << false << true << tema::Ejercicios;
        QTest::newRow("exercise under way, F1") << false << true << true << tema::ErroresYTiempo;
        QTest::newRow("caps lock, F1") << true << false << true << tema::Bloqueo;
        QTest::newRow("caps lock in an exercise, F1") << true << true << true << tema::Bloqueo;
        QTest::newRow("caps lock in an exercise, tab") << true << true << false << tema::Bloqueo;
        QTest::newRow("exercise under way, menu") << false << true << false << tema::ErroresYTiempo;
    }
    void temaDeLaVentanaPrincipal() {
        QFETCH(bool, mayusculas);
        QFETCH(bool, trabajando);
        QFETCH(bool, tecla);
        QFETCH(int, tema);
        BancoPrincipal b;
        if (trabajando) {
            b.Empezar();
            QTest::keyClicks(b.caja(), b.sesion.cadena.left(3));
            b.escritorio.sonidos.clear();
        }
        b.escritorio.mayusculas = mayusculas;
        int visto = -1;
        b.escritorio.AlAbrir<frmAyuda>([&](frmAyuda& a) {
            visto = tema::DeFila(a.lstIndice->currentRow());
            QCOMPARE(Mirar(a).imagen, 10 + visto);
            QCOMPARE(Puntero(&b.principal), Qt::WaitCursor);
            a.close();
        });
        if (tecla)
            QTest::keyClick(b.caja(), Qt::Key_F1);
        else
            b.principal.mnuAyuda->trigger();
        QCOMPARE(visto, tema);
        QCOMPARE(Puntero(&b.principal), Qt::ArrowCursor);
        QCOMPARE(b.principal.sstFichas->currentIndex(), frmMecanografia::kFichaReposo);
        QVERIFY(b.escritorio.sonidos.isEmpty());
    }

    // The speed-test window's help: its own topic, Caps Lock above it, from F1,
    // the help tab and the menu alike; the hourglass on that window while the
    // help is open and the rest tab selected afterwards.
    void temaDeLaVentanaDePruebas_data() {
        QTest::addColumn<bool>("mayusculas");
        QTest::addColumn<QString>("como");
        QTest::addColumn<int>("tema");
        for (const char* como : {"F1", "tab", "menu"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1").arg(como))) << false << QString::fromLatin1(como) << tema::Pruebas;
            QTest::newRow(qPrintable(QStringLiteral("caps lock, %1").arg(como)))
                << true << QString::fromLatin1(como) << tema::Bloqueo;
        }
    }
    void temaDeLaVentanaDePruebas() {
        QFETCH(bool, mayusculas);
        QFETCH(QString, como);
        QFETCH(int, tema);
        BancoRegistro b;
        b.sesion.orden = b.Alta("Ana", "Ruiz", "abc", 30, 3, 5);
        b.sesion.pruebavel = 5;
        b.escritorio.AlAbrir<frmRequisitos>([](frmRequisitos& r) { r.cmdAceptar->click(); });
        int visto = -1;
        b.escritorio.AlAbrir<frmPruebas>([&](frmPruebas& v) {
            b.escritorio.AlAbrir<frmAyuda>([&](frmAyuda& a) {
                visto = tema::DeFila(a.lstIndice->currentRow());
                QCOMPARE(Mirar(a).imagen, 10 + visto);
                QVERIFY(!a.picImagen[std::size_t(10 + visto)]->pixmap().isNull());
                QCOMPARE(Puntero(&v), Qt::WaitCursor);
                a.close();
            });
            b.escritorio.mayusculas = mayusculas;
            if (como == "F1")
                QTest::keyClick(v.txtComposicion[1], Qt::Key_F1);
            else if (como == "tab")
                v.sstFichasPrue->setCurrentIndex(2);
            else
                v.mnuAyuda->trigger();
            QCOMPARE(visto, tema);
            QCOMPARE(Puntero(&v), Qt::ArrowCursor);
            QCOMPARE(v.sstFichasPrue->currentIndex(), int(frmPruebas::kFichaReposo));
            v.close();
        });
        frmPruebas pruebas(b.ctx, &b.principal);
        pruebas.Abrir();
        QCOMPARE(b.escritorio.modales.count("frmAyuda"), 1);
    }

    // Closing the help while the list tab is selected leaves it; otherwise the
    // rest tab is selected, so the help tab can be chosen again.
    void cierreYFichas_data() {
        QTest::addColumn<int>("ficha");
        QTest::addColumn<int>("despues");
        QTest::newRow("list tab") << 1 << 1;
        QTest::newRow("help tab") << 2 << frmMecanografia::kFichaReposo;
        QTest::newRow("about tab") << 3 << frmMecanografia::kFichaReposo;
    }
    void cierreYFichas() {
        QFETCH(int, ficha);
        QFETCH(int, despues);
        BancoPrincipal b;
        {
            const QSignalBlocker sinComando(b.principal.sstFichas);
            b.principal.sstFichas->setCurrentIndex(ficha);
        }
        b.escritorio.AlAbrir<frmAyuda>([](frmAyuda& a) { QTest::keyClick(&a, Qt::Key_Escape); });
        frmAyuda::AbrirAyuda(b.ctx, tema::Lista, &b.principal);
        QCOMPARE(b.principal.sstFichas->currentIndex(), despues);
    }

    // The help tab can be chosen again and again.
    void fichaAyudaRepetida() {
        BancoPrincipal b;
        b.escritorio.AlAbrir<frmAyuda>([](frmAyuda& a) { a.cmdAceptar->click(); });
        for (int i = 0; i < 2; ++i) b.principal.sstFichas->setCurrentIndex(2);
        QCOMPARE(b.escritorio.modales.count("frmAyuda"), 2);
    }

    // The history windows' topics carry their window's title and name every
    // button as the window captions it.
    void temasDelHistorial() {
        BancoRegistro b;
        const int n = b.Alta("Ana", "Ruiz", "abc");
        frmProgresos progresos(b.ctx, &b.lista, n, *b.Archivo().LeerFicha(n));
        frmResumenClase resumen(b.ctx, &b.lista);
        const std::pair<QDialog*, int> ventanas[] = {{&progresos, tema::Progresos}, {&resumen, tema::ResumenClase}};
        for (auto [v, t] : ventanas) {
            QCOMPARE(v->windowTitle(), TextosAyuda::EntradaTema(t));
            QString texto = TextosAyuda::Tema(t).join(QLatin1Char(' '));
            // The overview's commands for the teacher's side have a topic of their own.
            if (t == tema::ResumenClase) texto += TextosAyuda::Tema(tema::Profesorado).join(QLatin1Char(' '));
            for (QPushButton* boton : v->findChildren<QPushButton*>())
                if (!boton->text().isEmpty())
                    QVERIFY2(texto.contains(QStringLiteral("«%1»").arg(boton->text())), qPrintable(boton->text()));
        }
    }

    // Every window with a help icon: its topic, the help sound in every sound
    // mode, the icon pressed and the hourglass on it and on the main window
    // while the help is open, all normal afterwards and the focus on the
    // window's own control. F1 opens the same topic without sound or focus
    // change, and sets the hourglass where the window asks for it.
    void ventanas_data() {
        QTest::addColumn<int>("fila");
        QTest::addColumn<bool>("tecla");
        for (int i = 0; i < VentanasConAyuda().size(); ++i) {
            QTest::newRow(qPrintable(QStringLiteral("%1, icono").arg(VentanasConAyuda()[i].nombre))) << i << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, F1").arg(VentanasConAyuda()[i].nombre))) << i << true;
        }
    }
    void ventanas() {
        QFETCH(int, fila);
        QFETCH(bool, tecla);
        const VentanaConAyuda& w = VentanasConAyuda()[fila];
        BancoRegistro b;
        b.principal.mnuSinsonidos->trigger();  // the help sound ignores the mode
        bool abierta = false;
        VentanasConAyuda()[fila].abrir(b, [&](QDialog& v, QPushButton* icono, QWidget* foco, QWidget* segunda) {
            // The icon sets the hourglass on the main window; F1 on the row's second window.
            QWidget* otra = tecla && segunda ? segunda : &b.principal;
            QCOMPARE(QString::fromLatin1(v.metaObject()->className()), QString::fromLatin1(w.nombre));
            QCOMPARE(icono->toolTip(), "AYUDA");
            QVERIFY(icono->isFlat());
            // F1 from another control leaves the focus there.
            QWidget* focoAntes = tecla ? icono : nullptr;
            if (tecla) icono->setFocus();
            b.escritorio.AlAbrir<frmAyuda>([&](frmAyuda& a) {
                abierta = true;
                const Vista vista = Mirar(a);
                QCOMPARE(vista.pagina, 2);
                QCOMPARE(vista.fila, w.tema);
                QCOMPARE(vista.textos, QStringList{a.txtTema[std::size_t(w.tema)]->objectName()});
                QCOMPARE(vista.imagen, 10 + w.tema);
                // The topic's own entry, text and window picture, not empty boxes.
                QCOMPARE(a.lstIndice->currentItem()->text(), TextosAyuda::EntradaTema(w.tema));
                QVERIFY(!a.txtTema[std::size_t(w.tema)]->toPlainText().trimmed().isEmpty());
                QVERIFY(!a.picImagen[std::size_t(10 + w.tema)]->pixmap().isNull());
                const bool reloj = !tecla || w.relojEnF1;
                QCOMPARE(Puntero(&v), reloj ? Qt::WaitCursor : Qt::ArrowCursor);
                QCOMPARE(Puntero(otra), reloj ? Qt::WaitCursor : Qt::ArrowCursor);
                QCOMPARE(icono->isDown(), !tecla);
                a.cmdAceptar->click();
            });
            if (tecla)
                QTest::keyClick(icono, Qt::Key_F1);
            else
                QTest::mouseClick(icono, Qt::LeftButton);
            QVERIFY(abierta);
            QCOMPARE(Puntero(&v), Qt::ArrowCursor);
            QCOMPARE(Puntero(otra), Qt::ArrowCursor);
            QCOMPARE(Puntero(&b.principal), Qt::ArrowCursor);
            QVERIFY(!icono->isDown());
            QVERIFY(icono->isFlat());
            QCOMPARE(v.focusWidget(), tecla ? focoAntes : foco);
            QCOMPARE(b.escritorio.sonidos, tecla ? QStringList() : QStringList{"ayuda.wav"});
            v.close();
        });
        QVERIFY(abierta);
    }
};

QTEST_MAIN(tst_ayuda)
#include "tst_ayuda.moc"
