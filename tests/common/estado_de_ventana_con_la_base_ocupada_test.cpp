// The print-options window saves its choices when it closes (a delete of
// the user's rows and one insert per choice) while another program works on
// the database: it waits for that program's write lock once in all, and the
// saved choices are the old ones whole or the new ones whole, never the old
// ones gone and the new ones in part.

#include "base_comunes.h"

#include "common/frm_impresion.h"
#include "data/db_dll.h"
#include "platform/ado/avisos.h"
#include "support/espera_bloqueo.h"
#include "support/traza_de_sentencias.h"

#include <QCheckBox>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sqlite3.h>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

// Another workstation that takes the write lock as soon as the program
// starts a given statement, when it can: between two statements of the
// program that are not one transaction it gets it, and the program's
// statement then meets it.
struct TomaEntreSentencias {
    sqlite3* otra = nullptr;
    QByteArray inicio;  // the start of the statement it waits for
    bool intento = false;
    bool tomado = false;
};
TomaEntreSentencias* gToma = nullptr;

int AlEjecutar(unsigned tipo, void*, void*, void* x)
{
    TomaEntreSentencias* toma = gToma;
    const char* texto = static_cast<const char*>(x);
    if (!toma || toma->intento || tipo != SQLITE_TRACE_STMT || !texto
        || qstrnicmp(texto, toma->inicio.constData(), uint(toma->inicio.size())) != 0)
        return 0;
    toma->intento = true;
    toma->tomado = sqlite3_exec(toma->otra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    return 0;
}

const bool registrado = traza_de_sentencias::TrazaCadaConexion<AlEjecutar>();

enum class Otra { Retiene, SueltaAlEsperar, TomaAlInsertar };

struct Caso {
    const char* nombre;
    Otra otra;
};
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

class EstadoDeVentanaConLaBaseOcupada : public PruebaComunes, public ::testing::WithParamInterface<Caso> {
protected:
    void SetUp() override
    {
        PruebaComunes::SetUp();
        ASSERT_TRUE(registrado);
        gUsuarioLogeado = QStringLiteral("OPERADOR");
    }
    void TearDown() override
    {
        gToma = nullptr;
        gUsuarioLogeado.clear();
        PruebaComunes::TearDown();
    }
    QStringList Guardado()
    {
        return base_->filas(QStringLiteral("SELECT TIPOOBJETO, NOMBRE, PROPIEDAD, DATAFIELD, VALOR FROM TA_CONFIG_FORM "
                                           "WHERE FORMULARIO = 'FrmImpresion' AND USUARIO = 'OPERADOR' ORDER BY ID"));
    }
    // The window with the first or the second set of choices, closed.
    static void Elige(FrmImpresion& f, bool segunda)
    {
        f.ChkTipo(0)->setCheckState(segunda ? Qt::Unchecked : Qt::Checked);
        f.ChkTipo(1)->setCheckState(segunda ? Qt::Checked : Qt::Unchecked);
        f.ChkTipo(2)->setCheckState(segunda ? Qt::Checked : Qt::Unchecked);
        f.OptDestino(segunda ? 2 : 0)->setChecked(true);
    }
};

TEST_P(EstadoDeVentanaConLaBaseOcupada, EsperaUnaVezYGuardaLasEleccionesEnterasONada)
{
    const Caso& caso = GetParam();
    // What each set of choices saves, with the database free.
    auto f = std::make_unique<FrmImpresion>();
    Elige(*f, true);
    f->close();
    const QStringList nuevas = Guardado();
    f = std::make_unique<FrmImpresion>();
    Elige(*f, false);
    f->close();
    const QStringList viejas = Guardado();
    ASSERT_NE(viejas, nuevas);
    ASSERT_GT(viejas.size(), 10);

    f = std::make_unique<FrmImpresion>();
    Elige(*f, true);
    gDB->gCnn.setCommandTimeout(1);
    ado::TerminaAccion();
    TomaEntreSentencias toma;
    std::optional<CerrojoAjeno> cerrojo;
    long esperas = 0;
    {
        if (caso.otra == Otra::TomaAlInsertar) {
            ASSERT_EQ(sqlite3_open_v2(base_->ruta().toUtf8().constData(), &toma.otra, SQLITE_OPEN_READWRITE, nullptr),
                      SQLITE_OK);
            toma.inicio = "INSERT INTO \"TA_CONFIG_FORM\"";
            gToma = &toma;
        } else {
            cerrojo.emplace(base_->ruta());
        }
        MiraEspera mira(f.get(), [&](int) {
            if (caso.otra == Otra::SueltaAlEsperar)
                cerrojo->Suelta();
        });
        f->close();
        gToma = nullptr;
        for (const MiraEspera::Vista& v : mira.vistas)
            esperas += v.espera.terminada ? 1 : 0;
    }
    if (toma.otra) {
        if (toma.tomado)
            sqlite3_exec(toma.otra, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(toma.otra);
    }
    cerrojo.reset();
    EXPECT_TRUE(f->isHidden());

    const QStringList guardado = Guardado();
    switch (caso.otra) {
    case Otra::Retiene:
        EXPECT_EQ(esperas, 1);
        EXPECT_EQ(guardado, viejas);
        break;
    case Otra::SueltaAlEsperar:
        EXPECT_EQ(esperas, 1);
        EXPECT_EQ(guardado, nuevas);
        break;
    case Otra::TomaAlInsertar:
        EXPECT_TRUE(toma.intento);
        EXPECT_LE(esperas, 1);
        EXPECT_TRUE(guardado == viejas || guardado == nuevas) << guardado.join(QLatin1Char('\n')).toStdString();
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Cierre, EstadoDeVentanaConLaBaseOcupada,
                         ::testing::Values(Caso{"BloqueoRetenido", Otra::Retiene},
                                           Caso{"BloqueoSueltoDuranteLaEspera", Otra::SueltaAlEsperar},
                                           Caso{"BloqueoTomadoEntreSentencias", Otra::TomaAlInsertar}),
                         [](const auto& c) { return std::string(c.param.nombre); });

} // namespace
