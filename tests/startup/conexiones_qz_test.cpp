#include "../data/entorno_datos.h"
#include "startup/conexiones_qz.h"
#include "startup/configuracion.h"
#include "support/base_prueba.h"
#include "data/estado_inicio.h"
#include "platform/vb/fechas.h"

namespace {

class ConexionesQZ : public PruebaDatos {
protected:
    void SetUp() override
    {
        PruebaDatos::SetUp();
        base_ = AbreDemoEnGDB();
        ASSERT_TRUE(gDB->gOpenFlag);
    }
    void TearDown() override
    {
        mensajes.verificaSinPendientes();
        PruebaDatos::TearDown();
        estadisticas_.reset();
        base_.reset();
    }
    std::unique_ptr<BasePrueba> base_;
    std::unique_ptr<BasePrueba> estadisticas_;
};

// The point-of-sale connection: the demo company database holds V_TA_TPV
// (point of sale "0002"); the point of sale is a second database file.
class ConexionRemota : public ConexionesQZ {
protected:
    void SetUp() override
    {
        ConexionesQZ::SetUp();
        fechaAnterior_ = FuenteFechaServidor();
        modulosAnteriores_ = ModulosConPendientes();
    }
    void TearDown() override
    {
        FuenteFechaServidor() = fechaAnterior_;
        ModulosConPendientes() = modulosAnteriores_;
        ConexionesQZ::TearDown();
        puntoDeVenta_.reset();
    }
    bool conecta(QString servidor, QString base, QString codigo, QString puerto = {})
    {
        QString usuario = base;
        QString clave;
        bool sinUso = true;
        return ConexionBaseRemota(servidor, base, usuario, clave, codigo, puerto, sinUso);
    }
    QStringList estadoTpv()
    {
        return base_->filas(QStringLiteral(
            "SELECT CONECTADO, PEND_CLIENTES, PEND_PROVEEDORES, PEND_TABLAS, PEND_ARTICULOS, PEND_PRECIOS "
            "FROM V_TA_TPV WHERE CODIGO = '0002'"));
    }
    vb::Variant ultimaDeteccion()
    {
        return base_->valor(QStringLiteral("SELECT ULTIMA_DETECCION FROM V_TA_TPV WHERE CODIGO = '0002'"));
    }
    std::unique_ptr<BasePrueba> puntoDeVenta_;
    std::function<double()> fechaAnterior_;
    ModulosPendientes modulosAnteriores_;
};

} // namespace

TEST_F(ConexionesQZ, SinBaseDeEstadisticasElTiempoEs45)
{
    gTimeOut = 7;
    VerificaConexionQZ();
    EXPECT_EQ(gTimeOut, 45);
    EXPECT_FALSE(gDBQZ->gOpenFlag);
}

TEST_F(ConexionesQZ, SinElAjusteLoCreaEnCeroYUsa45)
{
    estadisticas_ = std::make_unique<BasePrueba>(BasePrueba::Datos::Vacia, QStringLiteral("RB_CONTADURIAXY"));
    VerificaConexionQZ();
    EXPECT_EQ(gTimeOut, 45);
    EXPECT_EQ(estadisticas_->filas("SELECT CLAVE, GRUPO, VALOR FROM TA_CONFIGURACION"),
              QStringList({"TIMEOUT\tBaseDeDatos\t0"}));
}

TEST_F(ConexionesQZ, ElAjusteTimeOutDaElTiempo)
{
    estadisticas_ = std::make_unique<BasePrueba>(BasePrueba::Datos::Vacia, QStringLiteral("RB_CONTADURIAXY"));
    estadisticas_->ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('TIMEOUT', 'BaseDeDatos', '120')"));
    VerificaConexionQZ();
    EXPECT_EQ(gTimeOut, 120);
    EXPECT_TRUE(gDBQZ->gOpenFlag);
}

