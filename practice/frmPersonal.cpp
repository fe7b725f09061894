/*
 * Lets the student type a line of exactly 55 characters, practise it, or keep it in the shared
 * archive. One window holds two views, the entry box and the list of archived lines, and
 * VistaLista switches between them. Row 0 of the list is a heading, so row n shows record n;
 * entrada_ is the chosen row and cuenta_ the number of lines the window knows of. Commands reach
 * the archive through a short-lived ArchivoPersonal and then bring the list or the count up to
 * date. The event filter runs the Caps Lock guard, which locks the box while the key is on.
 */
#include "practice/frmPersonal.h"

#include "help/AyudaContextual.h"
#include "help/TemasAyuda.h"
#include "platform/Contexto.h"
#include "session/Ventanas.h"
#include "platform/Escritorio.h"
#include "platform/Estilo.h"
#include "platform/Numeros.h"
#include "platform/Twips.h"
#include "platform/cp1252.h"
#include "practice/ArchivoPersonal.h"
#include "practice/BarraLimite.h"
#include "practice/Limites.h"

#include <QKeyEvent>
#include <QSignalBlocker>

namespace {

using namespace estilo;

const QString kTituloEntrada = QStringLiteral("Ejercicio personalizado");
const QString kTituloLista = QStringLiteral("Ejercicios archivados");

// What the entry box may hold: characters of the code page, one "?" for any
// other (as the target keyboard delivers it), no control characters.
QString Representable(const QString& texto) {
    QString sinControl = texto;
    // The result can be shorter than the input: a tab between two letters disappears. A caller
    // that keeps a position in the text has to work it out again.
    sinControl.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    return cp1252::Normalizar(sinControl);
}

}  // namespace

frmPersonal::frmPersonal(Contexto& contexto, QWidget* padre) : QDialog(padre), ctx_(contexto) {
    crearControles();
    conectar();
    Cargar();
}

