#include "platform/errors/rutina.h"

#include <exception>

namespace errores {

namespace {
constexpr int kReintentar = 4;
constexpr int kIgnorar = 5;
} // namespace

Rutina::Rutina(Manejador manejador)
    : manejador_(std::move(manejador))
{
    vb::Err().Clear();
}

Rutina Rutina::silenciosa()
{
    return Rutina([](const vb::ErrorVB&) { return kIgnorar; });
}

bool Rutina::paso(const std::function<void()>& sentencias)
{
    while (activa_) {
        vb::ErrorVB error;
        try {
            sentencias();
            return true;
        } catch (const vb::ErrorVB& e) {
            error = e;
        } catch (const std::exception& e) {
            error = vb::ErrorVB(kErrorNoVB, QString::fromLocal8Bit(e.what()));
        }
        vb::Err().Establece(error);
        const int respuesta = manejador_ ? manejador_(error) : 0;
        vb::Err().Clear();
        if (respuesta == kReintentar)
            continue;
        if (respuesta == kIgnorar)
            return true;
        activa_ = false;
    }
    return false;
}

} // namespace errores
