#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// The student file under generated working folders. An input is two control
// bytes (which operations run, on which record) and then Ultimo.dat,
// Lista.rnd and Claves.rnd, each as a kind byte (0 missing, 1 regular file,
// 2 FIFO, 3 folder) and, for a regular file, a 16-bit little-endian length and
// its bytes. The entry runs what a user triggers and aborts when an answer
// breaks what registry/ promises: a count beyond the records accepted, a
// record outside the count returned, a write touching bytes it must not.
int ProbarCarpetaAlumnos(const std::uint8_t* datos, std::size_t tamano);

// Which operations an input runs (bits of its first byte).
enum OperacionFuzz : std::uint8_t {
    Listar = 1,
    Revisar = 2,
    Comprobar = 4,
    Progreso = 8,
    Borrar = 16,
    Alta = 32,
    ComprobarOtro = 64,
};

// An input from its parts, for the seed corpus.
struct CarpetaFuzz {
    enum Clase : std::uint8_t { Falta = 0, Regular = 1, Fifo = 2, Carpeta = 3 };
    std::uint8_t operaciones = 0xFF;
    std::uint8_t registro = 0;
    Clase claseUltimo = Regular, claseLista = Regular, claseClaves = Regular;
    QByteArray ultimo, lista, claves;
    QByteArray Bytes() const;
};
