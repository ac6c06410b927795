// ClsCmnCptes loader, article rows: the unit amount, the price with VAT, the
// discount and the price list.

#include "documents/carga_articulo.h"

#include "documents/carga_comprobante.h"
#include "documents/columnas_grillas.h"
#include "documents/grilla_texto.h"
#include "documents/numeracion.h"
#include "startup/configuracion.h"

namespace cptes {
namespace {

// The line's Importe in the source's currency converted with its exchange
// rate (a Null rate counts as 1).
QString ImporteConvertido(const CargaComprobante& c)
{
    const vb::Moneda cotizacion = MonedaCampo(c.rsCpte, QStringLiteral("Cotizacion"), 1);
    return (MonedaCampo(c.rsInsumos, QStringLiteral("Importe")) * cotizacion).toString();
}

} // namespace

void PreciosFila(CargaComprobante& c)
{
    GrillaTexto& g = *c.GrillaArticulos;
    const ado::Recordset& rs = c.rsInsumos;
    const auto celda = [&](long columna, const std::function<QString()>& valor) { EscribeCelda(c, columna, valor); };

    celda(ColArticulos::ArtImporte, [&] {
        if (c.ConvertirMoneda)
            return ImporteConvertido(c);
        // A customer of condition 1 gets the net price when the stored amount
        // includes VAT.
        const vb::Variant importe = Valor(rs, QStringLiteral("Importe"));
        const vb::Variant neto = Valor(rs, QStringLiteral("Importe_S_IVA"));
        if (TextoCampo(c.rsCpte, QStringLiteral("CondicionIva")) == QLatin1String("1") && !importe.isNull() &&
            !neto.isNull() && gFunciones->ValorMoneda(importe) > gFunciones->ValorMoneda(neto) && !c.PreciosFinales)
            return TextoCampo(rs, QStringLiteral("Importe_S_IVA"));
        return TextoCampo(rs, QStringLiteral("Importe"));
    });

    // The price with VAT: only for a line that is plainly not exempt.
    c.paso([&] {
        const vb::Variant exento = Valor(rs, QStringLiteral("Exento"));
        if (exento.isNull() || vb::CBool(exento))
            return;
        const QString letra = ObtieneLetraComprobante(Cfg(QStringLiteral("CONDIVA")),
                                                      Campo(c.rsCpte, QStringLiteral("CondicionIva")).toString());
        if (!Igual(letra, "B") && !c.PreciosFinales)
            return;
        QString precio;
        if (c.ConvertirMoneda)
            precio = ImporteConvertido(c);
        else if (c.PreciosFinales)
            precio = (MonedaCampo(rs, QStringLiteral("Importe")) - MonedaCampo(rs, QStringLiteral("Impuestos")))
                         .toString();
        else
            precio = TextoCampo(rs, QStringLiteral("Importe"));
        g.SetTextMatrix(FilaActual(c), ColArticulos::AuxPrecioConIVA, precio);
    });

    if (c.SistemaCompras)
        return;
    celda(ColArticulos::PorcDtoArticulo, [&] { return TextoCampo(rs, QStringLiteral("PorcDto")); });
    celda(ColArticulos::IdListaPrecioArticulo, [&] { return TextoCampo(rs, QStringLiteral("idLista")); });
}

} // namespace cptes
