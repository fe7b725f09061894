#include "course/frmMecanografia.h"

#include "course/FiltroTecleo.h"
#include "course/ReglasCurso.h"
#include "help/AyudaContextual.h"
#include "help/TemasAyuda.h"
#include "platform/Accesible.h"
#include "platform/Contexto.h"
#include "platform/Controles.h"
#include "platform/Escala.h"
#include "platform/Escritorio.h"
#include "platform/Estilo.h"
#include "platform/Fechas.h"
#include "platform/Numeros.h"
#include "platform/Twips.h"
#include "platform/cp1252.h"
#include "registry/ArchivoAlumnos.h"
#include "session/Locucion.h"
#include "session/Ventanas.h"

#include <QCloseEvent>
#include <QApplication>
#include <QKeyEvent>
#include <QScreen>

namespace {

// With the voice on, a keying error tells what the line asked for: the
// character expected where a wrong one was taken, Enter where a complete
// line refused another character.
void DecirError(Sesion& s, QChar k, MotorTeclas::Destino destino) {
    QChar esperado;
    if (destino == MotorTeclas::Destino::Pasar) {
        if (s.pulsaciones < 1 || s.pulsaciones > s.cadena.size()) return;
        esperado = s.cadena.at(s.pulsaciones - 1);
        if (esperado == k) return;
    } else if (destino == MotorTeclas::Destino::Descartar && s.pulsaciones == EstadoEjercicio::kLongitudLinea &&
               k != QLatin1Char('\r')) {
        esperado = QLatin1Char('\r');
    } else {
        return;
    }
    s.anuncios.Decir(Anuncios::Clase::Error, locucion::Esperaba(esperado));
}

// F5: what is left of the line from the caret, or Enter once it is all typed.
void DecirResto(Sesion& s) {
    if (s.cadena.isEmpty()) return;
    const QString resto = s.cadena.mid(s.pulsaciones);
    s.anuncios.Decir(Anuncios::Clase::Resto, resto.isEmpty() ? QStringLiteral("\r") : resto);  // "Enter"
}

}  // namespace

frmMecanografia::frmMecanografia(Contexto& contexto) : ctx_(contexto), s_(contexto.sesion) {
    crearControles();
    crearMenus();
    conectar();
    Redisponer();
}

frmMecanografia::~frmMecanografia() = default;

