// ClsCmnCptes: the movement row of a portion, from CuentaProveedor to
// CANT_M3: supplier, motive, valuation, origin document, audit columns and
// the signed packages, kilograms and cubic metres of the row.

#include "documents/clscmncptes_interno.h"
#include "documents/lecturas_retenidas.h"
#include "documents/columnas_grillas.h"
#include "documents/fila_stock.h"
#include "documents/grilla_texto.h"
#include "documents/posteo_stock.h"
#include "platform/vb/conversion.h"
#include "platform/vb/error.h"
#include "startup/configuracion_precargada.h"

#include <limits>

namespace filastock {

namespace {

using cptes::Igual;
namespace Col = ColArticulos;

// A whole number of the row (packages, kilograms, cubic metres) with the
// movement's sign: rounded half to even; beyond 32 bits, error 6.
QString EnteroConSigno(const QString& celda, qint16 signo)
{
    const qint64 redondo = vb::CLng(vb::Variant(gFunciones->ValorDoble(celda)));
    const qint64 conSigno = redondo * signo;
    if (conSigno < std::numeric_limits<qint32>::min() || conSigno > std::numeric_limits<qint32>::max())
        vb::Raise(vb::errores::Desbordamiento);
    return Numerico(vb::Variant(qint32(conSigno)));
}

// One column of the article's master record, by the row's article code.
vb::Variant DatoArticulo(const QString& articulo, const QString& columna, const QString& clave, bool recorta)
{
    return gFunciones->ValorCampo(
        cptes::DatosTablaRetenido(QStringLiteral("V_MA_ARTICULOS"), Listo(articulo, 25), columna, clave, 8, {}, recorta, false));
}

} // namespace

void ColumnasValorStock(PosteoStock& p, double PIVA)
{
    GrillaTexto& g = *p.MSFlexGrid2;
    auto celda = [&](long columna) { return g.TextMatrix(p.Fila, columna); };
    auto numerico = [&](long columna) { return Numerico(vb::Variant(celda(columna))); };

    // Supplier account: "PorDefault" takes the article's, per row.
    QString cuenta = p.Cuenta.trimmed();
    if (Igual(cuenta, "PorDefault")) {
        cuenta = DatoArticulo(celda(Col::IdArticulo), QStringLiteral("CUENTAPROVEEDOR"), QStringLiteral("IDARTICULO"),
                              true)
                     .toString()
                     .trimmed();
        if (cuenta.isEmpty())
            cuenta = QStringLiteral("NULL");
    }
    if (!Igual(cuenta.trimmed(), "NULL"))
        Agrega(QStringLiteral("CuentaProveedor"), Literal(cuenta));

    // Motive: the argument keeps it without apostrophes.
    if (p.MotivoDelGrid)
        p.IdMotivoStock = Literal(Listo(celda(Col::MotivoStock), 4));
    p.IdMotivoStock.remove(QLatin1Char('\''));
    Agrega(QStringLiteral("IdMotivoStock"), Literal(Listo(p.IdMotivoStock, 4)));

    // Unit values of the row, unsigned.
    Agrega(QStringLiteral("PrecioVenta"), numerico(Col::ArtImporte));
    Agrega(QStringLiteral("Importe_S_Iva"), numerico(Col::AuxPrecioSinIVA));
    vb::Moneda costo = gFunciones->ValorMoneda(celda(Col::Costo));
    if (costo.toDouble() == 0)
        costo = gFunciones->ValorMoneda(
            DatoArticulo(p.IdArticulo, QStringLiteral("Costo"), QStringLiteral("idarticulo"), false));
    Agrega(QStringLiteral("Costo"), Numerico(vb::Variant(costo)));
    vb::Moneda impuestos = gFunciones->ValorMoneda(celda(Col::Impuestos));
    impuestos += gFunciones->ValorMoneda(celda(Col::ITC));
    Agrega(QStringLiteral("Impuestos"), Numerico(vb::Variant(impuestos)));
    Agrega(QStringLiteral("DtoItem"), numerico(Col::PorcDtoArticulo));

    // Origin document: the arguments, or the row's column 37 (type in four
    // characters, then its key).
    if (p.TcOrigenDelGrid)
        p.TcOrigen = celda(Col::AuxCpteOrigen).left(4).trimmed();
    p.TcOrigen.remove(QLatin1Char('\''));
    Agrega(QStringLiteral("Tc_Origen"), Igual(p.TcOrigen, "NULL") ? QStringLiteral("NULL") : Literal(p.TcOrigen));
    if (p.ComprobanteOrigenDelGrid)
        p.ComprobanteOrigen = Literal(celda(Col::AuxCpteOrigen).mid(4, 13).trimmed());
    Agrega(QStringLiteral("IdComprobante_Origen"), p.ComprobanteOrigen);
    Agrega(QStringLiteral("Id_Origen"), numerico(Col::AuxIdCpteOrigen));

    // VAT: the instance's main rate for a row without one, unless exempt.
    const bool exento = vb::CLng(vb::Variant(gFunciones->ValorMoneda(celda(Col::AuxEsExento)))) == -1;
    if (gFunciones->ValorMoneda(celda(Col::TasaIVA)).toDouble() == 0 && !exento)
        Agrega(QStringLiteral("IVARI"), Numerico(vb::Variant(PIVA)));
    else
        Agrega(QStringLiteral("IVARI"), numerico(Col::TasaIVA));
    Agrega(QStringLiteral("IVARNI"), numerico(Col::IVARNI));
    if (!Igual(p.IdTecnico.trimmed(), "NULL"))
        Agrega(QStringLiteral("IdTecnico"), Literal(gFunciones->TextoSQL(p.IdTecnico, 4)));

    // Audit columns.
    if (celda(Col::AuxCoeficiente).isEmpty())
        g.SetTextMatrix(p.Fila, Col::AuxCoeficiente, QStringLiteral("1"));
    Agrega(QStringLiteral("EQUIV_UDBASE"), numerico(Col::AuxCoeficiente));
    Agrega(QStringLiteral("IDINSERT"), numerico(Col::IDINSERT));
    Agrega(QStringLiteral("IDCOMPULSA"), numerico(Col::IDCOMPULSA));
    Agrega(QStringLiteral("Oferta"), numerico(Col::Oferta));
    Agrega(QStringLiteral("IdVendedor"), Literal(p.IdVendedor));
    Agrega(QStringLiteral("Importe_Ud"), numerico(Col::Importe_Ud));
    Agrega(QStringLiteral("Ud_Pr"), Literal(Listo(celda(Col::Ud_Pr), 4)));
    Agrega(QStringLiteral("UNEGOCIO"), Literal(Listo(gUnidadNegocio, 4)));
    Agrega(QStringLiteral("ARTMONEDA"), Literal(Listo(p.ArtMoneda, 4)));
    Agrega(QStringLiteral("ARTCOTIZACION"), Numerico(vb::Variant(p.ArtCotizacion)));
    if (!p.AlgunoEnComodato)
        p.AlgunoEnComodato = vb::Val(celda(Col::EnComodato)) == 1;
    Agrega(QStringLiteral("EnComodato"), numerico(Col::EnComodato));

    // Packages, kilograms and cubic metres: the row's totals, on every
    // portion of the row.
    Agrega(QStringLiteral("CANT_BL"), EnteroConSigno(celda(Col::Cant_BL), p.Signo));
    Agrega(QStringLiteral("CANT_KG"), EnteroConSigno(celda(Col::CANT_KG), p.Signo));
    Agrega(QStringLiteral("CANT_M3"), EnteroConSigno(celda(Col::CANT_M3), p.Signo));
}

} // namespace filastock
