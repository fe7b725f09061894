#pragma once

#include <QString>

#include <chrono>
#include <memory>

class QProgressDialog;

// Shows that the program is waiting for another copy to finish a change of
// the working folder, instead of a window that looks frozen: a small window
// with a moving bar, kept painted while the wait lasts. Installed once as the
// folder lock's observer.
class IndicadorEspera {
public:
    IndicadorEspera();
    ~IndicadorEspera();
    void Esperando(std::chrono::milliseconds esperado, bool terminada);

private:
    std::unique_ptr<QProgressDialog> ventana_;
    std::chrono::steady_clock::time_point pintado_;
};
