// The program's locks on the embedded database and those of other SQLite
// clients on the same file (Python's sqlite3, SQLite's shell, the SQLite
// ODBC driver through isql): each waits for the other's write, and a client
// that opens and closes the file while the program has it open leaves the
// program's WAL and locks as they were.

#include "platform/ado/avisos.h"
#include "platform/ado/connection.h"
#include "platform/ado/constantes.h"
#include "platform/ado/recordset.h"
#include "platform/vb/error.h"
#include "support/base_prueba.h"
#include "support/bloqueos_base.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

// What a program prints (standard output and error) for `entrada`.
QString Corre(const QString& programa, const QStringList& argumentos, const QByteArray& entrada = {})
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    if (!p.waitForStarted(10000))
        return QStringLiteral("(%1 no arranco)").arg(programa);
    p.write(entrada);
    p.closeWriteChannel();
    if (!p.waitForFinished(30000))
        return QStringLiteral("(%1 no termino)").arg(programa);
    return QString::fromUtf8(p.readAll()).trimmed();
}

// Another process asks for the write lock (waiting 200 ms at most) and
// says "tomado" or SQLite's message.
QString PythonPideEscribir(const QString& ruta)
{
    return Corre(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sqlite3, sys\n"
                                 "c = sqlite3.connect(sys.argv[1], timeout=0.2, isolation_level=None)\n"
                                 "try:\n"
                                 "    c.execute('BEGIN IMMEDIATE')\n"
                                 "    print('tomado')\n"
                                 "    c.execute('ROLLBACK')\n"
                                 "except sqlite3.Error as e:\n"
                                 "    print(e)\n"
                                 "c.close()\n"),
                  ruta});
}

QString ShellPideEscribir(const QString& ruta)
{
    return Corre(QStringLiteral("sqlite3"), {ruta}, ".timeout 200\nBEGIN IMMEDIATE;\nSELECT 'tomado';\nROLLBACK;\n");
}

// isql over the SQLite ODBC driver, the file given in the connection text.
QString Odbc(const QString& ruta, const QByteArray& sql)
{
    return Corre(QStringLiteral("isql"),
                 {QStringLiteral("-k"), QStringLiteral("DRIVER=SQLite3;Database=%1;Timeout=200").arg(ruta),
                  QStringLiteral("-b"), QStringLiteral("-v")},
                 sql);
}

// Whether this process has a file open whose name is gone (the WAL another
// client deleted under it).
bool TieneAbiertoUnBorrado(const QString& nombre)
{
    const QDir fd(QStringLiteral("/proc/self/fd"));
    for (const QString& n : fd.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        const QString destino = QFileInfo(fd.filePath(n)).symLinkTarget();
        if (destino.contains(nombre) && destino.endsWith(QStringLiteral(" (deleted)")))
            return true;
    }
    return false;
}

class CerrojosEntreProcesos : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* programa : {"python3", "sqlite3", "isql"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(programa)).isEmpty()) << programa;
        base_.ejecuta(QStringLiteral("CREATE TABLE marca (n int)"));
        base_.ejecuta(QStringLiteral("INSERT INTO marca (n) VALUES (7)"));
        ASSERT_TRUE(QFileInfo::exists(base_.ruta() + QStringLiteral("-wal")));
    }
    QString Ruta() const { return base_.ruta(); }

    BasePrueba base_;
};

} // namespace

TEST_F(CerrojosEntreProcesos, LosOtrosClientesEsperanLaEscrituraDelPrograma)
{
    ado::Connection& cnn = base_.conexion();
    cnn.BeginTrans();
    cnn.Execute(QStringLiteral("INSERT INTO marca (n) VALUES (9)"));

    EXPECT_EQ(PythonPideEscribir(Ruta()), QStringLiteral("database is locked"));
    EXPECT_TRUE(ShellPideEscribir(Ruta()).contains(QStringLiteral("database is locked"))) << ShellPideEscribir(Ruta()).toStdString();
    // (A table of its own: the program's tables call the program's functions.)
    const QString odbc = Odbc(Ruta(), "CREATE TABLE de_odbc (n int)\n");
    EXPECT_TRUE(odbc.contains(QStringLiteral("locked"))) << odbc.toStdString();
    // What is not committed is not read elsewhere.
    EXPECT_EQ(OtroProcesoLee(Ruta(), QStringLiteral("SELECT n FROM marca ORDER BY n")), QStringLiteral("[(7,)]"));

    cnn.CommitTrans();
    EXPECT_EQ(OtroProcesoLee(Ruta(), QStringLiteral("SELECT n FROM marca ORDER BY n")), QStringLiteral("[(7,), (9,)]"));
    EXPECT_EQ(PythonPideEscribir(Ruta()), QStringLiteral("tomado"));
}

TEST_F(CerrojosEntreProcesos, ElProgramaEsperaLaEscrituraDeOtroProceso)
{
    QProcess otro;
    otro.start(QStringLiteral("python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import sqlite3, sys\n"
                               "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                               "c.execute('BEGIN IMMEDIATE')\n"
                               "c.execute('CREATE TABLE de_python (n int)')\n"
                               "print('listo', flush=True)\n"
                               "sys.stdin.readline()\n"
                               "c.execute('COMMIT')\n"
                               "c.close()\n"),
                Ruta()});
    ASSERT_TRUE(otro.waitForReadyRead(30000));
    ASSERT_EQ(otro.readLine().trimmed(), QByteArray("listo"));

    ado::TerminaAccion();
    ado::Connection& cnn = base_.conexion();
    cnn.setCommandTimeout(1);
    try {
        cnn.Execute(QStringLiteral("INSERT INTO marca (n) VALUES (12)"));
        ADD_FAILURE() << "se grabo mientras otro proceso tenia el bloqueo";
    } catch (const vb::ErrorVB&) {
        ASSERT_GT(cnn.Errors().Count(), 0);
        EXPECT_EQ(cnn.Errors().Item(0).NativeError, ado::nativos::BloqueoAgotado);
    }

    otro.write("\n");
    otro.closeWriteChannel();
    ASSERT_TRUE(otro.waitForFinished(30000));
    ado::TerminaAccion();
    cnn.Execute(QStringLiteral("INSERT INTO marca (n) VALUES (12)"));
    EXPECT_EQ(base_.filas(QStringLiteral("SELECT n FROM marca ORDER BY n")),
              QStringList({QStringLiteral("7"), QStringLiteral("12")}));
    EXPECT_EQ(base_.filas(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'de_python'")),
              QStringList{QStringLiteral("1")});
}

TEST_F(CerrojosEntreProcesos, UnClienteOdbcQueAbreYCierraDejaElWalYLosBloqueosDelPrograma)
{
    const QStringList antes = BloqueosDeLaBase(Ruta());
    ASSERT_FALSE(antes.isEmpty());
    const QString leido = Odbc(Ruta(), "SELECT n FROM marca\n");
    EXPECT_TRUE(leido.contains(QStringLiteral("| 7"))) << leido.toStdString();

    EXPECT_EQ(BloqueosDeLaBase(Ruta()), antes);
    EXPECT_TRUE(QFileInfo::exists(Ruta() + QStringLiteral("-wal")));
    EXPECT_FALSE(TieneAbiertoUnBorrado(QStringLiteral("-wal")));
    base_.ejecuta(QStringLiteral("INSERT INTO marca (n) VALUES (8)"));
    const QString despues = Odbc(Ruta(), "SELECT n FROM marca WHERE n = 8\n");
    EXPECT_TRUE(despues.contains(QStringLiteral("| 8"))) << despues.toStdString();
}