TEST_F(ConexionRemota, ElPuerto3306NoTocaLaConexionAbierta)
{
    puntoDeVenta_ = std::make_unique<BasePrueba>(BasePrueba::Datos::Vacia, QStringLiteral("PDV"));
    ASSERT_TRUE(conecta(QStringLiteral("SQLITE"), QStringLiteral("PDV"), {}));
    EXPECT_FALSE(conecta(QStringLiteral("SQLITE"), QStringLiteral("OTRA"), QStringLiteral("0002"), QStringLiteral(" 3306 ")));
    EXPECT_TRUE(gDBRemota->gOpenFlag);
    EXPECT_EQ(gDBRemota->gDBName, QStringLiteral("PDV"));
    EXPECT_EQ(estadoTpv(), QStringList({"0\t0\t0\t0\t0\t0"}));
}

TEST_F(ConexionRemota, PuntoDeVentaAlcanzableQuedaConectado)
{
    puntoDeVenta_ = std::make_unique<BasePrueba>(BasePrueba::Datos::Vacia, QStringLiteral("PDV"));
    gTimeOut = 45;
    EXPECT_TRUE(conecta(QStringLiteral("SQLITE"), QStringLiteral("PDV"), QStringLiteral("0002")));
    EXPECT_TRUE(gDBRemota->gOpenFlag);
    EXPECT_EQ(gDBRemota->gCnn.CommandTimeout(), 360);
    EXPECT_EQ(estadoTpv(), QStringList({"1\t0\t0\t0\t0\t0"}));
    EXPECT_TRUE(ultimaDeteccion().isNull());
}

TEST_F(ConexionRemota, PuntoDeVentaInalcanzableSinModuloNoMarcaPendientes)
{
    base_->ejecuta(QStringLiteral("UPDATE V_TA_TPV SET CONECTADO = 1 WHERE CODIGO = '0002'"));
    FuenteFechaServidor() = [] { return vb::DateSerial(2026, 3, 5) + vb::TimeSerial(14, 30, 15); };
    ModulosConPendientes() = {{QStringLiteral("OTRO")}, {}, {}};
    EXPECT_FALSE(conecta(QStringLiteral("SQLITE"), QStringLiteral("NOEXISTE"), QStringLiteral("0002")));
    EXPECT_FALSE(gDBRemota->gOpenFlag);
    EXPECT_EQ(estadoTpv(), QStringList({"0\t0\t0\t0\t0\t0"}));
    EXPECT_FALSE(ultimaDeteccion().isNull());
    EXPECT_TRUE(ultimaDeteccion().toString().contains(QStringLiteral("2026")));
}

TEST_F(ConexionRemota, PuntoDeVentaInalcanzableMarcaLosPendientesDelModulo)
{
    struct Caso {
        int lista;
        QString esperado;
    };
    const Caso casos[] = {
        {0, QStringLiteral("0\t1\t1\t0\t0\t0")},
        {1, QStringLiteral("0\t0\t0\t1\t0\t0")},
        {2, QStringLiteral("0\t0\t0\t0\t1\t1")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.lista);
        base_->ejecuta(QStringLiteral("UPDATE V_TA_TPV SET PEND_CLIENTES = 0, PEND_PROVEEDORES = 0, "
                                      "PEND_TABLAS = 0, PEND_ARTICULOS = 0, PEND_PRECIOS = 0"));
        ModulosPendientes modulos;
        QStringList* listas[] = {&modulos.clientes, &modulos.tablas, &modulos.articulos};
        *listas[caso.lista] = {QStringLiteral("OTRO"), NombrePrograma().toLower()};
        ModulosConPendientes() = modulos;
        EXPECT_FALSE(conecta(QStringLiteral("SQLITE"), QStringLiteral("NOEXISTE"), QStringLiteral("0002")));
        EXPECT_EQ(estadoTpv(), QStringList({caso.esperado}));
    }
}

