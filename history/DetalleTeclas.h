#pragma once

#include <QChar>
#include <QHash>
#include <QList>

// What was typed for each expected character of an exercise or a test: how
// often each character was expected and what came instead. Counted once per
// character, whatever its weight in keystrokes.
struct DetalleTeclas {
    struct Par {
        QChar esperado;
        QChar tecleado;
        int veces = 0;
        bool operator==(const Par&) const = default;
    };

    void Anotar(QChar esperado, QChar tecleado) { ++pares_[Clave(esperado, tecleado)]; }
    void Sumar(QChar esperado, QChar tecleado, int veces) { pares_[Clave(esperado, tecleado)] += veces; }
    void Vaciar() { pares_.clear(); }
    bool Vacio() const { return pares_.isEmpty(); }

    // Every (expected, typed) pair with its count, the right ones included
    // (expected == typed), sorted by expected and then typed character.
    QList<Par> Pares() const {
        QList<Par> lista;
        lista.reserve(pares_.size());
        for (auto it = pares_.cbegin(); it != pares_.cend(); ++it)
            lista.append({QChar(char16_t(it.key() >> 16)), QChar(char16_t(it.key() & 0xFFFF)), it.value()});
        std::sort(lista.begin(), lista.end(), [](const Par& a, const Par& b) {
            return a.esperado != b.esperado ? a.esperado < b.esperado : a.tecleado < b.tecleado;
        });
        return lista;
    }
    // Only the mistakes.
    QList<Par> Fallos() const {
        QList<Par> lista = Pares();
        lista.removeIf([](const Par& p) { return p.esperado == p.tecleado; });
        return lista;
    }

private:
    static quint32 Clave(QChar a, QChar b) { return (quint32(a.unicode()) << 16) | b.unicode(); }
    QHash<quint32, int> pares_;
};
