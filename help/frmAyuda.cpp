/*
 * Builds the help window: a tab control of texts on the left and, on the right, thirty stacked
 * picture labels of which the current choice shows one. A click, key, tab or list row ends in one
 * of the Seleccionar methods, which hides the old texts and pictures, shows the text of the choice
 * if it has one and hands a picture number to MostrarImagen. Picture numbers tie the parts
 * together: 1, 2 and 9 for the headings, 3 to 8 for the finger list, 10 onwards for the topics.
 * Controls are created before the starting state is loaded, because the selections use them.
 */
#include "help/frmAyuda.h"

#include "content/TextosAyuda.h"
#include "help/DibujosTeclado.h"
#include "help/TemasAyuda.h"
#include "platform/Contexto.h"
#include "platform/Escala.h"
#include "platform/Escritorio.h"
#include "platform/Estilo.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <algorithm>

namespace {

using namespace estilo;

// Pictures count from 1, so picImagen has one slot more and slot 0 stays null. Topics use 10 + t,
// so topic 20 needs number 30, and one more topic would need one more picture.
constexpr int kImagenes = 30;
// Starts 12 pixels after the tab control, which ends at 12 + 472 = 484, and leaves another 12 to
// the window's edge at 980.
const QRect kZonaImagen(496, 36, 472, 472);

// Paragraphs as a small HTML document, so they keep a gap between them.
QString Html(const QStringList& parrafos) {
    // Escaping lets a < or & in a paragraph appear as typed instead of being read as markup.
    QString html;
    for (const QString& p : parrafos) html += QStringLiteral("<p>") + p.toHtmlEscaped() + QStringLiteral("</p>");
    return html;
}

QFont FuenteTexto() {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(15);
    f.setBold(false);  // not the bold of the tab control around it
    return f;
}

// The keyboard drawings among the pictures, by picture number.
std::optional<std::pair<dibujos::Vista, dibujos::Dedo>> Dibujo(int n) {
    using dibujos::Dedo;
    using dibujos::Vista;
    // The numbers must stay in step with the callers: the headings ask for 2 and 9, and
    // SeleccionarDedo asks for 3 plus its entry, so entry 3 gives 6, the Corazon drawing. Other
    // numbers give nullopt, which makes MostrarImagen load an image instead.
    switch (n) {
    case 2: return std::pair{Vista::FilaGuia, Dedo::Menique};
    case 3: return std::pair{Vista::Filas, Dedo::Menique};
    case 4: return std::pair{Vista::Dedo, Dedo::Menique};
    case 5: return std::pair{Vista::Dedo, Dedo::Anular};
    case 6: return std::pair{Vista::Dedo, Dedo::Corazon};
    case 7: return std::pair{Vista::Dedo, Dedo::Indice};
    case 8: return std::pair{Vista::Dedo, Dedo::Pulgar};
    case 9: return std::pair{Vista::Bloqueadas, Dedo::Menique};
    default: return std::nullopt;
    }
}

}  // namespace

