/*
 * Lets the student choose a level and one of its three exercises, and puts the pair into the
 * session for practice. The labels lblNivelS and lblEjercicioS hold the choice itself: NivelClic
 * and EjercicioClic write them and Aceptar reads them back. Choosing a level drops the exercise,
 * so the level has to come first. An exercise is chosen by its radio button or by a click on its
 * heading or line, which eventFilter catches. ACEPTAR and CANCELAR both leave through done.
 */
#include "practice/frmOtro.h"

#include "content/Contenido.h"
#include "course/TecladoPantalla.h"
#include "help/AyudaContextual.h"
#include "help/TemasAyuda.h"
#include "platform/Contexto.h"
#include "session/Ventanas.h"
#include "platform/Escritorio.h"
#include "platform/Estilo.h"
#include "platform/Numeros.h"
#include "platform/Twips.h"

#include <QKeyEvent>
#include <QSignalBlocker>

namespace {

using namespace estilo;

constexpr int kNiveles = 30;

// The model lines indexed as the window keeps them: exercise 1 of the levels
// at 1..30, exercise 2 at 32..61, exercise 3 at 63..92.
QString LineaTabla(int indice) {
    // Index 32 gives exercise 31 / 31 + 1 = 2 and level 32 - 31 = 1; index 92 gives exercise 3 and
    // level 92 - 62 = 30. Indexes 31 and 62 would give level 31, past the last one, so the caller
    // has to keep the level within 1..30.
    const int ejercicio = (indice - 1) / 31 + 1;
    const int nivel = indice - 31 * (ejercicio - 1);
    return Contenido::LineaModelo(nivel, ejercicio);
}

}  // namespace

frmOtro::frmOtro(Contexto& contexto, QWidget* padre) : QDialog(padre), ctx_(contexto) {
    crearControles();
    conectar();
    Cargar();
}