TEST_F(ConexionRemota, ElCodigoLlegaConSusApostrofesDuplicados)
{
    base_->ejecuta(QStringLiteral("INSERT INTO V_TA_TPV (CODIGO, CONECTADO) VALUES ('O''K', 1)"));
    EXPECT_FALSE(conecta(QStringLiteral("SQLITE"), QStringLiteral("NOEXISTE"), QStringLiteral("O'K")));
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT CODIGO, CONECTADO FROM V_TA_TPV ORDER BY CODIGO")),
              QStringList({"0002\t0", "O'K\t0"}));
}

TEST_F(ConexionRemota, SinServidorGuardaLosValoresPorDefectoYPruebaElAlterno)
{
    estadisticas_ = std::make_unique<BasePrueba>(BasePrueba::Datos::Vacia, QStringLiteral("RB_CONTADURIAXY"));
    VerificaConexionQZ();
    ASSERT_TRUE(gDBQZ->gOpenFlag);
    estadisticas_->ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
    EXPECT_FALSE(conecta({}, {}, QStringLiteral("0002")));
    EXPECT_FALSE(gDBRemota->gOpenFlag);
    EXPECT_EQ(estadisticas_->filas(QStringLiteral("SELECT CLAVE, GRUPO, VALOR FROM TA_CONFIGURACION ORDER BY CLAVE")),
              QStringList({"GRDBNAME\tDATOS\tMAGNOLIAVERD", "GRDBNAME1\tDATOS\tMAGNOLIAVERD",
                           "GRPASS\tDATOS\tMAGNOLIAVERD", "GRPASS1\tDATOS\tMAGNOLIAVERD",
                           "GRSERVER\tDATOS\t", "GRSERVER1\tDATOS\t",
                           "GRUSER\tDATOS\tMAGNOLIAVERD", "GRUSER1\tDATOS\tMAGNOLIAVERD"}));
    // Without explicit data V_TA_TPV is not touched.
    EXPECT_EQ(estadoTpv(), QStringList({"0\t0\t0\t0\t0\t0"}));
}

TEST_F(ConexionRemota, SinServidorAbreConLosAjustes)
{
    estadisticas_ = std::make_unique<BasePrueba>(BasePrueba::Datos::Vacia, QStringLiteral("RB_CONTADURIAXY"));
    puntoDeVenta_ = std::make_unique<BasePrueba>(BasePrueba::Datos::Vacia, QStringLiteral("PDV"));
    VerificaConexionQZ();
    ASSERT_TRUE(gDBQZ->gOpenFlag);
    estadisticas_->ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES "
                                          "('GRSERVER', 'DATOS', 'SQLITE'), ('GRDBNAME', 'DATOS', 'PDV'), "
                                          "('GRUSER', 'DATOS', 'PDV'), ('GRPASS', 'DATOS', 'x')"));
    EXPECT_TRUE(conecta({}, {}, {}));
    EXPECT_EQ(gDBRemota->gDBName, QStringLiteral("PDV"));
    EXPECT_EQ(gDBRemota->gCnn.CommandTimeout(), 360);
}

// Without the statistics database (an installation that has none, as the
// demo), reading one of its settings is no lost connection: the operator is
// not asked to reconnect to a database this process never reached, and the
// program goes on with no value.
TEST_F(ConexionesQZ, SinBaseDeEstadisticasLeerUnAjusteNoPideReconectar)
{
    VerificaConexionQZ();
    ASSERT_FALSE(gDBQZ->gOpenFlag);
    mensajes.esperaMensajes(1);
    QString aux;
    const QString valor = CfgQZ(QStringLiteral("FTP_CODIGOCTA"), aux);
    EXPECT_EQ(valor.trimmed(), QString());
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_TRUE(mensajes.mensajes().front().texto.contains(QStringLiteral("No hay conexi\u00f3n con la base de datos.")))
        << mensajes.mensajes().front().texto.toStdString();
    for (const auto& m : mensajes.mensajes())
        EXPECT_FALSE(m.texto.contains(QStringLiteral("RECONECTAR"), Qt::CaseInsensitive)
                     || m.texto.contains(QStringLiteral("SE PERDI"), Qt::CaseInsensitive))
            << m.texto.toStdString();
    EXPECT_EQ(finesDePrograma, 0);
}

