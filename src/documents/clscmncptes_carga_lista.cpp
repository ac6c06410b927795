// ClsCmnCptes loader, article rows: whether the line's price list holds
// prices with VAT, and the final prices.

#include "documents/carga_articulo.h"

#include "common/formatos.h"
#include "data/db_dll.h"
#include "documents/carga_comprobante.h"
#include "documents/columnas_grillas.h"
#include "documents/grilla_texto.h"

#include <cmath>

namespace cptes {
namespace {

// The list holds the article's sale price with VAT.
bool ListaConIVA(const ado::Recordset& rs)
{
    QString sql = QStringLiteral("SELECT CONIVA FROM  VT_MA_PRECIOS_ARTICULOS WHERE IDARTICULO = '") +
                        gFunciones->TextoSQL(Campo(rs, QStringLiteral("IdArticulo")).toString(), 25) +
                        QStringLiteral("' AND IDLISTA = '") +
                        gFunciones->TextoSQL(TextoCampo(rs, QStringLiteral("idLista")), 4) +
                        QStringLiteral("' AND TIPOLISTA = 'V'");
    ado::Recordset precios;
    gDB->AbrirRecordset(sql, precios);
    bool conIVA = false;
    if (!precios.EOF_()) {
        const vb::Variant valor = precios.Fields(QStringLiteral("CONIVA")).Value();
        conIVA = !valor.isNull() && vb::CBool(valor);
    }
    gDB->CierraRecordset(precios);
    return conIVA;
}

// An amount per unit as the unit-amount column shows it. A zero quantity
// gives none: the column keeps what the earlier steps wrote.
bool PorUnidad(double importe, double cantidad, QString& texto)
{
    if (cantidad == 0)
        return false;
    texto = FmtMoneda(TextoNumero(importe / cantidad));
    return true;
}

} // namespace

void ListaPreciosFila(CargaComprobante& c)
{
    GrillaTexto& g = *c.GrillaArticulos;
    const ado::Recordset& rs = c.rsInsumos;
    const auto valor = [&](const char* campo) { return Valor(rs, QLatin1String(campo)); };
    const auto numero = [&](const char* campo) { return gFunciones->ValorDoble(valor(campo)); };
    const auto escribe = [&](long columna, const QString& texto) {
        g.SetTextMatrix(FilaActual(c), columna, texto);
    };

    bool conLista = false;
    c.paso([&] { conLista = !valor("idLista").isNull(); });
    if (conLista) {
        EscribeCelda(c, ColArticulos::AuxListaConIVA,
                     [&] { return ListaConIVA(rs) ? QStringLiteral("-1") : QStringLiteral("0"); });
        // A line stored with its net amount as unit amount and a final total
        // above its total shows the final total, unless an invoice becomes
        // its credit note.
        c.paso([&] {
            if (!c.PreciosFinales || (Igual(vb::Trim(c.TC), "FC") && Igual(vb::Trim(c.CpteDestino), "NC")))
                return;
            const vb::Variant neto = valor("Importe_S_IVA"), importe = valor("Importe");
            const vb::Variant final_ = valor("TotalFinal"), total = valor("Total");
            if (neto.isNull() || importe.isNull() || final_.isNull() || total.isNull())
                return;
            if (gFunciones->ValorMoneda(neto) != gFunciones->ValorMoneda(importe) ||
                std::abs(numero("TotalFinal")) <= std::abs(numero("Total")))
                return;
            escribe(ColArticulos::Total, TextoCampo(rs, QStringLiteral("TotalFinal")));
            QString unitario;
            if (PorUnidad(numero("TotalFinal"), numero("Cantidad"), unitario))
                escribe(ColArticulos::ArtImporte, unitario);
        });
        return;
    }
    if (!c.PreciosFinales)
        return;
    c.paso([&] {
        const QString totalFinal = TextoCampo(rs, QStringLiteral("TotalFinal"));
        if (totalFinal.isEmpty()) {
            if (TextoCampo(rs, QStringLiteral("Total")).isEmpty() && Igual(c.TC, "NP"))
                escribe(ColArticulos::Total, FmtMoneda(TextoNumero(numero("Importe") * numero("Cantidad"))));
            return;
        }
        escribe(ColArticulos::Total, totalFinal);
        QString unitario;
        if (!valor("Total").isNull() && numero("Total") > 0) {
            // With a discount the unit amount stays as stored.
            if (!(numero("PorcDto") > 0) && PorUnidad(numero("Total"), numero("Cantidad"), unitario))
                escribe(ColArticulos::ArtImporte, unitario);
        } else if (numero("Cantidad") > 0) {
            if (PorUnidad(numero("TotalFinal"), numero("Cantidad"), unitario))
                escribe(ColArticulos::ArtImporte, unitario);
        } else {
            escribe(ColArticulos::ArtImporte, FmtMoneda(totalFinal));
        }
    });
}

} // namespace cptes
