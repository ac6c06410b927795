// A schema built through the ADO layer ends as SQLite itself would leave it,
// although a column added to, changed in or dropped from an empty table makes
// the table again and the column triggers inside a transaction wait until
// rows are written.

#include "platform/ado/base_embebida.h"
#include "platform/ado/connection.h"
#include "platform/ado/esquema_rapido.h"
#include "platform/ado/recordset.h"
#include "platform/sql/ext/funciones_sqlsrv.h"
#include "platform/sql/traductor.h"
#include "platform/vb/error.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <span>
#include <sqlite3.h>

namespace {

const char* const kEsquema[] = {
    "CREATE TABLE CLIENTES (Id int NOT NULL PRIMARY KEY, Nombre varchar(20) NULL, Codigo varchar(10) NOT NULL, "
    "CONSTRAINT UQ_CLIENTES UNIQUE (Codigo))",
    "CREATE INDEX IX_CLIENTES_NOMBRE ON CLIENTES (Nombre)",
    "ALTER TABLE CLIENTES ADD Saldo money NULL",
    "ALTER TABLE CLIENTES ADD Alta datetime NULL, Activo bit NOT NULL DEFAULT 1",
    // The table named in another letter case: its triggers are the same.
    "ALTER TABLE clientes ADD Zona varchar(4) NULL",
    "CREATE VIEW V_CLIENTES AS SELECT Nombre, Saldo FROM CLIENTES",
    "CREATE TABLE NUMEROS (Id int IDENTITY(1,1) NOT NULL, Valor decimal(10,2) NULL)",
    "ALTER TABLE NUMEROS ADD Nota varchar(30) NULL DEFAULT 'SIN NOTA'",
};

// Every object of the database as SQLite keeps it, in name order.
QStringList Objetos(sqlite3* db)
{
    QStringList r;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList columnas;
        for (int i = 0; i < 4; ++i)
            columnas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
        r << columnas.join(QLatin1Char('|'));
    }
    sqlite3_finalize(st);
    return r;
}

// Columns changed and dropped in an empty table with an index and a view;
// the view's text also holds a dropped column's name (SQLite's own ALTER).
const char* const kCambios[] = {
    "CREATE TABLE PEDIDOS (Id int IDENTITY(1,1) NOT NULL, Fecha datetime NULL, Nota varchar(10) NULL, "
    "Importe money NULL, Codigo varchar(5) NULL, Viejo int NULL)",
    "CREATE INDEX IX_PEDIDOS_CODIGO ON PEDIDOS (Codigo)",
    "CREATE VIEW V_PEDIDOS AS SELECT Id, Codigo FROM PEDIDOS WHERE Codigo <> 'Viejo'",
    "ALTER TABLE PEDIDOS ALTER COLUMN Fecha datetime NOT NULL",
    "ALTER TABLE PEDIDOS ALTER COLUMN Importe decimal(12,3) NULL",
    "ALTER TABLE PEDIDOS ALTER COLUMN Nota varchar(40) NULL",
    "ALTER TABLE PEDIDOS DROP COLUMN Viejo",
    "ALTER TABLE PEDIDOS ADD Alta datetime NULL",
    "ALTER TABLE PEDIDOS ADD Baja datetime NULL, Resto money NULL",
    "ALTER TABLE PEDIDOS DROP COLUMN Baja",
};

// The same statements translated and run by SQLite alone, one by one.
QStringList ObjetosPorSqlite(const QString& ruta, std::span<const char* const> guion = kEsquema)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(ruta).constData(), &db);
    sqlsrv::RegistraFunciones(db);
    // The rows of a query's first two columns.
    const auto filas = [db](const QString& consulta) {
        std::vector<std::pair<QString, QString>> r;
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, consulta.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        while (st && sqlite3_step(st) == SQLITE_ROW)
            r.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                           sqlite3_column_count(st) > 1
                               ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)))
                               : QString());
        sqlite3_finalize(st);
        return r;
    };
    const auto ejecuta = [db](const QString& sql) {
        EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db) << "\n" << sql.toStdString();
    };
    for (const char* sql : guion)
        for (const auto& paso : sqlsrv::Traduce(QString::fromUtf8(sql)).pasos) {
            // An ALTER's statements come as one step that holds them, with
            // the objects they carry over (dropped before, made after them).
            const auto objetos = paso.tipo == sqlsrv::Paso::Tipo::Unidad && !paso.sql.isEmpty()
                                     ? filas(paso.sql)
                                     : std::vector<std::pair<QString, QString>>{};
            for (const auto& o : objetos)
                ejecuta(o.first);
            const auto& sentencias = paso.tipo == sqlsrv::Paso::Tipo::Unidad ? paso.entonces : std::vector{paso};
            for (const auto& s : sentencias) {
                if (s.tipo == sqlsrv::Paso::Tipo::Dinamica) {
                    for (const auto& d : filas(s.sql))
                        ejecuta(d.first);
                } else {
                    ejecuta(s.sql);
                }
            }
            for (const auto& o : objetos)
                ejecuta(o.second);
        }
    const QStringList r = Objetos(db);
    sqlite3_close(db);
    return r;
}

