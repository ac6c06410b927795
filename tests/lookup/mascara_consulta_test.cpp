#include "lookup/lib_clscons3.h"
#include "lookup/mascara_consulta.h"

#include "platform/vb/error.h"
#include "platform/vexanor/cls_funciones.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QByteArray Lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Escribe(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A stored record built by hand: each text at its offset, the rest blanks.
QByteArray Registro(const QByteArray& titulo, const QByteArray& tabla, const QByteArray& campos,
                    const QByteArray& condicion = {})
{
    QByteArray r(1202, ' ');
    r.replace(0, titulo.size(), titulo);
    r.replace(100, tabla.size(), tabla);
    r.replace(200, campos.size(), campos);
    r.replace(700, condicion.size(), condicion);
    r[1200] = '\r';
    r[1201] = '\n';
    return r;
}

// Every test gets its own folder and a fresh lookup service.
class ArchivoConsultas : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta_.isValid());
        gConsulta.Libera();
    }
    void TearDown() override { gConsulta.Libera(); }
    QString Ruta(const QString& nombre) const { return QDir(carpeta_.path()).filePath(nombre); }

    QTemporaryDir carpeta_;
};

} // namespace

TEST_F(ArchivoConsultas, NewFileHoldsTheElevenBuiltInDefinitions)
{
    // As the start-up routine names it: program folder, one backslash, lower case.
    gConsulta->gRutaMascaraConsultas = gFunciones->AgregaBarra(carpeta_.path()) + "consultas.qzv";
    CreaArchivoConsultas();

    const QByteArray creado = Lee(Ruta("consultas.qzv"));
    const QByteArray esperado = Lee(QStringLiteral(REPARTO_TEST_DIR "/consultas_nuevo.qzv"));
    ASSERT_EQ(esperado.size(), 13222) << "expected file missing";
    EXPECT_EQ(creado.size(), 13222);
    EXPECT_TRUE(creado == esperado);

    QFile f(Ruta("consultas.qzv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    MascaraConsulta segundo;
    ASSERT_TRUE(LeeMascaraConsulta(f, 2, segundo));
    EXPECT_EQ(TextoLimpioMascara(segundo.Tabla), "VT_CLIENTES");
    EXPECT_EQ(TextoLimpioMascara(segundo.Campos), "|RAZON_SOCIAL|CODIGO|CONTACTO|");
    EXPECT_EQ(segundo.FinDeLinea, "\r\n");
    MascaraConsulta ninguno;
    EXPECT_FALSE(LeeMascaraConsulta(f, 12, ninguno));
}

TEST_F(ArchivoConsultas, UpperAndLowerCaseNamesReachTheSameFile)
{
    gConsulta->gRutaMascaraConsultas = Ruta("consultas.qzv");
    CreaArchivoConsultas();

    MascaraConsulta encontrada;
    EXPECT_TRUE(BuscaMascaraConsulta(Ruta("CONSULTAS.QZV"), "V_TA_DEPOSITO", encontrada));
    EXPECT_EQ(QDir(carpeta_.path()).entryList(QDir::Files), QStringList{"consultas.qzv"});
}

TEST_F(ArchivoConsultas, CreatingAgainAppendsAfterTheLastWholeRecord)
{
    // One record and a partial tail: the new records start at the boundary.
    Escribe(Ruta("CONSULTAS.QZV"),
            Registro("PROPIA", "MI_TABLA", "|A|B|") + QByteArray(500, 'x'));
    gConsulta->gRutaMascaraConsultas = Ruta("CONSULTAS.QZV");
    CreaArchivoConsultas();

    const QByteArray bytes = Lee(Ruta("CONSULTAS.QZV"));
    const QByteArray esperado = Lee(QStringLiteral(REPARTO_TEST_DIR "/consultas_nuevo.qzv"));
    EXPECT_EQ(bytes.size(), 12 * 1202);
    EXPECT_TRUE(bytes.left(1202) == Registro("PROPIA", "MI_TABLA", "|A|B|"));
    EXPECT_TRUE(bytes.mid(1202) == esperado);
}

TEST_F(ArchivoConsultas, AFileThatCannotBeMadeRaisesAnError)
{
    gConsulta->gRutaMascaraConsultas = Ruta("no_existe/consultas.qzv");
    try {
        CreaArchivoConsultas();
        FAIL() << "no error";
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.Number, 75);
    }
}

TEST_F(ArchivoConsultas, RecordLayout)
{
    MascaraConsulta r;
    r.Titulo = "Año";
    r.Tabla = "V_TA_Tareas  ";
    r.Campos = QString(600, u'c');  // longer than its field: cut
    r.Condicion = "Dada_De_Baja = 0";
    const QByteArray bytes = r.Bytes();

    EXPECT_EQ(bytes.size(), 1202);
    EXPECT_TRUE(bytes.left(4) == QByteArray("A\xF1o ", 4));
    EXPECT_TRUE(bytes.mid(100, 100) == QByteArray("V_TA_Tareas").leftJustified(100, ' '));
    EXPECT_TRUE(bytes.mid(200, 500) == QByteArray(500, 'c'));
    EXPECT_TRUE(bytes.mid(700, 500) == QByteArray("Dada_De_Baja = 0").leftJustified(500, ' '));
    EXPECT_TRUE(bytes.right(2) == "\r\n");

    const MascaraConsulta leida = MascaraConsulta::DesdeBytes(bytes);
    EXPECT_EQ(leida.Titulo, QString("Año").leftJustified(100, u' '));
    EXPECT_EQ(leida.Tabla.size(), 100);
    EXPECT_EQ(leida.Campos, QString(500, u'c'));
    EXPECT_EQ(TextoLimpioMascara(leida.Condicion), "Dada_De_Baja = 0");
    EXPECT_EQ(leida.FinDeLinea, "\r\n");
}

TEST_F(ArchivoConsultas, FindingTheRecordOfATable)
{
    QByteArray nulos = QByteArray("V_MA_ARTICULOS") + QByteArray(2, '\0') + QByteArray(1, '\xFF');
    Escribe(Ruta("CONSULTAS.QZV"),
            Registro("CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|")
                + Registro("OTROS", "vt_clientes", "|CODIGO|")
                + Registro("ARTICULOS", nulos, "|DESCRIPCION|IDARTICULO|")
                + Registro("TAREAS", "V_TA_Tareas", "|Descripcion|IdTarea|", "ACTIVA = 1"));

    struct Caso {
        const char* nombre;
        const char* tabla;
        bool existe;
        const char* campos;
    };
    const Caso casos[] = {
        {"the first of two records wins", "VT_CLIENTES", true, "|RAZON_SOCIAL|"},
        {"case and blanks ignored", "  v_ta_tareas ", true, "|Descripcion|IdTarea|"},
        {"NUL and character 255 removed", "V_MA_ARTICULOS", true, "|DESCRIPCION|IDARTICULO|"},
        {"no record", "V_TA_DEPOSITO", false, ""},
    };
    for (const Caso& c : casos) {
        MascaraConsulta m;
        EXPECT_EQ(BuscaMascaraConsulta(Ruta("CONSULTAS.QZV"), c.tabla, m), c.existe) << c.nombre;
        EXPECT_EQ(TextoLimpioMascara(m.Campos), c.campos) << c.nombre;
    }
    MascaraConsulta tareas;
    ASSERT_TRUE(BuscaMascaraConsulta(Ruta("CONSULTAS.QZV"), "V_TA_TAREAS", tareas));
    EXPECT_EQ(TextoLimpioMascara(tareas.Condicion), "ACTIVA = 1");

    MascaraConsulta m;
    EXPECT_FALSE(BuscaMascaraConsulta(Ruta("OTRO.QZV"), "VT_CLIENTES", m));
}

TEST_F(ArchivoConsultas, SharedServiceIsMadeOnFirstUse)
{
    EXPECT_FALSE(gConsulta.Creada());
    EXPECT_FALSE(gConsulta->gUsarMascarasConsultas);
    EXPECT_TRUE(gConsulta->gConnString.isEmpty());
    EXPECT_TRUE(gConsulta->gRutaMascaraConsultas.isEmpty());
    gConsulta->gConnString = "Provider=SQLOLEDB";
    EXPECT_TRUE(gConsulta.Creada());
    EXPECT_EQ(gConsulta->gConnString, "Provider=SQLOLEDB");
}
