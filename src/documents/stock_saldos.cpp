// ClsCmnCptes: the balance of an article by deposit, unit, lot, serial and
// position.

#include "documents/clscmncptes.h"

#include "data/db_dll.h"
#include "documents/clscmncptes_interno.h"
#include "documents/stock_unidades.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

#include <optional>

namespace {

using cptes::Igual;

// Shared by the methods that build their handler with RutinaSaldos, so an error in
// ObtieneStockLOTE is also reported as "ObtieneStock".
const QString kRutina = QStringLiteral("ObtieneStock");

errores::Rutina RutinaSaldos()
{
    return errores::Rutina([](const vb::ErrorVB& e) { return int(gDB->TratamientoErrores(e, std::nullopt, kRutina)); });
}

// A blank value and the word "Ignorar" both mean that the column does not restrict the sum.
bool Filtra(const QString& valor)
{
    return !valor.trimmed().isEmpty() && !Igual(valor, "Ignorar");
}

// The sum of STK_SERIES_Y_LOTES under the condition.
double SumaSaldos(errores::Rutina& r, const QString& condicion)
{
    double saldo = 0;
    ado::Recordset rs;
    r.paso([&] {
        QString sql = QStringLiteral(" SELECT SUM(CANTIDAD) AS SaldoStock FROM STK_SERIES_Y_LOTES ") + condicion;
        gDB->AbrirRecordset(sql, rs);
    });
    r.paso([&] {
        // SUM without GROUP BY returns one row even when nothing matches, and its value is then
        // NULL; that is why the field goes through ValorCampo before it is read as a number.
        if (ado::HayFila(rs))
            saldo = gFunciones->ValorDoble(gFunciones->ValorCampo(rs[QStringLiteral("SaldoStock")].Value()));
    });
    gDB->CierraRecordset(rs);
    return saldo;
}

// Carries the WHERE, so it must open the condition; the other pieces start with AND and are
// appended to it.
QString CondicionArticulo(const QString& IdArticulo)
{
    return QStringLiteral(" WHERE IDARTICULO = '") + gFunciones->TextoSQL(IdArticulo.trimmed(), 25) +
           QStringLiteral("'");
}

// Unlike the article, the deposit is not trimmed before it is fitted to width 4.
QString CondicionDeposito(const QString& IdDeposito)
{
    return QStringLiteral(" AND IdDeposito = '") + gFunciones->TextoSQL(IdDeposito, 4) + QStringLiteral("' ");
}

} // namespace

