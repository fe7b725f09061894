/*
 * Shows a classroom's students in a table with their results and what needs attention, keeps it
 * current while the window is open, and lets the teacher export it, print it or change passwords.
 * Cargar chooses a folder and classroom, Recargar reads the same folder again, and both end in
 * Pintar, which joins the records with the history and rebuilds the table. The records (fichas_)
 * and the finished rows (filas_) run in parallel, so a table row is an index into both. Exporting
 * and printing work from filas_ as last painted, without reading anything again.
 */
#include "history/frmResumenClase.h"

#include "history/VigiaClase.h"
#include "registry/ClaveProfesor.h"
#include "registry/frmCambioContrasena.h"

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
#include <QScrollBar>
#include <QTimer>
#include <cmath>
#include <QKeyEvent>

// The controls must exist before Cargar, which writes into the table and the labels. The watcher
// comes last and starts on the same folder that Cargar has just read.
frmResumenClase::frmResumenClase(Contexto& contexto, QWidget* padre) : QDialog(padre), ctx_(contexto) {
    crearControles();
    Cargar(ctx_.carpeta, QString());
    // Following the class: only while the overview is open, only here.
    vigia_ = new VigiaClase(ctx_.carpeta, ctx_.historial ? ctx_.historial->Ajustes() : AjustesHistorial{}, this);
    connect(vigia_, &VigiaClase::Cambio, this, &frmResumenClase::Recargar);
    // "Hace 2 min" grows old by itself.
    auto* reloj = new QTimer(this);
    connect(reloj, &QTimer::timeout, this, &frmResumenClase::Recargar);
    // Every 30 seconds the whole list is read and painted again, not just the times, so this also
    // serves as a retry after a reading that failed.
    reloj->start(30'000);
}

void frmResumenClase::crearControles() {
    using namespace estilo;
    setWindowTitle(QStringLiteral("Resumen de la clase"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Positions are absolute, in twips, which is why the size is fixed. The table starts at 240
    // and is 15120 wide, ending at 15360 and leaving the same 240 free on the right.
    setFixedSize(Tw(15600), Tw(8640));
    setAutoFillBackground(true);
    Colores(this, QPalette::Window, QColor(255, 224, 176), QPalette::WindowText, Qt::black);

    lblTitulo = new QLabel(this);
    lblTitulo->setGeometry(RectTw(240, 120, 15120, 420));
    lblTitulo->setFont(FuenteSans(12));

    grdResumen = new QTableWidget(this);
    grdResumen->setGeometry(RectTw(240, 600, 15120, 5640));
    // One column more than the CSV has, for "Ahora". Medidas and Pintar take it to be column 8,
    // the last of nine, so a new CSV heading means changing the fixed indices in both.
    grdResumen->setColumnCount(int(ResumenClase::Encabezados().size()) + 1);
    // The headers of the CSV, on two lines where they are long.
    QStringList encabezados = ResumenClase::Encabezados();
    // These indices follow the order of ResumenClase::Encabezados(). Only this local copy changes;
    // Html asks for the headings again and gets the one-line texts.
    encabezados[4] = QStringLiteral("Pruebas\nsuperadas");
    encabezados[5] = QStringLiteral("Última\nactividad");
    encabezados[6] = QStringLiteral("Pulsaciones por\nminuto (mediana)");
    encabezados[7] = QStringLiteral("Precisión %\n(mediana)");
    encabezados << QStringLiteral("Ahora");  // the window's own: not in the CSV
    grdResumen->setHorizontalHeaderLabels(encabezados);
    grdResumen->verticalHeader()->hide();
    grdResumen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdResumen->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdResumen->setAlternatingRowColors(true);
    grdResumen->setWordWrap(false);
    grdResumen->setTabKeyNavigation(false);  // Tab leaves the table; the arrows move in it
    grdResumen->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grdResumen->setFont(FuenteSans(9, false));
    grdResumen->setAccessibleName(QStringLiteral("Resumen de la clase"));
    // Called by hand because the event filter is not installed yet, so the setFont above went
    // unnoticed. With no rows so far, this sets only the minimum widths.
    Medidas();
    grdResumen->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grdResumen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Under the table: why the results cannot be shown, in words, and the legend of the marks.
    lblHistorial = new QLabel(this);
    lblHistorial->setGeometry(RectTw(240, 6300, 15120, 420));
    lblHistorial->setFont(FuenteSans(8.25, false));
    lblHistorial->setWordWrap(true);
    QPalette rojo = lblHistorial->palette();
    rojo.setColor(QPalette::WindowText, QColor(160, 0, 0));
    lblHistorial->setPalette(rojo);
    lblLeyenda = new QLabel(ResumenClase::Leyenda(), this);
    lblLeyenda->setGeometry(RectTw(240, 6720, 15120, 420));
    lblLeyenda->setFont(FuenteSans(8.25, false));
    lblLeyenda->setWordWrap(true);

    // Push buttons in a QDialog are autoDefault unless told otherwise, and the focused one would
    // then take Enter. Turning it off here leaves Enter to cmdCerrar, made the default below.
    auto boton = [this](const QString& texto, int x, int y, int ancho) {
        auto* b = new QPushButton(texto, this);
        b->setGeometry(RectTw(x, y, ancho, 540));
        b->setFont(FuenteSans(9.75));
        b->setAutoDefault(false);
        return b;
    };
    // Tab goes from the table to the buttons in this order.
    cmdExportar = boton(QStringLiteral("EXPORTAR CSV"), 240, 7860, 2400);
    cmdImprimir = boton(QStringLiteral("IMPRIMIR"), 2880, 7860, 2400);
    cmdNuevaContrasena = boton(QStringLiteral("NUEVA CONTRASEÑA"), 240, 7200, 3240);
    cmdNuevaContrasena->setAccessibleDescription(QStringLiteral("Pone una contraseña nueva al alumno elegido en la tabla."));
    cmdClaveProfesorado = boton(QStringLiteral("CAMBIAR LA CONTRASEÑA DEL PROFESORADO"), 3720, 7200, 5160);
    picAyuda = new QPushButton(this);
    ayuda::PrepararIcono(picAyuda, 24);
    picAyuda->setGeometry(RectTw(12300, 7905, 450, 450));
    cmdCerrar = boton(QStringLiteral("CERRAR"), 12960, 7860, 2400);
    cmdCerrar->setDefault(true);
    connect(cmdExportar, &QPushButton::clicked, this, &frmResumenClase::Exportar);
    connect(cmdImprimir, &QPushButton::clicked, this, &frmResumenClase::Imprimir);
    connect(cmdNuevaContrasena, &QPushButton::clicked, this, &frmResumenClase::NuevaContrasena);
    connect(cmdClaveProfesorado, &QPushButton::clicked, this, &frmResumenClase::CambiarClaveProfesorado);
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::reject);
    connect(picAyuda, &QPushButton::clicked, this,
            [this] { ayuda::DesdeIcono(ctx_, this, picAyuda, tema::ResumenClase, cmdCerrar); });
    cmdCerrar->setFocus();  // not the table: no focus frame on its first cell

    // A school's server holds every classroom: the teacher may look at another.
    if (ctx_.historial && ctx_.historial->EnServidor()) {
        // If the classrooms cannot be listed, or there is only one, no combo box is made and the
        // window simply stays with this classroom.
        if (auto aulas = ctx_.historial->Aulas(); aulas && aulas->size() > 1) {
            // Kept in the same order as the combo box entries, because ElegirAula uses the chosen
            // index directly on this list.
            aulas_ = *aulas;
            auto* rotulo = new QLabel(QStringLiteral("&Aula:"), this);
            rotulo->setGeometry(RectTw(9240, 7200, 660, 540));
            rotulo->setFont(FuenteSans(9.75));
            cboAula = new QComboBox(this);
            cboAula->setGeometry(RectTw(9900, 7215, 3000, 510));
            cboAula->setFont(FuenteSans(9.75));
            rotulo->setBuddy(cboAula);
            for (const AulaHistorial& a : std::as_const(aulas_)) {
                cboAula->addItem(a.nombre);
                cboAula->setItemData(cboAula->count() - 1, a.nombre, Qt::ToolTipRole);
            }
            // findText gives -1 for a name that is not in the list, and max turns that into the
            // first entry. The activated signal answers only to the user, so choosing an entry
            // here loads nothing.
            cboAula->setCurrentIndex(std::max(0, int(cboAula->findText(ctx_.historial->Aula()))));
            connect(cboAula, &QComboBox::activated, this, &frmResumenClase::ElegirAula);
            cboAula->installEventFilter(this);
            setTabOrder(cmdClaveProfesorado, cboAula);
            setTabOrder(cboAula, picAyuda);
        }
    }
    setTabOrder(cmdClaveProfesorado, picAyuda);

    // The window sees every key first (F1).
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Fixed widths for the figures, wide enough for each one's cells; the names
// take what is left, so the table never scrolls sideways. Rows, widths and
// the headers' text follow the table's text as the zoom sizes it.
void frmResumenClase::Medidas() {
    // The scale against the normal 9 points. At 13.5 points f is 1.5, so the 56 of column 2
    // becomes 84 and the margin of 8 becomes 12.
    const double f = grdResumen->font().pointSizeF() / 9.0;
    grdResumen->horizontalHeader()->setFont(estilo::FuenteSans(8 * f));
    const QFontMetrics letra = grdResumen->fontMetrics();
    grdResumen->verticalHeader()->setDefaultSectionSize(
        std::max(int(std::lround(22 * f)), letra.height() + int(std::lround(6 * f))));
    // One minimum width per column, in column order. The 0 only holds the place of column 1, the
    // names, which stretches and is skipped in the loop.
    const int anchos[] = {40, 0, 56, 74, 80, 120, 120, 84, 232};
    const int margen = int(std::lround(8 * f));  // the cell's margins and its frame
    for (int c = 0; c < 9; ++c) {
        if (c == 1) continue;
        // Longer text widens the column beyond this minimum. A cell that spans two columns is
        // passed over, since its text also has the next column's room and would widen this one for
        // nothing.
        int ancho = int(std::lround(anchos[c] * f));
        // "Ahora" keeps its width: a long cell is cut, and said whole (its tooltip and name).
        for (int r = 0; r < grdResumen->rowCount() && c != 8; ++r)
            if (const QTableWidgetItem* celda = grdResumen->item(r, c); celda && grdResumen->columnSpan(r, c) == 1)
                ancho = std::max(ancho, letra.horizontalAdvance(celda->text()) + margen);
        grdResumen->setColumnWidth(c, ancho);
    }
}

// Handles two things for the child widgets: a new font on the table, which calls for new measures,
// and F1, which is consumed here. The font change is still passed on so that the table handles it
// too. Medidas also sets the header's font, but that event belongs to the header, so it does not
// come back here as another call.
bool frmResumenClase::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == grdResumen && evento->type() == QEvent::FontChange) Medidas();
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F1) {
        ayuda::DesdeF1(ctx_, this, tema::ResumenClase, {this, ctx_.ventanas->Principal()});
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmResumenClase::ElegirAula(int indice) {
    // The index comes from the combo box, and -1 means no entry.
    if (indice < 0 || indice >= aulas_.size()) return;
    const AulaHistorial& a = aulas_[indice];
    // This classroom is loaded from the program's own folder with an empty name, the form Cargar
    // and Pintar take to mean "this one". Any other goes with its own folder and its name.
    const bool esta = ctx_.historial && a.nombre == ctx_.historial->Aula();
    Cargar(esta ? ctx_.carpeta : a.carpeta, esta ? QString() : a.nombre);
    // Cargar has already set carpeta_, even if the reading failed, so the watcher moves to the new
    // folder either way.
    if (vigia_) vigia_->Seguir(carpeta_);
}

// The students of the working folder `carpeta` with the results of classroom
// `aula` (empty: this one).
void frmResumenClase::Cargar(const QString& carpeta, const QString& aula) {
    // Set before reading, so that after a failure Recargar keeps trying the classroom just chosen
    // and not the one before it.
    carpeta_ = carpeta;
    aula_ = aula;
    const auto fichas = ArchivoAlumnos(carpeta).LeerFichas();
    if (!fichas) {
        ctx_.escritorio.Pitido();
        // The message hangs from the parent because the first call comes from the constructor,
        // when this window is not on screen yet.
        ctx_.escritorio.Mensaje(parentWidget(), Escritorio::Icono::Error, QStringLiteral("Resumen de la clase"),
                                fichas.Error());
        if (cboAula) {
            // Another classroom's folder out of reach: nothing of the one shown before stays.
            filas_.clear();
            // Emptied together with filas_: NuevaContrasena uses one row number for both lists.
            fichas_.clear();
            grdResumen->clearSpans();
            grdResumen->setRowCount(0);
            lblTitulo->setText(QStringLiteral("No se puede leer la lista de alumnos de esta aula."));
        }
        return;
    }
    fichas_ = *fichas;
    Pintar();
}

// While open, the same classroom read again: the rows follow the file, the
// selected student stays selected (found by identity when records moved),
// and the table stays where it was scrolled. A file that cannot be read now
// leaves the table as it was and says why under it.
void frmResumenClase::Recargar() {
    if (carpeta_.isEmpty()) return;
    const auto fichas = ArchivoAlumnos(carpeta_).LeerFichas();
    if (!fichas) {
        // Written under the table instead of in a message box, which would interrupt the teacher
        // again at each tick of the timer. The next Pintar sets this label anew, and so removes
        // the text once the file can be read.
        lblHistorial->setText(QStringLiteral("No se ha podido leer de nuevo la lista de alumnos: %1").arg(fichas.Error()));
        return;
    }
    fichas_ = *fichas;
    Pintar();
}

// Rebuilds the whole table from fichas_, which the caller must have filled just before. The
// selection and the scroll position are taken first, because replacing the rows loses their
// meaning, and put back at the end.
void frmResumenClase::Pintar() {
    // What is selected and where the table is, to put back.
    const int filaElegida = grdResumen->currentRow();
    const int columnaElegida = std::max(0, grdResumen->currentColumn());
    QByteArray elegido;
    // The identity comes from the table's own item, not from fichas_: that already holds the new
    // reading, where the same row number may be another student.
    if (filaElegida >= 0 && !grdResumen->selectedItems().isEmpty())
        if (const auto* f = grdResumen->item(filaElegida, 0)) elegido = f->data(Qt::UserRole).toByteArray();
    const int desplazado = grdResumen->verticalScrollBar()->value();

    QHash<int, ResumenHistorial> historial;
    QString errorHistorial;
    if (ctx_.historial) {
        // A failure here does not stop the painting. The hash stays empty, the students are still
        // listed, and the reason goes under the table.
        auto h = ctx_.historial->Resumenes(fichas_, aula_);
        if (h)
            historial = *h;
        else
            errorHistorial = h.Error();
    }
    lblHistorial->setText(errorHistorial.isEmpty()
                              ? QString()
                              : QStringLiteral("No se pueden mostrar los resultados: %1").arg(errorHistorial));
    // The history's clock is preferred to this computer's, so that elapsed times are measured with
    // the clock the history itself goes by.
    const QDateTime ahora = ctx_.historial ? ctx_.historial->Reloj() : QDateTime::currentDateTime();
    filas_ = ResumenClase::Filas(fichas_, historial, ahora);
    cargado_ = true;
    // On a school's server, which classroom this is (its name, or this
    // folder's own identity), then the count.
    QString aula;
    if (!aula_.isEmpty()) aula = QStringLiteral("Aula: «%1». ").arg(aula_);
    else if (ctx_.historial && ctx_.historial->EnServidor()) aula = ctx_.historial->TextoAula() + QStringLiteral(". ");
    lblTitulo->setText(aula +
                       (filas_.size() == 1 ? QStringLiteral("1 alumno.")
                                           : QStringLiteral("%1 alumnos.").arg(filas_.size())) +
                       QStringLiteral(" Velocidad y precisión: mediana de sus diez últimos resultados."));

    grdResumen->setUpdatesEnabled(false);
    // Holds back the table's signals until the method ends, so the restored selection below is
    // covered as well as the filling.
    const QSignalBlocker bloqueo(grdResumen);
    // Spans belong to row positions, not to students. Left in place, they would join cells of
    // whoever now occupies that row.
    grdResumen->clearSpans();
    grdResumen->setRowCount(int(filas_.size()));
    int volver = -1;
    const QColor aviso(255, 205, 205);
    for (int f = 0; f < filas_.size(); ++f) {
        const FilaResumen& fila = filas_[f];
        QStringList celdas = fila.Celdas();
        const QString atencion = fila.Atencion.isEmpty() ? QString() : QStringLiteral("¡Atención! ") + fila.Atencion;
        // The cell has room only for the brief form of the warning; the full text goes into the
        // tooltip and the accessible text below.
        celdas << (atencion.isEmpty() ? fila.Ahora : QStringLiteral("¡Atención! ") + fila.AtencionBreve);
        // The leading personal bytes of the record identify the student wherever the record now
        // stands. If those bytes have changed, no row matches and the selection is dropped; if two
        // records share them, the later row wins.
        const QByteArray identidad = fichas_[f].Bytes().left(FichaAlumno::FinPersonales);
        if (!elegido.isEmpty() && identidad == elegido) volver = f;
        for (int c = 0; c < celdas.size(); ++c) {
            auto* celda = new QTableWidgetItem(celdas[c]);
            celda->setTextAlignment(c == 1 || c == 8 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            if (!atencion.isEmpty() && (c == 1 || c == 8)) celda->setBackground(aviso);
            // The table takes ownership of the item and deletes the one it replaces.
            grdResumen->setItem(f, c, celda);
        }
        // Read back as the selected student's identity by the next Pintar.
        grdResumen->item(f, 0)->setData(Qt::UserRole, identidad);
        if (!atencion.isEmpty()) {
            // Said in words, not only by its colour.
            const QString todo = fila.Ahora.isEmpty() ? atencion : atencion + QStringLiteral(". ") + fila.Ahora;
            grdResumen->item(f, 8)->setToolTip(todo);
            grdResumen->item(f, 8)->setData(Qt::AccessibleTextRole, todo);
            grdResumen->item(f, 1)->setData(Qt::AccessibleDescriptionRole,
                                            QStringLiteral("Necesita atención: %1").arg(fila.Atencion));
        } else if (!fila.Ahora.isEmpty()) {
            grdResumen->item(f, 8)->setToolTip(fila.Ahora);
        }
        // A stage given in words takes columns 2 and 3 together. Html does the same with a
        // colspan.
        if (fila.EtapaEnPalabras()) grdResumen->setSpan(f, 2, 1, 2);
    }
    // After the cells and spans are in place, since the widths depend on both.
    Medidas();
    if (volver >= 0)
        grdResumen->setCurrentCell(volver, columnaElegida, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        grdResumen->clearSelection();
    // After setCurrentCell, which may scroll to bring the current row into view. With fewer rows
    // than before, the scroll bar limits the value to its range.
    grdResumen->verticalScrollBar()->setValue(desplazado);
    grdResumen->setUpdatesEnabled(true);
}

// The selected student's new password, stored only while the record is still that student.
void frmResumenClase::NuevaContrasena() {
    const int fila = grdResumen->currentRow();
    // The current row alone is not enough: when the selected student disappears, Pintar clears the
    // selection but a current cell may remain.
    if (fila < 0 || fila >= fichas_.size() || grdResumen->selectedItems().isEmpty()) {
        ctx_.escritorio.Pitido();
        ctx_.escritorio.Mensaje(this, Escritorio::Icono::Advertencia, QStringLiteral("Nueva contraseña"),
                                QStringLiteral("Elige primero en la tabla el alumno que necesita una contraseña nueva."));
        grdResumen->setFocus();
        return;
    }
    frmCambioContrasena ventana(ctx_, this, filas_[fila].Orden, fichas_[fila]);
    ctx_.escritorio.EjecutarModal(ventana);
    cmdNuevaContrasena->setFocus();
}

void frmResumenClase::CambiarClaveProfesorado() {
    // Without a student's number and record, the same dialog serves for the teachers' password.
    frmCambioContrasena ventana(ctx_, this);
    ctx_.escritorio.EjecutarModal(ventana);
    cmdClaveProfesorado->setFocus();
}

void frmResumenClase::Exportar() {
    const QString ruta = ctx_.escritorio.ArchivoParaGuardar(
        this, QStringLiteral("Exportar el resumen de la clase"),
        QStringLiteral("Resumen de la clase %1.csv").arg(ctx_.escritorio.Hoy().toString(QStringLiteral("d-M-yyyy"))),
        QStringLiteral("Hoja de cálculo CSV (*.csv)"));
    // An empty path means no file was chosen, so nothing is written or said.
    if (ruta.isEmpty()) return;
    if (const auto r = ResumenClase::GuardarCsv(ruta, filas_); !r) {
        ctx_.escritorio.Pitido();
        ctx_.escritorio.Mensaje(this, Escritorio::Icono::Error, QStringLiteral("Resumen de la clase"), r.Error());
        return;
    }
    ctx_.escritorio.Mensaje(this, Escritorio::Icono::Informacion, QStringLiteral("Resumen de la clase"),
                            QStringLiteral("El resumen se ha guardado en %1.").arg(ruta));
}

// The table as a page for printing, with the CSV's columns, so "Ahora" is left out. Cell texts are
// escaped because a name may contain characters such as < or &. With no students only the heading
// row remains.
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
                // Skips the cell already covered by the colspan: a row of eight cells gives seven
                // td elements that still fill eight columns.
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
