#pragma once
// The VB error model of a routine that traps its errors: its statements run
// as steps, and on an error the handler's answer decides what follows.
//   4 (retry)  runs the failing step again;
//   5 (ignore) goes on with the next step;
//   any other  leaves the routine: later steps do nothing.
//
//   Rutina r([](const vb::ErrorVB& e) { return gFunciones().TrataError(e, {}, "Generar"); });
//   r.paso([&] { abre(); });
//   r.paso([&] { escribe(); });
//   if (!r.activa()) return;

#include "platform/vb/error.h"

#include <functional>

namespace errores {

// The number given to a C++ exception that is not a VB error ("Invalid
// procedure call or argument"); not E_FAIL, which the data layer reads as a
// lost connection.
inline constexpr long kErrorNoVB = 5;

class Rutina {
public:
    using Manejador = std::function<int(const vb::ErrorVB&)>;

    // Clears vb::Err(), as On Error does.
    explicit Rutina(Manejador manejador);
    // A routine that passes over every error and goes on with the next step.
    static Rutina silenciosa();

    // Runs one step. The error object vb::Err() holds the error while the
    // handler answers and is cleared after it (Resume, Resume Next and Exit
    // clear it in VB). False once the routine has been left; later steps do
    // nothing.
    bool paso(const std::function<void()>& sentencias);
    bool activa() const { return activa_; }

private:
    Manejador manejador_;
    bool activa_ = true;
};

} // namespace errores
