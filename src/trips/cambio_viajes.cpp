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

// The trips whose stored totals the last unit this program committed left
// true, and what had been written when it committed. While the database
// reads the same, nothing has touched those trips' links, their documents
// or their totals since.
struct Verdad {
    ado::Escrituras hasta;
    QStringList viajes;
};

std::optional<Verdad>& verdad()
{
    static std::optional<Verdad> v;
    return v;
}

// What has been written to the database so far, on gDB's connection;
// nothing when it cannot tell.
std::optional<ado::Escrituras> Escrituras()
{
    try {
        return gDB->gCnn.EscriturasHastaAhora();
    } catch (const vb::ErrorVB&) {
        return std::nullopt;
    }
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
        // Read once the unit holds the database: no one writes from here
        // to its commit.
        inicio_ = Escrituras();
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

void CambioDeViajes::SumaAlViaje(const QString& Viaje, const QString& TC, const QString& IdComprobante,
                                 const QString& Complemento)
{
    const QString clave = Viaje.trimmed();
    if (!clave.isEmpty())
        sumas_.push_back({clave, TC, IdComprobante, Complemento});
}

bool CambioDeViajes::Confirmar()
{
    // A link's figures go onto totals known true only: the trips the last
    // committed unit left true, with nothing written since. Any other trip
    // is counted whole.
    const bool alDia = inicio_ && verdad() && verdad()->hasta == *inicio_;
    QStringList enteros = viajes_;
    QStringList sumados;
    for (const Suma& s : sumas_) {
        const bool cierta = alDia && verdad()->viajes.contains(s.viaje, Qt::CaseInsensitive);
        if (!cierta && !enteros.contains(s.viaje, Qt::CaseInsensitive))
            enteros << s.viaje;
    }
    // Known again only once this unit commits.
    verdad().reset();
    for (const QString& viaje : std::as_const(enteros))
        if (!Ejecuta(SentenciaTotalesViaje(viaje)))
            return false;
    for (const Suma& s : sumas_) {
        if (enteros.contains(s.viaje, Qt::CaseInsensitive))
            continue;
        if (!Ejecuta(SentenciaSumaAlViaje(s.viaje, s.tc, s.id, s.complemento)))
            return false;
        if (!sumados.contains(s.viaje, Qt::CaseInsensitive))
            sumados << s.viaje;
    }
    if (!Abierto())
        return false;
    const std::optional<ado::Escrituras> fin = Escrituras();
    try {
        transaccion_->Confirmar();
    } catch (const vb::ErrorVB& e) {
        Anota(NativoPrimerError(), PrimerError().isEmpty() ? e.Description : PrimerError());
        transaccion_->Deshacer();
        return false;
    }
    if (fin)
        verdad() = Verdad{*fin, enteros + sumados};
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
