// The embedded provider: a SQLite file on its own sqlite3 handle.
// Texts arrive in SQL Server's dialect and are translated by sqlsrv::Traduce;
// the handle tells the declared type of each column (dates, money, bits) and
// the exact failure.

#include "platform/ado/connection.h"
#include "platform/ado/preapertura.h"
#include "platform/ado/esquema_rapido.h"
#include "platform/ado/literales.h"
#include "platform/files/archivos.h"
#include "platform/memoria/monticulo.h"
#include "platform/ado/proveedor.h"
#include "platform/sql/esquema.h"
#include "platform/sql/ext/funciones_sqlsrv.h"
#include "platform/sql/traductor.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <thread>
#include <sys/stat.h>

namespace ado::detalle {

namespace {

const QString kFuente = QStringLiteral("SQLite");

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

// SQL Server's numbers for a call that cannot be made.
constexpr long kParametroFaltante = 201;
constexpr long kProcedimientoNoExiste = 2812;
constexpr long kNoEsParametro = 8145;

// What every connection runs once the file is open: WAL and a busy wait let
// several programs share the file; the count reads the schema in.
const char* const kPreparacion[] = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA foreign_keys=ON",
                                    "SELECT count(*) FROM sqlite_master"};

// The file read-write (only reparto-bd creates databases). Like Qt's driver,
// one thread at a time uses a handle.
int AbreArchivo(const QString& ruta, sqlite3** db)
{
    *db = nullptr;
    return sqlite3_open_v2(QFile::encodeName(ruta).constData(), db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
}

// The device and inode of the file a handle has open, while `ruta` still
// names it. SQLite tells whether the path names the file it opened (by
// inode); the path's device and inode, the same on both sides of that
// answer, are the handle's own.
struct Identidad {
    dev_t dispositivo = 0;
    ino_t inodo = 0;
    bool operator==(const Identidad&) const = default;
};

std::optional<Identidad> IdentidadDelHandle(sqlite3* db, const QString& ruta)
{
    const QByteArray r = QFile::encodeName(ruta);
    struct stat antes {};
    struct stat despues {};
    int movido = 1;
    if (!db || ::stat(r.constData(), &antes) != 0
        || sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &movido) != SQLITE_OK || movido
        || ::stat(r.constData(), &despues) != 0 || antes.st_dev != despues.st_dev || antes.st_ino != despues.st_ino)
        return std::nullopt;
    return Identidad{antes.st_dev, antes.st_ino};
}

// A database file opened ahead by PreabreBaseEmbebida: its own thread opens
// it and runs what every connection runs, and the connection that opens the
// same file takes the handle over.
struct Preapertura {
    std::mutex mutex;
    std::thread hilo;
    QString ruta;
    sqlite3* db = nullptr;
    // The file the handle has open.
    std::optional<Identidad> identidad;
};

Preapertura& preapertura()
{
    static Preapertura p;
    return p;
}

sqlite3* AbreAdelantada(const QString& ruta)
{
    sqlite3* db = nullptr;
    // No busy wait: a file another program holds is left to the connection,
    // which waits as long as it is told to.
    bool lista = AbreArchivo(ruta, &db) == SQLITE_OK;
    if (lista)
        sqlite3_extended_result_codes(db, 1);
    for (const char* sql : kPreparacion)
        lista = lista && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    if (lista) {
        try {
            sqlsrv::RegistraEnSqlite(db);
        } catch (...) {
            lista = false;
        }
    }
    if (!lista) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

// The handle opened ahead for `ruta` (waiting for its thread) with the
// identity of its file, or nullptr. One open ahead is taken once; another
// file's is closed, and so is one whose file is no longer the one at `ruta`
// (replaced since: its handle would read and write the old file, and its log
// now is the new file's).
sqlite3* TomaPreapertura(const QString& ruta, std::optional<Identidad>& identidad)
{
    Preapertura& p = preapertura();
    std::lock_guard<std::mutex> bloqueo(p.mutex);
    if (p.hilo.joinable())
        p.hilo.join();
    sqlite3* db = std::exchange(p.db, nullptr);
    const QString suya = std::exchange(p.ruta, QString());
    const std::optional<Identidad> abierta = std::exchange(p.identidad, std::nullopt);
    identidad = IdentidadDelHandle(db, ruta);
    if (db && (suya != ruta || !abierta || identidad != abierta)) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

// A database name as a file of the program folder; empty when the name could
// reach outside it.
QString RutaDeBase(const QString& base)
{
    if (base.isEmpty() || base.contains(QLatin1Char('/')) || base.contains(QLatin1Char('\\'))
        || base.contains(QLatin1Char(':')) || base.startsWith(QLatin1Char('.')))
        return {};
    return QDir(archivos::CarpetaPrograma()).filePath(base + QStringLiteral(".db"));
}

// Declared type of a column as ADO's type and defined size.
std::pair<DataTypeEnum, long> TipoDeclarado(const QString& declarado)
{
    const QString d = declarado.toLower();
    long tamano = 0;
    static const QRegularExpression reTamano(QStringLiteral(R"(\(\s*(\d+))"));
    const auto m = reTamano.match(d);
    if (m.hasMatch())
        tamano = m.captured(1).toLong();
    // Date columns are declared "DATETIME TEXT" on SQLite: the date wins.
    if ((d.contains(QLatin1String("date")) || d.contains(QLatin1String("time"))) && !d.contains(QLatin1String("char")))
        return {adDBTimeStamp, 16};
    if (d.contains(QLatin1String("char")) || d.contains(QLatin1String("text")) || d.contains(QLatin1String("clob"))) {
        if (d.contains(QLatin1String("text")) || d.contains(QLatin1String("clob")))
            return {adLongVarChar, 2147483647};
        if (d.startsWith(QLatin1Char('n')))
            return {adVarWChar, tamano ? tamano : 1};
        if (d.contains(QLatin1String("varchar")))
            return {adVarChar, tamano ? tamano : 1};
        return {adChar, tamano ? tamano : 1};
    }
    if (d.contains(QLatin1String("blob")))
        return {adLongVarBinary, 2147483647};
    if (d.contains(QLatin1String("bigint")))
        return {adBigInt, 8};
    if (d.contains(QLatin1String("smallint")))
        return {adSmallInt, 2};
    if (d.contains(QLatin1String("tinyint")))
        return {adTinyInt, 1};
    if (d.contains(QLatin1String("int")))
        return {adInteger, 4};
    if (d.contains(QLatin1String("bit")) || d.contains(QLatin1String("bool")))
        return {adBoolean, 2};
    if (d.contains(QLatin1String("money")))
        return {adCurrency, 8};
    if (d.contains(QLatin1String("decimal")) || d.contains(QLatin1String("numeric")))
        return {adNumeric, 19};
    if (d.contains(QLatin1String("float")) || d.contains(QLatin1String("double")) || d.contains(QLatin1String("real")))
        return {adDouble, 8};
    if (d.contains(QLatin1String("date")) || d.contains(QLatin1String("time")))
        return {adDBTimeStamp, 16};
    return {adEmpty, 0};
}

// A value of an expression (no declared type) that is a date in the form
// the database writes dates: "yyyy-mm-dd hh:mm:ss[.fff]" or "yyyy-mm-dd".
std::optional<vb::Variant> LeeFecha(const QString& t)
{
    if (t.size() < 10 || t.size() > 23 || !t[0].isDigit() || t[4] != QLatin1Char('-') || t[7] != QLatin1Char('-'))
        return std::nullopt;
    if (t.size() != 10 && t.size() != 19 && t.size() != 23)
        return std::nullopt;
    const QDateTime dt = sqlsrv::LeeFechaSqlite(t);
    if (!dt.isValid())
        return std::nullopt;
    return dt.time() == QTime(0, 0) ? vb::Variant(dt.date()) : vb::Variant(dt);
}

QString TextoDe(sqlite3_stmt* st, int i)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return QString::fromUtf8(p, sqlite3_column_bytes(st, i));
}

// An INSERT, UPDATE or DELETE: its rows are the ones reported as affected.
bool EsEscritura(sqlite3_stmt* st)
{
    if (sqlite3_stmt_readonly(st))
        return false;
    const char* p = sqlite3_sql(st);
    if (!p)
        return false;
    while (*p == ' ' || *p == '\n' || *p == '\t' || *p == '\r' || *p == '(')
        ++p;
    for (const char* palabra : {"INSERT", "UPDATE", "DELETE", "REPLACE", "WITH"})
        if (qstrnicmp(p, palabra, uint(qstrlen(palabra))) == 0)
            return true;
    return false;
}

vb::Variant ValorDe(sqlite3_stmt* st, int i, DataTypeEnum tipo)
{
    const int clase = sqlite3_column_type(st, i);
    if (clase == SQLITE_NULL)
        return vb::Variant::Null();
    if (clase == SQLITE_BLOB || tipo == adLongVarBinary) {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(st, i));
        return vb::Variant(QByteArray(p, sqlite3_column_bytes(st, i)));
    }
    const bool numero = clase == SQLITE_INTEGER || clase == SQLITE_FLOAT;
    switch (tipo) {
    case adBoolean:
        if (numero)
            return vb::Variant(sqlite3_column_double(st, i) != 0);
        break;
    case adSmallInt:
    case adTinyInt:
        if (clase == SQLITE_INTEGER) {
            const qint64 n = sqlite3_column_int64(st, i);
            if (n >= -32768 && n <= 32767)
                return vb::Variant(qint16(n));
            return vb::Variant(n);
        }
        if (clase == SQLITE_FLOAT)
            return vb::Variant(sqlite3_column_double(st, i));
        break;
    case adInteger:
    case adBigInt:
        if (clase == SQLITE_INTEGER)
            return vb::Variant(qint64(sqlite3_column_int64(st, i)));
        if (clase == SQLITE_FLOAT)
            return vb::Variant(sqlite3_column_double(st, i));
        break;
    case adCurrency:
        if (clase == SQLITE_INTEGER)
            return vb::Variant(vb::Moneda::fromEntero(sqlite3_column_int64(st, i)));
        if (clase == SQLITE_FLOAT) {
            // The amount whose shortest text is the stored double's: exact to four
            // decimals where a double tells ten-thousandths apart.
            const double d = sqlite3_column_double(st, i);
            std::int64_t raw = 0;
            if (sqlsrv::EscalaDecimal(d, 4, raw))
                return vb::Variant(vb::Moneda::fromRaw(raw));
            return vb::Variant(vb::Moneda::fromDouble(d));
        }
        break;
    case adNumeric:
    case adDouble:
        if (numero)
            return vb::Variant(sqlite3_column_double(st, i));
        break;
    case adDBTimeStamp:
        if (clase == SQLITE_TEXT) {
            // Read from the stored bytes, and as a UTC value, whose date and
            // time are taken as they stand: a local time would consult the
            // time zone for every date of a long list.
            sqlsrv::FechaHora f;
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            if (sqlsrv::LeeFechaHora(p, std::size_t(sqlite3_column_bytes(st, i)), f)) {
                const QDate dia(f.anio, f.mes, f.dia);
                const QTime hora(f.hora, f.minuto, f.segundo, f.milis);
                if (dia.isValid() && hora.isValid())
                    return hora == QTime(0, 0) ? vb::Variant(dia) : vb::Variant(QDateTime(dia, hora, Qt::UTC));
            }
        }
        break;
    case adVarChar:
    case adChar:
    case adVarWChar:
    case adLongVarChar:
        return vb::Variant(TextoDe(st, i));
    default:  // no declared type: an expression
        if (clase == SQLITE_INTEGER)
            return vb::Variant(qint64(sqlite3_column_int64(st, i)));
        if (clase == SQLITE_FLOAT)
            return vb::Variant(sqlite3_column_double(st, i));
        if (clase == SQLITE_TEXT) {
            const QString t = TextoDe(st, i);
            if (auto f = LeeFecha(t))
                return *f;
            return vb::Variant(t);
        }
        break;
    }
    if (clase == SQLITE_INTEGER)
        return vb::Variant(qint64(sqlite3_column_int64(st, i)));
    if (clase == SQLITE_FLOAT)
        return vb::Variant(sqlite3_column_double(st, i));
    return vb::Variant(TextoDe(st, i));
}

void Enlaza(sqlite3_stmt* st, int i, const vb::Variant& v)
{
    using T = vb::Variant::Tipo;
    switch (v.tipo()) {
    case T::Empty:
    case T::Null:
        sqlite3_bind_null(st, i);
        break;
    case T::Boolean:
        sqlite3_bind_int(st, i, v.toBool() ? 1 : 0);
        break;
    case T::Integer:
    case T::Long:
    case T::Decimal:
        sqlite3_bind_int64(st, i, v.enteroExacto().value_or(0));
        break;
    case T::Double:
        sqlite3_bind_double(st, i, v.toDouble());
        break;
    case T::Currency:
        sqlite3_bind_double(st, i, v.toMoneda().toDouble());
        break;
    case T::Date: {
        const QByteArray t = sqlsrv::TextoFechaSqlite(v.toDateTime()).toUtf8();
        sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    case T::String: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    case T::Bytes: {
        // An empty array stays a value: a blob without data would be NULL.
        const QByteArray b = v.toBytes();
        if (b.isEmpty())
            sqlite3_bind_zeroblob(st, i, 0);
        else
            sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

void EnlazaLiterales(sqlite3_stmt* st, const std::vector<Literal>& valores)
{
    for (std::size_t i = 0; i < valores.size(); ++i) {
        const Literal& v = valores[i];
        if (v.clase == Literal::Clase::Entero)
            sqlite3_bind_int64(st, int(i + 1), v.entero);
        else
            sqlite3_bind_text(st, int(i + 1), v.texto.constData(), int(v.texto.size()), SQLITE_TRANSIENT);
    }
}

class ProveedorSqlite final : public Proveedor {
public:
    ~ProveedorSqlite() override { cierra(); }

    void abre(const CadenaConexion& cadena, const QString&, const QString&, long segundosConexion) override
    {
        QString ruta = cadena.valor(QStringLiteral("DATA SOURCE"));
        const QString base = cadena.valor(QStringLiteral("DATABASE"));
        if (ruta.isEmpty()) {
            ruta = RutaDeBase(base);
            if (ruta.isEmpty())
                throw FallaDe(errores::E_FAIL, nativos::BaseNoDisponible, QStringLiteral("42000"),
                              QStringLiteral("Nombre de base de datos no válido: \"%1\".").arg(base), kFuente);
        } else if (QFileInfo(ruta).isRelative()) {
            ruta = QDir(archivos::CarpetaPrograma()).filePath(ruta);
        }
        // Only reparto-bd creates databases: a missing file is a refused open.
        if (!QFileInfo(ruta).isFile())
            throw FallaDe(errores::E_FAIL, nativos::BaseNoDisponible, QStringLiteral("42000"),
                          QStringLiteral("No se puede abrir la base de datos \"%1\": no existe el archivo %2.")
                              .arg(base.isEmpty() ? QFileInfo(ruta).completeBaseName() : base, ruta),
                          kFuente);
        ruta_ = QFileInfo(ruta).absoluteFilePath();
        rutaCodificada_ = QFile::encodeName(ruta_);
        std::optional<Identidad> identidad;
        db_ = TomaPreapertura(ruta_, identidad);
        if (db_) {
            sqlite3_busy_timeout(db_, int(qMax(1L, segundosConexion) * 1000));
        } else {
            if (AbreArchivo(ruta_, &db_) != SQLITE_OK) {
                const QString texto = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("sin memoria");
                cierra();
                throw FallaDe(errores::E_FAIL, nativos::BaseNoDisponible, QStringLiteral("42000"),
                              QStringLiteral("No se puede abrir la base de datos %1: %2").arg(ruta_, texto),
                              kFuente);
            }
            sqlite3_extended_result_codes(db_, 1);
            sqlite3_busy_timeout(db_, int(qMax(1L, segundosConexion) * 1000));
            try {
                for (const char* sql : kPreparacion)
                    ejecutaDirecto(sql);
            } catch (const Falla& f) {
                cierra();
                Falla g = f;
                g.entradas.front().Number = errores::E_FAIL;
                g.entradas.front().NativeError = nativos::BaseNoDisponible;
                throw g;
            }
            sqlsrv::RegistraEnSqlite(db_);
            identidad = IdentidadDelHandle(db_, ruta_);
            if (!identidad) {
                cierra();
                throw FallaDe(errores::E_FAIL, nativos::BaseNoDisponible, QStringLiteral("42000"),
                              QStringLiteral("No se puede abrir la base de datos %1: el archivo cambio mientras se "
                                             "abria.")
                                  .arg(ruta_),
                              kFuente);
            }
        }
        // Every later statement checks the path still names this file.
        dispositivo_ = identidad->dispositivo;
        inodo_ = identidad->inodo;
    }

    void cierra() override
    {
        for (sqlite3_stmt* st : std::as_const(cache_))
            sqlite3_finalize(st);
        cache_.clear();
        for (const Guardada& g : std::as_const(insertos_))
            sqlite3_finalize(g.st);
        insertos_.clear();
        // close_v2: a statement still held elsewhere keeps the handle until
        // it is finalised.
        sqlite3_close_v2(std::exchange(db_, nullptr));
        nivel_ = 0;
        enEspera_.descarta();
    }

    void tiempoComando(long segundos) override
    {
        // A wait for another program's lock is bounded by the command time-out.
        if (db_)
            sqlite3_busy_timeout(db_, segundos <= 0 ? 3600 * 1000 : int(segundos * 1000));
    }

    long ejecuta(const QString& texto, const AlResultado& alResultado) override
    {
        verificaArchivo();
        sqlsrv::Lote lote;
        try {
            lote = sqlsrv::Traduce(texto);
        } catch (const vb::ErrorVB& e) {
            throw FallaDe(errores::ErrorEnComando, e.Number ? e.Number : nativos::Sintaxis,
                          QStringLiteral("42000"), e.Description, kFuente);
        }
        // As SQL Server runs a batch: an error that ends only its statement
        // lets the batch go on and is reported at the end; any other ends the
        // batch. Either way a transaction the batch opened does not outlive
        // its error: it is rolled back.
        const long nivelAntes = nivel_;
        filas_ = 0;
        // The caller of a batch that failed inside its own transaction
        // usually sends ROLLBACK next: the transaction was already rolled
        // back, and that ROLLBACK is taken without error.
        struct Consume {
            bool& pendiente;
            ~Consume() { pendiente = false; }
        } consume{deshechaSinAviso_};
        deshechaSinAviso_ = std::exchange(deshechaAhora_, false);
        // The steps with Unicode result columns, by the step.
        struct Olvida {
            std::vector<std::pair<const sqlsrv::Paso*, const std::vector<int>*>>& v;
            ~Olvida() { v.clear(); }
        } olvida{unicodePorPaso_};
        unicodePorPaso_.clear();
        if (!lote.columnasUnicode.empty()) {
            std::size_t numero = 0;
            std::function<void(const std::vector<sqlsrv::Paso>&)> recorre = [&](const std::vector<sqlsrv::Paso>& pasos) {
                for (const auto& paso : pasos) {
                    for (const auto& [n, columnas] : lote.columnasUnicode)
                        if (n == numero)
                            unicodePorPaso_.emplace_back(&paso, &columnas);
                    ++numero;
                    recorre(paso.entonces);
                    recorre(paso.sino);
                }
            };
            recorre(lote.pasos);
        }
        std::optional<Falla> fallas;
        try {
            ejecutaPasos(lote.pasos, alResultado, fallas);
        } catch (const Falla& f) {
            cierraLoAbierto(nivelAntes);
            throw Junta(std::move(fallas), f);
        }
        if (fallas) {
            cierraLoAbierto(nivelAntes);
            throw *fallas;
        }
        return long(filas_);
    }

    long llama(const QString& procedimiento, const std::vector<sqlsrv::Argumento>& argumentos,
               const AlResultado& alResultado) override
    {
        verificaArchivo();
        creaDisparadores();
        filas_ = 0;
        corre(preparaLlamada(procedimiento, argumentos), &alResultado);
        return long(filas_);
    }

    long ejecutaConValores(const QString& sql, const std::vector<vb::Variant>& valores) override
    {
        verificaArchivo();
        creaDisparadores();
        sqlite3_stmt* st = prepara(sql);
        for (std::size_t i = 0; i < valores.size(); ++i)
            Enlaza(st, int(i + 1), valores[i]);
        filas_ = 0;
        corre(st, nullptr);
        return long(filas_);
    }

    vb::Variant ultimaIdentidad() override { return vb::Variant(qint64(sqlite3_last_insert_rowid(db_))); }

    long iniciaTransaccion() override
    {
        verificaArchivo();
        if (nivel_ == 0)
            ejecutaDirecto("BEGIN IMMEDIATE");
        return ++nivel_;
    }

    void confirmaTransaccion() override
    {
        if (nivel_ == 0)
            throw FallaDe(errores::SinTransaccion, 0, QStringLiteral("25000"),
                          QStringLiteral("No hay ninguna transacción activa."), kFuente);
        confirma();
    }

    void deshaceTransaccion() override
    {
        if (nivel_ == 0)
            throw FallaDe(errores::SinTransaccion, 0, QStringLiteral("25000"),
                          QStringLiteral("No hay ninguna transacción activa."), kFuente);
        deshace();
    }

    std::vector<std::pair<QString, QString>> tablas() override
    {
        verificaArchivo();
        std::vector<std::pair<QString, QString>> r;
        // Tables first, then views, each as the schema lists them (temporary ones after).
        for (const char* tipo : {"table", "view"}) {
            const QString sql = QStringLiteral("SELECT name FROM sqlite_master WHERE type = '%1' UNION ALL "
                                               "SELECT name FROM sqlite_temp_master WHERE type = '%1'")
                                    .arg(QLatin1String(tipo));
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
                throw falla(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_)));
            while (sqlite3_step(st) == SQLITE_ROW)
                r.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                               qstrcmp(tipo, "table") == 0 ? QStringLiteral("TABLE") : QStringLiteral("VIEW"));
            sqlite3_finalize(st);
        }
        return r;
    }

    std::vector<Columna> columnas(const QString& tabla) override
    {
        verificaArchivo();
        std::vector<Columna> r;
        for (const auto& c : infoTabla(tabla)) {
            Columna col;
            col.nombre = c.nombre;
            auto [tipo, tamano] = TipoDeclarado(c.tipo);
            col.tipo = tipo == adEmpty ? adVarChar : tipo;
            col.tamano = tamano;
            col.tablaBase = tabla;
            col.columnaBase = c.nombre;
            r.push_back(col);
        }
        return r;
    }

    QStringList clavePrimaria(const QString& tabla) override
    {
        std::vector<std::pair<int, QString>> clave;
        for (const auto& c : infoTabla(tabla))
            if (c.pk > 0)
                clave.emplace_back(c.pk, c.nombre);
        std::sort(clave.begin(), clave.end());
        QStringList r;
        for (const auto& [orden, nombre] : clave)
            r << nombre;
        return r;
    }

    QString columnaIdentidad(const QString& tabla) override
    {
        // An INTEGER PRIMARY KEY of its own is the row's number.
        const auto info = infoTabla(tabla);
        const InfoColumna* unica = nullptr;
        int claves = 0;
        for (const auto& c : info)
            if (c.pk > 0) {
                ++claves;
                unica = &c;
            }
        if (claves == 1 && unica->tipo.compare(QStringLiteral("INTEGER"), Qt::CaseInsensitive) == 0)
            return unica->nombre;
        return {};
    }

private:
    struct InfoColumna {
        QString nombre;
        QString tipo;
        int pk = 0;
    };

    std::vector<InfoColumna> infoTabla(const QString& tabla)
    {
        std::vector<InfoColumna> r;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT name, type, pk FROM pragma_table_info(?)", -1, &st, nullptr) != SQLITE_OK)
            throw falla(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_)));
        const QByteArray t = tabla.toUtf8();
        sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW)
            r.push_back({TextoDe(st, 0), TextoDe(st, 1), sqlite3_column_int(st, 2)});
        sqlite3_finalize(st);
        return r;
    }

    // The file must still be the one that was opened: a removed or replaced
    // file is a lost connection, as a server that went away.
    void verificaArchivo()
    {
        if (!db_)
            throw FallaDe(errores::E_FAIL, nativos::ErrorDeRed, QStringLiteral("08S01"),
                          QStringLiteral("Se perdió la conexión con la base de datos."), kFuente);
        struct stat info {};
        if (::stat(rutaCodificada_.constData(), &info) != 0 || info.st_dev != dispositivo_
            || info.st_ino != inodo_)
            throw FallaDe(errores::E_FAIL, nativos::ErrorDeRed, QStringLiteral("08S01"),
                          QStringLiteral("Se perdió la conexión con la base de datos: el archivo %1 ya no está.")
                              .arg(ruta_),
                          kFuente);
    }

    // Errors after which SQL Server goes on with the next statement of the batch.
    static bool TerminaSoloLaSentencia(const Falla& f)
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
    static Falla Junta(std::optional<Falla>&& antes, const Falla& nueva)
    {
        if (!antes)
            return nueva;
        for (const Error& e : nueva.entradas)
            antes->entradas.push_back(e);
        return std::move(*antes);
    }

    void cierraLoAbierto(long nivelAntes)
    {
        if (nivel_ <= nivelAntes)
            return;
        if (nivelAntes == 0) {
            deshace();
            deshechaAhora_ = true;
        } else
            nivel_ = nivelAntes;  // the caller's own transaction stays, and it hears of the error
    }

    void ejecutaPasos(const std::vector<sqlsrv::Paso>& pasos, const AlResultado& alResultado, std::optional<Falla>& fallas)
    {
        for (const auto& paso : pasos) {
            try {
                ejecutaPaso(paso, alResultado, fallas);
            } catch (const Falla& f) {
                if (!TerminaSoloLaSentencia(f))
                    throw;
                fallas = Junta(std::move(fallas), f);
            }
        }
    }

    void ejecutaPaso(const sqlsrv::Paso& paso, const AlResultado& alResultado, std::optional<Falla>& fallas)
    {
        using T = sqlsrv::Paso::Tipo;
        {
            switch (paso.tipo) {
            case T::Sentencia: {
                static const std::vector<int> ninguna;
                const std::vector<int>* unicode = &ninguna;
                for (const auto& [p, columnas] : unicodePorPaso_)
                    if (p == &paso)
                        unicode = columnas;
                ejecutaTexto(paso.sql, alResultado, paso.columnasDinero, paso.columnasEnteras, *unicode, paso.columnasTexto);
                break;
            }
            case T::Inicia:
                iniciaTransaccion();
                break;
            case T::Confirma:
                if (nivel_ == 0)
                    throw FallaDe(errores::ErrorEnComando, nativos::CommitSinBegin, QStringLiteral("25000"),
                                  QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."),
                                  kFuente);
                confirma();
                break;
            case T::Deshace:
                if (nivel_ == 0 && std::exchange(deshechaSinAviso_, false))
                    break;
                if (nivel_ == 0)
                    throw FallaDe(errores::ErrorEnComando, nativos::RollbackSinBegin, QStringLiteral("25000"),
                                  QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."),
                                  kFuente);
                deshace();
                break;
            case T::Llama:
                creaDisparadores();
                corre(preparaLlamada(paso.sql, paso.argumentos), &alResultado);
                break;
            case T::Si: {
                bool cierto = false;
                ejecutaTexto(paso.sql, [&](Resultado&& r) {
                    if (!r.filas.empty() && !r.filas.front().empty()) {
                        const auto& v = r.filas.front().front();
                        cierto = !v.isNull() && !v.isEmpty() && v.esNumerico() && v.toDouble() != 0;
                    }
                });
                ejecutaPasos(cierto ? paso.entonces : paso.sino, alResultado, fallas);
                break;
            }
            }
        }
    }

    // The body of a kept procedure, prepared with its arguments bound.
    sqlite3_stmt* preparaLlamada(const QString& procedimiento, const std::vector<sqlsrv::Argumento>& argumentos)
    {
        QString parametros, cuerpo;
        {
            sqlite3_stmt* q = nullptr;
            const QByteArray sql = QStringLiteral("SELECT parametros, cuerpo FROM \"%1\" WHERE nombre = ?1")
                                       .arg(QLatin1String(sqlsrv::kTablaProcedimientos))
                                       .toUtf8();
            if (sqlite3_prepare_v2(db_, sql.constData(), -1, &q, nullptr) == SQLITE_OK) {
                const QByteArray nombre = procedimiento.toUtf8();
                sqlite3_bind_text(q, 1, nombre.constData(), int(nombre.size()), SQLITE_TRANSIENT);
                if (sqlite3_step(q) == SQLITE_ROW) {
                    parametros = TextoDe(q, 0);
                    cuerpo = TextoDe(q, 1);
                }
            }
            sqlite3_finalize(q);
        }
        if (cuerpo.isEmpty())
            throw FallaDe(errores::ErrorEnComando, kProcedimientoNoExiste, QStringLiteral("42000"),
                          QStringLiteral("Could not find stored procedure '%1'.").arg(procedimiento), kFuente);
        const QStringList declarados = parametros.split(QLatin1Char(','), Qt::SkipEmptyParts);
        // Each declared parameter takes the argument of its name, else the next one given by position.
        std::vector<vb::Variant> valores;
        std::size_t posicion = 0;
        for (const QString& p : declarados) {
            const sqlsrv::Argumento* elegido = nullptr;
            for (const auto& a : argumentos)
                if (a.nombre.compare(p, Qt::CaseInsensitive) == 0)
                    elegido = &a;
            while (!elegido && posicion < argumentos.size()) {
                if (argumentos[posicion].nombre.isEmpty())
                    elegido = &argumentos[posicion];
                ++posicion;
            }
            if (!elegido)
                throw FallaDe(errores::ErrorEnComando, kParametroFaltante, QStringLiteral("42000"),
                              QStringLiteral("Procedure or function '%1' expects parameter '%2', which was not supplied.")
                                  .arg(procedimiento, p),
                              kFuente);
            valores.push_back(elegido->valor);
        }
        for (const auto& a : argumentos)
            if (!a.nombre.isEmpty() && !declarados.contains(a.nombre, Qt::CaseInsensitive))
                throw FallaDe(errores::ErrorEnComando, kNoEsParametro, QStringLiteral("42000"),
                              QStringLiteral("%1 is not a parameter for procedure %2.").arg(a.nombre, procedimiento), kFuente);
        sqlite3_stmt* st = prepara(cuerpo);
        for (qsizetype i = 0; i < declarados.size(); ++i) {
            const int indice = sqlite3_bind_parameter_index(st, declarados[i].toUtf8().constData());
            if (indice > 0)
                Enlaza(st, indice, valores[std::size_t(i)]);
        }
        return st;
    }

    void confirma()
    {
        if (nivel_ == 1) {
            creaDisparadores();
            ejecutaDirecto("COMMIT");
        }
        --nivel_;
    }

    void deshace()
    {
        nivel_ = 0;
        enEspera_.descarta();
        if (!sqlite3_get_autocommit(db_))
            ejecutaDirecto("ROLLBACK");
    }

    // A text of one or more SQLite statements; `dinero`: result columns read
    // as money, `enteras`: as int, `unicode`: as Unicode texts, `textos`: as
    // texts.
    void ejecutaTexto(const QString& sql, const AlResultado& alResultado, const std::vector<int>& dinero = {},
                      const std::vector<int>& enteras = {}, const std::vector<int>& unicode = {},
                      const std::vector<int>& textos = {})
    {
        if (nivel_ > 0 && EsDisparadorDeColumna(sql)) {
            enEspera_.guarda(sql);
            return;
        }
        if (!enEspera_.vacia())
            for (const QString& disparador : enEspera_.antesDe(db_, sql))
                ejecutaDirecto(disparador.toUtf8().constData());
        if (sql.startsWith(QLatin1String("ALTER TABLE ")) && AlteraTablaVaciaSinReleer(db_, sql.toUtf8()))
            return;
        QString parametrizada;
        std::vector<Literal> valores;
        if (SacaLiterales(sql, parametrizada, valores)
            && correConValores(parametrizada, valores, alResultado, dinero, enteras, unicode, textos))
            return;
        if (auto it = cache_.constFind(sql); it != cache_.constEnd()) {
            corre(it.value(), &alResultado, true, dinero, enteras, unicode, textos);
            return;
        }
        // A text is kept prepared from its second run on: most texts carry
        // their values and run once, and keeping them only churns memory.
        const size_t huella = qHash(sql);
        const bool repetida = vistos_.contains(huella);
        if (!repetida) {
            if (vistos_.size() >= 4096)
                vistos_.clear();
            vistos_.insert(huella);
        }
        const QByteArray bytes = sql.toUtf8();
        const char* p = bytes.constData();
        const char* fin = p + bytes.size();
        bool primera = true;
        while (p < fin) {
            sqlite3_stmt* st = nullptr;
            const char* cola = nullptr;
            const int rc = sqlite3_prepare_v3(db_, p, int(fin - p), repetida ? SQLITE_PREPARE_PERSISTENT : 0, &st, &cola);
            if (rc != SQLITE_OK)
                throw falla(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_)));
            if (!st) {
                p = cola;
                continue;
            }
            const bool sola = repetida && primera && QByteArray(cola, int(fin - cola)).trimmed().isEmpty();
            primera = false;
            p = cola;
            if (sola) {
                // A text run again and again is prepared once.
                if (cache_.size() >= 256) {
                    for (sqlite3_stmt* viejo : std::as_const(cache_))
                        sqlite3_finalize(viejo);
                    cache_.clear();
                }
                cache_.insert(sql, st);
                corre(st, &alResultado, true, dinero, enteras, unicode, textos);
            } else {
                struct Finaliza {
                    sqlite3_stmt* st;
                    ~Finaliza() { sqlite3_finalize(st); }
                } finaliza{st};
                corre(st, &alResultado, false, dinero, enteras, unicode, textos);
            }
        }
    }

    // An INSERT whose values came out as parameters (see SacaLiterales), on
    // one of the statements kept for them; false, having run nothing, when
    // SQLite does not prepare it: the caller then runs the text they came from.
    bool correConValores(const QString& sql, const std::vector<Literal>& valores, const AlResultado& alResultado,
                         const std::vector<int>& dinero, const std::vector<int>& enteras, const std::vector<int>& unicode,
                         const std::vector<int>& textos)
    {
        sqlite3_stmt* st = nullptr;
        if (auto it = insertos_.find(sql); it != insertos_.end()) {
            st = it->st;
            it->uso = ++usos_;
        } else {
            const QByteArray bytes = sql.toUtf8();
            const char* cola = nullptr;
            if (sqlite3_prepare_v3(db_, bytes.constData(), int(bytes.size()), SQLITE_PREPARE_PERSISTENT, &st, &cola)
                    != SQLITE_OK
                || !st || sqlite3_bind_parameter_count(st) != int(valores.size()) || !QByteArray(cola).trimmed().isEmpty()) {
                sqlite3_finalize(st);
                return false;
            }
            if (insertos_.size() >= kInsertosGuardados) {
                // The one used longest ago makes room.
                auto viejo = insertos_.begin();
                for (auto g = insertos_.begin(); g != insertos_.end(); ++g)
                    if (g->uso < viejo->uso)
                        viejo = g;
                sqlite3_finalize(viejo->st);
                insertos_.erase(viejo);
            }
            insertos_.insert(sql, {st, ++usos_});
        }
        EnlazaLiterales(st, valores);
        corre(st, &alResultado, true, dinero, enteras, unicode, textos);
        return true;
    }

    sqlite3_stmt* prepara(const QString& sql)
    {
        if (auto it = cache_.constFind(sql); it != cache_.constEnd())
            return it.value();
        sqlite3_stmt* st = nullptr;
        const QByteArray bytes = sql.toUtf8();
        if (sqlite3_prepare_v3(db_, bytes.constData(), int(bytes.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
            throw falla(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_)));
        cache_.insert(sql, st);
        return st;
    }

    // Steps a statement to its end; its rows, when it has columns, go whole
    // to alResultado. A kept statement is reset for the next use.
    void corre(sqlite3_stmt* st, const AlResultado* alResultado, bool guardada = true, const std::vector<int>& dinero = {},
               const std::vector<int>& enteras = {}, const std::vector<int>& unicode = {}, const std::vector<int>& textos = {})
    {
        const int n = sqlite3_column_count(st);
        Resultado r;
        std::vector<DataTypeEnum> tipos(std::size_t(n), adEmpty);
        for (int i = 0; i < n; ++i) {
            Columna c;
            c.nombre = QString::fromUtf8(sqlite3_column_name(st, i));
            c.tipo = adEmpty;  // an expression's type is that of its values (below)
            if (const char* d = sqlite3_column_decltype(st, i)) {
                auto [tipo, tamano] = tipoDeclarado(d);
                tipos[std::size_t(i)] = tipo;
                c.tipo = tipo;
                c.tamano = tamano;
            }
            if (!sqlite3_column_decltype(st, i) && std::find(dinero.begin(), dinero.end(), i) != dinero.end()) {
                tipos[std::size_t(i)] = adCurrency;
                c.tipo = adCurrency;
                c.tamano = 8;
            } else if (!sqlite3_column_decltype(st, i) && std::find(enteras.begin(), enteras.end(), i) != enteras.end()) {
                tipos[std::size_t(i)] = adInteger;
                c.tipo = adInteger;
                c.tamano = 4;
            } else if (!sqlite3_column_decltype(st, i) && std::find(unicode.begin(), unicode.end(), i) != unicode.end()) {
                tipos[std::size_t(i)] = adVarWChar;
                c.tipo = adVarWChar;
                c.tamano = 4000;
            } else if (!sqlite3_column_decltype(st, i) && std::find(textos.begin(), textos.end(), i) != textos.end()) {
                tipos[std::size_t(i)] = adVarChar;
                c.tipo = adVarChar;
                c.tamano = 8000;
            }
            if (const char* t = sqlite3_column_table_name(st, i))
                c.tablaBase = QString::fromUtf8(t);
            if (const char* o = sqlite3_column_origin_name(st, i))
                c.columnaBase = QString::fromUtf8(o);
            r.columnas.push_back(c);
        }
        {
        struct Reinicia {
            sqlite3_stmt* st;
            bool activo;
            ~Reinicia()
            {
                if (activo) {
                    sqlite3_reset(st);
                    sqlite3_clear_bindings(st);
                }
            }
        } reinicia{st, guardada};
        for (;;) {
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_DONE) {
                // The statement's own rows, not those its column triggers rewrote.
                if (EsEscritura(st))
                    filas_ += sqlite3_changes64(db_);
                break;
            }
            if (rc != SQLITE_ROW) {
                const int codigo = sqlite3_extended_errcode(db_);
                const QString mensaje = QString::fromUtf8(sqlite3_errmsg(db_));
                if (nivel_ > 0 && sqlite3_get_autocommit(db_)) {
                    nivel_ = 0;  // SQLite ended the transaction itself
                    enEspera_.descarta();
                }
                throw falla(codigo, mensaje);
            }
            std::vector<vb::Variant> fila;
            fila.reserve(std::size_t(n));
            for (int i = 0; i < n; ++i)
                fila.push_back(ValorDe(st, i, tipos[std::size_t(i)]));
            r.filas.push_back(std::move(fila));
        }
        }  // reset before the rows are handed on: the handler may run it again
        if (n == 0 || !alResultado || !*alResultado)
            return;
        // Columns without a declared type take the type of their values.
        for (int i = 0; i < n; ++i) {
            auto& c = r.columnas[std::size_t(i)];
            if (c.tipo != adEmpty)
                continue;
            c.tipo = adVarChar;
            c.tamano = 8000;
            for (const auto& fila : r.filas) {
                const auto& v = fila[std::size_t(i)];
                using T = vb::Variant::Tipo;
                if (v.tipo() == T::Null)
                    continue;
                if (v.tipo() == T::Long || v.tipo() == T::Integer) {
                    c.tipo = adInteger;
                    c.tamano = 4;
                } else if (v.tipo() == T::Decimal) {
                    c.tipo = adBigInt;
                    c.tamano = 8;
                } else if (v.tipo() == T::Double) {
                    c.tipo = adDouble;
                    c.tamano = 8;
                } else if (v.tipo() == T::Date) {
                    c.tipo = adDBTimeStamp;
                    c.tamano = 16;
                }
                break;
            }
        }
        (*alResultado)(std::move(r));
    }

    // The column triggers that waited (see EsDisparadorDeColumna).
    void creaDisparadores()
    {
        for (const QString& disparador : enEspera_.todos())
            ejecutaDirecto(disparador.toUtf8().constData());
    }

    void ejecutaDirecto(const char* sql)
    {
        char* mensaje = nullptr;
        const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &mensaje);
        if (rc != SQLITE_OK) {
            const QString texto = QString::fromUtf8(mensaje ? mensaje : sqlite3_errmsg(db_));
            sqlite3_free(mensaje);
            throw falla(sqlite3_extended_errcode(db_), texto);
        }
    }

    // A UNIQUE failure on the columns of an index made by CREATE UNIQUE INDEX
    // is SQL Server's 2601; on a key or a UNIQUE constraint, 2627.
    bool esIndiceUnico(const QString& mensaje)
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
    Falla falla(int codigo, const QString& mensaje)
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
                else if (mensaje.contains(QLatin1String("syntax error")) || mensaje.contains(QLatin1String("incomplete input"))
                         || mensaje.contains(QLatin1String("unrecognized token")))
                    nativo = nativos::Sintaxis;
                break;
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
                nativo = nativos::BloqueoAgotado;
                estado = QStringLiteral("HYT00");
                break;
            case SQLITE_IOERR:
            case SQLITE_CANTOPEN:
            case SQLITE_NOTADB:
            case SQLITE_CORRUPT:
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

    // Declared types repeat: each is read once.
    std::pair<DataTypeEnum, long> tipoDeclarado(const char* declarado)
    {
        const QByteArray clave(declarado);
        auto it = tipos_.constFind(clave);
        if (it == tipos_.constEnd())
            it = tipos_.insert(clave, TipoDeclarado(QString::fromUtf8(clave)));
        return it.value();
    }

    QString ruta_;
    QByteArray rutaCodificada_;  // ruta_ as the file system names it
    QHash<QByteArray, std::pair<DataTypeEnum, long>> tipos_;
    sqlite3* db_ = nullptr;
    dev_t dispositivo_ = 0;
    ino_t inodo_ = 0;
    long nivel_ = 0;
    sqlite3_int64 filas_ = 0;  // rows written by the statements of the call under way
    // A failed batch rolled back the transaction it had opened: the next
    // batch may still send its ROLLBACK.
    bool deshechaAhora_ = false;
    bool deshechaSinAviso_ = false;
    QHash<QString, sqlite3_stmt*> cache_;
    // While a batch runs: its steps whose result has Unicode columns.
    std::vector<std::pair<const sqlsrv::Paso*, const std::vector<int>*>> unicodePorPaso_;
    QSet<size_t> vistos_;
    // The statements last run with their values as parameters, by their
    // text: a few dozen cover a program's shapes of statement and a script's
    // runs of rows, and each holds the compiled programs of its table's
    // triggers, which are not small. When full, the one used longest ago goes.
    static constexpr qsizetype kInsertosGuardados = 64;
    struct Guardada {
        sqlite3_stmt* st = nullptr;
        quint64 uso = 0;  // when it was last used (usos_)
    };
    QHash<QString, Guardada> insertos_;
    quint64 usos_ = 0;
    DisparadoresEnEspera enEspera_;
};

} // namespace

