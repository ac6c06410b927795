#include "busqueda_en_base.h"
#include "controls/alta_directa.h"
#include "controls/busquedacodigo.h"

#include "platform/ado/recordset.h"
#include "support/base_prueba.h"
#include "support/mensajes_guionados.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>
#include <thread>

namespace {

const QString kErrorAlta = QStringLiteral("ERROR EN EL ALTA DIRECTA, UTILICE LA OPCION DEL MENÚ CORRESPONDIENTE.");

// A control on a fresh demo database, pointed at a quick-add table.
class AltaDirecta : public BusquedaEnBase {
protected:
    bool Prepara(QString tabla) { return Disponible(tabla); }

    // Types the text into the box and clicks the plus sign.
    void Alta(const QString& texto)
    {
        control.TxtBusqueda()->setText(texto);
        control.imgMas_Click();
    }
};

struct CasoNumero {
    const char* nombre;
    const char* existentes;  // codes already stored, "|" between them
    const char* nuevos;      // codes the next quick adds store, "|" between them
};

class SiguienteCodigo : public AltaDirecta, public ::testing::WithParamInterface<CasoNumero> {};

} // namespace

TEST_P(SiguienteCodigo, EsUnoMasQueElMayorNumeroEntero)
{
    const CasoNumero& c = GetParam();
    // The database's own cost centres make way for a table with room for wide codes.
    base.ejecuta(QStringLiteral("IF OBJECT_ID('TA_CCOSTO') IS NOT NULL DROP TABLE TA_CCOSTO"));
    base.ejecuta(QStringLiteral("CREATE TABLE TA_CCOSTO (CODIGO varchar(10) NOT NULL PRIMARY KEY, DESCRIPCION varchar(50) NULL)"));
    int n = 0;
    for (const QString& codigo : QString::fromUtf8(c.existentes).split(QLatin1Char('|'), Qt::SkipEmptyParts))
        base.ejecuta(QStringLiteral("INSERT INTO TA_CCOSTO VALUES ('%1', 'EXISTENTE %2')").arg(codigo).arg(++n));
    ASSERT_TRUE(Prepara(QStringLiteral("TA_CCOSTO")));
    QStringList esperados = QString::fromUtf8(c.nuevos).split(QLatin1Char('|'));
    int k = 0;
    for (const QString& esperado : esperados) {
        Alta(QStringLiteral("NUEVO %1").arg(++k));
        EXPECT_EQ(control.TxtBusqueda()->text(), esperado);
        EXPECT_EQ(base.valor(QStringLiteral("SELECT CODIGO FROM TA_CCOSTO WHERE DESCRIPCION = 'NUEVO %1'").arg(k)).toString(),
                  esperado);
    }
    EXPECT_EQ(eventos, esperados.size());
}

const CasoNumero kCasosNumero[] = {
    {"TablaVacia", "", "   1"},
    {"TrasDoce", "   7|  12", "  13"},
    {"TrasNovecientosNoventaYNueve", " 999", "1000|1001"},
    {"TrasNueveMilNovecientosNoventaYNueve", "9999", "10000|10001"},
    {"UnCodigoAnchoNoSeSaltea", "   7|1234", "1235"},
    {"LasLetrasNoCuentan", "  AB|   3", "   4"},
};

