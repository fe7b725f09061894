/*
 * Shows a diploma for the session's student and lets it be printed. The sheet is a widget of its
 * own that paints the frame, texts and seal, with read-only boxes on top for the name, surnames
 * and date; the surrounding window fills those boxes and adds the buttons. Only the sheet is
 * handed to the printer. The count of completed prints controls closing: with none, closeEvent
 * asks before letting the window go, and after the third the window closes by itself.
 */
#include "examiner/frmDiploma.h"

#include "platform/Contexto.h"
#include "platform/Escritorio.h"
#include "platform/Estilo.h"
#include "platform/Fechas.h"
#include "speedtest/VentanaPruebas.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace {

using namespace estilo;

const QColor kPergamino(255, 250, 232);
const QColor kOro(190, 150, 40);
const QColor kTinta(0, 0, 128);

// Makes a box that only displays text: it cannot be edited, takes no focus and opens no context
// menu, so it looks like part of the sheet.
QLineEdit* Caja(QWidget* padre, QRect r, Qt::Alignment alineacion) {
    auto* c = new QLineEdit(padre);
    c->setGeometry(r);
    c->setReadOnly(true);
    c->setFrame(false);
    c->setFocusPolicy(Qt::NoFocus);
    c->setContextMenuPolicy(Qt::NoContextMenu);
    // MS Sans Serif 18 in pixels, so that paper shows it as the screen does.
    QFont fuente = FuenteSans(18);
    fuente.setPixelSize(24);
    c->setFont(fuente);
    c->setAlignment(alineacion);
    Colores(c, QPalette::Base, QColor(192, 224, 255), QPalette::Text, kTinta);
    return c;
}

}  // namespace

LaminaDiploma::LaminaDiploma(QWidget* padre) : QWidget(padre) {
    // The painting and the box positions share the same fixed units, so moving a box means moving
    // the words painted around it, such as those in front of the date.
    setFixedSize(kAncho, kAlto);
    txtCajaNombre = Caja(this, QRect(150, 118, 408, 34), Qt::AlignLeft | Qt::AlignVCenter);
    txtCajaApellidos = Caja(this, QRect(150, 158, 408, 34), Qt::AlignLeft | Qt::AlignVCenter);
    txtCajaFecha = Caja(this, QRect(318, 316, 170, 34), Qt::AlignCenter);
}

