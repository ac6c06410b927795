// ClsCmnCptes loader, article rows: the discount of a purchase line, the unit
// coefficient, the base unit and presentation, the cost and the amounts.

#include "documents/carga_articulo.h"
#include "documents/lecturas_retenidas.h"

#include "data/db_dll.h"
#include "documents/carga_comprobante.h"
#include "documents/columnas_grillas.h"
#include "documents/grilla_texto.h"

namespace cptes {
namespace {

// The line's unit and base unit differ (a Null one: they do not).
bool OtraUnidad(const ado::Recordset& rs)
{
    const vb::Variant base = Valor(rs, QStringLiteral("IdUnidadBase"));
    const vb::Variant unidad = Valor(rs, QStringLiteral("IdUnidad"));
    if (base.isNull() || unidad.isNull())
        return false;
    return base.toString().compare(unidad.toString(), Qt::CaseInsensitive) != 0;
}

// The field, Null as 0, times the header's exchange rate, Null as 1; not
// rounded and not formatted.
QString Convertido(const CargaComprobante& c, const QString& campo)
{
    const vb::Variant cotizacion = Valor(c.rsCpte, QStringLiteral("Cotizacion"));
    const double cot = cotizacion.isNull() ? 1.0 : gFunciones->ValorDoble(cotizacion);
    return TextoNumero(gFunciones->ValorDoble(Valor(c.rsInsumos, campo)) * cot);
}

} // namespace

void ImportesFila(CargaComprobante& c)
{
    GrillaTexto& g = *c.GrillaArticulos;
    const ado::Recordset& rs = c.rsInsumos;
    const auto celda = [&](long columna, const std::function<QString()>& valor) { EscribeCelda(c, columna, valor); };
    const auto nulo = [&](const char* campo) { return Valor(rs, QLatin1String(campo)).isNull(); };
    const auto texto = [&](const char* campo) { return TextoCampo(rs, QLatin1String(campo)); };

    // Discount and coefficient.
    c.paso([&] {
        const long fila = FilaActual(c);
        const char* equivalencia = c.SistemaCompras ? "Equiv_UDBase" : "CantidadUd";
        if (c.SistemaCompras && !nulo("PorcDto"))
            g.SetTextMatrix(fila, ColArticulos::PorcDtoArticulo, texto("PorcDto"));
        if (nulo(equivalencia))
            g.SetTextMatrix(fila, ColArticulos::AuxCoeficiente, QStringLiteral("1"));
        else if (OtraUnidad(rs))
            g.SetTextMatrix(fila, ColArticulos::AuxCoeficiente, texto(equivalencia));
    });

    // Base unit and presentation.
    c.paso([&] {
        const long fila = FilaActual(c);
        g.SetTextMatrix(fila, ColArticulos::IdUnidadBase,
                        nulo("IdUnidadBase") ? g.TextMatrix(fila, ColArticulos::IdUnidad) : texto("IdUnidadBase"));
        if (!nulo("Presentacion"))
            g.SetTextMatrix(fila, ColArticulos::Presentacion, texto("Presentacion"));
    });

    // Cost and amounts, converted with the exchange rate when asked.
    const bool convierte = c.ConvertirMoneda;
    celda(ColArticulos::Costo, [&] {
        if (convierte)
            return Convertido(c, QStringLiteral("Costo"));
        if (c.SistemaCompras)
            // A purchase shows the article's current cost.
            return DatosTablaRetenido(QStringLiteral("V_MA_ARTICULOS"),
                                      Campo(rs, QStringLiteral("IdArticulo")).toString(), QStringLiteral("Costo"),
                                      QStringLiteral("IdArticulo"), 8, {}, true)
                .toString();
        return texto("Costo");
    });
    celda(ColArticulos::AuxPrecioSinIVA,
          [&] { return convierte ? Convertido(c, QStringLiteral("Importe_S_IVA")) : texto("Importe_S_IVA"); });
    celda(ColArticulos::Impuestos,
          [&] { return convierte ? Convertido(c, QStringLiteral("Impuestos")) : texto("Impuestos"); });
    celda(ColArticulos::ITC, [&] { return convierte ? Convertido(c, QStringLiteral("iTc")) : texto("iTc"); });
    celda(ColArticulos::Total, [&] {
        const long fila = FilaActual(c);
        const QString conIVA = vb::Trim(g.TextMatrix(fila, ColArticulos::AuxPrecioConIVA));
        if (!conIVA.isEmpty())
            return TextoNumero(VD(g.TextMatrix(fila, ColArticulos::Cantidad)) * VD(conIVA));
        return convierte ? Convertido(c, QStringLiteral("Total")) : texto("Total");
    });
}

} // namespace cptes
