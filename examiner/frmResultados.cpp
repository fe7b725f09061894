#include "examiner/frmResultados.h"

#include "course/frmMecanografia.h"
#include "examiner/CaraDibujada.h"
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

const QString kFelicitacion = QStringLiteral(
    "¡Muy bien! Ya has realizado la primera parte de este curso. Ahora viene la segunda parte: las pruebas de "
    "velocidad. Ya sabes que lo más importante es no cometer muchos errores. Aunque vayas mal en la prueba, debes "
    "componer todo el texto de la misma, y repetirla las veces que sea necesario. Acude a la 'Ayuda' y pulsa en la "
    "opción 'Pruebas de velocidad' de la ficha 'Índice' para más detalles; pero antes debes salir de Pulsaria y "
    "volver a ejecutar el programa. ¡Adelante!");

}  // namespace

frmResultados::frmResultados(Contexto& contexto, QWidget* padre) : QDialog(padre), ctx_(contexto) {
    crearControles();
    Abrir();
}

void frmResultados::crearControles() {
    setWindowTitle(QStringLiteral("Examinador"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Tw(7500), Tw(6600));
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, kNaranjaClaro);
    setPalette(fondo);

    const QFont normal = FuenteSans(9), grande = FuenteSans(14), fija = [] {
        QFont f(QStringLiteral("Liberation Mono"));
        f.setPixelSize(12);
        f.setBold(true);
        return f;
    }();
    auto insignia = [&](const QString& t) {
        QLabel* l = Rotulo(this, t, RectTw(150, 120, 4200, 330), FuenteSans(10));
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QColor(0, 0, 128));
        p.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(p);
        l->hide();
        return l;
    };
    Label19 = insignia(QStringLiteral(" MODO CURSO"));
    Label15 = insignia(QStringLiteral(" EJERCICIO DE PRÁCTICA"));
    Label13 = insignia(QStringLiteral(" EJERCICIO PERSONALIZADO"));
    Label18 = insignia(QStringLiteral(" EJERCICIO COMPLEMENTARIO"));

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
    lblNivelE = Rotulo(this, QString(), RectTw(1050, y, 600, 300), normal);
    Rotulo(this, QStringLiteral("Nivel:"), RectTw(150, y, 900, 300), normal);
    Rotulo(this, QStringLiteral("Ejercicio:"), RectTw(1800, y, 1050, 300), normal);
    lblEjercicioE = Rotulo(this, QString(), RectTw(2850, y, 600, 300), normal);
    y += 360;
    lblNosuperado = Rotulo(this, QStringLiteral("Ejercicio no superado"), RectTw(150, y, 7200, 420), grande, Qt::AlignCenter);
    lblSuperado = Rotulo(this, QStringLiteral("¡Ejercicio superado!"), RectTw(150, y, 7200, 420), grande, Qt::AlignCenter);
    QPalette rojo = lblNosuperado->palette();
    rojo.setColor(QPalette::WindowText, QColor(192, 0, 0));
    lblNosuperado->setPalette(rojo);
    QPalette azul = lblSuperado->palette();
    azul.setColor(QPalette::WindowText, QColor(0, 0, 192));
    lblSuperado->setPalette(azul);
    y += 480;
    lblCadena = Rotulo(this, QString(), RectTw(150, y, 7200, 330), fija, Qt::AlignCenter);
    lblCadena->setAutoFillBackground(true);
    QPalette amarillo = lblCadena->palette();
    amarillo.setColor(QPalette::Window, QColor(255, 255, 128));
    lblCadena->setPalette(amarillo);
    y += 420;
    Label7 = fila(QStringLiteral("Pulsaciones:"));
    Label16 = fila(QStringLiteral("Fecha:"));
    Label8 = fila(QStringLiteral("Tiempo empleado:"));
    Label21 = fila(QStringLiteral("Tiempo requerido"));
    Label9 = fila(QStringLiteral("Pulsaciones por minuto:"));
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
    connect(picAyuda, &QPushButton::clicked, this,
            [this] { ayuda::DesdeIcono(ctx_, this, picAyuda, tema::Examinador, cmdImprimir); });

    tmrSuperado1.setInterval(500);
    tmrSuperado2.setInterval(500);
    connect(&tmrSuperado1, &QTimer::timeout, this, &frmResultados::EncenderSuperado);
    connect(&tmrSuperado2, &QTimer::timeout, this, &frmResultados::ApagarSuperado);
}