void frmPersonal::crearControles() {
    setWindowTitle(kTituloEntrada);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Tw(8640), Tw(3480));
    setAutoFillBackground(true);
    Colores(this, QPalette::Window, kAmarilloClaro, QPalette::WindowText, Qt::black);

    txtPersonal = new QLineEdit(this);
    txtPersonal->setGeometry(RectTw(240, 300, 8160, 450));
    // Sets the upper bound, for typed text and for setText alike; LongitudCorrecta checks that the
    // box is full.
    txtPersonal->setMaxLength(ArchivoPersonal::Longitud);
    txtPersonal->setFont(FuenteFija(11, false));

    lblAviBloq = new QLabel(QStringLiteral("No está permitido el uso de la tecla Bloqueo Mayúsculas. Debes "
                                           "desactivarla para poder continuar."),
                            this);
    lblAviBloq->setGeometry(RectTw(240, 840, 8160, 600));
    lblAviBloq->setWordWrap(true);
    lblAviBloq->setAlignment(Qt::AlignCenter);
    lblAviBloq->setFont(FuenteSans(9.75));
    lblAviBloq->setAutoFillBackground(true);
    Colores(lblAviBloq, QPalette::Window, kAmarillo, QPalette::WindowText, Qt::red);
    lblAviBloq->hide();

    auto rotulo = [this](const QString& texto, QRect r, double puntos = 9.75) {
        auto* l = new QLabel(texto, this);
        l->setGeometry(r);
        l->setFont(FuenteSans(puntos));
        return l;
    };
    auto barra = [this](QRect r, int minimo, int maximo, int valor) {
        auto* b = new BarraLimite(minimo, maximo, valor, this);
        b->setGeometry(r);
        return b;
    };
    Label2 = rotulo(QStringLiteral("Tiempo máximo:"), RectTw(240, 1560, 2280, 300));
    lblTiemPerso = rotulo(QStringLiteral("5 minutos"), RectTw(240, 1890, 2280, 360), 12);
    vsbTiempoper = barra(RectTw(2640, 1500, 300, 900), Limites::MinimoMinutos, Limites::MaximoMinutos,
                         Limites::MinutosIniciales);
    Label3 = rotulo(QStringLiteral("Porcentaje máximo de error:"), RectTw(3480, 1560, 3360, 300));
    lblPorcenPerso = rotulo(QStringLiteral("5%"), RectTw(3480, 1890, 2280, 360), 12);
    vsbPorcenerrorper = barra(RectTw(7020, 1500, 300, 900), Limites::MinimoPorcentaje, Limites::MaximoPorcentaje,
                              Limites::PorcentajeInicial);
    vsbTiempoper->Describir(QStringLiteral("Tiempo máximo"),
        [](int v) { return Limites::TextoMinutos(v).trimmed(); });
    vsbPorcenerrorper->Describir(QStringLiteral("Porcentaje máximo de error"),
        [](int v) { return QString::number(v) + QLatin1Char('%'); });
    for (QLabel* l : {lblTiemPerso, lblPorcenPerso})
        Colores(l, QPalette::Window, kAmarilloClaro, QPalette::WindowText, kAzulOscuro);

    auto boton = [this](const QString& texto, int x) {
        auto* b = new QPushButton(texto, this);
        b->setGeometry(RectTw(x, 2700, 1680, 510));
        b->setFont(FuenteSans(9.75));
        b->setAutoDefault(true);  // a button with the focus answers Enter
        return b;
    };
    cmdCopiar = boton(QStringLiteral("COPIAR"), 240);
    cmdArchivar = boton(QStringLiteral("ARCHIVAR"), 2040);
    cmdLista = boton(QStringLiteral("LISTA"), 3840);
    // With the focus in the text box, Enter presses this button.
    cmdLista->setDefault(true);
    cmdCancelar = boton(QStringLiteral("CANCELAR"), 5640);
    picAyuda = new QPushButton(this);
    ayuda::PrepararIcono(picAyuda, 24);
    picAyuda->setGeometry(RectTw(7860, 2730, 450, 450));

    // The list view covers the entry view.
    lstArchivados = new QListWidget(this);
    // Covers the upper part of the window down to 2580. The row of buttons starts at 2700, where
    // the three list buttons share the space of the entry buttons, so the two sets must not be
    // visible together.
    lstArchivados->setGeometry(RectTw(0, 0, 8640, 2580));
    lstArchivados->setFont(FuenteFija(11, false));
    lstArchivados->setUniformItemSizes(true);  // up to 32,767 lines
    lstArchivados->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Colores(lstArchivados, QPalette::Base, Qt::white, QPalette::Text, Qt::black);
    cmdInsertar = boton(QStringLiteral("INSERTAR"), 1200);
    cmdBorrar = boton(QStringLiteral("BORRAR"), 3480);
    cmdCerrar = boton(QStringLiteral("CERRAR"), 5760);
    // Has to wait until the controls of both views exist, because it shows or hides each of them
    // through its pointer.
    VistaLista(false);

    // The window sees every key first: F1, and the Caps Lock guard of the box.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void frmPersonal::conectar() {
    // textEdited reports the student's edits and not setText, so the correction made by Normalizar
    // does not call it again.
    connect(txtPersonal, &QLineEdit::textEdited, this, &frmPersonal::Normalizar);
    connect(vsbTiempoper, &BarraLimite::Cambio, this, &frmPersonal::CambioTiempo);
    connect(vsbPorcenerrorper, &BarraLimite::Cambio, this, &frmPersonal::CambioPorcentaje);
    connect(cmdCopiar, &QPushButton::clicked, this, &frmPersonal::Copiar);
    connect(cmdArchivar, &QPushButton::clicked, this, &frmPersonal::Archivar);
    connect(cmdLista, &QPushButton::clicked, this, &frmPersonal::Lista);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The chosen entry follows the current row however it moves (mouse, arrows,
    // Home/End, page keys). The view selects the row it moved to after telling
    // of the move, so a selection left on the heading is put right too.
    connect(lstArchivados, &QListWidget::currentRowChanged, this, &frmPersonal::ListaClic);
    // ListaClic may therefore run twice for one move; the second run sets the same row and does no
    // harm.
    connect(lstArchivados, &QListWidget::itemSelectionChanged, this,
            [this] { ListaClic(lstArchivados->currentRow()); });
    connect(cmdInsertar, &QPushButton::clicked, this, &frmPersonal::Insertar);
    connect(cmdBorrar, &QPushButton::clicked, this, &frmPersonal::Borrar);
    connect(cmdCerrar, &QPushButton::clicked, this, &frmPersonal::Cerrar);
    connect(picAyuda, &QPushButton::clicked, this,
            [this] { ayuda::DesdeIcono(ctx_, this, picAyuda, tema::Personalizado, txtPersonal); });
}

