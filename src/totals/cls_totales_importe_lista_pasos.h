#pragma once
// The steps of the price lookup that apply offers and the purchase
// discounts, on the working values of one ImporteLista call.

#include "platform/vb/moneda.h"
#include "platform/vb/variant.h"

#include <QString>
#include <QtGlobal>

class clsTotales;
class GrillaTexto;
namespace ado { class Recordset; }

namespace precios {

// Columns of the articles grid's current row.
inline constexpr long kColDescuento = 14;
inline constexpr long kColDescuentoLinea1 = 50;  // 50 to 52
inline constexpr long kColDescuentosProveedor = 53;  // 53 to 61
inline constexpr long kColMarcaOferta = 90;
inline constexpr long kColUmbral2 = 104;
inline constexpr long kColUmbral3 = 105;

struct Trabajo {
    const clsTotales* totales = nullptr;
    vb::Moneda resultado;
    // The list row or the article's row (no row: every read is empty).
    const ado::Recordset* fila = nullptr;
    GrillaTexto* grilla = nullptr;
    bool exento = false;
    bool ofertaFecha = false;
    bool ofertaCantidad = false;
    long pack = 0;
    double cantidadOferta = 0;
    double dtoGlobal = 0;
    // The class's settings and inputs.
    qint16 claseOferta = 0;
    bool ofertaPrecioUnitario = false;
    bool ofertaPorDescuento = false;
    bool importeListaBruto = false;
    bool noCalculaDescuentos = false;
};

// A column of the row; Empty when the row set holds no row.
vb::Variant Lee(const ado::Recordset& fila, const QString& columna);
// The column as an amount (Null, empty or no number: 0).
vb::Moneda LeeImporte(const ado::Recordset& fila, const QString& columna);
// The column as a yes/no; Null is no.
bool LeeBandera(const ado::Recordset& fila, const QString& columna);
// Whether `momento` is not past the end `hasta` (serials); an end without
// time counts its whole day.
bool HastaIncluye(double hasta, double momento);

// The article's own offer: its price in the offer class, when above 0,
// turns the class into the offer class and marks the line.
void OfertaArticulo(Trabajo& t, qint16& ClasePR);
// The list's dated offer, for a document date inside the row's period.
void OfertaFecha(Trabajo& t, qint16& ClasePR, const QString& FechaCPte);
// The row's two quantity thresholds into the line, unless a dated offer holds.
void ColumnasUmbral(Trabajo& t);
// The quantity offers: unit price, discount or pack price by quantity.
void OfertaCantidad(Trabajo& t, qint16& ClasePR);
// The purchase discounts and surcharges of the line and the supplier.
// True when the gross list price is to be returned at once.
bool PasoCompra(Trabajo& t, vb::Moneda& Precio_Lista);

} // namespace precios
