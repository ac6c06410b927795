#pragma once
// Messages of a benchmark run: printed and answered by their default button,
// since a benchmark has nobody to ask.

#include "platform/ui/mensajes.h"

#include <cstdio>

class MensajesEnConsola : public ui::ServicioMensajes {
public:
    int Mensaje(const QString& texto, int estilo, const QString& titulo) override
    {
        std::fprintf(stderr, "mensaje: %s | %s\n", qPrintable(titulo), qPrintable(texto));
        return ui::RespuestaPorDefecto(estilo);
    }
    std::optional<QString> Entrada(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> AbrirArchivo(const ui::DialogoArchivo&) override { return {}; }
    std::optional<QString> GuardarArchivo(const ui::DialogoArchivo&) override { return {}; }
    std::optional<ui::DialogoImpresora> EligeImpresora(const ui::DialogoImpresora&) override { return {}; }
    std::optional<QString> EligeCarpeta(const QString&, const QString&) override { return {}; }
};
