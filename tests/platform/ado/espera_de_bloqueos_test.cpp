// A statement that meets another connection's write lock: the embedded
// provider waits for it up to the command time-out, telling the program
// while it waits (ado::AvisaEspera) and once more when the wait ends, with
// the lock taken or the time run out (1222, saying the time waited). The
// waits of one action (what the program does between two moments it waits
// for the operator) share that time-out: a second statement that meets the
// same lock once it is spent fails at once, and the next action waits anew.

#include "platform/ado/avisos.h"
#include "platform/ado/connection.h"
#include "platform/ado/constantes.h"
#include "platform/ado/recordset.h"
#include "platform/vb/error.h"
#include "support/base_prueba.h"
#include "support/espera_bloqueo.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

class EsperaDeBloqueos : public ::testing::Test {
protected:
    void SetUp() override
    {
        base_.ejecuta(QStringLiteral("CREATE TABLE marca (n int)"));
        anterior_ = ado::EstableceAvisoEspera([this](const ado::EsperaBloqueo& e) {
            avisos.push_back(e);
            if (alAviso)
                alAviso(e);
        });
        ado::TerminaAccion();
    }
    void TearDown() override { ado::EstableceAvisoEspera(anterior_); }

    // Inserts `n`; the native error number it raised, 0 when it ran.
    long Inserta(int n, QString* descripcion = nullptr)
    {
        ado::Connection& cnn = base_.conexion();
        try {
            cnn.Execute(QStringLiteral("INSERT INTO marca (n) VALUES (%1)").arg(n));
        } catch (const vb::ErrorVB& e) {
            if (descripcion)
                *descripcion = e.Description;
            return cnn.Errors().Count() > 0 ? cnn.Errors().Item(0).NativeError : -1;
        }
        return 0;
    }
    QStringList Marcas() { return base_.filas(QStringLiteral("SELECT n FROM marca ORDER BY n")); }

    // The notices from `desde` on make one wait: its time only grows, every
    // notice but the last is of a wait under way, the last ends it.
    void EsUnaEspera(size_t desde, bool agotada)
    {
        ASSERT_GT(avisos.size(), desde + 1);
        for (size_t i = desde; i < avisos.size(); ++i) {
            const bool ultimo = i + 1 == avisos.size();
            EXPECT_EQ(avisos[i].terminada, ultimo) << "aviso " << i;
            EXPECT_EQ(avisos[i].maximoMs, 1000) << "aviso " << i;
            if (i > desde) {
                EXPECT_GE(avisos[i].esperadoMs, avisos[i - 1].esperadoMs) << "aviso " << i;
            }
        }
        EXPECT_GE(avisos[desde].esperadoMs, 300);
        EXPECT_EQ(avisos.back().agotada, agotada);
        if (agotada) {
            EXPECT_GE(avisos.back().esperadoMs, 1000);
        }
    }

    BasePrueba base_;
    std::vector<ado::EsperaBloqueo> avisos;
    std::function<void(const ado::EsperaBloqueo&)> alAviso;
    ado::AvisoEspera anterior_;
};

} // namespace

TEST_F(EsperaDeBloqueos, SeAvisaMientrasSeEsperaYAlTomarElBloqueo)
{
    base_.conexion().setCommandTimeout(1);
    auto cerrojo = std::make_unique<CerrojoAjeno>(base_.ruta());
    alAviso = [&](const ado::EsperaBloqueo&) {
        if (avisos.size() == 3)
            cerrojo->Suelta();
    };
    EXPECT_EQ(Inserta(1), 0);

    EsUnaEspera(0, false);
    EXPECT_EQ(avisos.size(), 4u);
    EXPECT_EQ(Marcas(), QStringList{QStringLiteral("1")});
}

TEST_F(EsperaDeBloqueos, UnBloqueoQueNoSeSueltaSeAvisaHastaAgotarseYFallaCon1222)
{
    base_.conexion().setCommandTimeout(1);
    CerrojoAjeno cerrojo(base_.ruta());
    QString descripcion;
    EXPECT_EQ(Inserta(1, &descripcion), ado::nativos::BloqueoAgotado);

    EsUnaEspera(0, true);
    EXPECT_TRUE(descripcion.contains(QStringLiteral("se espero 1 segundos sin poder grabar"))) << descripcion.toStdString();
    cerrojo.Suelta();
    EXPECT_EQ(Marcas(), QStringList());
}

TEST_F(EsperaDeBloqueos, TrasAgotarseLaEsperaOtraSentenciaDeLaMismaAccionFallaSinEsperarDeNuevo)
{
    base_.conexion().setCommandTimeout(1);
    CerrojoAjeno cerrojo(base_.ruta());
    ASSERT_EQ(Inserta(1), ado::nativos::BloqueoAgotado);
    const size_t tras = avisos.size();

    // The log of the failure, a retry: the lock is still held.
    QString descripcion;
    EXPECT_EQ(Inserta(2, &descripcion), ado::nativos::BloqueoAgotado);
    EXPECT_EQ(Inserta(3), ado::nativos::BloqueoAgotado);
    EXPECT_EQ(avisos.size(), tras);
    EXPECT_TRUE(descripcion.contains(QStringLiteral("se espero 1 segundos sin poder grabar"))) << descripcion.toStdString();

    // The operator was asked meanwhile: the next action waits its own time.
    ado::TerminaAccion();
    EXPECT_EQ(Inserta(4), ado::nativos::BloqueoAgotado);
    EsUnaEspera(tras, true);
    cerrojo.Suelta();
    EXPECT_EQ(Marcas(), QStringList());
}

TEST_F(EsperaDeBloqueos, LasEsperasDeUnaAccionSumanUnSoloTiempo)
{
    // The first statement waits about half the time before the other
    // connection lets go; the second meets the lock again and waits only
    // what is left, continuing the same count.
    base_.conexion().setCommandTimeout(1);
    auto cerrojo = std::make_unique<CerrojoAjeno>(base_.ruta());
    alAviso = [&](const ado::EsperaBloqueo& e) {
        if (!e.terminada && e.esperadoMs >= 500)
            cerrojo->Suelta();
    };
    ASSERT_EQ(Inserta(1), 0);
    const size_t primera = avisos.size();
    ASSERT_TRUE(avisos.back().terminada);
    const long esperado = avisos.back().esperadoMs;
    EXPECT_GE(esperado, 500);

    alAviso = nullptr;
    cerrojo = std::make_unique<CerrojoAjeno>(base_.ruta());
    EXPECT_EQ(Inserta(2), ado::nativos::BloqueoAgotado);
    EsUnaEspera(primera, true);
    EXPECT_GE(avisos[primera].esperadoMs, esperado);
    cerrojo->Suelta();
    EXPECT_EQ(Marcas(), QStringList{QStringLiteral("1")});
}

TEST_F(EsperaDeBloqueos, ElBucleDeEventosQueEsperaAlOperadorTerminaLaAccion)
{
    base_.conexion().setCommandTimeout(1);
    CerrojoAjeno cerrojo(base_.ruta());
    ASSERT_EQ(Inserta(1), ado::nativos::BloqueoAgotado);
    const size_t tras = avisos.size();
    // The event loop runs (a message box, the window idle) and goes to sleep.
    QEventLoop bucle;
    QTimer::singleShot(0, &bucle, &QEventLoop::quit);
    bucle.exec();

    EXPECT_EQ(Inserta(2), ado::nativos::BloqueoAgotado);
    EsUnaEspera(tras, true);
}
