#pragma once
// Inside of the ADO layer: the embedded provider, a SQLite file on its own
// sqlite3 handle, whose parts live in proveedor_sqlite*.cpp. Not for use
// outside src/platform/ado.

#include "platform/ado/esquema_rapido.h"
#include "platform/ado/literales.h"
#include "platform/ado/proveedor.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>

namespace ado::detalle {

inline const QString kFuente = QStringLiteral("SQLite");

// Declared type of a column as ADO's type and defined size.
std::pair<DataTypeEnum, long> TipoDeclarado(const QString& declarado);
// The text of a result column.
QString TextoDe(sqlite3_stmt* st, int i);

class ProveedorSqlite final : public Proveedor {
public:
    ~ProveedorSqlite() override { cierra(); }

    void abre(const CadenaConexion& cadena, const QString&, const QString&, long segundosConexion) override;
    void cierra() override;
    void tiempoComando(long segundos) override;
    long ejecuta(const QString& texto, const AlResultado& alResultado) override;
    long llama(const QString& procedimiento, const std::vector<sqlsrv::Argumento>& argumentos,
               const AlResultado& alResultado) override;
    long ejecutaConValores(const QString& sql, const std::vector<vb::Variant>& valores) override;
    // A text bound for an integer or bit column is read as SQL Server reads
    // it there ('1.5' into an int fails with 245, '' into a bit is 0), before
    // the column's affinity would take it for a number.
    QString marcaDeValor(DataTypeEnum tipo) const override;
    std::optional<std::vector<vb::Variant>> filaEscrita(const QString& tabla, const QStringList& columnas) override;
    vb::Variant ultimaIdentidad() override { return vb::Variant(qint64(sqlite3_last_insert_rowid(db_))); }
    std::optional<Escrituras> escrituras() override;
    long iniciaTransaccion() override;
    void confirmaTransaccion() override;
    void deshaceTransaccion() override;
    std::vector<std::pair<QString, QString>> tablas() override;
    std::vector<Columna> columnas(const QString& tabla) override;
    QStringList clavePrimaria(const QString& tabla) override;
    QString columnaIdentidad(const QString& tabla) override;

private:
    struct InfoColumna {
        QString nombre;
        QString tipo;
        int pk = 0;
    };

    // opening, the file, transactions (proveedor_sqlite.cpp)
    void verificaArchivo();
    // A wait for another program's lock: SQLite's busy handler, which tells
    // the program (ado::AvisaEspera) while it waits, up to what is left of
    // the command time-out in the action under way (ado::AccionEnCurso); the
    // call that waited tells the end when it returns.
    static int AlEsperar(void* proveedor, int veces);
    int espera(int veces);
    // What the action under way has waited for locks on this connection.
    qint64 esperadoEnLaAccion() const;
    void fijaEsperaMaxima(long ms);
    void terminaEspera();
    void exigeSinAviso() const;
    struct FinDeEspera {
        ProveedorSqlite& proveedor;
        ~FinDeEspera() { proveedor.terminaEspera(); }
    };
    void cierraLoAbierto(long nivelAntes);
    void confirma();
    void deshace();
    // The transaction ended without its changes: what the translation
    // learnt of the tables altered in it is read again from the file.
    void releeAlteradas();

    // running statements (proveedor_sqlite_ejecucion.cpp)
    // `alPrimerError`: every failure ends the steps (else those that end
    // only their statement are kept in `fallas` and the next steps run).
    void ejecutaPasos(const std::vector<sqlsrv::Paso>& pasos, const AlResultado& alResultado, std::optional<Falla>& fallas,
                      bool alPrimerError = false);
    void ejecutaUnidad(const sqlsrv::Paso& unidad, const AlResultado& alResultado, std::optional<Falla>& fallas);
    void ejecutaPaso(const sqlsrv::Paso& paso, const AlResultado& alResultado, std::optional<Falla>& fallas);
    // The procedure's query with its arguments bound; `tipos` takes the
    // number types of its result columns that its text carries.
    sqlite3_stmt* preparaLlamada(const QString& procedimiento, const std::vector<sqlsrv::Argumento>& argumentos,
                                 std::vector<QString>& tipos);
    // Runs a stored procedure's query, its computed columns of the types it carries.
    void correLlamada(const QString& procedimiento, const std::vector<sqlsrv::Argumento>& argumentos, const AlResultado& alResultado);
    void ejecutaTexto(const QString& sql, const AlResultado& alResultado, const std::vector<int>& dinero = {},
                      const std::vector<int>& enteras = {}, const std::vector<int>& unicode = {},
                      const std::vector<int>& textos = {});
    bool correConValores(const QString& sql, const std::vector<Literal>& valores, const AlResultado& alResultado,
                         const std::vector<int>& dinero, const std::vector<int>& enteras, const std::vector<int>& unicode,
                         const std::vector<int>& textos);
    sqlite3_stmt* prepara(const QString& sql);
    void creaDisparadores();
    void ejecutaDirecto(const char* sql);