void frmMecanografia::conectar() {
    connect(sstFichas, &QTabBar::currentChanged, this, [this](int ficha) {
        if (!sinComando_) ComandoFicha(ficha);
    });
    connect(tmrTiempo, &QTimer::timeout, this, &frmMecanografia::Tick);
    connect(cmdAviso, &QPushButton::clicked, this, &frmMecanografia::OcultarAviso);
    connect(mnuEmpezardenuevo, &QAction::triggered, this, &frmMecanografia::EmpezarDeNuevo);
    QAction* const modos[] = {mnuContodossonidos, mnuSinsonidoerror, mnuSinsonidotecla, mnuSinsonidosaltar,
                              mnuSinsonidos};
    for (int modo = 0; modo < 5; ++modo)
        connect(modos[modo], &QAction::triggered, this, [this, modo] { s_.ElegirModoSonido(modo); });
    connect(mnuSonidosdisponibles, &QAction::triggered, this, [this] { ctx_.ventanas->AbrirSonidos(this); });
    mnuConvoz->setChecked(s_.Voz());
    connect(mnuConvoz, &QAction::triggered, this, [this](bool conVoz) { s_.ElegirVoz(conVoz); });
    connect(&s_, &Sesion::vozCambiada, mnuConvoz, &QAction::setChecked);
    const std::pair<QAction*, int> fichas[] = {{mnuNuevo, 0}, {mnuLista, 1}, {mnuAyuda, 2}, {mnuAcerca, 3}, {mnuSalir, 4}};
    for (auto [accion, ficha] : fichas)
        connect(accion, &QAction::triggered, this, [this, ficha = ficha] {
            OcultarAviso();
            sstFichas->setCurrentIndex(ficha);
        });
    for (QAction* a : mnuTamano->actions())
        connect(a, &QAction::triggered, this, [this, a] { ElegirTamano(a->data().toInt()); });
    connect(mnuTamano, &QMenu::aboutToShow, this, [this] {
        const int tope = TopeTamano();
        for (QAction* a : mnuTamano->actions()) a->setEnabled(a->data().toInt() <= tope);
    });
    // Keys and composed characters reach the engine through one filter; the
    // window's own filter below runs first for the mouse and the notice.
    auto* filtro = new FiltroTecleo(this);
    filtro->AgregarCaja(txtTexto);
    filtro->AgregarOrigen(cmdAviso);
    filtro->alBajar = [this](const QKeyEvent& tecla) { return TeclaAbajo(tecla); };
    filtro->alCaracter = [this](QChar k) {
        if (s_.Previsualizar()) ProcesarCaracter(k);
    };
    filtro->alSoltar = [this] { SoltarTecla(); };
    filtro->alTerminar = [this] {
        mayusculasTecla_.reset();  // a commit of the input method brings no key: the desktop is asked
        if (!s_.Previsualizar()) return;
        if (txtTexto->isEnabled()) txtTexto->moveCursor(QTextCursor::End);  // every key moves only to the end
        Mostrar();
    };
    txtTexto->installEventFilter(this);
    txtTexto->viewport()->installEventFilter(this);
    cmdAviso->installEventFilter(this);

    // What the session asks the window to show.
    connect(&s_, &Sesion::lineaEmpezada, this, [this] {
        txtTexto->clear();
        const QDate hoy = ctx_.escritorio.Hoy();
        lblFecha->setText(TextoFecha(hoy));
        lblDiasem->setText(NombreDia(hoy));
    });
    connect(&s_, &Sesion::lineaCambiada, this, &frmMecanografia::MostrarLinea);
    connect(&s_, &Sesion::pruebasPedidas, this, [this] { ctx_.ventanas->AbrirPruebas(); });
    connect(&s_, &Sesion::contadoresReiniciados, this, [this] {
        lblTiempo->setText(QStringLiteral("00:00:00"));
        Mostrar();
    });
    connect(&s_, &Sesion::barrasPuestas, this, [this] {
        prgTiempo->setMaximum(std::max(s_.segundosbarra, 1));
        prgTiempo->setValue(s_.segundosbarra);
        shpErrorprovi1->resize(shpErrorprovi1->width(), 0);
    });
    connect(&s_, &Sesion::errorEnCursoVaciado, this, &frmMecanografia::VaciarErrorEnCurso);
    connect(&s_, &Sesion::relojParado, tmrTiempo, &QTimer::stop);
    connect(&s_, &Sesion::cajaHabilitadaCambiada, txtTexto, &QWidget::setEnabled);
    // The instructor writes into the box a character every 50 ms: a screen
    // reader is told of the text once, when the writing stops or the box is
    // emptied, rather than of every character.
    auto* finEscritura = new QTimer(this);
    finEscritura->setSingleShot(true);
    finEscritura->setInterval(300);
    connect(finEscritura, &QTimer::timeout, this, [this] { accesible::Soltar(txtTexto); });
    connect(&s_, &Sesion::textoEnCaja, this, [this, finEscritura](const QString& texto) {
        if (texto.isEmpty()) {
            finEscritura->stop();
            accesible::Soltar(txtTexto);
        } else {
            accesible::Retener(txtTexto);
            finEscritura->start();
        }
        txtTexto->setPlainText(texto);
        txtTexto->moveCursor(QTextCursor::End);
    });
    // What the instructor wrote reaches the box's listeners before it is said.
    // A message box is an alert a screen reader reads by itself when it opens.
    // Every announcement is presented here, in the window in use (the list's
    // chosen student in the list, the verdict in the examiner).
    connect(&s_.anuncios, &Anuncios::dicho, this, [this, finEscritura](Anuncios::Clase clase, const QString& texto) {
        if (clase == Anuncios::Clase::Aviso) return;  // said where they happen
        finEscritura->stop();
        accesible::Soltar(txtTexto);
        accesible::Anunciar(this, locucion::Decible(clase, texto));
    });
    connect(&s_, &Sesion::avisoCambiado, this, [this](const QString& texto) {
        if (texto.isEmpty()) {
            OcultarAviso();
            return;
        }
        cmdAviso->setText(texto);
        cmdAviso->show();
        cmdAviso->raise();
    });
    connect(&s_, &Sesion::modoCambiado, this, [this](Sesion::Modo modo) {
        txtRepeticion->setVisible(modo == Sesion::Modo::Practica);
        txtPerson->setVisible(modo == Sesion::Modo::Personal);
        txtComplemen->setVisible(modo == Sesion::Modo::Complemento);
    });
    connect(&s_, &Sesion::nivelEjercicioCambiado, this, [this](const QString& n, const QString& e) {
        lblNivel->setText(n);
        lblEjercicio->setText(e);
    });
    connect(&s_, &Sesion::modoSonidoCambiado, this, &frmMecanografia::MarcarModoSonido);
    connect(&s_, &Sesion::menusTrabajoCambiados, this, &frmMecanografia::MostrarMenusTrabajo);
    connect(&s_, &Sesion::reposoPedido, this, [this](bool tambienLista) {
        if (tambienLista || sstFichas->currentIndex() != 1) MostrarEnReposo();
    });
    connect(&s_, &Sesion::rotuloPedido, this, [this](const QString& rotulo) {
        sstFichas->setTabText(sstFichas->currentIndex(), rotulo);
    });
    connect(&s_, &Sesion::rotuloListaDevuelto, this, [this] {
        if (sstFichas->currentIndex() == 1) sstFichas->setTabText(1, QStringLiteral("Lista de alumnos"));
    });
    connect(&s_, &Sesion::fallo, this, [this](const QString& titulo, const QString& texto) {
        ctx_.escritorio.Pitido();
        ctx_.escritorio.Mensaje(this, Escritorio::Icono::Error, titulo, texto);
    });
}

