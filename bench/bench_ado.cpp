// bench_ado: the cost of the ADO layer on the embedded database.
//
// Runs the same 10,000 mixed statements (inserts, selects with TOP, ISNULL
// and concatenation, updates by key) twice on fresh SQLite files: through
// ado::Connection/Recordset with SQL Server texts (translated, values read
// into Variants), and directly through QSqlQuery with the equivalent SQLite
// texts. Prints both times and their ratio.
//
// The first round translates every text (texts of the same form with other
// values reuse the form's translation); the next ones find them in the
// translation's cache, as a program running the same texts does.
//
// Then the time to translate a sum of n terms (as a saved report may hold)
// and to read a selection formula of n comparisons, for n doubling: the time
// per term must stay flat.
//
//   bench_ado [statements]

#include "platform/ado/base_embebida.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/reportes/formula_seleccion.h"
#include "platform/sql/traductor.h"
#include "platform/vb/error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <limits>

namespace {

// The i-th statement in SQL Server's dialect and in SQLite's.
std::pair<QString, QString> Sentencia(int i)
{
    const int clave = i / 4 + 1;
    switch (i % 4) {
    case 0:
        return {QStringLiteral("INSERT INTO BANCO (Id, Nombre, Codigo, Importe) VALUES (%1, 'CLIENTE %1', 'C%1', %2)")
                    .arg(clave).arg(clave * 1.25),
                QStringLiteral("INSERT INTO BANCO (Id, Nombre, Codigo, Importe) VALUES (%1, 'CLIENTE %1', 'C%1', %2)")
                    .arg(clave).arg(clave * 1.25)};
    case 1:
        return {QStringLiteral("SELECT TOP 10 Id, ISNULL(Nombre, '') + ' - ' + Codigo AS Texto, Importe FROM BANCO "
                               "with(nolock) WHERE Id >= %1 ORDER BY Id").arg(qMax(1, clave - 5)),
                QStringLiteral("SELECT Id, ifnull(Nombre, '') || ' - ' || Codigo AS Texto, Importe FROM BANCO "
                               "WHERE Id >= %1 ORDER BY Id LIMIT 10").arg(qMax(1, clave - 5))};
    case 2:
        return {QStringLiteral("UPDATE BANCO SET Importe = Importe + 1, Nombre = 'CLIENTE %1 BIS' WHERE Id = %1").arg(clave),
                QStringLiteral("UPDATE BANCO SET Importe = Importe + 1, Nombre = 'CLIENTE %1 BIS' WHERE Id = %1").arg(clave)};
    default:
        return {QStringLiteral("SELECT TOP 1 * FROM BANCO with(nolock) WHERE Codigo = 'C%1'").arg(clave),
                QStringLiteral("SELECT * FROM BANCO WHERE Codigo = 'C%1' LIMIT 1").arg(clave)};
    }
}

const char* const kTabla =
    "CREATE TABLE BANCO (Id int NOT NULL PRIMARY KEY, Nombre varchar(60) NULL, Codigo varchar(20) NOT NULL, "
    "Importe money NULL)";

// CPU time of this process: on a busy machine the wall clock also counts
// the time others take.
qint64 CpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

qint64 PorAdo(const QString& ruta, int cantidad, qint64& cpuMs)
{
    ado::Connection cnn;
    cnn.setCursorLocation(ado::adUseClient);
    cnn.Open(ado::CadenaBaseEmbebida(ruta));
    cnn.Execute(QString::fromLatin1(kTabla));
    cnn.Execute(QStringLiteral("CREATE INDEX IX_BANCO_CODIGO ON BANCO (Codigo)"));
    QElapsedTimer reloj;
    reloj.start();
    const qint64 cpu = CpuNs();
    long filas = 0;
    for (int i = 0; i < cantidad; ++i) {
        const QString sql = Sentencia(i).first;
        if (i % 2 == 1) {
            ado::Recordset rs;
            rs.Open(sql, cnn, ado::adOpenForwardOnly, ado::adLockReadOnly);
            for (; !rs.EOF_(); rs.MoveNext()) {
                rs.Fields(1).Value();
                ++filas;
            }
            rs.Close();
        } else {
            cnn.Execute(sql);
        }
    }
    const qint64 ms = reloj.elapsed();
    cpuMs = (CpuNs() - cpu) / 1000000;
    cnn.Close();
    std::printf("  ado: %ld rows read\n", filas);
    return ms;
}

qint64 PorQtSql(const QString& ruta, int cantidad, qint64& cpuMs)
{
    qint64 ms = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("directo"));
        db.setDatabaseName(ruta);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
        if (!db.open())
            qFatal("cannot open %s", qPrintable(ruta));
        QSqlQuery q(db);
        for (const char* s : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA foreign_keys=ON"})
            q.exec(QString::fromLatin1(s));
        QString tabla = QString::fromLatin1(kTabla);
        tabla.replace(QStringLiteral("varchar(60)"), QStringLiteral("varchar(60) COLLATE NOCASE"));
        q.exec(tabla);
        q.exec(QStringLiteral("CREATE INDEX IX_BANCO_CODIGO ON BANCO (Codigo)"));
        QElapsedTimer reloj;
        reloj.start();
        const qint64 cpu = CpuNs();
        long filas = 0;
        for (int i = 0; i < cantidad; ++i) {
            QSqlQuery consulta(db);
            consulta.setForwardOnly(true);
            if (!consulta.exec(Sentencia(i).second))
                qFatal("%s", qPrintable(consulta.lastError().text()));
            while (consulta.next()) {
                consulta.value(1);
                ++filas;
            }
        }
        ms = reloj.elapsed();
        cpuMs = (CpuNs() - cpu) / 1000000;
        std::printf("  qt sql: %ld rows read\n", filas);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("directo"));
    return ms;
}

