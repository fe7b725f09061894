/*
 * Takes a keystroke in three steps: the key going down (Pulsar), its character (Teclear) and the
 * key coming up (Soltar). Teclear filters the character, compares it with the model line, adds its
 * weight to the shared exercise state and lights a face. Soltar puts out what the other two lit,
 * using teclailuminada_ and acento_ as the memory of it. Closing a line is split in two: Pulsar
 * counts the line, then Teclear sets pulsaciones back to 0, so Pulsar must come first.
 */
#include "course/MotorTeclas.h"

#include <QStringView>

namespace {

// Dead keys: 1 circumflex, 2 grave, 3 tilde, 4 acute, 5 diaeresis.
constexpr int kCaraAcento[6] = {0, cara::kCircunflejo, cara::kGrave, cara::kTilde, cara::kAgudo,
                                cara::kDieresis};

struct Vocal {
    int cara;        // face of the plain vowel
    int acento;      // dead key
    bool mayuscula;
};

// The accented vowels of Windows-1252 with their vowel face and dead key.
bool BuscarVocal(char16_t c, Vocal& v) {
    // Both strings hold the same 22 letters in the same order, 5 + 4 + 4 + 5 + 4, matching the
    // groups of kGrupos. A letter added to one place must be added to all three.
    static constexpr char16_t kMayus[] = u"ÀÁÂÃÄÈÉÊËÌÍÎÏÒÓÔÕÖÙÚÛÜ";
    static constexpr char16_t kMinus[] = u"àáâãäèéêëìíîïòóôõöùúûü";
    // Per vowel group: face and the accents of its letters in order.
    struct Grupo { int cara; int n; int acentos[5]; };
    static constexpr Grupo kGrupos[] = {
        {33, 5, {2, 4, 1, 3, 5}},  // A: grave acute circumflex tilde diaeresis
        {37, 4, {2, 4, 1, 5, 0}},  // E
        {41, 4, {2, 4, 1, 5, 0}},  // I
        {47, 5, {2, 4, 1, 3, 5}},  // O
        {53, 4, {2, 4, 1, 5, 0}},  // U
    };
    // The index i runs on across the groups. For "é" in the small table, group A uses up 0 to 4
    // and the second letter of E is 6, which gives face 37 with dead key 4.
    for (int tabla = 0; tabla < 2; ++tabla) {
        const char16_t* letras = tabla == 0 ? kMayus : kMinus;
        int i = 0;
        for (const Grupo& g : kGrupos)
            for (int j = 0; j < g.n; ++j, ++i)
                if (letras[i] == c) {
                    v = {g.cara, g.acentos[j], tabla == 0};
                    return true;
                }
    }
    return false;
}

}  // namespace

MotorTeclas::Caracter MotorTeclas::Teclear(QChar k, bool relojEnMarcha) {
    Caracter r;
    if (e_.BloqueoTexto || e_.noescribir) {
        r.destino = Destino::SinExaminar;
        return r;
    }
    // Set before the filters below, so even a key that is then refused or consumed by a click
    // starts the clock.
    r.iniciarReloj = !relojEnMarcha;
    if (saltartecla_) {
        saltartecla_ = false;
        r.destino = Destino::Deshacer;
        return r;
    }
    const char16_t codigo = k.unicode();
    switch (codigo) {
    case 8:
        caras_.Enrojecer(cara::kRetroceso);
        caras_.Enmarcar(cara::kRetroceso);
        return r;
    case 9:
        caras_.Enrojecer(cara::kTabulador);
        caras_.Enmarcar(cara::kTabulador);
        return r;
    case 13:
        if (e_.pulsaciones < EstadoEjercicio::kLongitudLinea) return r;
        break;
    default:
        if (codigo < 32 || codigo == 127) return r;
    }

    // The character now being accepted is the 55th, so Enter is freed. Refused characters have
    // already returned and cannot free it.
    if (e_.pulsaciones == EstadoEjercicio::kLongitudLinea - 1) caras_.LiberarEnter(true);
    // Reached only with a full line. The line itself was counted in FinDeLinea when the key went
    // down; here the column goes back to 0 for the next one.
    if (codigo == 13) {
        e_.pulsaciones = 0;
        r.destino = Destino::SaltoLinea;
        return r;
    }
    if (e_.pulsaciones == EstadoEjercicio::kLongitudLinea) return r;  // only Enter closes a line

    // The previous key is still held, so its frame was not taken off by Soltar. All frames but
    // that of Caps Lock are cleared, or two keys would look pressed.
    if (!teclasoltada_)
        for (int n = 1; n <= cara::kCaras; ++n)
            if (n != cara::kBloqMayus) caras_.Enmarcar(n, false);
    teclasoltada_ = false;
    tecleado_ = k;

    ++e_.pulsaciones;
    marca_ = e_.pulsaciones;
    // Beyond the end of a short model line the expected character is null, which no accepted
    // character equals: with 40 characters in cadena, the 41st typed is an error.
    esperado_ = e_.pulsaciones <= e_.cadena.size() ? e_.cadena.at(e_.pulsaciones - 1) : QChar();
    const bool mal = tecleado_ != esperado_;
    detalle_.Anotar(esperado_, tecleado_);
    // The weight is that of the typed character, not the expected one: "Á" typed for "a" adds 3
    // keystrokes and 3 errors.
    const int peso = PesoCaracter(k);
    e_.pulsatotal += peso;
    if (mal) {
        e_.errores += peso;
        e_.sonido = 1;
    }
    r.sonar = true;

    ElegirCara(k);
    caras_.TraerDelante(teclailuminada_);
    caras_.Enmarcar(teclailuminada_);
    r.destino = Destino::Pasar;
    return r;
}

