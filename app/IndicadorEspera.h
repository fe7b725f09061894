#pragma once

#include <QString>

#include <chrono>
#include <memory>

class QProgressDialog;

// Shows that the program is waiting for another copy to finish a change of
// the working folder, instead of a window that looks frozen: a small window
// with a moving bar, kept painted while the wait lasts. It is the folder
// lock's observer for as long as it exists.
class IndicadorEspera {
public:
    IndicadorEspera();
    ~IndicadorEspera();
    IndicadorEspera(const IndicadorEspera&) = delete;
    IndicadorEspera& operator=(const IndicadorEspera&) = delete;

private:
    void Esperando(std::chrono::milliseconds esperado, bool terminada);

    std::unique_ptr<QProgressDialog> ventana_;
    std::chrono::steady_clock::time_point pintado_;
};
