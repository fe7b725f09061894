#pragma once

#include <QByteArray>
#include <QString>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs `tarea` in a child process and hands back the text it returned. The
// child is stopped after `segundos` (an operation that hangs or runs for hours
// fails the test instead of stopping the run), and its files may not grow past
// `limite` bytes when given: the kernel then really refuses the write (EFBIG,
// with SIGXFSZ ignored), as a full disk would.
struct SalidaHijo {
    bool termino = false;  // false: stopped by the time limit or a crash
    QString texto;
};

inline SalidaHijo EnHijo(const std::function<QString()>& tarea, unsigned segundos, qint64 limite = -1) {
    int tubo[2];
    if (::pipe(tubo) != 0) return {};
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        ::close(tubo[0]);
        ::alarm(segundos);
        if (limite >= 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit tope{static_cast<rlim_t>(limite), static_cast<rlim_t>(limite)};
            ::setrlimit(RLIMIT_FSIZE, &tope);
        }
        const QByteArray texto = tarea().toUtf8();
        (void)!::write(tubo[1], texto.constData(), static_cast<size_t>(texto.size()));
        ::_exit(0);
    }
    ::close(tubo[1]);
    QByteArray recibido;
    char bloque[512];
    for (ssize_t n; (n = ::read(tubo[0], bloque, sizeof bloque)) > 0;) recibido.append(bloque, n);
    ::close(tubo[0]);
    int estado = 0;
    ::waitpid(hijo, &estado, 0);
    return {WIFEXITED(estado) && WEXITSTATUS(estado) == 0, QString::fromUtf8(recibido)};
}
