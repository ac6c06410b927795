// The offers and the purchase step of the price lookup.
#include "totals/cls_totales_importe_lista_pasos.h"
#include "totals/cls_totales.h"

#include "common/fecha_servidor.h"
#include "documents/grilla_texto.h"
#include "platform/ado/recordset.h"
#include "platform/vb/conversion.h"
#include "platform/vb/fechas.h"
#include "platform/vexanor/cls_funciones.h"

#include <cmath>

namespace precios {

namespace {

// A percentage column of the row: Null (or no row) is 0.
double Porcentaje(const Trabajo& t, const QString& columna)
{
    const vb::Variant v = Lee(*t.fila, columna);
    return v.isNull() || v.isEmpty() ? 0 : v.toDouble();
}

// Takes the percentage off the price as it stands now, so successive discounts are chained, each
// on what the one before left, and are not added together.
void Descuenta(Trabajo& t, double porcentaje)
{
    t.resultado = t.resultado - t.totales->ImportePorcentajeDto(t.resultado, porcentaje);
}

// A whole number, an exact half going to the even one.
double Redondea(double x)
{
    return vb::Round(x);
}

} // namespace

// Needs t.fila already set. The configured class replaces the requested one only if its price is
// above zero; otherwise the normal price stands. A configured class of 0 means no offer.
void OfertaArticulo(Trabajo& t, qint16& ClasePR)
{
    if (t.claseOferta == 0 || t.fila->BOF())
        return;
    if (LeeImporte(*t.fila, QStringLiteral("PRECIO") + QString::number(t.claseOferta)) <= vb::Moneda())
        return;
    ClasePR = t.claseOferta;
    if (t.grilla)
        t.grilla->SetTextMatrix(t.grilla->Row(), kColMarcaOferta, QStringLiteral("Precio Oferta"));
}

void OfertaFecha(Trabajo& t, qint16& ClasePR, const QString& FechaCPte)
{
    // Without an offer class configured the list has no dated offer: class
    // 0 would sell at cost.
    if (t.claseOferta == 0 || t.fila->BOF())
        return;
    const vb::Variant desde = Lee(*t.fila, QStringLiteral("fhofertadesde"));
    // No start date means no offer, and the date tested is the document's, not today's. A missing
    // end date, further down, leaves the offer open.
    if (desde.isNull() || desde.isEmpty() || !vb::IsDate(vb::Variant(FechaCPte)))
        return;
    const double fecha = vb::CDate(vb::Variant(FechaCPte));
    if (fecha < vb::CDate(desde))
        return;
    const vb::Variant hasta = Lee(*t.fila, QStringLiteral("fhofertahasta"));
    if (!hasta.isNull() && !hasta.isEmpty() && !HastaIncluye(vb::CDate(hasta), fecha))
        return;
    ClasePR = t.claseOferta;
    // This flag makes ColumnasUmbral leave the grid alone and stops OfertaCantidad from writing a
    // quantity discount.
    t.ofertaFecha = true;
}

void ColumnasUmbral(Trabajo& t)
{
    if (!t.grilla || t.ofertaFecha)
        return;
    const long fila = t.grilla->Row();
    t.grilla->SetTextMatrix(fila, kColUmbral2, vb::CStr(gFunciones->ValorCampo(Lee(*t.fila, QStringLiteral("cantidadof2")))));
    t.grilla->SetTextMatrix(fila, kColUmbral3, vb::CStr(gFunciones->ValorCampo(Lee(*t.fila, QStringLiteral("cantidadof3")))));
}

// Works in one of three modes: unit price by threshold, discount by threshold, or whole packs. The
// unit price setting wins if both settings are on, and packs apply when neither is.
void OfertaCantidad(Trabajo& t, qint16& ClasePR)
{
    if (t.cantidadOferta <= 0)
        return;
    // These arrays run in parallel: cantidadof2 goes with class 9 and precio9, cantidadof3 with
    // class 10 and precio10. A new threshold needs an entry in each and a wider loop bound.
    const vb::Moneda umbrales[] = {LeeImporte(*t.fila, QStringLiteral("cantidadof2")),
                                   LeeImporte(*t.fila, QStringLiteral("cantidadof3"))};
    const qint16 clases[] = {9, 10};
    const QString precios[] = {QStringLiteral("precio9"), QStringLiteral("precio10")};
    const vb::Moneda cero;

    // The last threshold reached wins. With 10 and 50, a quantity of 20 gives class 9 and one of
    // 60 gives class 10.
    if (t.ofertaPrecioUnitario) {
        for (int i = 0; i < 2; ++i) {
            if (umbrales[i] > cero && umbrales[i].toDouble() <= t.cantidadOferta) {
                t.pack = 1;
                ClasePR = clases[i];
                t.ofertaCantidad = true;
            }
        }
    } else if (t.ofertaPorDescuento) {
        // In this mode precio9 and precio10 go into the discount column of the row, so without a
        // grid there is nothing to do. ClasePR and the price itself do not change.
        if (!t.grilla)
            return;
        const long fila = t.grilla->Row();
        for (int i = 0; i < 2; ++i) {
            if (umbrales[i] > cero && t.dtoGlobal == 0 && !t.ofertaFecha
                && umbrales[i].toDouble() <= t.cantidadOferta)
                t.grilla->SetTextMatrix(fila, kColDescuento, vb::CStr(vb::Variant(LeeImporte(*t.fila, precios[i]))));
        }
        // Removes the discount once the quantity falls below the first threshold, for example from
        // 12 to 5 with a threshold of 10.
        if (gFunciones->ValorMoneda(vb::Variant(t.grilla->TextMatrix(fila, kColDescuento))) > cero
            && umbrales[0].toDouble() > t.cantidadOferta)
            t.grilla->SetTextMatrix(fila, kColDescuento, QString());
    } else {
        // The quantity must be an exact multiple of the pack. With packs of 6 and 12, 18 gives
        // class 9 and pack 6, 24 fits both and ends with class 10 and pack 12, and 13 gets no
        // offer.
        const double cantidad = Redondea(t.cantidadOferta);
        for (int i = 0; i < 2; ++i) {
            if (umbrales[i] <= cero)
                continue;
            // A threshold that rounds to nothing is no pack.
            const double pack = Redondea(umbrales[i].toDouble());
            if (pack == 0 || std::fmod(cantidad, pack) != 0)
                continue;
            t.pack = long(pack);
            ClasePR = clases[i];
            t.ofertaCantidad = true;
        }
    }
}

// The list price is handed back before any discount is taken, also when the gross setting ends the
// step at once with true.
bool PasoCompra(Trabajo& t, vb::Moneda& Precio_Lista)
{
    Precio_Lista = t.resultado;
    if (t.importeListaBruto)
        return true;

    // The line's three discounts sit in adjacent grid columns. Without a grid the percentage is 0.
    for (long columna = kColDescuentoLinea1; columna < kColDescuentoLinea1 + 3; ++columna) {
        const double porcentaje =
            t.grilla ? gFunciones->ValorMoneda(vb::Variant(t.grilla->TextMatrix(t.grilla->Row(), columna))).toDouble()
                     : 0;
        Descuenta(t, porcentaje);
    }

    const vb::Variant desde = Lee(*t.fila, QStringLiteral("FhDtoDesde"));
    const vb::Variant hasta = Lee(*t.fila, QStringLiteral("FhDtoHasta"));
    bool enVigor = false;
    // The period is checked against the server's date, both ends included, and a reversed one is
    // not in force. With both dates blank the discounts always hold; with just one filled they do
    // not.
    if (vb::IsDate(desde) && vb::IsDate(hasta)) {
        const double d = vb::CDate(desde);
        const double h = vb::CDate(hasta);
        enVigor = h >= d && d <= FechaServidor() && HastaIncluye(h, FechaServidor());
    } else {
        enVigor = vb::CStr(gFunciones->ValorCampo(desde)).trimmed().isEmpty()
                  && vb::CStr(gFunciones->ValorCampo(hasta)).trimmed().isEmpty();
    }
    const QString primeros[] = {QStringLiteral("Dto4"), QStringLiteral("Dto5"), QStringLiteral("Dto6")};
    const QString segundos[] = {QStringLiteral("Dto7"), QStringLiteral("Dto8"), QStringLiteral("Dto9")};
    const QString recargos[] = {QStringLiteral("Rec1"), QStringLiteral("Rec2"), QStringLiteral("Rec3")};
    // The period governs Dto4 to Dto6 only. Dto7 to Dto9 depend on noCalculaDescuentos, and the
    // surcharges apply in either case.
    if (enVigor)
        for (const QString& c : primeros)
            Descuenta(t, Porcentaje(t, c));
    if (!t.noCalculaDescuentos)
        for (const QString& c : segundos)
            Descuenta(t, Porcentaje(t, c));
    // Surcharges are chained: 100 with Rec1 of 10 and Rec2 of 5 becomes 110 and then 115.5.
    for (const QString& c : recargos)
        t.resultado = vb::Moneda::fromDouble(t.resultado.toDouble() * (Porcentaje(t, c) / 100 + 1));

    if (t.grilla) {
        // Fills nine adjacent columns in the order of the groups, so Rec1 lands six columns after
        // Dto4. The stored percentages are shown even when the conditions above left them out of
        // the price.
        long columna = kColDescuentosProveedor;
        for (const auto* grupo : {&primeros, &segundos, &recargos})
            for (const QString& c : *grupo)
                t.grilla->SetTextMatrix(t.grilla->Row(), columna++,
                                        vb::TextoDouble(gFunciones->ValorDoble(gFunciones->ValorCampo(Lee(*t.fila, c)))));
    }
    return false;
}

} // namespace precios
