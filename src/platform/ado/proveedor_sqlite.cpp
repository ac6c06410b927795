// The embedded provider: a SQLite file on its own sqlite3 handle, opened
// (or taken over from the thread that opened it ahead), checked to be still
// the same file, and its transactions. Texts arrive in SQL Server's dialect
// and are translated by sqlsrv::Traduce; running them, reading results,
// mapping failures and the schema are in proveedor_sqlite_*.cpp.

#include "platform/ado/proveedor_sqlite.h"

#include "platform/ado/avisos.h"
#include "platform/ado/base_embebida.h"
#include "platform/ado/cerrojos_sqlite.h"
#include "platform/ado/connection.h"
#include "platform/ado/preapertura.h"
#include "platform/files/archivos.h"
#include "platform/memoria/monticulo.h"
#include "platform/sql/traductor.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <mutex>
#include <thread>

namespace ado::detalle {

namespace {

// What every connection runs once the file is open: WAL and a busy wait let
// several programs share the file; the count reads the schema in.
const char* const kPreparacion[] = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA foreign_keys=ON",
                                    "SELECT count(*) FROM sqlite_master"};

// The file read-write (only reparto-bd creates databases). Like Qt's driver,
// one thread at a time uses a handle.
int AbreArchivo(const QString& ruta, sqlite3** db)
{
    // Its locks stay whatever else in the process opens and closes the file.
    CerrojosSqliteDelProceso();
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

} // namespace

void ProveedorSqlite::abre(const CadenaConexion& cadena, const QString&, const QString&, long segundosConexion)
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
        fijaEsperaMaxima(qMax(1L, segundosConexion) * 1000);
    } else {
        if (AbreArchivo(ruta_, &db_) != SQLITE_OK) {
            const QString texto = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("sin memoria");
            cierra();
            throw FallaDe(errores::E_FAIL, nativos::BaseNoDisponible, QStringLiteral("42000"),
                          QStringLiteral("No se puede abrir la base de datos %1: %2").arg(ruta_, texto),
                          kFuente);
        }
        sqlite3_extended_result_codes(db_, 1);
        fijaEsperaMaxima(qMax(1L, segundosConexion) * 1000);
        try {
            const FinDeEspera fin{*this};
            for (const char* sql : kPreparacion)
                ejecutaDirecto(sql);
        } catch (const Falla& f) {
            cierra();
            Falla g = f;
            // A damaged file, a full disk, a folder this user may only read
            // and another program holding the file (one that keeps it in
            // rollback-journal mode, so that it cannot be put in WAL) say
            // so; any other failure here is a refused open.
            const long nativo = g.entradas.front().NativeError;
            if (nativo != nativos::BaseDanada && nativo != nativos::BaseLlena && nativo != nativos::BloqueoAgotado
                && nativo != nativos::BaseSoloLectura) {
                g.entradas.front().Number = errores::E_FAIL;
                g.entradas.front().NativeError = nativos::BaseNoDisponible;
            }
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
    // Another program's file, or a format newer than this program knows,
    // is refused; a file of this program without its stamp gets it.
    if (const QString motivo = RevisaFormato(db_, ruta_, int(qMax(1L, segundosConexion) * 1000)); !motivo.isEmpty()) {
        cierra();
        throw FallaDe(errores::E_FAIL, nativos::BaseNoDisponible, QStringLiteral("42000"), motivo, kFuente);
    }
    // Every later statement checks the path still names this file.
    dispositivo_ = identidad->dispositivo;
    inodo_ = identidad->inodo;
    static std::atomic<qint64> aperturas{0};
    apertura_ = ++aperturas;
}

void ProveedorSqlite::cierra()
{
    for (sqlite3_stmt* st : std::as_const(cache_))
        sqlite3_finalize(st);
    cache_.clear();
    for (const Guardada& g : std::as_const(insertos_))
        sqlite3_finalize(g.st);
    insertos_.clear();
    // A transaction still open ends here without its changes.
    if (db_ && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    releeAlteradas();
    // close_v2: a statement still held elsewhere keeps the handle until
    // it is finalised.
    sqlite3_close_v2(std::exchange(db_, nullptr));
    nivel_ = 0;
    enEspera_.descarta();
}

void ProveedorSqlite::tiempoComando(long segundos)
{
    // A wait for another program's lock is bounded by the command time-out.
    fijaEsperaMaxima(segundos <= 0 ? 3600 * 1000 : segundos * 1000);
}

void ProveedorSqlite::fijaEsperaMaxima(long ms)
{
    esperaMaximaMs_ = ms;
    if (db_)
        sqlite3_busy_handler(db_, &ProveedorSqlite::AlEsperar, this);
}

int ProveedorSqlite::AlEsperar(void* proveedor, int veces)
{
    return static_cast<ProveedorSqlite*>(proveedor)->espera(veces);
}

int ProveedorSqlite::espera(int veces)
{
    // A wait shorter than this passes unseen.
    constexpr qint64 kAvisoTrasMs = 300;
    if (!reloj_.isValid())
        reloj_.start();
    const qint64 ahora = reloj_.elapsed();
    if (veces == 0) {
        // A new wait: the action's earlier ones (another statement, a retry,
        // the log of a failure) count against the same time-out.
        if (const quint64 accion = AccionEnCurso(); accion != accion_) {
            accion_ = accion;
            esperadoMs_ = 0;
            ultimoAviso_ = -1;
        }
    } else {
        esperadoMs_ += ahora - marca_;
    }
    marca_ = ahora;
    const qint64 pasado = esperadoMs_;
    // Nothing may leave SQLite's handler but its answer.
    const auto avisa = [&](bool terminada) {
        enAviso_ = !terminada;
        try {
            AvisaEspera({long(pasado), esperaMaximaMs_, terminada, terminada});
        } catch (...) {
        }
        enAviso_ = false;
    };
    if (pasado >= esperaMaximaMs_) {
        if (avisada_) {
            avisada_ = false;
            avisa(true);
        }
        return 0;
    }
    if (pasado >= kAvisoTrasMs && (ultimoAviso_ < 0 || pasado - ultimoAviso_ >= 100)) {
        ultimoAviso_ = pasado;
        avisada_ = true;
        avisa(false);
    }
    // Telling the program may have taken a while: it is part of the wait.
    esperadoMs_ += reloj_.elapsed() - marca_;
    marca_ = reloj_.elapsed();
    if (esperadoMs_ >= esperaMaximaMs_)
        return 1;  // the next call gives up, and says so
    sqlite3_sleep(int(qMin<qint64>(veces < 10 ? 5 : 20, esperaMaximaMs_ - esperadoMs_) + 1));
    return 1;
}

qint64 ProveedorSqlite::esperadoEnLaAccion() const
{
    return accion_ == AccionEnCurso() ? esperadoMs_ : 0;
}

void ProveedorSqlite::exigeSinAviso() const
{
    // While the program is told of a lock wait it may run other events;
    // one that reaches this connection is refused at once: the handle is in
    // the middle of a statement.
    if (enAviso_)
        throw FallaDe(NumeroAdoDe(nativos::BloqueoAgotado), nativos::BloqueoAgotado, QStringLiteral("HYT00"),
                      QStringLiteral("La base de datos esta ocupada: se espera a otro puesto."), kFuente);
}

void ProveedorSqlite::terminaEspera()
{
    if (!avisada_ || enAviso_)
        return;
    avisada_ = false;
    try {
        AvisaEspera({long(esperadoMs_), esperaMaximaMs_, true, false});
    } catch (...) {
    }
}

std::optional<Escrituras> ProveedorSqlite::escrituras()
{
    if (!db_)
        return std::nullopt;
    // data_version moves with every commit of another connection (this
    // one's own leave it); the rows this handle wrote count the rest.
    sqlite3_stmt* st = nullptr;
    std::optional<qint64> version;
    if (sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        version = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    if (!version)
        return std::nullopt;
    return Escrituras{apertura_, *version, qint64(sqlite3_total_changes64(db_))};
}

long ProveedorSqlite::iniciaTransaccion()
{
    const FinDeEspera fin{*this};
    verificaArchivo();
    if (nivel_ == 0)
        ejecutaDirecto("BEGIN IMMEDIATE");
    return ++nivel_;
}

void ProveedorSqlite::confirmaTransaccion()
{
    const FinDeEspera fin{*this};
    exigeSinAviso();
    if (nivel_ == 0)
        throw FallaDe(errores::SinTransaccion, 0, QStringLiteral("25000"),
                      QStringLiteral("No hay ninguna transacción activa."), kFuente);
    confirma();
}

void ProveedorSqlite::deshaceTransaccion()
{
    const FinDeEspera fin{*this};
    exigeSinAviso();
    if (nivel_ == 0)
        throw FallaDe(errores::SinTransaccion, 0, QStringLiteral("25000"),
                      QStringLiteral("No hay ninguna transacción activa."), kFuente);
    deshace();
}

// The file must still be the one that was opened: a removed or replaced
// file is a lost connection, as a server that went away.
void ProveedorSqlite::verificaArchivo()
{
    exigeSinAviso();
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

void ProveedorSqlite::cierraLoAbierto(long nivelAntes)
{
    if (nivel_ <= nivelAntes)
        return;
    if (nivelAntes == 0) {
        deshace();
        deshechaAhora_ = true;
    } else
        nivel_ = nivelAntes;  // the caller's own transaction stays, and it hears of the error
}

void ProveedorSqlite::confirma()
{
    if (nivel_ == 1) {
        creaDisparadores();
        ejecutaDirecto("COMMIT");
        alteradas_.clear();
    }
    --nivel_;
}

void ProveedorSqlite::deshace()
{
    nivel_ = 0;
    enEspera_.descarta();
    struct Relee {
        ProveedorSqlite& p;
        ~Relee() { p.releeAlteradas(); }
    } relee{*this};
    if (!sqlite3_get_autocommit(db_))
        ejecutaDirecto("ROLLBACK");
}

void ProveedorSqlite::releeAlteradas()
{
    if (db_)
        for (const QString& tabla : std::as_const(alteradas_))
            sqlsrv::ReleeTabla(db_, tabla);
    alteradas_.clear();
}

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
