// The main window's controls and menus, laid out as the course draws them.
#include "course/frmMecanografia.h"

#include "platform/Accesible.h"
#include "platform/Controles.h"
#include "platform/Escala.h"
#include "platform/Estilo.h"
#include "platform/Iconos.h"
#include "platform/Twips.h"
#include "sound/EsquemaSonidos.h"

#include <QActionGroup>

namespace {

using namespace estilo;

// The model lines: 55 characters of a fixed-pitch font must fit the 614-pixel
// labels, as Courier New 14.25 points does with its 11-pixel cells.
QFont FuenteModelo() {
    // The size is set in pixels, so the cell width doesn't follow the screen's DPI as a point size
    // would. An advance of about 0.6 em at 18 pixels gives cells of about 11, and 55 × 11 = 605,
    // which leaves only 9 of the 614 pixels spare. A larger size or a wider family would cut off
    // the end of a full line.
    QFont f(QStringLiteral("Liberation Mono"));
    f.setPixelSize(18);
    f.setBold(true);
    return f;
}

// A vertical mode label: one letter per line.
QLabel* Vertical(QWidget* padre, QRect r, const QString& palabra, bool lineaVacia) {
    // An empty first entry becomes a leading line break once joined, which pushes the word one
    // line down from the top edge. "CURSO" with lineaVacia takes six lines, while "COMPLEMENTO"
    // without it takes eleven.
    QStringList letras;
    if (lineaVacia) letras << QString();
    for (QChar c : palabra) letras << QString(c);
    auto* l = Etiqueta(padre, r, letras.join(QLatin1Char('\n')), kCianClaro, Qt::black, FuenteFija(12),
                       Qt::AlignHCenter | Qt::AlignTop);
    return l;
}

}  // namespace

