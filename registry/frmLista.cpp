/*
 * Shows the students, lets the password box steer the selection, and leads from there to work,
 * practice, the card and the history; the buttons that act for a student check the password first.
 * Abrir drives a visit: it reads the records, fills the list, runs the dialog modally and then
 * opens what had to wait for it to close. tipoCierre carries the reason for closing from a button
 * to done and Abrir, so it is set before accept. Row n of the list stands for record n, with the
 * heading at row 0, and selections go through Seleccionar into the session.
 */
#include "registry/frmLista.h"

#include "help/AyudaContextual.h"
#include "help/TemasAyuda.h"
#include "history/IconosHistorial.h"
#include "platform/Accesible.h"
#include "platform/Contexto.h"
#include "platform/Escritorio.h"
#include "platform/Estilo.h"
#include "platform/Iconos.h"
#include "platform/Numeros.h"
#include "platform/Twips.h"
#include "registry/ClaveProfesor.h"
#include "registry/frmClaveProfesor.h"
#include "registry/frmFicha.h"
#include "sound/EsquemaSonidos.h"
#include "session/Ventanas.h"

#include <QDir>
#include <algorithm>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>

namespace {

using namespace estilo;

const QColor kFondo(255, 224, 176);

// The pictures of the five practice buttons, drawn rather than shipped.
enum class Dibujo { Cronometro, Hoja, Altavoz, HojaMas, Lapiz };

// Draws on a square of 40 units, the same size the buttons give their icons, so the coordinates
// below can be read as pixels at normal scale.
QIcon Icono(Dibujo dibujo) {
    return IconoDibujado(40, [dibujo](QPainter& p) {
        p.setPen(QPen(Qt::black, 2));
        // The page shared by Hoja and HojaMas: a white sheet with four lines of writing, at y =
        // 11, 17, 23 and 29.
        auto hoja = [&p] {
            p.setBrush(Qt::white);
            p.drawRect(QRectF(8, 4, 24, 32));
            for (int y = 11; y <= 29; y += 6) p.drawLine(QPointF(12, y), QPointF(28, y));
        };
        switch (dibujo) {
        case Dibujo::Cronometro:
            p.setBrush(QColor(255, 255, 0));
            p.drawEllipse(QRectF(5, 8, 30, 30));
            p.drawRect(QRectF(17, 2, 6, 5));
            p.drawLine(QPointF(20, 23), QPointF(20, 12));
            p.drawLine(QPointF(20, 23), QPointF(28, 27));
            break;
        case Dibujo::Hoja:
            hoja();
            break;
        case Dibujo::Altavoz:
            p.setBrush(QColor(0, 0, 255));
            p.drawPolygon(QPolygonF({{4, 15}, {11, 15}, {20, 7}, {20, 33}, {11, 25}, {4, 25}}));
            p.setBrush(Qt::NoBrush);
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
            // Starting at -60 and spanning 120 degrees gives a wave centred on the right, in front
            // of the loudspeaker.
            p.drawArc(QRectF(18, 12, 10, 16), -60 * 16, 120 * 16);
            p.drawArc(QRectF(16, 6, 18, 28), -60 * 16, 120 * 16);
            break;
        case Dibujo::HojaMas:
            hoja();
            // The pen changes after the page is drawn, so the sheet keeps its thin black outline
            // and the green applies to the plus sign alone.
            p.setPen(QPen(QColor(0, 160, 0), 4));
            p.drawLine(QPointF(30, 22), QPointF(30, 36));
            p.drawLine(QPointF(23, 29), QPointF(37, 29));
            break;
        case Dibujo::Lapiz: {
            QPainterPath lapiz;
            lapiz.moveTo(8, 32);
            lapiz.lineTo(11, 24);
            lapiz.lineTo(29, 6);
            lapiz.lineTo(34, 11);
            lapiz.lineTo(16, 29);
            lapiz.closeSubpath();
            p.setBrush(QColor(255, 128, 0));
            p.drawPath(lapiz);
            p.drawLine(QPointF(6, 36), QPointF(34, 36));
            break;
        }
        }
    });
}

}  // namespace

// The controls come first: conectar uses their pointers, which must already point to built
// widgets.
frmLista::frmLista(Contexto& contexto, QWidget* padre) : QDialog(padre), ctx_(contexto) {
    crearControles();
    conectar();
}

