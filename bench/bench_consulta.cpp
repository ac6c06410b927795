// bench_consulta: the list lookup window over a large customer table.
//
// Fills VT_CLIENTES with N customers (100,000 unless given), then times the
// window's load of a caller's SELECT of every customer (the window is not
// shown) against a plain QSqlQuery reading the same rows into texts. Prints
// both times and their ratio; the best of three rounds counts for each side.
//
//   bench_consulta [customers]

#include "lookup/lib_frmcons3.h"
#include "lookup/modelo_consulta.h"

#include "data/db_dll.h"
#include "platform/ado/base_embebida.h"
#include "platform/ado/connection.h"
#include "platform/sql/traductor.h"
#include "platform/vb/error.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <limits>
#include <sqlite3.h>

namespace {

const QString kSentencia = QStringLiteral("SELECT RAZON_SOCIAL, CODIGO, CONTACTO FROM VT_CLIENTES ORDER BY RAZON_SOCIAL");

void LlenaClientes(const QString& ruta, int cantidad)
{
    ado::Connection cnn;
    cnn.Open(ado::CadenaBaseEmbebida(ruta));
    cnn.BeginTrans();
    for (int i = 1; i <= cantidad; ++i)
        cnn.Execute(QStringLiteral("INSERT INTO VT_CLIENTES (CODIGO, RAZON_SOCIAL, CONTACTO, NUMERO_DOCUMENTO, Dada_De_Baja) "
                                   "VALUES ('C%1', 'CLIENTE %2', 'CONTACTO %1', '20-%1-3', 0)")
                        .arg(i)
                        .arg((i * 7919) % cantidad, 6, 10, QLatin1Char('0')));
    cnn.CommitTrans();
    cnn.Close();
}

qint64 PorVentana(int& filas)
{
    QElapsedTimer reloj;
    reloj.start();
    Lib_FrmCons3& w = *gLib_FrmCons3;
    w.sql = kSentencia;
    w.OrdenarPorLwv = false;
    w.Carga();
    const qint64 ms = reloj.elapsed();
    filas = w.Lista->Cantidad();
    w.Form_Unload();
    gLib_FrmCons3.Libera();
    return ms;
}

qint64 PorQtSql(const QString& ruta, int& filas)
{
    qint64 ms = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("directo"));
        db.setDatabaseName(ruta);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(ruta));
        // The schema's text columns compare through the database's collation.
        sqlsrv::RegistraEnSqlite(*static_cast<sqlite3**>(db.driver()->handle().data()));
        QElapsedTimer reloj;
        reloj.start();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(kSentencia))
            qFatal("%s", qPrintable(q.lastError().text()));
        QStringList textos;
        filas = 0;
        while (q.next()) {
            for (int c = 0; c < 3; ++c)
                textos.append(q.value(c).toString());
            ++filas;
        }
        ms = reloj.elapsed();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("directo"));
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("REPARTO_HOME", dir.path().toLocal8Bit());
    QApplication app(argc, argv);
    const int cantidad = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    try {
        const QString ruta = dir.filePath(QStringLiteral("BENCH.db"));
        ado::CreaBaseEmbebida(ruta, QStringLiteral(REPARTO_DB_DIR), true);
        LlenaClientes(ruta, cantidad);
        gDB->gServidor = QStringLiteral("SQLITE");
        gDB->gDBName = QStringLiteral("BENCH");
        gDB->gUsuario = QStringLiteral("BENCH");
        gDB->OpenServerADODB(false, 3, {}, false, false);
        if (!gDB->gOpenFlag)
            qFatal("cannot open the bench database");
        gDB->gEsAdmin = true;

        qint64 ventana = std::numeric_limits<qint64>::max();
        qint64 qt = std::numeric_limits<qint64>::max();
        int filasVentana = 0;
        int filasQt = 0;
        for (int ronda = 0; ronda < 3; ++ronda) {
            ventana = qMin(ventana, PorVentana(filasVentana));
            qt = qMin(qt, PorQtSql(ruta, filasQt));
        }
        std::printf("%d customers\n"
                    "window load:  %lld ms (%d rows)\n"
                    "qt sql:       %lld ms (%d rows)\n"
                    "ratio:        %.2f\n",
                    cantidad, static_cast<long long>(ventana), filasVentana, static_cast<long long>(qt), filasQt,
                    qt > 0 ? double(ventana) / double(qt) : 0.0);
        LiberaInstanciasDB();
    } catch (const vb::ErrorVB& e) {
        std::fprintf(stderr, "error %ld: %s\n", e.Number, qPrintable(e.Description));
        return 1;
    }
    return 0;
}