// Builds each control once as a child of the window, so Qt deletes them with it and the raw member
// pointers need no delete. Creation order matters: siblings made later are stacked above earlier
// ones, so frames come before their labels and the two notices come after the box and the
// keyboard. Positions are in twips, 15 to a pixel at 100 %.
void frmMecanografia::crearControles() {
    setWindowTitle(QStringLiteral("Curso de Mecanografía Pulsaria 2.0 (ejercicios)"));
    // 11910 × 8520 twips come to 794 × 568 pixels. This fixes both the minimum and the maximum
    // size.
    setFixedSize(kTamano);
    // Maximized, the layout grows to fill the screen.
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    // Kept in a variable because both marker strips take the same palette further down, which
    // makes them blend into the window.
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, kNaranjaClaro);
    setPalette(fondo);

    const QColor blanco(Qt::white), negro(Qt::black);
    // Rounded frames behind the groups of the left column.
    shpNombre = new Forma(this, Qt::blue, blanco, 3, 8);
    shpNombre->setGeometry(RectTw(90, 720, 1770, 855));
    // The pointer is taken by reference because the lambda assigns the member itself. Each caption
    // starts 75 twips below the top of its frame: the Nivel frame runs from 2925 to 3975, its
    // caption starts at 3000 and its figure ends at 3915. When a frame moves, its caption and
    // figure have to move by the same amount.
    auto grupo = [&](Forma*& s, int y, int alto, const QColor& c) {
        s = new Forma(this, c, blanco, 3, 8);
        s->setGeometry(RectTw(180, y, 1410, alto));
    };
    grupo(shpNivel, 2925, 1050, Qt::yellow);
    grupo(shpEjercicio, 4065, 1050, kAmarilloClaro);
    grupo(shpPulsaciones, 5325, 900, kAzulOscuro);
    grupo(shpErrores, 6285, 900, Qt::red);
    grupo(shpTiempo, 7395, 900, kAzulClaro);

    Label7 = Etiqueta(this, RectTw(30, 30, 2145, 495), QStringLiteral("Si quieres empezar de nuevo el ejercicio, pulsa F4."),
                      Qt::cyan, negro, FuenteSans(7.5));
    Label7->setWordWrap(true);

    // The position of a tab is its number, counted from 0, so the last one, "Tab 5", is
    // kFichaReposo. Inserting or reordering tabs means changing that constant and whatever else
    // goes by tab number.
    sstFichas = BarraDeFichas(this, RectTw(2250, 0, 9705, 390),
                              {QStringLiteral("Nuevo alumno"), QStringLiteral(" Lista de alumnos"), QStringLiteral("Ayuda"),
                               QStringLiteral("Acerca de..."), QStringLiteral("Salir"), QStringLiteral("Tab 5")});

    // Overlaps the right end of the tab strip, which reaches 11955, so it has to be created after
    // it to stay on top.
    Picture1 = Etiqueta(this, RectTw(10290, 0, 1725, 465), QStringLiteral("Pulsaria 2.0"), kAzulOscuro,
                        Qt::yellow, FuenteSans(9));

    lblNombre = Etiqueta(this, RectTw(150, 780, 1635, 735), QString(), Qt::blue, blanco, FuenteSans(9));
    lblNombre->setWordWrap(true);

    Label6 = Etiqueta(this, RectTw(210, 1770, 1515, 270), QStringLiteral("Fecha"), Qt::magenta, blanco, FuenteSans(8));
    lblFecha = Etiqueta(this, RectTw(210, 2040, 1515, 360), QString(), kAzulOscuro, blanco, FuenteSans(10));
    lblDiasem = Etiqueta(this, RectTw(210, 2400, 1515, 360), QString(), kAzulOscuro, blanco, FuenteSans(10));

    auto titulo = [&](int y, const QString& t) {
        return Etiqueta(this, RectTw(300, y, 1260, 300), t, Qt::transparent, negro, FuenteSans(8.5));
    };
    Label5 = titulo(3000, QStringLiteral("Nivel"));
    lblNivel = Etiqueta(this, RectTw(390, 3360, 1080, 555), QString(), Qt::yellow, negro, FuenteSans(24));
    Label4 = titulo(4140, QStringLiteral("Ejercicio"));
    lblEjercicio = Etiqueta(this, RectTw(390, 4500, 1080, 555), QString(), kAmarilloClaro, negro, FuenteSans(24));
    Label3 = titulo(5400, QStringLiteral("Pulsaciones"));
    // Captions are made with black text; this one switches to white by changing a copy of its own
    // palette, which leaves the other colours alone. Label2 and Label1 copy the result, so they
    // must be set after this line.
    Label3->setPalette([&] { QPalette p = Label3->palette(); p.setColor(QPalette::WindowText, blanco); return p; }());
    lblPulsaciones = Contador(this, RectTw(390, 5730, 1080, 420), QStringLiteral("0"), kAzulOscuro, blanco, FuenteSans(18));
    Label2 = titulo(6360, QStringLiteral("Errores"));
    Label2->setPalette(Label3->palette());
    lblErrores = Contador(this, RectTw(390, 6690, 1080, 420), QStringLiteral("0"), Qt::red, blanco, FuenteSans(18));
    Label1 = titulo(7470, QStringLiteral("Tiempo"));
    Label1->setPalette(Label3->palette());
    lblTiempo = Etiqueta(this, RectTw(255, 7770, 1290, 420), QStringLiteral("00:00"), kAzulClaro, blanco, FuenteSans(16));
    // With automatic filling off, the coloured frame behind a caption shows through.
    for (QLabel* l : {Label5, Label4, Label3, Label2, Label1}) l->setAutoFillBackground(false);

    lblModelo1 = Etiqueta(this, RectTw(2235, 570, 9210, 405), QString(), kAmarilloClaro, negro, FuenteModelo(),
                          Qt::AlignLeft | Qt::AlignVCenter);
    // By default QLabel guesses the format and would render text that looks like HTML as rich
    // text. Plain text keeps characters such as "<" visible, since the student has to type them.
    // The lower model line needs the same setting.
    lblModelo1->setTextFormat(Qt::PlainText);
    lblSenal1 = new MarcaPosicion(this);
    lblSenal1->setGeometry(RectTw(2250, 1020, 9210, 105));
    // The markers, the model lines and the typing box share one fixed-pitch font, so a column is
    // equally wide in each. Changing the font of only one would put them out of step.
    lblSenal1->setFont(FuenteModelo());
    lblSenal1->setAutoFillBackground(true);
    lblSenal1->setPalette(fondo);

    txtTexto = new QPlainTextEdit(this);
    // The box starts at 1080 but the marker above ends at 1125, so the box, created later, covers
    // the last 3 of the marker's 7 pixels.
    txtTexto->setGeometry(RectTw(2220, 1080, 9225, 3075));
    txtTexto->setFont(FuenteModelo());
    // Without wrapping, one typed line stays one line on screen, however long it is.
    txtTexto->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtTexto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtTexto->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The box offers no menu of its own, which leaves the right button free for the window's
    // options menu.
    txtTexto->setContextMenuPolicy(Qt::NoContextMenu);
    // No undo history is kept, so Ctrl+Z can't bring back or remove text behind the engine's back.
    txtTexto->setUndoRedoEnabled(false);
    txtTexto->document()->setDocumentMargin(2);
    txtTexto->setToolTip(QStringLiteral(
        "DEBES PULSAR LA TECLA 'ENTER' AL FINAL DE CADA LÍNEA COMPUESTA. PULSA EL BOTÓN DERECHO PARA OPCIONES."));
    // Read at each focus: no mouse instruction, and not the line, which is
    // announced once when it can be typed.
    txtTexto->setAccessibleDescription(QStringLiteral("Pulsa Enter al final de cada línea."));
    QPalette caja = txtTexto->palette();
    // The colours are set for all three groups so that the box looks the same when the window
    // loses focus or the box is disabled.
    for (auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        caja.setColor(grupo, QPalette::Base, kOliva);
        caja.setColor(grupo, QPalette::Text, blanco);
    }
    txtTexto->setPalette(caja);

    prgTiempo = new QProgressBar(this);
    prgTiempo->setGeometry(RectTw(11520, 1080, 255, 3075));
    prgTiempo->setOrientation(Qt::Vertical);
    prgTiempo->setTextVisible(false);
    prgTiempo->setToolTip(QStringLiteral("TIEMPO RESTANTE"));

    shpErrorprovi2 = new Forma(this, kNaranjaClaro, Qt::black, 1, 0);
    shpErrorprovi2->setGeometry(RectTw(1950, 1110, 225, 3000));
    // Starts with height 0, so nothing red is seen at first. It shares the outline's position and
    // width and is created after it, so that it is drawn over the outline when given a height; the
    // full height is 3000 twips, or 200 pixels.
    shpErrorprovi1 = new Forma(this, Qt::red, QColor(), 0, 0);
    shpErrorprovi1->setGeometry(RectTw(1950, 1110, 225, 0));
    Label8 = Etiqueta(this, RectTw(1710, 4200, 465, 255), QString(), kCianClaro, Qt::red, FuenteSans(8));

    lblSenal2 = new MarcaPosicion(this);
    lblSenal2->setGeometry(RectTw(2250, 4170, 9210, 105));
    lblSenal2->setFont(FuenteModelo());
    lblSenal2->setAutoFillBackground(true);
    lblSenal2->setPalette(fondo);
    lblModelo2 = Etiqueta(this, RectTw(2235, 4260, 9210, 405), QString(), kAmarilloClaro, negro, FuenteModelo(),
                          Qt::AlignLeft | Qt::AlignVCenter);
    lblModelo2->setTextFormat(Qt::PlainText);

    txtCursoNor = Vertical(this, RectTw(1650, 5730, 225, 1935), QStringLiteral("CURSO"), true);
    txtRepeticion = Vertical(this, RectTw(1650, 5340, 225, 2775), QStringLiteral("PRÁCTICA"), true);
    txtPerson = Vertical(this, RectTw(1650, 5340, 225, 2775), QStringLiteral("PERSONAL"), true);
    txtComplemen = Vertical(this, RectTw(1650, 5160, 225, 3165), QStringLiteral("COMPLEMENTO"), false);
    // The four mode labels occupy the same column and overlap, so no more than one should be
    // visible at a time. "CURSO" is the one left showing here.
    for (QLabel* l : {txtRepeticion, txtPerson, txtComplemen}) l->hide();

    teclado = new TecladoPantalla(this);

    cmdAviso = new BotonAviso(this);
    // This rectangle lies wholly inside the typing box, so the notice hides part of the text while
    // it is shown.
    cmdAviso->setGeometry(RectTw(5520, 1920, 2625, 1395));
    cmdAviso->setFont(FuenteSans(9));
    cmdAviso->setIcon(IconoAviso());
    cmdAviso->hide();

    lblAvisoBloqueo = Etiqueta(this, RectTw(5160, 5640, 3285, 1095),
                               QStringLiteral("No está permitido el uso de la tecla Bloqueo Mayúsculas. Debes "
                                              "desactivarla para poder continuar."),
                               kCianClaro, Qt::black, FuenteSans(9));
    lblAvisoBloqueo->setWordWrap(true);
    lblAvisoBloqueo->setFrameShape(QFrame::Box);
    lblAvisoBloqueo->hide();

    // What a screen reader finds: the figures with their captions, the box
    // by what it is for (the model line is its description), the markers
    // under the model lines left out, the vertical mode words as words.
    accesible::Cifra(lblFecha, Label6);
    accesible::Cifra(lblNivel, Label5);
    accesible::Cifra(lblEjercicio, Label4);
    accesible::Cifra(lblPulsaciones, Label3);
    accesible::Cifra(lblErrores, Label2);
    accesible::Cifra(lblTiempo, Label1);
    txtTexto->setAccessibleName(QStringLiteral("Escribe aquí la línea modelo"));
    prgTiempo->setAccessibleName(QStringLiteral("Tiempo restante"));
    lblNombre->setAccessibleDescription(QStringLiteral("Alumno"));
    accesible::Decorativo(lblSenal1);
    accesible::Decorativo(lblSenal2);
    txtCursoNor->setAccessibleName(QStringLiteral("Modo curso"));
    txtRepeticion->setAccessibleName(QStringLiteral("Modo práctica"));
    txtPerson->setAccessibleName(QStringLiteral("Modo personal"));
    txtComplemen->setAccessibleName(QStringLiteral("Modo complementario"));
    pregonero_ = accesible::CrearPregonero(this);

    // Only the typing box takes the keyboard; everything else is clicked.
    for (QWidget* w : findChildren<QWidget*>())
        if (w != txtTexto) w->setFocusPolicy(Qt::NoFocus);
    // Must follow the loop, which has just set this button to NoFocus as well. TabFocus lets the
    // keyboard reach it, while a click doesn't take the focus from the typing box. A widget
    // created after the loop keeps its own policy and could take the keyboard.
    cmdAviso->setFocusPolicy(Qt::TabFocus);

    tmrTiempo = new QTimer(this);
    // Only the interval is set; the timer isn't started here.
    tmrTiempo->setInterval(100);
}

