// bench_consulta: the list lookup window over a large customer table.
//
// Fills VT_CLIENTES with N customers (100,000 unless given), then times the
// window (not shown) opening a caller's SELECT of every customer, finding
// the last row's name as the operator types it, and narrowing the list with
// one F5 on that name; against plain QSqlQueries reading the same rows, then
// the rows of the same LIKE condition, into texts. Prints both times and
// their ratio; the best of three rounds counts for each side. Then times one
// F5 with a 10,000-character text over every customer (LIKE's pattern that
// long, read once per statement rather than once per row).
//
//   bench_consulta [customers]

#include "base_bench.h"

#include "lookup/lib_frmcons3.h"
#include "lookup/modelo_consulta.h"

#include "data/db_dll.h"
#include "platform/ado/base_embebida.h"
#include "platform/ado/connection.h"
#include "platform/sql/traductor.h"
#include "platform/vb/error.h"

#include <QApplication>
#include <QComboBox>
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
// The rows F5 lists for the name `nombre`, as one plain query reads them (F5
// also tests the name without leading blanks, which no name here has).
QString Filtrada(const QString& nombre)
{
    return QStringLiteral("SELECT RAZON_SOCIAL, CODIGO, CONTACTO FROM VT_CLIENTES  where RAZON_SOCIAL like '%1%' "
                          "ORDER BY RAZON_SOCIAL")
        .arg(nombre);
}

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

struct Tiempos {
    qint64 carga = 0;
    qint64 total = 0;
};

Tiempos PorVentana(int& filas, int& filtradas, QString& ultimo)
{
    Tiempos t;
    QElapsedTimer reloj;
    reloj.start();
    Lib_FrmCons3& w = *gLib_FrmCons3;
    w.sql = kSentencia;
    w.OrdenarPorLwv = false;
    w.Carga();
    t.carga = reloj.elapsed();
    filas = w.Lista->Cantidad();
    ultimo = w.Lista->Texto(filas, 1);
    w.CmbSearch.at(0)->setEditText(ultimo);
    if (w.FilaSeleccionada() != filas)
        qFatal("the typed name did not find the last row");
    w.CmbSearch_KeyDown(0, 116, 0);
    t.total = reloj.elapsed();
    filtradas = w.Lista->Cantidad();
    w.Form_Unload();
    gLib_FrmCons3.Libera();
    return t;
}

qint64 PorQtSql(const QString& ruta, const QStringList& sentencias, int& filas)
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
        for (const QString& sentencia : sentencias) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (!q.exec(sentencia))
                qFatal("%s", qPrintable(q.lastError().text()));
            QStringList textos;
            filas = 0;
            while (q.next()) {
                for (int c = 0; c < 3; ++c)
                    textos.append(q.value(c).toString());
                ++filas;
            }
        }
        ms = reloj.elapsed();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("directo"));
    return ms;
}

// One F5 with a typed text of 10,000 characters that no customer holds.
qint64 F5Largo(int& filas)
{
    Lib_FrmCons3& w = *gLib_FrmCons3;
    w.sql = kSentencia;
    w.OrdenarPorLwv = false;
    w.Carga();
    w.CmbSearch.at(0)->setEditText(QString(10000, QLatin1Char('x')));
    QElapsedTimer reloj;
    reloj.start();
    w.CmbSearch_KeyDown(0, 116, 0);
    const qint64 ms = reloj.elapsed();
    filas = w.Lista->Cantidad();
    w.Form_Unload();
    gLib_FrmCons3.Libera();
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    PreparaBench(dir);
    QApplication app(argc, argv);
    const int cantidad = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    try {
        const QString ruta = dir.filePath(QStringLiteral("BENCH.db"));
        AbreBaseBench(dir, [&](const QString& base) { LlenaClientes(base, cantidad); });

        const qint64 maximo = std::numeric_limits<qint64>::max();
        qint64 carga = maximo;
        qint64 ventana = maximo;
        qint64 qtCarga = maximo;
        qint64 qt = maximo;
        int filas = 0;
        int filtradas = 0;
        int filasQt = 0;
        int filtradasQt = 0;
        for (int ronda = 0; ronda < 3; ++ronda) {
            QString ultimo;
            const Tiempos t = PorVentana(filas, filtradas, ultimo);
            carga = qMin(carga, t.carga);
            ventana = qMin(ventana, t.total);
            qtCarga = qMin(qtCarga, PorQtSql(ruta, {kSentencia}, filasQt));
            qt = qMin(qt, PorQtSql(ruta, {kSentencia, Filtrada(ultimo)}, filtradasQt));
        }
        const auto razon = [](qint64 a, qint64 b) { return b > 0 ? double(a) / double(b) : 0.0; };
        std::printf("%d customers\n"
                    "load:             window %lld ms, qt sql %lld ms (%d rows, %d), ratio %.2f\n"
                    "load, type, F5:   window %lld ms, qt sql %lld ms (%d rows, %d), ratio %.2f\n",
                    cantidad, static_cast<long long>(carga), static_cast<long long>(qtCarga), filas, filasQt,
                    razon(carga, qtCarga), static_cast<long long>(ventana), static_cast<long long>(qt), filtradas,
                    filtradasQt, razon(ventana, qt));
        qint64 largo = maximo;
        int filasLargo = 0;
        for (int ronda = 0; ronda < 3; ++ronda)
            largo = qMin(largo, F5Largo(filasLargo));
        std::printf("F5, 10000-character text over %d customers: %lld ms (%d rows)\n", cantidad,
                    static_cast<long long>(largo), filasLargo);
        LiberaInstanciasDB();
    } catch (const vb::ErrorVB& e) {
        std::fprintf(stderr, "error %ld: %s\n", e.Number, qPrintable(e.Description));
        return 1;
    }
    return 0;
}