INSTANTIATE_TEST_SUITE_P(AltaDirecta, SiguienteCodigo, ::testing::ValuesIn(kCasosNumero),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

TEST_F(AltaDirecta, ElNuevoEstadoQuedaConSuCodigoYEsElCodigoElegido)
{
    base.ejecuta(QStringLiteral("DELETE FROM TA_ESTADOS\n"
                                "INSERT INTO TA_ESTADOS VALUES ('   7', 'A')\nINSERT INTO TA_ESTADOS VALUES ('  12', 'B')"));
    ASSERT_TRUE(Prepara(QStringLiteral("TA_ESTADOS")));
    EXPECT_FALSE(control.imgMas()->isHidden());
    EXPECT_EQ(control.LargoCodigo, 4);
    Alta(QStringLiteral("  EN, REPARACION "));
    EXPECT_EQ(base.filas(QStringLiteral("SELECT CODIGO, RTRIM(DESCRIPCION) FROM TA_ESTADOS WHERE CODIGO = '  13'")),
              QStringList({QStringLiteral("  13\tEN REPARACION")}));
    EXPECT_EQ(codigos, QStringList({QStringLiteral("13")}));
    EXPECT_EQ(control.TxtBusqueda()->text(), QStringLiteral("  13"));
}

TEST_F(AltaDirecta, UnaDescripcionQueYaEstaNoSeEscribe)
{
    ASSERT_TRUE(Prepara(QStringLiteral("V_TA_Rubros")));
    auto& mensajes = MensajesGuionados::instancia();
    mensajes.esperaMensajes(2);
    Alta(QStringLiteral(" ferreteria "));
    Alta(QStringLiteral("FERRE,TERIA"));
    ASSERT_EQ(mensajes.mensajes().size(), 2);
    for (const auto& m : mensajes.mensajes()) {
        EXPECT_EQ(m.texto, QStringLiteral("El detalle ingresado ya existe, seleccionelo de la lista"));
        EXPECT_EQ(m.estilo, 0);
        EXPECT_EQ(m.titulo, QString());
    }
    EXPECT_EQ(base.valor(QStringLiteral("SELECT COUNT(*) FROM V_TA_Rubros")).toLong(), 3);
    EXPECT_EQ(eventos, 0);
    EXPECT_EQ(control.TxtBusqueda()->text(), QStringLiteral("FERRE,TERIA"));
}

TEST_F(AltaDirecta, SinTextoOSinTablaNoPasaNada)
{
    const long antes = base.valor(QStringLiteral("SELECT COUNT(*) FROM TA_ESTADOS")).toLong();
    control.imgMas_Click();
    ASSERT_TRUE(Prepara(QStringLiteral("TA_ESTADOS")));
    Alta(QStringLiteral("   "));
    EXPECT_EQ(base.valor(QStringLiteral("SELECT COUNT(*) FROM TA_ESTADOS")).toLong(), antes);
    EXPECT_EQ(eventos, 0);
}

TEST_F(AltaDirecta, UnMantenimientoTieneCodigoDeVeinticincoYSuCuenta)
{
    base.ejecuta(QStringLiteral("CREATE TABLE V_MA_MANTENIMIENTOS (CODIGO varchar(25) NOT NULL PRIMARY KEY, "
                                "DESCRIPCION varchar(50) NULL, CUENTA varchar(20) NULL)"));
    ASSERT_TRUE(Prepara(QStringLiteral("V_MA_MANTENIMIENTOS")));
    EXPECT_EQ(control.LargoCodigo, 25);
    control.Cuenta = QStringLiteral(" 1.1.01 O'HARA ");
    Alta(QStringLiteral("CAMBIO DE ACEITE"));
    EXPECT_EQ(base.filas(QStringLiteral("SELECT CODIGO, CUENTA FROM V_MA_MANTENIMIENTOS")),
              QStringList({QString(24, QLatin1Char(' ')) + QStringLiteral("1\t1.1.01 O'HARA")}));
    EXPECT_EQ(codigos, QStringList({QStringLiteral("1")}));
}

TEST_F(AltaDirecta, UnaCondicionDeCompraYVentaLlevaSusValoresFijosYElMomento)
{
    // The first condition of an empty table.
    base.ejecuta(QStringLiteral("DELETE FROM V_TA_Cpra_Vta"));
    altadirecta::Pedido p;
    p.tabla = QStringLiteral("V_TA_Cpra_Vta");
    p.campoCodigo = QStringLiteral("IDCOND_CPRA_VTA");
    p.campoDescripcion = QStringLiteral("DESCRIPCION");
    p.texto = QStringLiteral("CONTADO");
    p.momento = QDateTime(QDate(2026, 12, 14), QTime(10, 11, 12));
    const auto r = altadirecta::Registra(base.conexion(), p);
    ASSERT_EQ(r.estado, altadirecta::Resultado::Estado::Alta);
    EXPECT_EQ(base.filas(QStringLiteral("SELECT IDCOND_CPRA_VTA, RTRIM(DESCRIPCION), CantidadDias, HabilitadoPara, "
                                        "DtoMaximo, FechaHora_Grabacion FROM V_TA_Cpra_Vta")),
              QStringList({QStringLiteral("   1\tCONTADO\t1\tVC\t100\t2026-12-14 10:11:12")}));
}

TEST_F(AltaDirecta, UnMotivoNuevoCopiaLaFilaModeloEnOchoCondiciones)
{
    base.ejecuta(QStringLiteral(
        "INSERT INTO V_TA_MotivoVta VALUES ('   3', 'VENTA')\n"
        "INSERT INTO V_TA_Input_Ventas (IdMotivoVta, CondIva, Repuestos, Otros, V_DFI_IMPITC) VALUES ('   3', '   5', 'D''ANGELO', NULL, '4.1')\n"
        "INSERT INTO V_TA_Input_Ventas (IdMotivoVta, CondIva, Repuestos, Otros, V_DFI_IMPITC) VALUES ('   9', '   1', 'OTRO', 'X', 'Y')"));
    ASSERT_TRUE(Prepara(QStringLiteral("V_TA_MotivoVta")));
    Alta(QStringLiteral("DEVOLUCION"));
    EXPECT_EQ(codigos, QStringList({QStringLiteral("4")}));
    EXPECT_EQ(base.filas(QStringLiteral("SELECT CondIva, Repuestos, Otros, V_DFI_IMPITC FROM V_TA_Input_Ventas "
                                        "WHERE IdMotivoVta = '   4' ORDER BY CondIva")),
              QStringList({"   1\tD'ANGELO\tNULL\t4.1", "   2\tD'ANGELO\tNULL\t4.1", "   3\tD'ANGELO\tNULL\t4.1",
                           "   4\tD'ANGELO\tNULL\t4.1", "   5\tD'ANGELO\tNULL\t4.1", "   6\tD'ANGELO\tNULL\t4.1",
                           "   7\tD'ANGELO\tNULL\t4.1", "   8\tD'ANGELO\tNULL\t4.1"}));
}

TEST_F(AltaDirecta, SinFilaModeloElMotivoQuedaSinFilasDeImputacion)
{
    ASSERT_TRUE(Prepara(QStringLiteral("V_TA_MotivoCpra")));
    Alta(QStringLiteral("COMPRA"));
    EXPECT_EQ(base.filas(QStringLiteral("SELECT IDMotivoCpra FROM V_TA_MotivoCpra")), QStringList({"   1"}));
    EXPECT_EQ(base.valor(QStringLiteral("SELECT COUNT(*) FROM V_TA_Input_Compras")).toLong(), 0);
}

TEST_F(AltaDirecta, UnFalloEnLasFilasDeImputacionDeshaceElMotivo)
{
    base.ejecuta(QStringLiteral("DROP TABLE V_TA_Input_Ventas\n"
                                "CREATE TABLE V_TA_Input_Ventas (IdMotivoVta char(4) NOT NULL, CondIva char(4) NOT NULL)\n"
                                "INSERT INTO V_TA_Input_Ventas VALUES ('   1', '   1')"));
    ASSERT_TRUE(Prepara(QStringLiteral("V_TA_MotivoVta")));
    MensajesGuionados::instancia().responde(vb::vbOK);
    Alta(QStringLiteral("DEVOLUCION"));
    ASSERT_EQ(MensajesGuionados::instancia().mensajes().size(), 1);
    EXPECT_EQ(MensajesGuionados::instancia().mensajes().at(0).texto,
              kErrorAlta + QStringLiteral("\r\nV_TA_MotivoVtaINSERT INTO V_TA_MotivoVta(IDMotivoVta,DESCRIPCION) VALUES "
                                          "('   1','DEVOLUCION')"));
    EXPECT_EQ(base.valor(QStringLiteral("SELECT COUNT(*) FROM V_TA_MotivoVta")).toLong(), 0);
    EXPECT_EQ(eventos, 0);
}

TEST_F(AltaDirecta, SinColumnasElAltaFallaConElMensajeYSinSentencia)
{
    const long antes = base.valor(QStringLiteral("SELECT COUNT(*) FROM TA_ESTADOS")).toLong();
    control.setTabla(QStringLiteral("TA_ESTADOS"));
    control.AbrirConexion();
    MensajesGuionados::instancia().responde(vb::vbOK);
    Alta(QStringLiteral("ALGO"));
    EXPECT_EQ(MensajesGuionados::instancia().textos(), QStringList({kErrorAlta + QStringLiteral("\r\nTA_ESTADOS")}));
    EXPECT_EQ(base.valor(QStringLiteral("SELECT COUNT(*) FROM TA_ESTADOS")).toLong(), antes);
}

TEST_F(AltaDirecta, LaTareaDelUsuarioOfreceElAlta)
{
    control.Usuario = QStringLiteral("OPERADOR");
    ASSERT_TRUE(Prepara(QStringLiteral("TA_ESTADOS")));
    EXPECT_TRUE(control.imgMas()->isHidden());
    control.Usuario = QStringLiteral("ADMIN");
    ASSERT_TRUE(Prepara(QStringLiteral("TA_ESTADOS")));
    EXPECT_FALSE(control.imgMas()->isHidden());
    control.Usuario = QStringLiteral("O'PERADOR");
    ASSERT_TRUE(Prepara(QStringLiteral("TA_ESTADOS")));
    EXPECT_TRUE(control.imgMas()->isHidden());
    control.Usuario.clear();
    ASSERT_TRUE(Prepara(QStringLiteral("TA_ESTADOS")));
    EXPECT_FALSE(control.imgMas()->isHidden());
    ASSERT_TRUE(Prepara(QStringLiteral("V_TA_FAMILIAS")));
    EXPECT_TRUE(control.imgMas()->isHidden());
}

TEST_F(AltaDirecta, EnterConLaListaVaciaPreguntaYNoDaElTexto)
{
    ASSERT_TRUE(Prepara(QStringLiteral("TA_ESTADOS")));
    auto& mensajes = MensajesGuionados::instancia();
    mensajes.responde(vb::vbNo);
    control.TxtBusqueda()->setText(QStringLiteral("NUEVO ESTADO"));
    EXPECT_EQ(control.LstBusqueda()->count(), 0);
    QTest::keyClick(control.TxtBusqueda(), Qt::Key_Return);
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes().at(0).texto, QStringLiteral("ESTADOS\r\nDesea dar de alta un registro nuevo?"));
    EXPECT_EQ(mensajes.mensajes().at(0).titulo, QStringLiteral("Aviso al operador"));
    EXPECT_EQ(mensajes.mensajes().at(0).estilo, vb::vbYesNo);
    EXPECT_EQ(codigos, QStringList({QStringLiteral("NUEVO ESTADO")}));

    mensajes.responde(vb::vbYes);
    QTest::keyClick(control.TxtBusqueda(), Qt::Key_Return);
    EXPECT_EQ(codigos, QStringList({QStringLiteral("NUEVO ESTADO"), QStringLiteral("925")}));

    // Four characters or fewer are taken as typed, without the question.
    control.TxtBusqueda()->setText(QStringLiteral("ZZZZ"));
    QTest::keyClick(control.TxtBusqueda(), Qt::Key_Return);
    EXPECT_EQ(codigos.last(), QStringLiteral("ZZZZ"));
}

