#include "entorno_consulta.h"

#include "lookup/anchos_consulta.h"
#include "lookup/campos_consulta.h"
#include "lookup/lib_clscons3.h"
#include "lookup/mascara_consulta.h"

#include "platform/files/archivos.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion_precargada.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A stored record built by hand: each text at its offset, the rest blanks.
QByteArray Registro(const QByteArray& titulo, const QByteArray& tabla, const QByteArray& campos)
{
    QByteArray r(1202, ' ');
    r.replace(0, titulo.size(), titulo);
    r.replace(100, tabla.size(), tabla);
    r.replace(200, campos.size(), campos);
    r[1200] = '\r';
    r[1201] = '\n';
    return r;
}

class CamposDeConsulta : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta_.isValid());
        gConsulta.Libera();
        stockAnterior_ = gMostrarStockEnConsultas;
        gMostrarStockEnConsultas = true;
    }
    void TearDown() override
    {
        gMostrarStockEnConsultas = stockAnterior_;
        gConsulta.Libera();
    }
    // The definitions file of the lookup service with these records.
    void Definiciones(const QByteArray& registros)
    {
        const QString ruta = QDir(carpeta_.path()).filePath(QStringLiteral("consultas.qzv"));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(registros);
        gConsulta->gRutaMascaraConsultas = ruta;
    }

    QTemporaryDir carpeta_;
    bool stockAnterior_ = false;
};

TEST_F(CamposDeConsulta, LasColumnasYLaDeBusquedaDeCadaDefinicion)
{
    Definiciones(Registro("ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|")
                 + Registro("CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|")
                 + Registro("PROVEEDORES", QByteArray("\0\0VT_PROVEEDORES\xff", 17), "|RAZON_SOCIAL|CODIGO|")
                 + Registro("", "SIN_BARRA_FINAL", "|RAZON_SOCIAL|CODIGO")
                 + Registro("", "UNA_COLUMNA", "|DESCRIPCION|") + Registro("", "EN_BLANCO", "")
                 + Registro("", "STK_MA_ARTICULOS", "|NUNCA|USADA|"));
    const struct {
        const char* nombre;
        const char* tabla;
        bool stock;
        const char* campos;
        const char* busqueda;
    } casos[] = {
        {"articulos", "V_MA_Articulos", true, "V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO", "V_MA_ARTICULOS.DESCRIPCION"},
        {"articulos en minusculas", "v_ma_articulos", true, "V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO",
         "V_MA_ARTICULOS.DESCRIPCION"},
        {"stock mostrado", "STK_MA_ARTICULOS", true,
         "STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito,Stock,PuntoPedido", "STK_MA_ARTICULOS.DESCRIPCION"},
        {"stock oculto", "stk_ma_articulos", false, "STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito",
         "STK_MA_ARTICULOS.DESCRIPCION"},
        {"clientes", "VT_CLIENTES", true, "RAZON_SOCIAL,CODIGO,CONTACTO", "RAZON_SOCIAL"},
        {"nombre entre blancos", "  vt_clientes ", true, "RAZON_SOCIAL,CODIGO,CONTACTO", "RAZON_SOCIAL"},
        {"nombre entre nulos y caracteres 255", "vt_proveedores", true, "RAZON_SOCIAL,CODIGO", "RAZON_SOCIAL"},
        {"sin barra final", "SIN_BARRA_FINAL", true, "RAZON_SOCIAL,CODIGO", "RAZON_SOCIAL"},
        {"una columna", "UNA_COLUMNA", true, "DESCRIPCION", "DESCRIPCION"},
        {"lista en blanco", "EN_BLANCO", true, "*", ""},
        {"sin definicion", "NO_DEFINIDA", true, "*", ""},
    };
    for (const auto& c : casos) {
        gMostrarStockEnConsultas = c.stock;
        QString campos;
        QString busqueda = QStringLiteral("ANTERIOR");
        LeeCamposConsulta(QString::fromUtf8(c.tabla), campos, busqueda, 4);
        EXPECT_EQ(campos, QString::fromUtf8(c.campos)) << c.nombre;
        EXPECT_EQ(busqueda, QString::fromUtf8(c.busqueda)) << c.nombre;
    }
    // No record: a list given by the caller comes back as it was.
    QString campos = QStringLiteral("A,B");
    QString busqueda;
    LeeCamposConsulta(QStringLiteral("NO_DEFINIDA"), campos, busqueda);
    EXPECT_EQ(campos, "A,B");
    EXPECT_EQ(busqueda, "");
}

TEST_F(CamposDeConsulta, ElStockConDefinicionPropiaAntesDeLaDeArticulos)
{
    Definiciones(Registro("", "STK_MA_ARTICULOS", "|IDARTICULO|DESCRIPCION|")
                 + Registro("ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"));
    QString campos;
    QString busqueda;
    LeeCamposConsulta(QStringLiteral("STK_MA_ARTICULOS"), campos, busqueda);
    EXPECT_EQ(campos, "STK_MA_ARTICULOS.IDARTICULO,STK_MA_ARTICULOS.DESCRIPCION");
    EXPECT_EQ(busqueda, "STK_MA_ARTICULOS.IDARTICULO");
}

