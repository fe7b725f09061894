#include "help/frmAcerca.h"

#include "history/Historial.h"
#include "platform/Contexto.h"
#include "platform/Escritorio.h"

#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QScreen>
#include <QPainter>

namespace {

// The texts drawn on the presentation, exposed too as the box's description.
const QString kTitulo = QStringLiteral("Pulsaria 2.0");
const QString kSubtitulo = QStringLiteral("Curso de Mecanografía");
const QString kPresentacion = QStringLiteral(
    "Treinta niveles de ejercicios y veintiocho pruebas de velocidad para escribir con todos los dedos, sin mirar "
    "el teclado.");

}  // namespace

frmAcerca::frmAcerca(Contexto& contexto, QWidget* padre) : QDialog(padre), ctx_(contexto) {
    setWindowTitle(QStringLiteral("Acerca del Curso de Mecanografía Pulsaria 2.0"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(471, 452);
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    // What is drawn rather than shown by a control, for a screen reader; and
    // how a student who cannot see it turns the course's own voice on.
    setAccessibleDescription(kTitulo + QStringLiteral(". ") + kSubtitulo + QStringLiteral(". ") + kPresentacion +
                             QStringLiteral(" Control + Alt + V enciende o apaga la voz del curso."));

    cmdPulsariaweb = new QPushButton(QString::fromLatin1(kDireccionWeb), this);
    cmdPulsariaweb->setToolTip(QStringLiteral("Acceso a la web de Pulsaria."));
    cmdPulsariaweb->setGeometry(105, 330, 260, 30);
    cmdPulsariaweb->setAutoDefault(false);
    connect(cmdPulsariaweb, &QPushButton::clicked, this, &frmAcerca::AbrirWeb);

    cmdAceptar = new QPushButton(QStringLiteral("ACEPTAR"), this);
    cmdAceptar->setGeometry(185, 370, 100, 32);
    cmdAceptar->setDefault(true);
    connect(cmdAceptar, &QPushButton::clicked, this, &QDialog::accept);  // Esc rejects, which closes too

    // The lower text: the working folder in use, cut in the middle when long
    // and whole in the tooltip.
    const QString carpeta = QDir::toNativeSeparators(ctx_.carpeta);
    lblCarpeta = new QLabel(this);
    lblCarpeta->setGeometry(10, 426, width() - 20, 20);
    lblCarpeta->setAlignment(Qt::AlignCenter);
    QFont letra(QStringLiteral("Liberation Sans"), 8);
    lblCarpeta->setFont(letra);
    const QString etiqueta = QStringLiteral("Carpeta de trabajo: ");
    const int ancho = lblCarpeta->width() - QFontMetrics(letra).horizontalAdvance(etiqueta) - 4;
    lblCarpeta->setText(etiqueta + QFontMetrics(letra).elidedText(carpeta, Qt::ElideMiddle, ancho));
    lblCarpeta->setToolTip(carpeta);

    // Above it, the classroom this folder is on a school's server.
    lblAula = new QLabel(this);
    lblAula->setGeometry(10, 406, width() - 20, 18);
    lblAula->setAlignment(Qt::AlignCenter);
    lblAula->setFont(letra);
    if (ctx_.historial) {
        const QString aula = ctx_.historial->TextoAula();
        lblAula->setText(QFontMetrics(letra).elidedText(aula, Qt::ElideMiddle, lblAula->width() - 4));
        lblAula->setToolTip(aula);
    } else {
        lblAula->hide();
    }
}

// A machine without a web browser says so; the box stays open either way.
void frmAcerca::AbrirWeb() {
    if (ctx_.escritorio.AbrirDireccion(QUrl(QString::fromLatin1(kDireccionWeb)))) return;
    ctx_.escritorio.Pitido();
    ctx_.escritorio.Mensaje(this, Escritorio::Icono::Advertencia, QStringLiteral("Web de Pulsaria"),
                            QStringLiteral("No se ha podido abrir la web de Pulsaria: este equipo no tiene "
                                           "ningún navegador web preparado.\n\nLa dirección de la web es %1")
                                .arg(QString::fromLatin1(kDireccionWeb)));
}

void frmAcerca::done(int resultado) {
    ctx_.sesion.MostrarEnReposo();
    QDialog::done(resultado);
}

// The presentation: drawn here rather than shipped as a picture.
void frmAcerca::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fondo(0, 0, 0, height());
    fondo.setColorAt(0, QColor(255, 224, 176));
    fondo.setColorAt(1, QColor(255, 192, 128));
    p.fillRect(rect(), fondo);

    // A small keyboard as the emblem.
    const QColor dedos[] = {QColor(128, 128, 0), QColor(0, 192, 0), QColor(255, 255, 0), QColor(0, 0, 255)};
    for (int fila = 0; fila < 3; ++fila)
        for (int i = 0; i < 10; ++i) {
            const QRectF tecla(88 + fila * 10 + i * 29, 40 + fila * 29, 25, 25);
            const int dedo = i < 4 ? i : (i < 6 ? 3 : 9 - i);
            p.setPen(QPen(QColor(255, 255, 0), 2));
            p.setBrush(dedos[std::clamp(dedo, 0, 3)]);
            p.drawRoundedRect(tecla, 4, 4);
        }

    QFont titulo(QStringLiteral("Liberation Serif"), 26, QFont::Bold);
    p.setFont(titulo);
    p.setPen(QColor(0, 0, 128));
    p.drawText(QRect(0, 140, width(), 50), Qt::AlignCenter, kTitulo);
    QFont sub(QStringLiteral("Liberation Sans"), 13, QFont::Bold);
    p.setFont(sub);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 190, width(), 30), Qt::AlignCenter, kSubtitulo);
    QFont texto(QStringLiteral("Liberation Sans"), 10);
    p.setFont(texto);
    p.drawText(QRect(40, 230, width() - 80, 90), Qt::AlignCenter | Qt::TextWordWrap, kPresentacion);
}