std::unique_ptr<Proveedor> CreaProveedorSqlite() { return std::make_unique<ProveedorSqlite>(); }

} // namespace ado::detalle

namespace ado {

void PreabreBaseEmbebida(const QString& base)
{
    const QString ruta = detalle::RutaDeBase(base);
    if (ruta.isEmpty() || !QFileInfo(ruta).isFile())
        return;
    detalle::Preapertura& p = detalle::preapertura();
    std::lock_guard<std::mutex> bloqueo(p.mutex);
    if (p.hilo.joinable() || p.db)
        return;
    p.ruta = QFileInfo(ruta).absoluteFilePath();
    p.hilo = std::thread([&p, ruta = p.ruta] {
        // The schema takes some megabytes of this thread's own memory.
        memoria::PreparaArenaDelHilo();
        // Read on both sides of the open: the file the handle holds is the
        // one the path named throughout.
        struct stat antes {};
        const bool leida = ::stat(QFile::encodeName(ruta).constData(), &antes) == 0;
        p.db = detalle::AbreAdelantada(ruta);
        const auto identidad = detalle::IdentidadDelHandle(p.db, ruta);
        if (leida && identidad && identidad->dispositivo == antes.st_dev && identidad->inodo == antes.st_ino)
            p.identidad = identidad;
    });
}

void DescartaPreapertura()
{
    std::optional<detalle::Identidad> identidad;
    sqlite3_close_v2(detalle::TomaPreapertura(QString(), identidad));
}

} // namespace ado
