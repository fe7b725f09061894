/*
 * Builds the entry form that student windows derive from and keeps what is typed within what a
 * record can store. Boxes take their limits from the field widths in FichaAlumno and replace
 * characters outside the code page as they are entered. MostrarDatos fills the boxes from a record
 * and DatosTecleados reads them back, with line breaks converted on the way; DatosCompletos is the
 * check to pass before saving. A shared event filter serves F1 and the password boxes.
 */
#include "registry/VentanaDatosAlumno.h"

#include "platform/Contexto.h"
#include "session/Ventanas.h"
#include "platform/Escritorio.h"
#include "platform/Estilo.h"
#include "help/AyudaContextual.h"
#include "platform/Twips.h"
#include "platform/cp1252.h"

#include <QKeyEvent>
#include <QSignalBlocker>

namespace {

using namespace estilo;

const QColor kFondo(255, 224, 176);

// Positions in twips: captions end at 120 + 2880 = 3000, which leaves a gap of 120 before the
// boxes.
constexpr int kIzquierdaEtiqueta = 120;
constexpr int kAnchoEtiqueta = 2880;
constexpr int kIzquierdaCaja = 3120;

}  // namespace

// Tab moves to the next box instead of being typed. Since Limitar hangs on textChanged, text set
// by the program is limited as well as text typed or pasted.
CajaVariasLineas::CajaVariasLineas(int limite, QWidget* padre) : QPlainTextEdit(padre), limite_(limite) {
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    connect(this, &QPlainTextEdit::textChanged, this, &CajaVariasLineas::Limitar);
}

