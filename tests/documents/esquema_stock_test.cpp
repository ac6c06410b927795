// The stock objects of db/ and the demo company's stock, as the program and
// `reparto-bd sql` read them.

#include "support/base_prueba.h"
#include "platform/ado/recordset.h"
#include "platform/vb/error.h"

#include <gtest/gtest.h>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class EsquemaStock : public ::testing::Test {
protected:
    BasePrueba base_{BasePrueba::Datos::Demo, QStringLiteral("ESQSTK")};

    // The first value of the query, as text.
    QString Valor(const QString& consulta) { return base_.valor(consulta).toString(); }

    // A movement row of an adjustment: two boxes of twelve leave, plus one
    // further column when given.
    QString Movimiento(int secuencia, const QString& columna = {}, const QString& valor = {})
    {
        const QString masColumna = columna.isEmpty() ? QString() : QStringLiteral(", ") + columna;
        const QString masValor = columna.isEmpty() ? QString() : QStringLiteral(", ") + valor;
        return QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, Secuencia, IdDeposito, IdPosicion, IdArticulo, "
                              "NroLote, IdUnidad, Cantidad, CantidadUD, IdUnidadBase%1) VALUES ('AJN', '000100000009X', %2, "
                              "'   1', '', '1001', NULL, 'CJ', -2, -24, 'UN'%3)")
            .arg(masColumna)
            .arg(secuencia)
            .arg(masValor);
    }
};

TEST_F(EsquemaStock, LotesDelQuesoEnElDepositoCentral)
{
    EXPECT_EQ(base_.filas(QStringLiteral("SELECT IdDeposito, NroLote, CANTIDAD FROM STK_SERIES_Y_LOTES "
                                         "WHERE IdArticulo = '3001' ORDER BY NroLote")),
              (QStringList{QStringLiteral("   1\tL001\t10"), QStringLiteral("   1\tL002\t5")}));
}

TEST_F(EsquemaStock, SaldosDeAperturaPorDepositoYUnidad)
{
    EXPECT_EQ(base_.filas(QStringLiteral("SELECT IDDEPOSITO, EQUIVALENCIA, STOCK FROM STK_SALDOS_UNIDADES "
                                         "WHERE IDARTICULO = '1001' ORDER BY IDDEPOSITO")),
              (QStringList{QStringLiteral("   1\tUN\t240"), QStringLiteral("   2\tUN\t24")}));
    EXPECT_EQ(base_.filas(QStringLiteral("SELECT IDARTICULO, CantidadUd FROM STK_STOCK_UDKG WHERE IDDEPOSITO = '   1' "
                                         "AND IDARTICULO IN ('2001', '1002', '4001') ORDER BY IDARTICULO")),
              (QStringList{QStringLiteral("1002\t60"), QStringLiteral("2001\t60"), QStringLiteral("4001\t3")}));
}

TEST_F(EsquemaStock, SeriesDeLaHeladera)
{
    EXPECT_EQ(base_.filas(QStringLiteral("SELECT NroSerie, CANTIDAD FROM STK_SERIES_Y_LOTES WHERE IdArticulo = '4001' "
                                         "ORDER BY NroSerie")),
              (QStringList{QStringLiteral("HN-0001\t1"), QStringLiteral("HN-0002\t1"), QStringLiteral("HN-0003\t1")}));
}

TEST_F(EsquemaStock, PosicionesConSuOrdenYElRestoSinPosicion)
{
    EXPECT_EQ(base_.filas(QStringLiteral(
                  "SELECT AC_SALDOSLAYOUT.idposicion, AC_SALDOSLAYOUT.idunidadbase, AC_SALDOSLAYOUT.saldo "
                  "FROM AC_SALDOSLAYOUT, ma_posiciones WHERE ac_saldoslayout.iddeposito = ma_posiciones.iddeposito "
                  "AND ac_saldoslayout.idposicion = ma_posiciones.idposicion AND ac_saldoslayout.IDDEPOSITO = '   1' "
                  "AND ac_saldoslayout.idarticulo = '1001' AND ac_saldoslayout.saldo > 0 "
                  "ORDER BY ac_saldoslayout.nrolote, ma_posiciones.ordeningreso, ac_saldoslayout.idposicion")),
              (QStringList{QStringLiteral("P01\tUN\t120"), QStringLiteral("P02\tUN\t100")}));
    EXPECT_EQ(base_.filas(QStringLiteral("SELECT (ISNULL(SALDO,0)) AS SALDO FROM AC_SALDOSLAYOUT WHERE IDDEPOSITO = '   1' "
                                         "AND IDARTICULO = '1001' and idposicion is null")),
              QStringList{QStringLiteral("20")});
}

