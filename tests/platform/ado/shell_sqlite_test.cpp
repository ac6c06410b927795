// The database opened in SQLite's own shell (sqlite3) with the extension
// libreparto_sqlsrv.so loaded, as the README tells sites to: a document row
// is changed there, read back through a text comparison of SQL Server's
// collation, kept by the program as written, and the file passes SQLite's
// integrity check; the column checks refuse there what they refuse in the
// program.

#include "herramienta_reparto_bd.h"
#include "platform/ado/base_embebida.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "support/lectura_directa.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Extension()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath()
                           + QStringLiteral("/../../src/platform/sql/ext/libreparto_sqlsrv.so"));
}

// The environment of the shell. A build with AddressSanitizer gives the
// extension a runtime that must be loaded before anything else: the shell,
// not built with it, gets it preloaded.
QProcessEnvironment EntornoShell()
{
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
#if defined(__SANITIZE_ADDRESS__)
    QFile mapas(QStringLiteral("/proc/self/maps"));
    if (mapas.open(QIODevice::ReadOnly))
        for (const QByteArray& linea : mapas.readAll().split('\n')) {
            const int inicio = linea.indexOf('/');
            if (inicio >= 0 && linea.contains("/libasan.so")) {
                entorno.insert(QStringLiteral("LD_PRELOAD"), QString::fromLocal8Bit(linea.mid(inicio)));
                break;
            }
        }
#endif
    return entorno;
}

// SQLite's shell on `base`, reading `guion` from its standard input.
Salida Shell(const QString& base, const QString& guion)
{
    return CorreRepartoBd({QStringLiteral("-bail"), base}, guion, EntornoShell(), QStringLiteral("sqlite3"));
}

} // namespace

TEST(ShellSqlite, ConLaExtensionCambiaUnDocumentoLoLeePorTextoYLaBaseQuedaSana)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        << "sqlite3 (scripts/packages.txt) no esta instalado";
    ASSERT_TRUE(QFileInfo::exists(Extension())) << Extension().toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.filePath(QStringLiteral("DEMO.db"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(REPARTO_PLANTILLAS_DIR "/demo.db"), base));

    // Found by SQL Server's comparison: case and trailing blanks ignored.
    const Salida s = Shell(base, QStringLiteral(".load %1\n"
                                                     "UPDATE V_MV_CPTE SET OBSERVACIONES = 'Entregar por la tarde' "
                                                     "WHERE ID = 1;\n"
                                                     "SELECT ID || '|' || OBSERVACIONES FROM V_MV_CPTE "
                                                     "WHERE OBSERVACIONES = 'ENTREGAR POR LA TARDE   ';\n"
                                                     "PRAGMA integrity_check;\n")
                                          .arg(Extension()));
    EXPECT_EQ(s.codigo, 0) << s.errores.toStdString();
    EXPECT_EQ(s.errores.toStdString(), "");
    EXPECT_EQ(s.salida.toStdString(), "1|Entregar por la tarde\nok\n");

    // The program reads the row as the shell left it.
    ado::Connection cnn;
    cnn.Open(ado::CadenaBaseEmbebida(base));
    ado::Recordset rs = cnn.Execute(QStringLiteral("SELECT OBSERVACIONES FROM V_MV_CPTE WHERE ID = 1"));
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs.Fields(0).Value().toString(), QStringLiteral("Entregar por la tarde"));
    rs.Close();
    cnn.Close();

    // A text longer than its column is refused there too, and nothing changes.
    const Salida largo = Shell(base, QStringLiteral(".load %1\n"
                                                         "UPDATE V_MV_CPTE SET TC = 'FACTU' WHERE ID = 1;\n")
                                              .arg(Extension()));
    EXPECT_NE(largo.codigo, 0);
    EXPECT_TRUE(largo.errores.contains(QStringLiteral("CHECK constraint failed: len_TC"))) << largo.errores.toStdString();
    EXPECT_EQ(FilasDirectas(base, QStringLiteral("SELECT TC FROM V_MV_CPTE WHERE ID = 1")), QStringList{QStringLiteral("FC")});
    EXPECT_EQ(IntegridadDirecta(base).toStdString(), "ok");
}
