// Two workstations writing the same new settings key at once: the other
// workstation, with its own connection to the file, writes the key just
// when this one has looked it up and is about to add its row.
#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "platform/sql/ext/funciones_sqlsrv.h"
#include "startup/configuracion.h"
#include "support/base_prueba.h"
#include "support/espera_bloqueo.h"
#include "support/lectura_directa.h"
#include "support/mensajes_guionados.h"
#include "support/texto_de_los_logs.h"
#include "support/traza_de_sentencias.h"

#include <gtest/gtest.h>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <sqlite3.h>
#include <thread>

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The other workstation: it writes the key as this program does, the lookup
// and the write in one transaction that takes the write lock at its start,
// and waits for a lock held by another (a bounded wait).
class OtroPuesto {
public:
    OtroPuesto(QString ruta, QString clave, QString valor)
        : ruta_(std::move(ruta)), clave_(std::move(clave)), valor_(std::move(valor))
    {
    }
    ~OtroPuesto() { Termina(); }

    void Arranca() { hilo_ = std::thread([this] { Graba(); }); }
    // Until the other workstation has written or is waiting for the lock:
    // whatever it could do before this one's write, it has done.
    void EsperaQueActue()
    {
        std::unique_lock<std::mutex> l(m_);
        cv_.wait(l, [&] { return esperando_ || termino_; });
    }
    void Termina()
    {
        if (hilo_.joinable())
            hilo_.join();
    }
    bool esperoElCerrojo() const { return esperando_; }
    const QString& error() const { return error_; }

private:
    static int AlEstarOcupada(void* p, int veces)
    {
        auto* o = static_cast<OtroPuesto*>(p);
        {
            std::lock_guard<std::mutex> l(o->m_);
            o->esperando_ = true;
        }
        o->cv_.notify_all();
        if (veces > 2000)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return 1;
    }
    void Graba()
    {
        sqlite3* db = nullptr;
        const auto ejecuta = [&](const QString& sql) {
            char* e = nullptr;
            if (error_.isEmpty() && sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &e) != SQLITE_OK)
                error_ = QString::fromUtf8(e ? e : "?") + QStringLiteral(" en ") + sql;
            sqlite3_free(e);
        };
        if (sqlite3_open_v2(QFile::encodeName(ruta_).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
            || sqlsrv::RegistraFunciones(db) != SQLITE_OK)
            error_ = QStringLiteral("no se abre la base");
        sqlite3_busy_handler(db, &OtroPuesto::AlEstarOcupada, this);
        const QString donde = QStringLiteral(" WHERE CLAVE = '") + clave_ + QStringLiteral("' AND GRUPO = 'DATOS'");
        ejecuta(QStringLiteral("BEGIN IMMEDIATE"));
        sqlite3_stmt* st = nullptr;
        bool hay = false;
        if (error_.isEmpty()
            && sqlite3_prepare_v2(db, ("SELECT 1 FROM TA_CONFIGURACION" + donde).toUtf8().constData(), -1, &st, nullptr)
                   == SQLITE_OK)
            hay = sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
        if (hay)
            ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '") + valor_ + QLatin1Char('\'') + donde);
        else
            ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, PoliticaNegocio) VALUES ('") + clave_
                    + QStringLiteral("', 'DATOS', '") + valor_ + QStringLiteral("', 0)"));
        ejecuta(QStringLiteral("COMMIT"));
        sqlite3_close(db);
        {
            std::lock_guard<std::mutex> l(m_);
            termino_ = true;
        }
        cv_.notify_all();
    }

    QString ruta_, clave_, valor_;
    std::thread hilo_;
    std::mutex m_;
    std::condition_variable cv_;
    bool esperando_ = false;
    bool termino_ = false;
    QString error_;
};

// Armed by the test: at this program's first statement that adds a settings
// row, the other workstation acts.
OtroPuesto* gOtro = nullptr;