TEST_F(EsquemaStock, UnMovimientoCuentaEnSuUnidadBaseYSeComparaComoElServidor)
{
    base_.ejecuta(Movimiento(1));
    // Codes compare ignoring case and trailing blanks.
    EXPECT_EQ(Valor(QStringLiteral("SELECT STOCK FROM STK_SALDOS_UNIDADES WHERE IDARTICULO = '1001' "
                                         "AND EQUIVALENCIA = 'un ' AND IDDEPOSITO = '   1'")),
              QStringLiteral("216"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT SUM(CANTIDAD) FROM STK_SERIES_Y_LOTES WHERE IdArticulo = '1001' "
                                         "AND IdPosicion = 'p01'")),
              QStringLiteral("120"));
}

TEST_F(EsquemaStock, UnMovimientoAnuladoNoCuenta)
{
    base_.ejecuta(Movimiento(1, QStringLiteral("ANULADO"), QStringLiteral("1")));
    EXPECT_EQ(Valor(QStringLiteral("SELECT CantidadUd FROM STK_STOCK_UDKG WHERE IDARTICULO = '1001' "
                                         "AND IDDEPOSITO = '   1'")),
              QStringLiteral("240"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM VT_V_MV_Stock_Cons WHERE TC = 'AJN'")),
              QStringLiteral("0"));
}

TEST_F(EsquemaStock, UnaFilaDeMovimientoNoSeGrabaDosVeces)
{
    base_.ejecuta(Movimiento(1));
    try {
        base_.conexion().Execute(Movimiento(1));
        ADD_FAILURE() << "la segunda fila se grabo";
    } catch (const vb::ErrorVB&) {
        ASSERT_GT(base_.conexion().Errors().Count(), 0);
        EXPECT_EQ(base_.conexion().Errors().Item(0).NativeError, 2627);
    }
    // Another sequence, complement or supplier is another row.
    base_.ejecuta(Movimiento(2));
    base_.ejecuta(Movimiento(1, QStringLiteral("IdComplemento"), QStringLiteral("1")));
    base_.ejecuta(Movimiento(1, QStringLiteral("CuentaProveedor"), QStringLiteral("'P001'")));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = 'AJN'")),
              QStringLiteral("4"));
}

TEST_F(EsquemaStock, TiposDeComprobanteConSuSentido)
{
    EXPECT_EQ(base_.filas(QStringLiteral("SELECT CODIGO, ISNULL(ES, '-') FROM V_TA_CPTE WHERE CODIGO IN "
                                         "('FC', 'RM', 'NC', 'FCC', 'RMC', 'OC', 'AJP', 'AJN', 'TR', 'IR', 'PE', 'OP') "
                                         "ORDER BY CODIGO")),
              (QStringList{QStringLiteral("AJN\tS"), QStringLiteral("AJP\tE"), QStringLiteral("FC\tS"),
                           QStringLiteral("FCC\tE"), QStringLiteral("IR\tE"), QStringLiteral("NC\tE"),
                           QStringLiteral("OC\t-"), QStringLiteral("OP\t-"), QStringLiteral("PE\tS"),
                           QStringLiteral("RM\tS"), QStringLiteral("RMC\tE"), QStringLiteral("TR\t-")}));
}

TEST_F(EsquemaStock, LaConfiguracionNombraFilasDeLaDemo)
{
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM V_TA_DEPOSITO D, TA_CONFIGURACION C "
                                         "WHERE C.CLAVE = 'DEPOSITODEFAULT' AND D.IdDeposito = C.VALOR")),
              QStringLiteral("1"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM V_TA_MOTIVOSTOCK M, TA_CONFIGURACION C "
                                         "WHERE C.CLAVE = 'MOTIVOSTOCKDEFAULT' AND M.IdMotivoStock = C.VALOR")),
              QStringLiteral("1"));
    EXPECT_EQ(base_.filas(QStringLiteral("SELECT IdDeposito FROM V_TA_DEPOSITO ORDER BY IdDeposito")),
              (QStringList{QStringLiteral("   1"), QStringLiteral("   2")}));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE WHERE IDDEPOSITO NOT IN "
                                         "(SELECT IdDeposito FROM V_TA_DEPOSITO)")),
              QStringLiteral("0"));
}

TEST_F(EsquemaStock, ElCombinadoYSusInsumos)
{
    EXPECT_EQ(base_.filas(QStringLiteral("SELECT IdArticuloInsumo, IdUnidadInsumo, Cantidad FROM V_MA_INSUMOS "
                                         "WHERE IDARTICULO = '5001' ORDER BY IdArticuloInsumo")),
              (QStringList{QStringLiteral("1002\tUN\t1"), QStringLiteral("2001\tUN\t2")}));
}

} // namespace