    // SQLite's failures as SQL Server's (proveedor_sqlite_fallas.cpp)
    static bool TerminaSoloLaSentencia(const Falla& f);
    static Falla Junta(std::optional<Falla>&& antes, const Falla& nueva);
    bool esIndiceUnico(const QString& mensaje);
    Falla falla(int codigo, const QString& mensaje);
    Falla discoLleno(const QString& mensaje);

    // reading results (proveedor_sqlite_lectura.cpp)
    void corre(sqlite3_stmt* st, const AlResultado* alResultado, bool guardada = true, const std::vector<int>& dinero = {},
               const std::vector<int>& enteras = {}, const std::vector<int>& unicode = {}, const std::vector<int>& textos = {});
    std::pair<DataTypeEnum, long> tipoDeclarado(const char* declarado);

    // schema (proveedor_sqlite_esquema.cpp)
    std::vector<InfoColumna> infoTabla(const QString& tabla);

    QString ruta_;
    QByteArray rutaCodificada_;  // ruta_ as the file system names it
    QHash<QByteArray, std::pair<DataTypeEnum, long>> tipos_;
    sqlite3* db_ = nullptr;
    qint64 apertura_ = 0;  // this opening's number among the process's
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
    // The SQL Server types of the result columns of the step being run
    // (Paso::tiposColumnas), while it runs.
    const std::vector<QString>* tiposDelPaso_ = nullptr;
    // The types of the result columns of what runs while it lives.
    struct ConTipos {
        ConTipos(ProveedorSqlite& p, const std::vector<QString>* tipos) : p_(p) { p_.tiposDelPaso_ = tipos; }
        ~ConTipos() { p_.tiposDelPaso_ = nullptr; }
        ConTipos(const ConTipos&) = delete;
        ConTipos& operator=(const ConTipos&) = delete;
        ProveedorSqlite& p_;
    };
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
    // The tables an ALTER TABLE changed inside the open transaction.
    QStringList alteradas_;
    // While a batch runs: its ALTER TABLE units that began to run; the
    // others (an IF not taken, a batch ended before them) changed nothing.
    QSet<const sqlsrv::Paso*> unidadesCorridas_;
    // The rows the last ejecutaConValores wrote (SQLite's update hook), each
    // once, up to a few: a recordset reads back the one row it wrote.
    struct Escrita {
        QByteArray esquema;
        QByteArray tabla;
        sqlite3_int64 fila = 0;
    };
    static constexpr std::size_t kEscritasContadas = 8;
    std::vector<Escrita> escritas_;
    bool muchasEscritas_ = false;
    static void AlEscribir(void* proveedor, int operacion, const char* esquema, const char* tabla, sqlite3_int64 fila);
    long esperaMaximaMs_ = 1000;
    QElapsedTimer reloj_;       // runs from the first wait on
    quint64 accion_ = 0;        // the action whose waits esperadoMs_ counts
    qint64 esperadoMs_ = 0;     // waited in it so far, over all its statements
    qint64 marca_ = 0;          // reloj_ at the busy handler's last call
    qint64 ultimoAviso_ = -1;   // esperadoMs_ when the program was last told; -1: not yet
    bool avisada_ = false;      // the program was told of a wait not ended yet
    bool enAviso_ = false;      // the program is being told (it may run other events)
};

} // namespace ado::detalle
