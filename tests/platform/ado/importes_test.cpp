// Amounts and divisions on the embedded database behave as on SQL Server:
// money and decimal values rounded half away from zero on their decimal
// text, exact sums of money, and a division by zero that fails (8134).

#include "platform/ado/base_embebida.h"
#include "platform/ado/recordset.h"
#include "platform/sql/ext/funciones_sqlsrv.h"
#include "platform/vb/error.h"
#include "support/base_prueba.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct CasoBd {
    const char* nombre;
    const char* guion;    // run after the table IMPORTES is made
    const char* salida;   // standard output
    int codigo;           // exit status
    const char* errores;  // start of standard error
    const char* filas;    // IMPORTES' row count after the run
};

void PrintTo(const CasoBd& c, std::ostream* os) { *os << c.nombre; }

QString Corre(const QString& ruta, const QString& guion, int* codigo = nullptr, QString* errores = nullptr)
{
    QProcess p;
    p.start(QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../../tools/reparto-bd/reparto-bd"))),
            {QStringLiteral("sql"), ruta});
    p.waitForStarted(10000);
    p.write(guion.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(60000);
    if (codigo)
        *codigo = p.exitCode();
    if (errores)
        *errores = QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

class ImportesRepartoBd : public ::testing::TestWithParam<CasoBd> {};

TEST_P(ImportesRepartoBd, ComoEnSqlServer)
{
    const CasoBd& c = GetParam();
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("IMPORTES.db"));
    ado::CreaBaseEmbebida(ruta, QStringLiteral(REPARTO_SOURCE_DIR "/db"), true);
    int codigo = -1;
    Corre(ruta, QStringLiteral("CREATE TABLE IMPORTES (Importe money NULL, Entero decimal(10,0) NULL, Numero int NULL)"), &codigo);
    ASSERT_EQ(codigo, 0);
    QString errores;
    EXPECT_EQ(Corre(ruta, QString::fromUtf8(c.guion), &codigo, &errores), QString::fromUtf8(c.salida));
    EXPECT_EQ(codigo, c.codigo);
    if (*c.errores)
        EXPECT_TRUE(errores.startsWith(QString::fromUtf8(c.errores))) << errores.toStdString();
    else
        EXPECT_TRUE(errores.isEmpty()) << errores.toStdString();
    EXPECT_EQ(Corre(ruta, QStringLiteral("SELECT COUNT(*) FROM IMPORTES")), QString::fromUtf8(c.filas) + QLatin1Char('\n'));
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, ImportesRepartoBd,
    ::testing::Values(
        CasoBd{"DineroRedondeaLaMitadLejosDeCero", "INSERT INTO IMPORTES (Importe) VALUES (10.12345)\nSELECT Importe FROM IMPORTES",
               "10.1235\n", 0, "", "1"},
        CasoBd{"DineroNegativoTambien", "INSERT INTO IMPORTES (Importe) VALUES (-10.12345)\nSELECT Importe FROM IMPORTES",
               "-10.1235\n", 0, "", "1"},
        CasoBd{"DecimalSinDecimalesRedondea", "INSERT INTO IMPORTES (Entero) VALUES (2.5)\nSELECT Entero FROM IMPORTES", "3\n",
               0, "", "1"},
        CasoBd{"ModificarTambienRedondea",
               "INSERT INTO IMPORTES (Importe, Entero) VALUES (1, 1)\nUPDATE IMPORTES SET Importe = '0.00005', Entero = -2.5\n"
               "SELECT Importe, Entero FROM IMPORTES",
               "0.0001\t-3\n", 0, "", "1"},
        CasoBd{"CastYConvert",
               "SELECT CAST(10.12345 AS money), CONVERT(money, '-10.12345'), CAST(2.5 AS decimal(10,0)), "
               "CONVERT(decimal(10,2), 1.005)",
               "10.1235\t-10.1235\t3\t1.01\n", 0, "", "0"},
        CasoBd{"SumaExactaDeDinero",
               "INSERT INTO IMPORTES (Importe) VALUES (0.1)\nINSERT INTO IMPORTES (Importe) VALUES (0.2)\n"
               "INSERT INTO IMPORTES (Importe) VALUES (922337203685.4775)\nSELECT SUM(Importe) FROM IMPORTES",
               "922337203685.7775\n", 0, "", "3"},
        CasoBd{"DivisionPorCero", "INSERT INTO IMPORTES (Numero) SELECT 1/0", "", 1,
               "error 8134: Divide by zero error encountered.", "0"},
        CasoBd{"RestoPorCero", "INSERT INTO IMPORTES (Numero) VALUES (5 % 0)", "", 1,
               "error 8134: Divide by zero error encountered.", "0"},
        CasoBd{"ConsultaConDivisionPorCero", "SELECT 1/0", "", 1, "error 8134: ", "0"},
        CasoBd{"DivisorDeUnaFilaEnCero",
               "INSERT INTO IMPORTES (Importe, Numero) VALUES (10, 2)\nINSERT INTO IMPORTES (Importe, Numero) VALUES (10, 0)\n"
               "GO\nUPDATE IMPORTES SET Entero = Importe / Numero",
               "", 1, "error 8134: ", "2"},
        CasoBd{"DivisionEnteraYDecimal", "SELECT 7 / 2, 7 % 2, 7.0 / 2, 1 / 0.5", "3\t1\t3.5\t2\n", 0, "", "0"}),
    [](const ::testing::TestParamInfo<CasoBd>& i) { return std::string(i.param.nombre); });

TEST(Importes, UnaFilaConDivisionPorCeroNoDejaNadaEscrito)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE PRECIOS (Importe money NULL, Cantidad int NULL, Unitario money NULL)"));
    base.ejecuta(QStringLiteral("INSERT INTO PRECIOS (Importe, Cantidad) VALUES (10, 2)\n"
                                "INSERT INTO PRECIOS (Importe, Cantidad) VALUES (10, 0)"));
    try {
        base.conexion().Execute(QStringLiteral("UPDATE PRECIOS SET Unitario = Importe / Cantidad"));
        FAIL() << "dividió por cero";
    } catch (const vb::ErrorVB&) {
        ASSERT_GE(base.conexion().Errors().Count(), 1);
        EXPECT_EQ(base.conexion().Errors().Item(0).NativeError, 8134);
    }
    EXPECT_EQ(base.filas(QStringLiteral("SELECT COUNT(*) FROM PRECIOS WHERE Unitario IS NOT NULL")), QStringList{QStringLiteral("0")});
}

