#pragma once
// VB run-time errors: the exception every vb:: routine raises, and the
// program-wide `Err` object that error handlers read.

#include <QByteArray>
#include <QString>
#include <exception>

namespace vb {

// A VB run-time error (Number, Description, Source), thrown as a C++ exception.
struct ErrorVB : std::exception {
    long Number = 0;
    QString Description;
    QString Source;

    ErrorVB() = default;
    // An empty description takes the standard text of the number. Numbers
    // are 32-bit as in VB: 0x80040001 becomes -2147221503.
    ErrorVB(long numero, const QString& descripcion = {}, const QString& fuente = {});
    const char* what() const noexcept override;

private:
    QByteArray texto_;
};

// Throws ErrorVB(numero, descripcion, fuente), like Err.Raise.
[[noreturn]] void Raise(long numero, const QString& descripcion = {}, const QString& fuente = {});

// Standard description of a VB error number ("Overflow", "Type mismatch"...);
// "Application-defined or object-defined error" for numbers it does not know.
QString DescripcionError(long numero);

// Error numbers the runtime raises.
namespace errores {
inline constexpr long LlamadaNoValida = 5;   // Invalid procedure call or argument
inline constexpr long Desbordamiento = 6;    // Overflow
inline constexpr long FueraDeRango = 9;      // Subscript out of range
inline constexpr long DivisionPorCero = 11;  // Division by zero
inline constexpr long TiposNoCoinciden = 13; // Type mismatch
inline constexpr long UsoNoValidoDeNull = 94; // Invalid use of Null
}

// The VB `Err` object: the last error trapped by an error handler.
struct ErrObject {
    long Number = 0;
    QString Description;
    QString Source;

    // Empties the object (Number 0, empty texts).
    void Clear();
    // Takes the number, description and source of a raised error.
    void Establece(const ErrorVB& e);
    // Raises the error this object holds (or the given one, like Err.Raise).
    [[noreturn]] void Raise(long numero, const QString& descripcion = {}, const QString& fuente = {});
    // An ErrorVB with this object's values.
    ErrorVB comoError() const;
};

// The program-wide error object (user-interface thread).
ErrObject& Err();

} // namespace vb
