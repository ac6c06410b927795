#include "pages/linked/ventana_contable.h"

#include "platform/errors/rutina.h"

#include <QCloseEvent>

VentanaContable::VentanaContable(OrigenEnlace origen, const QString& nombrePagina, QWidget* parent)
    : VentanaVinculada(parent), origen_(origen), nombrePagina_(nombrePagina)
{
}

void VentanaContable::Construye(const QString& iTc, const QString& iSucursal, const QString& iNumero,
                                const QString& iLetra, const QString& titulo,
                                const std::function<void(const QString& Ruta)>& generar)
{
    auto construye = [=, this] {
        Prepara(nombrePagina_, iTc, iSucursal, iNumero, iLetra);
        setWindowTitle(titulo);
        generar(RutaPagina);
        errores::Rutina::silenciosa().paso([&] { NavegarPagina(RutaPagina); });
    };
    // The data layer lets events run during a build: a request that arrives
    // then waits, so that two builds never write the one page file.
    if (construyendo_) {
        pendiente_ = construye;
        return;
    }
    construyendo_ = true;
    struct Fin {
        bool& bandera;
        ~Fin() { bandera = false; }
    } fin{construyendo_};
    construye();
    while (pendiente_) {
        const std::function<void()> siguiente = std::move(pendiente_);
        pendiente_ = nullptr;
        siguiente();
    }
}

bool VentanaContable::AceptaNavegacion(const QUrl& destino)
{
    return AtiendeNavegacion(*this, destino, origen_);
}

void VentanaContable::Form_KeyDown(int KeyCode, int Shift)
{
    VentanaVinculada::Form_KeyDown(KeyCode, Shift);
    if (KeyCode == 3)
        errores::Rutina::silenciosa().paso([&] { SueltaCompartida(); });
}

void VentanaContable::closeEvent(QCloseEvent* event)
{
    errores::Rutina::silenciosa().paso([&] { SueltaCompartida(); });
    VentanaVinculada::closeEvent(event);
}
