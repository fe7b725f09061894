/*
 * Joins the exercise in progress, the chosen student and the spoken announcements, and tells the
 * windows of changes through signals. `Textos` lays out the next line; after a pass it first
 * advances and stores the step. A step that the student list cannot take for now goes to
 * `apartado_`, and a timer retries it until that store is empty. Announcements pass through
 * `anuncios`, whose signal is turned into speech here while the voice is on. At login,
 * `EmpezarEntrada` must come before `Textos` and `AnunciarEntrada` after it, so that the line is
 * said together with the greeting.
 */
#include "session/Sesion.h"

#include "content/Contenido.h"
#include "course/ReglasCurso.h"
#include "platform/Escritorio.h"
#include "session/Locucion.h"
#include "sound/EsquemaSonidos.h"

Sesion::Sesion(Escritorio& escritorio, const QString& carpeta) : escritorio_(escritorio), carpeta_(carpeta) {
    // Only the interval is set here; the timer starts when a step is left waiting.
    reintento_.setInterval(kReintento);
    connect(&reintento_, &QTimer::timeout, this, [this] { GuardarApartados(); });
    connect(&anuncios, &Anuncios::dicho, this, [this](Anuncios::Clase clase, const QString& texto) {
        // Returns before `dichaUltima_` changes, so that field holds the class last spoken, not
        // the one last announced while the voice was off.
        if (!voz_) return;
        // A new announcement cuts the old one short, except where it goes on
        // with it: the line after the instructor's message that opens it or
        // after a message box (or the voice's own notice), a message box
        // after the verdict.
        using C = Anuncios::Clase;
        const bool sigue = (clase == C::Linea && (dichaUltima_ == C::Mensaje || dichaUltima_ == C::Aviso)) ||
                           (clase == C::Aviso && dichaUltima_ == C::Veredicto);
        dichaUltima_ = clase;
        escritorio_.Hablar(locucion::Decible(clase, texto), sigue);
    });
    escritorio_.alAvisar = [this](const QString& texto) { anuncios.Decir(Anuncios::Clase::Aviso, texto); };
}

// The callback captures this session, so it must be gone before the session is.
Sesion::~Sesion() { escritorio_.alAvisar = nullptr; }

// ---- The chosen student ------------------------------------------------------

void Sesion::Seleccionar(int n, const FichaAlumno* ficha) {
    // Replaces everything held about the previous student. With a null `ficha` the record is a
    // default one and the texts are empty, so nothing of the earlier choice remains.
    orden = n;
    leida_ = ficha != nullptr;
    seleccionada_ = ficha ? *ficha : FichaAlumno();
    LNivel = leida_ ? FichaAlumno::SinBlancos(seleccionada_.FNivel) : QString();
    LEjercicio = leida_ ? FichaAlumno::SinBlancos(seleccionada_.FEjercicio) : QString();
    LPrueba = leida_ ? FichaAlumno::SinBlancos(seleccionada_.FPrueba) : QString();
    LNombre = leida_ ? FichaAlumno::SinBlancos(seleccionada_.FNombre) : QString();
    LApellidos = leida_ ? FichaAlumno::SinBlancos(seleccionada_.FApellidos) : QString();

    // Starting afresh also restores the titles "Nivel" and "Ejercicio", which the finished stage
    // replaces.
    etapa_ = Etapa();
    // Comes before the record's test number is looked at, so a damaged record shows "?" and not a
    // stage read from it.
    if (!leida_ || seleccionada_.Danada()) {
        etapa_.nivel = etapa_.ejercicio = QStringLiteral("?");
    } else if (const int prueba = seleccionada_.Prueba(); prueba == FichaAlumno::PruebaMaxima) {
        const QString mecanografo = QStringLiteral("Mecanógrafo");
        etapa_ = {mecanografo, QStringLiteral("M"), mecanografo, QStringLiteral("M")};
    } else if (prueba >= 1) {
        etapa_ = {QStringLiteral("Nivel"), QStringLiteral("PV"), QStringLiteral("Prueba"), LPrueba};
    } else {
        etapa_.nivel = LNivel;
        etapa_.ejercicio = LEjercicio;
    }
    emit alumnoCambiado();
}

