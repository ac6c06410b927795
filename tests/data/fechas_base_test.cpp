// A date a window holds is read once, as what a datetime column stores: the
// forms it takes are the ones the database stores as the same day, the ones
// it refuses the database refuses too, and what goes into SQL carries its
// four-digit year.

#include "data/fechas_base.h"

#include "platform/vb/error.h"
#include "platform/vb/fechas.h"
#include "platform/vb/partes_fecha.h"
#include "support/base_prueba.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <optional>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

struct Forma {
    const char* nombre;
    const char* texto;
    std::optional<QDateTime> dia;  // the day (and time) it shows; nothing when refused
    const char* literal;           // what goes into SQL
    // The database also takes a few texts that are no day written in the
    // program's forms: the blank (1 January 1900), a time alone (on that
    // day) and yyyymmdd, which the program's own reading never took.
    bool soloLaBase = false;
};

std::ostream& operator<<(std::ostream& os, const Forma& f) { return os << f.nombre; }

QDateTime Dia(int a, int m, int d, int h = 0, int n = 0, int s = 0) { return QDateTime(QDate(a, m, d), QTime(h, n, s)); }

const Forma kFormas[] = {
    {"DosCifrasDeEsteSiglo", "15/03/30", Dia(2030, 3, 15), "'20300315'"},
    {"DosCifrasHasta49", "31/12/49", Dia(2049, 12, 31), "'20491231'"},
    {"DosCifrasDesde50", "01/01/50", Dia(1950, 1, 1), "'19500101'"},
    {"DosCifrasCero", "01/01/00", Dia(2000, 1, 1), "'20000101'"},
    {"DosCifras99", "31/12/99", Dia(1999, 12, 31), "'19991231'"},
    {"DiaYMesDeUnaCifra", "1/2/26", Dia(2026, 2, 1), "'20260201'"},
    {"CuatroCifras", "16/12/2026", Dia(2026, 12, 16), "'20261216'"},
    {"ConGuiones", "16-12-2026", Dia(2026, 12, 16), "'20261216'"},
    {"ConPuntos", "16.12.26", Dia(2026, 12, 16), "'20261216'"},
    {"Iso", "2026-12-16", Dia(2026, 12, 16), "'20261216'"},
    {"AnioPrimeroConBarras", "2026/12/16", Dia(2026, 12, 16), "'20261216'"},
    {"ConBlancosAlrededor", "  16/12/2026 ", Dia(2026, 12, 16), "'20261216'"},
    {"ConHora", "16/12/2026 10:30", Dia(2026, 12, 16, 10, 30), "'20261216 10:30:00'"},
    {"ConHoraYSegundos", "16/12/2026 23:59:59", Dia(2026, 12, 16, 23, 59, 59), "'20261216 23:59:59'"},
    {"ConHoraDeLaTarde", "16/12/2026 10:30 PM", Dia(2026, 12, 16, 22, 30), "'20261216 22:30:00'"},
    {"PrimerDiaQueGuardaLaBase", "01/01/1753", Dia(1753, 1, 1), "'17530101'"},
    {"UltimoDia", "31/12/9999", Dia(9999, 12, 31), "'99991231'"},
    {"BisiestoQueExiste", "29/02/2028", Dia(2028, 2, 29), "'20280229'"},
    {"SinAnio", "16/12", std::nullopt, ""},
    {"AnioDeUnaCifra", "1/2/3", std::nullopt, ""},
    {"AnioDeTresCifras", "1/2/026", std::nullopt, ""},
    {"HoraQueNoExiste", "16/12/2026 25:00", std::nullopt, ""},
    {"MinutoQueNoExiste", "16/12/2026 10:60", std::nullopt, ""},
    {"DiaQueNoExiste", "29/02/2025", std::nullopt, ""},
    {"MesQueNoExiste", "16/13/2026", std::nullopt, ""},
    // Four digits are the year as written, before any the database stores.
    {"AnioCeroVeintiseis", "01/02/0026", std::nullopt, ""},
    {"AntesDe1753", "31/12/1752", std::nullopt, ""},
    {"MesYAnio", "12/2026", std::nullopt, ""},
    {"OchoCifras", "20261216", std::nullopt, "", true},
    {"HoraSola", "10:30", std::nullopt, "", true},
    {"SeparadoresMezclados", "16/12-2026", std::nullopt, ""},
    {"TextoDetras", "16/12/2026x", std::nullopt, ""},
    {"Vacio", "", std::nullopt, "", true},
};