int AlEjecutar(unsigned tipo, void*, void*, void* x)
{
    if (!gOtro || tipo != SQLITE_TRACE_STMT)
        return 0;
    const QString texto = QString::fromUtf8(static_cast<const char*>(x));
    if (!texto.trimmed().startsWith(QStringLiteral("INSERT"), Qt::CaseInsensitive)
        || !texto.contains(QStringLiteral("TA_CONFIGURACION"), Qt::CaseInsensitive))
        return 0;
    OtroPuesto* otro = std::exchange(gOtro, nullptr);
    otro->Arranca();
    otro->EsperaQueActue();
    return 0;
}

const bool registrado = traza_de_sentencias::TrazaCadaConexion<AlEjecutar>();

class ConfiguracionDosPuestos : public ::testing::Test {
protected:
    void SetUp() override
    {
        (void)registrado;
        RestableceEstadoInicio();
        RestableceConfiguracion();
        LiberaInstanciasDB();
        base_ = std::make_unique<BasePrueba>(BasePrueba::Datos::Demo, QStringLiteral("EMP"));
        gDB->gServidor = QStringLiteral("SQLITE");
        gDB->gDBName = gDB->gUsuario = gDB->gUserPassWord = base_->nombre();
        gDB->OpenServerADODB(false, 3, {}, false, true);
        ASSERT_TRUE(gDB->gOpenFlag);
    }
    void TearDown() override
    {
        gOtro = nullptr;
        LiberaInstanciasDB();
        RestableceConfiguracion();
        base_.reset();
    }
    QStringList Filas(const QString& clave)
    {
        return FilasDirectas(base_->ruta(), QStringLiteral("SELECT GRUPO, VALOR FROM TA_CONFIGURACION WHERE CLAVE = '") + clave
                                                + QStringLiteral("'"));
    }
    std::unique_ptr<BasePrueba> base_;
};