TEST_F(CamposDeConsulta, SinArchivoTodasLasColumnas)
{
    gConsulta->gRutaMascaraConsultas = QDir(carpeta_.path()).filePath(QStringLiteral("no_existe.qzv"));
    QString campos;
    QString busqueda = QStringLiteral("ANTERIOR");
    LeeCamposConsulta(QStringLiteral("VT_CLIENTES"), campos, busqueda);
    EXPECT_EQ(campos, "*");
    EXPECT_EQ(busqueda, "");
}

// The built-in tropa definitions go to the program folder's files.
class DefinicionesTropa : public ::testing::Test {
protected:
    void SetUp() override
    {
        gConsulta.Libera();
        Limpia();
    }
    void TearDown() override
    {
        Limpia();
        gConsulta.Libera();
    }
    static QString RutaDefiniciones()
    {
        return archivos::BuscaSinMayusculas(gFunciones->AgregaBarra(archivos::CarpetaPrograma())
                                            + QStringLiteral("CONSULTAS.QZV"));
    }
    static void Limpia()
    {
        QDir().rmdir(RutaDefiniciones());
        QFile::remove(RutaDefiniciones());
        QFile::remove(RutaAnchosConsulta());
    }
};

TEST_F(DefinicionesTropa, AgregaElRegistroYLosAnchosDeLaVista)
{
    // Wherever the service looks for its definitions.
    gConsulta->gRutaMascaraConsultas = QStringLiteral("/no/existe/consultas.qzv");
    AgregaConsultaTropa(QStringLiteral("V_MV_TROPA"));
    EXPECT_EQ(LeeArchivo(RutaDefiniciones()),
              Registro("TROPA", "V_MV_TROPA", "|FechaDte|Dte|IdTropa|Patente|Chofer|NroGuia|CuitVendedor|"));
    EXPECT_EQ(LeeArchivo(RutaAnchosConsulta()), AnchosEsperados("tropa.esperado"));

    AgregaConsultaTropa(QStringLiteral("v_mv_tropa_stock"));
    const QByteArray definiciones = LeeArchivo(RutaDefiniciones());
    ASSERT_EQ(definiciones.size(), 2 * 1202);
    EXPECT_EQ(definiciones.mid(1202),
              Registro("TROPA_STOCK", "v_mv_tropa_stock", "|idTropa|categoria|secuencia|lado|kg|comprador|fecha|idPlanilla|id|"));
    EXPECT_EQ(LeeArchivo(RutaAnchosConsulta()), AnchosEsperados("tropa.esperado") + AnchosEsperados("tropa_stock.esperado"));
}

TEST_F(DefinicionesTropa, CadaLlamadaAgregaOtroRegistroDespuesDeLosDemas)
{
    gConsulta->gRutaMascaraConsultas = gFunciones->AgregaBarra(archivos::CarpetaPrograma()) + QStringLiteral("consultas.qzv");
    CreaArchivoConsultas();
    AgregaConsultaTropa(QStringLiteral("v_mv_tropa"));
    AgregaConsultaTropa(QStringLiteral("V_MV_TROPA"));
    const QByteArray definiciones = LeeArchivo(RutaDefiniciones());
    ASSERT_EQ(definiciones.size(), 13 * 1202);
    const QByteArray campos = "|FechaDte|Dte|IdTropa|Patente|Chofer|NroGuia|CuitVendedor|";
    EXPECT_EQ(definiciones.mid(11 * 1202, 1202), Registro("TROPA", "v_mv_tropa", campos));
    EXPECT_EQ(definiciones.mid(12 * 1202), Registro("TROPA", "V_MV_TROPA", campos));
    // One widths line, in the name of the last call.
    EXPECT_EQ(LeeArchivo(RutaAnchosConsulta()), AnchosEsperados("tropa.esperado"));
    MascaraConsulta leida;
    ASSERT_TRUE(BuscaMascaraConsulta(RutaDefiniciones(), QStringLiteral("V_MV_TROPA"), leida));
    EXPECT_EQ(leida.Tabla.trimmed(), "v_mv_tropa");
}

TEST_F(DefinicionesTropa, OtraVistaOUnArchivoQueNoAbreNoEscribenNada)
{
    AgregaConsultaTropa(QStringLiteral("V_MA_ARTICULOS"));
    EXPECT_FALSE(QFile::exists(RutaDefiniciones()));
    EXPECT_FALSE(QFile::exists(RutaAnchosConsulta()));

    ASSERT_TRUE(QDir().mkpath(RutaDefiniciones()));
    AgregaConsultaTropa(QStringLiteral("V_MV_TROPA"));
    EXPECT_FALSE(QFile::exists(RutaAnchosConsulta()));
}

} // namespace
