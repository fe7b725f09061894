#pragma once

#include <QString>

#include <optional>
#include <utility>

// Why a file operation failed, as a Spanish sentence the windows can show.
struct Fallo {
    QString Texto;
};

// The value of an operation or the reason it failed. The file operations
// return it so that a failure reaches the user instead of passing as success.
template <typename T>
class [[nodiscard]] Resultado {
public:
    Resultado(T valor) : valor_(std::move(valor)) {}
    Resultado(Fallo fallo) : error_(std::move(fallo.Texto)) {}

    bool Correcto() const { return valor_.has_value(); }
    explicit operator bool() const { return Correcto(); }
    const T& Valor() const { return *valor_; }
    const T& operator*() const { return *valor_; }
    const T* operator->() const { return &*valor_; }
    // Empty when the operation succeeded.
    const QString& Error() const { return error_; }

private:
    std::optional<T> valor_;
    QString error_;
};

template <>
class [[nodiscard]] Resultado<void> {
public:
    Resultado() = default;
    Resultado(Fallo fallo) : correcto_(false), error_(std::move(fallo.Texto)) {}

    bool Correcto() const { return correcto_; }
    explicit operator bool() const { return correcto_; }
    const QString& Error() const { return error_; }

private:
    bool correcto_ = true;
    QString error_;
};