void frmMecanografia::Cargar() {
    prgTiempo->setMaximum(300);
    prgTiempo->setValue(300);
    shpErrorprovi1->resize(shpErrorprovi1->width(), 0);
    VaciarErrorEnCurso();
    s_.personal = s_.complemen = false;
    s_.ruido = s_.ruidoer = 1;
    ctx_.escritorio.VaciarPortapapeles();
    s_.BloqueoTexto = true;
    s_.PrevisualizarTeclas(true);
    s_.ReiniciarContadores();
    lblTiempo->setText(QStringLiteral("00:00"));
    s_.superada = s_.menterminado = false;
    s_.motor.Reiniciar();
    s_.pruebavel = 0;
    s_.nivel = s_.ejercicio = 1;
    s_.sonido = 0;
    s_.Textos();
    ctx_.ventanas->AbrirAcerca(this);
}

// The model line the session laid out, with the student's name; the level
// and exercise too unless it is a custom or complementary line.
void frmMecanografia::MostrarLinea(bool conNivel) {
    if (conNivel) {
        const bool valida = NivelValido(s_.nivel) && EjercicioValido(s_.ejercicio);
        lblNivel->setText(valida ? QString::number(s_.nivel) : QStringLiteral("?"));
        lblEjercicio->setText(valida ? QString::number(s_.ejercicio) : QStringLiteral("?"));
    }
    lblModelo1->setText(s_.cadena);  // plain text: one "&" shows as one
    lblModelo2->setText(s_.cadena);
    lblNombre->setText(s_.nombreyape);
}

// ---- Keys -----------------------------------------------------------------

bool frmMecanografia::eventFilter(QObject* objeto, QEvent* evento) {
    const bool caja = objeto == txtTexto || objeto == txtTexto->viewport();
    switch (evento->type()) {
    case QEvent::FocusIn:
        if (objeto == cmdAviso) OcultarAviso();
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (objeto == txtTexto->viewport()) {
            auto* raton = static_cast<QMouseEvent*>(evento);
            OcultarAviso();
            Clic(raton->button(), raton->globalPosition().toPoint());
            return true;
        }
        return false;
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return caja;  // no selection by dragging
    default:
        return false;
    }
}

void frmMecanografia::mousePressEvent(QMouseEvent* evento) {
    Clic(evento->button(), evento->globalPosition().toPoint());
}

void frmMecanografia::Clic(Qt::MouseButton boton, QPoint global) {
    ctx_.escritorio.VaciarPortapapeles();
    if (boton == Qt::LeftButton || boton == Qt::RightButton) s_.motor.Clic();
    if (boton == Qt::RightButton) mnuEmergente->popup(global);
}

