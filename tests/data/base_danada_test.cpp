// A damaged database file is no lost connection: the operator is told once
// that the file is damaged, where it is and what to do, and the program
// ends with a failure status; nothing is retried.

#include "data/avisos_base.h"
#include "entorno_datos.h"
#include "support/base_danada.h"
#include "support/base_prueba.h"

#include <functional>

namespace {

class BaseDanadaEnLectura : public PruebaDatos {
protected:
    void SetUp() override
    {
        PruebaDatos::SetUp();
        db_ = &AbreDobleEnDemo(base_);
    }
    void TearDown() override
    {
        QuitaAvisosBase();
        ReiniciaAvisosBase();
        PruebaDatos::TearDown();
        base_.reset();
    }
    // The table damaged with every connection of this process closed; the
    // program's connection opens again at its next read.
    void Dana(const QString& tabla)
    {
        db_->gCnn.Close();
        base_->conexion().Close();
        DanaTabla(base_->ruta(), tabla);
    }
    // As the program runs: the damage told by the hooks, and the end of the
    // program the end of what runs.
    void ComoElPrograma()
    {
        InstalaAvisosBase();
        EstableceFinPrograma([](int estado) { throw FinDelPrograma{estado}; });
    }
    // The exit status the program ends with while `accion` runs; -1 when
    // it does not end.
    static int EstadoAlTerminar(const std::function<void()>& accion)
    {
        try {
            accion();
        } catch (const FinDelPrograma& fin) {
            return fin.estado;
        }
        return -1;
    }
    void CompruebaAviso()
    {
        ASSERT_EQ(mensajes.mensajes().size(), 1);
        const auto& visto = mensajes.mensajes()[0];
        EXPECT_TRUE(visto.texto.startsWith(QStringLiteral("La base de datos esta dañada y no se puede seguir usando.")))
            << visto.texto.toStdString();
        EXPECT_TRUE(visto.texto.contains(QStringLiteral("Archivo: ") + base_->ruta())) << visto.texto.toStdString();
        EXPECT_TRUE(visto.texto.contains(QStringLiteral("ultima copia de seguridad"))) << visto.texto.toStdString();
        EXPECT_EQ(visto.estilo, vb::vbCritical);
        EXPECT_EQ(db_->llamadasReintenta, 0);
    }
    QStringList Choferes()
    {
        QString sql = QStringLiteral("SELECT APELLIDO FROM MA_CHOFERES ORDER BY APELLIDO");
        ado::Recordset rs;
        db_->AbrirRecordset(sql, rs);
        QStringList r;
        while (ado::HayFila(rs)) {
            r << rs.Fields(QStringLiteral("APELLIDO")).Value().toString();
            rs.MoveNext();
        }
        return r;
    }

    std::unique_ptr<BasePrueba> base_;
    DBDoble* db_ = nullptr;
};

} // namespace

TEST_F(BaseDanadaEnLectura, UnaTablaDanadaSeDiceUnaVezYTerminaElPrograma)
{
    Dana(QStringLiteral("MA_CHOFERES"));
    ComoElPrograma();
    mensajes.esperaMensajes(1);
    // The program ends with a failure status, for whatever started it.
    EXPECT_EQ(EstadoAlTerminar([&] { Choferes(); }), kSalidaConFalla);
    CompruebaAviso();
}

TEST_F(BaseDanadaEnLectura, UnArchivoQueNoEsUnaBaseSeDiceAlAbrirlo)
{
    Dana(QString());
    ComoElPrograma();
    mensajes.esperaMensajes(1);
    // The program ends with a failure status, for whatever started it.
    EXPECT_EQ(EstadoAlTerminar([&] { Choferes(); }), kSalidaConFalla);
    CompruebaAviso();
}

TEST_F(BaseDanadaEnLectura, SinElAvisoUnaTablaDanadaNoSeTomaPorConexionPerdida)
{
    // Where nothing tells the damage (a tool without windows), the read
    // fails once through the error dialog, without reconnecting.
    Dana(QStringLiteral("MA_CHOFERES"));
    mensajes.esperaMensajes(1, vb::vbCancel);
    EXPECT_EQ(Choferes(), QStringList());
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_TRUE(mensajes.mensajes()[0].texto.contains(QStringLiteral("La base de datos esta dañada: ") + base_->ruta()))
        << mensajes.mensajes()[0].texto.toStdString();
    EXPECT_TRUE(mensajes.mensajes()[0].titulo.contains(QStringLiteral("AbrirRecordset")));
    EXPECT_EQ(db_->llamadasReintenta, 0);
    EXPECT_EQ(finesDePrograma, 0);
}

// The program's end itself: the process ends at once with the status given.
class FinDelProceso : public ::testing::TestWithParam<int> {};

TEST_P(FinDelProceso, SaleConElEstadoDado)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int estado = GetParam();
    EXPECT_EXIT(
        {
            EstableceFinPrograma({});
            TerminaPrograma(estado);
        },
        ::testing::ExitedWithCode(estado), "");
}

INSTANTIATE_TEST_SUITE_P(Estados, FinDelProceso, ::testing::Values(0, kSalidaConFalla),
                         [](const ::testing::TestParamInfo<int>& estado) {
                             return estado.param == 0 ? std::string("ComoPidioElOperador") : std::string("ConFalla");
                         });
