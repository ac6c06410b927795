#include "documents/columnas_grillas.h"

#include <iterator>

namespace {

const char* const kTareas[] = {
    "IdTarea", "Descripcion", "HorasEstimadas", "ValorHora", "Total", "AuxEsExento", "ImporteSinIVA",
    "AuxObservAdic", "AuxFechaInicio", "AuxFechaFin", "AuxIdTecnico", "CodigoOriginal", "AuxFechaREALInicio",
    "AuxFechaREALFin", "AuxCuentaContable", "Prioridad", "Usuario", "AuxFhPresentacion", "AuxFhEmision",
    "AuxNroExp", "AuxFhEntrega", "LibreTarea21", "LibreTarea22", "AuxTasaIVA",
};

const char* const kArticulos[] = {
    "IdArticulo", "Descripcion", "IdListaPrecioArticulo", "Espesor", "Ancho", "IdUnidad", "IdDepositoArt",
    "ImporteLista", "Cantidad", "Entregado", "AuxCoeficiente", "IdUnidadEquiv", "CantidadEquiv",
    "ProcDtoArticuloRenglon", "PorcDtoArticulo", "Ud_Pr", "Importe_Ud", "ArtImporte", "Total", "AuxEsExento",
    "AuxPrecioSinIVA", "TotalFinal", "AuxPideSerie", "AuxPidelote", "AuxNroLote", "AuxNroSerie",
    "AuxRestoPorAplicar", "AuxTipoArticulo", "AuxRubroArticulo", "AuxListaConIVA", "AuxPrecioConIVA",
    "AuxCantidadInsumo", "AuxImporteDescuentoArticulo", "AuxTipoCoeficiente", "AuxStockDisponible",
    "AuxStockMinimo", "TasaIVA", "AuxCpteOrigen", "AuxIdCpteOrigen", "Lote_Origen", "Lote_Aduana", "Costo",
    "CuentaContable", "Impuestos", "IdUnidadBase", "Libre45", "Libre46", "Libre47", "IVARNI",
    "Auxesperecedero", "Dto1", "Dto2", "Dto3", "Dto4", "Dto5", "Dto6", "Dto7", "Dto8", "Dto9", "Rec1",
    "Rec2", "Rec3", "DescripcionTipoArticulo", "Presentacion", "AuxPideTalle", "CANT_M3", "Cant_BL",
    "CANT_KG", "Libre68", "Libre69", "IdUnidadRenglon", "Aux_InsumosPorPorcentaje", "AuxSucNroLetraOrigen",
    "Libre73", "Libre74", "Libre75", "Libre76", "CantidadUD", "AuxCodigoArtProveedor", "pesable",
    "codigobarra", "Importe_S_IVA", "Precio_Lista", "IDINSERT", "IDCOMPULSA", "Libre85", "PideMedidas",
    "LargoAnt", "Oferta", "MotivoStock", "ControladoPor", "EnComodato", "MKBaseFamilia", "CodError",
    "Moneda", "Cotizacion", "ITC", "AuxPideEquivalencia", "AuxSecuenciaOrigen", "AuxRedondeoLinea",
    "CodigoArtProveedor", "ColorDefault", "SexoDefault", "Libre103", "cantidadof2", "cantidadof3",
    "Libre106", "Descuentos", "Recargos", "PrecioProveedor", "Libre110", "Libre111", "Libre112", "Libre113",
    "Libre114", "Libre115", "Libre116", "TotImpInt", "TotSinImpInt", "AuxCodigoPercepcion",
};

template <std::size_t N>
QString NombreEn(const char* const (&nombres)[N], long columna)
{
    return columna >= 0 && columna < long(N) ? QString::fromLatin1(nombres[columna]) : QString();
}

} // namespace

QString ColTareas::Nombre(long columna)
{
    return NombreEn(kTareas, columna);
}

QString ColArticulos::Nombre(long columna)
{
    return NombreEn(kArticulos, columna);
}