void frmLista::crearControles() {
    setWindowTitle(QStringLiteral("Lista de alumnos"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Tw(7680), Tw(5880));
    setAutoFillBackground(true);
    Colores(this, QPalette::Window, kFondo, QPalette::WindowText, Qt::black);

    lstLista = new QListWidget(this);
    lstLista->setGeometry(RectTw(240, 240, 4800, 3000));
    lstLista->setFont(FuenteSans(12));
    lstLista->setUniformItemSizes(true);  // thousands of students
    // The keys always go to the password; the arrows there move this list.
    lstLista->setFocusPolicy(Qt::NoFocus);
    Colores(lstLista, QPalette::Base, kOliva, QPalette::Text, Qt::white);

    auto titulo = [this](const QString& texto, int y) {
        auto* l = new QLabel(texto, this);
        l->setGeometry(RectTw(5280, y, 2160, 330));
        l->setFont(FuenteSans(10));
        l->setAlignment(Qt::AlignCenter);
        l->setAutoFillBackground(true);
        Colores(l, QPalette::Window, kMagenta, QPalette::WindowText, Qt::white);
        return l;
    };
    auto valor = [this](int y, const QColor& fondo) {
        auto* l = new QLabel(this);
        l->setGeometry(RectTw(5280, y, 2160, 600));
        l->setFont(FuenteSans(24));
        l->setAlignment(Qt::AlignCenter);
        l->setAutoFillBackground(true);
        Colores(l, QPalette::Window, fondo, QPalette::WindowText, Qt::black);
        return l;
    };
    Label5 = titulo(QStringLiteral("Nivel"), 240);
    lblNivelL = valor(570, Qt::yellow);
    Label4 = titulo(QStringLiteral("Ejercicio"), 1290);
    lblEjercicioL = valor(1620, kAmarilloClaro);
    Label1 = titulo(QStringLiteral("Contraseña"), 2340);
    lstLista->setAccessibleName(QStringLiteral("Alumnos"));
    // The student the arrows choose is announced (DecirElegido): the list never has the focus.
    accesible::Cifra(lblNivelL, Label5);
    accesible::Cifra(lblEjercicioL, Label4);

    txtContrasenaL = new QLineEdit(this);
    txtContrasenaL->setGeometry(RectTw(5280, 2670, 2160, 450));
    txtContrasenaL->setMaxLength(8);
    txtContrasenaL->setEchoMode(QLineEdit::Password);
    Label1->setBuddy(txtContrasenaL);  // the box is named by its caption
    txtContrasenaL->setAccessibleDescription(
        QStringLiteral("Las flechas arriba y abajo eligen el alumno; Enter empieza."));
    txtContrasenaL->setAlignment(Qt::AlignCenter);
    txtContrasenaL->setFont(FuenteSans(12));
    Colores(txtContrasenaL, QPalette::Base, kVerde, QPalette::Text, Qt::white);
    // Every character shows as "*"; the colours must be restated with it.
    txtContrasenaL->setStyleSheet(QStringLiteral(
        "QLineEdit { background-color: rgb(0, 192, 0); color: white; lineedit-password-character: 42; }"));

    auto dibujado = [this](Dibujo dibujo, QRect r, const QString& ayuda, const QString& nombre) {
        auto* b = new QPushButton(this);
        b->setAccessibleName(nombre);  // the picture says it to the eye; the tool tip is its description
        b->setGeometry(r);
        b->setIcon(Icono(dibujo));
        b->setIconSize(QSize(40, 40));
        b->setToolTip(ayuda);
        b->setAutoDefault(true);  // with the focus, Enter presses it
        return b;
    };
    cmdVelocidad = dibujado(Dibujo::Cronometro, RectTw(240, 3480, 900, 900),
                            QStringLiteral("CON ESTA OPCIÓN PUEDES PRACTICAR CUALQUIER PRUEBA DE VELOCIDAD."),
                            QStringLiteral("Pruebas de velocidad"));
    cmdOtro = dibujado(Dibujo::Hoja, RectTw(1260, 3480, 900, 900),
                       QStringLiteral("PULSANDO AQUÍ PUEDES PRACTICAR EL EJERCICIO QUE DESEES."),
                       QStringLiteral("Otro ejercicio"));
    cmdSonidosVarios = dibujado(Dibujo::Altavoz, RectTw(3390, 3480, 900, 600),
                                QStringLiteral("ELIGE LOS SONIDOS QUE QUIERAS."), QStringLiteral("Sonidos"));
    cmdComplementario =
        dibujado(Dibujo::HojaMas, RectTw(5520, 3480, 900, 900),
                 QStringLiteral("AQUÍ DISPONES DE EJERCICIOS COMPLEMENTARIOS AL NIVEL QUE DESARROLLES."),
                 QStringLiteral("Ejercicios complementarios"));
    cmdPersonal = dibujado(
        Dibujo::Lapiz, RectTw(6540, 3480, 900, 900),
        QStringLiteral("EN ESTA MODALIDAD PUEDES ESCRIBIR TÚ MISMO EL MODELO DE EJERCICIO QUE PREFIERAS."),
        QStringLiteral("Ejercicio personalizado"));

    comListaSon = new QComboBox(this);
    comListaSon->setGeometry(RectTw(2460, 4200, 2760, 360));
    comListaSon->setAccessibleName(QStringLiteral("Sonidos del curso"));
    // The position of each entry is the sound mode itself: Abrir selects the entry at
    // p.SelecSonido, and the index chosen goes unchanged to ElegirModoSonido. Reordering these
    // texts would change what they do.
    comListaSon->addItems({QStringLiteral("Con todos los sonidos"), QStringLiteral("Sin sonido de error"),
                           QStringLiteral("Sin sonido de tecla"), QStringLiteral("Sin sonido al saltar de línea"),
                           QStringLiteral("Sin sonidos")});

    lblMensaje = new QLabel(
        QStringLiteral("En esta modalidad, sólo podrás practicar el ejercicio seleccionado una vez. Si deseas "
                       "practicar otro ejercicio o el mismo, deberás repetir la operación seleccionando 'Lista "
                       "de alumnos' y haciendo clic en el botón correspondiente."),
        this);
    lblMensaje->setGeometry(RectTw(240, 3420, 7200, 1380));
    lblMensaje->setWordWrap(true);
    lblMensaje->setAlignment(Qt::AlignCenter);
    lblMensaje->setFont(FuenteSans(9.75));
    lblMensaje->setAutoFillBackground(true);
    Colores(lblMensaje, QPalette::Window, kAmarilloClaro, QPalette::WindowText, Qt::black);
    // Takes the place of the practice buttons, whose row it covers. MostrarProgreso shows it and
    // hides them in the practice state.
    lblMensaje->hide();

    auto boton = [this](const QString& texto, int x) {
        auto* b = new QPushButton(texto, this);
        b->setGeometry(RectTw(x, 5040, 2040, 540));
        b->setFont(FuenteSans(9.75));
        return b;
    };
    cmdCancelar = boton(QStringLiteral("CANCELAR"), 240);
    cmdFicha = boton(QStringLiteral("FICHA"), 2520);
    cmdEmpezar = boton(QStringLiteral("EMPEZAR"), 4800);
    // Enter in the password box presses EMPEZAR. The picture buttons are autoDefault, so they take
    // that role while they have the focus.
    cmdEmpezar->setDefault(true);

    picAyuda = new QPushButton(this);
    ayuda::PrepararIcono(picAyuda, 24);
    picAyuda->setGeometry(RectTw(7020, 5085, 450, 450));

    // Must run before the tab order and the event filters below: cmdProgresos and cmdResumen are
    // in the array, and findChildren reaches only widgets that exist by then.
    crearBotonesHistorial();

    // Tab goes from the password box through the buttons, row by row.
    QWidget* const orden[] = {txtContrasenaL, cmdVelocidad, cmdOtro,      cmdProgresos, cmdSonidosVarios,
                              cmdResumen,     cmdComplementario, cmdPersonal, comListaSon, cmdCancelar,
                              cmdFicha,       cmdEmpezar,   picAyuda};
    // setTabOrder links two widgets at a time, so the array is walked in neighbouring pairs. The
    // list is left out because it takes no focus.
    for (size_t i = 1; i < std::size(orden); ++i) setTabOrder(orden[i - 1], orden[i]);

    // The window sees every key first (F1), and watches clicks on the list and
    // into the password box.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void frmLista::conectar() {
    connect(&ctx_.sesion, &Sesion::alumnoCambiado, this, &frmLista::MostrarProgreso);
    connect(&ctx_.sesion, &Sesion::contrasenaPedida, this, &frmLista::EnfocarContrasena);
    // The chosen student follows the list's current row however it moves: a
    // click, or a press dragged to another line before the release. The title
    // line stands for the first student; the view is still selecting it when
    // it becomes current, so the move to line 1 waits for the view to finish.
    connect(lstLista, &QListWidget::currentRowChanged, this, [this](int fila) {
        // Row -1, reported when the list has no current line, matches neither test and is ignored.
        if (fila >= 1) Seleccionar(fila);
        if (fila == 0)
            QMetaObject::invokeMethod(this, [this] { if (lstLista->currentRow() == 0) Seleccionar(1); },
                                      Qt::QueuedConnection);
    });
    // A click on the line already current reads its record again.
    connect(lstLista, &QListWidget::itemClicked, this, [this](QListWidgetItem* linea) {
        // A click on the heading has row 0 and counts as the first student, as in the handler
        // above.
        const int fila = lstLista->row(linea);
        Seleccionar(fila < 1 ? 1 : fila);
    });
    // activated reports choices made by the user, not changes made by code, so Abrir calls
    // ElegirSonido itself after setting the index.
    connect(comListaSon, &QComboBox::activated, this, &frmLista::ElegirSonido);
    connect(cmdCancelar, &QPushButton::clicked, this, [this] {
        tipoCierre = 0;
        reject();
    });
    connect(cmdEmpezar, &QPushButton::clicked, this, &frmLista::Empezar);
    connect(cmdFicha, &QPushButton::clicked, this, &frmLista::Ficha);
    connect(cmdVelocidad, &QPushButton::clicked, this, &frmLista::Velocidad);
    connect(cmdOtro, &QPushButton::clicked, this, &frmLista::Otro);
    connect(cmdComplementario, &QPushButton::clicked, this, &frmLista::Complementario);
    connect(cmdPersonal, &QPushButton::clicked, this, &frmLista::Personal);
    connect(cmdSonidosVarios, &QPushButton::clicked, this, &frmLista::SonidosVarios);
    connect(picAyuda, &QPushButton::clicked, this,
            [this] { ayuda::DesdeIcono(ctx_, this, picAyuda, tema::Lista, txtContrasenaL); });
}

bool frmLista::eventFilter(QObject* objeto, QEvent* evento) {
    switch (evento->type()) {
    case QEvent::KeyPress: {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_F1) {
            // The filter sits on the child widgets, so F1 works wherever the focus is. Returning
            // true ends the event there; otherwise it could travel on to a parent.
            ayuda::DesdeF1(ctx_, this, tema::Lista, {this, ctx_.ventanas->Principal()});
            return true;
        }
        if (objeto == txtContrasenaL && MoverSeleccion(*tecla)) return true;
        break;
    }
    case QEvent::MouseButtonPress:
        // A click into the box starts the password afresh. Neither mouse case consumes the event,
        // so the click also does its usual work.
        if (objeto == txtContrasenaL) txtContrasenaL->clear();
        // Mouse events of a list arrive at its viewport, not at the list object, so that is what
        // has to be compared.
        if (objeto == lstLista->viewport()) txtContrasenaL->setFocus();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(objeto, evento);
}

// ---- Opening and closing ---------------------------------------------------

int frmLista::Abrir() {
    // Returns the dialog's result, or 0 without showing the dialog when the records cannot be read
    // or there are none.
    Sesion& p = ctx_.sesion;
    // Nothing is trusted from a count or a file that could not be read. A
    // deletion cut short is finished first, so the list shows its result.
    ArchivoAlumnos archivo(ctx_.carpeta);
    const Resultado<void> terminado = archivo.TerminarBorrado();
    const Resultado<QList<FichaAlumno>> fichas = archivo.LeerFichas();
    // If the reading failed as well, only that failure is told, by the branch below, so the user
    // gets one message and not two.
    if (!terminado && fichas) MostrarError(terminado.Error());
    if (!fichas || fichas->isEmpty()) {
        p.orden = 0;
        if (!fichas)
            MostrarError(fichas.Error());
        else
            p.AvisarSinAlumnos(ctx_.ventanas->Principal());
        p.MostrarEnReposo();
        return 0;
    }

    // Cancelling is the starting assumption. Esc and the close box set nothing, so without this
    // reset a reopened list would close with the reason left from the last visit.
    tipoCierre = 0;
    p.SalirDelEstadoPractica();
    txtContrasenaL->clear();

    p.HabilitarCaja(false);
    p.mensajes.Descargar();
    p.MostrarModo(Sesion::Modo::Curso);
    // The marks of an earlier practice are dropped before the list is shown. Empezar reads
    // `personal` and `complemen` again, so a value left over would start the wrong kind of
    // exercise.
    p.personal = p.complemen = p.noescribir = false;
    p.superada = false;

    {
        // Clearing and filling can move the current row, and the handler in conectar would then
        // select a student in a half-built list. The selection is made once, further down.
        const QSignalBlocker bloqueo(lstLista);
        lstLista->clear();
        QStringList lineas;
        lineas.reserve(fichas->size() + 1);
        lineas << QStringLiteral("LISTA DE ALUMNOS");
        // The record at index i goes to row i + 1 because of the heading: the first one read is
        // row 1 and record 1, so a row number can be passed to LeerFicha as it is.
        for (int i = 0; i < fichas->size(); ++i) {
            const FichaAlumno& f = fichas->at(i);
            QString linea = ConSigno(i + 1) + QStringLiteral(". ") + FichaAlumno::SinBlancos(f.FNombre) +
                            QLatin1Char(' ') + FichaAlumno::SinBlancos(f.FApellidos);
            if (f.Danada()) linea += QStringLiteral(" (ficha dañada)");
            lineas << linea;
        }
        lstLista->addItems(lineas);
    }
    // A student registered in this run is the one to log in next, if the
    // file still holds it at its place (another copy may have deleted one).
    int primera = 1;
    // The number alone is not enough. With ordenNuevo 30 and 29 records left, the bound fails and
    // row 1 is chosen; with the place still filled, the full name must also be the one registered.
    // `primera` stays 1 unless both hold.
    if (p.ordenNuevo > 0 && p.ordenNuevo <= fichas->size()) {
        const FichaAlumno& f = fichas->at(p.ordenNuevo - 1);
        if (FichaAlumno::SinBlancos(f.FNombre) + QLatin1Char(' ') + FichaAlumno::SinBlancos(f.FApellidos) == p.nombreNuevo)
            primera = p.ordenNuevo;
    }
    // Used up whether it matched or not, so the next opening starts from the first student again.
    p.ordenNuevo = 0;
    Seleccionar(primera);
    {
        const QSignalBlocker bloqueo(comListaSon);
        comListaSon->setCurrentIndex(p.SelecSonido);
    }
    ElegirSonido(p.SelecSonido);  // as a choice of the entry: the main window's mark follows it
    p.OcultarAviso();
    txtContrasenaL->setFocus();

    // Set just before the window runs, so that done knows there is a visit to wind up.
    abierta_ = true;
    // The selection was made while the window was still hidden; the flag holds its announcement
    // back until the window becomes active.
    decirAlActivar_ = true;
    // Blocks until the window closes. By the time it returns, done has already adjusted the
    // session according to tipoCierre, and the steps below rely on that.
    const int resultado = ctx_.escritorio.EjecutarModal(*this);

    if (practicaVelocidad_) {
        // Lowered before the tests open, so that a later visit to the list does not open them
        // again.
        practicaVelocidad_ = false;
        AbrirPracticaVelocidad();
    }
    if (tipoCierre == 2) {
        // The card opens once the list has closed, with the password just typed.
        const QString clave = txtContrasenaL->text();
        // The password was copied out first, for the card; the box then stays empty for as long as
        // the card is open.
        txtContrasenaL->clear();
        frmFicha ficha(ctx_, ctx_.ventanas->Principal(), clave);
        ctx_.escritorio.EjecutarModal(ficha);
    }
    txtContrasenaL->clear();
    // The list's own result, even when a card or the speed tests were opened after it.
    return resultado;
}

void frmLista::done(int resultado) {
    // The flag lets the session be wound up once per opening; a further call to done goes straight
    // to QDialog.
    if (abierta_) {
        abierta_ = false;
        Sesion& p = ctx_.sesion;
        switch (tipoCierre) {
        // Work or speed tests follow, so the student's number and the practice marks set by the
        // handlers are kept.
        case 1:
            p.MostrarEnReposo();
            break;
        // The number is kept here too, because frmFicha reads it to know which record to open.
        case 2:
            p.RotularFichaActual(QStringLiteral("Ficha del alumno"));
            p.HabilitarCaja(false);
            p.personal = p.complemen = false;
            p.OcultarAviso();
            break;
        default:
            // A cancelled visit leaves no student selected.
            p.orden = 0;
            p.HabilitarCaja(false);
            p.MostrarEnReposo();
            p.personal = p.complemen = false;
            p.OcultarAviso();
            break;
        }
    }
    QDialog::done(resultado);
}

// ---- Selection ---------------------------------------------------------------

void frmLista::Seleccionar(int n) {
    {
        // Seleccionar is also the handler for a change of row. Unblocked, moving the row here
        // would call it again and read the same record twice.
        const QSignalBlocker bloqueo(lstLista);
        lstLista->setCurrentRow(n);
    }
    // The record is read from the file at each selection, not taken from the texts of the list, so
    // a change made since the list was filled is seen.
    const Resultado<FichaAlumno> ficha = ArchivoAlumnos(ctx_.carpeta).LeerFicha(n);
    // A record that could not be read is passed as null, and the session still learns which number
    // was chosen. The message comes last, when row and session already agree.
    ctx_.sesion.Seleccionar(n, ficha ? &*ficha : nullptr);
    if (!ficha) MostrarError(ficha.Error());
}

// The arrows, the page keys, Home and End in the password box move the
// selection as a click on the line they reach would; the heading line is
// never reached. False for the keys that stay the box's own.
bool frmLista::MoverSeleccion(const QKeyEvent& tecla) {
    // Arrows on the numeric keypad carry KeypadModifier, so that one is let through. Combinations
    // with Shift, Ctrl or Alt stay with the box, and in the practice state the disabled list does
    // not move.
    if ((tecla.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || !lstLista->isEnabled()) return false;
    const int alumnos = lstLista->count() - 1;
    const int fila = lstLista->sizeHintForRow(0);
    // A page is one line less than fits, so one line stays in view as a guide: a viewport of 200
    // pixels with rows of 20 moves 9 lines. The result is at least 1, also when the row height is
    // not known.
    const int pagina = std::max(1, fila > 0 ? lstLista->viewport()->height() / fila - 1 : 1);
    // No current row (-1) and the heading (0) both count as row 1. The inner max keeps the upper
    // limit from falling below the lower one in an empty list, which std::clamp does not allow.
    const int actual = std::clamp(lstLista->currentRow(), 1, std::max(1, alumnos));
    int destino = actual;
    switch (tecla.key()) {
    case Qt::Key_Up: destino = actual - 1; break;
    case Qt::Key_Down: destino = actual + 1; break;
    case Qt::Key_PageUp: destino = actual - pagina; break;
    case Qt::Key_PageDown: destino = actual + pagina; break;
    case Qt::Key_Home: destino = 1; break;
    case Qt::Key_End: destino = alumnos; break;
    default: return false;
    }
    // Movements past either end stop there. With 12 students and a page of 9, PageDown from row 8
    // aims at 17 and lands on 12; PageUp from row 4 aims at -5 and lands on 1.
    destino = std::clamp(destino, 1, std::max(1, alumnos));
    // Compared with the real current row and not with `actual`: from the heading, Up gives 1,
    // which still has to be selected. At the end of the list nothing is read or announced again.
    if (alumnos > 0 && destino != lstLista->currentRow()) {
        Seleccionar(destino);
        DecirElegido();
    }
    // The key is used up even when nothing moved, so Home or End does not shift the cursor in the
    // box.
    return true;
}

void frmLista::DecirElegido() {
    // Speaks the line as it is written, so a damaged record is announced as such too. The heading
    // and an empty selection say nothing.
    if (const QListWidgetItem* linea = lstLista->currentItem(); linea && lstLista->currentRow() > 0)
        ctx_.sesion.anuncios.Decir(Anuncios::Clase::Eleccion, linea->text().trimmed());
}

bool frmLista::event(QEvent* evento) {
    // Works once per opening: coming back to the window after a message box does not repeat the
    // student.
    if (evento->type() == QEvent::WindowActivate && decirAlActivar_) {
        decirAlActivar_ = false;
        DecirElegido();
    }
    return QDialog::event(evento);
}

// The chosen student's place in the course, or the practice state.
void frmLista::MostrarProgreso() {
    // Runs on the session's alumnoCambiado signal. Captions and values both come from the
    // session's stage, so this window does not decide what a level is called.
    const Sesion& s = ctx_.sesion;
    const Sesion::Etapa& etapa = s.EtapaMostrada();
    Label5->setText(etapa.tituloNivel);
    lblNivelL->setText(etapa.nivel);
    Label4->setText(etapa.tituloEjercicio);
    lblEjercicioL->setText(etapa.ejercicio);
    lblMensaje->setVisible(s.EstadoPractica());
    if (s.EstadoPractica()) lblMensaje->raise();
    // The choices reappear by the same line when the practice state ends. EMPEZAR, FICHA and
    // CANCELAR are not among them and stay in view.
    for (QWidget* w : ControlesDeEleccion()) w->setVisible(!s.EstadoPractica());
    // This also stops the arrow keys, since MoverSeleccion gives up on a disabled list: the
    // student cannot be changed during a practice.
    lstLista->setEnabled(!s.EstadoPractica());
}

// ---- Password and buttons ----------------------------------------------------

bool frmLista::ContrasenaCorrecta() {
    // The checks go from cheap to costly: an empty box, then a record that was not read, then the
    // comparison through the file. Each refusal has told its reason by the time false is returned,
    // so callers just stop.
    if (txtContrasenaL->text().isEmpty()) {
        ctx_.escritorio.Pitido();
        ctx_.escritorio.Mensaje(this, Escritorio::Icono::Advertencia, QStringLiteral("Contraseña"),
                                QStringLiteral("Escribe la contraseña."));
        txtContrasenaL->setFocus();
        return false;
    }
    if (!ctx_.sesion.FichaLeida()) {
        MostrarError(QStringLiteral("No se ha podido leer la ficha de este alumno."));
        return false;
    }
    // The number comes from the session, the same one the handlers go on to work with, and not
    // from the row of the list.
    const Resultado<bool> abre = ArchivoAlumnos(ctx_.carpeta).ComprobarContrasena(ctx_.sesion.orden, txtContrasenaL->text());
    if (!abre) {
        // Among others: a password that cannot be checked, said as such.
        MostrarError(abre.Error());
        txtContrasenaL->clear();
        txtContrasenaL->setFocus();
        return false;
    }
    if (!*abre) {
        ctx_.escritorio.Pitido();
        ctx_.escritorio.Mensaje(this, Escritorio::Icono::Error, QStringLiteral("Acceso denegado"),
                                QStringLiteral("La contraseña no es correcta."));
        txtContrasenaL->clear();
        txtContrasenaL->setFocus();
        return false;
    }
    // The password stays in the box on success: Abrir takes it from there for the card, and
    // otherwise clears it when the visit ends.
    return true;
}

bool frmLista::SeleccionUtilizable() {
    // Asks the session about the record it already holds, without another reading of the file.
    // Ficha does not call this, so a damaged record can still be looked at.
    if (!ctx_.sesion.FichaSeleccionada().Danada()) return true;
    ctx_.escritorio.Pitido();
    ctx_.escritorio.Mensaje(
        this, Escritorio::Icono::Error, QStringLiteral("Ficha dañada"),
        QStringLiteral("La ficha de este alumno está dañada: su nivel, ejercicio o prueba de velocidad no "
                       "corresponden a ningún punto del curso. No se puede empezar a trabajar con ella; puedes "
                       "consultarla con el botón FICHA."));
    return false;
}

void frmLista::Empezar() {
    if (!ContrasenaCorrecta()) return;
    // In the practice state the second test is skipped altogether, so no message about a damaged
    // record can appear there.
    if (!ctx_.sesion.EstadoPractica() && !SeleccionUtilizable()) return;
    Sesion& p = ctx_.sesion;
    ctx_.escritorio.VaciarPortapapeles();
    p.BloqueoTexto = false;
    p.ReiniciarContadores();
    p.MostrarMenusTrabajo(true);
    p.PrevisualizarTeclas(true);
    // The texts of the selected student become the working numbers. toInt gives 0 for a text that
    // is not a number, and a pruebavel of 0 means that no speed test is pending.
    p.nivel = p.LNivel.toInt();
    p.ejercicio = p.LEjercicio.toInt();
    p.pruebavel = p.LPrueba.toInt();
    p.nombreyape = p.LNombre + QLatin1Char(' ') + p.LApellidos;
    p.Nombre = p.LNombre;
    p.DiploApellidos = p.LApellidos;
    p.HabilitarCaja(true);
    p.BloquearCaja(false);
    if (p.EstadoPractica()) {
        // Has to happen before `pruebas` is worked out below: a practice then counts as free of
        // speed tests even if the student's record stands at one.
        p.pruebavel = 0;
        p.MostrarModo(Sesion::Modo::Practica);
    }
    // Noted before Textos runs, because the tests are taken inside that call. The condition
    // further down asks how the student came in, not how things stand afterwards.
    const bool pruebas = p.pruebavel != 0;
    p.EmpezarEntrada();
    p.Textos();  // a student in the speed tests takes them now, in the speed-test window
    // These come after the general practice mode was shown, so the more precise mode replaces it.
    // If both marks were set, `personal` would win.
    if (p.personal) {
        p.MostrarNivelEjercicio(QStringLiteral("P"), QStringLiteral("P"));
        p.MostrarModo(Sesion::Modo::Personal);
    } else if (p.complemen) {
        p.MostrarNivelEjercicio(QStringLiteral("C"), QStringLiteral("C"));
        p.MostrarModo(Sesion::Modo::Complemento);
    }
    // Loaded with `superada` false, the instructor only sets the limits and
    // shows them; after the speed tests no exercise waits for them.
    if (!pruebas) {
        p.mensajes.Cargar();
        p.mensajes.Descargar();
    }
    // accept calls done at once, and done reads this value; set afterwards, the visit would be
    // wound up as cancelled and the student forgotten.
    tipoCierre = 1;
    accept();
    // Spoken after the list has closed and done has finished with the session.
    p.AnunciarEntrada();  // who, where, the limits and the line, once
}

void frmLista::Velocidad() {
    // The password is tested first, and && stops there: whoever does not know it is not told that
    // the record is damaged.
    if (!ContrasenaCorrecta() || !SeleccionUtilizable()) return;
    Sesion& p = ctx_.sesion;
    p.nombreyape = p.LNombre + QLatin1Char(' ') + p.LApellidos;
    p.Nombre = p.LNombre;
    p.Practica = true;
    // The tests are not opened from here: Abrir sees this mark once the modal run has ended and
    // opens them then. The close counts as type 1, so done keeps the selected student.
    practicaVelocidad_ = true;
    tipoCierre = 1;
    accept();
}

void frmLista::Otro() {
    // Unlike Velocidad, this does not close the list; the practice window opens over it with the
    // list as its parent. Complementario and Personal work the same way.
    if (!ContrasenaCorrecta() || !SeleccionUtilizable()) return;
    AbrirOtro();
}

void frmLista::Complementario() {
    if (!ContrasenaCorrecta() || !SeleccionUtilizable()) return;
    AbrirComplementario();
}

void frmLista::Personal() {
    if (!ContrasenaCorrecta() || !SeleccionUtilizable()) return;
    AbrirPersonal();
}

void frmLista::Ficha() {
    if (!ContrasenaCorrecta()) return;
    // The password is left in the box on purpose for Abrir, which passes it to the card after the
    // list has closed.
    tipoCierre = 2;
    accept();
}

void frmLista::SonidosVarios() {
    ctx_.sesion.RotularFichaActual(QStringLiteral("Sonidos"));
    ctx_.ventanas->AbrirSonidos(this);
}

void frmLista::ElegirSonido(int modo) { ctx_.sesion.ElegirModoSonido(modo); }

// What the practice state hides: the choices that would start something else.
QList<QWidget*> frmLista::ControlesDeEleccion() const {
    // Nothing here may be null, as MostrarProgreso uses each pointer unchecked; crearControles and
    // crearBotonesHistorial fill them all before conectar joins that method to its signal.
    return {cmdOtro, comListaSon, cmdComplementario, cmdPersonal, cmdSonidosVarios, cmdVelocidad, picAyuda,
            cmdProgresos, cmdResumen};
}

// ---- Speed tests ------------------------------------------------------------------

void frmLista::AbrirPracticaVelocidad() { ctx_.ventanas->AbrirPruebas(); }

void frmLista::MostrarError(const QString& texto) {
    ctx_.escritorio.Pitido();
    // Abrir reports reading errors before the list is shown, and Seleccionar may do so as well. A
    // hidden window would be a poor parent for a message, so the main window stands in.
    QWidget* padre = isVisible() ? static_cast<QWidget*>(this) : ctx_.ventanas->Principal();
    ctx_.escritorio.Mensaje(padre, Escritorio::Icono::Error, QStringLiteral("Lista de alumnos"), texto);
}

// ---- Practice windows ------------------------------------------------------------

// Before a practice window opens: the student's name on the main window and
// the window's name on its tab (the practice window gives the tab back).
void frmLista::PrepararPractica(const QString& rotulo) {
    Sesion& p = ctx_.sesion;
    p.nombreyape = p.LNombre + QLatin1Char(' ') + p.LApellidos;
    p.RotularFichaActual(rotulo);
}

void frmLista::AbrirOtro() {
    PrepararPractica(QStringLiteral("Selección"));
    ctx_.ventanas->AbrirOtro(this);
}

void frmLista::AbrirComplementario() {
    PrepararPractica(QStringLiteral("Complemento"));
    ctx_.ventanas->AbrirComplementario(this);
}

void frmLista::AbrirPersonal() {
    PrepararPractica(QStringLiteral("Personalizado"));
    ctx_.ventanas->AbrirPersonal(this);
}

void frmLista::EnfocarContrasena() {
    // The session can ask for the password while the list is closed; the request is then ignored.
    if (isVisible()) txtContrasenaL->setFocus();
}

// ---- History -------------------------------------------------------------------

// Beside the sound button: the student's own progress (after the password)
// and the class overview (after the teacher's password).
void frmLista::crearBotonesHistorial() {
    // Both buttons leave 150 twips beside the sound button, which runs from 3390 to 4290: the left
    // one ends at 2340 + 900 = 3240, and the right one starts at 4440.
    auto boton = [this](const QIcon& icono, int x, const QString& ayuda, const QString& nombre) {
        auto* b = new QPushButton(this);
        b->setAccessibleName(nombre);
        b->setGeometry(RectTw(x, 3480, 900, 600));
        b->setIcon(icono);
        b->setIconSize(QSize(36, 36));
        b->setToolTip(ayuda);
        b->setAutoDefault(true);  // with the focus, Enter presses it
        return b;
    };
    cmdProgresos = boton(IconoProgresos(), 2340, QStringLiteral("AQUÍ PUEDES VER TUS PROGRESOS Y PRACTICAR TUS TECLAS DÉBILES."),
                         QStringLiteral("Mis progresos"));
    cmdResumen = boton(IconoResumenClase(), 4440, QStringLiteral("RESUMEN DE LOS PROGRESOS DE TODA LA CLASE."),
                       QStringLiteral("Resumen de la clase"));
    connect(cmdProgresos, &QPushButton::clicked, this, &frmLista::AbrirProgresos);
    connect(cmdResumen, &QPushButton::clicked, this, &frmLista::AbrirResumenClase);
}

void frmLista::AbrirProgresos() {
    // Opens over the list, which stays as it is, with the student still selected.
    if (!ContrasenaCorrecta() || !SeleccionUtilizable()) return;
    ctx_.ventanas->AbrirProgresos(this);
}

// The whole class's results are for the teacher: the overview asks for the
// teacher's password, and says how to set one while there is none.
void frmLista::AbrirResumenClase() {
    // An error and "no password set" are kept apart: the first says why the check failed, the
    // second explains how to set one. In neither case is a password asked for.
    const Resultado<bool> puesta = ClaveProfesor(ctx_.carpeta).Puesta();
    if (!puesta) {
        MostrarError(puesta.Error());
        return;
    }
    if (!*puesta) {
        ctx_.escritorio.Pitido();
        ctx_.escritorio.Mensaje(this, Escritorio::Icono::Informacion, QStringLiteral("Resumen de la clase"),
                                ClaveProfesor::TextoSinClave(ctx_.carpeta));
        return;
    }
    frmClaveProfesor clave(ctx_, this);
    // The dialog deals with wrong passwords itself and closes as accepted only with the right one;
    // any other result means the user gave up, so there is nothing more to say.
    if (ctx_.escritorio.EjecutarModal(clave) != QDialog::Accepted) return;
    ctx_.ventanas->AbrirResumenClase(this);
}