// Capital and small letters share a face: "A" is 65 - 32 = 33 and "a" is 97 - 64 = 33. The two
// accents "^" and "`" are left to SituarTecla, which also records their dead key.
void MotorTeclas::ElegirCara(QChar k) {
    const char16_t c = k.unicode();
    if (c == u'ñ' || c == u'Ñ')
        teclailuminada_ = cara::kEnie;
    else if (c == u' ')
        teclailuminada_ = cara::kEspacio;
    else if (c >= 33 && c <= 122 && c != u'^' && c != u'`')
        teclailuminada_ = (c >= u'a' ? c - 64 : c - 32);
    else
        SituarTecla(k);
}

// The third figure of a sign is its dead key, kept in acento_ for Soltar; 0 leaves acento_ alone.
void MotorTeclas::SituarTecla(QChar k) {
    struct Signo { char16_t c; int cara; int acento; };
    static constexpr Signo kSignos[] = {
        {u'^', cara::kCircunflejo, 1}, {u'`', cara::kGrave, 2}, {u'{', 65, 0},
        {u'|', 66, 0},  {u'}', 67, 0},  {u'~', cara::kTilde, 3}, {u'ª', 69, 0},
        {u'´', cara::kAgudo, 4}, {u'·', 71, 0}, {u'º', 72, 0}, {u'¿', 73, 0},
        {u'¡', 74, 0}, {u'¨', cara::kDieresis, 5}, {u'Ç', cara::kCedilla, 0},
        {u'ç', cara::kCedilla, 0}, {u'¬', 78, 0}, {u'Ý', 57, 4}, {u'ý', 57, 4}, {u'ÿ', 57, 5},
    };
    const char16_t c = k.unicode();
    for (const Signo& s : kSignos) {
        if (s.c != c) continue;
        teclailuminada_ = s.cara;
        if (s.acento != 0) acento_ = s.acento;
        if (c == u'Ý' || c == u'ý' || c == u'ÿ') {  // a vowel-like letter typed with a dead key
            caras_.Enmarcar(kCaraAcento[s.acento]);
            caras_.TraerDelante(kCaraAcento[s.acento]);
        }
        return;
    }
    Vocal v;
    if (BuscarVocal(c, v)) AcentuarVocal(v.cara, v.acento);
    // Any other character keeps the face lit before.
}

// An accented vowel lights two faces. The dead key's face shares its key with other signs, so it
// must also be brought in front.
void MotorTeclas::AcentuarVocal(int caraVocal, int acento) {
    teclailuminada_ = caraVocal;
    acento_ = acento;
    caras_.Enmarcar(kCaraAcento[acento]);
    caras_.TraerDelante(kCaraAcento[acento]);
}

