#pragma once
// Another workstation's work run between a trip command's reads and its
// change: just before the command's `n`-th unit of the trips begins (its
// transaction not begun yet, so a connection of the test's own can write).

#include "trips/cambio_viajes.h"

#include <functional>
#include <utility>

class AntesDelCambio {
public:
    AntesDelCambio(int n, std::function<void()> entre) : n_(n), entre_(std::move(entre))
    {
        anterior_ = sentencias_viaje::CambioDeViajes::fijaAntes([this] {
            if (++vistos_ == n_ && entre_) {
                entro = true;
                entre_();
            }
        });
    }
    ~AntesDelCambio() { sentencias_viaje::CambioDeViajes::fijaAntes(anterior_); }
    AntesDelCambio(const AntesDelCambio&) = delete;
    AntesDelCambio& operator=(const AntesDelCambio&) = delete;

    bool entro = false;
    int Vistos() const { return vistos_; }

private:
    int n_;
    int vistos_ = 0;
    std::function<void()> entre_;
    sentencias_viaje::CambioDeViajes::Antes anterior_;
};
