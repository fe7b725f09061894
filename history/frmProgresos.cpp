/*
 * Shows a student's results as a chart of speed and precision, a heat map of errors per key and a
 * list of the weakest keys, and can start a practice on those. The constructor builds the controls
 * and then calls Cargar, which reads the history once and fills them. teclas_ feeds the heat map,
 * the weak-key label and PracticarTeclasDebiles, so all three rest on the same figures. That last
 * method writes the exercise into the session and closes with accept, while CERRAR closes with
 * reject.
 */
#include "history/frmProgresos.h"

#include "course/ReglasCurso.h"
#include "help/AyudaContextual.h"
#include "help/TemasAyuda.h"
#include "history/LineaTeclasDebiles.h"
#include "history/MapaCalor.h"
#include "platform/Contexto.h"
#include "platform/Escala.h"
#include "session/Ventanas.h"
#include "platform/Escritorio.h"
#include "platform/Estilo.h"
#include "platform/Twips.h"

#include <QChart>
#include <QChartView>
#include <algorithm>
#include <QKeyEvent>
#include <QLineSeries>
#include <QLegend>
#include <QValueAxis>
#include <cmath>

namespace {

// The level whose keys a student has been taught: all of them in the speed tests.
int NivelEnsenado(const FichaAlumno& f) {
    // A card for which Danada() holds counts as level 1, and its stage is not consulted.
    if (f.Danada()) return 1;
    return f.Prueba() >= 1 ? 30 : f.Nivel();
}

// A long history drawn as at most `maximo` points, each the average of a run
// of neighbouring results: a chart a few hundred pixels wide shows no more,
// and thousands of points would make it slow to draw.
QList<QPointF> Reducir(const QList<QPointF>& puntos, int maximo) {
    // Past this return there are more points than `maximo`, so every run below holds at least one
    // and its length is never a zero divisor.
    if (puntos.size() <= maximo) return puntos;
    QList<QPointF> reducidos;
    reducidos.reserve(maximo);
    for (int i = 0; i < maximo; ++i) {
        // Multiplying before dividing spreads the remainder: 10 points in 4 runs are cut at 0, 2,
        // 5, 7 and 10. The x is averaged too, which puts each point in the middle of its run.
        const qsizetype desde = puntos.size() * i / maximo, hasta = puntos.size() * (i + 1) / maximo;
        QPointF suma;
        for (qsizetype k = desde; k < hasta; ++k) suma += puntos[k];
        reducidos.append(suma / double(hasta - desde));
    }
    return reducidos;
}

// The smallest of 1, 2, 5, 10, 20, 50... times `unidad` that is at least `minimo`.
int PasoRedondo(int minimo, int unidad = 1) {
    // escala grows tenfold once 1, 2 and 5 times it have been tried. For `minimo` 3 the answer is
    // 5; with `unidad` 50, 60 gives 100 and 120 gives 250.
    for (int escala = unidad;; escala *= 10)
        for (int factor : {1, 2, 5})
            if (factor * escala >= minimo) return factor * escala;
}

}  // namespace

frmProgresos::frmProgresos(Contexto& contexto, QWidget* padre, int orden, const FichaAlumno& ficha)
    : QDialog(padre), ctx_(contexto), orden_(orden), ficha_(ficha) {
    // Cargar writes to the widgets and axes made here, so this has to come first.
    crearControles();
    Cargar();
}

