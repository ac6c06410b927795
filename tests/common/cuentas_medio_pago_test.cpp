/*
 * Tests the choice of a payment-method account and the check that the logged-in user may use it.
 * The fixture loads five accounts and installs a lookup that records the SQL it receives and
 * returns a canned answer in place of a dialog. Ofrecidas then runs the recorded SQL on the test
 * database, so both the text of the query and the rows it yields can be checked. Rows in
 * MA_CUENTAS_USUARIOS narrow what a user is offered; with none, every account that has a payment
 * method is offered.
 */
#include "base_comunes.h"
#include "common/cuentas_medio_pago.h"

#include <gtest/gtest.h>

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A lookup double: keeps what it was asked, answers a fixed value, and
// gives the rows the list would show.
class CuentasPrueba : public PruebaComunes {
protected:
    void SetUp() override
    {
        PruebaComunes::SetUp();
        // Three accounts have a MedioDePago; ANTICIPOS has an empty one and VENTAS a NULL, the two
        // ways of having none.
        base_->ejecuta(QStringLiteral(
            "INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago) VALUES ('1.1.01', 'CAJA', '11101', 'EF')\n"
            "INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago) VALUES ('1.1.02', 'BANCO', '11102', 'CH')\n"
            "INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago) VALUES ('1.1.03', 'ANTICIPOS', '11103', '')\n"
            "INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago) VALUES ('4.1.01', 'VENTAS', '41101', NULL)\n"
            "INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago) VALUES ('1.1.04', 'AMEX', '11104', 'TJ')"));
        gUsuarioLogeado = QStringLiteral("OPERADOR");
        // The lambda captures this fixture, so it must not stay installed once the test ends;
        // TearDown puts the earlier lookup back.
        anterior_ = EstableceConsultaEnLista([this](const QString& sql, const QString& campo) {
            consultas << sql;
            campos << campo;
            return respuesta;
        });
    }
    void TearDown() override
    {
        EstableceConsultaEnLista(anterior_);
        PruebaComunes::TearDown();
    }

    void Lista(const char* usuario, const char* cuenta)
    {
        // Apostrophes in the user are doubled for the SQL text, so O'BRIEN is stored with a single
        // one.
        base_->ejecuta(QStringLiteral("INSERT INTO MA_CUENTAS_USUARIOS (GrupoUser, Cuenta) VALUES ('%1', '%2')")
                           .arg(QString::fromUtf8(usuario).replace(QStringLiteral("'"), QStringLiteral("''")),
                                QString::fromUtf8(cuenta)));
    }
    // The descriptions the last lookup offered, in its order.
    QStringList Ofrecidas()
    {
        QStringList r;
        // Needs at least one lookup to have been made, since last() requires a non-empty list. The
        // description is the first tab-separated column of each row.
        for (const QString& fila : base_->filas(consultas.last()))
            r << fila.section(QLatin1Char('\t'), 0, 0);
        return r;
    }

    QStringList consultas;
    QStringList campos;
    vb::Variant respuesta = vb::Variant(QStringLiteral("11102"));
    ConsultaEnLista anterior_;
};

TEST_F(CuentasPrueba, SinListaSeOfrecenTodosLosMediosDePagoPorDescripcion)
{
    EXPECT_EQ(EligeCuentaMedioPago(), QStringLiteral("11102"));
    ASSERT_EQ(consultas.size(), 1);
    EXPECT_EQ(consultas[0], QStringLiteral("Select Descripcion ,CodigoOpcional, Codigo from ma_cuentas where (MedioDePago is not "
                                           "null AND mediodepago <> '')  order by Descripcion, CodigoOpcional "));
    EXPECT_EQ(campos[0], QStringLiteral("CodigoOpcional"));
    // The accounts were inserted as CAJA, BANCO, AMEX, so this order can come only from the
    // query's ORDER BY.
    EXPECT_EQ(Ofrecidas(), (QStringList{QStringLiteral("AMEX"), QStringLiteral("BANCO"), QStringLiteral("CAJA")}));
}

