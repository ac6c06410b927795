// The embedded provider's failures as SQL Server's: native number, SQL
// state and text, and which of them end only their statement.

#include "platform/ado/proveedor_sqlite.h"

#include "platform/ado/avisos.h"
#include "platform/ado/rechazos.h"
#include "platform/sql/esquema.h"
#include "platform/sql/ext/funciones_sqlsrv.h"
#include "platform/sql/traductor.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/statvfs.h>
#include <unistd.h>

namespace ado::detalle {

namespace {

// SQL Server's numbers for a value its column refuses.
namespace nativosDeTipo {
inline constexpr long DesbordeAritmetico = 8115;
inline constexpr long DesbordeEntero = 220;
}

// SQL Server's number of a conversion the SQL functions refused, by the
// message they raise in SQL Server's words; 0 for any other message.
long NativoDeConversion(const QString& mensaje)
{
    static const std::pair<const char*, long> kConversiones[] = {
        {"Conversion failed when converting date and/or time", 241},
        {"The conversion of a varchar data type to a datetime data type resulted in an out-of-range value", 242},
        {"Conversion failed when converting the varchar value", 245},
        {"The conversion of the varchar value", 248},
        {"Error converting data type varchar to", 8114},
        {"Cannot convert a char value to money", 235},
    };
    for (const auto& [prefijo, numero] : kConversiones)
        if (mensaje.startsWith(QLatin1String(prefijo)))
            return numero;
    return 0;
}

// Whether a failed write of the file at `ruta` met a full disk: the
// system's error (ENOSPC, or the user's quota spent), or a file system
// without a block left for the program.
bool SinLugar(sqlite3* db, const QString& ruta)
{
    const int sistema = db ? sqlite3_system_errno(db) : 0;
    if (sistema == ENOSPC || sistema == EDQUOT)
        return true;
    struct statvfs disco {};
    return !ruta.isEmpty() && ::statvfs(QFile::encodeName(QFileInfo(ruta).absolutePath()).constData(), &disco) == 0
           && disco.f_bavail == 0;
}

// SQL Server's number for an INSERT whose values do not match its columns:
// 213 without a column list (SQLite: "table t has 3 columns but 2 values
// were supplied"), 109 or 110 with one ("2 values for 3 columns": more
// columns than values, or fewer); 0 for any other message.
long NativoDeCuentaDeValores(const QString& mensaje)
{
    static const QRegularExpression sinLista(QStringLiteral(R"(^table \S+ has \d+ columns but \d+ values were supplied$)"));
    static const QRegularExpression conLista(QStringLiteral(R"(^(\d+) values for (\d+) columns$)"));
    if (sinLista.match(mensaje).hasMatch())
        return 213;
    const auto m = conLista.match(mensaje);
    if (!m.hasMatch())
        return 0;
    return m.captured(1).toLong() < m.captured(2).toLong() ? 109 : 110;
}

// Whether a file the database needs beside it (its -wal or -shm, made in
// the folder of the file a link names) could not be made or written
// because this user may only read there: the system said so, or that
// folder takes no writing. A folder that cannot be reached at all (a
// share gone) is not one of these: that stays a lost connection.
bool SinPermisoDeEscritura(sqlite3* db, const QString& ruta)
{
    const auto sinPermiso = [](int error) { return error == EROFS || error == EACCES || error == EPERM; };
    if (db && sinPermiso(sqlite3_system_errno(db)))
        return true;
    const QString archivo = QFileInfo(ruta).canonicalFilePath();
    return !archivo.isEmpty() && ::access(QFile::encodeName(QFileInfo(archivo).absolutePath()).constData(), W_OK) != 0
           && sinPermiso(errno);
}

} // namespace

// A full disk, as SQL Server's 1105.
Falla ProveedorSqlite::discoLleno(const QString& mensaje)
{
    return FallaDe(NumeroAdoDe(nativos::BaseLlena), nativos::BaseLlena, QStringLiteral("HY000"),
                   DescripcionBaseLlena(ruta_, mensaje), kFuente);
}

// Errors after which SQL Server goes on with the next statement of the batch.
bool ProveedorSqlite::TerminaSoloLaSentencia(const Falla& f)
{
    if (f.entradas.empty())
        return false;
    switch (f.entradas.front().NativeError) {
    case nativos::ClaveDuplicada:
    case nativos::IndiceUnicoDuplicado:
    case nativos::NuloNoPermitido:
    case nativos::ClaveForanea:
    case nativos::DivisionPorCero:
    case nativos::Truncado:
    case nativosDeTipo::DesbordeAritmetico:
    case nativosDeTipo::DesbordeEntero:
    case nativos::CommitSinBegin:
    case nativos::RollbackSinBegin:
        return true;
    default:
        return false;
    }
}

// The errors of a batch in the order they came: the first is the one raised.
Falla ProveedorSqlite::Junta(std::optional<Falla>&& antes, const Falla& nueva)
{
    if (!antes)
        return nueva;
    for (const Error& e : nueva.entradas)
        antes->entradas.push_back(e);
    return std::move(*antes);
}

// A UNIQUE failure on the columns of an index made by CREATE UNIQUE INDEX
// is SQL Server's 2601; on a key or a UNIQUE constraint, 2627.
bool ProveedorSqlite::esIndiceUnico(const QString& mensaje)
{
    static const QRegularExpression re(QStringLiteral(R"(constraint failed: (.+)$)"));
    const auto m = re.match(mensaje);
    if (!m.hasMatch())
        return false;
    QString tabla;
    QStringList columnas;
    for (const QString& parte : m.captured(1).split(QLatin1Char(','))) {
        const QString p = parte.trimmed();
        const int punto = int(p.indexOf(QLatin1Char('.')));
        tabla = p.left(punto);
        columnas << p.mid(punto + 1).toLower();
    }
    std::sort(columnas.begin(), columnas.end());
    bool encontrado = false;
    sqlite3_stmt* lista = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name FROM pragma_index_list(?) WHERE \"unique\" = 1 AND origin = 'c'",
                           -1, &lista, nullptr) != SQLITE_OK)
        return false;
    const QByteArray t = tabla.toUtf8();
    sqlite3_bind_text(lista, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    while (!encontrado && sqlite3_step(lista) == SQLITE_ROW) {
        const QByteArray indice = TextoDe(lista, 0).toUtf8();
        sqlite3_stmt* info = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT name FROM pragma_index_info(?)", -1, &info, nullptr) != SQLITE_OK)
            continue;
        sqlite3_bind_text(info, 1, indice.constData(), int(indice.size()), SQLITE_TRANSIENT);
        QStringList suyas;
        while (sqlite3_step(info) == SQLITE_ROW)
            suyas << TextoDe(info, 0).toLower();
        sqlite3_finalize(info);
        std::sort(suyas.begin(), suyas.end());
        encontrado = suyas == columnas;
    }
    sqlite3_finalize(lista);
    return encontrado;
}

