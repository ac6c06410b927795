// ClsCmnCptes loader, article rows in timber mode: the measures of the line,
// the unit of its price, and the merging of the row into an earlier row of
// the same article and measures.

#include "documents/carga_articulo.h"

#include "common/formatos.h"
#include "data/db_dll.h"
#include "documents/carga_comprobante.h"
#include "documents/columnas_grillas.h"
#include "documents/grilla_texto.h"
#include "startup/configuracion_precargada.h"

namespace cptes {
namespace {

constexpr long kBlanco = 16777215;

// Shows a cell's text in white: the cell made current, then its colour.
void Blanco(GrillaTexto& g, long fila, long columna)
{
    g.SetCol(columna);
    g.SetRow(fila);
    g.SetCellForeColor(kBlanco);
}

QString T(const GrillaTexto& g, long fila, long columna)
{
    return vb::Trim(g.TextMatrix(fila, columna));
}

// Row i matches row r: same article (never "*"), unit, thickness, width and
// amount per unit, and quantities whose sum can weigh the merged values.
bool Semejantes(const GrillaTexto& g, long i, long r)
{
    const auto igual = [&](long columna) {
        return T(g, i, columna).compare(T(g, r, columna), Qt::CaseInsensitive) == 0;
    };
    return igual(ColArticulos::IdArticulo) && igual(ColArticulos::IdUnidad) &&
           T(g, r, ColArticulos::IdArticulo) != QLatin1String("*") && igual(ColArticulos::Espesor) &&
           igual(ColArticulos::Ancho) && igual(ColArticulos::Importe_Ud) &&
           VM(g.TextMatrix(i, ColArticulos::Cantidad)) + VM(g.TextMatrix(r, ColArticulos::Cantidad)) != vb::Moneda();
}

// Two lot or serial lists as one, joined by "|"; an empty one adds nothing.
QString UneListas(const QString& a, const QString& b)
{
    if (vb::Trim(a).isEmpty())
        return b;
    if (vb::Trim(b).isEmpty())
        return a;
    QString primera = a, segunda = b;
    if (primera.endsWith(u'|'))
        primera.chop(1);
    if (segunda.startsWith(u'|'))
        segunda.remove(0, 1);
    return primera + QLatin1Char('|') + segunda;
}

// Row r's line taken into row i, which keeps the sums and the weighted means.
void Fusiona(GrillaTexto& g, long i, long r)
{
    using namespace ColArticulos;
    const auto tm = [&](long fila, long columna) { return g.TextMatrix(fila, columna); };
    const auto escribe = [&](long columna, const QString& texto) { g.SetTextMatrix(i, columna, texto); };
    const vb::Moneda qi = VM(tm(i, Cantidad)), qr = VM(tm(r, Cantidad));
    const double suma = (qi + qr).toDouble();
    const auto media = [&](long columna) {
        return TextoNumero((VM(tm(i, columna)) * qi + VM(tm(r, columna)) * qr).toDouble() / suma);
    };

    const QString numerador = TextoNumero(VD(tm(i, AuxCoeficiente)) * VD(tm(i, Cantidad)) +
                                          VD(tm(r, AuxCoeficiente)) * VD(tm(r, Cantidad)));
    escribe(AuxCoeficiente, TextoNumero(VD(numerador) / (VD(tm(i, Cantidad)) + VD(tm(r, Cantidad)))));
    escribe(LargoAnt, VM(tm(i, AuxCoeficiente)).toString());
    escribe(CantidadEquiv, (VM(tm(r, CantidadEquiv)) + VM(tm(i, CantidadEquiv))).toString());
    const vb::Moneda precio =
        vb::Moneda::fromDouble((VM(tm(i, ArtImporte)) * qi + VM(tm(r, ArtImporte)) * qr).toDouble() / suma);
    escribe(Cantidad, (qr + qi).toString());
    escribe(ArtImporte, precio.toString());
    escribe(Total, (VM(tm(r, Total)) + VM(tm(i, Total))).toString());
    escribe(Costo, media(Costo));
    escribe(Impuestos, media(Impuestos));
    escribe(ITC, media(ITC));
    escribe(TotalFinal, (VM(tm(r, TotalFinal)) + VM(tm(i, TotalFinal))).toString());
    escribe(AuxPrecioSinIVA, precio.toString());
    // Stock posting reads every lot and serial of the article from the row
    // that stays.
    escribe(AuxNroLote, UneListas(tm(i, AuxNroLote), tm(r, AuxNroLote)));
    escribe(AuxNroSerie, UneListas(tm(i, AuxNroSerie), tm(r, AuxNroSerie)));
    g.SetRows(g.Rows() - 1);
}

} // namespace

void MadereraFila(CargaComprobante& c)
{
    GrillaTexto& g = *c.GrillaArticulos;
    const ado::Recordset& rs = c.rsInsumos;
    const auto celda = [&](long columna, const std::function<QString()>& valor) { EscribeCelda(c, columna, valor); };

    bool pide = false;
    c.paso([&] {
        QString pm = vb::Trim(gDB->DatosTabla(QStringLiteral("V_MA_ARTICULOS"),
                                              Campo(rs, QStringLiteral("IdArticulo")).toString(),
                                              QStringLiteral("PIDEMEDIDAS"), QStringLiteral("IDARTICULO"), 8, {}, true,
                                              false)
                                  .toString());
        if (pm.isEmpty())
            pm = QStringLiteral("FALSO");
        pide = ValorBooleano(pm, true);
    });
    celda(ColArticulos::PideMedidas, [&] { return pide ? QStringLiteral("1") : QStringLiteral("0"); });
    if (pide) {
        celda(ColArticulos::Espesor, [&] { return TextoCampo(rs, QStringLiteral("Espesor")); });
        celda(ColArticulos::Ancho, [&] { return TextoCampo(rs, QStringLiteral("Ancho")); });
        celda(ColArticulos::IdUnidadRenglon, [&] { return TextoCampo(rs, QStringLiteral("IdUnidad")); });
        c.paso([&] {
            const long fila = FilaActual(c);
            // Strips are sold by their length.
            if (g.TextMatrix(fila, ColArticulos::IdUnidad).compare(gMadTiras, Qt::CaseInsensitive) == 0)
                g.SetTextMatrix(fila, ColArticulos::AuxCoeficiente, TextoCampo(rs, QStringLiteral("Equiv_UDBase")));
            else
                Blanco(g, fila, ColArticulos::AuxCoeficiente);
        });
    } else {
        c.paso([&] {
            const long fila = FilaActual(c);
            Blanco(g, fila, ColArticulos::Espesor);
            Blanco(g, fila, ColArticulos::Ancho);
            Blanco(g, fila, ColArticulos::AuxCoeficiente);
        });
    }
    celda(ColArticulos::Ud_Pr, [&] { return TextoCampo(rs, QStringLiteral("Ud_Pr")); });
    celda(ColArticulos::Importe_Ud, [&] {
        if (!c.ConvertirMoneda)
            return TextoCampo(rs, QStringLiteral("Importe_Ud"));
        const vb::Variant cotizacion = Valor(c.rsCpte, QStringLiteral("Cotizacion"));
        const double cot = cotizacion.isNull() ? 1.0 : gFunciones->ValorDoble(cotizacion);
        return TextoNumero(gFunciones->ValorDoble(Valor(rs, QStringLiteral("Importe_Ud"))) * cot);
    });

    // Only the row just filled is merged, into the first earlier like row.
    c.paso([&] {
        const long r = FilaActual(c);
        const long lim = g.Rows() - 2;
        for (long i = 1; i <= lim; ++i) {
            if (!Semejantes(g, i, r))
                continue;
            Fusiona(g, i, r);
            c.FilaDestino = i;
            c.FilaFusionada = true;
            return;
        }
    });
}

} // namespace cptes