void frmResultados::Abrir() {
    frmMecanografia& p = *ctx_.principal;
    parpadeos = 0;
    Label19->show();
    lblSuperado->hide();
    Picture1->show();
    p.VaciarErrorEnCurso();

    c_ = Calificar(p.pulsatotal, p.errores, p.tiempotot, p.tiempomax, p.porcenmax);
    lblNombreE->setText(p.nombreyape);
    lblNivelE->setText(QString::number(p.nivel));
    lblEjercicioE->setText(QString::number(p.ejercicio));
    lblCadena->setText(p.cadena);
    Label7->setText(ConSigno(p.pulsatotal) + QStringLiteral(" pulsaciones"));
    Label16->setText(TextoFecha(ctx_.escritorio.Hoy()));
    Label8->setText(ConSigno(c_.minutos) + QStringLiteral(" min.") + ConSigno(c_.segundos) + QStringLiteral(" seg."));
    Label21->setText(ConSigno(p.tiempomax) + (p.tiempomax == 1 ? QStringLiteral(" minuto") : QStringLiteral(" minutos")));
    Label9->setText(ConSigno(c_.ppm));
    Label2->setText(p.errores == 1 ? QStringLiteral("1 error") : ConSigno(p.errores) + QStringLiteral(" errores"));
    shpError->resize(Tw(std::min(c_.porcenError, 100) * 50), shpError->height());
    Label3->setText(ConSigno(c_.porcenError) + QLatin1Char('%'));
    Label10->setText(ConSigno(c_.precision) + QLatin1Char('%'));
    Label23->setText(ConSigno(p.porcenmax - 1) + QLatin1Char('%'));

    QLabel* insignia = nullptr;
    if (p.personal) {
        lblNivelE->setText(QStringLiteral("P"));
        lblEjercicioE->setText(QStringLiteral("P"));
        insignia = Label13;
    } else if (p.complemen) {
        lblNivelE->setText(QStringLiteral("C"));
        lblEjercicioE->setText(QStringLiteral("C"));
        insignia = Label18;
    } else if (p.PracticaVisible()) {
        insignia = Label15;
    }
    if (insignia) {
        Label19->hide();
        insignia->show();
    }

    if (c_.superado) {
        tmrSuperado1.start();
        lblNosuperado->hide();
        Picture1->hide();
        if (c_.cara == Calificacion::Cara::Risuena) Picture3->show();
        else if (c_.cara == Calificacion::Cara::Sonriente) Picture2->show();
        p.sonido = 2;
        p.SubrutinaSonidos();
    }
    AnotarEnHistorial();
}

// Every graded exercise goes into the history, whatever its mode.
void frmResultados::AnotarEnHistorial() {
    const frmMecanografia& p = *ctx_.principal;
    ResultadoHistorial r;
    if (p.personal)
        r.Modo = ModoResultado::Personalizado;
    else if (p.complemen)
        r.Modo = ModoResultado::Complementario;
    else if (p.PracticaVisible())
        r.Modo = ModoResultado::Practica;
    if (!p.personal && !p.complemen) {
        r.Nivel = p.nivel;
        r.Ejercicio = p.ejercicio;
    }
    r.Pulsaciones = p.pulsatotal;
    r.Errores = p.errores;
    r.Teclas = p.DetalleTecleo();
    AvisoHistorial::AnotarCalificado(ctx_, ctx_.principal, r, c_);
}

void frmResultados::EncenderSuperado() {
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

void frmResultados::ApagarSuperado() {
    lblSuperado->hide();
    if (c_.porcenError < 3) {
        Picture2->show();
        Picture3->hide();
    }
    tmrSuperado2.stop();
    tmrSuperado1.start();
}

void frmResultados::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F1) {  // F1 opens the help without the sound
        ayuda::DesdeF1(ctx_, this, tema::Examinador, {this, ctx_.principal});
        return;
    }
    QDialog::keyPressEvent(evento);
}

void frmResultados::done(int resultado) {
    tmrSuperado1.stop();
    tmrSuperado2.stop();
    QDialog::done(resultado);
    if (!cerrado_) {
        cerrado_ = true;
        Cerrar();
    }
}

// Closing, by any means: the main window is made ready for what comes next.
void frmResultados::Cerrar() {
    frmMecanografia& p = *ctx_.principal;
    ctx_.escritorio.VaciarPortapapeles();
    p.ReiniciarContadores();
    p.segundosbarra = p.tiempomax * 60;
    p.PonerBarras();
    p.sonido = 0;

    if (p.PracticaVisible() || p.personal || p.complemen) {
        // Practice: nothing is stored and the student's work ends.
        p.MostrarModo(frmMecanografia::Modo::Curso);
        p.personal = p.complemen = false;
        p.BloqueoTexto = true;
        p.HabilitarCaja(false);
        p.menterminado = false;
        p.nivel = p.ejercicio = 1;
        p.PararReloj();
        p.nombreyape.clear();
        p.PrevisualizarTeclas(true);
        p.Textos();
        return;
    }
    p.PrevisualizarTeclas(true);
    p.BloquearCaja(false);
    if (c_.superado) p.superada = true;
    if (p.superada && p.nivel == 30 && p.ejercicio == 3) {
        p.pruebavel = 1;
        if (ctx_.lista) ctx_.lista->GrabarProgreso(CambioProgreso{{}, {}, 1});
        ctx_.escritorio.Pitido();
        ctx_.escritorio.Mensaje(this, Escritorio::Icono::Informacion, QStringLiteral("Enhorabuena, ") + p.Nombre,
                                kFelicitacion);
        ctx_.escritorio.TerminarPrograma();
        return;
    }
    p.Textos();
}

