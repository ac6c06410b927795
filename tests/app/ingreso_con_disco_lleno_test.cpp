// The sign-in, as the program runs it, on a database whose disk is full:
// the operator reads that the disk is full (SQL Server's 1105), not that the
// connection was lost, nor advice on users, passwords and servers; nobody
// gets in. The disk is a small tmpfs of the test's own; the database's name
// in the program folder is a link to the file on it.

#include "../data/entorno_datos.h"
#include "ingreso_del_operador.h"
#include "app/servicios_programa.h"
#include "data/avisos_base.h"
#include "support/texto_de_los_logs.h"
#include "startup/acceso_usuario.h"
#include "startup/verifica_conexion.h"
#include "support/base_prueba.h"
#include "support/disco_chico.h"

#include "platform/files/archivos.h"
#include "platform/vexanor/cls_funciones.h"

#include <QDir>
#include <cerrno>
#include <cstring>
#include <QFile>
#include <sqlite3.h>

namespace {

// Stands for the system's words for a full disk, as it says them under the
// workstation's locale.
const char* const kPalabrasDelSistema = "<ENOSPC>";
QString ConPalabrasDelSistema(QString texto)
{
    return texto.replace(QLatin1String(kPalabrasDelSistema), QString::fromLocal8Bit(std::strerror(ENOSPC)));
}

struct Caso {
    const char* nombre;
    // Another workstation has the database open (its -wal and -shm made
    // before the disk filled up): the sign-in opens it, and its first write
    // finds the disk full.
    bool otroPuestoLaTieneAbierta;
    QStringList dice;       // what the one message says
    QStringList noDice;     // and does not
    QStringList enElLog;    // what the error log keeps
    int respuesta;          // its answer
    bool abierta;           // the connection opened
    std::vector<int> fines;  // the ends of the program, each with its status
};
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

class IngresoConDiscoLleno : public PruebaDatos, public ::testing::WithParamInterface<Caso> {
protected:
    void SetUp() override
    {
        InstalaServiciosPrograma();
        PruebaDatos::SetUp();
        gIdControlAcceso = 0;
        disco_ = std::make_unique<DiscoChico>(2048);
        if (!disco_->listo())
            GTEST_SKIP() << disco_->motivo().toStdString();
        base_ = std::make_unique<BasePrueba>(BasePrueba::Datos::Demo, QStringLiteral("DEMO"));
        CifraClave(*base_, "OPERADOR");
        base_->conexion().Close();
        // The file moves to the small disk; its name stays, as a link.
        enDisco_ = QDir(disco_->carpeta()).filePath(QStringLiteral("DEMO.db"));
        ASSERT_TRUE(QFile::copy(base_->ruta(), enDisco_));
        ASSERT_TRUE(QFile::remove(base_->ruta()));
        ASSERT_TRUE(QFile::link(enDisco_, base_->ruta()));
        rutaConsultas_ = QDir(archivos::CarpetaPrograma()).filePath(QStringLiteral("consultas.qzv"));
    }
    void TearDown() override
    {
        mensajes.verificaSinPendientes();
        if (otro_)
            sqlite3_close(otro_);
        QFile::remove(rutaConsultas_);
        PruebaDatos::TearDown();
        base_.reset();
        disco_.reset();
    }


    std::unique_ptr<DiscoChico> disco_;
    std::unique_ptr<BasePrueba> base_;
    QString enDisco_;
    QString rutaConsultas_;
    sqlite3* otro_ = nullptr;
};

} // namespace

TEST_P(IngresoConDiscoLleno, DiceQueElDiscoEstaLlenoYNadieEntra)
{
    const Caso& caso = GetParam();
    if (caso.otroPuestoLaTieneAbierta) {
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(enDisco_).constData(), &otro_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // Its log emptied: what the sign-in writes makes it grow from nothing.
        ASSERT_EQ(sqlite3_exec(otro_, "PRAGMA journal_mode=WAL; PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    ASSERT_TRUE(disco_->DejaLibres(0));
    mensajes.esperaMensajes(1, caso.respuesta);

    IngresaOperador(QStringLiteral("operador"));

    ASSERT_EQ(mensajes.mensajes().size(), 1);
    const QString texto = mensajes.mensajes()[0].texto;
    for (const QString& parte : caso.dice)
        EXPECT_TRUE(texto.contains(parte)) << "falta \"" << parte.toStdString() << "\" en: " << texto.toStdString();
    for (const QString& parte : caso.noDice)
        EXPECT_FALSE(texto.contains(ConPalabrasDelSistema(parte))) << "sobra \"" << parte.toStdString() << "\" en: " << texto.toStdString();
    const QString log = TextoDeLosLogs();
    for (const QString& parte : caso.enElLog)
        EXPECT_TRUE(log.contains(ConPalabrasDelSistema(parte))) << "falta \"" << parte.toStdString() << "\" en el log: " << log.toStdString();
    EXPECT_EQ(gDB->gOpenFlag, caso.abierta);
    EXPECT_EQ(estadosDeFin, caso.fines);
    // No access row.
    if (otro_) {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(otro_, "SELECT COUNT(*) FROM CONTROL_ACCESO", -1, &st, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(st, 0), 0);
        sqlite3_finalize(st);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, IngresoConDiscoLleno,
    ::testing::Values(
        // The database cannot be opened: the connection's question says why.
        Caso{"AlAbrirLaBase",
             false,
             {QStringLiteral("Codigo Nativo: 1105"), QStringLiteral("No queda lugar en el disco para grabar en la base de datos"),
              QStringLiteral("Libere lugar en el disco donde esta la base de datos")},
             // The system's own words, in the workstation's language, are the log's.
             {QStringLiteral("Se perdi"), QStringLiteral("Verifique el Usuario"), QStringLiteral("VEXANOR"),
              QString::fromLatin1(kPalabrasDelSistema)},
             {QString::fromLatin1(kPalabrasDelSistema)},
             vb::vbNo,
             false,
             // "No": the program ends without the database, a failure.
             {kSalidaConFalla}},
        // The access row cannot be written: the script runner's message.
        Caso{"AlRegistrarElIngreso",
             true,
             {QStringLiteral("1105 : No queda lugar en el disco para grabar en la base de datos")},
             {QStringLiteral("Se perdi"), QStringLiteral("I/O")},
             {},
             vb::vbOK,
             true,
             {kSalidaConFalla}}),
    [](const ::testing::TestParamInfo<Caso>& caso) { return std::string(caso.param.nombre); });
