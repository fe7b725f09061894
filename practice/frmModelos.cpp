/*
 * Shows up to five lists of complementary lines and hands the chosen one to the session. A
 * selection is kept as a list number in listaSeleccionada_, and Copiar turns that number into the
 * text stored in the session. The two bars write their limits into the session as they move, so
 * cancelling does not bring the earlier limits back. Accepting and rejecting both leave through
 * done, which restores the tab title and moves the focus on.
 */
#include "practice/frmModelos.h"

#include "content/Contenido.h"
#include "help/AyudaContextual.h"
#include "help/TemasAyuda.h"
#include "platform/Contexto.h"
#include "session/Ventanas.h"
#include "platform/Escritorio.h"
#include "platform/Estilo.h"
#include "platform/Numeros.h"
#include "platform/Twips.h"
#include "practice/BarraLimite.h"
#include "practice/Limites.h"

#include <QKeyEvent>

namespace {

using namespace estilo;

// Where the five lists stand: three of ten lines on the left, two of five on
// the right above the limits.
struct Hueco {
    int x, y, lineas;
};
// Entry 0 is a blank, so that a list's number is also its index. Heights follow from the lines:
// list 1 takes 10 * 240 + 420 = 2820 and ends at 60 + 2820 = 2880, just above list 2 at 2970. A
// change of line count or line height has to keep these gaps.
constexpr Hueco kHuecos[] = {{}, {120, 60, 10}, {120, 2970, 10}, {120, 5880, 10}, {7380, 60, 5}, {7380, 1860, 5}};
constexpr int kAnchoMarco = 7140;
constexpr int kAltoLinea = 240;

}  // namespace

frmModelos::frmModelos(Contexto& contexto, QWidget* padre) : QDialog(padre), ctx_(contexto) {
    crearControles();
    conectar();
    Cargar();
}