// Each answer the operator may give to the box about the missing statistics
// database (Abort, Retry, Ignore): the read ends with no value, every box
// shown is that one, and none asks to reconnect or closes the program.
TEST_F(ConexionesQZ, SinBaseDeEstadisticasCadaRespuestaDelAvisoSigueSinPedirReconectar)
{
    const struct {
        const char* nombre;
        std::vector<int> respuestas;
    } casos[] = {
        {"Anular", {vb::vbAbort}},
        {"Reintentar y luego Anular", {vb::vbRetry, vb::vbAbort}},
        {"Omitir", {vb::vbIgnore}},
    };
    VerificaConexionQZ();
    ASSERT_FALSE(gDBQZ->gOpenFlag);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        mensajes.reinicia();
        for (int r : c.respuestas)
            mensajes.responde(r);
        // A question to reconnect, should one come, is answered No: the
        // test then fails on its count instead of waiting on the window.
        mensajes.responde(vb::vbNo);
        QString aux;
        EXPECT_EQ(CfgQZ(QStringLiteral("FTP_CODIGOCTA"), aux).trimmed(), QString());
        EXPECT_EQ(mensajes.mensajes().size(), qsizetype(c.respuestas.size()));
        for (const auto& m : mensajes.mensajes())
            EXPECT_TRUE(m.texto.contains(QStringLiteral("No hay conexi\u00f3n con la base de datos.")))
                << m.texto.toStdString();
        EXPECT_EQ(finesDePrograma, 0);
        mensajes.reinicia();
    }
}

// The statistics database made after the start: the next read finds it,
// with no message.
TEST_F(ConexionesQZ, BaseDeEstadisticasCreadaDespuesSeLeeEnElSiguienteIntento)
{
    VerificaConexionQZ();
    ASSERT_FALSE(gDBQZ->gOpenFlag);
    mensajes.reinicia();
    estadisticas_ = std::make_unique<BasePrueba>(BasePrueba::Datos::Vacia, QStringLiteral("RB_CONTADURIAXY"));
    estadisticas_->ejecuta(QStringLiteral(
        "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('FTP_CODIGOCTA', 'DATOS', 'C123')"));
    QString aux;
    EXPECT_EQ(CfgQZ(QStringLiteral("FTP_CODIGOCTA"), aux), QStringLiteral("C123"));
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    EXPECT_TRUE(gDBQZ->gOpenFlag);
}

// A statistics database that was open and is lost is a lost connection like
// the main one's: after the silent attempts, the question to reconnect.
TEST_F(ConexionesQZ, BaseDeEstadisticasPerdidaPideReconectar)
{
    estadisticas_ = std::make_unique<BasePrueba>(BasePrueba::Datos::Vacia, QStringLiteral("RB_CONTADURIAXY"));
    VerificaConexionQZ();
    ASSERT_TRUE(gDBQZ->gOpenFlag);
    gDBQZ->gCnn.Close();
    estadisticas_.reset();
    mensajes.reinicia();
    mensajes.responde(vb::vbNo);    // the question: close the program
    mensajes.responde(vb::vbAbort); // the read's own box, as on the main database
    QString aux;
    CfgQZ(QStringLiteral("FTP_CODIGOCTA"), aux);
    ASSERT_EQ(mensajes.mensajes().size(), 2);
    EXPECT_TRUE(mensajes.mensajes().front().texto.contains(QStringLiteral("SE PERDI")))
        << mensajes.mensajes().front().texto.toStdString();
    EXPECT_EQ(finesDePrograma, 1);
}