// Key down, before the key's characters (if any) reach ProcesarCaracter.
// Returns false when they must not.
bool frmMecanografia::TeclaAbajo(const QKeyEvent& evento) {
    mayusculasTecla_ = ctx_.escritorio.MayusculasEnTecla(evento);
    if (evento.modifiers() & Qt::ControlModifier && TeclaTamano(evento)) return false;
    if (FiltroTecleo::EsTeclaMenu(evento)) {  // the menu's commands by keyboard; never a keystroke
        // The Shift of Shift+F10 is let go in the menu: its faces are let go now.
        SoltarTecla();
        FiltroTecleo::AbrirMenu(mnuEmergente, txtTexto);
        return false;
    }
    if (evento.key() == Qt::Key_F5) {  // the rest of the line, said on request; never a keystroke
        DecirResto(s_);
        return false;
    }
    if (!s_.Previsualizar()) return false;  // the box is locked meanwhile: the key goes nowhere
    if (cmdAviso->hasFocus()) OcultarAviso();
    const int clave = evento.key();
    ctx_.escritorio.VaciarPortapapeles();
    const Qt::KeyboardModifiers m = evento.modifiers();
    int estado = (m & Qt::ShiftModifier ? MotorTeclas::kShift : 0) | (m & Qt::ControlModifier ? MotorTeclas::kControl : 0) |
                 (m & Qt::AltModifier ? MotorTeclas::kAlt : 0);
    if (m & Qt::GroupSwitchModifier || clave == Qt::Key_AltGr) estado |= MotorTeclas::kControl | MotorTeclas::kAlt;
    MotorTeclas::Tecla tecla = MotorTeclas::Tecla::Otra;
    if (clave == Qt::Key_Shift) tecla = MotorTeclas::Tecla::Mayusculas;
    else if (clave == Qt::Key_Control) tecla = MotorTeclas::Tecla::Control;
    else if (clave == Qt::Key_Return || clave == Qt::Key_Enter) tecla = MotorTeclas::Tecla::Enter;
    const MotorTeclas::Bajada bajada = s_.motor.Pulsar(tecla, estado);
    if (bajada.sonar) s_.SubrutinaSonidos();
    if (bajada.finDeEjercicio) {
        // The Enter that ends the exercise is let go in the examiner's
        // window: its face is let go now, not left framed under it.
        SoltarTecla();
        FinDeEjercicio();
        return false;
    }
    switch (clave) {
    case Qt::Key_F1: OcultarAviso(); sstFichas->setCurrentIndex(2); return false;
    case Qt::Key_F2: TeclaF2(); return false;
    case Qt::Key_F4: EmpezarDeNuevo(); return false;
    default: return true;
    }
}

void frmMecanografia::ProcesarCaracter(QChar k) {
    k = cp1252::Normalizar(k);
    if (!lblNombre->text().isEmpty()) {  // the Caps Lock guard, while a student works
        if (mayusculasTecla_ ? *mayusculasTecla_ : ctx_.escritorio.MayusculasActivas()) {
            ctx_.escritorio.Pitido();
            lblAvisoBloqueo->show();
            lblAvisoBloqueo->raise();
            s_.BloqueoTexto = true;
            s_.BloquearCaja(true);
        } else {
            lblAvisoBloqueo->hide();
            s_.BloqueoTexto = false;
            s_.BloquearCaja(false);
        }
    }
    OcultarAviso();
    const MotorTeclas::Caracter r = s_.motor.Teclear(k, s_.reloj.EnMarcha());
    if (r.iniciarReloj) {
        s_.reloj.Iniciar(ctx_.escritorio.Transcurrido());
        tmrTiempo->start();
    }
    if (r.sonar) s_.SubrutinaSonidos();
    DecirError(s_, k, r.destino);
    // Enter closed a line and the next copy of it begins: said again, as the
    // first was, so that a student who cannot see it knows Enter was taken.
    if (r.destino == MotorTeclas::Destino::SaltoLinea && !s_.nombreyape.isEmpty())
        s_.anuncios.Decir(Anuncios::Clase::Linea, s_.cadena);
    switch (r.destino) {
    case MotorTeclas::Destino::SinExaminar:
        if (txtTexto->isEnabled() && !s_.CajaBloqueada() && k.unicode() >= 32 && k.unicode() != 127) Agregar(QString(k));
        else if (txtTexto->isEnabled() && !s_.CajaBloqueada() && k.unicode() == 13) Agregar(QStringLiteral("\n"));
        break;
    case MotorTeclas::Destino::Pasar: Agregar(QString(k)); break;
    case MotorTeclas::Destino::SaltoLinea: Agregar(QStringLiteral("\n")); break;
    case MotorTeclas::Destino::Descartar:
    case MotorTeclas::Destino::Deshacer: break;
    }
}