TEST(AltaDirectaConcurrente, DosEstacionesNumeranSinRepetir)
{
    BasePrueba base(BasePrueba::Datos::Demo);
    base.ejecuta(QStringLiteral("DELETE FROM TA_ESTADOS"));
    const QString cadena = base.cadenaConexion();
    std::atomic<int> fallas{0};
    auto estacion = [&](int n) {
        ado::Connection cnn;
        cnn.Open(cadena);
        for (int i = 1; i <= 20; ++i) {
            altadirecta::Pedido p;
            p.tabla = QStringLiteral("TA_ESTADOS");
            p.campoCodigo = QStringLiteral("CODIGO");
            p.campoDescripcion = QStringLiteral("DESCRIPCION");
            p.texto = QStringLiteral("ESTACION %1 ESTADO %2").arg(n).arg(i);
            if (altadirecta::Registra(cnn, p).estado != altadirecta::Resultado::Estado::Alta)
                ++fallas;
        }
        cnn.Close();
    };
    std::thread una(estacion, 1);
    std::thread otra(estacion, 2);
    una.join();
    otra.join();
    EXPECT_EQ(fallas.load(), 0);
    EXPECT_EQ(base.valor(QStringLiteral("SELECT COUNT(*) FROM TA_ESTADOS")).toLong(), 40);
    EXPECT_EQ(base.valor(QStringLiteral("SELECT COUNT(DISTINCT CODIGO) FROM TA_ESTADOS")).toLong(), 40);
    EXPECT_EQ(base.valor(QStringLiteral("SELECT MAX(CODIGO) FROM TA_ESTADOS")).toString(), QStringLiteral("  40"));
}
