// The document class's services: the action-log row, the customer's real
// charges and the documents derived from one.

#include "entorno_grillas.h"

#include "data/campos_valores.h"
#include "data/estado_inicio.h"
#include "documents/clscmncptes.h"

#include <gtest/gtest.h>

namespace {

class Buchon : public PruebaGrillas {
protected:
    void SetUp() override
    {
        PruebaGrillas::SetUp();
        usuario_ = gUsuarioLogeado;
        gUsuarioLogeado = QStringLiteral("O'Neil");
    }
    void TearDown() override
    {
        gUsuarioLogeado = usuario_;
        gCamposValores.clear();
        PruebaGrillas::TearDown();
    }
    ClsCmnCptes cptes_;
    QString usuario_;
};

TEST_F(Buchon, UnaFilaDeAccionPorLlamada)
{
    base_->ejecuta(QStringLiteral("DELETE FROM V_MV_CPTEACCIONES"));
    struct Caso {
        bool alta, modificacion;
        const char* tipo;
    };
    const Caso casos[] = {{true, true, "A"}, {false, true, "M"}, {false, false, "B"}};
    for (const Caso& c : casos) {
        gCamposValores = {{QStringLiteral("PENDIENTE"), QStringLiteral("1")}};
        QString sentencia;
        cptes_.ActualizaBuchon(QStringLiteral("RM"), QStringLiteral("000100000001X"), QStringLiteral("3"), c.alta,
                               c.modificacion, false, sentencia, QStringLiteral("77"), QStringLiteral(" 1120 "),
                               QStringLiteral("LOTE"));
        EXPECT_TRUE(gCamposValores.empty()) << c.tipo;
        EXPECT_TRUE(sentencia.isEmpty());
    }
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT TC, IdComprobante, IdComplemento, Tipo_accion, Usuario, "
                                          "ProcesoLote, Cuenta FROM V_MV_CPTEACCIONES ORDER BY ID")),
              (QStringList{"RM\t000100000001X\t3\tA\tO'Neil\tLOTE\t1120", "RM\t000100000001X\t3\tM\tO'Neil\tLOTE\t1120",
                           "RM\t000100000001X\t3\tB\tO'Neil\tLOTE\t1120"}));
}

TEST_F(Buchon, LaSentenciaSinCorrerla)
{
    base_->ejecuta(QStringLiteral("DELETE FROM V_MV_CPTEACCIONES"));
    QString sentencia;
    cptes_.ActualizaBuchon(QStringLiteral("RM"), QStringLiteral("000100000001X"), QStringLiteral("3 OR 1=1"), true,
                           false, true, sentencia, QString(), QString(), QString());
    EXPECT_TRUE(sentencia.startsWith(QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES (TC,IdComprobante,IdComplemento,"
                                                    "Tipo_accion,FECHAHORA,Usuario,PC,SYSTEMUSER,Proceso,"
                                                    "ProcesoLote,Cuenta) VALUES ('RM','000100000001X',0,'A','")))
        << qPrintable(sentencia);
    EXPECT_TRUE(sentencia.contains(QStringLiteral("'O''Neil'"))) << qPrintable(sentencia);
    EXPECT_TRUE(gCamposValores.empty());
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEACCIONES")).toInt(), 0);
}

TEST_F(Buchon, LosCargosRealesDeUnCliente)
{
    base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CargosAplicados (CUENTA, SALDO) VALUES ('C1', 10.5), ('C1', 4), "
                                  "('C2', 100)"));
    EXPECT_EQ(cptes_.ImporteCargosReales(QStringLiteral(" C1 ")), vb::Moneda(29) / vb::Moneda(2));
    EXPECT_EQ(cptes_.ImporteCargosReales(QStringLiteral("C3")), vb::Moneda(0));
    EXPECT_EQ(cptes_.ImporteCargosReales(QStringLiteral("C'1")), vb::Moneda(0));
}

TEST_F(Buchon, LosComprobantesDerivados)
{
    base_->ejecuta(QStringLiteral(
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, ANULADA, IMPORTE, TCORIGEN, COMPROBANTEORIGEN, COMPLEMENTOORIGEN) "
        "VALUES ('FC', '000100000901A', 1, 70, 'NP', '000100000900X', '0'), "
        "('FC', '000100000902A', 0, 30, 'NP', '000100000901X', '0'), "
        "('FC', '000100000903A', 0, 12, 'NP', '000100000901X', '1')"));
    EXPECT_FALSE(cptes_.EstaRelacionadoAOtroComprobante("NP", "000100000900X", "0", false));
    EXPECT_TRUE(cptes_.EstaRelacionadoAOtroComprobante("NP", " 000100000900X ", "0", true));
    EXPECT_TRUE(cptes_.EstaRelacionadoAOtroComprobante("NP", "000100000901X", "1", false));
    EXPECT_FALSE(cptes_.EstaRelacionadoAOtroComprobante("NP", "000100000901X", "2", true));
    EXPECT_EQ(cptes_.ObtieneImporteCptesAsociados("NP", "000100000900X"), vb::Moneda(0));
    EXPECT_EQ(cptes_.ObtieneImporteCptesAsociados("NP", "000100000901X"), vb::Moneda(42));
    EXPECT_EQ(cptes_.ObtieneImporteCptesAsociados("NP", "000100000999X"), vb::Moneda(0));
}

} // namespace