void frmMecanografia::Agregar(const QString& texto) {
    if (s_.CajaBloqueada() && texto != QStringLiteral("\n")) return;
    // Typed through the box's own cursor, as the box types a key itself: a
    // copy moved and set back costs a cursor layout and a repaint more.
    if (!txtTexto->textCursor().atEnd()) txtTexto->moveCursor(QTextCursor::End);
    txtTexto->insertPlainText(texto);
    txtTexto->ensureCursorVisible();
}

void frmMecanografia::SoltarTecla() {
    if (!s_.Previsualizar()) return;
    s_.motor.Soltar();
    teclado->Diferir(true);  // drawn with the next key's press when it follows at once
    Mostrar();
    teclado->Diferir(false);
}

// Mirrors the engine's state on the controls; only what changed is touched.
void frmMecanografia::Mostrar() {
    s_.motor.Caras().Aplicar([this](int n, const CarasTeclado::Cara& c) { teclado->Poner(n, c); },
                             [this] {
                                 const CarasTeclado& caras = s_.motor.Caras();
                                 teclado->PonerUnion(caras.UnionRoja());
                                 teclado->PonerEnterLibre(caras.EnterLibre());
                             });
    if (s_.pulsatotal != pulsatotalMostrado_) {
        pulsatotalMostrado_ = s_.pulsatotal;
        lblPulsaciones->setText(QString::number(s_.pulsatotal));
    }
    if (s_.errores != erroresMostrados_) {
        erroresMostrados_ = s_.errores;
        lblErrores->setText(QString::number(s_.errores));
    }
    if (s_.motor.Marca() != marcaMostrada_) {
        marcaMostrada_ = s_.motor.Marca();
        lblSenal1->PonerColumna(marcaMostrada_);
        lblSenal2->PonerColumna(marcaMostrada_);
    }
}

// ---- Clock, restart and end of exercise -----------------------------------

void frmMecanografia::Tick() {
    const LecturaReloj l = LeerReloj(s_.reloj.Transcurrido(ctx_.escritorio.Transcurrido(), s_.TiempoSuspen), s_.pulsatotal,
                                     s_.errores, s_.segundosbarra);
    lblTiempo->setText(l.tiempo);
    s_.tiempotot = l.tiempo;
    s_.motor.LiberarTabulador();
    if (l.porcentaje) {
        shpErrorprovi1->resize(shpErrorprovi1->width(), escala::En(this, Tw(*l.porcentaje * 3000 / 100)));
        Label8->setText(ConSigno(*l.porcentaje) + QLatin1Char('%'));
        Label8->setAutoFillBackground(true);
    }
    prgTiempo->setValue(std::min(l.barra, prgTiempo->maximum()));
    Mostrar();
}

void frmMecanografia::EmpezarDeNuevo() {
    if (!txtTexto->isEnabled() || s_.pulsatotal == 0) return;
    ctx_.escritorio.Pitido();
    if (s_.reloj.EnMarcha()) s_.TiempoSuspen = s_.reloj.Pausar(ctx_.escritorio.Transcurrido(), s_.TiempoSuspen);
    tmrTiempo->stop();
    const bool si = ctx_.escritorio.Pregunta(this, s_.Nombre + QStringLiteral("..."),
                                             QStringLiteral("¿Quieres empezar de nuevo? Tiempo interrumpido."));
    if (!si) {
        s_.reloj.Iniciar(ctx_.escritorio.Transcurrido());
        tmrTiempo->start();
        return;
    }
    txtTexto->clear();
    s_.ReiniciarContadores();
    prgTiempo->setValue(s_.segundosbarra);
    shpErrorprovi1->resize(shpErrorprovi1->width(), 0);
    VaciarErrorEnCurso();
    Mostrar();
}

void frmMecanografia::FinDeEjercicio() {
    s_.PararReloj();
    s_.PrevisualizarTeclas(false);
    s_.BloquearCaja(true);
    ctx_.ventanas->AbrirResultados();
}

