#include "entorno_impresion.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

struct CasoBanda {
    int lineas;
    const char* tipos;
};

void PrintTo(const CasoBanda& c, std::ostream* os) { *os << c.lineas; }

class BandaSeccion : public PruebaImpresion, public ::testing::WithParamInterface<CasoBanda> {};

} // namespace

TEST_P(BandaSeccion, PoneElTituloEnLaMitad)
{
    GeneradorImpresion g;
    g.TC = QStringLiteral("FC");
    g.Sucursal = QStringLiteral("0001");
    g.Numero = QStringLiteral("00000055");
    g.Letra = QStringLiteral("A");
    g.IdComplemento = QStringLiteral("0");
    g.Seccion = QStringLiteral("Otros Conceptos - Observaciones - Comentarios");
    g.LineasTitulo = GetParam().lineas;
    ASSERT_TRUE(g.AgregaTituloSeccion());
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT TIPO FROM AUX_MV_CPTE ORDER BY ID")).join(QLatin1Char(',')),
              QString::fromLatin1(GetParam().tipos));
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT SECCION FROM AUX_MV_CPTE WHERE TIPO = 'M'")).toString(), g.Seccion);
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE TIPO = '3' AND SECCION IS NULL")).toLong(),
              long(QString::fromLatin1(GetParam().tipos).count(u'3')));
}

INSTANTIATE_TEST_SUITE_P(Lineas, BandaSeccion,
                         ::testing::Values(CasoBanda{3, "3,M,3"}, CasoBanda{2, "3,M"}, CasoBanda{4, "3,3,M,3"},
                                           CasoBanda{1, "M"}, CasoBanda{0, "M"}, CasoBanda{-1, "M"}));

TEST_F(PruebaImpresion, LaFacturaDemoDaSuEncabezadoYSuFilaQR)
{
    base_->ejecuta(QStringLiteral("INSERT INTO AUX_MV_CPTE (USUARIO, TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO) "
                                  "VALUES ('otra|ana', 'FC', '000100000055A', '0', '')"));
    QString tc = QStringLiteral("FC");
    const ResultadoImpresion r = Imprime(tc, kFactura);
    ASSERT_TRUE(r.Hecho) << r.Paso.toStdString() << ": " << r.Descripcion.toStdString();
    EXPECT_EQ(tc, QStringLiteral("FC"));
    EXPECT_EQ(Filas(), Dorado("factura_55.txt"));
    EXPECT_EQ(FilasQR(), QStringList{QStringLiteral("CAJA1|JUAN\tFC\t000100000055A\tIZ")});
    ASSERT_EQ(r.Imagenes.size(), 1u);
    EXPECT_TRUE(r.Imagenes[0].AFIP.endsWith(QStringLiteral("/ARCA.PNG"))) << r.Imagenes[0].AFIP.toStdString();
    EXPECT_TRUE(r.Imagenes[0].Logo.endsWith(QStringLiteral("logo.jpg")));
    // The QR's picture lives in the row; its file is not left behind.
    EXPECT_FALSE(r.Imagenes[0].QR.isEmpty());
    EXPECT_FALSE(QFile::exists(r.Imagenes[0].QR));
    EXPECT_TRUE(base_->valor(QStringLiteral("SELECT QR_AFIP FROM AUX_MV_CPTEQR")).toBytes().startsWith("\x89PNG"));

    // A second print replaces the first: one set of rows, one QR row.
    ASSERT_TRUE(Imprime(tc, kFactura).Hecho);
    EXPECT_EQ(Filas(), Dorado("factura_55.txt"));
    EXPECT_EQ(FilasQR().size(), 1);
}

TEST_F(PruebaImpresion, ElLogoDeLaAutoridadSigueLaFechaDeInicio)
{
    base_->ejecuta(QStringLiteral("DELETE TA_CONFIGURACION WHERE CLAVE = 'cfgFechaInicioeFacARCA'"));
    base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET FECHA = '2024-11-30' WHERE IDCOMPROBANTE = '000100000055A'"));
    QString tc = QStringLiteral("FC");
    ResultadoImpresion r = Imprime(tc, kFactura);
    ASSERT_TRUE(r.Hecho);
    EXPECT_TRUE(r.Imagenes.at(0).AFIP.endsWith(QStringLiteral("/AFIP.PNG")));
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT VALOR, GRUPO FROM TA_CONFIGURACION WHERE CLAVE = 'cfgFechaInicioeFacARCA'")),
              QStringList{QStringLiteral("01/12/2024\tDATOS")});

    base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET FECHA = '2024-12-01' WHERE IDCOMPROBANTE = '000100000055A'"));
    r = Imprime(tc, kFactura);
    EXPECT_TRUE(r.Imagenes.at(0).AFIP.endsWith(QStringLiteral("/ARCA.PNG")));
}