void frmModelos::crearControles() {
    setWindowTitle(QStringLiteral("Ejercicios complementarios"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Tw(14640), Tw(8820));
    setAutoFillBackground(true);
    Colores(this, QPalette::Window, kNaranjaClaro, QPalette::WindowText, Qt::black);

    // The second test keeps i inside kHuecos and the two arrays, whose last index is 5. With fewer
    // lists in the content the remaining pointers stay null, and whatever walks the lists has to
    // skip them.
    for (int i = 1; i <= Contenido::NumeroListasComplementarias() && i <= 5; ++i) {
        const Hueco& h = kHuecos[i];
        auto* marco = new QGroupBox(Contenido::TituloListaComplementaria(i), this);
        marco->setFont(FuenteSans(9.75));
        marco->setGeometry(RectTw(h.x, h.y, kAnchoMarco, h.lineas * kAltoLinea + 420));
        auto* lista = new QListWidget(marco);
        lista->setGeometry(RectTw(90, 300, kAnchoMarco - 180, h.lineas * kAltoLinea + 60));
        lista->setFont(FuenteFija(9, false));
        lista->setUniformItemSizes(true);
        lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Colores(lista, QPalette::Base, Qt::white, QPalette::Text, Qt::black);
        for (int n = 1; n <= Contenido::LineasComplementarias(i); ++n)
            lista->addItem(Contenido::LineaComplementaria(i, n));
        Frame[i] = marco;
        lstModelo[i] = lista;
    }

    auto rotulo = [this](const QString& texto, QRect r) {
        auto* l = new QLabel(texto, this);
        l->setGeometry(r);
        l->setFont(FuenteSans(9.75));
        return l;
    };
    auto barra = [this](QRect r, int minimo, int maximo, int valor) {
        auto* b = new BarraLimite(minimo, maximo, valor, this);
        b->setGeometry(r);
        return b;
    };
    Label2 = rotulo(QStringLiteral("Tiempo:"), RectTw(7560, 4500, 2400, 300));
    lblTiemComple = rotulo(QStringLiteral("5 minutos"), RectTw(7560, 4860, 2400, 360));
    vsbTiempocomple = barra(RectTw(10080, 4320, 300, 1200), Limites::MinimoMinutos, Limites::MaximoMinutos,
                            Limites::MinutosIniciales);
    Label3 = rotulo(QStringLiteral("Porcentaje de error:"), RectTw(10920, 4500, 2760, 300));
    lblPorcenComple = rotulo(QStringLiteral("5%"), RectTw(10920, 4860, 2400, 360));
    vsbPorcenerrorcomple = barra(RectTw(13800, 4320, 300, 1200), Limites::MinimoPorcentaje, Limites::MaximoPorcentaje,
                                 Limites::PorcentajeInicial);
    // TextoMinutos starts with a space in the place of the sign; the spoken value drops it, so " 5
    // minutos" is read as "5 minutos".
    vsbTiempocomple->Describir(QStringLiteral("Tiempo"),
        [](int v) { return Limites::TextoMinutos(v).trimmed(); });
    vsbPorcenerrorcomple->Describir(QStringLiteral("Porcentaje de error"),
        [](int v) { return QString::number(v) + QLatin1Char('%'); });
    for (QLabel* l : {lblTiemComple, lblPorcenComple}) {
        l->setFont(FuenteSans(12));
        Colores(l, QPalette::Window, kNaranjaClaro, QPalette::WindowText, kAzulOscuro);
    }

    auto boton = [this](const QString& texto, int x) {
        auto* b = new QPushButton(texto, this);
        b->setGeometry(RectTw(x, 6480, 2400, 540));
        b->setFont(FuenteSans(9.75));
        b->setAutoDefault(true);  // a button with the focus answers Enter
        return b;
    };
    cmdCopiar = boton(QStringLiteral("COPIAR"), 7860);
    cmdCancelar = boton(QStringLiteral("CANCELAR"), 10620);
    cmdCancelar->setDefault(true);  // Enter and Esc both cancel
    picAyuda = new QPushButton(this);
    ayuda::PrepararIcono(picAyuda, 24);
    picAyuda->setGeometry(RectTw(13620, 6525, 450, 450));

    installEventFilter(this);
    // Comes after the last control is made, because findChildren returns the widgets that exist
    // now; one added later would not be filtered itself.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void frmModelos::conectar() {
    for (int i = 1; i <= 5; ++i) {
        if (!lstModelo[i]) continue;
        // The line chosen by mouse or keyboard is the selected one; a click
        // also sends the focus on to COPIAR.
        connect(lstModelo[i], &QListWidget::itemSelectionChanged, this, [this, i] { SeleccionCambiada(i); });
        connect(lstModelo[i], &QListWidget::itemClicked, this, [this] { cmdCopiar->setFocus(); });
    }
    connect(vsbTiempocomple, &BarraLimite::Cambio, this, &frmModelos::CambioTiempo);
    connect(vsbPorcenerrorcomple, &BarraLimite::Cambio, this, &frmModelos::CambioPorcentaje);
    connect(cmdCopiar, &QPushButton::clicked, this, &frmModelos::Copiar);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(picAyuda, &QPushButton::clicked, this,
            [this] { ayuda::DesdeIcono(ctx_, this, picAyuda, tema::Complementarios, cmdCopiar); });
}

void frmModelos::Cargar() {
    listaSeleccionada_ = 0;
    // The bars were built with these same starting values, so session, bars and labels agree
    // without a Cambio signal.
    Limites::PonerIniciales(ctx_.sesion);
}

// One line chosen in the whole window: a line chosen in one list clears the
// others, so what is highlighted is what COPIAR hands over.
void frmModelos::SeleccionCambiada(int lista) {
    // Clearing the other lists below brings their own selection signals back here with nothing
    // selected. Moving from list 2 to list 4 sets the number to 4; the nested call for list 2 then
    // finds 4, not 2, and leaves it alone.
    if (lstModelo[lista]->selectedItems().isEmpty()) {
        if (listaSeleccionada_ == lista) listaSeleccionada_ = 0;
        return;
    }
    listaSeleccionada_ = lista;
    for (int i = 1; i <= 5; ++i)
        if (i != lista && lstModelo[i]) lstModelo[i]->clearSelection();
}

void frmModelos::CambioTiempo(int minutos) {
    Limites::PonerTiempo(ctx_.sesion, minutos);
    lblTiemComple->setText(Limites::TextoMinutos(minutos));
    // A bar reached by Tab keeps the focus for its arrow keys.
    if (!vsbTiempocomple->hasFocus()) cmdCopiar->setFocus();
}

void frmModelos::CambioPorcentaje(int porcentaje) {
    Sesion& p = ctx_.sesion;
    // The session holds one more than the percentage shown: 0 % is stored as 1, 5 % as 6 and 9 %
    // as 10. The label takes the one off again.
    p.porcenmax = porcentaje + 1;
    lblPorcenComple->setText(ConSigno(p.porcenmax - 1) + QLatin1Char('%'));
    if (!vsbPorcenerrorcomple->hasFocus()) cmdCopiar->setFocus();
}

void frmModelos::Copiar() {
    if (listaSeleccionada_ == 0) {
        ctx_.escritorio.Pitido();
        ctx_.escritorio.Mensaje(this, Escritorio::Icono::Advertencia, QStringLiteral("Modelo sin seleccionar"),
                                QStringLiteral("Selecciona un modelo."));
        cmdCopiar->setFocus();
        return;
    }
    const QListWidgetItem* linea = lstModelo[listaSeleccionada_]->selectedItems().value(0);
    ctx_.sesion.PonerEstadoPractica(QStringLiteral("C"), QStringLiteral("C"));
    Sesion& p = ctx_.sesion;
    p.complemen = true;
    // Works on a copy, so the list keeps its text. Each "&" is doubled for the session: "A & B"
    // becomes "A && B".
    p.textocomplementario = linea ? QString(linea->text()).replace(QLatin1Char('&'), QStringLiteral("&&")) : QString();
    accept();
}

bool frmModelos::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F1) {
        // Returning true ends the key here; otherwise it could travel up to a parent that is
        // filtered too and ask for help again.
        ayuda::DesdeF1(ctx_, this, tema::Complementarios, {this, ctx_.ventanas->Principal()});
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmModelos::done(int resultado) {
    // The list renamed its tab "Complemento" before opening this window.
    ctx_.sesion.DevolverRotuloLista();
    QDialog::done(resultado);
    // Comes last, once QDialog::done has hidden this window.
    ctx_.sesion.EnfocarContrasena();
}