TEST(Importes, SumaYPromedioDeDineroSeLeenComoMoneda)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE COBROS (Id int NULL, Importe money NULL, Cotizacion float NULL)"));
    base.ejecuta(QStringLiteral("INSERT INTO COBROS VALUES (1, 0.1, 0.1)\nINSERT INTO COBROS VALUES (2, 0.2, 0.2)\n"
                                "INSERT INTO COBROS VALUES (2, 549755813887.7999, 1)"));
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT SUM(c.Importe) AS Total, ISNULL(AVG(Importe), 0) Promedio, SUM(Cotizacion), Id "
                           "FROM COBROS AS c with(nolock) GROUP BY Id ORDER BY Id"),
            base.conexion());
    EXPECT_EQ(rs.Fields(0).Type(), ado::adCurrency);
    EXPECT_EQ(rs.Fields(1).Type(), ado::adCurrency);
    rs.MoveLast();
    // Amounts are exact below 2^39: this sum is the largest amount below it.
    EXPECT_EQ(rs.Fields(0).Value().toMoneda(), vb::Moneda::fromRaw(5497558138879999));
    EXPECT_EQ(rs.Fields(1).Value().toMoneda(), vb::Moneda::fromRaw(2748779069440000));
    EXPECT_EQ(base.valor(QStringLiteral("SELECT Importe FROM COBROS WHERE Id = 2 AND Importe > 1")).toMoneda(),
              vb::Moneda::fromRaw(5497558138877999));
}

TEST(Importes, UnaColumnaDeDineroSePuedeQuitar)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE GASTOS (Id int NULL, Importe money NULL, Fecha datetime NULL)"));
    base.ejecuta(QStringLiteral("ALTER TABLE GASTOS DROP COLUMN Importe, Fecha"));
    base.ejecuta(QStringLiteral("ALTER TABLE GASTOS ADD Neto decimal(12, 2) NULL"));
    base.ejecuta(QStringLiteral("INSERT INTO GASTOS (Id, Neto) VALUES (1, 1.235)"));
    EXPECT_EQ(base.filas(QStringLiteral("SELECT * FROM GASTOS")), QStringList{QStringLiteral("1\t1.24")});
}

struct CasoEscala {
    const char* texto;
    int escala;
    long long esperado;
};