// The start date is read as a person writes a day/month/year date; a value
// that is no date keeps the old logo and goes to the error log once.
TEST_F(PruebaImpresion, LaFechaDelLogoNuevoSeLeeComoLaEscribeUnaPersona)
{
    QTemporaryDir carpetaLog;
    qputenv("REPARTO_TEMP", (carpetaLog.path() + QStringLiteral("/")).toLocal8Bit());
    const struct {
        const char* valor;
        const char* diaAnterior;  // the logo of a document dated 30/11/2024
        const char* dia;          // and of one dated 01/12/2024
    } casos[] = {{"01/12/2024", "AFIP.PNG", "ARCA.PNG"},
                 {"1/12/2024", "AFIP.PNG", "ARCA.PNG"},
                 {"1-12-2024", "AFIP.PNG", "ARCA.PNG"},
                 {"diciembre 2024", "AFIP.PNG", "AFIP.PNG"},
                 {"10:30", "AFIP.PNG", "AFIP.PNG"}};
    for (const auto& c : casos) {
        base_->ejecuta(QStringLiteral("DELETE TA_CONFIGURACION WHERE CLAVE = 'cfgFechaInicioeFacARCA'"));
        base_->ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) "
                                      "VALUES ('cfgFechaInicioeFacARCA', 'DATOS', '")
                       + QString::fromLatin1(c.valor) + QStringLiteral("', '', 0)"));
        for (const char* fecha : {"2024-11-30", "2024-12-01", "2024-11-30"}) {
            base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET FECHA = '") + QString::fromLatin1(fecha)
                           + QStringLiteral("' WHERE IDCOMPROBANTE = '000100000055A'"));
            QString tc = QStringLiteral("FC");
            const ResultadoImpresion r = Imprime(tc, kFactura);
            ASSERT_TRUE(r.Hecho);
            const char* logo = QByteArray(fecha) == "2024-12-01" ? c.dia : c.diaAnterior;
            EXPECT_TRUE(r.Imagenes.at(0).AFIP.endsWith(QLatin1Char('/') + QString::fromLatin1(logo)))
                << c.valor << " " << fecha << ": " << r.Imagenes.at(0).AFIP.toStdString();
        }
    }
    QFile log(QDir(carpetaLog.path()).filePath(QStringLiteral("QZERR.LOG")));
    QStringList lineas;
    if (log.open(QIODevice::ReadOnly))
        lineas = QString::fromLatin1(log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    qunsetenv("REPARTO_TEMP");
    ASSERT_EQ(lineas.size(), 2) << lineas.join(u'\n').toStdString();
    EXPECT_TRUE(lineas[0].contains(QStringLiteral("Rutina: - AgregaImagenesQR Mensaje La fecha de cfgFechaInicioeFacARCA no es valida: diciembre 2024")))
        << lineas[0].toStdString();
    EXPECT_TRUE(lineas[1].contains(QStringLiteral("La fecha de cfgFechaInicioeFacARCA no es valida: 10:30")))
        << lineas[1].toStdString();
}

TEST_F(PruebaImpresion, SinLogoLegibleNoSeMuestra)
{
    QFile::remove(QDir(archivos::CarpetaPrograma()).filePath(QStringLiteral("IMAGENES/logo.jpg")));
    QString tc = QStringLiteral("FC");
    const ResultadoImpresion r = Imprime(tc, kFactura);
    ASSERT_TRUE(r.Hecho);
    EXPECT_EQ(r.Imagenes.at(0).MuestraLogo, QStringLiteral("NO"));
    EXPECT_TRUE(r.Imagenes.at(0).Logo.isEmpty());
    EXPECT_EQ(FilasQR(), QStringList{QStringLiteral("CAJA1|JUAN\tFC\t000100000055A\tNO")});
}

TEST_F(PruebaImpresion, ElQRDeUnaMonedaExtranjeraLlevaLaCotizacionDelDia)
{
    QString tc = QStringLiteral("FC");
    ResultadoImpresion r = Imprime(tc, kDolares);
    ASSERT_TRUE(r.Hecho);
    const QByteArray leido = QRGuardado(kDolares);
    const QByteArray prefijo = ZuQR::kPrefijoContenido.toUtf8();
    ASSERT_TRUE(leido.startsWith(prefijo)) << leido.constData();
    EXPECT_EQ(QByteArray::fromBase64(leido.mid(prefijo.size())) + '\n', Dorado("qr_dolares.json"));

    // Without a rate row of the day the rate is 1.
    base_->ejecuta(QStringLiteral("DELETE TA_COTIZACION"));
    r = Imprime(tc, kDolares);
    ASSERT_TRUE(r.Hecho);
    EXPECT_TRUE(QByteArray::fromBase64(QRGuardado(kDolares).mid(prefijo.size())).contains("\"moneda\":\"DOL\",\"ctz\":1,"));
}

