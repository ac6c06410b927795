// ClsCmnCptes: the loader's item loop, which decides which source lines
// become article rows and how many, and its other-concept rows.

#include "documents/clscmncptes.h"

#include "documents/carga_comprobante.h"
#include "documents/carga_filas.h"
#include "documents/clscmncptes_interno.h"
#include "documents/columnas_grillas.h"
#include "documents/grilla_texto.h"
#include "documents/plan_cuentas.h"
#include "platform/vb/conversion.h"
#include "platform/vb/texto.h"

namespace {

using cptes::Campo;
using cptes::TextoCampo;

// The account that leads a description: its first word, when that is an
// account that takes entry lines; empty otherwise.
QString CuentaAlInicio(const QString& descripcion)
{
    const QString texto = vb::Trim(descripcion);
    // Position counted from 1, with 0 for no blank. "410 Flete" gives 4, so the code is cut as
    // "410 " and trimmed on return, while a one-word description yields no account.
    const long blanco = texto.indexOf(u' ') + 1;
    if (blanco <= 1)
        return {};
    QString codigo = texto.left(blanco);
    ado::Recordset rs;
    bool porOpcional = false;
    if (!ExisteCuenta(codigo, rs, true, porOpcional))
        return {};
    // A Titulo account only groups others and is refused; a Null Titulo counts as not being one.
    const vb::Variant titulo = rs[QStringLiteral("Titulo")].Value();
    if (!titulo.isNull() && vb::CBool(titulo))
        return {};
    return vb::Trim(codigo);
}

} // namespace

// Unlike RecorreFilas, this loop can pass over a source line without giving it a row and can stop
// at the destination's line limit. Skipped lines do not count towards that limit.
void ClsCmnCptes::CargaFilasInsumos(CargaComprobante& c)
{
    if (!c.GrillaArticulos)
        return;
    GrillaTexto& g = *c.GrillaArticulos;
    ado::Recordset& rs = c.rsInsumos;
    bool vacio = true;
    c.paso([&] { vacio = rs.BOF(); });
    if (vacio || !c.activa())
        return;
    // Must run before the loop, because the skip test below relies on the NPP_Cliente it sets or
    // clears.
    ControlaLineasDestino(c);
    c.ContadorItems = 0;
    c.PrimeraFila = true;
    const bool ingresoComprobantes = EsProgramaDe(ProgramasClsCmnCptes().ingresoComprobantes);

    bool fin = false;
    c.paso([&] { fin = rs.EOF_(); });
    while (!fin && c.activa()) {
        bool salta = false;
        bool limite = false;
        // A line kept out of a split order stays out while the order is
        // being split.
        c.paso([&] {
            // Both conditions are needed: a line marked -999 loads normally when NPP_Cliente is
            // empty.
            const vb::Variant recepcion = rs[QStringLiteral("Recepcion")].Value();
            salta = !recepcion.isNull() && vb::Val(recepcion.toString()) == -999 && !NPP_Cliente.isEmpty();
        });
        if (!salta) {
            // The row prepared for a dropped item of another business unit
            // is filled by this one.
            if (c.OtraUnidad)
                c.PrimeraFila = true;
            c.paso([&] {
                if (c.PrimeraFila) {
                    c.PrimeraFila = false;
                    return;
                }
                // In this module the row of an article already carries its whole pending quantity,
                // so a second line of the same article would count it twice.
                if (ingresoComprobantes && ExisteEnGrid(g, Campo(rs, QStringLiteral("IdArticulo")).toString())) {
                    salta = true;
                    return;
                }
                cptes::AgregaFila(g);
            });
        }
        if (!salta) {
            ++c.ContadorItems;
            // With a limit of 20, items 1 to 20 are loaded and the 21st ends the loop.
            limite = c.LineasDestino > 0 && c.ContadorItems > c.LineasDestino;
            if (limite)
                break;
            CargaFilaArticulo(c);
        }
        c.paso([&] { rs.MoveNext(); });
        c.paso([&] { fin = rs.EOF_(); });
    }
    // Leaves a blank row after the last article, also when the loop stopped at the limit.
    c.paso([&] { cptes::AgregaFila(g); });
}

void ClsCmnCptes::CargaFilasOtrosConceptos(CargaComprobante& c)
{
    if (!c.GrillaOtrosConceptos)
        return;
    GrillaTexto& g = *c.GrillaOtrosConceptos;
    ado::Recordset& rs = c.rsObserv;
    const bool soloEntrega = EsProgramaDe(ProgramasClsCmnCptes().ventasSoloEntrega) && cptes::Igual(c.TC, "RM");
    cptes::RecorreFilas(c, rs, g, [&] {
        bool tropa = false;
        c.paso([&] { tropa = soloEntrega && TextoCampo(rs, QStringLiteral("NroViaje")) == QLatin1String("TROPA"); });
        // Returns from the row callback only, so RecorreFilas goes on to the next line.
        if (tropa)
            return;
        const auto celda = [&](long columna, const std::function<QString()>& valor) {
            // RecorreFilas has already prepared the row, so the last one is always the row of the
            // current line.
            c.paso([&] { g.SetTextMatrix(g.Rows() - 1, columna, valor()); });
        };
        celda(ColOtrosConceptos::OCDescripcion, [&] { return TextoCampo(rs, QStringLiteral("Observacion")); });
        celda(ColOtrosConceptos::OCImporte, [&] { return cptes::ImporteFila(c, rs, QStringLiteral("Importe")); });
        celda(ColOtrosConceptos::OCImporteSinIva,
              [&] { return cptes::ImporteFila(c, rs, QStringLiteral("Importe_S_IVA")); });
        // Reads the description back from the grid, so it must follow the step that writes it.
        // Without a leading account the Cuenta cell is left alone.
        c.paso([&] {
            const QString cuenta = CuentaAlInicio(g.TextMatrix(g.Rows() - 1, ColOtrosConceptos::OCDescripcion));
            if (!cuenta.isEmpty())
                g.SetTextMatrix(g.Rows() - 1, ColOtrosConceptos::Cuenta, cuenta);
        });
    });
}
