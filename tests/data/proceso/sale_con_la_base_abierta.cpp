// sale-con-la-base-abierta: a process of the data layer that opens the
// embedded database named by its argument (in the program folder) on each of
// the shared instances (gDBGrupo through ODBC, the SQLite ODBC driver on the
// same file), reads through them, and returns from main with every
// connection still open, as a tool or a harness may: gDB in the middle of a
// transaction that altered a table, which its close rolls back and learns
// the table again. It prints what it read, so that the caller knows the
// database was open.

#include "data/db_dll.h"
#include "platform/ado/recordset.h"
#include "platform/files/archivos.h"
#include "platform/ui/mensajes_en_consola.h"
#include "platform/vb/error.h"
#include "platform/vb/forma_fija.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace {

bool Abre(InstanciaDB& db, const QString& nombre)
{
    QString cadena;
    if (&db == &gDBGrupo) {
        // With the dialect's extension, which the database's collations need.
        cadena = QStringLiteral("Provider=MSDASQL;Driver={SQLite3};Database=%1;LoadExt=%2;")
                     .arg(QDir(archivos::CarpetaPrograma()).filePath(nombre + QStringLiteral(".db")),
                          QStringLiteral(REPARTO_EXTENSION_SQLSRV));
    } else {
        db->gServidor = QStringLiteral("SQLITE");
        db->gDBName = nombre;
    }
    db->OpenServerADODB(false, 3, cadena, false, false);
    return db->gOpenFlag;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    forma_fija::FijaFormaDelProceso();
    // An error the data layer shows is written out: the process has no windows.
    ui::MensajesEnConsola mensajes;
    ui::instalaServicio(&mensajes);
    if (argc != 2) {
        std::fprintf(stderr, "uso: sale-con-la-base-abierta NOMBRE\n");
        return 2;
    }
    const QString nombre = QString::fromLocal8Bit(argv[1]);
    try {
        for (InstanciaDB* db : {&gDB, &gDBConsultas, &gDBRemota, &gDBQZ, &gDBGrupo}) {
            if (!Abre(*db, nombre)) {
                std::fprintf(stderr, "no se pudo abrir %s\n", argv[1]);
                return 1;
            }
            // Through ODBC the text goes to SQLite as it is.
            QString consulta = db == &gDBGrupo ? QStringLiteral("SELECT COUNT(*) AS N FROM TA_USUARIOS")
                                               : QStringLiteral("SELECT COUNT(*) AS N FROM TA_USUARIOS with(nolock)");
            ado::Recordset rs;
            (*db)->AbrirRecordset(consulta, rs);
            std::printf("usuarios: %s\n", qPrintable(rs["N"].Value().toString()));
        }
        gDB->gCnn.BeginTrans();
        QString sentencia = QStringLiteral("ALTER TABLE TA_CONFIGURACION ADD SALIDA_PRUEBA int NULL");
        long filas = 0;
        gDB->EjecutaConsultaSQL(sentencia, filas);
        if (gDB->gCnn.Errors().Count() > 0) {
            std::fprintf(stderr, "no se pudo alterar la tabla\n");
            return 1;
        }
        std::printf("tabla alterada\n");
    } catch (const vb::ErrorVB& e) {
        std::fprintf(stderr, "error %ld: %s\n", e.Number, qPrintable(e.Description));
        return 1;
    }
    std::fflush(stdout);
    return 0;
}