// The caption's light cyan shows only while it holds a percentage.
void frmMecanografia::VaciarErrorEnCurso() {
    Label8->clear();
    Label8->setAutoFillBackground(false);
}

// ---- Commands -------------------------------------------------------------

void frmMecanografia::TeclaF2() {
    if (!s_.menterminado) return;
    if (s_.nivel == 1 && s_.ejercicio == 1) {
        s_.menterminado = false;  // the level-1 introduction stays until the student logs in
        return;
    }
    txtTexto->clear();
    s_.menterminado = false;
    s_.BloqueoTexto = false;
    s_.BloquearCaja(false);
    s_.anuncios.Decir(Anuncios::Clase::Linea, s_.cadena);
}

int frmMecanografia::TemaAyuda() {
    if (ctx_.escritorio.MayusculasActivas()) return tema::Bloqueo;
    return s_.BloqueoTexto ? tema::Ejercicios : tema::ErroresYTiempo;
}

void frmMecanografia::MostrarEnReposo() {
    sinComando_ = true;
    sstFichas->setCurrentIndex(kFichaReposo);
    sinComando_ = false;
}

void frmMecanografia::ComandoFicha(int ficha) {
    OcultarAviso();
    switch (ficha) {
    case 0: NuevoAlumnoFicha(); break;
    case 1: ListaAlumnosFicha(); break;
    case 2:
        // Closing the help window puts the strip back on its rest tab.
        ayuda::DesdeF1(ctx_, this, TemaAyuda(), {this});
        break;
    case 3: ctx_.ventanas->AbrirAcerca(this); break;
    case 4: close(); break;
    default: break;
    }
}

// Before a tab command ends the work of a student, ask.
bool frmMecanografia::PreguntarCancelar() {
    if (s_.orden == 0 || s_.nombreyape.isEmpty()) return true;
    ctx_.escritorio.Pitido();
    if (!ctx_.escritorio.Pregunta(this, s_.Nombre + QStringLiteral("..."), QStringLiteral("¿Quieres cancelar el ejercicio?"))) {
        MostrarEnReposo();
        return false;
    }
    prgTiempo->setValue(s_.segundosbarra);
    shpErrorprovi1->resize(shpErrorprovi1->width(), 0);
    VaciarErrorEnCurso();
    return true;
}

void frmMecanografia::RestablecerSesion() {
    ctx_.escritorio.VaciarPortapapeles();
    s_.BloqueoTexto = true;
    s_.HabilitarCaja(false);
    s_.menterminado = false;
    s_.nivel = s_.ejercicio = 1;
    s_.pruebavel = 0;
    s_.ReiniciarContadores();
    s_.MostrarMenusTrabajo(false);
    s_.personal = s_.complemen = false;
    s_.nombreyape.clear();
    lblNombre->clear();
    s_.PrevisualizarTeclas(true);
}

void frmMecanografia::NuevoAlumnoFicha() {
    if (!PreguntarCancelar()) return;
    RestablecerSesion();
    s_.orden = 0;
    s_.Textos();
    ctx_.ventanas->AbrirNuevo();
}

void frmMecanografia::ListaAlumnosFicha() {
    const Resultado<int> cuenta = ArchivoAlumnos(ctx_.carpeta).LeerUltimo();
    if (!cuenta) {
        ctx_.escritorio.Pitido();
        ctx_.escritorio.Mensaje(this, Escritorio::Icono::Error, QStringLiteral("Pulsaria"), cuenta.Error());
        MostrarEnReposo();
        return;
    }
    if (*cuenta == 0) {
        s_.AvisarSinAlumnos(this);
        MostrarEnReposo();
        return;
    }
    if (!PreguntarCancelar()) return;
    RestablecerSesion();
    s_.Textos();
    ctx_.ventanas->AbrirLista();
}

void frmMecanografia::closeEvent(QCloseEvent* evento) {
    // With nobody at work, or nothing typed yet, the program simply ends.
    if (s_.orden == 0 || s_.pulsatotal == 0) {
        evento->accept();
        return;
    }
    ctx_.escritorio.Pitido();
    sinComando_ = true;
    sstFichas->setCurrentIndex(4);
    sinComando_ = false;
    if (ctx_.escritorio.Pregunta(this, QStringLiteral("Salir del programa"),
                                 QStringLiteral("¿Quieres salir sin terminar el ejercicio?"))) {
        evento->accept();
        return;
    }
    evento->ignore();
    MostrarEnReposo();
}