// Takes one of two sources. With both lot and serial "Ignorar" it asks ControlStock for the
// balance by unit, and IdPosicion plays no part. Otherwise it adds up STK_SERIES_Y_LOTES under the
// given filters, and IdUnidad plays no part.
double ClsCmnCptes::ObtieneStock(const QString& IdArticulo, QString& IdDeposito, const QString& NroLote,
                                 const QString& NroSerie, const QString& IdPosicion, QString& IdUnidad)
{
    auto r = RutinaSaldos();
    double saldo = 0;
    // Only the word chooses this path: a blank lot or serial goes on to the sum below, where it
    // merely adds no filter.
    if (Igual(NroLote, "Ignorar") && Igual(NroSerie, "Ignorar")) {
        r.paso([&] {
            // The default deposit, like the article's unit in the next step, is written into the
            // caller's variable, which therefore no longer holds "Ignorar" after the call.
            if (Igual(IdDeposito, "Ignorar"))
                IdDeposito = gFunciones->TextoSQL(Cfg(QStringLiteral("DepositoDefault")).trimmed(), 4);
        });
        r.paso([&] {
            if (Igual(IdUnidad, "Ignorar"))
                IdUnidad = gFunciones->TextoSQL(gDB->DatosTabla(QStringLiteral("v_ma_articulos"),
                                                                gFunciones->TextoSQL(IdArticulo.trimmed(), 25),
                                                                QStringLiteral("IdUnidad"), QStringLiteral("IdArticulo"))
                                                    .toString()
                                                    .trimmed(),
                                                4);
        });
        // Needs both markers replaced by the steps above, since ControlStock would search for
        // "Ignorar" as a code. A blank deposit gives the balance of all deposits.
        r.paso([&] { ControlStock(IdDeposito, IdArticulo, IdUnidad, saldo); });
        return saldo;
    }

    // Both stay false when the article is not found, and then neither of the NULL conditions below
    // is added.
    bool usaSerie = false;
    bool usaLote = false;
    r.paso([&] {
        QString sql = QStringLiteral("SELECT USASERIE, USALOTE FROM V_MA_ARTICULOS WHERE IDARTICULO = '") +
                      gFunciones->TextoSQL(IdArticulo.trimmed(), 25) + QStringLiteral("' ");
        ado::Recordset rs;
        gDB->AbrirRecordset(sql, rs);
        if (ado::HayFila(rs)) {
            usaSerie = gFunciones->ValorDoble(rs[QStringLiteral("USASERIE")].Value()) != 0;
            usaLote = gFunciones->ValorDoble(rs[QStringLiteral("USALOTE")].Value()) != 0;
        }
        gDB->CierraRecordset(rs);
    });
    QString condicion = CondicionArticulo(IdArticulo);
    if (Filtra(IdDeposito))
        condicion += CondicionDeposito(IdDeposito);
    if (Filtra(NroLote))
        condicion += QStringLiteral(" AND NroLote = '") + gFunciones->TextoSQL(NroLote.trimmed(), 25) +
                     QStringLiteral("' ");
    if (Filtra(NroSerie))
        condicion += QStringLiteral(" AND NroSerie = '") + gFunciones->TextoSQL(NroSerie.trimmed(), 25) +
                     QStringLiteral("' ");
    if (Filtra(IdPosicion))
        condicion += QStringLiteral(" AND IdPosicion = '") + gFunciones->TextoSQL(IdPosicion.trimmed(), 15) +
                     QStringLiteral("' ");
    // An article with serials but no lots counts only rows without a lot, and the reverse holds
    // for lots without serials. For serial S7 of a serial-only article the condition asks for the
    // article, that serial and a null NroLote; passing a lot as well would match nothing.
    if (usaSerie && !usaLote)
        condicion += QStringLiteral(" AND NroLote is NULL ");
    if (usaLote && !usaSerie)
        condicion += QStringLiteral(" AND NroSerie is NULL ");
    // If reading the article's flags ended the routine, the condition may lack its NULL part, so 0
    // is returned instead of a sum over too many rows.
    if (!r.activa())
        return saldo;
    return SumaSaldos(r, condicion);
}

// Here the deposit is a filter in every call and "Ignorar" has no special meaning. An empty lot
// asks for the rows without a lot, whereas in ObtieneStock it drops the filter.
double ClsCmnCptes::ObtieneStockLOTE(const QString& IdArticulo, const QString& IdDeposito, const QString& NroLote)
{
    auto r = RutinaSaldos();
    QString condicion = CondicionArticulo(IdArticulo) + CondicionDeposito(IdDeposito);
    // Tested before trimming, so a lot made only of blanks takes the other branch and is compared
    // as a value.
    if (NroLote.isEmpty())
        condicion += QStringLiteral(" AND (NroLote = '' OR NROLOTE IS NULL)");
    else
        condicion += QStringLiteral(" AND NroLote = '") + gFunciones->TextoSQL(NroLote.trimmed(), 25) +
                     QStringLiteral("' ");
    return SumaSaldos(r, condicion);
}

// The base balance must be read first because the equivalent is converted from it. StockEquiv is 0
// when no unit is asked for and also when the article has no equivalence to it. With a blank
// article ControlStock leaves StockUdBase as the caller passed it.
void ClsCmnCptes::ObtieneStockxEquiv(const QString& IdDeposito, const QString& IdArticulo, const QString& UdBase,
                                     const QString& udEquivBuscada, double& StockUdBase, double& StockEquiv)
{
    ControlStock(IdDeposito, IdArticulo, UdBase, StockUdBase);
    StockEquiv = udEquivBuscada.isEmpty() ? 0
                                          : ConvierteDesdeEquivalencia(IdArticulo, UdBase, StockUdBase, udEquivBuscada);
}
