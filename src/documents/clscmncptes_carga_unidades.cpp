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
// one: the line is dropped. The article's row found stays in rsArticulo for
// the master-data step.
bool DeOtraUnidad(CargaComprobante& c)
{
    qint16 modo = 1;
    c.ArticuloLeido = false;
    const bool existe = BuscaArticuloLinea(c, c.rsArticulo, modo);
    c.ArticuloLeido = existe;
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
    // Each statement is a step of its own: an error answered "go on" passes
    // to the next cell, not past the rest of the row.
    const auto campo = [&](const char* nombre) { return TextoCampo(rs, QLatin1String(nombre)); };
    const auto celda = [&](long columna, const QString& texto) { g.SetTextMatrix(g.Rows() - 1, columna, texto); };
    const auto leeCelda = [&](long columna) { return g.TextMatrix(g.Rows() - 1, columna); };
    const bool ingreso = EsProgramaDe(ProgramasClsCmnCptes().ingresoComprobantes);
    double q = 0;
    bool itemNP = false;
    bool kilos = false;

    c.paso([&] { celda(ColArticulos::IdArticulo, campo("IdArticulo")); });
    c.paso([&] { celda(ColArticulos::Descripcion, campo("Descripcion")); });
    // An order line sold in another unit of an article kept in kilograms is
    // loaded in kilograms.
    c.paso([&] {
        itemNP = Igual(campo("TC"), "NP");
        kilos = itemNP && MismoTexto(campo("IdUnidadBase"), gUnidadKG) && !MismoTexto(campo("IdUnidad"), gUnidadKG) &&
                !c.esModificacion && !c.NoConvertirBLaKG;
    });
    c.paso([&] { celda(ColArticulos::IdUnidad, kilos ? campo("IdUnidadBase") : campo("IdUnidad")); });
    c.paso([&] { celda(ColArticulos::IdUnidadRenglon, campo("IdUnidad")); });
    c.paso([&] { celda(ColArticulos::AuxSecuenciaOrigen, campo("Secuencia")); });
    c.paso([&] {
        if (cptes.entregado_mostrador && !c.SistemaCompras)
            celda(ColArticulos::Entregado, campo("EntregadoMOstrador"));
    });

    // A credit note made from a delivery note.
    c.paso([&] {
        if (Igual(c.TC, "RM") && EnLista(c.CpteDestino, {"NC", "NCFP"}))
            c.Negar = true;
    });

    c.paso([&] { q = gFunciones->ValorDoble(Campo(rs, QStringLiteral("Cantidad"))); });
    c.paso([&] {
        if (c.Negar) {
            c.CantAplicada = -c.CantAplicada;
            celda(ColArticulos::Cantidad, TextoNumero(-q - c.CantAplicada));
        } else if (ingreso) {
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
    });
    // A delivery note's return line keeps its negative quantity.
    c.paso([&] {
        if (c.Negar)
            return;
        const double cantidad = gFunciones->ValorMoneda(leeCelda(ColArticulos::Cantidad)).toDouble();
        if (cantidad < 0 && !(q < 0 && Igual(c.TC, "RM") && c.CantAplicada == 0))
            celda(ColArticulos::Cantidad, QStringLiteral("0"));
    });

    c.paso([&] { celda(ColArticulos::IdUnidadEquiv, campo("IdUnidadBase")); });
    c.paso([&] {
        if (ingreso) {
            celda(ColArticulos::CantidadEquiv, TextoNumero(c.CantPendiente));
        } else if (EsProgramaDe(ProgramasClsCmnCptes().ventasSoloEntrega)) {
            celda(ColArticulos::CantidadEquiv, leeCelda(ColArticulos::Cantidad));
        } else if (gFunciones->ValorMoneda(leeCelda(ColArticulos::CantidadEquiv)).toDouble() == 0) {
            const bool mismaUnidad =
                MismoTexto(leeCelda(ColArticulos::IdUnidad), leeCelda(ColArticulos::IdUnidadEquiv));
            celda(ColArticulos::CantidadEquiv, mismaUnidad ? campo("Cantidad") : campo("CantidadUd"));
        }
    });
    return c.activa();
}

} // namespace cptes
