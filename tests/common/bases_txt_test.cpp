/*
 * Checks the lines that AgregaConexionBases appends to BASES.TXT in the program folder, byte by
 * byte, against expected files kept with the tests. Since the password's ciphertext changes on
 * each call, ConClavesMarcadas first deciphers it, compares it with the plain one and puts a fixed
 * mark in its place; only then can the result be compared with Golden. All tests share that single
 * path, so the fixture deletes the file before and after each one.
 */
#include "common/bases_txt.h"

#include "platform/files/archivos.h"
#include "platform/vexanor/cls_funciones.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <optional>

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Bytes outside the listed characters and the unreserved set print as %XX, so a CR, an LF or a
// Windows-1252 accent shows in a failure message.
static void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toPercentEncoding(" ,#/:<>").constData() << '"'; }

namespace {

// The enciphered password differs on every call, so the expected files hold
// this mark in its place once the test has checked that it deciphers back.
const QByteArray kMarcaClave = "<CLAVE>";

QByteArray Golden(const QString& nombre)
{
    QFile f(QStringLiteral(REPARTO_TEST_DIR "/bases_txt/") + nombre);
    // ADD_FAILURE records the problem without leaving the function, which a fatal assertion could
    // not do in one that returns a value.
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing expected file " << nombre.toStdString();
        return {};
    }
    return f.readAll();
}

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

// The defaults describe a complete non-Oracle connection; a case changes just the fields it is
// about. In the Oracle case puerto carries the second server's name.
struct Conexion {
    QString nombre = QStringLiteral("Central");
    QString dbName = QStringLiteral("EMPRESA");
    QString usuario = QStringLiteral("EMPRESA");
    QString password = QStringLiteral("clave");
    QString servidor = QStringLiteral("srv01");
    QString puerto;
    bool esOracle = false;
};

class BasesTxt : public ::testing::Test {
protected:
    void SetUp() override { Borra(); }
    void TearDown() override { Borra(); }

    static QString Ruta() { return archivos::CarpetaPrograma() + QStringLiteral("/BASES.TXT"); }
    static void Borra()
    {
        const QDir carpeta(archivos::CarpetaPrograma());
        // QDir name filters ignore case unless told otherwise, so this removes BASES.TXT and
        // bases.txt alike.
        for (const QString& nombre : carpeta.entryList({QStringLiteral("bases.txt")}, QDir::Files))
            QFile::remove(carpeta.filePath(nombre));
    }

    // What was appended, with each new line's password checked against the
    // plain one and replaced by the mark.
    static QByteArray ConClavesMarcadas(const QByteArray& antes, const QByteArray& despues,
                                        const QString& password)
    {
        // The earlier content must still be there unchanged at the front; only what follows it is
        // taken apart.
        EXPECT_TRUE(despues.startsWith(antes));
        QByteArray resultado = antes;
        QByteArray agregado = despues.mid(antes.size());
        while (!agregado.isEmpty()) {
            qsizetype fin = agregado.indexOf("\r\n");
            if (fin < 0)
                fin = agregado.size();
            QByteArray linea = agregado.left(fin);
            agregado.remove(0, fin + 2);
            // A new line may begin with a lone CR. It is set aside so that the first field splits
            // off cleanly, and put back below so that the expected file has to show it.
            const bool conCr = linea.startsWith('\r');
            QList<QByteArray> campos = linea.mid(conCr ? 1 : 0).split(',');
            EXPECT_EQ(campos.size(), 5) << linea.constData();
            // A short line has already failed the count above; this guard keeps the index within
            // range. The fields run name, database, user, password, server, so the password is at
            // 3.
            if (campos.size() > 3) {
                // Latin-1 maps each byte to one character, so the ciphertext reaches Desencripta
                // unaltered.
                EXPECT_EQ(gFunciones->Desencripta(QString::fromLatin1(campos[3])), password);
                campos[3] = kMarcaClave;
            }
            resultado += (conCr ? QByteArray("\r") : QByteArray()) + campos.join(',') + "\r\n";
        }
        return resultado;
    }
};

