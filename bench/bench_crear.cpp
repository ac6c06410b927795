// bench_crear: the processor time of `reparto-bd crear`.
//
// For the demo database and the schema-only one (--vacia), runs the tool
// several times on fresh files and takes the processor time (user + system)
// it used, as the system counts it for a finished child. Beside it, the same
// scripts of db/ run raw through SQLite: translated first (that time shown
// apart), then every statement of the translation run with sqlite3_exec on a
// fresh file inside one transaction, with the translation's functions and
// collations registered and IF EXISTS conditions decided on the spot, in a
// process of its own (this program started again). That run pays for what
// crear is built to avoid (SQLite reads its whole schema again at each
// ALTER TABLE, tens of thousands of DROP TRIGGER): the file's final form
// loaded the same way (every table, its rows, then indexes, triggers and
// views, as SQLite's .dump orders them) is shown as well, as the least
// SQLite needs to make that file. Prints the medians and the ratio of crear
// to each.
//
//   bench_crear [rounds]

#include "platform/sql/traductor.h"
#include "platform/vb/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

qint64 CpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The scripts crear runs, in its order.
QStringList Guiones(bool vacia)
{
    QStringList r;
    for (const char* parte : {"esquema", "demo"}) {
        if (vacia && std::strcmp(parte, "demo") == 0)
            break;
        const QDir dir(QStringLiteral(REPARTO_DB_DIR "/") + QLatin1String(parte));
        for (const QString& nombre : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            r << dir.filePath(nombre);
    }
    return r;
}

// Runs `programa` with `argumentos` (and `extra` added to the environment),
// its standard output to the file `salida`; its processor time in ms, or -1
// when it fails.
double CorreHijo(const std::string& programa, const std::vector<std::string>& argumentos,
                 const std::vector<std::string>& extra = {}, const std::string& salida = "/dev/null")
{
    std::vector<std::string> args{programa};
    args.insert(args.end(), argumentos.begin(), argumentos.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> entorno(extra);
    for (char** e = environ; *e; ++e)
        entorno.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : entorno)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, 1, salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t hijo = -1;
    const int rc = posix_spawn(&hijo, programa.c_str(), &acciones, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&acciones);
    if (rc != 0) {
        std::fprintf(stderr, "%s: %s\n", programa.c_str(), std::strerror(rc));
        return -1;
    }
    int estado = 0;
    rusage uso{};
    while (wait4(hijo, &estado, 0, &uso) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", programa.c_str(), estado);
        return -1;
    }
    return (double(uso.ru_utime.tv_sec) + double(uso.ru_stime.tv_sec)) * 1e3
           + (double(uso.ru_utime.tv_usec) + double(uso.ru_stime.tv_usec)) / 1e3;
}

// The raw run, in this process: the translation's steps run by SQLite.
struct Crudo {
    sqlite3* db = nullptr;
    long sentencias = 0;

    void ejecuta(const QString& sql)
    {
        ++sentencias;
        char* mensaje = nullptr;
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &mensaje) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n%s\n", mensaje ? mensaje : "?", qPrintable(sql));
            std::exit(1);
        }
    }

    void corre(const std::vector<sqlsrv::Paso>& pasos)
    {
        using T = sqlsrv::Paso::Tipo;
        for (const sqlsrv::Paso& paso : pasos) {
            switch (paso.tipo) {
            case T::Sentencia:
                ejecuta(paso.sql);
                break;
            case T::Si: {
                ++sentencias;
                sqlite3_stmt* st = nullptr;
                bool cierto = false;
                if (sqlite3_prepare_v2(db, paso.sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK
                    && sqlite3_step(st) == SQLITE_ROW)
                    cierto = sqlite3_column_type(st, 0) != SQLITE_NULL && sqlite3_column_double(st, 0) != 0;
                sqlite3_finalize(st);
                corre(cierto ? paso.entonces : paso.sino);
                break;
            }
            case T::Unidad: {
                // One statement SQLite does in several (an ALTER TABLE): the
                // indexes in its way dropped first and made again after it.
                std::vector<std::pair<QString, QString>> indices;
                if (!paso.sql.isEmpty()) {
                    sqlite3_stmt* st = nullptr;
                    if (sqlite3_prepare_v2(db, paso.sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK)
                        while (sqlite3_step(st) == SQLITE_ROW)
                            indices.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                                                 QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
                    sqlite3_finalize(st);
                }
                for (const auto& i : indices)
                    ejecuta(i.first);
                corre(paso.entonces);
                for (const auto& i : indices)
                    ejecuta(i.second);
                break;
            }
            case T::Dinamica: {
                // A query whose rows are the statements to run.
                QStringList dadas;
                sqlite3_stmt* st = nullptr;
                if (sqlite3_prepare_v2(db, paso.sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK)
                    while (sqlite3_step(st) == SQLITE_ROW)
                        dadas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                sqlite3_finalize(st);
                for (const QString& s : dadas)
                    ejecuta(s);
                break;
            }
            case T::Llama:
                std::fprintf(stderr, "EXEC in db/ is not run raw: %s\n", qPrintable(paso.sql));
                std::exit(1);
            default:
                break;  // the whole run is one transaction
            }
        }
    }
};

// `bench_crear --crudo vacia|demo FILE`: prints "translation_ms run_ms statements".
int CorreCrudo(bool vacia, const QString& ruta)
{
    std::vector<sqlsrv::Lote> lotes;
    const qint64 t0 = CpuNs();
    try {
        for (const QString& guion : Guiones(vacia)) {
            QFile f(guion);
            if (!f.open(QIODevice::ReadOnly))
                return 1;
            lotes.push_back(sqlsrv::Traduce(QString::fromUtf8(f.readAll())));
        }
    } catch (const vb::ErrorVB& e) {
        std::fprintf(stderr, "error %ld: %s\n", e.Number, qPrintable(e.Description));
        return 1;
    }
    const qint64 t1 = CpuNs();
    Crudo c;
    if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK)
        return 1;
    sqlsrv::RegistraEnSqlite(c.db);
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA foreign_keys=ON"})
        sqlite3_exec(c.db, pragma, nullptr, nullptr, nullptr);
    c.ejecuta(QStringLiteral("BEGIN"));
    for (const sqlsrv::Lote& lote : lotes)
        c.corre(lote.pasos);
    c.ejecuta(QStringLiteral("COMMIT"));
    sqlite3_close(c.db);
    const qint64 t2 = CpuNs();
    std::printf("%.1f %.1f %ld\n", double(t1 - t0) / 1e6, double(t2 - t1) / 1e6, c.sentencias);
    return 0;
}

// `bench_crear --volcado MADE FILE`: the database MADE loaded into FILE
// from its final form; prints "0 run_ms statements".
int CorreVolcado(const QString& hecha, const QString& ruta)
{
    sqlite3* origen = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(hecha).constData(), &origen, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return 1;
    QStringList tablas, resto, filas;
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(origen, "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid", -1, &st,
                           nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString tipo = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            const QString nombre = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
            if (tipo != QLatin1String("table")) {
                resto << sql;
                continue;
            }
            if (nombre != QLatin1String("sqlite_sequence"))
                tablas << sql;
            // Each row as an INSERT of its values, quoted by SQLite.
            const QString citado = QLatin1Char('"') + QString(nombre).replace(u'"', QStringLiteral("\"\"")) + QLatin1Char('"');
            QStringList columnas;
            sqlite3_stmt* info = nullptr;
            sqlite3_prepare_v2(origen, QStringLiteral("PRAGMA table_info(%1)").arg(citado).toUtf8().constData(), -1, &info,
                               nullptr);
            while (sqlite3_step(info) == SQLITE_ROW)
                columnas << QStringLiteral("quote(\"%1\")")
                                .arg(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)))
                                         .replace(u'"', QStringLiteral("\"\"")));
            sqlite3_finalize(info);
            sqlite3_stmt* q = nullptr;
            const QString consulta = QStringLiteral("SELECT 'INSERT INTO %1 VALUES(' || %2 || ')' FROM %1")
                                         .arg(citado, columnas.join(QStringLiteral(" || ',' || ")));
            sqlite3_prepare_v2(origen, consulta.toUtf8().constData(), -1, &q, nullptr);
            while (sqlite3_step(q) == SQLITE_ROW)
                filas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
            sqlite3_finalize(q);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(origen);
    const qint64 t0 = CpuNs();
    Crudo c;
    if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK)
        return 1;
    sqlsrv::RegistraEnSqlite(c.db);
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"})
        sqlite3_exec(c.db, pragma, nullptr, nullptr, nullptr);
    c.ejecuta(QStringLiteral("BEGIN"));
    for (const QStringList* parte : {&tablas, &filas, &resto})
        for (const QString& sql : *parte)
            c.ejecuta(sql);
    c.ejecuta(QStringLiteral("COMMIT"));
    sqlite3_close(c.db);
    std::printf("0 %.1f %ld\n", double(CpuNs() - t0) / 1e6, c.sentencias);
    return 0;
}

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