TextoNumerado::TextoNumerado(const QStringList& parrafos, QWidget* padre) : QScrollArea(padre) {
    auto* hoja = new QWidget;
    hoja->setAutoFillBackground(true);
    Colores(hoja, QPalette::Window, Qt::white, QPalette::WindowText, Qt::black);
    auto* rejilla = new QGridLayout(hoja);
    rejilla->setContentsMargins(6, 8, 10, 8);
    rejilla->setHorizontalSpacing(8);
    rejilla->setVerticalSpacing(12);
    // numeros has seven slots and slot 0 stays empty, so at most six paragraphs get a number and a
    // label. A longer list needs a bigger array.
    for (int i = 0; i < parrafos.size() && i + 1 < int(numeros.size()); ++i) {
        auto* numero = new QLabel(QString::number(i + 1) + QLatin1Char('.'), hoja);
        QFont f = FuenteTexto();
        f.setBold(true);
        numero->setFont(f);
        numero->setAlignment(Qt::AlignRight | Qt::AlignTop);
        auto* texto = new QLabel(parrafos[i], hoja);
        texto->setFont(FuenteTexto());
        texto->setWordWrap(true);
        texto->setTextFormat(Qt::PlainText);
        texto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        rejilla->addWidget(numero, i, 0);
        rejilla->addWidget(texto, i, 1);
        numeros[static_cast<std::size_t>(i + 1)] = numero;
    }
    rejilla->setColumnStretch(1, 1);
    // The empty row under the last paragraph takes the spare height, so a short text stays at the
    // top instead of being spread over the pane.
    rejilla->setRowStretch(static_cast<int>(parrafos.size()), 1);
    // The scroll area takes ownership of the sheet, which was made without a parent.
    setWidget(hoja);
    // The sheet follows the width of the pane, which is what makes the paragraphs wrap there, with
    // no need to scroll sideways.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // In the Tab order so that the keys scroll it; a screen reader reads the
    // whole text, numbers included, as the pane's description.
    setFocusPolicy(Qt::TabFocus);
    QStringList numerados;
    for (int i = 0; i < parrafos.size(); ++i) numerados << QStringLiteral("%1. %2").arg(i + 1).arg(parrafos[i]);
    setAccessibleDescription(numerados.join(QLatin1Char('\n')));
}

frmAyuda::frmAyuda(Contexto& contexto, QWidget* padre) : QDialog(padre), ctx_(contexto) {
    crearControles();
    Cargar();
}

QTextBrowser* frmAyuda::Texto(QWidget* pagina, const QStringList& parrafos, const char* nombre,
                              const QString& titulo) {
    auto* t = new QTextBrowser(pagina);
    t->setObjectName(QString::fromLatin1(nombre));
    t->setAccessibleName(titulo);
    t->setFont(FuenteTexto());
    t->setHtml(Html(parrafos));
    // A click on a link can't replace the text the browser was given.
    t->setOpenLinks(false);
    // Read-only and in the Tab order: the keys scroll a text longer than its
    // box, and a screen reader reads it (a click leaves the focus alone).
    t->setReadOnly(true);
    t->setFocusPolicy(Qt::TabFocus);
    return t;
}

