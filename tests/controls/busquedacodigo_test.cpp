#include "busqueda_en_base.h"
#include "controls/busquedacodigo.h"

#include "support/base_prueba.h"
#include "support/mensajes_guionados.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kBlancos50(50, QLatin1Char(' '));

class Busqueda : public BusquedaEnBase {
protected:
    void Escribe(const QString& texto)
    {
        for (const QChar c : texto)
            QTest::keyClick(control.TxtBusqueda(), c.toLatin1());
    }

    QStringList Lineas() const
    {
        QStringList r;
        for (int i = 0; i < control.LstBusqueda()->count(); ++i)
            r << control.LstBusqueda()->item(i)->text();
        return r;
    }
};

} // namespace

TEST_F(Busqueda, EscribirPartesDeLaDescripcionListaLaFilaYElDobleClicDaSuCodigo)
{
    EXPECT_TRUE(Disponible(QStringLiteral("V_TA_Rubros")));
    EXPECT_TRUE(control.ConexionAbierta);
    Escribe(QStringLiteral("ferr ind"));
    EXPECT_EQ(control.SentenciaBusqueda(),
              QStringLiteral("select top 100 DESCRIPCION,IDRubro from V_TA_Rubros where (DESCRIPCION like '%ferr%ind%' "
                             "or IDRubro like '%ferr%ind%' )   order by DESCRIPCION"));
    EXPECT_EQ(Lineas(), QStringList({QStringLiteral("FERRETERIA INDUSTRIAL") + kBlancos50 + QStringLiteral("  12")}));
    EXPECT_TRUE(control.Buscar.isEmpty());
    EXPECT_EQ(control.TextoIngresado, QStringLiteral("ferr ind"));

    control.show();
    QCoreApplication::processEvents();
    QListWidget* lista = control.LstBusqueda();
    const QPoint centro = lista->visualItemRect(lista->item(0)).center();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, centro);
    EXPECT_EQ(eventos, 0);
    emit lista->itemDoubleClicked(lista->item(0));
    EXPECT_EQ(eventos, 1);
    EXPECT_EQ(control.codigo, QStringLiteral("12"));
    // The click wrote the description into the box without searching again.
    EXPECT_EQ(control.TxtBusqueda()->text(), QStringLiteral("FERRETERIA INDUSTRIAL"));
    EXPECT_EQ(lista->count(), 1);
}