void frmPersonal::Cargar() {
    Sesion& p = ctx_.sesion;
    entrada_ = 1;
    // Copiar stores each "&" doubled, and this undoes it in the session's own text: "A && B"
    // becomes "A & B". Without it the box would show the doubled signs, and each further Copiar
    // would double them again.
    p.textopersonal.replace(QStringLiteral("&&"), QStringLiteral("&"));
    txtPersonal->setText(p.textopersonal);
    // Resets the session's limits to the values the bars and labels were built with, so no Cambio
    // signal is needed to make them agree.
    Limites::PonerIniciales(p);

    // The heading takes row 0 and has to go in first, so that the row of a line equals its record
    // number in the archive.
    lstArchivados->addItem(QStringLiteral("LISTA DE EJERCICIOS"));
    const auto lineas = ArchivoPersonal(ctx_.carpeta).LeerArchivados();
    if (!lineas) {
        // An archive that cannot be trusted is shown empty and left untouched.
        cuenta_ = 0;
        // Runs inside the constructor, before the window is visible. With cuenta_ at 0, LISTA
        // reports an empty list instead of opening the view.
        MostrarError(lineas.Error());
        return;
    }
    cuenta_ = int(lineas->size());
    lstArchivados->addItems(*lineas);
}

void frmPersonal::VistaLista(bool lista) {
    setWindowTitle(lista ? kTituloLista : kTituloEntrada);
    for (QWidget* w : {static_cast<QWidget*>(lstArchivados), static_cast<QWidget*>(cmdInsertar),
                       static_cast<QWidget*>(cmdBorrar), static_cast<QWidget*>(cmdCerrar)}) {
        // Hiding a view can take the focus away from a control in it, so each command that
        // switches views sets the focus itself afterwards.
        w->setVisible(lista);
        if (lista) w->raise();
    }
    // The entry view lies under the list: hidden, so that Tab never lands in
    // a control the student cannot see.
    for (QWidget* w : std::initializer_list<QWidget*>{txtPersonal, Label2, lblTiemPerso, vsbTiempoper, Label3,
                                                      lblPorcenPerso, vsbPorcenerrorper, cmdCopiar, cmdArchivar,
                                                      cmdLista, cmdCancelar, picAyuda})
        w->setVisible(!lista);
}

// ---- Keys ----------------------------------------------------------------------

bool frmPersonal::eventFilter(QObject* objeto, QEvent* evento) {
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Tested before the guard, so help opens even while Caps Lock is on.
        if (tecla->key() == Qt::Key_F1) {
            ayuda::DesdeF1(ctx_, this, tema::Personalizado, {this, ctx_.ventanas->Principal()});
            return true;
        }
        // In the list view, Enter on a line inserts it and Escape goes back
        // to the entry view, keeping what the box holds, as CERRAR does.
        if (lstArchivados->isVisible()) {
            // Limited to the list itself, so Enter on INSERTAR, BORRAR or CERRAR still presses
            // that button. The keypad's Enter carries KeypadModifier and is let through; Enter
            // with Ctrl, Shift or Alt is not taken as an insertion.
            if (objeto == lstArchivados && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
                !(tecla->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier))) {
                Insertar();
                return true;
            }
            // Taken here because QDialog would answer Escape by rejecting the whole window. In the
            // entry view it does just that.
            if (tecla->key() == Qt::Key_Escape && tecla->modifiers() == Qt::NoModifier) {
                Cerrar();
                return true;
            }
        }
        // Every key weighs the guard, so switching Caps Lock off lifts it at
        // once; a key that would change the box is refused while it is on.
        const bool alCuadro = objeto == txtPersonal && CambiaCaja(*tecla);
        // The guard returns false when the key is to be refused; returning true then keeps it from
        // reaching the box.
        if (!GuardaMayusculas(alCuadro)) return true;
        break;
    }
    case QEvent::KeyRelease:
        // With false the guard can refuse nothing, so its result is ignored; the call just
        // refreshes the warning and the lock.
        GuardaMayusculas(false);
        break;
    case QEvent::InputMethod:
        // Characters composed by the desktop (a dead key, then a vowel).
        if (objeto == txtPersonal && !static_cast<QInputMethodEvent*>(evento)->commitString().isEmpty() &&
            !GuardaMayusculas(true))
            return true;
        break;
    case QEvent::WindowActivate:
        // Caps Lock may have been switched off in another window.
        if (objeto == this) GuardaMayusculas(false);
        break;
    default:
        break;
    }
    return QDialog::eventFilter(objeto, evento);
}