bool Sesion::GrabarProgreso(const CambioProgreso& cambios) {
    if (orden == 0) return true;
    // A step of this student still waiting goes with this one.
    CambioApartado cambio{orden, seleccionada_.Bytes(), {}};
    for (const CambioApartado& p : apartado_.Pendientes())
        if (p.orden == orden) cambio.cambios = p.cambios;
    // New values win field by field over the waiting ones: level 2, exercise 1 waiting plus a new
    // test 1 are written as all three together.
    if (cambios.Nivel) cambio.cambios.Nivel = cambios.Nivel;
    if (cambios.Ejercicio) cambio.cambios.Ejercicio = cambios.Ejercicio;
    if (cambios.Prueba) cambio.cambios.Prueba = cambios.Prueba;

    const Resultado<void> r = ArchivoAlumnos(carpeta_).GrabarProgreso(orden, seleccionada_, cambio.cambios);
    // Stored or impossible to store, the step has no reason to wait any longer. The timer stops
    // only if no other student's step is waiting.
    if (r || !r.Reintentable()) {
        (void)apartado_.Quitar(orden);
        if (apartado_.Vacio()) reintento_.stop();
        if (!r) emit fallo(QStringLiteral("Lista de alumnos"), r.Error());
        return r.Correcto();
    }
    (void)apartado_.Apartar(cambio);
    // Starting a running timer begins its interval again, so the next retry comes a full
    // `kReintento` after this failure.
    reintento_.start();
    // Told once for a run of failures; `GuardarApartados` clears the flag when it finds the store
    // empty.
    if (!avisadoApartado_) {
        avisadoApartado_ = true;
        emit fallo(QStringLiteral("Lista de alumnos"),
                   r.Error() + QStringLiteral("\n\nTu progreso no se ha perdido: se guarda de momento en este equipo "
                                              "y pasará a la lista de alumnos en cuanto se pueda. El curso sigue "
                                              "con normalidad. Avisa a tu profesor o profesora."));
    }
    return false;
}

// Loads the file into a new store and then adds the steps of this run, so that the newer values
// win where both hold the same student. The new store is used even if loading reported a failure,
// since steps may have been recovered; the caller gets that failure at the end.
Resultado<void> Sesion::UsarApartado(const QString& ruta) {
    ProgresoApartado nuevo(ruta);
    const Resultado<void> cargado = nuevo.Cargar();
    for (const CambioApartado& c : apartado_.Pendientes()) (void)nuevo.Apartar(c);
    apartado_ = nuevo;
    if (!apartado_.Vacio()) {
        GuardarApartados();
        if (!apartado_.Vacio()) reintento_.start();
    }
    return cargado;
}

void Sesion::GuardarApartados(std::chrono::milliseconds espera) {
    // The loop works on its own copy of the list, because `Quitar` removes entries from the store
    // meanwhile.
    const QList<CambioApartado> pendientes = apartado_.Pendientes();
    for (const CambioApartado& c : pendientes) {
        // A step set aside only ever moves its student forward: judged under
        // the folder's lock, so another machine cannot move them on meanwhile.
        const Resultado<void> r = ArchivoAlumnos(carpeta_).GrabarProgreso(c.orden, FichaAlumno::DesdeBytes(c.ficha),
                                                                          c.cambios, espera, true);
        // Stays in the store for the next round; the other students' steps are still tried.
        if (!r && r.Reintentable()) continue;
        (void)apartado_.Quitar(c.orden);
        if (!r)
            emit fallo(QStringLiteral("Lista de alumnos"),
                       QStringLiteral("El progreso que se guardó de momento en este equipo para la ficha N.º %1 no "
                                      "se puede pasar a la lista de alumnos y se pierde: %2 Avisa a tu profesor o "
                                      "profesora.")
                           .arg(c.orden)
                           .arg(r.Error()));
    }
    if (apartado_.Vacio()) {
        reintento_.stop();
        // With nothing waiting, a later failure is news again and will be told.
        avisadoApartado_ = false;
    }
}

