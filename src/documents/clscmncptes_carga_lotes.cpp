// ClsCmnCptes loader, article rows: the line's lot, serial and origin
// references, and what is still to apply of it with the source document.

#include "documents/carga_articulo.h"

#include "data/db_dll.h"
#include "documents/carga_comprobante.h"
#include "documents/clscmncptes.h"
#include "documents/columnas_grillas.h"
#include "documents/grilla_texto.h"

namespace cptes {

void LotesFila(CargaComprobante& c)
{
    // An order's lines carry no lots or origins of their own.
    if (Igual(vb::Trim(c.TC), "NP"))
        return;
    GrillaTexto& g = *c.GrillaArticulos;
    const ado::Recordset& rs = c.rsInsumos;
    const auto celda = [&](long columna, const std::function<QString()>& valor) { EscribeCelda(c, columna, valor); };

    celda(ColArticulos::AuxNroLote, [&] { return TextoCampo(rs, QStringLiteral("Nro_Lote")); });
    // A perishable article bought without a lot takes the lot its stock row
    // of the same document took.
    c.paso([&] {
        const long fila = FilaActual(c);
        if (g.TextMatrix(fila, ColArticulos::Auxesperecedero) != QLatin1String("-1") || !c.SistemaCompras ||
            !vb::Trim(g.TextMatrix(fila, ColArticulos::AuxNroLote)).isEmpty())
            return;
        const QString condicion = QStringLiteral(" TC = '") + gFunciones->TextoSQL(c.TC) +
                                  QStringLiteral("' AND IDCOMPROBANTE = '") + gFunciones->TextoSQL(c.SucNroLetra) +
                                  QStringLiteral("'");
        const vb::Variant lote =
            gDB->DatosTabla(QStringLiteral("V_MV_STOCK"),
                            gFunciones->TextoSQL(vb::Trim(g.TextMatrix(fila, ColArticulos::IdArticulo)), 25),
                            QStringLiteral("NROLOTE"), QStringLiteral("idarticulo"), 8, condicion, false, false);
        g.SetTextMatrix(fila, ColArticulos::AuxNroLote, gFunciones->ValorCampo(lote).toString());
    });
    celda(ColArticulos::AuxNroSerie, [&] { return TextoCampo(rs, QStringLiteral("Nro_Serie")); });
    celda(ColArticulos::Lote_Aduana, [&] { return TextoCampo(rs, QStringLiteral("ControladoPor")); });
    celda(ColArticulos::Lote_Origen, [&] { return TextoCampo(rs, QStringLiteral("IdOrigen")); });
}

void OrigenFila(CargaComprobante& c)
{
    EscribeCelda(c, ColArticulos::AuxRestoPorAplicar, [&] {
        if (EsProgramaDe(ProgramasClsCmnCptes().ingresoComprobantes))
            return TextoNumero(c.CantPendiente);
        return TextoNumero(gFunciones->ValorDoble(Campo(c.rsInsumos, QStringLiteral("Cantidad"))) - c.CantAplicada);
    });
    EscribeCelda(c, ColArticulos::AuxSucNroLetraOrigen, [&] { return vb::Trim(c.SucNroLetra); });
}

} // namespace cptes