// A character, or a key that deletes one.
bool frmPersonal::CambiaCaja(const QKeyEvent& tecla) {
    // Named apart because the text of these two keys, where they have one, is a control character
    // and would fail the printable test below. Arrow keys have no text and count as harmless to
    // the box.
    if (tecla.key() == Qt::Key_Backspace || tecla.key() == Qt::Key_Delete) return true;
    const QString texto = tecla.text();
    return !texto.isEmpty() && texto.at(0).isPrint();
}

bool frmPersonal::GuardaMayusculas(bool alCuadro) {
    // Returns false in one case: Caps Lock is on and the key would change the box. Other keys get
    // true, so the student can still move about, open help or cancel while the warning shows.
    if (ctx_.escritorio.MayusculasActivas()) {
        if (alCuadro) ctx_.escritorio.Pitido();
        lblAviBloq->show();
        // Read-only also stops changes that do not come as a character key, such as a paste. Text
        // set from code still goes in, so Insertar works meanwhile.
        txtPersonal->setReadOnly(true);
        return !alCuadro;
    }
    txtPersonal->setReadOnly(false);
    lblAviBloq->hide();
    return true;
}

void frmPersonal::Normalizar() {
    const QString texto = txtPersonal->text();
    const QString limpio = Representable(texto);
    // Leaving early matters for ordinary typing: setText would move the cursor and clear the undo
    // history at each key.
    if (limpio == texto) return;
    // Cleaning the part left of the cursor gives its new length, which is the new position. With
    // the cursor at 4 and one control character before it, the cleaned part has 3 characters and
    // the cursor goes to 3. It is read before setText, which sends the cursor to the end.
    const int cursor = int(Representable(texto.left(txtPersonal->cursorPosition())).size());
    txtPersonal->setText(limpio);
    txtPersonal->setCursorPosition(cursor);
}

// ---- Commands --------------------------------------------------------------------

bool frmPersonal::LongitudCorrecta() {
    // Spaces count, since nothing is trimmed. A length of 55 passes, 0 is reported as an empty box
    // and 54 as missing text.
    const qsizetype longitud = txtPersonal->text().size();
    if (longitud == ArchivoPersonal::Longitud) return true;
    txtPersonal->setFocus();
    ctx_.escritorio.Pitido();
    if (longitud == 0)
        ctx_.escritorio.Mensaje(this, Escritorio::Icono::Advertencia, QStringLiteral("Caja sin texto"),
                                QStringLiteral("Debes escribir el texto."));
    else
        ctx_.escritorio.Mensaje(this, Escritorio::Icono::Advertencia, QStringLiteral("Falta texto"),
                                QStringLiteral("Debes rellenar toda la caja."));
    return false;
}

void frmPersonal::Archivar() {
    if (LongitudCorrecta()) {
        const QString texto = txtPersonal->text();
        const auto cuenta = ArchivoPersonal(ctx_.carpeta).ArchivarPersonal(texto);
        if (!cuenta) {
            MostrarError(cuenta.Error());
        } else {
            // The archive returns its new count. If the window knew 12 lines and gets 13, the new
            // line is simply the next row. If it gets 15, other lines came in between and
            // appending one row would put it at the wrong number.
            if (*cuenta == cuenta_ + 1) {
                lstArchivados->addItem(texto);
            } else {
                // Someone else changed the archive meanwhile: show it as it is now.
                const auto lineas = ArchivoPersonal(ctx_.carpeta).LeerArchivados();
                while (lstArchivados->count() > 1) delete lstArchivados->takeItem(1);
                // takeItem hands the item over to the caller, hence the delete above; the heading
                // at row 0 stays. If the second reading fails, the list keeps just the heading.
                if (lineas) lstArchivados->addItems(*lineas);
            }
            // Counted from the rows, less the heading, so that it matches what the list shows even
            // after a reload.
            cuenta_ = lstArchivados->count() - 1;
            ctx_.escritorio.Mensaje(this, Escritorio::Icono::Informacion, QStringLiteral("Información"),
                                    QStringLiteral("Ejercicio personalizado archivado."));
        }
    }
    txtPersonal->setFocus();
}

void frmPersonal::Lista() {
    if (cuenta_ == 0) {
        ctx_.escritorio.Mensaje(this, Escritorio::Icono::Informacion, QStringLiteral("Lista vacía"),
                                QStringLiteral("No hay ejercicios archivados."));
        txtPersonal->setFocus();
        return;
    }
    ListaClic(entrada_);
    VistaLista(true);
    lstArchivados->setFocus();
}