// Steps that reached this account's file wait there for another run and do not count as lost, so
// the result is 0 unless the store says it is in memory only.
int Sesion::Despedir() {
    reintento_.stop();
    if (apartado_.Vacio()) return 0;
    GuardarApartados();
    return apartado_.SoloEnMemoria() ? int(apartado_.Pendientes().size()) : 0;
}

void Sesion::PonerEstadoPractica(const QString& nivel, const QString& ejercicio) {
    estadoPractica_ = true;
    etapa_ = Etapa();
    etapa_.nivel = nivel;
    etapa_.ejercicio = ejercicio;
    emit alumnoCambiado();
}

// Only the flag changes: `etapa_` keeps the level and exercise of the practice until something
// else sets it.
void Sesion::SalirDelEstadoPractica() {
    estadoPractica_ = false;
    emit alumnoCambiado();
}

void Sesion::MostrarCursoCompletado() {
    etapa_.nivel = QStringLiteral("M");
    emit alumnoCambiado();
}

void Sesion::AvisarSinAlumnos(QWidget* padre) {
    escritorio_.Mensaje(padre, Escritorio::Icono::Informacion, QStringLiteral("Pulsaria"),
                        QStringLiteral("No hay alumnos en la lista. ") +
                            QStringLiteral("Debes pulsar en la ficha 'Nuevo alumno' para empezar."));
}

// ---- The exercise ----------------------------------------------------------------

void Sesion::Textos() {
    // Sent before any line is chosen, so that windows clear the old one first.
    emit lineaEmpezada();
    const QString ampersand2 = QStringLiteral("&&"), ampersand = QStringLiteral("&");
    if (personal || complemen) {
        const QString& texto = personal ? textopersonal : textocomplementario;
        // These texts carry a literal ampersand doubled: "a && b" becomes "a & b", which is what
        // must be typed.
        cadena = QString(texto).replace(ampersand2, ampersand);
        emit lineaCambiada(false);
        DecirLinea();
        return;
    }
    // Course and free practice; a student in the speed tests takes them in
    // their own window.
    if (pruebavel != 0) {
        entrando_ = false;  // the speed-test window says its own
        emit pruebasPedidas();
        // Read again because a slot of the signal may have set it to 0; the course line is then
        // laid out after all.
        if (pruebavel != 0) return;
    }
    if (superada) {
        // Past the last exercise of a level, the count goes back to 1 and the level rises by one.
        if (++ejercicio > kEjerciciosPorNivel) {
            ejercicio = 1;
            ++nivel;
        }
        // The test field is left unset, so it is not changed. The result is not looked at: the
        // course goes on even if the step has to wait.
        GrabarProgreso(CambioProgreso{nivel, ejercicio, {}});
    }
    if (NivelValido(nivel) && EjercicioValido(ejercicio))
        cadena = Contenido::LineaModelo(nivel, ejercicio);
    else
        cadena.clear();  // a damaged record: nothing to type
    emit lineaCambiada(true);
    if (superada) {
        noescribir = true;
        mensajes.Cargar();  // says the message or the line once it is written out
    } else if (cajaHabilitada_ && orden != 0) {
        // Said only when a student can type it: not the line laid out for
        // nobody (at start, before the list or the form opens).
        DecirLinea();
    }
    // Cleared last, because both the advance and the choice of message above depend on it.
    superada = false;
}

// During login only a mark is left; `AnunciarEntrada` takes the text from `cadena` when it speaks.
void Sesion::DecirLinea() {
    if (entrando_)
        lineaEnEspera_ = true;
    else
        anuncios.Decir(Anuncios::Clase::Linea, cadena);
}