QStringList ObjetosDe(const QString& ruta)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QStringList r = Objetos(db);
    sqlite3_close(db);
    return r;
}

class EsquemaRapido : public ::testing::Test {
protected:
    void SetUp() override
    {
        ruta_ = dir_.filePath(QStringLiteral("ESQUEMA.db"));
        QFile(ruta_).open(QIODevice::WriteOnly);
        cnn_.Open(ado::CadenaBaseEmbebida(ruta_));
    }
    void TearDown() override
    {
        if (cnn_.State() == ado::adStateOpen)
            cnn_.Close();
    }
    void Esquema(std::span<const char* const> guion = kEsquema)
    {
        for (const char* sql : guion)
            cnn_.Execute(QString::fromUtf8(sql));
    }
    QString Texto(const QString& consulta)
    {
        ado::Recordset rs = cnn_.Execute(consulta);
        return rs.EOF_() ? QStringLiteral("(nada)") : ado::TextoPlano(rs.Fields(0).Value());
    }

    QTemporaryDir dir_;
    QString ruta_;
    ado::Connection cnn_;
};

TEST_F(EsquemaRapido, ColumnasAgregadasATablasVaciasDejanElEsquemaDeSqlite)
{
    Esquema();
    cnn_.Close();
    EXPECT_EQ(ObjetosDe(ruta_), ObjetosPorSqlite(dir_.filePath(QStringLiteral("SQLITE.db"))));
}

TEST_F(EsquemaRapido, DentroDeUnaTransaccionElEsquemaQuedaIgualYLosDisparadoresActuan)
{
    cnn_.BeginTrans();
    Esquema();
    // The row is written with the column triggers in place: money rounded on
    // its decimal text, the date in the stored form, the identity numbered.
    cnn_.Execute(QStringLiteral("INSERT INTO CLIENTES (Id, Nombre, Codigo, Saldo, Alta) VALUES (1, 'ANA', 'A1', 10.12345, '14/12/2026')"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT Saldo FROM CLIENTES")), QStringLiteral("10.1235"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONVERT(varchar(10), Alta, 103) FROM CLIENTES")), QStringLiteral("14/12/2026"));
    cnn_.CommitTrans();
    cnn_.Execute(QStringLiteral("INSERT INTO NUMEROS (Valor) VALUES (2.345)"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT CAST(Id AS varchar(5)) + ' ' + CAST(Valor AS varchar(10)) + ' ' + Nota FROM NUMEROS")),
              QStringLiteral("1 2.35 SIN NOTA"));
    cnn_.Execute(QStringLiteral("DELETE FROM CLIENTES"));
    cnn_.Execute(QStringLiteral("DELETE FROM NUMEROS"));
    cnn_.Close();
    EXPECT_EQ(ObjetosDe(ruta_), ObjetosPorSqlite(dir_.filePath(QStringLiteral("SQLITE.db"))));
}

TEST_F(EsquemaRapido, ColumnasCambiadasYQuitadasDeTablasVaciasDejanElEsquemaDeSqlite)
{
    Esquema(kCambios);
    cnn_.Close();
    EXPECT_EQ(ObjetosDe(ruta_), ObjetosPorSqlite(dir_.filePath(QStringLiteral("SQLITE.db")), kCambios));
}