void frmPersonal::ListaClic(int fila) {
    // The heading (and a row gone from a list reloaded meanwhile) stands for the first line.
    entrada_ = fila < 1 || fila >= lstArchivados->count() ? 1 : fila;
    {
        // setCurrentRow would raise the two signals that lead here, so the list is kept silent
        // while the row is put right. With 4 lines the list has 5 rows: rows -1, 0 and 5 all
        // become 1, and row 4 stays. The block ends with the braces.
        const QSignalBlocker bloqueo(lstArchivados);
        lstArchivados->setCurrentRow(entrada_);
    }
    lstArchivados->setToolTip(QStringLiteral("EJERCICIO SELECCIONADO: ") + QString::number(entrada_));
}

void frmPersonal::Insertar() {
    // item returns null for a row that does not exist, as happens when the heading stands alone.
    const QListWidgetItem* item = lstArchivados->item(entrada_);
    if (!item || item->text().isEmpty()) {
        ctx_.escritorio.Mensaje(this, Escritorio::Icono::Advertencia, QStringLiteral("Selección"),
                                QStringLiteral("No has seleccionado el ejercicio."));
        return;
    }
    // Archived text passes the same cleaning as typed text and can come out shorter than 55, so
    // Copiar and Archivar measure it again.
    txtPersonal->setText(Representable(item->text()).left(ArchivoPersonal::Longitud));
    VistaLista(false);
    txtPersonal->setFocus();
}

void frmPersonal::Cerrar() {
    VistaLista(false);
    txtPersonal->setFocus();
}

void frmPersonal::Borrar() {
    if (!ctx_.escritorio.Pregunta(this, QStringLiteral("Confirmación"),
                                  QStringLiteral("¿Quieres borrar el ejercicio número ") + QString::number(entrada_) +
                                      QLatin1Char('?')))
        return;
    const auto cuenta = ArchivoPersonal(ctx_.carpeta).BorrarArchivado(entrada_);
    if (!cuenta) {
        MostrarError(cuenta.Error());
        // On failure the window stays open with its list and count unchanged.
        return;
    }
    cuenta_ = *cuenta;
    reject();  // the student reopens the window to see the shortened list
}

void frmPersonal::Copiar() {
    if (!LongitudCorrecta()) return;
    ctx_.sesion.PonerEstadoPractica(QStringLiteral("P"), QStringLiteral("P"));
    Sesion& p = ctx_.sesion;
    p.personal = true;
    // Doubles each "&", so a full line with one of them is 56 characters long in the session. The
    // box keeps its own text, because text() returns a copy.
    p.textopersonal = txtPersonal->text().replace(QLatin1Char('&'), QStringLiteral("&&"));
    accept();
}

void frmPersonal::CambioTiempo(int minutos) {
    // Goes into the session at once, so CANCELAR does not bring the earlier limit back. 3 minutes
    // gives tiempomax 3 and segundosbarra 180.
    Limites::PonerTiempo(ctx_.sesion, minutos);
    lblTiemPerso->setText(Limites::TextoMinutos(minutos));
    // A bar reached by Tab keeps the focus for its arrow keys.
    if (!vsbTiempoper->hasFocus()) txtPersonal->setFocus();
}

void frmPersonal::CambioPorcentaje(int porcentaje) {
    Sesion& p = ctx_.sesion;
    // Stored one higher than shown: 5 % is kept as 6, and the label subtracts the one.
    p.porcenmax = porcentaje + 1;
    lblPorcenPerso->setText(ConSigno(p.porcenmax - 1) + QLatin1Char('%'));
    if (!vsbPorcenerrorper->hasFocus()) txtPersonal->setFocus();
}

void frmPersonal::done(int resultado) {
    // The list renamed its tab "Personalizado" before opening this window.
    ctx_.sesion.DevolverRotuloLista();
    QDialog::done(resultado);
    // Moves the focus after QDialog::done has hidden the window; COPIAR, CANCELAR and BORRAR all
    // end here.
    ctx_.sesion.EnfocarContrasena();
}

void frmPersonal::MostrarError(const QString& texto) {
    ctx_.escritorio.Pitido();
    // An error from Cargar comes while the constructor is still running, so the message then
    // belongs to the parent window instead of one that is not on screen.
    ctx_.escritorio.Mensaje(isVisible() ? static_cast<QWidget*>(this) : parentWidget(), Escritorio::Icono::Error,
                            kTituloEntrada, texto);
}