// One announcement after logging in: "Sol Mar. Nivel 1, ejercicio 1. Tiempo
// máximo: 5 minutos. Porcentaje máximo de error: 5%." and the line as the
// voice says it. One, so that neither listener hears the line cut it short.
void Sesion::AnunciarEntrada() {
    // Silent when `Textos` has already ended the entry for a student in the speed tests.
    if (!entrando_) return;
    entrando_ = false;
    QStringList partes{nombreyape.trimmed()};
    if (personal)
        partes << QStringLiteral("Ejercicio personalizado");
    else if (complemen)
        partes << QStringLiteral("Ejercicio complementario");
    else if (NivelValido(nivel) && EjercicioValido(ejercicio))
        partes << QStringLiteral("Nivel %1, ejercicio %2").arg(nivel).arg(ejercicio);
    partes << aviso_.trimmed();
    QString texto;
    for (QString parte : std::as_const(partes)) {
        if (parte.isEmpty()) continue;
        // Each part ends as a sentence so that the voice pauses: "Sol Mar" becomes "Sol Mar.",
        // while a part ending in ":" is kept.
        if (!QStringLiteral(".:!?").contains(parte.back())) parte += QLatin1Char('.');
        texto += (texto.isEmpty() ? QString() : QStringLiteral(" ")) + parte;
    }
    // Added after the loop, so that no full stop is put behind the line that the student might
    // take as something to type.
    if (lineaEnEspera_ && !cadena.isEmpty()) texto += QLatin1Char(' ') + locucion::Decible(Anuncios::Clase::Linea, cadena);
    lineaEnEspera_ = false;
    anuncios.Decir(Anuncios::Clase::Entrada, texto);
}

void Sesion::SubrutinaSonidos() {
    const QString archivo = EsquemaSonidos::ArchivoParaSonido(sonido, SelecSonido, ruido, ruidoer);
    if (!archivo.isEmpty()) escritorio_.Reproducir(archivo);
    // Reset even when the mode gives no file, so that a silent request is not played by a later
    // call.
    sonido = 0;
}

void Sesion::ReiniciarContadores() {
    pulsaciones = pulsatotal = pulsaenter = errores = 0;
    PararReloj();
    tiempotot = QStringLiteral("0");
    TiempoSuspen = std::chrono::milliseconds(0);
    motor.ReiniciarMarca();
    motor.ReiniciarDetalle();
    emit contadoresReiniciados();
}

void Sesion::PonerBarras() {
    emit barrasPuestas();
    VaciarErrorEnCurso();
}

void Sesion::VaciarErrorEnCurso() { emit errorEnCursoVaciado(); }

void Sesion::PararReloj() {
    reloj.Parar();
    emit relojParado();
}

void Sesion::HabilitarCaja(bool habilitada) {
    cajaHabilitada_ = habilitada;
    emit cajaHabilitadaCambiada(habilitada);
}

void Sesion::MostrarModo(Modo modo) {
    modo_ = modo;
    emit modoCambiado(modo);
}

void Sesion::ElegirVoz(bool conVoz) {
    // Choosing the same setting again says nothing and sends no signal.
    if (conVoz == voz_) return;
    voz_ = conVoz;
    // Spoken directly, because the handler of `dicho` is silent once `voz_` is off and "Voz
    // desactivada" would not be heard.
    escritorio_.Hablar(conVoz ? QStringLiteral("Voz activada") : QStringLiteral("Voz desactivada"));
    // A line announced next then goes on after this notice instead of cutting it short.
    dichaUltima_ = Anuncios::Clase::Aviso;  // told like a message box
    emit vozCambiada(conVoz);
}

// The mode is stored before the signal goes out, so a slot that plays a sound already uses the new
// one.
void Sesion::ElegirModoSonido(int modo) {
    SelecSonido = modo;
    MarcarModoSonido(modo);
}
