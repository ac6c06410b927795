#include "trips/cambio_viajes.h"

#include "data/db_dll.h"
#include "platform/ado/rechazos.h"
#include "data/transaccion_bd.h"
#include "platform/vb/error.h"

#include <utility>

namespace sentencias_viaje {

namespace {

CambioDeViajes::Antes& antes()
{
    static CambioDeViajes::Antes a;
    return a;
}

} // namespace

CambioDeViajes::Antes CambioDeViajes::fijaAntes(Antes nuevo)
{
    return std::exchange(antes(), std::move(nuevo));
}

CambioDeViajes::CambioDeViajes()
{
    if (antes())
        antes()();
    try {
        transaccion_ = std::make_unique<TransaccionBD>(gDB->gCnn);
    } catch (const vb::ErrorVB& e) {
        // A lock another program holds past the wait, a full disk, a lost
        // connection: nothing began, nothing is written.
        Anota(NativoPrimerError(), PrimerError().isEmpty() ? e.Description : PrimerError());
    }
}

CambioDeViajes::~CambioDeViajes() = default;

bool CambioDeViajes::Abierto() const
{
    return transaccion_ && transaccion_->Abierta();
}

void CambioDeViajes::Anota(long Nativo, const QString& Descripcion)
{
    nativo_ = Nativo;
    descripcion_ = Descripcion;
    error_ = ado::TextoParaElOperador(Nativo, Descripcion);
}

void CambioDeViajes::Falla()
{
    Anota(NativoPrimerError(), PrimerError());
    if (transaccion_)
        transaccion_->Deshacer();
}

EstadoViaje CambioDeViajes::Estado(const QString& Viaje)
{
    return EstadoDelViaje(Viaje);
}

bool CambioDeViajes::Ejecuta(const QString& Sentencia, long* Filas)
{
    if (!Abierto())
        return false;
    QString error;
    long filas = 0;
    const bool hecho = sentencias_viaje::Ejecuta(Sentencia, error, filas);
    if (Filas)
        *Filas = filas;
    if (!hecho)
        Falla();
    return hecho;
}

void CambioDeViajes::CambiaViaje(const QString& Viaje)
{
    const QString clave = Viaje.trimmed();
    if (!clave.isEmpty() && !viajes_.contains(clave, Qt::CaseInsensitive))
        viajes_ << clave;
}

bool CambioDeViajes::Registra(const QString& TC, const QString& IdComprobante, const QString& Texto)
{
    if (!Abierto())
        return false;
    gDB->gCnn.Errors().Clear();
    sentencias_viaje::Registra(TC, IdComprobante, Texto);
    if (gDB->gCnn.Errors().Count() == 0)
        return true;
    Falla();
    return false;
}

bool CambioDeViajes::Confirmar()
{
    for (const QString& viaje : std::as_const(viajes_))
        if (!Ejecuta(SentenciaTotalesViaje(viaje)))
            return false;
    if (!Abierto())
        return false;
    try {
        transaccion_->Confirmar();
    } catch (const vb::ErrorVB& e) {
        Anota(NativoPrimerError(), PrimerError().isEmpty() ? e.Description : PrimerError());
        transaccion_->Deshacer();
        return false;
    }
    return true;
}

void CambioDeViajes::Deshacer()
{
    if (transaccion_)
        transaccion_->Deshacer();
}

void CambioDeViajes::Rechaza(const QString& Motivo)
{
    nativo_ = 0;
    error_ = Motivo;
    descripcion_ = Motivo;
    Deshacer();
}

} // namespace sentencias_viaje
