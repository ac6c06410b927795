// The trimmed lookups (DatosTabla with UsaTrim, ExisteEnTabla of a text):
// on the embedded database they are read through the column's index, and
// find exactly what "LTRIM(RTRIM(column)) = value" finds, for keys with
// leading blanks (the right-aligned codes), trailing blanks, other letter
// case, blanks inside and punctuation that sorts near the blank.

#include "entorno_datos.h"
#include "support/base_prueba.h"
#include "platform/sql/traductor.h"
#include "support/traza_de_sentencias.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <sqlite3.h>

namespace {

using traza_de_sentencias::capturadas;
using traza_de_sentencias::capturando;

const bool registrado = traza_de_sentencias::TrazaCadaConexion<traza_de_sentencias::Captura>();

class BusquedasRecortadas : public PruebaDatos {
protected:
    void SetUp() override
    {
        PruebaDatos::SetUp();
        ApuntaA(*gDB, base_.nombre());
        gDB->OpenServerADODB(false, 3, {}, false, true);
        ASSERT_TRUE(gDB->gOpenFlag);
        base_.ejecuta(QStringLiteral("CREATE TABLE PRUEBA_R (CODIGO varchar(10) NOT NULL PRIMARY KEY, NOMBRE varchar(40))"));
        int n = 0;
        for (const char* clave : kClaves)
            base_.ejecuta(QStringLiteral("INSERT INTO PRUEBA_R VALUES ('%1', 'fila %2')")
                              .arg(QString::fromUtf8(clave).replace(QLatin1Char('\''), QStringLiteral("''")))
                              .arg(++n));
    }

    // Each trimmed text appears once (letter case and accents apart), so
    // that one row at most answers each value.
    static constexpr const char* kClaves[] = {
        "A1", "  b2", "   1", " 12", "1 2", "x  ", "!x", "  !y", " \"z", "Ña", "   ño", "O'Higgins", " ",
        "  a b ", "0", "  00",
    };

    BasePrueba base_{BasePrueba::Datos::Vacia, QStringLiteral("RECORTE")};
};

TEST_F(BusquedasRecortadas, EncuentranLoMismoQueElTextoRecortado)
{
    QStringList valores;
    for (const char* clave : kClaves) {
        const QString c = QString::fromUtf8(clave);
        valores << c << c.trimmed() << c.trimmed().toLower() << c.trimmed().toUpper() << QStringLiteral(" ") + c + QStringLiteral(" ");
    }
    valores << QStringLiteral("2") << QStringLiteral("12 ") << QStringLiteral("b") << QStringLiteral("a") << QString()
            << QStringLiteral("zz") << QStringLiteral("!") << QStringLiteral("na") << QStringLiteral("x' OR '1'='1");

    int encontrados = 0;
    for (const QString& v : valores) {
        const QString literal = v.trimmed().replace(QLatin1Char('\''), QStringLiteral("''"));
        // The answer of the text as the lookup always wrote it.
        const QStringList esperadas =
            base_.filas(QStringLiteral("SELECT NOMBRE FROM PRUEBA_R WHERE LTRIM(RTRIM(CODIGO)) = '%1'").arg(literal));
        ASSERT_LE(esperadas.size(), 1) << v.toStdString();
        const QString esperada = esperadas.isEmpty() ? QString() : esperadas.first();
        encontrados += esperadas.size();
        EXPECT_EQ(gDB->DatosTabla(QStringLiteral("PRUEBA_R"), v, QStringLiteral("NOMBRE"), QStringLiteral("CODIGO"), 8, {},
                                  true)
                      .toString(),
                  esperada)
            << "[" << v.toStdString() << "]";
        EXPECT_EQ(gDB->ExisteEnTabla(QStringLiteral("PRUEBA_R"), v, QStringLiteral("CODIGO")), !esperadas.isEmpty())
            << "[" << v.toStdString() << "]";
        // With a further condition.
        EXPECT_EQ(gDB->DatosTabla(QStringLiteral("PRUEBA_R"), v, QStringLiteral("NOMBRE"), QStringLiteral("CODIGO"), 8,
                                  QStringLiteral("NOMBRE LIKE 'fila%'"), true)
                      .toString(),
                  esperada)
            << "[" << v.toStdString() << "]";
    }
    EXPECT_GT(encontrados, int(std::size(kClaves)) * 3);
    EXPECT_TRUE(mensajes.mensajes().empty());
}

// A number column looked up as text: its trimmed digits, as before (the
// text form is kept there, where a blank would not be a number).
TEST_F(BusquedasRecortadas, UnaColumnaNumericaSeComparaComoTexto)
{
    base_.ejecuta(QStringLiteral("CREATE TABLE PRUEBA_N (NUMERO int NOT NULL PRIMARY KEY, NOMBRE varchar(40))"));
    base_.ejecuta(QStringLiteral("INSERT INTO PRUEBA_N VALUES (7, 'siete')"));
    base_.ejecuta(QStringLiteral("INSERT INTO PRUEBA_N VALUES (12, 'doce')"));
    for (const QString& v : {QStringLiteral("7"), QStringLiteral(" 12 "), QStringLiteral("07"), QStringLiteral("x"),
                             QString()}) {
        const QStringList esperadas = base_.filas(
            QStringLiteral("SELECT NOMBRE FROM PRUEBA_N WHERE LTRIM(RTRIM(NUMERO)) = '%1'").arg(v.trimmed()));
        EXPECT_EQ(gDB->DatosTabla(QStringLiteral("PRUEBA_N"), v, QStringLiteral("NOMBRE"), QStringLiteral("NUMERO"), 8,
                                  {}, true)
                      .toString(),
                  esperadas.isEmpty() ? QString() : esperadas.first())
            << "[" << v.toStdString() << "]";
        EXPECT_EQ(gDB->ExisteEnTabla(QStringLiteral("PRUEBA_N"), v, QStringLiteral("NUMERO")), !esperadas.isEmpty())
            << "[" << v.toStdString() << "]";
    }
    EXPECT_TRUE(mensajes.mensajes().empty());
}

// The lookup's own text, as the embedded database plans it: the key column's
// index, no scan of the table.
TEST_F(BusquedasRecortadas, LlegaALaFilaPorElIndiceDeLaClave)
{
    for (const QString& v : {QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("zz")}) {
        capturadas.clear();
        capturando = true;
        gDB->DatosTabla(QStringLiteral("PRUEBA_R"), v, QStringLiteral("NOMBRE"), QStringLiteral("CODIGO"), 8, {}, true);
        gDB->ExisteEnTabla(QStringLiteral("PRUEBA_R"), v, QStringLiteral("CODIGO"));
        capturando = false;
        // The lookups themselves (the first one also reads the column's type).
        capturadas = capturadas.filter(QStringLiteral("FROM PRUEBA_R"));
        ASSERT_EQ(capturadas.size(), 2);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("recorte_plan"));
        {
            db.setDatabaseName(base_.ruta());
            ASSERT_TRUE(db.open());
            sqlsrv::RegistraEnSqlite(*static_cast<sqlite3* const*>(db.driver()->handle().constData()));
            for (const QString& sql : capturadas) {
                QSqlQuery q(db);
                ASSERT_TRUE(q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql)) << sql.toStdString();
                int lineas = 0;
                while (q.next()) {
                    ++lineas;
                    EXPECT_FALSE(q.value(3).toString().startsWith(QLatin1String("SCAN ")))
                        << q.value(3).toString().toStdString() << " <- " << sql.toStdString();
                }
                EXPECT_GT(lineas, 0);
            }
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("recorte_plan"));
    }
}

} // namespace
