// ClsCmnCptes loader, article rows: the article check, the article's code
// and units, and the quantity columns.

#include "documents/carga_articulo.h"

#include "documents/carga_comprobante.h"
#include "documents/clscmncptes.h"
#include "documents/clscmncptes_interno.h"
#include "documents/columnas_grillas.h"
#include "documents/grilla_texto.h"
#include "platform/vb/conversion.h"
#include "startup/configuracion_precargada.h"

#include <algorithm>

namespace cptes {
namespace {

bool MismoTexto(const QString& a, const QString& b)
{
    return vb::Trim(a).compare(vb::Trim(b), Qt::CaseInsensitive) == 0;
}

// An article of another business unit, for a destination that does not take
// one: the line is dropped.
bool DeOtraUnidad(const CargaComprobante& c)
{
    ado::Recordset rsArticulo;
    qint16 modo = 1;
    const bool existe = BuscaArticuloLinea(c, rsArticulo, modo);
    return existe && !EnLista(c.CpteDestino, {"FP", "NCFP"}) && modo == 2;
}

} // namespace

bool ArticuloYCantidadesFila(ClsCmnCptes& cptes, CargaComprobante& c)
{
    GrillaTexto& g = *c.GrillaArticulos;
    ado::Recordset& rs = c.rsInsumos;
    bool baja = false;
    c.paso([&] { baja = DeOtraUnidad(c); });
    c.OtraUnidad = baja;
    if (baja) {
        if (c.ContadorItems > 0)
            --c.ContadorItems;
        return false;
    }
    if (!c.activa())
        return false;
    c.paso([&] {
        const long fila = g.Rows() - 1;
        const auto campo = [&](const char* nombre) { return TextoCampo(rs, QLatin1String(nombre)); };
        const auto celda = [&](long columna, const QString& texto) { g.SetTextMatrix(fila, columna, texto); };
        const double q = gFunciones->ValorDoble(Campo(rs, QStringLiteral("Cantidad")));
        const bool ingreso = EsProgramaDe(ProgramasClsCmnCptes().ingresoComprobantes);

        celda(ColArticulos::IdArticulo, campo("IdArticulo"));
        celda(ColArticulos::Descripcion, campo("Descripcion"));
        const bool itemNP = Igual(campo("TC"), "NP");
        // An order line sold in another unit of an article kept in kilograms
        // is loaded in kilograms.
        const bool kilos = itemNP && MismoTexto(campo("IdUnidadBase"), gUnidadKG) &&
                           !MismoTexto(campo("IdUnidad"), gUnidadKG) && !c.esModificacion && !c.NoConvertirBLaKG;
        celda(ColArticulos::IdUnidad, kilos ? campo("IdUnidadBase") : campo("IdUnidad"));
        celda(ColArticulos::IdUnidadRenglon, campo("IdUnidad"));
        celda(ColArticulos::AuxSecuenciaOrigen, campo("Secuencia"));
        if (cptes.entregado_mostrador && !c.SistemaCompras)
            celda(ColArticulos::Entregado, campo("EntregadoMOstrador"));

        // A credit note made from a delivery note.
        if (Igual(c.TC, "RM") && EnLista(c.CpteDestino, {"NC", "NCFP"}))
            c.Negar = true;

        if (c.Negar) {
            c.CantAplicada = -c.CantAplicada;
            celda(ColArticulos::Cantidad, TextoNumero(-q - c.CantAplicada));
        } else {
            if (ingreso) {
                celda(ColArticulos::Cantidad, TextoNumero(c.CantPendiente));
            } else if (kilos) {
                celda(ColArticulos::Cantidad, campo("CANT_KG"));
                celda(ColArticulos::CantidadEquiv, campo("CANT_KG"));
            } else if (EnLista(c.TC, {"FC", "FP", "TK", "TKFC"})) {
                celda(ColArticulos::Cantidad, campo("Cantidad"));
            } else if (itemNP && c.FacturaNPPreparadas && !c.esModificacion) {
                celda(ColArticulos::Cantidad, campo("CANTIDADAFACTURAR"));
            } else {
                celda(ColArticulos::Cantidad, TextoNumero(q - c.CantAplicada));
            }
            // A delivery note's return line keeps its negative quantity.
            const double cantidad = gFunciones->ValorMoneda(g.TextMatrix(fila, ColArticulos::Cantidad)).toDouble();
            if (cantidad < 0 && !(q < 0 && Igual(c.TC, "RM") && c.CantAplicada == 0))
                celda(ColArticulos::Cantidad, QStringLiteral("0"));
        }

        celda(ColArticulos::IdUnidadEquiv, campo("IdUnidadBase"));
        if (ingreso) {
            celda(ColArticulos::CantidadEquiv, TextoNumero(c.CantPendiente));
        } else if (EsProgramaDe(ProgramasClsCmnCptes().ventasSoloEntrega)) {
            celda(ColArticulos::CantidadEquiv, g.TextMatrix(fila, ColArticulos::Cantidad));
        } else if (gFunciones->ValorMoneda(g.TextMatrix(fila, ColArticulos::CantidadEquiv)).toDouble() == 0) {
            const bool mismaUnidad = MismoTexto(g.TextMatrix(fila, ColArticulos::IdUnidad),
                                                g.TextMatrix(fila, ColArticulos::IdUnidadEquiv));
            celda(ColArticulos::CantidadEquiv, mismaUnidad ? campo("Cantidad") : campo("CantidadUd"));
        }
    });
    return c.activa();
}

} // namespace cptes