void frmAyuda::crearControles() {
    setWindowTitle(QStringLiteral("Ayuda"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(980, 620);
    // Taking the window's own middle from the screen's gives the top left corner, so the fixed
    // size must be set first. On a free area of 1920 x 1040 at the origin this is (959, 519) -
    // (489, 309) = (470, 210).
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    setAutoFillBackground(true);
    Colores(this, QPalette::Window, kCianClaro, QPalette::WindowText, Qt::black);

    sstAyuda = new QTabWidget(this);
    sstAyuda->setGeometry(12, 12, 472, 548);
    sstAyuda->setFont(FuenteSans(10));
    sstAyuda->tabBar()->setAccessibleName(QStringLiteral("Páginas de la ayuda"));
    auto* introduccion = new QWidget;
    auto* teclado = new QWidget;
    auto* indice = new QWidget;
    // The order of this list sets the tab indexes 0, 1 and 2 that SeleccionarPestana and
    // AbrirAyuda rely on.
    for (auto [pagina, nombre] : {std::pair{introduccion, QStringLiteral("Introducción")},
                                  std::pair{teclado, QStringLiteral("Teclado")}, std::pair{indice, QStringLiteral("Índice")}}) {
        pagina->setAccessibleName(nombre);
        sstAyuda->addTab(pagina, nombre);
    }
    // The three texts of the introduction share this place, so SeleccionarEncabezado has to leave
    // just one of them visible.
    const QRect zonaTexto(8, 52, 450, 460);

    // "Introducción": three clickable headings over their texts. By keys
    // they work as tabs: Tab reaches the one chosen (the framed one), Left
    // and Right (Home, End) choose another, Enter and Space choose it too.
    auto encabezado = [&](const QString& texto, int x) {
        auto* l = new QLabel(texto, introduccion);
        l->setGeometry(x, 10, 140, 30);
        l->setAlignment(Qt::AlignCenter);
        l->setFont(FuenteSans(11, false));
        l->setCursor(Qt::PointingHandCursor);
        l->setAccessibleName(texto);
        l->setAccessibleDescription(QStringLiteral("Apartado de la introducción: flechas izquierda y derecha para "
                                                   "cambiar de apartado, tabulador para leerlo."));
        // A QLabel has no clicked signal, so eventFilter turns clicks and keys on the heading into
        // choices.
        l->installEventFilter(this);
        return l;
    };
    lblPreambulo = encabezado(QStringLiteral("Preámbulo"), 8);
    lblConsejos = encabezado(QStringLiteral("Consejos"), 163);
    lblNormas = encabezado(QStringLiteral("Normas"), 318);
    txtPreambulo = Texto(introduccion, TextosAyuda::Preambulo(), "txtPreambulo", QStringLiteral("Preámbulo"));
    txtPreambulo->setGeometry(zonaTexto);
    txtConsejos = new TextoNumerado(TextosAyuda::Consejos(), introduccion);
    txtConsejos->setObjectName(QStringLiteral("txtConsejos"));
    txtConsejos->setAccessibleName(QStringLiteral("Consejos"));
    txtConsejos->setGeometry(zonaTexto);
    txtNormas = new TextoNumerado(TextosAyuda::Normas(), introduccion);
    txtNormas->setObjectName(QStringLiteral("txtNormas"));
    txtNormas->setAccessibleName(QStringLiteral("Normas"));
    txtNormas->setGeometry(zonaTexto);

    // "Teclado": the finger list over the finger texts.
    lstListaTeclas = new QListWidget(teclado);
    lstListaTeclas->setGeometry(8, 10, 450, 132);
    lstListaTeclas->setFont(FuenteSans(11, false));
    static const char* const nombresDedo[] = {"txtLineas", "txtMenique", "txtAnular",
                                              "txtCorazon", "txtIndice", "txtPulgar"};
    // nombresDedo and txtDedo hold six entries in the order of the rows, so kDedos can't grow past
    // six without them. The texts lie on top of one another and start hidden until SeleccionarDedo
    // shows one.
    for (int i = 0; i < TextosAyuda::kDedos; ++i) {
        lstListaTeclas->addItem(TextosAyuda::EntradaDedo(i));
        txtDedo[static_cast<std::size_t>(i)] = Texto(teclado, TextosAyuda::Dedo(i), nombresDedo[i],
                                                      TextosAyuda::EntradaDedo(i));
        txtDedo[static_cast<std::size_t>(i)]->setGeometry(8, 152, 450, 360);
        txtDedo[static_cast<std::size_t>(i)]->hide();
    }
    // The row is -1 when the list has no current item, and no text belongs to that.
    connect(lstListaTeclas, &QListWidget::currentRowChanged, this, [this](int fila) {
        if (fila >= 0) SeleccionarDedo(fila);
    });

    // "Índice": the topics over their texts.
    lstIndice = new QListWidget(indice);
    lstIndice->setGeometry(8, 10, 450, 212);
    lstIndice->setFont(FuenteSans(11, false));
    static const char* const nombresTema[] = {
        nullptr,           "txtBloqueo",       "txtEjercicios",   "txtComplementarios", "txtPersonalizado",
        "txtEmpezar",      "txtErroresytiempo", "txtExaminador",  "txtFicha",           "txtInstructor",
        "txtLista",        "txtNuevo",         "txtOpciones",     "txtOtraPrueba",      "txtOtroEjercicio",
        "txtPruebasveloci", "txtRequisitos",    "txtSonidos",      "txtProgresos",       "txtResumenClase",
        "txtProfesorado"};
    // Rows and topic numbers are two separate countings: tema::DeFila turns a row into its topic,
    // and tema::Fila goes the other way in AbrirAyuda. Texts, object names and pictures are
    // indexed by topic, not by row.
    for (int fila = 0; fila <= tema::Ultimo; ++fila) {
        const int t = tema::DeFila(fila);
        lstIndice->addItem(TextosAyuda::EntradaTema(t));
        // Topic 0 has a row but no text, so txtTema[0] stays null and OcultarTemas starts at 1.
        if (t == 0) continue;
        auto* texto = Texto(indice, TextosAyuda::Tema(t), nombresTema[t], TextosAyuda::EntradaTema(t));
        texto->setGeometry(8, 232, 450, 280);
        texto->hide();
        txtTema[static_cast<std::size_t>(t)] = texto;
    }
    connect(lstIndice, &QListWidget::currentRowChanged, this, [this](int fila) {
        if (fila >= 0) SeleccionarTema(tema::DeFila(fila));
    });

    // The pictures, all in one place to the right.
    for (int n = 1; n <= kImagenes; ++n) {
        // A child of the window and not of a tab page, so a picture can be seen whichever tab is
        // open.
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("picImagen%1").arg(n));
        l->setGeometry(kZonaImagen);
        l->setAlignment(Qt::AlignCenter);
        l->installEventFilter(this);  // its picture is made again when the zoom resizes it
        l->hide();
        picImagen[static_cast<std::size_t>(n)] = l;
    }

    cmdAceptar = new QPushButton(QStringLiteral("ACEPTAR"), this);
    // Half the button's width, 75, is taken from the middle of the picture: 731 - 75 puts its left
    // edge at 656.
    cmdAceptar->setGeometry(kZonaImagen.center().x() - 75, 570, 150, 36);
    cmdAceptar->setFont(FuenteSans(10));
    cmdAceptar->setDefault(true);
    connect(cmdAceptar, &QPushButton::clicked, this, &QDialog::accept);  // Esc rejects, which closes too

    // Connected last, because QTabWidget already reports a change when its first page is added,
    // and SeleccionarPestana would then run before the headings, texts and pictures exist.
    connect(sstAyuda, &QTabWidget::currentChanged, this, &frmAyuda::SeleccionarPestana);
}

// The state of a freshly loaded window: the preamble and its picture.
void frmAyuda::Cargar() {
    // With the signals blocked, going to the first tab doesn't run SeleccionarPestana; the heading
    // is chosen once, below.
    sstAyuda->blockSignals(true);
    sstAyuda->setCurrentIndex(0);
    sstAyuda->blockSignals(false);
    SeleccionarEncabezado(lblPreambulo);
}

void frmAyuda::AbrirAyuda(Contexto& contexto, int tema, QWidget* padre) {
    frmAyuda ayuda(contexto, padre);
    // The tab comes before the row: changing it runs SeleccionarPestana(2), which goes back to row
    // 0 and topic 0 and would undo a choice made earlier.
    ayuda.sstAyuda->setCurrentIndex(2);
    // An out-of-range topic is brought to the nearest end: -3 becomes 0, and a number past
    // tema::Ultimo becomes tema::Ultimo.
    ayuda.lstIndice->setCurrentRow(tema::Fila(qBound(0, tema, tema::Ultimo)));
    ayuda.SeleccionarTema(qBound(0, tema, tema::Ultimo));  // also when the row was already current
    // The topic and its first paragraph are said as the window opens; Tab
    // reaches the whole text.
    if (const int t = qBound(0, tema, tema::Ultimo); t > 0) {
        const QString dicho = TextosAyuda::EntradaTema(t) + QStringLiteral(". ") + TextosAyuda::Tema(t).value(0);
        // The timer fires when events are next processed, so after this method has gone on to
        // EjecutarModal. The window as its context drops the call if the window is gone by then;
        // the text is copied into the lambda, but contexto is held by reference.
        QTimer::singleShot(0, &ayuda, [&contexto, dicho] { contexto.sesion.anuncios.Decir(Anuncios::Clase::Ventana, dicho); });
    }
    contexto.escritorio.EjecutarModal(ayuda);
}

void frmAyuda::SeleccionarPestana(int pestana) {
    switch (pestana) {
    case 0: SeleccionarEncabezado(lblPreambulo); break;
    case 1:
        OcultarImagenes();
        // If row 0 was already current the list sends no signal, so SeleccionarDedo is also called
        // directly. When the row does change it runs twice, with the same result.
        lstListaTeclas->setCurrentRow(0);
        SeleccionarDedo(0);
        break;
    case 2:
        OcultarImagenes();
        MostrarImagen(10);
        lstIndice->setCurrentRow(0);
        SeleccionarTema(0);
        break;
    default: break;
    }
}

void frmAyuda::SeleccionarEncabezado(QLabel* encabezado) {
    const std::pair<QLabel*, QWidget*> grupos[] = {
        {lblPreambulo, txtPreambulo}, {lblConsejos, txtConsejos}, {lblNormas, txtNormas}};
    for (auto [l, texto] : grupos) {
        const bool elegido = l == encabezado;
        QFont f = l->font();
        f.setBold(elegido);
        l->setFont(f);
        l->setFrameStyle(elegido ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
        // Read before the policy changes, since dropping the focus policy must not leave the keys
        // on a heading that is no longer chosen. setFocus doesn't depend on the policy, so it
        // works even when the new heading's turn in this loop is still to come.
        const bool conFoco = l->hasFocus();
        // The chosen heading alone is a Tab stop; the arrows reach the other two.
        l->setFocusPolicy(elegido ? Qt::TabFocus : Qt::NoFocus);
        if (conFoco && !elegido) encabezado->setFocus(Qt::TabFocusReason);
        texto->setVisible(elegido);
    }
    OcultarImagenes();
    MostrarImagen(encabezado == lblPreambulo ? 1 : encabezado == lblConsejos ? 2 : 9);
}

void frmAyuda::SeleccionarDedo(int entrada) {
    if (entrada < 0 || entrada >= TextosAyuda::kDedos) return;
    OcultarImagenes();
    for (QTextBrowser* t : txtDedo) t->hide();
    txtDedo[static_cast<std::size_t>(entrada)]->show();
    // Entry 0 shows picture 3, the rows of the keyboard, and entry 5 shows picture 8, the thumb.
    MostrarImagen(3 + entrada);
}

void frmAyuda::SeleccionarTema(int t) {
    if (t < 0 || t > tema::Ultimo) return;
    OcultarTemas();
    OcultarImagenes();
    if (t > 0) txtTema[static_cast<std::size_t>(t)]->show();
    MostrarImagen(10 + t);
}

void frmAyuda::OcultarImagenes() {
    for (int n = 1; n <= kImagenes; ++n) picImagen[static_cast<std::size_t>(n)]->hide();
}

void frmAyuda::OcultarTemas() {
    for (int t = 1; t <= tema::Ultimo; ++t) txtTema[static_cast<std::size_t>(t)]->hide();
}

// Pictures are made when first shown: keyboards drawn from the on-screen
// keyboard's table, windows from the images made of them at build time.
// Each is made for the size its place has at the window's zoom, and made
// again when that changes: a window's picture at its size at 100 % times the
// zoom, never beyond its place.
void frmAyuda::MostrarImagen(int n) {
    // The number must be 1 to 30, and the callers hide the other pictures first, as the labels
    // cover one another.
    QLabel* l = picImagen[static_cast<std::size_t>(n)];
    const qreal dpr = devicePixelRatioF();
    // The place in device pixels: 472 wide at a ratio of 1.25 is 590. It is stored with the
    // picture as hecha_para, so a second showing at the same size reuses the pixmap.
    const QSize caja = l->size() * dpr;
    if (l->pixmap().isNull() || l->property("hecha_para").toSize() != caja) {
        QImage imagen;
        if (const auto dibujo = Dibujo(n)) {
            imagen = dibujos::DibujarTeclado(QSize(caja.width(), caja.width() * 2 / 5), dibujo->first, dibujo->second);
        } else {
            imagen.load(QStringLiteral(":/ayuda/imagen%1.png").arg(n, 2, 10, QLatin1Char('0')));
            // The image's own size at this zoom is kept if it fits. At ratio and zoom 1, one of
            // 600 x 400 is too wide for 472 and becomes 472 x 314, while one of 300 x 200 stays as
            // it is.
            const QSize propio = imagen.size() * (dpr * escala::FactorEn(this));
            const QSize medida = propio.width() <= caja.width() && propio.height() <= caja.height()
                                     ? propio
                                     : propio.scaled(caja, Qt::KeepAspectRatio);
            if (!imagen.isNull() && medida != imagen.size())
                imagen = imagen.scaled(medida, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        // An empty or absent image file loads as null: the label is then shown without a picture,
        // still counts for ImagenVisible, and the load is tried again at the next showing.
        if (!imagen.isNull()) {
            QPixmap pixmap = QPixmap::fromImage(imagen);
            // Tells the label that these are device pixels, so 590 of them at 1.25 take up 472
            // logical ones.
            pixmap.setDevicePixelRatio(dpr);
            l->setPixmap(pixmap);
            l->setProperty("hecha_para", caja);
        }
    }
    l->show();
}

int frmAyuda::ImagenVisible() const {
    // isHidden tells whether the label itself was hidden, so the answer is right even before the
    // window is on screen, when isVisible would be false for all of them.
    for (int n = 1; n <= kImagenes; ++n)
        if (!picImagen[static_cast<std::size_t>(n)]->isHidden()) return n;
    return 0;
}

bool frmAyuda::eventFilter(QObject* objeto, QEvent* evento) {
    // A hidden picture is left alone here, because MostrarImagen compares sizes when it is next
    // shown. The event still goes on to the base class.
    if (evento->type() == QEvent::Resize)
        for (int n = 1; n <= kImagenes; ++n)
            if (objeto == picImagen[static_cast<std::size_t>(n)] && !picImagen[static_cast<std::size_t>(n)]->isHidden())
                MostrarImagen(n);
    if (evento->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton)
        for (QLabel* l : {lblPreambulo, lblConsejos, lblNormas})
            if (objeto == l) {
                SeleccionarEncabezado(l);
                return true;
            }
    if (evento->type() == QEvent::KeyPress) {
        QLabel* const encabezados[] = {lblPreambulo, lblConsejos, lblNormas};
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        for (int i = 0; i < 3; ++i) {
            if (objeto != encabezados[i]) continue;
            int elegido = -1;
            switch (tecla->key()) {
            case Qt::Key_Left: elegido = std::max(0, i - 1); break;
            // The ends don't wrap round: Right on the second heading gives min(2, 2) = 2, and
            // Right on the third stays at 2.
            case Qt::Key_Right: elegido = std::min(2, i + 1); break;
            case Qt::Key_Home: elegido = 0; break;
            case Qt::Key_End: elegido = 2; break;
            case Qt::Key_Space:
            case Qt::Key_Return:
            case Qt::Key_Enter: elegido = i; break;
            default: break;
            }
            // Keypad keys carry KeypadModifier, so that one is let through. Another key, or one
            // with Ctrl, Alt or Shift, goes on to the label as usual.
            if (elegido < 0 || tecla->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) return false;
            SeleccionarEncabezado(encabezados[elegido]);
            // Taking the key matters for Enter, which would otherwise reach the dialog and press
            // its default button, closing the help.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Accepting, rejecting with Esc and closing by the title bar all pass through here, so the main
// window is put right whichever way the help ends.
void frmAyuda::done(int resultado) {
    // The main window's help tab must be clickable again; the list tab stays
    // as it is while the list is open underneath.
    ctx_.sesion.MostrarEnReposoSalvoLista();
    QDialog::done(resultado);
}
