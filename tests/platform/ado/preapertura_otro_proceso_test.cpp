// The database opened ahead, its file replaced, and another workstation
// already working on the new file, its committed rows still in the log: the
// old handle, whose log and shared index go by the same names, is let go and
// the sign-in's connection writes, and the new file keeps every row of the
// other workstation and stays whole.

#include "platform/ado/connection.h"
#include "platform/ado/preapertura.h"
#include "platform/ado/recordset.h"
#include "support/base_prueba.h"
#include "support/lectura_directa.h"
#include "support/reemplazo_base.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace {

// The other workstation: this test program again, told the file here.
constexpr const char* kVariableEscritor = "REPARTO_PRUEBA_OTRA_ESTACION";
constexpr int kFilasOtraEstacion = 40;

// Inside the other workstation: commits its rows one by one, leaves them in
// the log (no checkpoint), says so, and holds the file open until told to go;
// it then ends without closing, as a workstation switched off would.
[[noreturn]] void OtraEstacion(const QByteArray& ruta)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(ruta.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
        || sqlsrv::RegistraFunciones(db) != SQLITE_OK
        || sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr)
               != SQLITE_OK)
        ::_exit(3);
    for (int i = 1; i <= kFilasOtraEstacion; ++i) {
        const QByteArray sql = "INSERT INTO PRUEBA_OTRA_ESTACION (N) VALUES (" + QByteArray::number(i) + ")";
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            ::_exit(4);
    }
    std::fputs("listo\n", stdout);
    std::fflush(stdout);
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    ::_exit(0);
}

} // namespace

TEST(AdoPreaperturaOtraEstacion, SoltarLaAbiertaDeAntemanoNoBorraElRegistroDelArchivoNuevo)
{
    if (const QByteArray ruta = qgetenv(kVariableEscritor); !ruta.isEmpty())
        OtraEstacion(ruta);

    BasePrueba base(BasePrueba::Datos::Demo, QStringLiteral("ADELANTE"));
    BasePrueba copia(BasePrueba::Datos::Demo, QStringLiteral("COPIA"));
    copia.ejecuta(QStringLiteral("CREATE TABLE PRUEBA_OTRA_ESTACION (N INT)"));
    ReemplazaTrasAbrirDeAntemano(base, copia);
    if (HasFatalFailure())
        return;

    // The other workstation opens the new file and commits its rows.
    QProcess otra;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QString::fromLatin1(kVariableEscritor), base.ruta());
    otra.setProcessEnvironment(entorno);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    otra.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=%1.%2").arg(QLatin1String(info->test_suite_name()),
                                                            QLatin1String(info->name()))});
    ASSERT_TRUE(otra.waitForStarted(20000));
    // Its test framework talks first; its word comes on a line of its own.
    QByteArray linea;
    while (linea != "listo" && otra.state() == QProcess::Running) {
        if (otra.canReadLine())
            linea = otra.readLine().trimmed();
        else
            otra.waitForReadyRead(1000);
    }
    ASSERT_EQ(linea.toStdString(), "listo") << otra.readAllStandardError().toStdString();

    // The sign-in's connection: the handle opened ahead is let go, the new
    // file opened.
    {
        ado::Connection cnn;
        cnn.Open(base.cadenaConexion());
        cnn.Execute(QStringLiteral("INSERT INTO CONTROL_ACCESO (Maquina, Usuario, Formulario, Tarea, Ingreso, "
                                   "NombreUsuario) VALUES ('REEMPLAZO', 'ADMIN', 'REPARTO', '', '01/02/26 10:00', "
                                   "'ADMIN')"));
        cnn.Close();
    }
    otra.closeWriteChannel();
    ASSERT_TRUE(otra.waitForFinished(20000));
    EXPECT_EQ(otra.exitCode(), 0);

    EXPECT_EQ(IntegridadDirecta(base.ruta()).toStdString(), "ok");
    EXPECT_EQ(FilasDirectas(base.ruta(), QStringLiteral("SELECT COUNT(*), SUM(N) FROM PRUEBA_OTRA_ESTACION"))
                  .join(u'|')
                  .toStdString(),
              QStringLiteral("%1\t%2")
                  .arg(kFilasOtraEstacion)
                  .arg(kFilasOtraEstacion * (kFilasOtraEstacion + 1) / 2)
                  .toStdString());
    EXPECT_EQ(FilasDirectas(base.ruta(), QStringLiteral("SELECT Maquina, COUNT(*) FROM CONTROL_ACCESO GROUP BY Maquina "
                                                        "ORDER BY Maquina"))
                  .join(u'|')
                  .toStdString(),
              "COPIA\t300|REEMPLAZO\t1");
    base.conexion().Open(base.cadenaConexion());
}