// Everything is drawn with vectors and text, so the printer renders it at its
// own resolution.
void LaminaDiploma::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Drawn on the sheet's 100 % units, shown at any zoom.
    p.scale(width() / qreal(kAncho), height() / qreal(kAlto));
    const QRectF todo(0, 0, kAncho, kAlto);
    p.fillRect(todo, kPergamino);

    // Frame: a broad blue border with a thin gold rule inside it.
    p.setPen(QPen(kTinta, 10, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    // A pen is centred on its line, so the 10-unit border is inset by 5 to fall wholly inside the
    // sheet.
    p.drawRect(todo.adjusted(5, 5, -5, -5));
    p.setPen(QPen(kOro, 2));
    // The 54 units left at each side make room for the columns of letters, which occupy 12 to 48
    // from either edge.
    p.drawRect(todo.adjusted(54, 16, -54, -16));
    p.setPen(QPen(kOro, 1));
    p.drawRect(todo.adjusted(58, 20, -58, -20));

    // The product's name down both side borders, one letter under another.
    const QString nombre = QStringLiteral("PULSARIA");
    QFont lateral(QStringLiteral("Liberation Serif"));
    lateral.setPixelSize(30);
    lateral.setBold(true);
    p.setFont(lateral);
    p.setPen(kTinta);
    // The height less a margin of 20 at top and bottom is shared equally among the letters.
    // Dividing by a qreal keeps the fraction, so the last cell ends exactly at the lower margin.
    const qreal paso = (kAlto - 40) / qreal(nombre.size());
    for (int i = 0; i < nombre.size(); ++i) {
        const QRectF izquierda(12, 20 + i * paso, 36, paso), derecha(kAncho - 48, 20 + i * paso, 36, paso);
        p.drawText(izquierda, Qt::AlignCenter, nombre.at(i));
        p.drawText(derecha, Qt::AlignCenter, nombre.at(i));
    }

    // The logo: a key cap with a "P", then the name in large italics.
    const QRectF tecla(150, 32, 52, 52);
    p.setPen(QPen(kTinta, 2));
    p.setBrush(QColor(255, 255, 128));
    p.drawRoundedRect(tecla, 8, 8);
    QFont letraTecla(QStringLiteral("Liberation Sans"));
    letraTecla.setPixelSize(32);
    letraTecla.setBold(true);
    p.setFont(letraTecla);
    p.drawText(tecla, Qt::AlignCenter, QStringLiteral("P"));
    QFont logo(QStringLiteral("Liberation Serif"));
    logo.setPixelSize(50);
    logo.setBold(true);
    logo.setItalic(true);
    p.setFont(logo);
    p.setPen(kTinta);
    p.drawText(QRectF(214, 24, 260, 66), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Pulsaria"));
    QFont texto(QStringLiteral("Liberation Serif"));
    texto.setPixelSize(19);
    texto.setItalic(true);
    p.setFont(texto);
    p.setPen(Qt::black);
    p.drawText(QRectF(440, 48, 140, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("hace constar que"));

    // The record does not say whether the student is a man or a woman.
    QFont don(QStringLiteral("Liberation Serif"));
    don.setPixelSize(24);
    don.setBold(true);
    p.setFont(don);
    p.drawText(QRectF(62, 118, 84, 34), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("D./D.ª"));

    // The certifying sentence, ending in front of the date box.
    p.setFont(texto);
    p.drawText(QRectF(80, 204, kAncho - 160, 104), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("ha llevado a término, con constancia y buen hacer, todos los ejercicios y las "
                              "28 pruebas de velocidad del Curso de Mecanografía Pulsaria 2.0, y por ello se le "
                              "concede el presente diploma"));
    p.drawText(QRectF(150, 316, 160, 34), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("en el día"));

    // A seal in the lower right corner.
    const QPointF centro(520, 352);
    p.setPen(QPen(kOro, 2));
    p.setBrush(QColor(255, 224, 128));
    // Two circles with the same centre, of radius 22 and 17, make the rim; the letter is centred
    // in the 44-unit square around the larger one.
    p.drawEllipse(centro, 22, 22);
    p.setPen(QPen(kOro, 1));
    p.drawEllipse(centro, 17, 17);
    QFont sello(QStringLiteral("Liberation Serif"));
    sello.setPixelSize(18);
    sello.setBold(true);
    p.setFont(sello);
    p.setPen(kTinta);
    p.drawText(QRectF(centro.x() - 22, centro.y() - 22, 44, 44), Qt::AlignCenter, QStringLiteral("P"));
}

frmDiploma::frmDiploma(Contexto& contexto, QWidget* padre, VentanaPruebas* pruebas)
    : QDialog(padre), ctx_(contexto), pruebas_(pruebas) {
    setWindowTitle(QStringLiteral("Diploma"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The extra 24 units of width leave 12 on each side of the sheet, and the extra 72 of height
    // hold the upper margin and the row of buttons.
    setFixedSize(LaminaDiploma::kAncho + 24, LaminaDiploma::kAlto + 72);
    // primaryScreen() returns null when there is no screen, and then the window keeps its default
    // position.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    setAutoFillBackground(true);
    Colores(this, QPalette::Window, kNaranjaClaro, QPalette::WindowText, Qt::black);

    picDiploma = new LaminaDiploma(this);
    picDiploma->move(12, 12);
    // These point to the sheet's own boxes, so text set through the window appears on the sheet
    // and on paper.
    txtCajaNombre = picDiploma->txtCajaNombre;
    txtCajaApellidos = picDiploma->txtCajaApellidos;
    txtCajaFecha = picDiploma->txtCajaFecha;

    cmdAceptar = new QPushButton(QStringLiteral("ACEPTAR"), this);
    // The buttons are 150 wide and start 170 left and 20 right of the middle, which leaves a gap
    // of 40 centred in the window.
    cmdAceptar->setGeometry(width() / 2 - 170, LaminaDiploma::kAlto + 26, 150, 34);
    cmdAceptar->setDefault(true);
    cmdImprimir = new QPushButton(QStringLiteral("IMPRIMIR"), this);
    cmdImprimir->setGeometry(width() / 2 + 20, LaminaDiploma::kAlto + 26, 150, 34);
    cmdImprimir->setAutoDefault(false);
    connect(cmdAceptar, &QPushButton::clicked, this, [this] {
        // ACEPTAR goes through close() so that closeEvent decides; with the flag off, the question
        // is asked unless something has been printed.
        cerrarSinPreguntar = false;
        close();
    });
    connect(cmdImprimir, &QPushButton::clicked, this, &frmDiploma::Imprimir);

    const Sesion& p = ctx_.sesion;
    impresiones = 0;
    // The boxes are filled once, here, so a later change in the session does not reach an open
    // diploma.
    txtCajaNombre->setText(p.Nombre);
    txtCajaApellidos->setText(p.DiploApellidos);
    txtCajaFecha->setText(TextoFecha(ctx_.escritorio.Hoy()));
}

void frmDiploma::Imprimir() {
    if (!ctx_.escritorio.ImprimirLamina(*picDiploma)) return;  // the printer dialog was cancelled
    // Only completed prints are counted, so cancelling the printer dialog uses up none of the
    // three.
    if (++impresiones >= 3) {
        cerrarSinPreguntar = true;
        close();
    }
}

// Esc answers as ACEPTAR does (a plain reject would skip the question).
void frmDiploma::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape) {
        cmdAceptar->click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void frmDiploma::closeEvent(QCloseEvent* evento) {
    // One completed print is enough to leave without the question.
    if (cerrarSinPreguntar || impresiones > 0) {
        QDialog::closeEvent(evento);
        return;
    }
    ctx_.escritorio.Pitido();
    // Yes lets the window close. No ignores the event, which keeps the diploma open and still
    // printable.
    if (ctx_.escritorio.Pregunta(this, ctx_.sesion.Nombre + QStringLiteral("..."),
                                 QStringLiteral("¿Quieres salir sin imprimir el diploma?"))) {
        QDialog::closeEvent(evento);
        return;
    }
    evento->ignore();
    // pruebas_ may be null, and then there is no tests window to put back at rest.
    if (pruebas_) pruebas_->MostrarEnReposo();
}
