// ClsCmnCptes loader, article rows: the row to fill and how much of the line
// is already applied and how much is still to deliver.

#include "documents/carga_articulo.h"

#include "data/db_dll.h"
#include "documents/carga_comprobante.h"
#include "documents/carga_filas.h"
#include "documents/clscmncptes.h"
#include "documents/clscmncptes_interno.h"
#include "documents/columnas_grillas.h"
#include "documents/grilla_texto.h"

#include <algorithm>

namespace cptes {
namespace {

// What is applied of the article on delivery notes and orders of the source;
// 0 when nothing is.
double CantidadAplicadaConsulta(const CargaComprobante& c, const QString& articulo)
{
    QString sql = QStringLiteral("SELECT CantidadAplicada FROM VT_V_MV_INSUMOS_APLICACION WHERE (TCO_ORIGEN = 'RM' or "
                                 "TCO_ORIGEN = 'NP') AND IDCOMPROBANTEORIGEN = '") +
                  gFunciones->TextoSQL(vb::Trim(c.SucNroLetra)) + QStringLiteral("' AND IDARTICULO = '") +
                  gFunciones->TextoSQL(vb::Trim(articulo), 25) + QStringLiteral("'");
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs);
    double aplicada = 0;
    if (!rs.EOF_())
        aplicada = gFunciones->ValorMoneda(gFunciones->ValorCampo(rs[QStringLiteral("CantidadAplicada")].Value()))
                       .toDouble();
    gDB->CierraRecordset(rs);
    return aplicada;
}

// This line's share of what is still to deliver of its article: the lines of
// one article take it in source order, each at most its own quantity, so the
// lines add up to the article's pending. With no stock posted the article's
// pending is the sum of its lines, and every line keeps its own quantity.
double PendienteLinea(ClsCmnCptes& cptes, CargaComprobante& c, const QString& articulo, double cantidad)
{
    const QString clave = vb::Trim(articulo).toUpper();
    auto it = c.PendienteArticulo.find(clave);
    if (it == c.PendienteArticulo.end()) {
        double posteado = 0;
        it = c.PendienteArticulo.insert(clave, cptes.CantRepartoPend(c.TC, c.SucNroLetra, articulo, posteado));
    }
    const double linea = std::max(0.0, std::min(it.value(), cantidad));
    it.value() -= linea;
    return linea;
}

} // namespace

void CantidadesFila(ClsCmnCptes& cptes, CargaComprobante& c)
{
    GrillaTexto& g = *c.GrillaArticulos;
    ado::Recordset& rs = c.rsInsumos;
    c.paso([&] {
        if (!vb::Trim(g.TextMatrix(g.Rows() - 1, ColArticulos::IdArticulo)).isEmpty())
            AgregaFila(g);
    });
    c.CantAplicada = 0;
    c.CantPendiente = 0;
    c.paso([&] {
        const QString tc = vb::Trim(c.TC);
        const QString articulo = Campo(rs, QStringLiteral("IdArticulo")).toString();
        const double q = gFunciones->ValorDoble(Campo(rs, QStringLiteral("Cantidad")));
        const vb::Variant preparada = rs[QStringLiteral("Cantidadpreparada")].Value();
        const bool pNulo = preparada.isNull();
        const double p = pNulo ? 0.0 : gFunciones->ValorDoble(preparada);
        const double f = gFunciones->ValorMoneda(Campo(rs, QStringLiteral("CANTIDADAFACTURAR"))).toDouble();
        const double h = gFunciones->ValorDoble(Campo(c.rsCpte, QStringLiteral("IdReparto")));
        const bool ingreso = EsProgramaDe(ProgramasClsCmnCptes().ingresoComprobantes);
        const bool casoA = EnLista(tc, {"RM", "NP"}) && c.EntregaParcialRemito && !c.Compras && !c.DescargaStockRemitos;

        if (casoA && h == -1) {
            double posteado = 0;
            if (ingreso) {
                // This module keeps one row per article: it carries the
                // article's whole pending.
                c.CantPendiente = cptes.CantRepartoPend(c.TC, c.SucNroLetra, articulo, posteado);
                if (q < 0 && Igual(c.TC, "RM") && c.CantPendiente == 0)
                    c.CantPendiente = q;
                else
                    c.CantAplicada = posteado;
            } else {
                c.CantPendiente = PendienteLinea(cptes, c, articulo, q);
                if (q < 0 && Igual(c.TC, "RM") && c.CantPendiente == 0) {
                    c.CantAplicada = 0;
                    c.CantPendiente = q;
                } else {
                    c.CantAplicada = q - c.CantPendiente;
                }
            }
        } else if (casoA) {
            c.CantAplicada = CantidadAplicadaConsulta(c, articulo);
        } else if (EnLista(tc, {"FC", "FP"}) && !c.Compras) {
            if (h == -1) {
                c.CantPendiente = PendienteLinea(cptes, c, articulo, q);
                c.CantAplicada = q - c.CantPendiente;
            } else {
                c.CantPendiente = q;
            }
        } else if (!c.Compras && h == -1 && !c.DescargaStockRemitos) {
            c.CantPendiente = PendienteLinea(cptes, c, articulo, q);
            c.CantAplicada = q - c.CantPendiente;
        } else if (!c.Compras && h == -1 && Igual(c.TC, "PR")) {
            c.CantPendiente = pNulo ? q : std::min(q - p, q);
            c.CantAplicada = pNulo ? 0.0 : p;
        } else if (!c.Compras && h == 0) {
            if (pNulo) {
                c.CantPendiente = q;
            } else if (f > 0) {
                c.CantPendiente = q - p;
                c.CantAplicada = q - f;
            } else {
                c.CantPendiente = std::min(q - p, q);
                c.CantAplicada = p;
            }
        }
        if (EsProgramaDe(ProgramasClsCmnCptes().ventasSoloEntrega) && Igual(c.TC, "RM") && Igual(c.CpteDestino, "FC"))
            c.CantAplicada = CantidadAplicadaConsulta(c, articulo);
    });
}

} // namespace cptes
