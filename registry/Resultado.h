#pragma once

#include <QString>

#include <optional>
#include <utility>

// Why a file operation failed, as a Spanish sentence the windows can show.
struct Fallo {
    QString Texto;
    // The same operation may succeed later (the folder busy or away, a write
    // refused by the disk); false when trying again cannot help.
    bool Reintentable = false;
};

// The value of an operation or the reason it failed. The file operations
// return it so that a failure reaches the user instead of passing as success.
template <typename T>
class [[nodiscard]] Resultado {
public:
    Resultado(T valor) : valor_(std::move(valor)) {}
    Resultado(Fallo fallo) : error_(std::move(fallo.Texto)), reintentable_(fallo.Reintentable) {}

    bool Correcto() const { return valor_.has_value(); }
    bool Reintentable() const { return reintentable_; }
    explicit operator bool() const { return Correcto(); }
    const T& Valor() const { return *valor_; }
    const T& operator*() const { return *valor_; }
    const T* operator->() const { return &*valor_; }
    // Empty when the operation succeeded.
    const QString& Error() const { return error_; }

private:
    std::optional<T> valor_;
    QString error_;
    bool reintentable_ = false;
};

template <>
class [[nodiscard]] Resultado<void> {
public:
    Resultado() = default;
    Resultado(Fallo fallo) : correcto_(false), error_(std::move(fallo.Texto)), reintentable_(fallo.Reintentable) {}

    bool Correcto() const { return correcto_; }
    bool Reintentable() const { return reintentable_; }
    explicit operator bool() const { return correcto_; }
    const QString& Error() const { return error_; }

private:
    bool correcto_ = true;
    QString error_;
    bool reintentable_ = false;
};