// The other workstation cannot slip its row in between this one's lookup and
// its write: it waits, then finds this one's row and writes over it. One
// row, and the value read is the last written, here and in the next writes;
// also on a database made before the key was unique.
TEST_F(ConfiguracionDosPuestos, UnaClaveNuevaGrabadaALaVezEsUnaFilaConElUltimoValor)
{
    for (const bool anterior : {false, true}) {
        SCOPED_TRACE(anterior ? "base anterior" : "base nueva");
        const QString clave = anterior ? QStringLiteral("CLAVE CARRERA ANTERIOR") : QStringLiteral("CLAVE CARRERA");
        if (anterior) {
            ASSERT_TRUE(FilasDirectas(base_->ruta(), QStringLiteral("DROP INDEX UX_TA_CONFIGURACION_CLAVE_GRUPO")).isEmpty());
            ASSERT_TRUE(FilasDirectas(base_->ruta(), QStringLiteral("CREATE INDEX IX_TA_CONFIGURACION_CLAVE ON "
                                                                    "TA_CONFIGURACION (CLAVE, GRUPO)"))
                            .isEmpty());
        }
        OtroPuesto otro(base_->ruta(), clave, QStringLiteral("de la otra"));
        gOtro = &otro;
        GrabaDfg(QLatin1Char(' ') + clave.toLower() + QLatin1Char(' '), vb::Variant(QStringLiteral("de este puesto")));
        otro.Termina();
        EXPECT_EQ(gOtro, nullptr) << "the row was never added";
        EXPECT_TRUE(otro.error().isEmpty()) << otro.error().toStdString();
        EXPECT_TRUE(otro.esperoElCerrojo());
        EXPECT_EQ(Filas(clave), QStringList{QStringLiteral("DATOS\tde la otra")});
        EXPECT_EQ(Cfg(clave.toLower()), QStringLiteral("de la otra"));

        GrabaDfg(clave.toLower(), vb::Variant(QStringLiteral("despues")));
        EXPECT_EQ(Filas(clave), QStringList{QStringLiteral("DATOS\tdespues")});
        EXPECT_EQ(Cfg(clave.toLower()), QStringLiteral("despues"));
    }
    EXPECT_TRUE(FilasDirectas(base_->ruta(), QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'UX_TA_CONFIGURACION_CLAVE_GRUPO'"))
                    .isEmpty());
    EXPECT_TRUE(MensajesGuionados::instancia().mensajes().isEmpty());
}

// Another program holds the write lock past the wait: the key is not
// written, the operator is told so once in the program's own words, and the
// error log keeps the database's. Free again, the same write goes through
// without a word.
TEST_F(ConfiguracionDosPuestos, UnaClaveQueUnBloqueoNoDejaGrabarSeDiceUnaVezYQuedaEnElLog)
{
    auto enElLog = [] { return TextoDeLosLogs().count(QLatin1String("database is locked")); };
    const int antes = enElLog();
    gDB->gCnn.setCommandTimeout(1);
    MensajesGuionados::instancia().esperaMensajes(1);
    {
        CerrojoAjeno cerrojo(base_->ruta());
        GrabaDfg(QStringLiteral("clave bloqueada"), vb::Variant(QStringLiteral("uno")));
    }
    const QStringList textos = MensajesGuionados::instancia().textos();
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(textos[0].startsWith(QStringLiteral("La base de datos esta ocupada por otro puesto: se espero 1 segundos "
                                                    "sin poder grabar.")))
        << textos[0].toStdString();
    EXPECT_TRUE(textos[0].endsWith(QStringLiteral("\r\nLa configuracion CLAVE BLOQUEADA no se grabo.")))
        << textos[0].toStdString();
    EXPECT_FALSE(textos[0].contains(QLatin1String("database is locked"))) << textos[0].toStdString();
    EXPECT_EQ(enElLog(), antes + 1);
    EXPECT_TRUE(Filas(QStringLiteral("CLAVE BLOQUEADA")).isEmpty());
    MensajesGuionados::instancia().reinicia();

    GrabaDfg(QStringLiteral("clave bloqueada"), vb::Variant(QStringLiteral("dos")));
    EXPECT_EQ(Filas(QStringLiteral("CLAVE BLOQUEADA")), QStringList{QStringLiteral("DATOS\tdos")});
    EXPECT_TRUE(MensajesGuionados::instancia().mensajes().isEmpty());
}

// A write inside a transaction the caller holds stays the caller's: it is
// undone with it, and committed with it.
TEST_F(ConfiguracionDosPuestos, UnaClaveGrabadaDentroDeUnaTransaccionDelLlamadorEsDeEsa)
{
    gDB->gCnn.BeginTrans();
    GrabaDfg(QStringLiteral("clave en transaccion"), vb::Variant(QStringLiteral("uno")));
    gDB->gCnn.RollbackTrans();
    EXPECT_TRUE(Filas(QStringLiteral("CLAVE EN TRANSACCION")).isEmpty());

    gDB->gCnn.BeginTrans();
    GrabaDfg(QStringLiteral("clave en transaccion"), vb::Variant(QStringLiteral("dos")));
    gDB->gCnn.CommitTrans();
    EXPECT_EQ(Filas(QStringLiteral("CLAVE EN TRANSACCION")), QStringList{QStringLiteral("DATOS\tdos")});
}

// The database itself keeps one row per key and group: a second row of
// the same key, in any letter case, is refused; another group is another row.
TEST_F(ConfiguracionDosPuestos, LaBaseNoAdmiteDosFilasDeLaMismaClaveYGrupo)
{
    GrabaDfg(QStringLiteral("clave unica"), vb::Variant(QStringLiteral("uno")));
    GrabaDfg(QStringLiteral("clave unica"), vb::Variant(QStringLiteral("otro grupo")), {}, false, QStringLiteral("VENTAS"));
    const auto inserta = [&](const char* clave, const char* grupo) {
        return FilasDirectas(base_->ruta(), QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('%1', '%2', 'x')")
                                                .arg(QString::fromLatin1(clave), QString::fromLatin1(grupo)));
    };
    EXPECT_TRUE(inserta("CLAVE UNICA", "DATOS").value(0).startsWith(QStringLiteral("ERROR: UNIQUE")));
    EXPECT_TRUE(inserta("clave unica", "datos").value(0).startsWith(QStringLiteral("ERROR: UNIQUE")));
    EXPECT_TRUE(inserta("CLAVE UNICA", "COMPRAS").isEmpty());
    EXPECT_EQ(Filas(QStringLiteral("CLAVE UNICA")).size(), 3);
}

} // namespace
