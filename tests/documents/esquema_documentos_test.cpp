// The document tables of db/ and the demo delivery note, as the loader and
// `reparto-bd sql` read them.

#include "support/base_prueba.h"

#include <gtest/gtest.h>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class EsquemaDocumentos : public ::testing::Test {
protected:
    BasePrueba base_{BasePrueba::Datos::Demo, QStringLiteral("ESQDOC")};
};

TEST_F(EsquemaDocumentos, ElRemitoDelDemoEsperaConSusLineas)
{
    EXPECT_EQ(base_.filas(QStringLiteral("SELECT SUCURSAL, NUMERO, LETRA, IDPALM, IDREPARTO, COTIZACION FROM V_MV_CPTE "
                                         "WHERE TC = 'RM' AND IDCOMPROBANTE = '000100000101X'")),
              QStringList{QStringLiteral("0001\t00000101\tX\tNORTE\t-1\t1")});
    EXPECT_EQ(base_.filas(QStringLiteral("SELECT Secuencia, IdArticulo, Cantidad FROM V_MV_CPTEINSUMOS "
                                         "WHERE TC = 'RM' AND IDCOMPROBANTE = '000100000101X' ORDER BY ID")),
              (QStringList{QStringLiteral("1\t1001\t24"), QStringLiteral("2\t1002\t60"), QStringLiteral("3\t2001\t36"),
                           QStringLiteral("4\t3001\t3")}));
    EXPECT_EQ(base_.valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTETAREAS WHERE IDCOMPROBANTE = '000100000101X'"))
                  .toString(),
              "1");
    EXPECT_EQ(base_.filas(QStringLiteral("SELECT TIPO_OBS, Observacion FROM V_MV_CPTE_Observ "
                                         "WHERE IDCOMPROBANTE = '000100000101X'")),
              QStringList{QStringLiteral("OC\t110501002 ENVASES RETORNABLES")});
    // Four documents of zone NORTE wait for delivery: these and the
    // delivery note that posts a lot and a serial.
    EXPECT_EQ(base_.valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE WHERE IDREPARTO = -1 AND IDPALM = 'NORTE'"))
                  .toString(),
              "4");
}

TEST_F(EsquemaDocumentos, LaVistaSumaLasLineasDeCadaArticulo)
{
    base_.ejecuta(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Cantidad) "
                                 "VALUES ('RM', '000100000101X', '1001', 6.5)"));
    EXPECT_EQ(base_.filas(QStringLiteral("SELECT IDARTICULO, Cantidad FROM VT_V_MV_CPTEINSUMOS_CONS2 "
                                         "WHERE TC = 'RM' AND IDCOMPROBANTE = '000100000101X' ORDER BY IDARTICULO")),
              (QStringList{QStringLiteral("1001\t30.5"), QStringLiteral("1002\t60"), QStringLiteral("2001\t36"),
                           QStringLiteral("3001\t3")}));
}

TEST_F(EsquemaDocumentos, LaConfiguracionDeImpresionTomaLaPrimeraFila)
{
    base_.ejecuta(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CANTLINEAS) VALUES ('FC', 'A', 20)"));
    base_.ejecuta(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, CANTLINEAS) VALUES ('FC', 'A', 'ADMIN', 30)"));
    EXPECT_EQ(base_.valor(QStringLiteral("SELECT CANTLINEAS FROM TA_CONFIG_IMP_CPTE WHERE TC='FC' AND LETRA='A' ORDER BY ID"))
                  .toString(),
              "20");
}

} // namespace
