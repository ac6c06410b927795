// ClsCmnCptes loader, article rows: packages, kilograms and cubic metres,
// the pro-forma and exempt-by-law markers, an order line's cost and the
// closing steps. They address the row just filled, or the earlier row a
// timber line was merged into, which then also takes the line's packages,
// kilograms and cubic metres.

#include "documents/carga_articulo.h"

#include "data/db_dll.h"
#include "documents/carga_comprobante.h"
#include "documents/columnas_grillas.h"
#include "documents/grilla_texto.h"
#include "documents/stock_unidades.h"
#include "platform/vb/texto.h"
#include "startup/configuracion_precargada.h"

namespace cptes {
namespace {

const QString kProforma = QStringLiteral("PROFORMA");

// An order line sold in another unit of an article kept in kilograms.
bool PedidoPorPeso(const CargaComprobante& c)
{
    const ado::Recordset& rs = c.rsInsumos;
    const QString kg = vb::Trim(gUnidadKG);
    return Igual(TextoCampo(rs, QStringLiteral("TC")), "NP") &&
           TextoCampo(rs, QStringLiteral("IdUnidadBase")).compare(kg, Qt::CaseInsensitive) == 0 &&
           TextoCampo(rs, QStringLiteral("IdUnidad")).compare(kg, Qt::CaseInsensitive) != 0 && !c.esModificacion &&
           !c.NoConvertirBLaKG;
}

} // namespace

void BultosFila(CargaComprobante& c)
{
    GrillaTexto& g = *c.GrillaArticulos;
    const ado::Recordset& rs = c.rsInsumos;
    const long fila = c.FilaDestino;
    const auto escribe = [&](long columna, const std::function<QString()>& valor) {
        c.paso([&] { g.SetTextMatrix(fila, columna, valor()); });
    };
    const auto campo = [&](const char* nombre) { return Campo(rs, QLatin1String(nombre)).toString(); };
    // On a merged row the line's figure adds to the row's.
    const auto cantidad = [&](long columna, const QString& linea) {
        if (!c.FilaFusionada)
            return linea;
        return (VM(g.TextMatrix(fila, columna)) + VM(linea)).toString();
    };
    QString bultosAntes;
    c.paso([&] { bultosAntes = g.TextMatrix(fila, ColArticulos::Cant_BL); });

    escribe(ColArticulos::Cant_BL,
            [&] { return cantidad(ColArticulos::Cant_BL, PedidoPorPeso(c) ? campo("Equiv_UDBase") : campo("Cant_BL")); });
    escribe(ColArticulos::CANT_KG, [&] { return cantidad(ColArticulos::CANT_KG, campo("CANT_KG")); });
    escribe(ColArticulos::CANT_M3, [&] { return cantidad(ColArticulos::CANT_M3, campo("CANT_M3")); });

    // The markers come from the article's master row; an article that is not
    // there gets none.
    if (c.ArticuloEncontrado) {
        c.paso([&] {
            if (!EnLista(c.CpteDestino, {"FP", "NCFP"}))
                return;
            const QString d = TextoCampo(c.rsArticulo, QStringLiteral("Descripabrev"));
            if (d.compare(kProforma, Qt::CaseInsensitive) == 0)
                g.SetTextMatrix(fila, ColArticulos::AuxEsExento, QStringLiteral("1"));
            else if (d.size() > 8 && d.left(8).compare(kProforma, Qt::CaseInsensitive) == 0)
                g.SetTextMatrix(fila, ColArticulos::TasaIVA, vb::Mid(d, 9));
        });
        c.paso([&] {
            if (TextoCampo(c.rsCpte, QStringLiteral("CondicionIva")) == QLatin1String("3") &&
                Igual(TextoCampo(c.rsArticulo, QStringLiteral("procedencia")), "EXENTO LEY"))
                g.SetTextMatrix(fila, ColArticulos::AuxEsExento, QStringLiteral("1"));
        });
    }

    // An order line without cost shows the article's current one.
    c.paso([&] {
        if (!Igual(campo("TC"), "NP") || VM(g.TextMatrix(fila, ColArticulos::Costo)) != vb::Moneda())
            return;
        g.SetTextMatrix(fila, ColArticulos::Costo,
                        gFunciones
                            ->ValorCampo(gDB->DatosTabla(QStringLiteral("V_MA_ARTICULOS"), campo("IdArticulo"),
                                                         QStringLiteral("Costo"), QStringLiteral("IdArticulo"), 8, {},
                                                         true, false))
                            .toString());
    });

    c.paso([&] { g.SetRow(fila); });
    c.paso([&] { CalculaEquivalenciasFila(g); });
    if (c.PideBultosAPP)
        escribe(ColArticulos::Cant_BL, [&] {
            if (!c.FilaFusionada)
                return campo("Cant_BL");
            return (VM(bultosAntes) + VM(campo("Cant_BL"))).toString();
        });
}

} // namespace cptes