// Translation time of sums and selection formulas of n terms, n doubling.
void Escala()
{
    std::printf("cpu time to translate:\nterms    sum ms   ns/term   formula ms   ns/term\n");
    const reportes::MapaTablas tablas = {{QStringLiteral("T"), QStringLiteral("T")}};
    for (int n = 1000; n <= 64000; n *= 2) {
        QString suma = QStringLiteral("SELECT N"), formula = QStringLiteral("{T.A} = 0");
        for (int i = 1; i < n; ++i) {
            suma += QStringLiteral(" + N");
            formula += QStringLiteral(" AND {T.A} = %1").arg(i);
        }
        suma += QStringLiteral(" FROM S");
        qint64 inicio = CpuNs();
        sqlsrv::Traduce(suma);
        const qint64 nsSuma = CpuNs() - inicio;
        inicio = CpuNs();
        reportes::CondicionSeleccion(formula, tablas);
        const qint64 nsFormula = CpuNs() - inicio;
        std::printf("%6d %9.1f %9.0f %12.1f %9.0f\n", n, double(nsSuma) / 1e6, double(nsSuma) / n,
                    double(nsFormula) / 1e6, double(nsFormula) / n);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int cantidad = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    // Three rounds on fresh files, the best time of each side counts: the
    // machine's other work only ever adds time.
    qint64 ado = std::numeric_limits<qint64>::max();
    qint64 qt = std::numeric_limits<qint64>::max();
    qint64 primera = 0;
    qint64 cpuAdo = std::numeric_limits<qint64>::max(), cpuQt = cpuAdo, cpuPrimera = 0;
    try {
        for (int ronda = 0; ronda < 3; ++ronda) {
            QTemporaryDir dir;
            const QString rutaAdo = dir.filePath(QStringLiteral("ado.db"));
            const QString rutaQt = dir.filePath(QStringLiteral("qt.db"));
            QFile(rutaAdo).open(QIODevice::WriteOnly);
            QFile(rutaQt).open(QIODevice::WriteOnly);
            qint64 cpu = 0;
            const qint64 t = PorAdo(rutaAdo, cantidad, cpu);
            if (ronda == 0) {
                primera = t;  // every text translated for the first time
                cpuPrimera = cpu;
            }
            ado = qMin(ado, t);
            cpuAdo = qMin(cpuAdo, cpu);
            qt = qMin(qt, PorQtSql(rutaQt, cantidad, cpu));
            cpuQt = qMin(cpuQt, cpu);
        }
        std::printf("%d statements\n"
                    "ado layer, texts translated: %lld ms (ratio %.2f)\n"
                    "ado layer, texts cached:     %lld ms (ratio %.2f)\n"
                    "qt sql:                      %lld ms\n",
                    cantidad, static_cast<long long>(primera), qt > 0 ? double(primera) / double(qt) : 0.0,
                    static_cast<long long>(ado), qt > 0 ? double(ado) / double(qt) : 0.0, static_cast<long long>(qt));
        std::printf("cpu: texts translated %lld ms (ratio %.2f), cached %lld ms (ratio %.2f), qt sql %lld ms\n",
                    static_cast<long long>(cpuPrimera), cpuQt > 0 ? double(cpuPrimera) / double(cpuQt) : 0.0,
                    static_cast<long long>(cpuAdo), cpuQt > 0 ? double(cpuAdo) / double(cpuQt) : 0.0,
                    static_cast<long long>(cpuQt));
        Escala();
    } catch (const vb::ErrorVB& e) {
        std::fprintf(stderr, "error %ld: %s\n", e.Number, qPrintable(e.Description));
        return 1;
    }
    return 0;
}