// ---- What the session shows here ---------------------------------------------

void frmMecanografia::OcultarAviso() { cmdAviso->hide(); }

void frmMecanografia::MostrarMenusTrabajo(bool visibles) {
    for (QAction* a : {mnuEmpezardenuevo, mnuSeparacion2, mnuSonidos->menuAction(), mnuSeparacion3}) a->setVisible(visibles);
}

void frmMecanografia::MarcarModoSonido(int modo) {
    QAction* const entradas[] = {mnuContodossonidos, mnuSinsonidoerror, mnuSinsonidotecla, mnuSinsonidosaltar,
                                 mnuSinsonidos};
    for (int i = 0; i < 5; ++i) entradas[i]->setChecked(i == modo);
}

// ---- Zoom -------------------------------------------------------------------

// Ctrl++, Ctrl+- and Ctrl+0 change the zoom; they are never typed keys.
bool frmMecanografia::TeclaTamano(const QKeyEvent& evento) {
    const int paso = PasoDeTecla(evento);
    if (paso == 0) return false;
    ElegirTamano(paso);
    return true;
}

// A step larger than the screen would cut the window: the largest that fits
// is taken instead.
int frmMecanografia::TopeTamano() {
    const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    return pantalla ? escala::MayorQueCabe(kTamano, pantalla->availableGeometry().size(), 1.0) : escala::kPasos[0];
}

void frmMecanografia::ElegirTamano(int porcentaje) {
    porcentaje = std::min(porcentaje, TopeTamano());
    if (porcentaje != escala::Factor()) {
        escala::PonerFactor(porcentaje);
        Redisponer();
    }
    escala::Recordar(porcentaje);
    for (QAction* a : mnuTamano->actions()) a->setChecked(a->data().toInt() == porcentaje);
    s_.anuncios.Decir(Anuncios::Clase::Cambio, QStringLiteral("Tamaño %1 %").arg(porcentaje));
}

// The window at the run's factor: that size at least, larger when maximized
// or stretched (the layout then grows to fill it, centred), and kept on its
// screen.
void frmMecanografia::Redisponer() {
    const double factor = escala::Factor() / 100.0;
    const QSize propio = escala::Tamano(escala::TamanoBase(this), factor);
    dispuesta_ = true;
    setMinimumSize(propio);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    for (QAction* a : mnuTamano->actions()) a->setChecked(a->data().toInt() == escala::Factor());
    // The pop-up menus are windows of their own: their text follows the zoom too.
    for (QMenu* menu : {mnuEmergente, mnuSonidos, mnuTamano}) {
        QFont letra = QApplication::font(menu);
        if (letra.pointSizeF() > 0) letra.setPointSizeF(letra.pointSizeF() * factor);
        menu->setFont(letra);
    }
    if (isMaximized() || isFullScreen()) {
        escala::Encajar(this, size(), factor);
        return;
    }
    // A Wayland compositor that tiles gives the window its size and does not
    // answer a request for another: a smaller window would leave a band of
    // its tile empty. The layout fills the size given, as when maximized.
    if (isVisible() && dado_.isValid() && propio.width() <= dado_.width() && propio.height() <= dado_.height()) {
        escala::Encajar(this, size(), factor);
        return;
    }
    pedido_ = propio;
    resize(propio);
    escala::Encajar(this, propio, factor);
    if (const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect zona = pantalla->availableGeometry();
        QRect sitio = isVisible() ? frameGeometry() : QRect(QPoint(), propio);
        if (!isVisible() || !zona.contains(sitio)) {
            sitio.moveCenter(zona.center());
            move(sitio.topLeft().x() < zona.left() ? zona.left() : sitio.left(),
                 sitio.top() < zona.top() ? zona.top() : sitio.top());
        }
    }
}

void frmMecanografia::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    if (evento->spontaneous() && QGuiApplication::platformName() == QLatin1String("wayland"))
        dado_ = evento->size() != pedido_ ? evento->size() : QSize();
    if (dispuesta_) escala::Encajar(this, size(), escala::Factor() / 100.0);
}