// Builds the popup menu from top to bottom, since the order of the calls is the order on screen.
// Separators are kept as members too, so other code can reach them one by one.
void frmMecanografia::crearMenus() {
    mnuEmergente = new QMenu(this);
    mnuAceptar = mnuEmergente->addAction(QStringLiteral("OPCIONES"));
    mnuEmergente->setAccessibleName(QStringLiteral("Opciones"));  // said as it opens
    accesible::TituloDeMenu(mnuEmergente, mnuAceptar);
    mnuSeparacion1 = mnuEmergente->addSeparator();
    // The window size first, so that the course's own entries keep their
    // places counted from the end ("Salir", "Acerca de...", ...).
    mnuTamano = MenuTamano(mnuEmergente);
    mnuSeparacion8 = mnuEmergente->addSeparator();
    mnuEmpezardenuevo = mnuEmergente->addAction(QStringLiteral("Empezar de nuevo (F4)"));
    mnuSeparacion2 = mnuEmergente->addSeparator();
    mnuSonidos = mnuEmergente->addMenu(QStringLiteral("Sonidos"));
    // The number is both the index into the mode texts and the mode itself, from 0 to 4, so the
    // list needs at least five texts in that order. The actions aren't put in an action group
    // here, so Qt alone would let several be checked at once; keeping a single mark is up to the
    // code that sets them.
    auto modo = [&](QAction*& a, int valor) {
        a = mnuSonidos->addAction(EsquemaSonidos::TextosModos().at(valor));
        a->setCheckable(true);
    };
    modo(mnuContodossonidos, 0);
    modo(mnuSinsonidoerror, 1);
    modo(mnuSinsonidotecla, 2);
    modo(mnuSinsonidosaltar, 3);
    modo(mnuSinsonidos, 4);
    mnuSeparason = mnuSonidos->addSeparator();
    mnuSonidosdisponibles = mnuSonidos->addAction(QStringLiteral("Sonidos disponibles"));
    mnuSeparavoz = mnuSonidos->addSeparator();
    mnuConvoz = mnuSonidos->addAction(QStringLiteral("Con voz"));
    // A separate on/off switch, independent of the five modes above.
    mnuConvoz->setCheckable(true);
    mnuSeparacion3 = mnuEmergente->addSeparator();
    mnuNuevo = mnuEmergente->addAction(QStringLiteral("Nuevo alumno"));
    mnuSeparacion4 = mnuEmergente->addSeparator();
    mnuLista = mnuEmergente->addAction(QStringLiteral("Lista de alumnos"));
    mnuSeparacion5 = mnuEmergente->addSeparator();
    mnuAyuda = mnuEmergente->addAction(QStringLiteral("Ayuda (F1)"));
    mnuSeparacion6 = mnuEmergente->addSeparator();
    mnuAcerca = mnuEmergente->addAction(QStringLiteral("Acerca de..."));
    mnuSeparacion7 = mnuEmergente->addSeparator();
    // Stays last: counted from the end with separators included, "Salir" is first, "Acerca de..."
    // third and "Ayuda (F1)" fifth. An entry added below it would shift them all.
    mnuSalir = mnuEmergente->addAction(QStringLiteral("Salir"));
    // The initial state is set at the very end because the menu pointers are null until the lines
    // above assign them.
    MarcarModoSonido(0);
    MostrarMenusTrabajo(false);
}
