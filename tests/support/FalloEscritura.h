#pragma once

// Makes the n-th write of the test process really fail, as a full disk does:
// the calls below reach the C library through this file (linked into the test
// executable, whose symbols come first), which counts them while armed and
// answers the chosen one with -1 and ENOSPC without passing it on. Standard
// input, output and error are never counted, nor the writes of the folder's
// lock file (Pulsaria2.lck).
//
// Counted calls: write, pwrite, fsync, fdatasync, ftruncate, rename.
namespace FalloEscritura {

// From now on, call number `n` (1-based) fails; 0 only counts.
void Armar(int n);
// From now on, the process ends at call number `n` instead of making it, as
// if killed there (for a child process).
void ArmarCaida(int n);
// Stops counting and failing; returns how many calls were counted.
int Desarmar();

}  // namespace FalloEscritura
