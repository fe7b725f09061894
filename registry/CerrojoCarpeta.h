#pragma once

#include <QLockFile>
#include <QString>

#include <chrono>

// Held for the length of one change to the files of a working folder, so that
// several copies of the program (two accounts on one machine, or machines
// sharing the folder over the network) never interleave their writes. Taken on
// construction, released on destruction; nothing is held while a student types.
//
// A lock left by a copy that was killed is taken over: at once when that copy
// ran on this machine (its process is gone), after kVigencia otherwise.
class CerrojoCarpeta {
public:
    static constexpr auto kArchivo = "Pulsaria2.lck";
    static constexpr std::chrono::milliseconds kEspera{10'000};    // longest wait for another copy
    static constexpr std::chrono::milliseconds kVigencia{30'000};  // a lock this old is abandoned

    explicit CerrojoCarpeta(const QString& carpeta, std::chrono::milliseconds espera = kEspera);
    CerrojoCarpeta(const CerrojoCarpeta&) = delete;
    CerrojoCarpeta& operator=(const CerrojoCarpeta&) = delete;

    explicit operator bool() const { return cerrojo_.isLocked(); }
    // Why the lock could not be taken; empty when it is held.
    const QString& Error() const { return error_; }

private:
    QLockFile cerrojo_;
    QString error_;
};