TEST_F(BasesTxt, AgregaLaLineaComoLaLeeElDialogoDeConexion)
{
    struct Caso {
        const char* nombre;
        // An empty array is not the same as nothing: it makes a zero-length file, while nullopt
        // leaves none. Both cases expect the same single record.
        std::optional<QByteArray> antes;  // nothing: no file yet
        Conexion conexion;
        QString esperado;
    };
    Conexion oracle;
    oracle.puerto = QStringLiteral("srv02");
    oracle.esOracle = true;
    Conexion conBlancos;
    conBlancos.nombre = QStringLiteral("  Depósito Ñandú  ");
    conBlancos.dbName = QStringLiteral(" EMPRESA ");
    conBlancos.usuario = QStringLiteral(" sa ");
    // The blanks around the password are part of it: the deciphered text is compared with this
    // untrimmed value, whereas the case expects the other fields trimmed.
    conBlancos.password = QStringLiteral(" clave con blancos ");
    conBlancos.servidor = QStringLiteral("  srv01  ");
    const QByteArray previa = "Viejo,DB,US,cifrada,srv00";
    const Caso casos[] = {
        {"sin archivo se crea", std::nullopt, {}, "un_registro.esperado"},
        {"archivo vacio", QByteArray(""), {}, "un_registro.esperado"},
        {"ultima linea completa", previa + "\r\n", {}, "tras_linea_completa.esperado"},
        {"ultima linea sin fin de linea", previa, {}, "tras_linea_sin_fin.esperado"},
        {"ultimo tramo en blanco", previa + "\r\n   ", {}, "tras_linea_en_blanco.esperado"},
        {"oracle con segundo servidor", std::nullopt, oracle, "oracle_segundo_servidor.esperado"},
        {"blancos recortados y acentos en Windows-1252", std::nullopt, conBlancos,
         "blancos_y_acentos.esperado"},
    };
    for (const Caso& caso : casos) {
        // The cases share one path, so the previous case's file has to go before the next starts.
        Borra();
        if (caso.antes)
            Escribe(Ruta(), *caso.antes);
        const Conexion& c = caso.conexion;
        AgregaConexionBases(c.nombre, c.dbName, c.usuario, c.password, c.servidor, c.puerto, c.esOracle);
        EXPECT_EQ(ConClavesMarcadas(caso.antes.value_or(QByteArray()), Lee(Ruta()), c.password),
                  Golden(caso.esperado))
            << caso.nombre;
    }
}

TEST_F(BasesTxt, LaMismaConexionDosVecesDaDosLineas)
{
    const Conexion c;
    AgregaConexionBases(c.nombre, c.dbName, c.usuario, c.password, c.servidor, c.puerto, c.esOracle);
    AgregaConexionBases(c.nombre, c.dbName, c.usuario, c.password, c.servidor, c.puerto, c.esOracle);
    EXPECT_EQ(ConClavesMarcadas({}, Lee(Ruta()), c.password), Golden(QStringLiteral("dos_veces.esperado")));
}

TEST_F(BasesTxt, AgregaAlArchivoAunqueSuNombreVengaEnMinusculas)
{
    const QString minusculas = archivos::CarpetaPrograma() + QStringLiteral("/bases.txt");
    Escribe(minusculas, "Viejo,DB,US,cifrada,srv00\r\n");
    const Conexion c;
    AgregaConexionBases(c.nombre, c.dbName, c.usuario, c.password, c.servidor, c.puerto, c.esOracle);
    // No second file in capitals may appear beside the existing one. This can hold only where the
    // file system tells letter case apart.
    EXPECT_FALSE(QFile::exists(Ruta()));
    EXPECT_EQ(ConClavesMarcadas("Viejo,DB,US,cifrada,srv00\r\n", Lee(minusculas), c.password),
              Golden(QStringLiteral("tras_linea_completa.esperado")));
}

TEST_F(BasesTxt, LaRutaEsLaCarpetaDelProgramaConBasesTxt)
{
    EXPECT_EQ(archivos::RutaLocal(RutaBasesTxt()), Ruta());
}

} // namespace
