#pragma once
// The column numbers of the document grids, by the names the document code
// gives them, and their names as text (the header of the columns headed by
// their own name).

#include <QString>

namespace ColTareas {
enum : long {
    IdTarea = 0, Descripcion = 1, HorasEstimadas = 2, ValorHora = 3, Total = 4, AuxEsExento = 5,
    ImporteSinIVA = 6, AuxObservAdic = 7, AuxFechaInicio = 8, AuxFechaFin = 9, AuxIdTecnico = 10,
    CodigoOriginal = 11, AuxFechaREALInicio = 12, AuxFechaREALFin = 13, AuxCuentaContable = 14,
    Prioridad = 15, Usuario = 16, AuxFhPresentacion = 17, AuxFhEmision = 18, AuxNroExp = 19,
    AuxFhEntrega = 20, LibreTarea21 = 21, LibreTarea22 = 22, AuxTasaIVA = 23,
    NumeroColumnas = 24
};
QString Nombre(long columna);
} // namespace ColTareas

namespace ColArticulos {
enum : long {
    IdArticulo = 0, Descripcion = 1, IdListaPrecioArticulo = 2, Espesor = 3, Ancho = 4, IdUnidad = 5,
    IdDepositoArt = 6, ImporteLista = 7, Cantidad = 8, Entregado = 9, AuxCoeficiente = 10,
    IdUnidadEquiv = 11, CantidadEquiv = 12, ProcDtoArticuloRenglon = 13, PorcDtoArticulo = 14, Ud_Pr = 15,
    Importe_Ud = 16, ArtImporte = 17, Total = 18, AuxEsExento = 19, AuxPrecioSinIVA = 20, TotalFinal = 21,
    AuxPideSerie = 22, AuxPidelote = 23, AuxNroLote = 24, AuxNroSerie = 25, AuxRestoPorAplicar = 26,
    AuxTipoArticulo = 27, AuxRubroArticulo = 28, AuxListaConIVA = 29, AuxPrecioConIVA = 30,
    AuxCantidadInsumo = 31, AuxImporteDescuentoArticulo = 32, AuxTipoCoeficiente = 33,
    AuxStockDisponible = 34, AuxStockMinimo = 35, TasaIVA = 36, AuxCpteOrigen = 37, AuxIdCpteOrigen = 38,
    Lote_Origen = 39, Lote_Aduana = 40, Costo = 41, CuentaContable = 42, Impuestos = 43, IdUnidadBase = 44,
    Libre45 = 45, Libre46 = 46, Libre47 = 47, IVARNI = 48, Auxesperecedero = 49, Dto1 = 50, Dto2 = 51,
    Dto3 = 52, Dto4 = 53, Dto5 = 54, Dto6 = 55, Dto7 = 56, Dto8 = 57, Dto9 = 58, Rec1 = 59, Rec2 = 60,
    Rec3 = 61, DescripcionTipoArticulo = 62, Presentacion = 63, AuxPideTalle = 64, CANT_M3 = 65,
    Cant_BL = 66, CANT_KG = 67, Libre68 = 68, Libre69 = 69, IdUnidadRenglon = 70,
    Aux_InsumosPorPorcentaje = 71, AuxSucNroLetraOrigen = 72, Libre73 = 73, Libre74 = 74, Libre75 = 75,
    Libre76 = 76, CantidadUD = 77, AuxCodigoArtProveedor = 78, pesable = 79, codigobarra = 80,
    Importe_S_IVA = 81, Precio_Lista = 82, IDINSERT = 83, IDCOMPULSA = 84, Libre85 = 85, PideMedidas = 86,
    LargoAnt = 87, Oferta = 88, MotivoStock = 89, ControladoPor = 90, EnComodato = 91, MKBaseFamilia = 92,
    CodError = 93, Moneda = 94, Cotizacion = 95, ITC = 96, AuxPideEquivalencia = 97,
    AuxSecuenciaOrigen = 98, AuxRedondeoLinea = 99, CodigoArtProveedor = 100, ColorDefault = 101,
    SexoDefault = 102, Libre103 = 103, cantidadof2 = 104, cantidadof3 = 105, Libre106 = 106,
    Descuentos = 107, Recargos = 108, PrecioProveedor = 109, Libre110 = 110, Libre111 = 111,
    Libre112 = 112, Libre113 = 113, Libre114 = 114, Libre115 = 115, Libre116 = 116, TotImpInt = 117,
    TotSinImpInt = 118, AuxCodigoPercepcion = 119,
    NumeroColumnas = 120
};
QString Nombre(long columna);
} // namespace ColArticulos

namespace ColOtrosConceptos {
enum : long {
    OCDescripcion = 0, OCImporteSinIva = 1, OCImporte = 2, Cuenta = 3, LibreOC4 = 4, LibreOC5 = 5, AuxOC6 = 6,
    NumeroColumnas = 7
};
} // namespace ColOtrosConceptos

namespace ColTotalizador {
enum : long { Descripcion = 0, CantidadItems = 1, Cantidad = 2 };
} // namespace ColTotalizador