void frmOtro::crearControles() {
    setWindowTitle(QStringLiteral("Selección de ejercicio"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Tw(9660), Tw(6360));
    setAutoFillBackground(true);
    Colores(this, QPalette::Window, kCianClaro, QPalette::WindowText, Qt::black);

    auto rotulo = [this](const QString& texto, QRect r, bool negrita = true) {
        auto* l = new QLabel(texto, this);
        l->setGeometry(r);
        l->setFont(FuenteSans(9.75, negrita));
        l->setTextFormat(Qt::PlainText);  // names and lines are shown as typed, "&" included
        return l;
    };
    Label2 = rotulo(QStringLiteral("Alumno:"), RectTw(240, 180, 900, 300));
    lblNombre = rotulo(QString(), RectTw(1200, 180, 8200, 300));
    Colores(lblNombre, QPalette::Window, kCianClaro, QPalette::WindowText, kAzulOscuro);
    label3 = rotulo(QStringLiteral("Ejercicios pertenecientes al nivel:"), RectTw(240, 570, 3300, 300));
    lblNivel = rotulo(QString(), RectTw(3540, 570, 600, 300));
    Colores(lblNivel, QPalette::Window, kCianClaro, QPalette::WindowText, kAzulOscuro);

    // The frames go first so that the headings and lines lie above them.
    for (int k = 1; k <= 3; ++k) {
        auto* marco = new Forma(this, Qt::transparent, kAzul, 2, 4);
        marco->setGeometry(RectTw(150, 900 + (k - 1) * 900, 9360, 840));
        marco->hide();
        (k == 1 ? Shape1 : k == 2 ? Shape2 : Shape3) = marco;
    }
    for (int k = 1; k <= 3; ++k) {
        const int y = 960 + (k - 1) * 900;
        Label1[k] = rotulo(QStringLiteral("Ejercicio %1").arg(k), RectTw(300, y, 1800, 285), false);
        auto* linea = new QLabel(this);
        linea->setGeometry(RectTw(300, y + 300, 9060, 390));
        linea->setFont(FuenteFija(10, false));
        linea->setTextFormat(Qt::PlainText);
        // A label leaves its background unpainted by default; without this the white set in the
        // palette would not show.
        linea->setAutoFillBackground(true);
        linea->setIndent(4);
        Colores(linea, QPalette::Window, Qt::white, QPalette::WindowText, Qt::black);
        lblEjercicio[k] = linea;
    }

    Frame1 = new QGroupBox(QStringLiteral("Niveles. Pulsa en una casilla"), this);
    Frame1->setGeometry(RectTw(150, 3660, 6540, 1560));
    Frame1->setFont(FuenteSans(9.75));
    grupoNiveles_ = new QButtonGroup(this);
    for (int i = 1; i <= kNiveles; ++i) {
        auto* b = new QRadioButton(QString::number(i), Frame1);
        // Ten boxes to a row: level 17 gives row 16 / 10 = 1 and column 16 % 10 = 6, the seventh
        // box of the second row.
        const int fila = (i - 1) / 10, columna = (i - 1) % 10;
        b->setGeometry(RectTw(150 + columna * 630, 330 + fila * 390, 630, 330));
        b->setFont(FuenteSans(9.75, false));
        // The id is the level itself, so idClicked hands NivelClic a number it can use directly.
        grupoNiveles_->addButton(b, i);
        optNivel[i] = b;
    }

    Frame2 = new QGroupBox(QStringLiteral("Ejercicios"), this);
    Frame2->setGeometry(RectTw(6870, 3660, 2640, 1560));
    Frame2->setFont(FuenteSans(9.75));
    grupoEjercicios_ = new QButtonGroup(this);
    for (int k = 1; k <= 3; ++k) {
        auto* b = new QRadioButton(QString::number(k), Frame2);
        b->setGeometry(RectTw(240 + (k - 1) * 780, 600, 720, 360));
        b->setFont(FuenteSans(9.75, false));
        grupoEjercicios_->addButton(b, k);
        (k == 1 ? optEjercicio1 : k == 2 ? optEjercicio2 : optEjercicio3) = b;
    }

    Shape4 = new Forma(this, Qt::transparent, kAzul, 2, 4);
    Shape4->setGeometry(RectTw(150, 5400, 4560, 600));
    Shape4->hide();
    Label4 = rotulo(QStringLiteral("Nivel:"), RectTw(300, 5550, 720, 300));
    lblNivelS = rotulo(QString(), RectTw(1020, 5550, 600, 300));
    lblEjerS = rotulo(QStringLiteral("Ejercicio:"), RectTw(1980, 5550, 1200, 300), false);
    lblEjercicioS = rotulo(QString(), RectTw(3180, 5550, 600, 300));
    for (QLabel* l : {lblNivelS, lblEjercicioS}) Colores(l, QPalette::Window, kCianClaro, QPalette::WindowText, kAzulOscuro);

    auto boton = [this](const QString& texto, int x) {
        auto* b = new QPushButton(texto, this);
        b->setGeometry(RectTw(x, 5445, 1800, 510));
        b->setFont(FuenteSans(9.75));
        b->setAutoDefault(true);  // a button with the focus answers Enter
        return b;
    };
    cmdAceptar = boton(QStringLiteral("ACEPTAR"), 4920);
    cmdAceptar->setDefault(true);
    cmdCancelar = boton(QStringLiteral("CANCELAR"), 6870);
    picAyuda = new QPushButton(this);
    ayuda::PrepararIcono(picAyuda, 24);
    picAyuda->setGeometry(RectTw(9000, 5475, 450, 450));

    // The window sees every key first (F1) and every click on a heading or line.
    installEventFilter(this);
    // Labels have no signal for a plain click, so their presses have to be caught by this filter.
    // It is installed last because findChildren returns the widgets made so far.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void frmOtro::conectar() {
    connect(grupoNiveles_, &QButtonGroup::idClicked, this, &frmOtro::NivelClic);
    connect(grupoEjercicios_, &QButtonGroup::idClicked, this, &frmOtro::EjercicioClic);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmOtro::Aceptar);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(picAyuda, &QPushButton::clicked, this,
            [this] { ayuda::DesdeIcono(ctx_, this, picAyuda, tema::OtroEjercicio, cmdAceptar); });
}