void frmProgresos::crearControles() {
    using namespace estilo;
    setWindowTitle(QStringLiteral("Mis progresos"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Tw(9000), Tw(9360));
    setAutoFillBackground(true);
    Colores(this, QPalette::Window, QColor(255, 224, 176), QPalette::WindowText, Qt::black);

    lblAlumno = new QLabel(this);
    lblAlumno->setGeometry(RectTw(240, 120, 8520, 420));
    lblAlumno->setFont(FuenteSans(14));
    // Plain text shows a name as typed, even with a "<" in it, instead of reading it as markup.
    lblAlumno->setTextFormat(Qt::PlainText);

    auto* grafico = new QChart;
    grafico->setBackgroundRoundness(4);
    grafico->legend()->setAlignment(Qt::AlignBottom);
    grafico->setMargins(QMargins(4, 4, 4, 4));
    serVelocidad = new QLineSeries;
    serVelocidad->setName(QStringLiteral("Pulsaciones por minuto"));
    serVelocidad->setPen(QPen(QColor(0, 0, 192), 2));
    serPrecision = new QLineSeries;
    serPrecision->setName(QStringLiteral("Precisión (%)"));
    serPrecision->setPen(QPen(QColor(0, 144, 0), 2));
    grafico->addSeries(serVelocidad);
    grafico->addSeries(serPrecision);
    auto* ejeX = new QValueAxis;
    ejeX->setLabelFormat(QStringLiteral("%d"));
    ejeX->setTickType(QValueAxis::TicksDynamic);
    ejeX->setTitleText(QStringLiteral("Ejercicios y pruebas del curso, del primero al último"));
    auto* ejePpm = new QValueAxis;
    ejePpm->setLabelFormat(QStringLiteral("%d"));
    ejePpm->setTickType(QValueAxis::TicksDynamic);
    ejePpm->setTitleText(QStringLiteral("Pulsaciones/min"));
    ejePpm->setTitleBrush(QColor(0, 0, 192));
    auto* ejePrecision = new QValueAxis;
    // A little above 100 so that a dot at 100 % is not cut in half.
    ejePrecision->setRange(0, 102);
    ejePrecision->setTickType(QValueAxis::TicksDynamic);
    ejePrecision->setTickAnchor(0);
    // Ticks fall at 0, 25, 50, 75 and 100, and none at the range's end of 102.
    ejePrecision->setTickInterval(25);
    ejePrecision->setLabelFormat(QStringLiteral("%d %%"));
    ejePrecision->setTitleText(QStringLiteral("Precisión"));
    ejePrecision->setTitleBrush(QColor(0, 144, 0));
    // Cargar takes the first two axes by position, so this order of adding them must stay.
    grafico->addAxis(ejeX, Qt::AlignBottom);
    grafico->addAxis(ejePpm, Qt::AlignLeft);
    grafico->addAxis(ejePrecision, Qt::AlignRight);
    serVelocidad->attachAxis(ejeX);
    serVelocidad->attachAxis(ejePpm);
    serPrecision->attachAxis(ejeX);
    serPrecision->attachAxis(ejePrecision);
    // The view takes over the chart, and the chart its series and axes, so none of them is deleted
    // by hand.
    chtProgresos = new QChartView(grafico, this);
    chtProgresos->setGeometry(RectTw(240, 600, 8520, 4200));
    chtProgresos->setRenderHint(QPainter::Antialiasing);

    lblTeclado = new QLabel(this);
    lblTeclado->setGeometry(RectTw(240, 4920, 8520, 330));
    lblTeclado->setFont(FuenteSans(9));
    picTeclado = new MapaCalor(this);
    picTeclado->setGeometry(RectTw(480, 5280, 8160, 3000));

    lblDebiles = new QLabel(this);
    lblDebiles->setGeometry(RectTw(240, 8340, 3960, 780));
    lblDebiles->setFont(FuenteSans(9));
    lblDebiles->setWordWrap(true);
    lblDebiles->setTextFormat(Qt::PlainText);

    cmdDebiles = new QPushButton(QStringLiteral("PRACTICAR MIS TECLAS DÉBILES"), this);
    cmdDebiles->setGeometry(RectTw(4320, 8460, 2880, 540));
    // An auto-default button takes the Enter key while it has the focus; this leaves Enter to
    // cmdCerrar.
    cmdDebiles->setAutoDefault(false);
    cmdDebiles->setFont(estilo::FuenteSans(8));
    cmdCerrar = new QPushButton(QStringLiteral("CERRAR"), this);
    cmdCerrar->setGeometry(RectTw(7860, 8460, 900, 540));
    cmdCerrar->setDefault(true);
    picAyuda = new QPushButton(this);
    ayuda::PrepararIcono(picAyuda, 24);
    picAyuda->setGeometry(RectTw(7305, 8505, 450, 450));
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdDebiles, &QPushButton::clicked, this, &frmProgresos::PracticarTeclasDebiles);
    connect(picAyuda, &QPushButton::clicked, this,
            [this] { ayuda::DesdeIcono(ctx_, this, picAyuda, tema::Progresos, cmdCerrar); });

    // The window sees every key first (F1).
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// The chart draws its own text: its fonts as they are at 100 %, at the
// window's zoom.
void frmProgresos::LetrasGrafico() {
    // The first call stores each font in a property of its object, and later calls scale that
    // stored font, not the current one. A 10-point font goes to 15 at a factor of 1.5 and then to
    // 12.5 at 1.25; scaling the current one would give 18.75. So the first call has to find the
    // fonts at their 100 % size.
    const double f = escala::FactorEn(this);
    auto escalar = [f](QObject* o, const char* propiedad, QFont actual, auto poner) {
        // An axis keeps two fonts, so the name of each is part of the property's key.
        const QByteArray clave = QByteArray("letra100_") + propiedad;
        if (!o->property(clave.constData()).isValid()) o->setProperty(clave.constData(), actual);
        QFont letra = o->property(clave.constData()).value<QFont>();
        // pointSizeF() is -1 for a font set in pixels, which then takes the branch below.
        if (letra.pointSizeF() > 0) letra.setPointSizeF(letra.pointSizeF() * f);
        else if (letra.pixelSize() > 0) letra.setPixelSize(std::max(1, int(std::lround(letra.pixelSize() * f))));
        poner(letra);
    };
    QChart* grafico = chtProgresos->chart();
    escalar(grafico, "titulo", grafico->titleFont(), [grafico](const QFont& l) { grafico->setTitleFont(l); });
    QLegend* leyenda = grafico->legend();
    escalar(leyenda, "leyenda", leyenda->font(), [leyenda](const QFont& l) { leyenda->setFont(l); });
    for (QAbstractAxis* eje : grafico->axes()) {
        escalar(eje, "cifras", eje->labelsFont(), [eje](const QFont& l) { eje->setLabelsFont(l); });
        escalar(eje, "titulo", eje->titleFont(), [eje](const QFont& l) { eje->setTitleFont(l); });
    }
    const int m = int(std::lround(4 * f));
    grafico->setMargins(QMargins(m, m, m, m));
}

// Installed on the child widgets at the end of crearControles, so it sees their events before they
// do. The font change is acted on and passed along; F1 stops here.
bool frmProgresos::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == chtProgresos && evento->type() == QEvent::FontChange) LetrasGrafico();
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F1) {
        ayuda::DesdeF1(ctx_, this, tema::Progresos, {this, ctx_.ventanas->Principal()});
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmProgresos::Cargar() {
    const QString nombre =
        FichaAlumno::SinBlancos(ficha_.FNombre) + QLatin1Char(' ') + FichaAlumno::SinBlancos(ficha_.FApellidos);
    lblAlumno->setText(QStringLiteral("Progresos de ") + nombre);
    lblTeclado->setText(QStringLiteral("Errores por tecla en tus últimos %1 ejercicios (pasa el ratón por una "
                                       "tecla para ver sus cifras):")
                            .arg(kUltimosEjercicios));
    QList<ResultadoHistorial> resultados;
    bool leido = true;  // an unread history is said so, never shown as an empty one
    if (ctx_.historial) {
        auto r = ctx_.historial->Resultados(orden_, ficha_);
        auto t = ctx_.historial->Teclas(orden_, ficha_, kUltimosEjercicios);
        // Both reads have to succeed: if either fails, neither is used and teclas_ stays as it
        // was.
        if (!r || !t) {
            leido = false;
            ctx_.escritorio.Pitido();
            // The message hangs from the parent because Cargar runs in the constructor, before
            // this dialog is shown.
            ctx_.escritorio.Mensaje(parentWidget(), Escritorio::Icono::Advertencia, QStringLiteral("Mis progresos"),
                                    (!r ? r.Error() : t.Error()) +
                                        QStringLiteral(" Avisa a tu profesor o profesora."));
        } else {
            resultados = *r;
            teclas_ = *t;
        }
    }

    QList<QPointF> ppm, precision;
    int maximo = 10;
    QDate desde, hasta;
    for (const ResultadoHistorial& r : std::as_const(resultados)) {
        // Free practice and custom work stay out, so x numbers the course results alone: 1, 2,
        // 3...
        if (!EsDelCurso(r.Modo)) continue;
        const double x = ppm.size() + 1;
        ppm.append({x, double(r.Ppm)});
        precision.append({x, double(r.Precision())});
        maximo = std::max(maximo, r.Ppm);
        // `desde` keeps the first date and `hasta` the last one seen, so the span in the title
        // relies on the results running from oldest to newest.
        if (!desde.isValid()) desde = r.Fecha.date();
        hasta = r.Fecha.date();
    }
    // Just the drawing is reduced; the title and the description below use the full lists.
    serVelocidad->replace(Reducir(ppm, kPuntosMaximos));
    serPrecision->replace(Reducir(precision, kPuntosMaximos));
    // A few results show as dots too: one alone would not show as a line.
    serVelocidad->setPointsVisible(ppm.size() <= kPuntosVisibles);
    serPrecision->setPointsVisible(ppm.size() <= kPuntosVisibles);
    const auto ejes = chtProgresos->chart()->axes();
    // Whole numbers only on both axes, at most ten steps: the results
    // 1..n, half a step of margin at each end; the speed from 0 in steps of
    // 50, 100, 200, 500...
    const int n = std::max<int>(1, int(ppm.size()));
    auto* ejeX = static_cast<QValueAxis*>(ejes[0]);
    // With no results n is 1, which still gives a usable range of 0.5 to 1.5.
    ejeX->setRange(0.5, n + 0.5);
    // A tenth of n, rounded up: 23 results give (23 + 9) / 10 = 3, hence a step of 5 with ticks at
    // 5, 10, 15 and 20. With 10 results the step is 1.
    const int pasoX = PasoRedondo((n + 9) / 10);
    ejeX->setTickAnchor(pasoX == 1 ? 1 : 0);
    ejeX->setTickInterval(pasoX);
    auto* ejePpm = static_cast<QValueAxis*>(ejes[1]);
    const int paso = PasoRedondo((maximo + 9) / 10, 50);
    // The top is the next multiple of the step above the best speed, even when that speed is a
    // multiple itself: 320 gives a step of 50 and a top of 350, and so does 300. With no results,
    // the starting `maximo` of 10 gives 0 to 50.
    ejePpm->setRange(0, (maximo / paso + 1) * paso);
    ejePpm->setTickAnchor(0);
    ejePpm->setTickInterval(paso);
    // The unread case comes first because ppm is empty then too.
    chtProgresos->chart()->setTitle(
        !leido          ? QStringLiteral("No se ha podido leer tu historial de resultados.")
        : ppm.isEmpty() ? QStringLiteral("Aún no has terminado ningún ejercicio del curso.")
                      : QStringLiteral("%1 %2 del curso, del %3 al %4")
                            .arg(ppm.size())
                            .arg(ppm.size() == 1 ? QStringLiteral("resultado") : QStringLiteral("resultados"))
                            .arg(desde.toString(QStringLiteral("d-M-yyyy")), hasta.toString(QStringLiteral("d-M-yyyy"))));

    // What the chart shows, in words, for its Tab stop: a screen reader
    // reads it as the chart's description.
    chtProgresos->setAccessibleName(QStringLiteral("Gráfico de velocidad y precisión"));
    QString enPalabras = chtProgresos->chart()->title() + QLatin1Char('.');
    if (!ppm.isEmpty()) {
        const auto mejor = std::max_element(ppm.cbegin(), ppm.cend(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
        enPalabras += QStringLiteral(" Velocidad: la primera vez %1 pulsaciones por minuto, la última %2, la mejor %3. "
                                     "Precisión: la primera vez %4 %, la última %5 %.")
                          .arg(int(ppm.first().y()))
                          .arg(int(ppm.last().y()))
                          .arg(int(mejor->y()))
                          .arg(int(precision.first().y()))
                          .arg(int(precision.last().y()));
        QStringList ultimos;
        // ppm and precision get one entry each per course result, so the same index serves both.
        // With fewer than five results all of them are listed.
        for (qsizetype i = ppm.size() - 1; i >= 0 && ultimos.size() < 5; --i)
            ultimos << QStringLiteral("%1 pulsaciones por minuto con una precisión del %2 %")
                           .arg(int(ppm[i].y()))
                           .arg(int(precision[i].y()));
        enPalabras += QStringLiteral(" Los últimos, del más reciente: ") + ultimos.join(QStringLiteral("; ")) +
                      QLatin1Char('.');
    }
    chtProgresos->setAccessibleDescription(enPalabras);

    picTeclado->PonerTeclas(teclas_);
    const QSet<QChar> ensenadas = TeclasDebiles::TeclasEnsenadas(NivelEnsenado(ficha_));
    const QList<QChar> debiles = TeclasDebiles::MasDebiles(TeclasDebiles::Pesos(teclas_, ensenadas), teclas_);
    // After a failed read teclas_ holds nothing, so the texts below, which speak of what the
    // student has typed, would be untrue.
    if (!leido) {
        lblDebiles->setText(QStringLiteral("No se pueden mostrar tus teclas más débiles: no se ha podido leer tu "
                                           "historial de resultados."));
    } else if (debiles.isEmpty()) {
        lblDebiles->setText(QStringLiteral("Aún no hay teclas débiles: la práctica insistirá en las teclas que "
                                           "menos has pulsado."));
    } else {
        QStringList nombres;
        for (QChar c : debiles) nombres << (c == QLatin1Char(' ') ? QStringLiteral("espacio") : QString(c));
        lblDebiles->setText(QStringLiteral("Tus teclas más débiles: ") + nombres.join(QStringLiteral("  ")));
    }
}

void frmProgresos::PracticarTeclasDebiles() {
    const QString linea = TeclasDebiles::Linea(teclas_, NivelEnsenado(ficha_));
    // Returning here keeps the dialog open and leaves the session untouched.
    if (linea.isEmpty()) {
        ctx_.escritorio.Pitido();
        ctx_.escritorio.Mensaje(this, Escritorio::Icono::Informacion, QStringLiteral("Mis progresos"),
                                QStringLiteral("Con las teclas que has aprendido aún no se puede formar una línea "
                                               "de palabras. Sigue con el curso y vuelve a intentarlo."));
        return;
    }
    // A custom exercise, as the custom-exercise window leaves it: graded, never moving the course on.
    Sesion& p = ctx_.sesion;
    // QString(linea) makes a copy because replace() changes the string it is called on; each "&"
    // is stored as "&&".
    p.textopersonal = QString(linea).replace(QLatin1Char('&'), QStringLiteral("&&"));
    // Both flags are written, so a value left in the session by earlier work does not survive.
    p.personal = true;
    p.complemen = false;
    // Graded against the limits of the student's own level.
    const LimitesNivel limites = *ReglaNivel(NivelEnsenado(ficha_));
    p.tiempomax = limites.tiempomax;
    p.porcenmax = limites.porcenmax;
    p.segundosbarra = p.tiempomax * 60;
    p.nombreyape = FichaAlumno::SinBlancos(ficha_.FNombre) + QLatin1Char(' ') + FichaAlumno::SinBlancos(ficha_.FApellidos);
    ctx_.sesion.PonerEstadoPractica(QStringLiteral("P"), QStringLiteral("P"));
    // This comes last, so whoever opened the dialog finds the session already filled when it
    // closes.
    accept();
}