// The modifiers are compared as exact combinations, so Shift with Alt, for example, lights nothing
// in this switch. The key itself is then handled separately.
MotorTeclas::Bajada MotorTeclas::Pulsar(Tecla tecla, int estadoMayus) {
    Bajada r;
    switch (estadoMayus) {
    case kAlt:
        caras_.Enmarcar(cara::kAlt);
        break;
    case kControl | kAlt:  // Alt Gr
        for (int n : {cara::kControlIzq, cara::kControlDer, cara::kAlt, cara::kAltGr}) caras_.Enmarcar(n);
        break;
    case kShift | kControl | kAlt:
        for (int n : {cara::kControlIzq, cara::kControlDer, cara::kMayusIzq, cara::kMayusDer, cara::kAlt})
            caras_.Enmarcar(n);
        break;
    default:
        break;
    }
    if (tecla == Tecla::Mayusculas) {
        caras_.Enmarcar(cara::kMayusIzq);
        caras_.Enmarcar(cara::kMayusDer);
    } else if (tecla == Tecla::Control) {
        caras_.Enmarcar(cara::kControlIzq);
        caras_.Enmarcar(cara::kControlDer);
    } else if (tecla == Tecla::Enter) {
        if (e_.pulsaciones < EstadoEjercicio::kLongitudLinea) {
            caras_.Enrojecer(cara::kEnter);
            caras_.Enrojecer(cara::kEnterBajo);
            caras_.EnrojecerUnion(true);
        } else {
            // Must run before the two lines below, which read the line count it raises. The ninth
            // line reports the end of the exercise instead of the return sound.
            FinDeLinea();
            r.sonar = e_.pulsaenter != EstadoEjercicio::kLineasEjercicio;
            r.finDeEjercicio = e_.pulsaenter == EstadoEjercicio::kLineasEjercicio;
        }
        caras_.Enmarcar(cara::kEnter);
        caras_.Enmarcar(cara::kEnterBajo);
    }
    return r;
}

// Enter weighs one keystroke, so nine full lines of weight 1 characters give 9 x (55 + 1) = 504.
void MotorTeclas::FinDeLinea() {
    caras_.Enrojecer(cara::kEnter, false);
    caras_.Enrojecer(cara::kEnterBajo, false);
    caras_.EnrojecerUnion(false);
    caras_.LiberarEnter(false);
    ++e_.pulsatotal;
    ++e_.pulsaenter;
    e_.sonido = 3;
    marca_ = 0;
}

// It is not told which key came up, so it clears every modifier, Enter, Tab and Backspace, even if
// another key is still held.
void MotorTeclas::Soltar() {
    for (int n : {cara::kTabulador, cara::kRetroceso}) {
        caras_.Enrojecer(n, false);
        caras_.Enmarcar(n, false);
    }
    for (int n : {cara::kMayusIzq, cara::kMayusDer, cara::kControlIzq, cara::kControlDer, cara::kAlt,
                  cara::kAltGr})
        caras_.Enmarcar(n, false);
    for (int n : {cara::kEnter, cara::kEnterBajo}) {
        caras_.Enrojecer(n, false);
        caras_.Enmarcar(n, false);
    }
    caras_.EnrojecerUnion(false);

    teclasoltada_ = true;
    caras_.Enmarcar(teclailuminada_, false);
    if (acento_ >= 1 && acento_ <= 5) {
        caras_.Enmarcar(kCaraAcento[acento_], false);
        caras_.TraerDelante(kCaraAcento[acento_], false);
        acento_ = 0;
    }
    // Letters, Ñ, the space bar, Tab and Backspace have a key to themselves; other faces go back
    // behind their key's combined face.
    const int t = teclailuminada_;
    if (!(cara::EsLetra(t) || t == cara::kEnie || t == cara::kEspacio || t == cara::kTabulador ||
          t == cara::kRetroceso))
        caras_.TraerDelante(t, false);
}

void MotorTeclas::LiberarTabulador() {
    caras_.Enrojecer(cara::kTabulador, false);
    caras_.Enmarcar(cara::kTabulador, false);
}

// The faces and the shared counters are left as they are.
void MotorTeclas::Reiniciar() {
    teclasoltada_ = true;
    saltartecla_ = false;
    tecleado_ = esperado_ = QChar();
    detalle_.Vaciar();
    marca_ = 0;
}