TEST_F(PruebaImpresion, LaMonedaExtranjeraDiceSuNombreEnLetras)
{
    GeneradorImpresion g;
    g.TC = QStringLiteral("FC");
    ASSERT_TRUE(g.Abre({}, QStringLiteral("SELECT * FROM V_MV_CPTE WHERE IDCOMPROBANTE = '000100000056A'"), g.Documento));
    g.ValoresDocumento();
    EXPECT_EQ(g.ImporteLetras, QStringLiteral("doscientos cincuenta Dolares con 00/100"));
    EXPECT_EQ(g.Moneda, QStringLiteral("2"));
    EXPECT_TRUE(g.CAE.isEmpty());
    ASSERT_TRUE(g.Abre({}, QStringLiteral("SELECT * FROM V_MV_CPTE WHERE IDCOMPROBANTE = '000100000055A'"), g.Documento));
    g.ValoresDocumento();
    EXPECT_EQ(g.ImporteLetras, QStringLiteral("mil quinientos Pesos con 50/100"));
    EXPECT_EQ(g.CAE, QStringLiteral("74123456789012"));
    EXPECT_EQ(g.CondicionCpte,
              QStringLiteral(" WHERE TC = 'FC' AND IDCOMPROBANTE = '000100000055A' AND IDCOMPLEMENTO = 0"));
}

TEST_F(PruebaImpresion, UnaFallaDelQRDejaVaciasSusImagenesSoloEnEseComprobante)
{
    ZuQR::fijaFalla([](const ZuQR::DatosQR& d) { return d[5].toLong() == 56; });
    QString tc = QStringLiteral("FC");
    const ResultadoImpresion r = GeneraAuxiliarComprobantes(tc, QStringLiteral("0001"), QStringLiteral("00000055"),
                                                            QStringLiteral("A"), QStringLiteral("0"), 3,
                                                            QStringLiteral("0001"), QStringLiteral("00000056"),
                                                            QStringLiteral("A"), QStringLiteral("0"), {}, {}, {}, false);
    ASSERT_TRUE(r.Hecho);
    ASSERT_EQ(r.Imagenes.size(), 2u);
    EXPECT_FALSE(r.Imagenes[0].QR.isEmpty());
    EXPECT_FALSE(r.Imagenes[0].AFIP.isEmpty());
    EXPECT_EQ(r.Imagenes[1].IdComprobante, kDolares);
    EXPECT_TRUE(r.Imagenes[1].QR.isEmpty());
    EXPECT_TRUE(r.Imagenes[1].AFIP.isEmpty());
    EXPECT_FALSE(r.Imagenes[1].Logo.isEmpty());
}

namespace {

struct CasoLista {
    const char* nombre;
    const char* tc;
    const char* ids;  // "55", "56" stand for the demo invoices' ids; "RM" for a delivery note's
    bool hecho;
    const char* tcFinal;
    int filasEstacion;  // rows of this workstation afterwards: the demo invoice 55 writes 7, 56 one
};

void PrintTo(const CasoLista& c, std::ostream* os) { *os << c.nombre; }

class ListaIds : public PruebaImpresion, public ::testing::WithParamInterface<CasoLista> {};

} // namespace

TEST_P(ListaIds, TomaElTipoDeLosComprobantes)
{
    base_->ejecuta(QStringLiteral("INSERT INTO AUX_MV_CPTE (USUARIO, TC, IDCOMPROBANTE, TIPO) VALUES ('caja1|juan', 'X', 'previa', '')"));
    const CasoLista& c = GetParam();
    QString ids = QString::fromLatin1(c.ids);
    ids.replace(QStringLiteral("55"), IdDe(kFactura))
        .replace(QStringLiteral("56"), IdDe(kDolares))
        .replace(QStringLiteral("RM"), IdDe(QStringLiteral("000100001234R")));
    QString tc = QString::fromLatin1(c.tc);
    const ResultadoImpresion r = PorIds(tc, ids);
    EXPECT_EQ(r.Hecho, c.hecho) << r.Descripcion.toStdString();
    EXPECT_EQ(tc, QString::fromLatin1(c.tcFinal));
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE USUARIO = 'caja1|juan'")).toLong(),
              c.filasEstacion);
    if (c.hecho)
        EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE TC <> 'FC'")).toLong(), 0);
    else
        EXPECT_TRUE(r.Sentencia.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Casos, ListaIds,
                         ::testing::Values(CasoLista{"TodoConUnId", "Todo", "55", true, "FC", 7},
                                           CasoLista{"TodoConDosDeUnTipo", "Todo", "55,56", true, "FC", 8},
                                           CasoLista{"TodoConDosTipos", "Todo", "55, RM", false, "Todo", 1},
                                           CasoLista{"ListaConSQL", "FC", "1) OR (1=1", false, "FC", 1}),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

TEST_F(PruebaImpresion, UnInsertRechazadoDetieneLaImpresionYDiceLaCausa)
{
    base_->ejecuta(QStringLiteral("ALTER TABLE AUX_MV_CPTE DROP COLUMN Encabezado"));
    QString tc = QStringLiteral("FC");
    const ResultadoImpresion r = Imprime(tc, kFactura);
    EXPECT_FALSE(r.Hecho);
    EXPECT_EQ(r.Paso, QStringLiteral("AgregaFilaEncabezado"));
    EXPECT_TRUE(r.Sentencia.startsWith(QStringLiteral("INSERT INTO Aux_MV_Cpte"))) << r.Sentencia.toStdString();
    EXPECT_TRUE(r.Descripcion.contains(QStringLiteral("Encabezado"), Qt::CaseInsensitive)) << r.Descripcion.toStdString();
    EXPECT_TRUE(FilasQR().isEmpty());
}
