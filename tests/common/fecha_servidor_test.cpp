/*
 * Checks FechaServidor, which returns a date as a number of days with the time as its fraction,
 * against a data object whose date query a test can replace. The fixture installs that object as
 * the global gDB over an empty embedded database and feeds the operative date through two
 * callbacks. The cases go from a server that answers, to one that returns no row, to one whose
 * query fails. In the last two the result falls back to the operative date if its switch is on and
 * its text is a date, otherwise to the workstation clock. The global connection and the callbacks
 * outlive a test, so SetUp and TearDown both reset the callbacks and TearDown releases the
 * connection.
 */
#include "common/fecha_servidor.h"

#include "data/db_dll.h"
#include "support/base_prueba.h"
#include "support/mensajes_guionados.h"
#include "platform/vb/fechas.h"

#include <QtMath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// gDB on a fresh embedded database; a test may put another query in place of
// the date query to stand for a server that answers differently.
class DBFecha : public DB_Dll {
public:
    // While this is empty the SQL goes through the normal translation; once set, it replaces
    // whatever statement arrives here.
    QString consulta;
    // Holds the SQL as it was before translation or replacement, so a test can check what was
    // really asked.
    QStringList vistas;
    QString SS_TSinonimos(const QString& sql) override
    {
        vistas.append(sql);
        return consulta.isEmpty() ? DB_Dll::SS_TSinonimos(sql) : consulta;
    }
};

class FechaServidorPrueba : public ::testing::Test {
protected:
    void SetUp() override
    {
        fuentesFechaServidor() = {};
        base_ = std::make_unique<BasePrueba>(BasePrueba::Datos::Vacia, QStringLiteral("FECHAS"));
        auto db = std::make_unique<DBFecha>();
        // Only a borrowed pointer: gDB takes ownership on the next line, so db_ must not be used
        // after gDB.Libera().
        db_ = db.get();
        gDB.Instala(std::move(db));
        db_->gServidor = QStringLiteral("SQLITE");
        db_->gDBName = db_->gUsuario = db_->gUserPassWord = base_->nombre();
        db_->OpenServerADODB(false, 3, {}, false, true);
        // A fatal failure in SetUp skips the test body, so no test runs on a closed connection.
        ASSERT_TRUE(db_->gOpenFlag);
        db_->gEsAdmin = true;
    }
    void TearDown() override
    {
        // The connection goes before the database it is open on.
        gDB.Libera();
        base_.reset();
        fuentesFechaServidor() = {};
    }
    static void Configura(bool utilizarFechaDia, const QString& fechaOperHasta)
    {
        // The lambdas capture by value because they are called long after these parameters are
        // gone.
        fuentesFechaServidor() = {[utilizarFechaDia] { return utilizarFechaDia; },
                                  [fechaOperHasta] { return fechaOperHasta; }};
    }
    // One day is 1, so 5.0 / 86400.0 allows five seconds between the two clock readings.
    static bool EsAhora(double fecha) { return qAbs(fecha - vb::Now()) < 5.0 / 86400.0; }
    static bool SegundoEntero(double fecha)
    {
        // Turns the day fraction into seconds: 10:20:30 gives 37230, while 10:20:30.250 would give
        // 37230.25 and fail. The small tolerance absorbs floating-point error in the fraction.
        const double segundos = (fecha - qFloor(fecha)) * 86400.0;
        return qAbs(segundos - qRound(segundos)) < 1e-3;
    }

    std::unique_ptr<BasePrueba> base_;
    DBFecha* db_ = nullptr;
};

TEST_F(FechaServidorPrueba, PreguntaLaFechaAlServidor)
{
    // With the server answering, the configured operative date is ignored.
    Configura(true, QStringLiteral("15/03/2024"));
    const double fecha = FechaServidor();
    EXPECT_EQ(db_->vistas, QStringList({"select  getDate() as fecha"}));
    EXPECT_TRUE(EsAhora(fecha)) << vb::TextoFecha(fecha).toStdString();
    EXPECT_TRUE(SegundoEntero(fecha)) << vb::TextoFecha(fecha).toStdString();
}

TEST_F(FechaServidorPrueba, LaFechaDelServidorLlegaAlSegundo)
{
    // The 250 milliseconds must be dropped, leaving exactly 10:20:30.
    db_->consulta = QStringLiteral("select cast('2025-07-14 10:20:30.250' as datetime) as fecha");
    EXPECT_DOUBLE_EQ(FechaServidor(), vb::DateSerial(2025, 7, 14) + vb::TimeSerial(10, 20, 30));
}

TEST_F(FechaServidorPrueba, SinFilaTomaLaFechaOperativaOElReloj)
{
    // A valid query that yields no row, so the fall-back is reached without an error message.
    db_->consulta = QStringLiteral("select getdate() as fecha where 1 = 0");
    struct Caso {
        const char* nombre;
        std::optional<std::pair<bool, QString>> fuentes;  // nothing: unset
        std::optional<double> esperada;                  // nothing: the workstation clock
    };
    const Caso casos[] = {
        {"sin configurar", std::nullopt, std::nullopt},
        {"interruptor apagado", std::pair{false, QStringLiteral("15/03/2024")}, std::nullopt},
        {"fecha operativa", std::pair{true, QStringLiteral("15/03/2024")}, vb::DateSerial(2024, 3, 15)},
        {"fecha operativa con hora", std::pair{true, QStringLiteral("15/03/2024 18:30")},
         vb::DateSerial(2024, 3, 15) + vb::TimeSerial(18, 30, 0)},
        {"texto que no es fecha", std::pair{true, QStringLiteral("no es fecha")}, std::nullopt},
        {"ajuste en blanco", std::pair{true, QStringLiteral(" ")}, std::nullopt},
    };
    for (const Caso& caso : casos) {
        // Clears what the previous case configured; a case without sources must run with none.
        fuentesFechaServidor() = {};
        if (caso.fuentes)
            Configura(caso.fuentes->first, caso.fuentes->second);
        const double fecha = FechaServidor();
        if (caso.esperada)
            EXPECT_DOUBLE_EQ(fecha, *caso.esperada) << caso.nombre;
        else
            EXPECT_TRUE(EsAhora(fecha)) << caso.nombre << " " << vb::TextoFecha(fecha).toStdString();
    }
}

TEST_F(FechaServidorPrueba, UnaConsultaFallidaNoDaLaFechaVacia)
{
    // The data layer reports the failure itself; the date still comes from the fall-back.
    db_->consulta = QStringLiteral("select fecha from TABLA_QUE_NO_EXISTE");
    MensajesGuionados::instancia().esperaMensajes(1, vb::vbIgnore);
    const double fecha = FechaServidor();
    EXPECT_EQ(MensajesGuionados::instancia().mensajes().size(), 1);
    EXPECT_TRUE(EsAhora(fecha)) << vb::TextoFecha(fecha).toStdString();

    // The same failing query now yields the operative date instead of the clock, and the reply to
    // the message is Abort instead of Ignore.
    Configura(true, QStringLiteral("15/03/2024"));
    MensajesGuionados::instancia().esperaMensajes(1, vb::vbAbort);
    EXPECT_DOUBLE_EQ(FechaServidor(), vb::DateSerial(2024, 3, 15));
}

} // namespace