// This program started again with `argumentos`; the words it printed (to a
// file `salida`), empty when it failed.
QStringList CorreAparte(const QStringList& argumentos, const QString& salida)
{
    std::vector<std::string> args;
    for (const QString& a : argumentos)
        args.push_back(a.toStdString());
    QFile f(salida);
    if (CorreHijo(QCoreApplication::applicationFilePath().toStdString(), args, {}, QFile::encodeName(salida).toStdString())
            < 0
        || !f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u' ', Qt::SkipEmptyParts);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--crudo"))
        return CorreCrudo(args[2] == QLatin1String("vacia"), args[3]);
    if (args.size() == 4 && args[1] == QLatin1String("--volcado"))
        return CorreVolcado(args[2], args[3]);
    const int vueltas = args.size() > 1 ? qMax(1, args[1].toInt()) : 5;

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const std::string home = "REPARTO_HOME=" + dir.path().toStdString();
    std::printf("%d rounds each; processor time (user + system), medians\n\n", vueltas);
    std::printf("database  crear ms  scripts raw ms  (translation ms)  statements  final form ms  crear/raw  crear/final\n");
    for (const bool vacia : {false, true}) {
        std::vector<double> crear, crudo, traduccion, volcado;
        long sentencias = 0;
        for (int i = 0; i < vueltas; ++i) {
            const QString base = dir.filePath(QStringLiteral("c%1_%2.db").arg(int(vacia)).arg(i));
            std::vector<std::string> a{"crear", base.toStdString()};
            if (vacia)
                a.push_back("--vacia");
            const double ms = CorreHijo(REPARTO_BD, a, {home});
            if (ms < 0)
                return 1;
            crear.push_back(ms);

            const QStringList r = CorreAparte({QStringLiteral("--crudo"), vacia ? QStringLiteral("vacia") : QStringLiteral("demo"),
                                               dir.filePath(QStringLiteral("r%1_%2.db").arg(int(vacia)).arg(i))},
                                              dir.filePath(QStringLiteral("crudo.txt")));
            const QStringList v = CorreAparte({QStringLiteral("--volcado"), base,
                                               dir.filePath(QStringLiteral("v%1_%2.db").arg(int(vacia)).arg(i))},
                                              dir.filePath(QStringLiteral("volcado.txt")));
            if (r.size() != 3 || v.size() != 3)
                return 1;
            traduccion.push_back(r[0].toDouble());
            crudo.push_back(r[1].toDouble());
            sentencias = r[2].toLong();
            volcado.push_back(v[1].toDouble());
        }
        const double c = Mediana(crear), r = Mediana(crudo), v = Mediana(volcado);
        std::printf("%-8s %8.0f %12.0f %14.0f %10ld %12.0f %12.2f %12.2f\n", vacia ? "schema" : "demo", c, r,
                    Mediana(traduccion), sentencias, v, r > 0 ? c / r : 0.0, v > 0 ? c / v : 0.0);
        std::fflush(stdout);
    }
    return 0;
}