void frmOtro::Cargar() {
    Sesion& lista = ctx_.sesion;
    // A student past the exercises practises from level 27 on; the list keeps
    // these values even if the choice is cancelled.
    if (lista.CursoCompletado() || lista.EnPruebasDeVelocidad()) {
        lista.LNivel = QStringLiteral("27");
        lista.LEjercicio = QStringLiteral("3");
    }
    lblNombre->setText(ctx_.sesion.nombreyape);
    // toInt ignores the leading space that Aceptar stores (" 12" gives 12) and returns 0 for text
    // that is not a number, which the next line turns into level 1.
    int nivel = lista.LNivel.toInt();
    if (nivel < 1 || nivel > kNiveles) nivel = 1;  // the list starts no damaged record
    // setChecked does not raise idClicked, so NivelClic is called by hand to fill in the lines.
    optNivel[nivel]->setChecked(true);
    NivelClic(nivel);
}

void frmOtro::NivelClic(int nivel) {
    // Aceptar takes this empty text as the sign that no exercise is chosen.
    lblEjercicioS->clear();
    QFont f = lblEjerS->font();
    f.setBold(false);
    lblEjerS->setFont(f);
    Shape4->hide();
    for (int k = 1; k <= 3; ++k) {
        // Level 5 asks for indexes 5, 36 and 67, one for each exercise.
        lblEjercicio[k]->setText(LineaTabla(nivel + 31 * (k - 1)));
        for (QLabel* l : {lblEjercicio[k], Label1[k]}) {
            QFont negrita = l->font();
            negrita.setBold(false);
            l->setFont(negrita);
        }
    }
    lblNivel->setText(ConSigno(nivel));
    lblNivelS->setText(ConSigno(nivel));
    for (Forma* s : {Shape1, Shape2, Shape3}) s->hide();
    // No exercise is chosen any more: the group must let all three go.
    grupoEjercicios_->setExclusive(false);
    // While a group is exclusive, unchecking its checked button has no effect. Changing the
    // buttons from code raises no idClicked, so EjercicioClic does not run here.
    for (QRadioButton* b : {optEjercicio1, optEjercicio2, optEjercicio3}) b->setChecked(false);
    grupoEjercicios_->setExclusive(true);
}

void frmOtro::EjercicioClic(int k) {
    // Needed when the choice came from a click on a label; after a click on the radio button
    // itself it changes nothing. It raises no idClicked, so this method is not entered a second
    // time.
    grupoEjercicios_->button(k)->setChecked(true);
    lblEjercicioS->setText(ConSigno(k));
    QFont f = lblEjerS->font();
    f.setBold(true);
    lblEjerS->setFont(f);
    Shape4->show();
    // The null at the front lets frame k stand at index k, as in the label arrays. One pass over
    // the three marks the chosen exercise and unmarks the one chosen before.
    Forma* marcos[] = {nullptr, Shape1, Shape2, Shape3};
    for (int i = 1; i <= 3; ++i) {
        for (QLabel* l : {lblEjercicio[i], Label1[i]}) {
            QFont negrita = l->font();
            negrita.setBold(i == k);
            l->setFont(negrita);
        }
        marcos[i]->setVisible(i == k);
    }
}

bool frmOtro::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F1) {
        ayuda::DesdeF1(ctx_, this, tema::OtroEjercicio, {this, ctx_.ventanas->Principal()});
        return true;
    }
    if (evento->type() == QEvent::MouseButtonPress) {
        for (int k = 1; k <= 3; ++k)
            if (objeto == Label1[k] || objeto == lblEjercicio[k]) {
                EjercicioClic(k);
                return true;
            }
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmOtro::Aceptar() {
    if (lblEjercicioS->text().isEmpty()) {
        ctx_.escritorio.Pitido();
        ctx_.escritorio.Mensaje(this, Escritorio::Icono::Advertencia, QStringLiteral("Selección"),
                                QStringLiteral("No has seleccionado el ejercicio."));
        return;
    }
    Sesion& lista = ctx_.sesion;
    // Both texts were made by ConSigno, so level 5 is stored as " 5", with the space of the sign.
    lista.LNivel = lblNivelS->text();
    lista.LEjercicio = lblEjercicioS->text();
    lista.PonerEstadoPractica(lista.LNivel, lista.LEjercicio);
    accept();
}

void frmOtro::done(int resultado) {
    // The list renamed its tab "Selección" before opening this window.
    ctx_.sesion.DevolverRotuloLista();
    QDialog::done(resultado);
    // The focus moves once QDialog::done has hidden the dialog, so this call stays behind it.
    ctx_.sesion.EnfocarContrasena();
}