// SQLite's failure as SQL Server's native number.
Falla ProveedorSqlite::falla(int codigo, const QString& mensaje)
{
    long nativo = codigo;
    QString estado = QStringLiteral("42000");
    if ((codigo == SQLITE_CONSTRAINT_TRIGGER || codigo == SQLITE_ERROR) &&
        mensaje.startsWith(QLatin1String(sqlsrv::interno::kPrefijoFalla))) {
        // A column trigger refused the value with SQL Server's number
        // (by RAISE in databases made before, by sqlsrv_rechaza now).
        const QString resto = mensaje.mid(qsizetype(qstrlen(sqlsrv::interno::kPrefijoFalla)));
        bool ok = false;
        const long numero = resto.section(QLatin1Char(':'), 0, 0).toLong(&ok);
        if (ok) {
            const bool conversion = numero != nativosDeTipo::DesbordeAritmetico && numero != nativosDeTipo::DesbordeEntero;
            return FallaDe(NumeroAdoDe(numero), numero, conversion ? QStringLiteral("22018") : QStringLiteral("22003"),
                           resto.section(QLatin1Char(':'), 1).trimmed(), kFuente);
        }
    }
    switch (codigo) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        nativo = nativos::ClaveDuplicada;
        break;
    case SQLITE_CONSTRAINT_UNIQUE:
        nativo = esIndiceUnico(mensaje) ? nativos::IndiceUnicoDuplicado : nativos::ClaveDuplicada;
        break;
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        nativo = nativos::ClaveForanea;
        break;
    case SQLITE_CONSTRAINT_NOTNULL:
        nativo = nativos::NuloNoPermitido;
        break;
    case SQLITE_CONSTRAINT_CHECK:
        nativo = mensaje.contains(QLatin1String(sqlsrv::kPrefijoLargo)) ? nativos::Truncado : nativos::ClaveForanea;
        break;
    default:
        switch (codigo & 0xff) {
        case SQLITE_CONSTRAINT:
            nativo = nativos::ClaveForanea;
            break;
        case SQLITE_ERROR:
            if (const long conversion = NativoDeConversion(mensaje))
                return FallaDe(NumeroAdoDe(conversion), conversion, QStringLiteral("22018"), mensaje, kFuente);
            if (mensaje == QLatin1String(sqlsrv::kDivisionPorCero))
                nativo = nativos::DivisionPorCero;
            else if (mensaje.startsWith(QLatin1String("no such table")) || mensaje.startsWith(QLatin1String("no such view")))
                nativo = nativos::TablaNoExiste;
            else if (mensaje.startsWith(QLatin1String("no such column")))
                nativo = nativos::ColumnaNoExiste;
            else if (const long cuenta = NativoDeCuentaDeValores(mensaje))
                return FallaDe(NumeroAdoDe(cuenta), cuenta, QStringLiteral("21S01"), mensaje, kFuente);
            else if (mensaje.contains(QLatin1String("syntax error")) || mensaje.contains(QLatin1String("incomplete input"))
                     || mensaje.contains(QLatin1String("unrecognized token")))
                nativo = nativos::Sintaxis;
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return FallaDe(NumeroAdoDe(nativos::BloqueoAgotado), nativos::BloqueoAgotado, QStringLiteral("HYT00"),
                           DescripcionBaseOcupada((esperadoEnLaAccion() + 500) / 1000, mensaje), kFuente);
        case SQLITE_FULL:
            return discoLleno(mensaje);
        // A file (or its folder) this user may only read: SQL Server's
        // read-only database, told as such.
        case SQLITE_READONLY:
            return FallaDe(NumeroAdoDe(nativos::BaseSoloLectura), nativos::BaseSoloLectura, QStringLiteral("HY000"),
                           DescripcionBaseSoloLectura(ruta_, mensaje), kFuente);
        // A damaged file is no lost connection: opening it again reads the
        // same pages. The operator is told once what to do.
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            AvisaBaseDanada(ruta_, mensaje);
            return FallaDe(NumeroAdoDe(nativos::BaseDanada), nativos::BaseDanada, QStringLiteral("HY000"),
                           QStringLiteral("La base de datos esta dañada: %1 (%2).").arg(ruta_, mensaje), kFuente);
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
            // A full disk fails many a write as an I/O error (the -shm
            // grown, a file made): it is still a full disk.
            if (SinLugar(db_, ruta_)) {
                const int sistema = sqlite3_system_errno(db_);
                return discoLleno(sistema == ENOSPC || sistema == EDQUOT
                                      ? QString::fromLocal8Bit(std::strerror(sistema))
                                      : mensaje);
            }
            // A folder this user may only read is no lost connection.
            if (SinPermisoDeEscritura(db_, ruta_))
                return FallaDe(NumeroAdoDe(nativos::BaseSoloLectura), nativos::BaseSoloLectura, QStringLiteral("HY000"),
                               DescripcionBaseSoloLectura(ruta_, mensaje), kFuente);
            return FallaDe(errores::E_FAIL, nativos::ErrorDeRed, QStringLiteral("08S01"),
                           QStringLiteral("Se perdió la conexión con la base de datos: %1").arg(mensaje), kFuente);
        default:
            break;
        }
    }
    switch (nativo) {
    case nativos::ClaveDuplicada:
    case nativos::IndiceUnicoDuplicado:
    case nativos::ClaveForanea:
    case nativos::NuloNoPermitido:
        estado = QStringLiteral("23000");
        break;
    case nativos::Truncado:
        estado = QStringLiteral("22001");
        break;
    case nativos::TablaNoExiste:
        estado = QStringLiteral("42S02");
        break;
    case nativos::ColumnaNoExiste:
        estado = QStringLiteral("42S22");
        break;
    default:
        break;
    }
    QString descripcion = mensaje;
    if (nativo == nativos::Truncado)
        descripcion = QStringLiteral("String or binary data would be truncated (%1).").arg(mensaje);
    return FallaDe(NumeroAdoDe(nativo), nativo, estado, descripcion, kFuente);
}

} // namespace ado::detalle