// Lengthens the text by one character per line break, the same extra place that Limitar has
// already counted.
QString CajaVariasLineas::TextoFicha() const {
    return toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Works on a copy because replace changes its string in place. Setting the text runs Limitar,
// which makes it the valid text that later edits are compared with.
void CajaVariasLineas::PonerTextoFicha(const QString& texto) {
    setPlainText(QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// As a length-limited box does: what goes past the field is cut off. The
// change is what lies between the common start and end of the old and the
// new text; of its inserted part only what fits the field is kept (a line
// break takes two places, as the record stores it).
void CajaVariasLineas::Limitar() {
    if (const QString escrito = toPlainText(), normal = cp1252::Normalizar(escrito); normal != escrito) {
        // What the record can hold, shown at once: "?" for a character
        // outside the code page.
        const int cursor = int(cp1252::Normalizar(escrito.left(textCursor().position())).size());
        // Without the blocker, setPlainText would emit textChanged and enter Limitar again.
        const QSignalBlocker bloqueo(this);
        setPlainText(normal);
        // textCursor returns a copy, so a moved cursor has no effect until setTextCursor.
        QTextCursor c = textCursor();
        c.setPosition(cursor);
        setTextCursor(c);
    }
    const QString nuevo = toPlainText();
    // Length as stored: "a\nb" counts 4.
    auto largo = [](QStringView t) { return t.size() + t.count(u'\n'); };
    if (largo(nuevo) <= limite_) {
        // valido_ is always a text that fits; the next change is measured against it.
        valido_ = nuevo;
        return;
    }
    qsizetype inicio = 0;
    while (inicio < nuevo.size() && inicio < valido_.size() && nuevo[inicio] == valido_[inicio]) ++inicio;
    qsizetype fin = 0;
    // Subtracting inicio stops the common end from overlapping the common start. From "aa" to
    // "aaa" the start takes 2, the end 0, and one "a" counts as inserted.
    while (fin < nuevo.size() - inicio && fin < valido_.size() - inicio &&
           nuevo[nuevo.size() - 1 - fin] == valido_[valido_.size() - 1 - fin])
        ++fin;
    const QStringView cabeza = QStringView(nuevo).left(inicio), cola = QStringView(nuevo).right(fin);
    const QStringView insertado = QStringView(nuevo).mid(inicio, nuevo.size() - inicio - fin);
    // Never negative, since head and tail are separate parts of valido_, which fitted. With limit
    // 6, inserting "X\nY" in the middle of "abcd" leaves 6 - 2 - 2 = 2 places: X takes one, the
    // line break needs two and stops the loop, and the result is "abXcd" with the cursor after X.
    qsizetype libre = limite_ - largo(cabeza) - largo(cola), cabe = 0;
    while (cabe < insertado.size() && (insertado[cabe] == u'\n' ? 2 : 1) <= libre)
        libre -= insertado[cabe++] == u'\n' ? 2 : 1;
    // The three views point into `nuevo`, not valido_, so valido_ can be overwritten here.
    valido_ = cabeza.toString() + insertado.left(cabe).toString() + cola.toString();
    const QSignalBlocker bloqueo(this);
    setPlainText(valido_);
    QTextCursor cursor = textCursor();
    cursor.setPosition(static_cast<int>(inicio + cabe));
    setTextCursor(cursor);
}

// Creates the boxes, captions and help icon, all owned by the window as their parent. cmdGuardar
// and cmdImprimir are still null when it ends.
VentanaDatosAlumno::VentanaDatosAlumno(Contexto& contexto, QWidget* padre, const QString& titulo, int temaAyuda)
    : QDialog(padre), ctx_(contexto), temaAyuda_(temaAyuda) {
    setWindowTitle(titulo);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Tw(7860), Tw(7020));
    setAutoFillBackground(true);
    Colores(this, QPalette::Window, kFondo, QPalette::WindowText, Qt::black);

    auto etiqueta = [this](const QString& texto, int y) {
        auto* l = new QLabel(texto, this);
        l->setGeometry(RectTw(kIzquierdaEtiqueta, y, kAnchoEtiqueta, 420));
        l->setFont(FuenteFija(12));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A label leaves its background unpainted by default; without this the dark blue would not
        // show.
        l->setAutoFillBackground(true);
        Colores(l, QPalette::Window, kAzulOscuro, QPalette::WindowText, Qt::white);
        return l;
    };
    auto linea = [this](int limite, int y, int ancho) {
        auto* c = new QLineEdit(this);
        c->setGeometry(RectTw(kIzquierdaCaja, y, ancho, 420));
        // Counts characters, which equals the bytes of the field because each is stored as one.
        c->setMaxLength(limite);
        c->setFont(FuenteFija(14.25));
        Colores(c, QPalette::Base, kOliva, QPalette::Text, Qt::white);
        c->installEventFilter(this);
        // What the record can hold, shown at once: "?" for a character
        // outside the code page.
        connect(c, &QLineEdit::textEdited, c, [c](const QString& texto) {
            // textEdited is emitted for the user's edits only, so the setText below does not call
            // this again.
            const QString normal = cp1252::Normalizar(texto);
            if (normal == texto) return;
            const int cursor = int(cp1252::Normalizar(texto.left(c->cursorPosition())).size());
            c->setText(normal);
            c->setCursorPosition(cursor);
        });
        return c;
    };
    // Needs no normalizing connection of its own: Limitar does that for these boxes.
    auto variasLineas = [this](int limite, int y, int alto) {
        auto* c = new CajaVariasLineas(limite, this);
        c->setGeometry(RectTw(kIzquierdaCaja, y, 4500, alto));
        c->setFont(FuenteFija(14.25));
        Colores(c, QPalette::Base, kOliva, QPalette::Text, Qt::white);
        c->installEventFilter(this);
        return c;
    };
    auto clave = [&](int y) {
        // The same limit of 8 as ContrasenaAlumno::kMaximo.
        QLineEdit* c = linea(8, y, 1800);
        c->setEchoMode(QLineEdit::Password);
        c->setAlignment(Qt::AlignCenter);
        // Every character shows as "*"; the colours must be restated with it.
        c->setStyleSheet(QStringLiteral("QLineEdit { background-color: rgb(128, 128, 0); color: white; "
                                        "lineedit-password-character: 42; }"));
        return c;
    };

    lblNombre = etiqueta(QStringLiteral("Nombre:"), 240);
    txtNombre = linea(FichaAlumno::CNombre.Ancho, 240, 2925);
    lblApellidos = etiqueta(QStringLiteral("Apellidos:"), 780);
    txtApellidos = linea(FichaAlumno::CApellidos.Ancho, 780, 4500);
    lblDireccion = etiqueta(QStringLiteral("Dirección:"), 1320);
    txtDireccion = variasLineas(FichaAlumno::CDireccion.Ancho, 1320, 1110);
    lblTelefono = etiqueta(QStringLiteral("Teléfono:"), 2550);
    txtTelefono = linea(FichaAlumno::CTelefono.Ancho, 2550, 2925);
    lblCentro = etiqueta(QStringLiteral("Centro de enseñanza:"), 3090);
    txtCentro = variasLineas(FichaAlumno::CCentro.Ancho, 3090, 780);
    lblCurso = etiqueta(QStringLiteral("Curso:"), 3990);
    txtCurso = linea(FichaAlumno::CCurso.Ancho, 3990, 4500);
    lblFecha = etiqueta(QStringLiteral("Fecha de alta:"), 4530);
    // Shows up to 25 characters, while Bytes stores only the first 12 in CFechaAlta.
    txtFecha = linea(25, 4530, 2925);
    txtFecha->setReadOnly(true);
    lblContrasena = etiqueta(QStringLiteral("Contraseña:"), 5070);
    txtContrasena = clave(5070);
    lblRepiteContra = etiqueta(QStringLiteral("Repetición:"), 5610);
    txtRepiteContra = clave(5610);

    // Each field is named by its caption.
    const std::pair<QLabel*, QWidget*> campos[] = {
        {lblNombre, txtNombre}, {lblApellidos, txtApellidos}, {lblDireccion, txtDireccion},
        {lblTelefono, txtTelefono}, {lblCentro, txtCentro}, {lblCurso, txtCurso},
        {lblFecha, txtFecha}, {lblContrasena, txtContrasena}, {lblRepiteContra, txtRepiteContra}};
    for (auto [rotulo, campo] : campos) rotulo->setBuddy(campo);

    picAyuda = new QPushButton(this);
    ayuda::PrepararIcono(picAyuda, 24);
    picAyuda->setGeometry(RectTw(7080, 5250, 540, 540));
    picAyuda->installEventFilter(this);
    // focoAyuda_ is read at the click, so a value assigned after construction is the one used.
    connect(picAyuda, &QPushButton::clicked, this,
            [this] { ayuda::DesdeIcono(ctx_, this, picAyuda, temaAyuda_, focoAyuda_); });
}

// Row and size are fixed; only the left edge varies. The button comes back with its click
// unconnected, but with the event filter that makes F1 work on it.
QPushButton* VentanaDatosAlumno::Boton(const QString& texto, int izquierda) {
    auto* b = new QPushButton(texto, this);
    b->setGeometry(RectTw(izquierda, 6240, 1680, 540));
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    b->setFont(f);
    b->installEventFilter(this);
    return b;
}

void VentanaDatosAlumno::Imprimir() {
    // A cancelled printer dialog or a printing error leaves the window as it was.
    (void)ctx_.escritorio.ImprimirVentana(*this);
}

bool VentanaDatosAlumno::eventFilter(QObject* objeto, QEvent* evento) {
    // The window sees every key before its boxes do, so F1 works anywhere.
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F1) {
        ayuda::DesdeF1(ctx_, this, temaAyuda_, {this, ctx_.ventanas->Principal()});
        // Consumes the key, so the box with the focus does not handle F1 too.
        return true;
    }
    // A mouse press empties the password box, while reaching it with Tab keeps its text. The event
    // goes on to the base class, so the click still has its usual effect.
    if (evento->type() == QEvent::MouseButtonPress && (objeto == txtContrasena || objeto == txtRepiteContra))
        static_cast<QLineEdit*>(objeto)->clear();
    return QDialog::eventFilter(objeto, evento);
}

// Texts are taken as typed, without trimming; cutting and padding are left to FichaAlumno::Bytes.
FichaAlumno VentanaDatosAlumno::DatosTecleados() const {
    FichaAlumno ficha;
    ficha.FNombre = txtNombre->text();
    ficha.FApellidos = txtApellidos->text();
    ficha.FDireccion = txtDireccion->TextoFicha();
    ficha.FTelefono = txtTelefono->text();
    ficha.FCentro = txtCentro->TextoFicha();
    ficha.FCurso = txtCurso->text();
    ficha.FFechaAlta = txtFecha->text();
    return ficha;
}

// Trimming is needed for editing: a name padded to 16 characters would fill its box and leave no
// room to type. The password boxes are not touched.
void VentanaDatosAlumno::MostrarDatos(const FichaAlumno& ficha) {
    txtNombre->setText(FichaAlumno::SinBlancos(ficha.FNombre));
    txtApellidos->setText(FichaAlumno::SinBlancos(ficha.FApellidos));
    txtDireccion->PonerTextoFicha(FichaAlumno::SinBlancos(ficha.FDireccion));
    txtTelefono->setText(FichaAlumno::SinBlancos(ficha.FTelefono));
    txtCentro->PonerTextoFicha(FichaAlumno::SinBlancos(ficha.FCentro));
    txtCurso->setText(FichaAlumno::SinBlancos(ficha.FCurso));
    txtFecha->setText(FichaAlumno::SinBlancos(ficha.FFechaAlta));
}

// Its fixed false lets each check in DatosCompletos report, move the focus and return in one
// statement.
bool VentanaDatosAlumno::Falta(const QString& texto, const QString& titulo, QWidget* caja) {
    ctx_.escritorio.Pitido();
    ctx_.escritorio.Mensaje(this, Escritorio::Icono::Advertencia, titulo, texto);
    caja->setFocus();
    return false;
}

// Address, telephone, centre and course may stay empty. Both passwords are known to be filled in
// by the time they are compared.
bool VentanaDatosAlumno::DatosCompletos() {
    const QString incompletos = QStringLiteral("Datos incompletos");
    if (txtNombre->text().isEmpty()) return Falta(QStringLiteral("Escribe tu nombre."), incompletos, txtNombre);
    if (txtApellidos->text().isEmpty())
        return Falta(QStringLiteral("Escribe tus apellidos."), incompletos, txtApellidos);
    if (txtContrasena->text().isEmpty())
        return Falta(QStringLiteral("Escribe una contraseña."), incompletos, txtContrasena);
    if (txtRepiteContra->text().isEmpty())
        return Falta(QStringLiteral("Debes repetir la contraseña."), QStringLiteral("Contraseña"), txtRepiteContra);
    if (txtContrasena->text() != txtRepiteContra->text()) {
        // Both are emptied, since masked text does not show which typing was wrong; the focus
        // returns to the first.
        txtContrasena->clear();
        txtRepiteContra->clear();
        return Falta(QStringLiteral("Las contraseñas no coinciden."), QStringLiteral("Contraseña diferente"),
                     txtContrasena);
    }
    return true;
}

void VentanaDatosAlumno::MostrarFallo(const QString& texto) {
    ctx_.escritorio.Pitido();
    ctx_.escritorio.Mensaje(this, Escritorio::Icono::Error, windowTitle(), texto);
}