TEST(Importes, EscalaDecimalSobreElTexto)
{
    const CasoEscala casos[] = {
        {"10.12345", 4, 101235}, {"-10.12345", 4, -101235}, {"2.5", 0, 3},     {"-2.5", 0, -3},
        {" 0.00005 ", 4, 1},     {"1.23449999", 4, 12345},  {"1e-5", 4, 0},    {"5e-5", 4, 1},
        {"12.", 2, 1200},        {".5", 0, 1},              {"0", 4, 0},       {"1.5E2", 0, 150},
    };
    for (const CasoEscala& c : casos) {
        std::int64_t r = 0;
        EXPECT_TRUE(sqlsrv::EscalaDecimal(c.texto, std::strlen(c.texto), c.escala, r)) << c.texto;
        EXPECT_EQ(r, c.esperado) << c.texto;
    }
    std::int64_t r = 0;
    for (const char* malo : {"", "abc", "1.2.3", "1e", "99999999999999999999"})
        EXPECT_FALSE(sqlsrv::EscalaDecimal(malo, std::strlen(malo), 4, r)) << malo;
    EXPECT_TRUE(sqlsrv::EscalaDecimal(922337203685.4775, 4, r));
    EXPECT_EQ(r, 9223372036854775);
}

}  // namespace

TEST(Importes, UnaColumnaSeEnsanchaConservandoSusValores)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE NOTAS (Id int NULL, Texto varchar(5) NULL, Importe money NULL)"));
    base.ejecuta(QStringLiteral("INSERT INTO NOTAS VALUES (1, 'corto', 1.5)"));
    base.ejecuta(QStringLiteral("ALTER TABLE NOTAS ALTER COLUMN Texto varchar(max) NULL"));
    base.ejecuta(QStringLiteral("ALTER TABLE NOTAS ALTER COLUMN Importe decimal(12, 2) NULL"));
    base.ejecuta(QStringLiteral("INSERT INTO NOTAS (Id, Texto, Importe) VALUES (2, 'un texto bastante mas largo', 2.345)"));
    EXPECT_EQ(base.filas(QStringLiteral("SELECT Id, Texto, Importe FROM NOTAS ORDER BY Id")),
              (QStringList{QStringLiteral("1\tcorto\t1.5"), QStringLiteral("2\tun texto bastante mas largo\t2.35")}));
}

TEST(Importes, UnaColumnaBinariaGuardaYDevuelveBytes)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE IMAGENES (Id int IDENTITY(1,1) NOT NULL PRIMARY KEY, Datos varbinary(max) NULL)"));
    const QByteArray datos("\x89PNG\r\n\0\xff", 8);
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT TOP 0 * FROM IMAGENES"), base.conexion(), ado::adOpenDynamic, ado::adLockOptimistic);
    rs.AddNew();
    rs["Datos"].AppendChunk(datos.left(3));
    rs["Datos"].AppendChunk(datos.mid(3));
    rs.Update();
    rs.AddNew();
    rs["Datos"] = vb::Variant(QByteArray());
    rs.Update();
    rs.Close();
    rs.Open(QStringLiteral("SELECT Datos FROM IMAGENES ORDER BY Id"), base.conexion());
    EXPECT_EQ(rs["Datos"].Value().tipo(), vb::Variant::Tipo::Bytes);
    EXPECT_EQ(rs["Datos"].Value().toBytes(), datos);
    rs.MoveNext();
    EXPECT_EQ(rs["Datos"].Value().toBytes(), QByteArray());
    rs.Close();

    // A report reads the column under an alias, through a join or inside an
    // expression: still the bytes, as ADO gives a byte array.
    for (const char* consulta : {"SELECT I.Datos AS FOTO FROM IMAGENES I WHERE I.Id = 1",
                                 "SELECT J.Datos AS FOTO FROM IMAGENES I LEFT JOIN IMAGENES J ON J.Id = I.Id WHERE I.Id = 1",
                                 "SELECT CASE WHEN I.Id = 1 THEN I.Datos END AS FOTO FROM IMAGENES I WHERE I.Id = 1"}) {
        rs.Open(QString::fromLatin1(consulta), base.conexion());
        EXPECT_EQ(rs["FOTO"].Value().tipo(), vb::Variant::Tipo::Bytes) << consulta;
        EXPECT_EQ(rs["FOTO"].Value().toBytes(), datos) << consulta;
        rs.Close();
    }
}