TEST_F(EsquemaRapido, ColumnasCambiadasDentroDeUnaTransaccionConservanSusDisparadores)
{
    cnn_.BeginTrans();
    Esquema(kCambios);
    // The changed columns' triggers are the new definition's: the amount to
    // three decimals, the date in the stored form.
    cnn_.Execute(QStringLiteral("INSERT INTO PEDIDOS (Fecha, Nota, Importe, Codigo) VALUES ('14/12/2026', 'UNO', 2.34567, 'A')"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT CAST(Importe AS varchar(12)) + ' ' + CONVERT(varchar(10), Fecha, 103) + ' ' "
                                   "+ CAST(Id AS varchar(3)) FROM PEDIDOS")),
              QStringLiteral("2.346 14/12/2026 1"));
    EXPECT_THROW(cnn_.Execute(QStringLiteral("INSERT INTO PEDIDOS (Nota) VALUES ('SIN FECHA')")), vb::ErrorVB);
    cnn_.CommitTrans();
    cnn_.Execute(QStringLiteral("DELETE FROM PEDIDOS"));
    cnn_.Close();
    EXPECT_EQ(ObjetosDe(ruta_), ObjetosPorSqlite(dir_.filePath(QStringLiteral("SQLITE.db")), kCambios));
}

TEST_F(EsquemaRapido, LaColumnaQueOtroObjetoNombraLaQuitaSqlite)
{
    Esquema(kCambios);
    // SQLite refuses to drop a column that a view or an index names; a
    // column changed keeps them, made again after it.
    EXPECT_THROW(cnn_.Execute(QStringLiteral("ALTER TABLE PEDIDOS DROP COLUMN Codigo")), vb::ErrorVB);
    EXPECT_NO_THROW(cnn_.Execute(QStringLiteral("ALTER TABLE PEDIDOS ALTER COLUMN Codigo varchar(9) NULL")));
    EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM V_PEDIDOS")), QStringLiteral("0"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'IX_PEDIDOS_CODIGO'")), QStringLiteral("1"));
}

TEST_F(EsquemaRapido, UnaTablaConFilasConservaSusFilasAlAgregarUnaColumna)
{
    cnn_.Execute(QString::fromUtf8(kEsquema[0]));
    cnn_.Execute(QStringLiteral("INSERT INTO CLIENTES (Id, Nombre, Codigo) VALUES (1, 'ANA', 'A1')"));
    cnn_.Execute(QStringLiteral("INSERT INTO CLIENTES (Id, Nombre, Codigo) VALUES (2, 'LUIS', 'L2')"));
    cnn_.Execute(QStringLiteral("ALTER TABLE CLIENTES ADD Zona varchar(4) NOT NULL DEFAULT 'CEN'"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE Zona = 'CEN' AND Nombre IN ('ANA', 'LUIS')")),
              QStringLiteral("2"));
}

TEST_F(EsquemaRapido, LaColumnaQueSqliteRechazaDaSuError)
{
    cnn_.Execute(QString::fromUtf8(kEsquema[0]));
    EXPECT_THROW(cnn_.Execute(QStringLiteral("ALTER TABLE CLIENTES ADD Otro int NULL UNIQUE")), vb::ErrorVB);
    EXPECT_THROW(cnn_.Execute(QStringLiteral("ALTER TABLE CLIENTES ADD Nombre varchar(5) NULL")), vb::ErrorVB);
    EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), QStringLiteral("0"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE tbl_name = 'CLIENTES' AND type = 'index'")),
              QStringLiteral("2"));
}

TEST_F(EsquemaRapido, LosDisparadoresDeUnaTransaccionDeshechaNoQuedanEsperando)
{
    cnn_.BeginTrans();
    cnn_.Execute(QString::fromUtf8(kEsquema[0]));
    cnn_.Execute(QStringLiteral("ALTER TABLE CLIENTES ADD Saldo money NULL"));
    cnn_.RollbackTrans();
    cnn_.BeginTrans();
    cnn_.Execute(QStringLiteral("CREATE TABLE OTRA (Importe money NULL)"));
    cnn_.CommitTrans();
    EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE tbl_name = 'CLIENTES'")), QStringLiteral("0"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'OTRA'")),
              QStringLiteral("2"));
}

