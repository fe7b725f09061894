/*
 * Defines six C library calls that change files, so that each passes through a shared counter
 * first. A wrapper asks Toca() whether this call is the chosen one; if so it returns -1, otherwise
 * it forwards its arguments unchanged to the next definition, found with dlsym. Armar() or
 * ArmarCaida() sets the state Toca() reads, and Desarmar() ends the run and gives the count.
 */
#include "tests/support/FalloEscritura.h"

// Only what declares nothing that is defined below, so that these
// definitions need not match the C library's exception specifications.
#include <cerrno>
#include <dlfcn.h>
#include <sys/types.h>

extern "C" ssize_t readlink(const char* ruta, char* destino, size_t longitud);
extern "C" [[noreturn]] void _exit(int estado);

namespace {

bool armado = false;
bool caer = false;
int contadas = 0;
int fallida = 0;

// The folder's lock file (Pulsaria2.lck): its writes are not the operation's.
bool EsCerrojo(int fd) {
    char ruta[32] = "/proc/self/fd/";
    char cifras[12];
    int n = 0;
    // Digits come out last first, so the next loop copies them backwards: 37 is stored as 7, 3 and
    // lands after the 14-character prefix as 37. The n == 0 test gives descriptor 0 its one digit.
    for (int v = fd; n == 0 || v > 0; v /= 10) cifras[n++] = static_cast<char>('0' + v % 10);
    int i = 14;
    while (n > 0) ruta[i++] = cifras[--n];
    ruta[i] = '\0';
    char destino[4096];
    const ssize_t longitud = readlink(ruta, destino, sizeof destino);
    // Also covers readlink's -1. It adds no terminator, so the suffix is found from the length.
    if (longitud < 4) return false;
    const char* fin = destino + longitud - 4;
    return fin[0] == '.' && fin[1] == 'l' && fin[2] == 'c' && fin[3] == 'k';
}

// True when this call is the one that must fail.
bool Toca(int fd) {
    if (!armado || (fd >= 0 && fd <= 2)) return false;
    if (fd >= 0 && EsCerrojo(fd)) return false;
    ++contadas;
    // Only an exact match fails, so later calls go through again; 0 never matches, as the count is
    // already at least 1.
    if (contadas != fallida) return false;
    if (caer) _exit(77);
    errno = ENOSPC;
    return true;
}

template <typename F>
F Siguiente(const char* nombre) {
    // RTLD_NEXT skips this definition, which would otherwise call itself.
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, nombre));
}

}  // namespace

namespace FalloEscritura {

void Armar(int n) {
    contadas = 0;
    fallida = n;
    armado = true;
    caer = false;
}

void ArmarCaida(int n) {
    Armar(n);
    // Set after Armar(), which clears it.
    caer = true;
}

int Desarmar() {
    armado = false;
    return contadas;
}

}  // namespace FalloEscritura

extern "C" {

ssize_t write(int fd, const void* datos, size_t n) {
    static const auto real = Siguiente<ssize_t (*)(int, const void*, size_t)>("write");
    return Toca(fd) ? -1 : real(fd, datos, n);
}

ssize_t pwrite(int fd, const void* datos, size_t n, off_t posicion) {
    static const auto real = Siguiente<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return Toca(fd) ? -1 : real(fd, datos, n, posicion);
}

int fsync(int fd) {
    static const auto real = Siguiente<int (*)(int)>("fsync");
    return Toca(fd) ? -1 : real(fd);
}

int fdatasync(int fd) {
    static const auto real = Siguiente<int (*)(int)>("fdatasync");
    return Toca(fd) ? -1 : real(fd);
}

int ftruncate(int fd, off_t tamano) {
    static const auto real = Siguiente<int (*)(int, off_t)>("ftruncate");
    return Toca(fd) ? -1 : real(fd, tamano);
}

int rename(const char* antes, const char* despues) {
    static const auto real = Siguiente<int (*)(const char*, const char*)>("rename");
    // With no descriptor to check, -1 passes both exemptions and the rename is counted.
    return Toca(-1) ? -1 : real(antes, despues);
}

}  // extern "C"