TEST_F(Busqueda, CadaFilaDevuelveSuPropioCodigoEntero)
{
    base.ejecuta(QStringLiteral("CREATE TABLE TA_PRUEBAS (CODIGO varchar(25) NULL, DESCRIPCION varchar(50) NULL)\n"
                                "INSERT INTO TA_PRUEBAS VALUES ('ABCDEFGHIJKLMNOPQRST', 'CODIGO LARGO')\n"
                                "INSERT INTO TA_PRUEBAS VALUES (NULL, 'SIN CODIGO LARGO')"));
    ASSERT_TRUE(Disponible(QStringLiteral("TA_PRUEBAS")));
    Escribe(QStringLiteral("largo"));
    ASSERT_EQ(control.LstBusqueda()->count(), 2);
    EXPECT_EQ(Lineas().at(0), QStringLiteral("CODIGO LARGO") + kBlancos50 + QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    control.LstBusqueda()->setCurrentRow(0);
    control.ObtieneCodigo(false);
    control.LstBusqueda()->setCurrentRow(1);
    control.ObtieneCodigo(false);
    EXPECT_EQ(codigos, QStringList({QStringLiteral("ABCDEFGHIJKLMNOPQRST"), QString()}));
}

TEST_F(Busqueda, EscapeEnLaCajaLevantaUnSoloEventoConElCodigoVacio)
{
    ASSERT_TRUE(Disponible(QStringLiteral("V_TA_Rubros")));
    Escribe(QStringLiteral("pint"));
    QTest::keyClick(control.TxtBusqueda(), Qt::Key_Escape);
    EXPECT_EQ(eventos, 1);
    EXPECT_EQ(codigos, QStringList({QString()}));
    EXPECT_TRUE(control.TxtBusqueda()->text().isEmpty());
}

TEST_F(Busqueda, LaLlaveQueApagaTodoRechazaYaLaPrimeraLlamada)
{
    base.ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('DeshabilitaBusquedaCodigo', 'DATOS', 'si')"));
    control.imgMas()->setVisible(true);
    EXPECT_FALSE(Disponible(QStringLiteral("V_TA_Rubros")));
    EXPECT_TRUE(control.DeshabilitarBCTodos);
    EXPECT_TRUE(control.Tabla().isEmpty());
    EXPECT_TRUE(control.CampoCodigo.isEmpty());
    EXPECT_FALSE(control.imgMas()->isHidden());
    EXPECT_EQ(control.TxtBusqueda()->property("Tag").toString(), QStringLiteral("V_TA_Rubros"));
}

TEST_F(Busqueda, LaLlaveDeArticulosRechazaSoloLaVistaDeArticulos)
{
    base.ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('DeshabilitaBusquedaCodigoArt', 'DATOS', 'SI')"));
    EXPECT_FALSE(Disponible(QStringLiteral("V_MA_ARTICULOS")));
    EXPECT_TRUE(Disponible(QStringLiteral("MA_ARTICULOS")));
    EXPECT_TRUE(Disponible(QStringLiteral("VT_MA_ARTICULOS")));
}

TEST_F(Busqueda, UnaConexionQueNoAbreSePasaPorAltoYSeIntentaOtraVez)
{
    control.setgConnString(QStringLiteral("PROVIDER=SQLOLEDB;Server=127.0.0.1,1;Database =DEMO;UId=DEMO;Pwd=DEMO;Connect Timeout=1;"));
    auto& mensajes = MensajesGuionados::instancia();
    mensajes.responde(vb::vbIgnore);
    EXPECT_TRUE(Disponible(QStringLiteral("V_TA_Rubros")));
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    const auto& visto = mensajes.mensajes().at(0);
    EXPECT_TRUE(visto.texto.startsWith(QStringLiteral("Ha ocurrido el Siguiente Error (-2147467259) ")));
    EXPECT_TRUE(visto.titulo.endsWith(QStringLiteral(" Aviso al operador!!! ")));
    EXPECT_FALSE(visto.titulo.contains(QStringLiteral(" - ")));
    EXPECT_EQ(visto.estilo, 18);
    EXPECT_FALSE(control.ConexionAbierta);

    mensajes.responde(vb::vbAbort);
    Disponible(QStringLiteral("V_TA_Rubros"));
    EXPECT_EQ(mensajes.mensajes().size(), 2);
    EXPECT_FALSE(control.ConexionAbierta);
}

TEST_F(Busqueda, SinCadenaDeConexionNoHayConexionNiMensaje)
{
    control.setgConnString(QStringLiteral("   "));
    EXPECT_TRUE(Disponible(QStringLiteral("V_TA_Rubros")));
    EXPECT_FALSE(control.ConexionAbierta);
    Escribe(QStringLiteral("ferr"));
    EXPECT_EQ(control.LstBusqueda()->count(), 0);
    EXPECT_TRUE(control.Buscar.isEmpty());
}

TEST_F(Busqueda, LaBaseEsLaEntradaDatabaseHastaElPuntoYComaOElFinal)
{
    control.setgConnString(QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;UId=x;Database =%1").arg(base.nombre()));
    control.AbrirConexion();
    EXPECT_TRUE(control.ConexionAbierta);
    EXPECT_EQ(control.Conexion.DefaultDatabase(), base.nombre());
    EXPECT_EQ(control.Conexion.CommandTimeout(), 60);

    BusquedaCodigo otro;
    otro.setgConnString(QStringLiteral("Provider=SQLITE;Data Source={%1};").arg(base.ruta()));
    otro.AbrirConexion();
    EXPECT_TRUE(otro.ConexionAbierta);
    EXPECT_EQ(otro.Conexion.DefaultDatabase(), base.nombre());
}

struct CasoTabla {
    const char* nombre;
    const char* argumento;
    bool resultado;
    const char* tabla;
    const char* variable;      // the caller's variable afterwards
    const char* descripcion;
    const char* codigo;
    const char* condicion;
};

class ReglasDeTabla : public ::testing::TestWithParam<CasoTabla> {
protected:
    BusquedaCodigo control;
};

TEST_P(ReglasDeTabla, ElNombreEligeTablaColumnasYCondicion)
{
    const CasoTabla& c = GetParam();
    QString variable = QString::fromUtf8(c.argumento);
    EXPECT_EQ(control.BusquedaDisponible(variable), c.resultado);
    EXPECT_EQ(control.Tabla(), QString::fromUtf8(c.tabla));
    EXPECT_EQ(variable, QString::fromUtf8(c.variable));
    EXPECT_EQ(control.CampoDescripcion, QString::fromUtf8(c.descripcion));
    EXPECT_EQ(control.CampoCodigo, QString::fromUtf8(c.codigo));
    EXPECT_EQ(control.CondicionAdicional, QString::fromUtf8(c.condicion));
    EXPECT_EQ(control.TxtBusqueda()->maxLength(), 50);
}

const CasoTabla kCasosTabla[] = {
    {"Clientes", "vt_clientes", true, "vt_clientes", "vt_clientes", "Razon_Social", "Codigo", "and Dada_De_Baja = 0"},
    {"ComprobantesVista", "V_TA_Cpte", true, "V_TA_Cpte", "VT_TA_Cpte", "Descripcion", "Codigo", ""},
    {"Rubros", "V_TA_Rubros", true, "V_TA_Rubros", "V_TA_Rubros", "DESCRIPCION", "IDRubro", ""},
    {"RubrosConBlancoDelante", " V_TA_Rubros", false, "V_TA_Rubros", " V_TA_Rubros", "", "", ""},
    {"Bancos", "V_TA_Bancos", true, "V_TA_Bancos", "V_TA_Bancos", "DESCRIPCION", "IDBanco", ""},
    {"Tecnicos", "V_TA_Tecnicos", true, "V_TA_Tecnicos", "V_TA_Tecnicos", "NOMBRE", "IDTecnico", ""},
    {"Cajas", "V_TA_Cajas", true, "V_TA_Cajas", "V_TA_Cajas", "DESCRIPCION", "IDCajas", ""},
    {"Areas", "P_TA_Areas", true, "P_TA_Areas", "P_TA_Areas", "Descripcion", "IDAreas", ""},
    {"Idiomas", "P_TA_IDIOMAS", true, "P_TA_IDIOMAS", "P_TA_IDIOMAS", "Descripcion", "IDIDIOMA", ""},
    {"Empresas", "P_MA_Empresas", true, "P_MA_Empresas", "P_MA_Empresas", "NombreEmpresa", "IDEmpresa", ""},
    {"Funciones", "P_TA_Funciones", true, "P_TA_Funciones", "P_TA_Funciones", "DESCRIPCION", "IDFunciones", ""},
    {"Deposito", "TA_Deposito", true, "TA_Deposito", "TA_Deposito", "DESCRIPCION", "IDDeposito", ""},
    {"Articulos", "V_MA_ARTICULOS", true, "V_MA_ARTICULOS", "V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "and SUSPENDIDO = 0"},
    {"ArticulosConStock", "VT_MA_ARTICULOS", true, "VT_MA_ARTICULOS", "VT_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "and SUSPENDIDO = 0"},
    {"Vehiculos", "MA_VEHICULOS", true, "MA_VEHICULOS", "MA_VEHICULOS", "PATENTE", "PATENTE", ""},
    {"Proveedores", "MA_PROVEEDORES", true, "MA_PROVEEDORES", "MA_PROVEEDORES", "Razon_Social", "Codigo", ""},
    {"CajaYBanco", "MA_CUENTAS_CAJAYBANCO", true, "MA_CUENTAS", "MA_CUENTAS_CAJAYBANCO", "Descripcion", "Codigo",
     "and (MEDIODEPAGO='' or MEDIODEPAGO IS NULL) and titulo = 0 AND CAJAYBANCO = 1"},
    {"Fiscal", "FIS_TA_ZONAS", true, "TA_ZONAS", "TA_ZONAS", "DESCRIPCION", "CODIGO", ""},
    {"FiscalComprobantes", "FIS_TA_COMPROBANTES_1", true, "TA_COMPROBANTES", "TA_COMPROBANTES", "DESCRIPCION", "CODIGO", ""},
    {"TipoDeComprobante", "TC", true, "TA_COMPROBANTES", "TA_COMPROBANTES", "DESCRIPCION", "CODIGO", ""},
    {"Pagos", "MPAGO", true, "VT_MP_PAGOS", "MPAGO", "Descripcion", "CodigoOpcional", ""},
    {"Familias", "V_TA_FAMILIAS", true, "V_TA_FAMILIAS", "V_TA_FAMILIAS", "DESCRIPCION", "IDFAMILIA", ""},
    {"Desconocida", "NADA", false, "NADA", "NADA", "", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Busqueda, ReglasDeTabla, ::testing::ValuesIn(kCasosTabla),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

TEST_F(Busqueda, UnaTablaNuevaSoloCambiaLoQueSusReglasFijan)
{
    ASSERT_TRUE(Disponible(QStringLiteral("V_TA_Rubros")));
    EXPECT_FALSE(Disponible(QStringLiteral("NADA")));
    EXPECT_EQ(control.CampoDescripcion, QStringLiteral("DESCRIPCION"));
    EXPECT_EQ(control.CampoCodigo, QStringLiteral("IDRubro"));
}

TEST_F(Busqueda, ElVendedorDelUsuarioLimitaClientesYUnApostrofoNoCambiaLaSentencia)
{
    base.ejecuta(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, IdVendedor) VALUES ('D''ANGELO', 'tb417mw', '   4')"));
    control.Usuario = QStringLiteral("D'ANGELO");
    EXPECT_TRUE(Disponible(QStringLiteral("vt_clientes")));
    EXPECT_EQ(control.CondicionAdicional, QStringLiteral("and Dada_De_Baja = 0 and IDVENDEDOR = '   4'"));
    control.Usuario = QStringLiteral("ADMIN");
    EXPECT_TRUE(Disponible(QStringLiteral("VT_PROVEEDORES")));
    EXPECT_EQ(control.CondicionAdicional, QStringLiteral("and Dada_De_Baja = 0"));
}

TEST_F(Busqueda, UnApostrofoTecleadoSeBuscaComoTexto)
{
    base.ejecuta(QStringLiteral("INSERT INTO V_TA_Rubros (IDRubro, DESCRIPCION) VALUES ('   5', 'PINTURAS D''ANGELO')"));
    ASSERT_TRUE(Disponible(QStringLiteral("V_TA_Rubros")));
    Escribe(QStringLiteral("d'ang"));
    EXPECT_TRUE(control.SentenciaBusqueda().contains(QStringLiteral("like '%d''ang%'")));
    EXPECT_EQ(Lineas(), QStringList({QStringLiteral("PINTURAS D'ANGELO") + kBlancos50 + QStringLiteral("   5")}));
}

TEST_F(Busqueda, BlancosSolosListanTodasLasFilasPorDescripcion)
{
    ASSERT_TRUE(Disponible(QStringLiteral("V_TA_Rubros")));
    control.TxtBusqueda()->setText(QStringLiteral(" "));
    EXPECT_EQ(Lineas(), QStringList({QStringLiteral("FERRETERIA") + kBlancos50 + QStringLiteral("   1"),
                                     QStringLiteral("FERRETERIA INDUSTRIAL") + kBlancos50 + QStringLiteral("  12"),
                                     QStringLiteral("PINTURERIA") + kBlancos50 + QStringLiteral("   2")}));
}

TEST_F(Busqueda, ElTextoDelAnfitrionSeMuestraYSeBuscaAlFinalDeLaPreparacion)
{
    control.Buscar = QStringLiteral("  pint  ");
    ASSERT_TRUE(Disponible(QStringLiteral("V_TA_Rubros")));
    EXPECT_EQ(control.TxtBusqueda()->text(), QStringLiteral("pint"));
    EXPECT_EQ(Lineas(), QStringList({QStringLiteral("PINTURERIA") + kBlancos50 + QStringLiteral("   2")}));
    EXPECT_TRUE(control.Buscar.isEmpty());
}

TEST_F(Busqueda, UnClicQueNoCambiaElTextoNoSeTragaLaBusquedaSiguiente)
{
    ASSERT_TRUE(Disponible(QStringLiteral("V_TA_Rubros")));
    control.TxtBusqueda()->setText(QStringLiteral("PINTURERIA"));
    control.LstBusqueda()->setCurrentRow(0);
    EXPECT_FALSE(control.OmitirBusqueda);
    Escribe(QStringLiteral("x"));
    EXPECT_TRUE(control.SentenciaBusqueda().contains(QStringLiteral("'%PINTURERIAx%'")));
    EXPECT_EQ(control.LstBusqueda()->count(), 0);
}

TEST_F(Busqueda, EnterEnLaCajaDaElTextoYLaCruzDaUnCodigoVacio)
{
    ASSERT_TRUE(Disponible(QStringLiteral("V_TA_Rubros")));
    Escribe(QStringLiteral("ferr"));
    ASSERT_EQ(control.LstBusqueda()->count(), 2);
    QTest::keyClick(control.TxtBusqueda(), Qt::Key_Return);
    EXPECT_EQ(codigos, QStringList({QStringLiteral("ferr")}));
    control.show();
    QTest::mouseClick(control.ImgX(), Qt::LeftButton);
    EXPECT_EQ(codigos, QStringList({QStringLiteral("ferr"), QString()}));
    EXPECT_TRUE(control.TxtBusqueda()->text().isEmpty());
}

TEST_F(Busqueda, FlechaAbajoLlevaALaListaYEnterEnLaListaDaElCodigo)
{
    control.show();
    ASSERT_TRUE(Disponible(QStringLiteral("V_TA_Rubros")));
    Escribe(QStringLiteral("pint"));
    QTest::keyClick(control.TxtBusqueda(), Qt::Key_Down);
    EXPECT_EQ(control.LstBusqueda()->currentRow(), 0);
    EXPECT_EQ(control.TxtBusqueda()->text(), QStringLiteral("PINTURERIA"));
    QTest::keyClick(control.LstBusqueda(), Qt::Key_Return);
    EXPECT_EQ(codigos, QStringList({QStringLiteral("2")}));
}

TEST_F(Busqueda, LaDisposicionSigueElAnchoDelControl)
{
    control.show();
    control.resize(4500 / 15, 3000 / 15);
    EXPECT_EQ(control.GeometriaTwips(control.TxtBusqueda()).width(), 3810);
    control.resize(3930 / 15, 3780 / 15);
    EXPECT_EQ(control.GeometriaTwips(control.TxtBusqueda()), QRect(0, 0, 3240, 285));
    EXPECT_EQ(control.GeometriaTwips(control.IMGOK()).left(), 3250);
    EXPECT_EQ(control.GeometriaTwips(control.imgMas()).left(), 3460);
    EXPECT_EQ(control.GeometriaTwips(control.ImgX()).left(), 3665);
    EXPECT_EQ(control.GeometriaTwips(control.LstBusqueda()), QRect(20, 305, 3890, 3780));
    EXPECT_TRUE(control.Calendar()->isHidden());
}

TEST_F(Busqueda, UnaClaveSinGuardarEsUnBlancoYLosMensajesTomanElAuxiliar)
{
    control.AbrirConexion();
    base.ejecuta(QStringLiteral(
        "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ('Mensaje_Bienvenida', 'DATOS', '', 'HOLA')\n"
        "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ('OTRA_CLAVE', 'DATOS', '', 'HOLA')"));
    QString aux = QStringLiteral("antes");
    EXPECT_EQ(control.sp_Cfg(QStringLiteral("NO_GUARDADA"), aux), QStringLiteral(" "));
    EXPECT_TRUE(aux.isEmpty());
    EXPECT_EQ(control.sp_Cfg(QStringLiteral("mensaje_bienvenida"), aux), QStringLiteral("HOLA"));
    EXPECT_EQ(control.sp_Cfg(QStringLiteral("OTRA_CLAVE"), aux), QString());
    EXPECT_EQ(control.sp_Cfg(QStringLiteral("TOP_DEFAULT"), aux), QStringLiteral("1000"));
}

TEST_F(Busqueda, UnProcedimientoQueFallaMuestraSuRutinaYReintentarTerminaVacio)
{
    control.AbrirConexion();
    base.ejecuta(QStringLiteral("DROP TABLE sqlsrv_procedimientos"));
    auto& mensajes = MensajesGuionados::instancia();
    mensajes.responde(vb::vbRetry);
    QString aux = QStringLiteral("antes");
    EXPECT_EQ(control.sp_Cfg(QStringLiteral("TOP_DEFAULT"), aux), QString());
    EXPECT_EQ(aux, QStringLiteral("antes"));
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_TRUE(mensajes.mensajes().at(0).titulo.endsWith(QStringLiteral(" - sp_Cfg Aviso al operador!!! ")));
}

TEST(BusquedaDialogo, SinErrorNoHayDialogoYPorOmisionAbortarReintentarIgnorar)
{
    BusquedaCodigo control;
    EXPECT_EQ(control.TratamientoErrores(vb::ErrorVB()), 0);
    MensajesGuionados::instancia().responde(vb::vbIgnore);
    EXPECT_EQ(control.TratamientoErrores(vb::ErrorVB(3021, QStringLiteral(" Sin fila "), QStringLiteral("ADODB.Recordset")),
                                         std::nullopt, QStringLiteral("Rutina")),
              vb::vbIgnore);
    const auto& visto = MensajesGuionados::instancia().mensajes().at(0);
    EXPECT_EQ(visto.texto, QStringLiteral("Ha ocurrido el Siguiente Error (3021) Sin fila"));
    EXPECT_EQ(visto.titulo, QStringLiteral("ADODB.Recordset - Rutina Aviso al operador!!! "));
    EXPECT_EQ(visto.estilo, 18);
}

struct CasoCodigo {
    const char* nombre;
    const char* codigo;
    long largo;  // 0 and below: not given
    const char* esperado;
};

class FormatoDeCodigo : public ::testing::TestWithParam<CasoCodigo> {};

TEST_P(FormatoDeCodigo, UnNumeroSeAlineaALaDerechaYLoDemasSeRecorta)
{
    BusquedaCodigo control;
    const CasoCodigo& c = GetParam();
    const std::optional<long> largo = c.largo < 0 ? std::nullopt : std::optional<long>(c.largo);
    EXPECT_EQ(control.FmtLeerCodigo(QString::fromUtf8(c.codigo), largo), QString::fromUtf8(c.esperado));
}

const CasoCodigo kCasosCodigo[] = {
    {"UnoEnCuatro", "1", 4, "   1"},
    {"LetrasSinRelleno", "ABC", 4, "ABC"},
    {"SinLargoTomaElDelTexto", " 12 ", -1, "  12"},
    {"MasLargoSeCorta", "12345", 4, "1234"},
    {"LargoCeroTomaElDelTexto", "7", 0, "7"},
};

INSTANTIATE_TEST_SUITE_P(Busqueda, FormatoDeCodigo, ::testing::ValuesIn(kCasosCodigo),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

TEST(BusquedaAyudas, FieldValDaTextoVacioParaNull)
{
    EXPECT_EQ(BusquedaCodigo::FieldVal(vb::Variant::Null()).toString(), QString());
    EXPECT_EQ(BusquedaCodigo::FieldVal(vb::Variant(qint32(12))).toString(), QStringLiteral("12"));
}

TEST(BusquedaMascaraFecha, LosDigitosLlenanLaFechaYSaltanLasBarras)
{
    BusquedaCodigo control;
    QLineEdit* caja = control.TxtBusqueda();
    caja->setProperty("Tag", QStringLiteral("fecha"));
    caja->setMaxLength(10);
    for (const char c : QByteArray("05032024")) {
        int tecla = c;
        control.ClsDatosOk(caja, tecla);
        EXPECT_EQ(tecla, 0);
    }
    EXPECT_EQ(caja->text(), QStringLiteral("05/03/2024"));

    int letra = 'a';
    caja->setCursorPosition(4);
    control.ClsDatosOk(caja, letra);
    EXPECT_EQ(letra, 0);
    EXPECT_EQ(caja->text(), QStringLiteral("05/03/2024"));

    int enter = 13;
    control.ClsDatosOk(caja, enter);
    EXPECT_EQ(caja->text(), QStringLiteral("05/03/2024"));
    caja->setText(QStringLiteral("31/02/2024"));
    enter = 13;
    control.ClsDatosOk(caja, enter);
    EXPECT_EQ(caja->text(), QString());
}

TEST(BusquedaMascaraFecha, FueraDelModoFechaLaTeclaQuedaParaLaCaja)
{
    BusquedaCodigo control;
    QLineEdit* caja = control.TxtBusqueda();
    caja->setProperty("Tag", QStringLiteral("V_TA_Rubros"));
    caja->setText(QStringLiteral("ab"));
    int tecla = 'c';
    control.ClsDatosOk(caja, tecla);
    EXPECT_EQ(tecla, int('c'));
    EXPECT_EQ(caja->text(), QStringLiteral("ab"));
}

TEST(BusquedaMascaraFecha, BorrarSaltaLaBarraHaciaAtras)
{
    BusquedaCodigo control;
    QLineEdit* caja = control.TxtBusqueda();
    caja->setProperty("Tag", QStringLiteral("FECHA"));
    caja->setText(QStringLiteral("05/03/2024"));
    caja->setCursorPosition(6);
    int borrar = 8;
    control.ClsDatosOk(caja, borrar);
    EXPECT_EQ(caja->text(), QStringLiteral("05/0 /2024"));
    EXPECT_EQ(caja->cursorPosition(), 4);
}
