/*
 * Builds one dialog in two shapes, chosen by the constructor, and hands what is typed to
 * ClaveProfesor or ContrasenaAlumno, which answer with a Resultado. The teacher's shape creates
 * txtActual and the student's leaves it null; Aceptar, Vaciar and the focus code test that pointer
 * to know which shape they serve. An error keeps the window open for another try, and a success is
 * told before the dialog is accepted. The boxes are emptied after each attempt and again when the
 * dialog finishes.
 */
#include "registry/frmCambioContrasena.h"

#include "platform/Contexto.h"
#include "platform/Escritorio.h"
#include "platform/Estilo.h"
#include "platform/Twips.h"
#include "registry/ClaveProfesor.h"
#include "registry/ContrasenaAlumno.h"

using namespace estilo;

namespace {
// Room for a few characters past the rule, so a password too long is told,
// never cut short without a word.
constexpr int kHolgura = 12;
}  // namespace

frmCambioContrasena::frmCambioContrasena(Contexto& contexto, QWidget* padre, int orden, const FichaAlumno& ficha)
    : QDialog(padre), ctx_(contexto), orden_(orden), ficha_(ficha) {
    crearControles(false, ContrasenaAlumno::kMaximo);
}

// orden_ stays 0 and ficha_ stays default-built here; the teacher's branches do not read them.
frmCambioContrasena::frmCambioContrasena(Contexto& contexto, QWidget* padre) : QDialog(padre), ctx_(contexto) {
    crearControles(true, ClaveProfesor::kMaximo);
}

// Places a caption and, 345 twips below it, its box. The box is returned and the caption comes
// back through `rotulo`; both are children of the dialog, which deletes them.
QLineEdit* frmCambioContrasena::Caja(QLabel*& rotulo, const QString& texto, int y, int maximo) {
    rotulo = new QLabel(texto, this);
    rotulo->setGeometry(RectTw(240, y, 4920, 330));
    rotulo->setFont(FuenteSans(9.75));
    auto* caja = new QLineEdit(this);
    caja->setGeometry(RectTw(240, y + 345, 4920, 450));
    caja->setMaxLength(maximo + kHolgura);
    caja->setEchoMode(QLineEdit::Password);
    caja->setAlignment(Qt::AlignCenter);
    caja->setFont(FuenteSans(12));
    caja->setContextMenuPolicy(Qt::NoContextMenu);
    caja->setStyleSheet(QStringLiteral(
        "QLineEdit { background-color: rgb(0, 192, 0); color: white; lineedit-password-character: 42; }"));
    rotulo->setBuddy(caja);  // the box is named by its caption
    // Takes the mnemonic mark and the colon out of the spoken name: "Contraseña &nueva:" becomes
    // "Contraseña nueva".
    caja->setAccessibleName(QString(texto).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
    return caja;
}

void frmCambioContrasena::crearControles(bool profesorado, int maximo) {
    setWindowTitle(profesorado ? QStringLiteral("Cambiar la contraseña del profesorado")
                               : QStringLiteral("Nueva contraseña"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    Colores(this, QPalette::Window, QColor(255, 224, 176), QPalette::WindowText, Qt::black);

    // `y` runs down the window, so the optional box shifts all that follows. For a student the
    // boxes stand at 900 and 1800, the buttons at 2820, and the height is 3600; the teacher's
    // extra box moves the buttons to 3720 and makes the height 4500.
    int y = 180;
    lblAlumno = new QLabel(this);
    lblAlumno->setGeometry(RectTw(240, y, 4920, 600));
    lblAlumno->setFont(FuenteSans(9.75));
    lblAlumno->setWordWrap(true);
    if (profesorado)
        lblAlumno->setText(QStringLiteral("La contraseña que abre el resumen de la clase (de 1 a %1 caracteres).")
                               .arg(maximo));
    else
        lblAlumno->setText(QStringLiteral("Alumno número %1: %2 %3 (de 1 a %4 caracteres).")
                               .arg(orden_)
                               .arg(FichaAlumno::SinBlancos(ficha_.FNombre), FichaAlumno::SinBlancos(ficha_.FApellidos))
                               .arg(maximo));
    y += 720;
    if (profesorado) {
        txtActual = Caja(lblActual, QStringLiteral("Contraseña &actual del profesorado:"), y, maximo);
        y += 900;
    }
    txtNueva = Caja(lblNueva, QStringLiteral("Contraseña &nueva:"), y, maximo);
    y += 900;
    txtRepetida = Caja(lblRepetida, QStringLiteral("&Repite la contraseña nueva:"), y, maximo);
    y += 1020;

    cmdCancelar = new QPushButton(QStringLiteral("CANCELAR"), this);
    cmdCancelar->setGeometry(RectTw(240, y, 2340, 540));
    cmdCancelar->setFont(FuenteSans(9.75));
    // Without autoDefault this button does not become the default when it gets the focus, so Enter
    // stays with ACEPTAR.
    cmdCancelar->setAutoDefault(false);
    cmdAceptar = new QPushButton(QStringLiteral("ACEPTAR"), this);
    cmdAceptar->setGeometry(RectTw(2820, y, 2340, 540));
    cmdAceptar->setFont(FuenteSans(9.75));
    cmdAceptar->setDefault(true);
    setFixedSize(Tw(5400), Tw(y + 780));

    connect(cmdAceptar, &QPushButton::clicked, this, &frmCambioContrasena::Aceptar);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);  // Esc rejects too
    // finished follows both accept and reject, so no password stays in the boxes of a dialog
    // object that outlives its closing.
    connect(this, &QDialog::finished, this, &frmCambioContrasena::Vaciar);
    (txtActual ? txtActual : txtNueva)->setFocus();
}

void frmCambioContrasena::Vaciar() {
    for (QLineEdit* caja : {txtActual, txtNueva, txtRepetida})
        if (caja) caja->clear();
}

void frmCambioContrasena::Aceptar() {
    QString error, hecho;
    if (txtActual) {
        const Resultado<void> r =
            ClaveProfesor(ctx_.carpeta).Cambiar(txtActual->text(), txtNueva->text(), txtRepetida->text());
        if (r)
            hecho = QStringLiteral("Se ha cambiado la contraseña del profesorado: el resumen de la clase se abre ya "
                                   "con la nueva, y la anterior no sirve. Nada más ha cambiado.");
        else
            error = r.Error();
    } else {
        const Resultado<QString> r =
            ContrasenaAlumno::Cambiar(ctx_.carpeta, orden_, ficha_, txtNueva->text(), txtRepetida->text());
        if (r)
            hecho = *r;
        else
            error = r.Error();
    }
    // The texts have already been used, so the boxes can be emptied before the message opens;
    // nothing typed stays behind it, whatever the outcome.
    Vaciar();
    if (!error.isEmpty()) {
        ctx_.escritorio.Pitido();
        ctx_.escritorio.Mensaje(this, Escritorio::Icono::Error, windowTitle(), error);
        (txtActual ? txtActual : txtNueva)->setFocus();
        return;
    }
    ctx_.escritorio.Mensaje(this, Escritorio::Icono::Informacion, windowTitle(), hecho);
    accept();
}
