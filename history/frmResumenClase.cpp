#include "history/frmResumenClase.h"

#include "help/AyudaContextual.h"
#include "help/TemasAyuda.h"
#include "platform/Contexto.h"
#include "session/Ventanas.h"
#include "platform/Escritorio.h"
#include "platform/Estilo.h"
#include "platform/Fechas.h"
#include "platform/Twips.h"
#include "registry/ArchivoAlumnos.h"

#include <QHeaderView>
#include <cmath>
#include <QKeyEvent>

frmResumenClase::frmResumenClase(Contexto& contexto, QWidget* padre) : QDialog(padre), ctx_(contexto) {
    crearControles();
    Cargar(ctx_.carpeta, QString());
}

void frmResumenClase::crearControles() {
    using namespace estilo;
    setWindowTitle(QStringLiteral("Resumen de la clase"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Tw(12000), Tw(7800));
    setAutoFillBackground(true);
    Colores(this, QPalette::Window, QColor(255, 224, 176), QPalette::WindowText, Qt::black);

    lblTitulo = new QLabel(this);
    lblTitulo->setGeometry(RectTw(240, 120, 11520, 420));
    lblTitulo->setFont(FuenteSans(12));

    grdResumen = new QTableWidget(this);
    grdResumen->setGeometry(RectTw(240, 600, 11520, 6240));
    grdResumen->setColumnCount(int(ResumenClase::Encabezados().size()));
    // The headers of the CSV, on two lines where they are long.
    QStringList encabezados = ResumenClase::Encabezados();
    encabezados[4] = QStringLiteral("Pruebas\nsuperadas");
    encabezados[5] = QStringLiteral("Última\nactividad");
    encabezados[6] = QStringLiteral("Pulsaciones por\nminuto (mediana)");
    encabezados[7] = QStringLiteral("Precisión %\n(mediana)");
    grdResumen->setHorizontalHeaderLabels(encabezados);
    grdResumen->verticalHeader()->hide();
    grdResumen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdResumen->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdResumen->setAlternatingRowColors(true);
    grdResumen->setWordWrap(false);
    grdResumen->setTabKeyNavigation(false);  // Tab leaves the table; the arrows move in it
    grdResumen->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grdResumen->setFont(FuenteSans(9, false));
    Medidas();
    grdResumen->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grdResumen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto boton = [this](const QString& texto, int x) {
        auto* b = new QPushButton(texto, this);
        b->setGeometry(RectTw(x, 7020, 2400, 540));
        b->setFont(FuenteSans(9.75));
        b->setAutoDefault(false);
        return b;
    };
    cmdExportar = boton(QStringLiteral("EXPORTAR CSV"), 240);
    cmdImprimir = boton(QStringLiteral("IMPRIMIR"), 2880);
    cmdCerrar = boton(QStringLiteral("CERRAR"), 9360);
    cmdCerrar->setDefault(true);
    picAyuda = new QPushButton(this);
    ayuda::PrepararIcono(picAyuda, 24);
    picAyuda->setGeometry(RectTw(8700, 7065, 450, 450));
    connect(cmdExportar, &QPushButton::clicked, this, &frmResumenClase::Exportar);
    connect(cmdImprimir, &QPushButton::clicked, this, &frmResumenClase::Imprimir);
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::reject);
    connect(picAyuda, &QPushButton::clicked, this,
            [this] { ayuda::DesdeIcono(ctx_, this, picAyuda, tema::ResumenClase, cmdCerrar); });
    cmdCerrar->setFocus();  // not the table: no focus frame on its first cell

    // A school's server holds every classroom: the teacher may look at another.
    if (ctx_.historial && ctx_.historial->EnServidor()) {
        if (auto aulas = ctx_.historial->Aulas(); aulas && aulas->size() > 1) {
            aulas_ = *aulas;
            // Between the buttons: the title keeps its whole line.
            auto* rotulo = new QLabel(QStringLiteral("&Aula:"), this);
            rotulo->setGeometry(RectTw(5520, 7020, 660, 540));
            rotulo->setFont(FuenteSans(9.75));
            cboAula = new QComboBox(this);
            cboAula->setGeometry(RectTw(6180, 7035, 2400, 510));
            cboAula->setFont(FuenteSans(9.75));
            rotulo->setBuddy(cboAula);
            for (const AulaHistorial& a : std::as_const(aulas_)) {
                cboAula->addItem(a.nombre);
                cboAula->setItemData(cboAula->count() - 1, a.nombre, Qt::ToolTipRole);
            }
            cboAula->setCurrentIndex(std::max(0, int(cboAula->findText(ctx_.historial->Aula()))));
            connect(cboAula, &QComboBox::activated, this, &frmResumenClase::ElegirAula);
            cboAula->installEventFilter(this);
        }
    }

    // The window sees every key first (F1).
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Fixed widths for the figures, wide enough for each one's cells; the names
// take what is left, so the table never scrolls sideways. Rows, widths and
// the headers' text follow the table's text as the zoom sizes it.
void frmResumenClase::Medidas() {
    const double f = grdResumen->font().pointSizeF() / 9.0;
    grdResumen->horizontalHeader()->setFont(estilo::FuenteSans(8 * f));
    const QFontMetrics letra = grdResumen->fontMetrics();
    grdResumen->verticalHeader()->setDefaultSectionSize(
        std::max(int(std::lround(22 * f)), letra.height() + int(std::lround(6 * f))));
    const int anchos[] = {40, 0, 56, 74, 80, 120, 120, 84};
    const int margen = int(std::lround(8 * f));  // the cell's margins and its frame
    for (int c = 0; c < 8; ++c) {
        if (c == 1) continue;
        int ancho = int(std::lround(anchos[c] * f));
        for (int r = 0; r < grdResumen->rowCount(); ++r)
            if (const QTableWidgetItem* celda = grdResumen->item(r, c); celda && grdResumen->columnSpan(r, c) == 1)
                ancho = std::max(ancho, letra.horizontalAdvance(celda->text()) + margen);
        grdResumen->setColumnWidth(c, ancho);
    }
}

bool frmResumenClase::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == grdResumen && evento->type() == QEvent::FontChange) Medidas();
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F1) {
        ayuda::DesdeF1(ctx_, this, tema::ResumenClase, {this, ctx_.ventanas->Principal()});
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmResumenClase::ElegirAula(int indice) {
    if (indice < 0 || indice >= aulas_.size()) return;
    const AulaHistorial& a = aulas_[indice];
    const bool esta = ctx_.historial && a.nombre == ctx_.historial->Aula();
    Cargar(esta ? ctx_.carpeta : a.carpeta, esta ? QString() : a.nombre);
}

// The students of the working folder `carpeta` with the results of classroom
// `aula` (empty: this one).
void frmResumenClase::Cargar(const QString& carpeta, const QString& aula) {
    const auto fichas = ArchivoAlumnos(carpeta).LeerFichas();
    if (!fichas) {
        ctx_.escritorio.Pitido();
        ctx_.escritorio.Mensaje(parentWidget(), Escritorio::Icono::Error, QStringLiteral("Resumen de la clase"),
                                fichas.Error());
        if (cboAula) {
            // Another classroom's folder out of reach: nothing of the one shown before stays.
            filas_.clear();
            grdResumen->clearSpans();
            grdResumen->setRowCount(0);
            lblTitulo->setText(QStringLiteral("No se puede leer la lista de alumnos de esta aula."));
        }
        return;
    }
    QHash<int, ResumenHistorial> historial;
    if (ctx_.historial) {
        auto h = ctx_.historial->Resumenes(*fichas, aula);
        if (h)
            historial = *h;
        else
            lblTitulo->setToolTip(h.Error());
    }
    filas_ = ResumenClase::Filas(*fichas, historial);
    cargado_ = true;
    lblTitulo->setText(QStringLiteral("%1 alumnos. Velocidad y precisión: mediana de sus diez últimos resultados.")
                           .arg(filas_.size()));

    grdResumen->setUpdatesEnabled(false);
    grdResumen->clearSpans();
    grdResumen->setRowCount(int(filas_.size()));
    for (int f = 0; f < filas_.size(); ++f) {
        const QStringList celdas = filas_[f].Celdas();
        for (int c = 0; c < celdas.size(); ++c) {
            auto* celda = new QTableWidgetItem(celdas[c]);
            celda->setTextAlignment(c == 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            grdResumen->setItem(f, c, celda);
        }
        if (filas_[f].EtapaEnPalabras()) grdResumen->setSpan(f, 2, 1, 2);
    }
    Medidas();
    grdResumen->setUpdatesEnabled(true);
}

void frmResumenClase::Exportar() {
    const QString ruta = ctx_.escritorio.ArchivoParaGuardar(
        this, QStringLiteral("Exportar el resumen de la clase"),
        QStringLiteral("Resumen de la clase %1.csv").arg(ctx_.escritorio.Hoy().toString(QStringLiteral("d-M-yyyy"))),
        QStringLiteral("Hoja de cálculo CSV (*.csv)"));
    if (ruta.isEmpty()) return;
    if (const auto r = ResumenClase::GuardarCsv(ruta, filas_); !r) {
        ctx_.escritorio.Pitido();
        ctx_.escritorio.Mensaje(this, Escritorio::Icono::Error, QStringLiteral("Resumen de la clase"), r.Error());
        return;
    }
    ctx_.escritorio.Mensaje(this, Escritorio::Icono::Informacion, QStringLiteral("Resumen de la clase"),
                            QStringLiteral("El resumen se ha guardado en %1.").arg(ruta));
}

QString frmResumenClase::Html() const {
    QString html = QStringLiteral("<h2>Resumen de la clase, %1</h2><table border=\"1\" cellspacing=\"0\" "
                                  "cellpadding=\"3\"><tr>")
                       .arg(TextoFecha(ctx_.escritorio.Hoy()));
    for (const QString& e : ResumenClase::Encabezados()) html += QStringLiteral("<th>%1</th>").arg(e.toHtmlEscaped());
    html += QStringLiteral("</tr>");
    for (const FilaResumen& f : filas_) {
        html += QStringLiteral("<tr>");
        const QStringList celdas = f.Celdas();
        for (int c = 0; c < celdas.size(); ++c) {
            if (c == 2 && f.EtapaEnPalabras()) {
                html += QStringLiteral("<td colspan=\"2\">%1</td>").arg(celdas[c].toHtmlEscaped());
                ++c;
            } else {
                html += QStringLiteral("<td>%1</td>").arg(celdas[c].toHtmlEscaped());
            }
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

void frmResumenClase::Imprimir() { ctx_.escritorio.ImprimirDocumento(this, windowTitle(), Html()); }
