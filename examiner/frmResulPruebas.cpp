#include "examiner/frmResulPruebas.h"

#include "content/Contenido.h"
#include "course/frmMecanografia.h"
#include "examiner/CaraDibujada.h"
#include "examiner/frmDiploma.h"
#include "help/AyudaContextual.h"
#include "help/TemasAyuda.h"
#include "history/AvisoHistorial.h"
#include "platform/Contexto.h"
#include "platform/Escritorio.h"
#include "platform/Estilo.h"
#include "platform/Fechas.h"
#include "platform/Iconos.h"
#include "platform/Numeros.h"
#include "platform/Twips.h"
#include "registry/frmLista.h"
#include "sound/EsquemaSonidos.h"
#include "speedtest/frmPruebas.h"

#include <QKeyEvent>

namespace {

using namespace estilo;

QLabel* Rotulo(QWidget* padre, const QString& texto, QRect r, const QFont& fuente,
               Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = new QLabel(texto, padre);
    l->setGeometry(r);
    l->setFont(fuente);
    l->setAlignment(alineacion);
    l->setTextFormat(Qt::PlainText);
    return l;
}

void Letra(QLabel* l, const QColor& color) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
}

}  // namespace

frmResulPruebas::frmResulPruebas(Contexto& contexto, frmPruebas& pruebas)
    : QDialog(&pruebas), ctx_(contexto), pruebas_(pruebas) {
    crearControles();
    Abrir();
}

