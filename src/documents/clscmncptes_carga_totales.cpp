// ClsCmnCptes loader, article rows: the line's exempt flag, and the final
// total with the counter delivery and VAT rate of a sale or the list price,
// supplier code and internal-tax totals of a purchase.

#include "documents/carga_articulo.h"

#include "documents/carga_comprobante.h"
#include "documents/clscmncptes.h"
#include "documents/columnas_grillas.h"
#include "documents/grilla_texto.h"

namespace cptes {
namespace {

// The line total with its internal and fuel taxes, in double precision: the
// partial sum goes through its text as the cells do.
QString TotalConImpuestos(const GrillaTexto& g, long fila)
{
    const double cantidad = VD(g.TextMatrix(fila, ColArticulos::Cantidad));
    const double parcial = VM(g.TextMatrix(fila, ColArticulos::Total)).toDouble() +
                           cantidad * VM(g.TextMatrix(fila, ColArticulos::Impuestos)).toDouble();
    return TextoNumero(VD(TextoNumero(parcial)) + cantidad * VM(g.TextMatrix(fila, ColArticulos::ITC)).toDouble());
}

} // namespace

void TotalesFila(ClsCmnCptes& cptes, CargaComprobante& c)
{
    GrillaTexto& g = *c.GrillaArticulos;
    const ado::Recordset& rs = c.rsInsumos;
    const auto celda = [&](long columna, const std::function<QString()>& valor) { EscribeCelda(c, columna, valor); };

    // The line says whether it is exempt, whatever the master says.
    celda(ColArticulos::AuxEsExento, [&] {
        const vb::Variant exento = Valor(rs, QStringLiteral("Exento"));
        return !exento.isNull() && vb::CBool(exento) ? QStringLiteral("-1") : QStringLiteral("0");
    });

    if (!c.SistemaCompras) {
        if (cptes.entregado_mostrador)
            celda(ColArticulos::Entregado, [&] { return Campo(rs, QStringLiteral("EntregadoMOstrador")).toString(); });
        c.paso([&] {
            const QString alicuota = TextoCampo(rs, QStringLiteral("AlicIVA"));
            if (VM(alicuota) > 0)
                g.SetTextMatrix(FilaActual(c), ColArticulos::TasaIVA, alicuota);
        });
        celda(ColArticulos::TotalFinal, [&] {
            const long fila = FilaActual(c);
            if (c.PreciosFinales)
                return VM(g.TextMatrix(fila, ColArticulos::Total)).toString();
            return TotalConImpuestos(g, fila);
        });
        return;
    }

    c.paso([&] {
        const vb::Variant lista = Valor(rs, QStringLiteral("Precio_Lista"));
        if (lista.isNull())
            return;
        QString texto;
        if (c.ConvertirMoneda) {
            const vb::Variant cotizacion = Valor(c.rsCpte, QStringLiteral("Cotizacion"));
            const double cot = cotizacion.isNull() ? 1.0 : gFunciones->ValorDoble(cotizacion);
            texto = TextoNumero(gFunciones->ValorDoble(lista) * cot);
        } else {
            texto = lista.toString();
        }
        g.SetTextMatrix(FilaActual(c), ColArticulos::Precio_Lista, texto);
    });
    // A purchase invoice keeps the total it was stored with.
    celda(ColArticulos::TotalFinal, [&] {
        if (Igual(c.TC, "FCC"))
            return Campo(rs, QStringLiteral("Total")).toString();
        return TotalConImpuestos(g, FilaActual(c));
    });
    celda(ColArticulos::AuxCodigoArtProveedor,
          [&] { return Campo(rs, QStringLiteral("CodigoArtProveedor")).toString(); });
    celda(ColArticulos::TotImpInt, [&] {
        const long fila = FilaActual(c);
        return (VM(g.TextMatrix(fila, ColArticulos::Cantidad)) * VM(g.TextMatrix(fila, ColArticulos::Impuestos)))
            .toString();
    });
    celda(ColArticulos::TotSinImpInt, [&] {
        const long fila = FilaActual(c);
        return (VM(g.TextMatrix(fila, ColArticulos::TotalFinal)) - VM(g.TextMatrix(fila, ColArticulos::TotImpInt)))
            .toString();
    });
}

} // namespace cptes
