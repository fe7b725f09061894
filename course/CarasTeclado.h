#pragma once

#include <array>
#include <bitset>

// Face numbers of the on-screen keyboard (lblTecla 1..90) that the engine
// names; the other faces are a character's code less 32.
namespace cara {
constexpr int kCircunflejo = 62;
constexpr int kGrave = 64;
constexpr int kTilde = 68;
constexpr int kAgudo = 70;
constexpr int kDieresis = 75;
constexpr int kEnie = 76;
constexpr int kCedilla = 77;
constexpr int kEspacio = 79;
constexpr int kTabulador = 80;
constexpr int kRetroceso = 81;
constexpr int kMayusIzq = 82;
constexpr int kMayusDer = 83;
constexpr int kBloqMayus = 84;
constexpr int kControlIzq = 85;
constexpr int kControlDer = 86;
constexpr int kAlt = 87;
constexpr int kAltGr = 88;
constexpr int kEnter = 89;
constexpr int kEnterBajo = 90;
constexpr int kCaras = 90;
constexpr bool EsLetra(int n) { return n >= 33 && n <= 58; }
}  // namespace cara

// How each key face looks, as the keystroke engine leaves it: framed, red,
// and brought in front of its key's multi-legend face. Changes are noted so
// the window repaints only the faces that changed.
class CarasTeclado {
public:
    struct Cara {
        bool marco = false;
        bool roja = false;
        bool delante = false;
    };

    const Cara& operator[](int n) const { return caras_[n]; }
    void Enmarcar(int n, bool si = true) { Poner(n, &Cara::marco, si); }
    void Enrojecer(int n, bool si = true) { Poner(n, &Cara::roja, si); }
    void TraerDelante(int n, bool si = true) { Poner(n, &Cara::delante, si); }

    // The joint that closes the two parts of Enter (red while Enter is refused).
    bool UnionRoja() const { return unionRoja_; }
    void EnrojecerUnion(bool si) { if (unionRoja_ != si) { unionRoja_ = si; cambioUnion_ = true; } }
    // Enter is free once the line has 54 characters (its tooltip says so).
    bool EnterLibre() const { return enterLibre_; }
    void LiberarEnter(bool si) { if (enterLibre_ != si) { enterLibre_ = si; cambioEnter_ = true; } }

    // Calls cambio(n) for every face changed since the last call, then
    // forgets the changes. extra() is called when the joint or the Enter
    // tooltip changed.
    template <class F, class G>
    void Aplicar(F&& cambio, G&& extra) {
        if (cambiadas_.any())
            for (int n = 1; n <= cara::kCaras; ++n)
                if (cambiadas_.test(n)) cambio(n, caras_[n]);
        cambiadas_.reset();
        if (cambioUnion_ || cambioEnter_) extra();
        cambioUnion_ = cambioEnter_ = false;
    }

private:
    void Poner(int n, bool Cara::*campo, bool si) {
        if (n < 1 || n > cara::kCaras) return;  // 0: no face lit yet
        if (caras_[n].*campo != si) {
            caras_[n].*campo = si;
            cambiadas_.set(n);
        }
    }

    std::array<Cara, cara::kCaras + 1> caras_{};  // index 0 unused
    std::bitset<cara::kCaras + 1> cambiadas_;
    bool unionRoja_ = false;
    bool enterLibre_ = false;
    bool cambioUnion_ = false;
    bool cambioEnter_ = false;
};
