// Printing an accounting entry: the selection formula, the report file and
// what the report run is handed, through a recording report output.

#include "entorno_grillas.h"

#include "data/estado_inicio.h"
#include "documents/imprime_asiento.h"
#include "platform/reportes/dll_print.h"

#include <gtest/gtest.h>

namespace {

// Records each run's arguments and runs nothing.
class PrintAsientos : public DLL_Print {
public:
    struct Corrida {
        QString nombre, seleccion, conexion;
        QStringList orden, titulos, subreportes;
        int destino = 0;
        bool elegirImpresora = false;
    };
    std::vector<Corrida> corridas;

    void Reporte(const QString& NombreRep, const QStringList& Orden, const QString& Formula,
                 const QString& gConnString, const std::optional<vb::Variant>& T0,
                 const std::optional<vb::Variant>& T1, const std::optional<vb::Variant>& T2,
                 const std::optional<vb::Variant>& T3, const std::optional<vb::Variant>& T4, const QString& SR1,
                 const QString& SR2, const QString& SR3, const QString& SR4) override
    {
        QStringList titulos;
        for (const auto& t : {T0, T1, T2, T3, T4})
            titulos << (t ? t->toString() : QStringLiteral("-"));
        corridas.push_back({NombreRep, Formula, gConnString, Orden, titulos, {SR1, SR2, SR3, SR4}, Destino,
                            ElegirImpresora});
    }
};

class ImprimeAsientoPrueba : public PruebaGrillas {
protected:
    void SetUp() override
    {
        PruebaGrillas::SetUp();
        auto grabado = std::make_unique<PrintAsientos>();
        print_ = grabado.get();
        anterior_ = gPrint.Sustituye(std::move(grabado));
        conexion_ = gConexionReportes;
        gConexionReportes = QStringLiteral("DSN=REPARTO");
        Configura(QStringLiteral("NOMBRE"), QStringLiteral("LA EMPRESA"));
    }
    void TearDown() override
    {
        gPrint.Sustituye(std::move(anterior_));
        gConexionReportes = conexion_;
        PruebaGrillas::TearDown();
    }
    PrintAsientos* print_ = nullptr;
    std::unique_ptr<DLL_Print> anterior_;
    QString conexion_;
};

TEST_F(ImprimeAsientoPrueba, PorDocumentoEnPantalla)
{
    ImprimeAsiento(QStringLiteral("RM "), QStringLiteral("0001"), QStringLiteral("00001234"), QStringLiteral(" X"),
                   QStringLiteral("7"), QStringLiteral("125"), vb::Variant(0), false, true, false);
    ASSERT_EQ(print_->corridas.size(), 1u);
    const auto& c = print_->corridas.front();
    EXPECT_EQ(c.seleccion, QStringLiteral("{MV_ASIENTOS.TC} = 'RM' AND {MV_ASIENTOS.SUCURSAL} = '0001' AND "
                                          "{MV_ASIENTOS.NUMERO} = '00001234' AND {MV_ASIENTOS.LETRA} = 'X'"));
    EXPECT_EQ(c.nombre, QStringLiteral("Asientos"));
    EXPECT_EQ(c.destino, DLL_Print::kPantalla);
    EXPECT_TRUE(c.elegirImpresora);
    EXPECT_EQ(c.orden, QStringList{QString()});
    EXPECT_EQ(c.conexion, QStringLiteral("DSN=REPARTO"));
    EXPECT_EQ(c.titulos, (QStringList{"EMPRESA = 'LA EMPRESA'", "ENQUEMONEDA = '1'", "-", "-", "-"}));
    EXPECT_EQ(c.subreportes, (QStringList{"", "", "", ""}));
    // The run is followed by the clean-up, which drops the printer question.
    EXPECT_FALSE(gPrint->ElegirImpresora);
}

TEST_F(ImprimeAsientoPrueba, UnAsientoDeUnPeriodo)
{
    ImprimeAsiento(QStringLiteral("RM"), QStringLiteral("0001"), QStringLiteral("O'Brien"), QStringLiteral("X"),
                   QStringLiteral("7"), QStringLiteral(" 125 "), vb::Variant(2024), false, false, false);
    ASSERT_EQ(print_->corridas.size(), 1u);
    const QString s = print_->corridas.front().seleccion;
    EXPECT_TRUE(s.startsWith(QStringLiteral("{MV_ASIENTOS.PERIODO} = '2024' AND {MV_ASIENTOS.TC} = 'RM'"))) << qPrintable(s);
    EXPECT_TRUE(s.contains(QStringLiteral("{MV_ASIENTOS.NUMERO} = 'O''Brien'"))) << qPrintable(s);
    EXPECT_TRUE(s.endsWith(QStringLiteral("{MV_ASIENTOS.LETRA} = 'X' AND {MV_ASIENTOS.MES_OPERATIVO} = 7 AND "
                                          "{MV_ASIENTOS.NUMERO ASIENTO} = 125")))
        << qPrintable(s);
    EXPECT_EQ(print_->corridas.front().destino, DLL_Print::kImpresora);
}

TEST_F(ImprimeAsientoPrueba, ElReporteSegunCentroDeCostoY80mm)
{
    struct Caso {
        bool centroCosto, ticket;
        const char* reporte;
        const char* subreporte;
    };
    const Caso casos[] = {{true, true, "AsientoCCosto", "AsientoSueldosCC"},
                          {true, false, "AsientoCCosto", "AsientoSueldosCC"},
                          {false, true, "Asientos_80mm", ""},
                          {false, false, "Asientos", ""}};
    for (const Caso& c : casos) {
        print_->corridas.clear();
        ImprimeAsiento("RM", "0001", "1", "X", "1", "1", vb::Variant(0), c.centroCosto, true, c.ticket);
        ASSERT_EQ(print_->corridas.size(), 1u);
        EXPECT_EQ(print_->corridas.front().nombre, QLatin1String(c.reporte));
        EXPECT_EQ(print_->corridas.front().subreportes.front(), QLatin1String(c.subreporte));
    }
}

TEST_F(ImprimeAsientoPrueba, UnMesOAsientoQueNoEsEnteroNoCorre)
{
    for (const auto& [mes, asiento] : {std::pair{"7 OR 1=1", "125"}, std::pair{"7", "125)"}, std::pair{"", "1"}}) {
        EXPECT_THROW(ImprimeAsiento("RM", "0001", "1", "X", mes, asiento, vb::Variant(2024), false, true, false),
                     vb::ErrorVB)
            << mes << " " << asiento;
    }
    EXPECT_TRUE(print_->corridas.empty());
}

} // namespace
