// The transaction scope object: committed only when confirmed.

#include "data/transaccion_bd.h"
#include "platform/ado/recordset.h"
#include "support/base_prueba.h"

#include <gtest/gtest.h>

namespace {

long Filas(BasePrueba& base)
{
    return base.valor(QStringLiteral("SELECT COUNT(*) FROM AUX_ERR")).toInt();
}

void Inserta(ado::Connection& cnn)
{
    cnn.Execute(QStringLiteral("INSERT INTO AUX_ERR (Proceso, Error) VALUES ('PRUEBA', 1)"));
}

class TransaccionBDPrueba : public ::testing::Test {
protected:
    void SetUp() override { otra.Open(base.cadenaConexion()); }
    BasePrueba base;
    ado::Connection otra;  // a connection of its own, as a workstation's
};

TEST_F(TransaccionBDPrueba, SinConfirmarSeDeshace)
{
    {
        TransaccionBD t(otra);
        Inserta(otra);
        EXPECT_TRUE(t.Abierta());
    }
    EXPECT_EQ(Filas(base), 0);
}

TEST_F(TransaccionBDPrueba, ConfirmadaQueda)
{
    {
        TransaccionBD t(otra);
        Inserta(otra);
        t.Confirmar();
        EXPECT_FALSE(t.Abierta());
    }
    EXPECT_EQ(Filas(base), 1);
}

TEST_F(TransaccionBDPrueba, DeshacerAntesDelFinalYLuegoNada)
{
    TransaccionBD t(otra);
    Inserta(otra);
    t.Deshacer();
    t.Confirmar();
    EXPECT_EQ(Filas(base), 0);
    Inserta(otra);
    EXPECT_EQ(Filas(base), 1) << "after it the connection commits each statement";
}

} // namespace