class FechaAlmacenable : public ::testing::TestWithParam<Forma> {};

TEST_P(FechaAlmacenable, SeLeeComoLoGuardaLaBase)
{
    const Forma& f = GetParam();
    const QString texto = QString::fromUtf8(f.texto);
    const std::optional<double> leida = LeeFechaAlmacenable(texto);
    ASSERT_EQ(leida.has_value(), f.dia.has_value());

    // The database, handed the text itself, stores it when the reading takes
    // it, and as the same day; it refuses what the reading refuses, but for
    // the few texts of its own.
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE FECHAS (F datetime NULL)"));
    const QString comoTexto = QStringLiteral("'") + texto + QStringLiteral("'");
    const long nativo = Nativo(base.conexion(), QStringLiteral("INSERT INTO FECHAS (F) VALUES (%1)").arg(comoTexto));
    if (!f.dia) {
        EXPECT_EQ(nativo == 0, f.soloLaBase);
        try {
            LiteralFecha(texto);
            ADD_FAILURE() << "literal de una fecha rechazada";
        } catch (const vb::ErrorVB& e) {
            EXPECT_EQ(e.Number, 13);
        }
        return;
    }
    ASSERT_EQ(nativo, 0);
    const QString guardada = f.dia->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_EQ(LiteralFecha(*leida), QString::fromUtf8(f.literal));
    EXPECT_EQ(LiteralFecha(texto), QString::fromUtf8(f.literal));
    ASSERT_EQ(Nativo(base.conexion(), QStringLiteral("INSERT INTO FECHAS (F) VALUES (%1)").arg(LiteralFecha(*leida))), 0);
    EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT F FROM FECHAS")),
              (QStringList{QStringLiteral("text:") + guardada, QStringLiteral("text:") + guardada}));
}

INSTANTIATE_TEST_SUITE_P(Formas, FechaAlmacenable, ::testing::ValuesIn(kFormas),
                         [](const ::testing::TestParamInfo<Forma>& i) { return std::string(i.param.nombre); });

// A day the program writes into a date field (a proposal, a stored date
// shown) reads back as that day: two digits while they name its year, its
// four-digit year past the two-digit century's edges.
TEST(FechaDeCampo, SeLeeDeNuevoComoElMismoDia)
{
    const std::pair<QDate, const char*> casos[] = {
        {QDate(2026, 12, 16), "16/12/26"},  {QDate(2000, 1, 1), "01/01/00"},    {QDate(2049, 12, 31), "31/12/49"},
        {QDate(1950, 1, 1), "01/01/50"},    {QDate(1999, 12, 31), "31/12/99"},  {QDate(2050, 1, 1), "01/01/2050"},
        {QDate(2051, 3, 15), "15/03/2051"}, {QDate(1949, 12, 31), "31/12/1949"}, {QDate(1899, 12, 30), "30/12/1899"},
        {QDate(9999, 12, 31), "31/12/9999"},
    };
    for (const auto& [dia, esperado] : casos) {
        SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
        // With a time of day too: the field shows the day.
        const double serial = vb::SerialDesde(QDateTime(dia, QTime(10, 20)));
        const QString texto = TextoFechaCampo(serial, QStringLiteral("dd/mm/yy"));
        EXPECT_EQ(texto, QString::fromLatin1(esperado));
        const std::optional<double> leida = LeeFechaAlmacenable(texto);
        ASSERT_TRUE(leida.has_value());
        EXPECT_EQ(vb::PartesDeSerial(*leida).fecha, dia);
    }
}

} // namespace