void frmResulPruebas::crearControles() {
    setWindowTitle(QStringLiteral("Examinador"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Tw(7500), Tw(6600));
    setAutoFillBackground(true);
    Colores(this, QPalette::Window, kNaranjaClaro, QPalette::WindowText, Qt::black);

    const QFont normal = FuenteSans(9), grande = FuenteSans(14);
    auto insignia = [&](const QString& t) {
        QLabel* l = Rotulo(this, t, RectTw(150, 120, 4200, 330), FuenteSans(10));
        l->setAutoFillBackground(true);
        Colores(l, QPalette::Window, kAzulOscuro, QPalette::WindowText, Qt::white);
        l->hide();
        return l;
    };
    Label19 = insignia(QStringLiteral(" MODO CURSO"));
    Label15 = insignia(QStringLiteral(" PRUEBA DE PRÁCTICA"));

    Picture1 = new CaraDibujada(this, CaraDibujada::Gesto::Neutro);
    Picture2 = new CaraDibujada(this, CaraDibujada::Gesto::Sonriente);
    Picture3 = new CaraDibujada(this, CaraDibujada::Gesto::Risueno);
    for (QWidget* c : {static_cast<QWidget*>(Picture1), static_cast<QWidget*>(Picture2), static_cast<QWidget*>(Picture3)}) {
        c->move(Tw(6750), Tw(90));
        c->hide();
    }

    int y = 600;
    auto fila = [&](const QString& rotulo, int ancho = 2700) {
        if (!rotulo.isEmpty()) Rotulo(this, rotulo, RectTw(150, y, ancho, 300), normal);
        QLabel* valor = Rotulo(this, QString(), RectTw(150 + ancho, y, 7200 - ancho - 150, 300), normal);
        y += 330;
        return valor;
    };
    lblNombreE = fila(QStringLiteral("Alumno:"), 900);
    lblPruebaE = fila(QStringLiteral("Prueba:"), 900);
    y += 30;
    lblNosuperado = Rotulo(this, QStringLiteral("Prueba no superada"), RectTw(150, y, 7200, 420), grande, Qt::AlignCenter);
    lblSuperado = Rotulo(this, QStringLiteral("¡Prueba superada!"), RectTw(150, y, 7200, 420), grande, Qt::AlignCenter);
    Letra(lblNosuperado, QColor(192, 0, 0));
    Letra(lblSuperado, QColor(0, 0, 192));
    y += 480;
    lblTemaE = Rotulo(this, QString(), RectTw(150, y, 7200, 330), FuenteSans(10), Qt::AlignCenter);
    Letra(lblTemaE, Qt::blue);
    y += 420;
    Label7 = fila(QStringLiteral("Pulsaciones:"));
    Label16 = fila(QStringLiteral("Fecha:"));
    Label8 = fila(QStringLiteral("Tiempo empleado:"));
    Label9 = fila(QStringLiteral("Pulsaciones por minuto:"));
    Label13 = fila(QStringLiteral("PPM requeridas"));
    Label2 = fila(QString());
    shpPulsa = new Forma(this, Qt::blue, QColor(), 0, 0);
    shpPulsa->setGeometry(RectTw(150, y, 4995, 225));
    shpError = new Forma(this, Qt::red, QColor(), 0, 0);
    shpError->setGeometry(RectTw(150, y, 0, 225));
    Label3 = Rotulo(this, QString(), RectTw(5250, y - 30, 1200, 300), normal);
    y += 330;
    Label10 = fila(QStringLiteral("Precisión:"));
    Label23 = fila(QStringLiteral("Porcentaje máximo de error requerido:"), 3900);

    cmdAceptar = new QPushButton(QStringLiteral("ACEPTAR"), this);
    cmdAceptar->setGeometry(RectTw(1500, 5850, 1650, 450));
    cmdAceptar->setDefault(true);
    connect(cmdAceptar, &QPushButton::clicked, this, &QDialog::accept);
    cmdImprimir = new QPushButton(QStringLiteral("IMPRIMIR"), this);
    cmdImprimir->setGeometry(RectTw(3450, 5850, 1650, 450));
    cmdImprimir->setAutoDefault(false);
    connect(cmdImprimir, &QPushButton::clicked, this, [this] { ctx_.escritorio.ImprimirVentana(*this); });
    picAyuda = new QPushButton(this);
    ayuda::PrepararIcono(picAyuda, 28);
    picAyuda->setGeometry(RectTw(6750, 5850, 450, 450));
    connect(picAyuda, &QPushButton::clicked, this, [this] {
        ayuda::DesdeIcono(ctx_, this, picAyuda, tema::Examinador, cmdImprimir);
    });

    tmrSuperado1.setInterval(500);
    tmrSuperado2.setInterval(500);
    connect(&tmrSuperado1, &QTimer::timeout, this, &frmResulPruebas::EncenderSuperado);
    connect(&tmrSuperado2, &QTimer::timeout, this, &frmResulPruebas::ApagarSuperado);
}

void frmResulPruebas::Abrir() {
    frmMecanografia& p = *ctx_.principal;
    parpadeos = 0;
    Label19->show();
    lblSuperado->hide();
    Picture1->show();
    pruebas_.MostrarPrimeraPagina();

    const frmPruebas& t = pruebas_;
    c_ = CalificarPrueba(t.pulsatotalP, t.erroresP, t.tiempototP, t.mediaalumno, t.mediaexigida, t.porcenmaxP);
    lblNombreE->setText(p.nombreyape);
    lblPruebaE->setText(QString::number(p.pruebavel));
    if (p.pruebavel >= 1 && p.pruebavel <= Contenido::kPruebas) lblTemaE->setText(Contenido::TemaPrueba(p.pruebavel));
    Label7->setText(ConSigno(t.pulsatotalP) + QStringLiteral(" pulsaciones"));
    Label16->setText(TextoFecha(ctx_.escritorio.Hoy()));
    Label8->setText(ConSigno(c_.minutos) + QStringLiteral(" min.") + ConSigno(c_.segundos) + QStringLiteral(" seg."));
    Label9->setText(ConSigno(t.mediaalumno));
    Label13->setText(ConSigno(t.mediaexigida + 1));
    Label2->setText(t.erroresP == 1 ? QStringLiteral("1 error") : ConSigno(t.erroresP) + QStringLiteral(" errores"));
    shpError->resize(Tw(std::min(c_.porcenError, 100) * 50), shpError->height());
    Label3->setText(ConSigno(c_.porcenError) + QLatin1Char('%'));
    Label10->setText(ConSigno(c_.precision) + QLatin1Char('%'));
    Label23->setText(ConSigno(t.porcenmaxP - 1) + QLatin1Char('%'));
    if (pruebas_.PracticaVisible()) {
        Label19->hide();
        Label15->show();
    }

    if (c_.superado) {
        tmrSuperado1.start();
        lblNosuperado->hide();
        Picture1->hide();
        if (c_.cara == Calificacion::Cara::Risuena) Picture3->show();
        else if (c_.cara == Calificacion::Cara::Sonriente) Picture2->show();
        p.sonido = 2;
        pruebas_.superadaP = true;
        p.SubrutinaSonidos();
    }
    AnotarEnHistorial();
}

// Every graded test goes into the history, course or practice.
void frmResulPruebas::AnotarEnHistorial() {
    ResultadoHistorial r;
    r.Modo = pruebas_.PracticaVisible() ? ModoResultado::PruebaPractica : ModoResultado::PruebaCurso;
    r.Prueba = ctx_.principal->pruebavel;
    r.Pulsaciones = pruebas_.pulsatotalP;
    r.Errores = pruebas_.erroresP;
    r.Teclas = pruebas_.Motor().Detalle();
    AvisoHistorial::AnotarCalificado(ctx_, &pruebas_, r, c_);
}

void frmResulPruebas::EncenderSuperado() {
    ++parpadeos;
    lblSuperado->show();
    if (c_.porcenError < 3) {
        Picture3->show();
        Picture2->hide();
    }
    tmrSuperado1.stop();
    if (parpadeos >= 5) {
        tmrSuperado2.stop();
        return;
    }
    tmrSuperado2.start();
}

void frmResulPruebas::ApagarSuperado() {
    lblSuperado->hide();
    if (c_.porcenError < 3) {
        Picture2->show();
        Picture3->hide();
    }
    tmrSuperado2.stop();
    tmrSuperado1.start();
}

void frmResulPruebas::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F1) {  // F1 opens the help without the sound
        ayuda::DesdeF1(ctx_, this, tema::Examinador, {this, &pruebas_});
        return;
    }
    QDialog::keyPressEvent(evento);
}

void frmResulPruebas::done(int resultado) {
    tmrSuperado1.stop();
    tmrSuperado2.stop();
    QDialog::done(resultado);
    if (!cerrado_) {
        cerrado_ = true;
        Cerrar();
    }
}

// Closing, by any means: a passed course test moves the student on.
void frmResulPruebas::Cerrar() {
    frmMecanografia& p = *ctx_.principal;
    ctx_.escritorio.VaciarPortapapeles();
    pruebas_.VaciarErrorEnCurso();
    if (pruebas_.PracticaVisible() || !pruebas_.superadaP) return;
    if (p.pruebavel == Contenido::kPruebas) {
        if (ctx_.lista) ctx_.lista->MostrarCursoCompletado();
        frmDiploma diploma(ctx_, &pruebas_, &pruebas_);
        ctx_.escritorio.EjecutarModal(diploma);
    }
    ++p.pruebavel;
    if (ctx_.lista) ctx_.lista->GrabarProgreso(CambioProgreso{{}, {}, p.pruebavel});
}