TEST_F(CuentasPrueba, ConListaSoloLasListadasConMedioDePago)
{
    // Of these four rows only the first counts: the next two name no usable account, and the last
    // belongs to another user.
    Lista("OPERADOR", "1.1.01");
    Lista("OPERADOR", "1.1.03");  // its MedioDePago is empty: no payment method
    Lista("OPERADOR", "9.9.99");  // no such account
    Lista("ADMIN", "1.1.02");
    respuesta = vb::Variant(QStringLiteral("11101"));
    EXPECT_EQ(EligeCuentaMedioPago(), QStringLiteral("11101"));
    ASSERT_EQ(consultas.size(), 1);
    EXPECT_TRUE(consultas[0].startsWith(QStringLiteral("SELECT dbo.MA_CUENTAS.DESCRIPCION, dbo.MA_CUENTAS.CodigoOpcional,")));
    EXPECT_TRUE(consultas[0].endsWith(QStringLiteral("(dbo.MA_CUENTAS_USUARIOS.GrupoUser = 'OPERADOR')")));
    EXPECT_EQ(Ofrecidas(), QStringList{QStringLiteral("CAJA")});
}

TEST_F(CuentasPrueba, CancelarDaTextoVacio)
{
    // An empty text and a Null from the lookup both have to come out as an empty string.
    respuesta = vb::Variant(QString());
    EXPECT_EQ(EligeCuentaMedioPago(), QString());
    respuesta = vb::Variant::Null();
    EXPECT_EQ(EligeCuentaMedioPago(), QString());
}

TEST_F(CuentasPrueba, UnNombreConApostrofoLlegaEscapado)
{
    gUsuarioLogeado = QStringLiteral("O'BRIEN");
    Lista("O'BRIEN", "1.1.02");
    EligeCuentaMedioPago();
    EXPECT_EQ(Ofrecidas(), QStringList{QStringLiteral("BANCO")});
    // The routine rewrites its argument, turning the optional code 11102 into the account code
    // 1.1.02, so the variable is set again before the second call.
    QString codigo = QStringLiteral("11102");
    EXPECT_TRUE(CuentaMedioPagoHabilitada(codigo));
    codigo = QStringLiteral("11101");
    EXPECT_FALSE(CuentaMedioPagoHabilitada(codigo));
}

TEST_F(CuentasPrueba, SinConsultaInstaladaLoDice)
{
    EstableceConsultaEnLista(nullptr);
    // The expected message is announced before the call that shows it.
    MensajesGuionados::instancia().esperaMensajes(1);
    EXPECT_EQ(EligeCuentaMedioPago(), QString());
    EXPECT_EQ(MensajesGuionados::instancia().textos(), QStringList{QStringLiteral("La lista de cuentas no está disponible.")});
}

struct CasoHabilitada {
    const char* nombre;
    bool conLista;  // OPERADOR lists 1.1.01 only
    const char* codigo;
    bool habilitada;
    // The account's Codigo when codigo matches a CodigoOpcional, and empty when it matches none.
    const char* codigoDespues;
};

void PrintTo(const CasoHabilitada& c, std::ostream* os) { *os << c.nombre; }

class Habilitada : public CuentasPrueba, public ::testing::WithParamInterface<CasoHabilitada> {};

TEST_P(Habilitada, DejaElCodigoDeCuentaEnLaVariable)
{
    const CasoHabilitada& c = GetParam();
    if (c.conLista)
        Lista("OPERADOR", "1.1.01");
    QString codigo = QString::fromUtf8(c.codigo);
    EXPECT_EQ(CuentaMedioPagoHabilitada(codigo), c.habilitada);
    EXPECT_EQ(codigo.toStdString(), std::string(c.codigoDespues));
    // The check settles the matter from the tables and never opens the lookup.
    EXPECT_TRUE(consultas.isEmpty());
}

// Without a list even the unknown 77777 is enabled, yet the variable comes back empty, so a true
// result does not prove that the account exists. With a list the same code is refused. A blank
// code is refused even without a list.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Habilitada,
    ::testing::Values(CasoHabilitada{"SinListaTodas", false, "11101", true, "1.1.01"},
                      CasoHabilitada{"SinListaRecortado", false, "  11102 ", true, "1.1.02"},
                      CasoHabilitada{"SinListaCodigoDesconocido", false, "77777", true, ""},
                      CasoHabilitada{"ConListaLaListada", true, "11101", true, "1.1.01"},
                      CasoHabilitada{"ConListaOtra", true, "11102", false, "1.1.02"},
                      CasoHabilitada{"ConListaCodigoDesconocido", true, "77777", false, ""},
                      CasoHabilitada{"BlancosNo", false, "   ", false, ""}),
    [](const ::testing::TestParamInfo<CasoHabilitada>& i) { return std::string(i.param.nombre); });

} // namespace