// A column added to an empty table made again with its text, against
// SQLite's own ADD COLUMN on the same table: the same text in the schema, or
// the same refusal. Texts as SQLite keeps them, with what could mislead a
// reading of where the columns end (table constraints, comments, quoted
// names and texts holding commas and parentheses).
struct ColumnaAgregada {
    const char* tabla;
    const char* alter;
};

const ColumnaAgregada kColumnasAgregadas[] = {
    {"CREATE TABLE \"t\" (\"a\" INT, \"b\" TEXT)", "ALTER TABLE \"t\" ADD COLUMN \"c\" INT"},
    {"CREATE TABLE \"t\" (\"a\" INT, \"b\" TEXT, CONSTRAINT \"pk\" PRIMARY KEY (\"a\"))",
     "ALTER TABLE \"t\" ADD COLUMN \"c\" VARCHAR(4) NULL COLLATE NOCASE CONSTRAINT \"len_c\" CHECK(length(\"c\") <= 4)"},
    {"CREATE TABLE \"t\" (\"a\" INT ,\n  \"b\" TEXT\n)", "ALTER TABLE \"t\" ADD COLUMN \"c\" INT NOT NULL DEFAULT 0"},
    {"CREATE TABLE \"t\" (\"a\" INT, -- b, CONSTRAINT x\n \"b\" TEXT /* ) , UNIQUE */)",
     "ALTER TABLE \"t\" ADD COLUMN \"c\" TEXT DEFAULT 'x, )'"},
    {"CREATE TABLE \"t\" (\"a,b\" INT, [c)d] TEXT DEFAULT 'x,)', `e(` TEXT CHECK (`e(` <> ','), \"f\"\"g\" INT)",
     "ALTER TABLE \"t\" ADD COLUMN \"h\" INT"},
    {"CREATE TABLE \"t\" (a int,b int ,unique (a, b), check (a > 0))", "ALTER TABLE \"t\" ADD COLUMN \"c\" REAL"},
    {"CREATE TABLE \"t\" (\"a\" VARCHAR(4) CONSTRAINT \"len_a\" CHECK(length(\"a\") <= 4), \"b\" INT)",
     "ALTER TABLE \"t\" ADD COLUMN \"c\" INT"},
    {"CREATE TABLE \"t\" (\"a\" INT PRIMARY KEY, \"b\") WITHOUT ROWID", "ALTER TABLE \"t\" ADD COLUMN \"c\" TEXT"},
    {"CREATE TABLE \"t\" (\"a\" INT, FOREIGN KEY (\"a\") REFERENCES \"u\" (\"x\"))", "ALTER TABLE \"t\" ADD COLUMN \"c\" INT  "},
    // A column whose check names another column, and columns SQLite refuses.
    {"CREATE TABLE \"t\" (\"a\" INT, \"b\" TEXT)", "ALTER TABLE \"t\" ADD COLUMN \"c\" INT CHECK (\"c\" > \"a\")"},
    {"CREATE TABLE \"t\" (\"a\" INT, \"b\" TEXT)", "ALTER TABLE \"t\" ADD COLUMN \"c\" INT NOT NULL"},
    {"CREATE TABLE \"t\" (\"a\" INT, \"b\" TEXT)", "ALTER TABLE \"t\" ADD COLUMN \"c\" INT NOT NULL DEFAULT (NULL)"},
    {"CREATE TABLE \"t\" (\"a\" INT, \"b\" TEXT)", "ALTER TABLE \"t\" ADD COLUMN \"c\" INT NOT NULL DEFAULT (- 1)"},
    {"CREATE TABLE \"t\" (\"a\" INT, \"b\" TEXT)", "ALTER TABLE \"t\" ADD COLUMN \"c\" INT UNIQUE"},
    {"CREATE TABLE \"t\" (\"a\" INT, \"b\" TEXT)", "ALTER TABLE \"t\" ADD COLUMN \"c\" INT PRIMARY KEY"},
    {"CREATE TABLE \"t\" (\"a\" INT, \"b\" TEXT)", "ALTER TABLE \"t\" ADD COLUMN \"c\" INT DEFAULT (random())"},
    {"CREATE TABLE \"t\" (\"a\" INT, \"b\" TEXT)", "ALTER TABLE \"t\" ADD COLUMN \"A\" INT"},
    {"CREATE TABLE \"t\" (\"a\" INT, \"b\" TEXT)", "ALTER TABLE \"t\" ADD COLUMN \"c\" INT REFERENCES \"u\" DEFAULT 1"},
};

