/*
 * Asks for the teacher's password and turns the answer into the dialog's result: accepted when
 * ClaveProfesor confirms it, rejected when the user gives up. The caller runs it modally and needs
 * nothing but that result, since the password itself is not handed out. Aceptar can be tried again
 * and again, and each checked attempt empties the box before its outcome is told.
 */
#include "registry/frmClaveProfesor.h"

#include "platform/Contexto.h"
#include "platform/Escritorio.h"
#include "platform/Estilo.h"
#include "platform/Twips.h"
#include "registry/ClaveProfesor.h"

namespace {

using namespace estilo;

}  // namespace

frmClaveProfesor::frmClaveProfesor(Contexto& contexto, QWidget* padre) : QDialog(padre), ctx_(contexto) {
    setWindowTitle(QStringLiteral("Contraseña del profesorado"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Tw(4800), Tw(2280));
    setAutoFillBackground(true);
    Colores(this, QPalette::Window, QColor(255, 224, 176), QPalette::WindowText, Qt::black);

    lblClave = new QLabel(QStringLiteral("Contraseña del profesorado"), this);
    lblClave->setGeometry(RectTw(240, 240, 4320, 360));
    lblClave->setAlignment(Qt::AlignCenter);
    lblClave->setFont(FuenteSans(9.75));
    lblClave->setAutoFillBackground(true);
    Colores(lblClave, QPalette::Window, kMagenta, QPalette::WindowText, Qt::white);

    txtClave = new QLineEdit(this);
    txtClave->setGeometry(RectTw(240, 600, 4320, 450));
    // Typing stops at the longest password ClaveProfesor names; further characters do not enter
    // the box.
    txtClave->setMaxLength(ClaveProfesor::kMaximo);
    txtClave->setEchoMode(QLineEdit::Password);
    txtClave->setAlignment(Qt::AlignCenter);
    txtClave->setFont(FuenteSans(12));
    txtClave->setContextMenuPolicy(Qt::NoContextMenu);
    txtClave->setAccessibleName(QStringLiteral("Contraseña del profesorado"));
    txtClave->setStyleSheet(QStringLiteral(
        "QLineEdit { background-color: rgb(0, 192, 0); color: white; lineedit-password-character: 42; }"));
    lblClave->setBuddy(txtClave);

    cmdCancelar = new QPushButton(QStringLiteral("CANCELAR"), this);
    cmdCancelar->setGeometry(RectTw(240, 1440, 2040, 540));
    cmdCancelar->setFont(FuenteSans(9.75));
    // Keeps ACEPTAR as the default button even while CANCELAR has the focus.
    cmdCancelar->setAutoDefault(false);
    cmdAceptar = new QPushButton(QStringLiteral("ACEPTAR"), this);
    cmdAceptar->setGeometry(RectTw(2520, 1440, 2040, 540));
    cmdAceptar->setFont(FuenteSans(9.75));
    cmdAceptar->setDefault(true);

    connect(cmdAceptar, &QPushButton::clicked, this, &frmClaveProfesor::Aceptar);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);  // Esc rejects too
    // Covers the ways out that do not pass through Aceptar, such as Esc with a password half
    // typed.
    connect(this, &QDialog::finished, txtClave, &QLineEdit::clear);
    txtClave->setFocus();
}

// The same answers as the student list's password box.
void frmClaveProfesor::Aceptar() {
    // An empty box is answered here, before ClaveProfesor is asked, and gets a warning rather than
    // a refusal.
    if (txtClave->text().isEmpty()) {
        ctx_.escritorio.Pitido();
        ctx_.escritorio.Mensaje(this, Escritorio::Icono::Advertencia, QStringLiteral("Contraseña"),
                                QStringLiteral("Escribe la contraseña."));
        txtClave->setFocus();
        return;
    }
    // Three outcomes: an error when the check could not be made, false for a wrong password, true
    // for the right one. `abre` has to be tested before `*abre` is read.
    const Resultado<bool> abre = ClaveProfesor(ctx_.carpeta).Comprobar(txtClave->text());
    txtClave->clear();
    if (abre && *abre) {
        accept();
        return;
    }
    ctx_.escritorio.Pitido();
    // A failed check shows its own reason, so the user is not told that a password was wrong when
    // it was never compared.
    if (!abre)
        ctx_.escritorio.Mensaje(this, Escritorio::Icono::Error, QStringLiteral("Contraseña del profesorado"),
                                abre.Error());
    else
        ctx_.escritorio.Mensaje(this, Escritorio::Icono::Error, QStringLiteral("Acceso denegado"),
                                QStringLiteral("La contraseña no es correcta."));
    txtClave->setFocus();
}