// The table's text after `alter`, or SQLite's error; by SQLite's own ALTER
// or, with `rapido`, as the provider runs it (made again when it can).
std::string TablaTrasAgregar(const ColumnaAgregada& caso, bool rapido)
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlsrv::RegistraFunciones(db);
    sqlite3_exec(db, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    std::string r;
    if (sqlite3_exec(db, caso.tabla, nullptr, nullptr, nullptr) != SQLITE_OK) {
        r = std::string("no se crea: ") + sqlite3_errmsg(db);
    } else if ((!rapido || !ado::detalle::AlteraTablaVaciaSinReleer(db, QByteArray(caso.alter)))
               && sqlite3_exec(db, caso.alter, nullptr, nullptr, nullptr) != SQLITE_OK) {
        r = std::string("error: ") + sqlite3_errmsg(db);
    } else {
        r = Objetos(db).join(QLatin1Char('\n')).toStdString();
    }
    sqlite3_close(db);
    return r;
}

TEST(EsquemaRapidoColumnaAgregada, QuedaComoLaDejaElAlterDeSqlite)
{
    for (const ColumnaAgregada& caso : kColumnasAgregadas) {
        SCOPED_TRACE(std::string(caso.tabla) + " / " + caso.alter);
        const std::string sqlite = TablaTrasAgregar(caso, false);
        EXPECT_EQ(sqlite.rfind("no se crea", 0), std::string::npos) << sqlite;
        EXPECT_EQ(TablaTrasAgregar(caso, true), sqlite);
    }
}

} // namespace

namespace {

// Check triggers waiting in a transaction are made before a write that may
// reach their table: an INSERT makes its own table's only while no trigger
// or foreign key action of the database's own can carry a change to
// another table; with one, every waiting trigger is made first.
TEST(EsquemaRapidoDisparadoresEnEspera, ConDisparadoresOAccionesPropiasSeHacenTodosAntesDeEscribir)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    sqlsrv::RegistraFunciones(db);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE \"a\" (\"x\"); CREATE TABLE \"b\" (\"y\")", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto espera = [](ado::detalle::DisparadoresEnEspera& e) {
        e.guarda(QStringLiteral("CREATE TRIGGER \"sqlsrv_fila_a_insert\" AFTER INSERT ON \"a\" BEGIN SELECT 1; END"));
        e.guarda(QStringLiteral("CREATE TRIGGER \"sqlsrv_fila_b_insert\" AFTER INSERT ON \"b\" BEGIN SELECT 1; END"));
    };
    const QString inserta = QStringLiteral("INSERT INTO \"a\" (\"x\") VALUES (1)");
    struct Caso {
        const char* que;
        const char* propio;  // made in the database before the INSERT
        int hechos;          // waiting triggers the INSERT needs first
    };
    for (const Caso& caso : {Caso{"sin nada propio", nullptr, 1},
                             Caso{"un disparador de la traduccion, en mayusculas",
                                  "CREATE TRIGGER \"SQLSRV_otro\" AFTER DELETE ON \"b\" BEGIN SELECT 1; END", 1},
                             Caso{"un disparador propio", "CREATE TRIGGER \"mio\" AFTER INSERT ON \"a\" BEGIN "
                                                          "INSERT INTO \"b\" VALUES (1); END", 2},
                             Caso{"una accion de clave foranea",
                                  "CREATE TABLE \"c\" (\"z\" REFERENCES \"a\" (\"x\") on delete cascade)", 2}}) {
        SCOPED_TRACE(caso.que);
        if (caso.propio) {
            ASSERT_EQ(sqlite3_exec(db, caso.propio, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        }
        ado::detalle::DisparadoresEnEspera e;
        espera(e);
        EXPECT_EQ(e.antesDe(db, inserta).size(), caso.hechos);
        for (const char* quita : {"DROP TRIGGER IF EXISTS \"SQLSRV_otro\"", "DROP TRIGGER IF EXISTS \"mio\"",
                                  "DROP TABLE IF EXISTS \"c\""})
            sqlite3_exec(db, quita, nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}

} // namespace
