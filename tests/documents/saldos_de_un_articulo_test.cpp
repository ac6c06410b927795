// The balances by lot, serial and position (STK_SERIES_Y_LOTES) asked for
// one article: over a stock of many articles that share lot names, serials,
// deposits and positions, spelled in other letter case or with trailing
// blanks, counted in base units or their own, some rows annulled, each
// article gets exactly the lots, serials and balances of its own movements
// (the oracle groups the movement rows with plain SQL, then picks the
// article), and the lot proposal of a kit component walks exactly those.
// Every reading of one article reaches that article's rows through the
// indexes, whatever other articles the stock holds.

#include "entorno_grillas.h"
#include "documents/clscmncptes.h"
#include "documents/stock_insumos.h"
#include "platform/sql/ext/funciones_sqlsrv.h"
#include "platform/vexanor/cls_funciones.h"
#include "support/traza_de_sentencias.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <sqlite3.h>
#include <vector>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

[[maybe_unused]] const bool trazado = traza_de_sentencias::TrazaCadaConexion<traza_de_sentencias::Captura>();

// A stored text as the database's collation tells it apart: letter case and
// trailing blanks do not count; NULL stays NULL.
QString Clave(const QString& texto)
{
    if (texto == QLatin1String("NULL"))
        return texto;
    QString t = texto.toUpper();
    while (t.endsWith(u' '))
        t.chop(1);
    return QLatin1Char('[') + t + QLatin1Char(']');
}

// Rows of "deposit \t lot \t serial \t position \t quantity" with each key
// told as the collation tells it, sorted.
QStringList PorClave(const QStringList& filas)
{
    QStringList r;
    for (const QString& fila : filas) {
        QStringList c = fila.split(u'\t');
        for (int i = 0; i + 1 < c.size(); ++i)
            c[i] = Clave(c[i]);
        r << c.join(u'\t');
    }
    r.sort();
    return r;
}

// The statements `lee` runs that read the balances by lot.
template <class Lectura>
QStringList LecturasDeSaldos(const Lectura& lee)
{
    traza_de_sentencias::capturadas.clear();
    traza_de_sentencias::capturando = true;
    lee();
    traza_de_sentencias::capturando = false;
    QStringList saldos;
    for (const QString& sql : traza_de_sentencias::capturadas)
        if (sql.contains(QLatin1String("STK_SERIES_Y_LOTES"), Qt::CaseInsensitive))
            saldos << sql;
    return saldos;
}

// The plan lines of `sql` on the database in file `ruta`.
QStringList Plan(const QString& ruta, const QString& sql)
{
    QStringList r;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlsrv::RegistraFunciones(db);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    else
        r << QStringLiteral("no se prepara: ") + QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

// The virtual machine steps SQLite takes to read every row of `sql` on the
// database in file `ruta`: a count of the work done, whatever the machine's
// speed.
long long Pasos(const QString& ruta, const QString& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlsrv::RegistraFunciones(db);
    sqlite3_stmt* st = nullptr;
    long long pasos = -1;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
        }
        pasos = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 0);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return pasos;
}

class SaldosDeUnArticulo : public PruebaGrillas {
protected:
    static constexpr int kFilas = 6000;

    void SetUp() override
    {
        PruebaGrillas::SetUp();
        // Thirty-seven articles B0..B36 (some rows "b7" or "B7 "), two deposits,
        // thirteen lot names shared by every article ("L003", "l003 ", none
        // or empty), serials shared too, positions "P01", "p01 ", blank or
        // none, boxes of twelve counted in units, tenths, annulled rows.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(base_->ruta()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        sqlsrv::RegistraFunciones(db);
        sqlite3_busy_timeout(db, 30000);
        const QString sql = QStringLiteral(
            "WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I + 1 < %1) "
            "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, IdPosicion, "
            "IdArticulo, Descripcion, NroLote, NroSerie, IdUnidad, Cantidad, CantidadUD, IdUnidadBase, CuentaProveedor, "
            "ANULADO) SELECT CASE WHEN I % 2 = 0 THEN 'RC' ELSE 'RM' END, '0007' || printf('%08d', I / 6) || 'X', 0, "
            "I % 6, '2025-06-01', CASE WHEN I % 7 = 0 THEN '   2' ELSE '   1' END, "
            "CASE I % 5 WHEN 0 THEN 'P01' WHEN 1 THEN '' WHEN 2 THEN NULL WHEN 3 THEN 'p01 ' ELSE '  ' END, "
            "CASE I % 11 WHEN 0 THEN 'b' || (I % 37) WHEN 1 THEN 'B' || (I % 37) || ' ' ELSE 'B' || (I % 37) END, "
            "'PRUEBA', CASE I % 4 WHEN 0 THEN 'L' || printf('%03d', I % 13) WHEN 1 THEN NULL WHEN 2 THEN '' "
            "ELSE 'l' || printf('%03d', I % 13) || ' ' END, CASE WHEN I % 9 = 0 THEN 'S' || (I % 17) END, "
            "CASE WHEN I % 3 = 0 THEN 'CJ' ELSE 'UN' END, "
            "CASE WHEN I % 2 = 0 THEN 1.1 ELSE -0.3 END + (I % 10) / 10.0, "
            "CASE WHEN I % 3 = 0 THEN 12 * (CASE WHEN I % 2 = 0 THEN 1.1 ELSE -0.3 END + (I % 10) / 10.0) END, "
            "CASE WHEN I % 3 = 0 THEN 'UN' END, '', CASE WHEN I % 23 = 0 THEN 1 ELSE 0 END FROM N")
                                .arg(kFilas);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    // The oracle: every movement row not annulled, counted in its base unit
    // when it names one, grouped by article, deposit, lot, serial and
    // position (a blank position is none), and then the article picked.
    QStringList Oraculo(const QString& articulo)
    {
        const QString cantidad = QStringLiteral("SUM(CASE WHEN IdUnidadBase IS NULL THEN Cantidad ELSE CantidadUD END)");
        return base_->filas(QStringLiteral(
                                "SELECT IdDeposito, NroLote, NroSerie, IdPosicion, %1 FROM V_MV_STOCK WHERE ANULADO = 0 "
                                "AND ISNULL(IdPosicion, '') <> '' GROUP BY IdArticulo, IdDeposito, NroLote, NroSerie, "
                                "IdPosicion HAVING IdArticulo = '%2' "
                                "UNION ALL SELECT IdDeposito, NroLote, NroSerie, NULL, %1 FROM V_MV_STOCK WHERE "
                                "ANULADO = 0 AND ISNULL(IdPosicion, '') = '' GROUP BY IdArticulo, IdDeposito, NroLote, "
                                "NroSerie HAVING IdArticulo = '%2'")
                                .arg(cantidad, articulo));
    }

    // What the proposal of ArticuloTieneLotes must walk: the oracle's rows of
    // the deposit with a lot and a positive balance, as (lot, quantity).
    std::vector<std::pair<QString, double>> LotesDelOraculo(const QString& articulo, const QString& deposito)
    {
        std::vector<std::pair<QString, double>> r;
        for (const QString& fila : Oraculo(articulo)) {
            const QStringList c = fila.split(u'\t');
            if (c[0] == deposito && c[1] != QLatin1String("NULL") && c[4].toDouble() > 0)
                r.emplace_back(Clave(c[1]), c[4].toDouble());
        }
        std::sort(r.begin(), r.end());
        return r;
    }

    // Every article of the stock, as stored once.
    QStringList Articulos()
    {
        return base_->filas(QStringLiteral("SELECT MIN(IdArticulo) FROM V_MV_STOCK WHERE IdArticulo IS NOT NULL "
                                           "GROUP BY IdArticulo"));
    }
};

// How the article is asked for: as stored, in lower case, with a trailing
// blank (the collation does not tell them apart).
const std::function<QString(const QString&)> kFormas[] = {
    [](const QString& a) { return a; },
    [](const QString& a) { return a.toLower(); },
    [](const QString& a) { return a + QLatin1Char(' '); },
};

TEST_F(SaldosDeUnArticulo, CadaArticuloTieneLosLotesSeriesYSaldosDeSusMovimientos)
{
    const QStringList articulos = Articulos();
    ASSERT_GE(articulos.size(), 45);
    int filasVistas = 0;
    int forma = 0;
    for (const QString& articulo : articulos) {
        SCOPED_TRACE(articulo.toStdString());
        const QString pedido = kFormas[forma++ % 3](articulo);
        const QStringList oraculo = PorClave(Oraculo(articulo));
        const QStringList vista = PorClave(base_->filas(
            QStringLiteral("SELECT IdDeposito, NroLote, NroSerie, IdPosicion, CANTIDAD FROM STK_SERIES_Y_LOTES "
                           "WHERE IdArticulo = '%1'")
                .arg(pedido)));
        EXPECT_EQ(vista, oraculo);
        filasVistas += int(vista.size());
    }
    // The listing per article adds up to the whole, and the data bites:
    // most articles hold many balances.
    EXPECT_EQ(filasVistas, base_->valor(QStringLiteral("SELECT COUNT(*) FROM STK_SERIES_Y_LOTES WHERE IdArticulo IS NOT "
                                                       "NULL"))
                               .toInt());
    EXPECT_GT(filasVistas, 37 * 50);
}

TEST_F(SaldosDeUnArticulo, LaPropuestaDeLotesDeUnInsumoRecorreSusLotesConSaldo)
{
    int propuestas = 0;
    int forma = 0;
    for (const QString& articulo : Articulos()) {
        for (const QString& deposito : {QStringLiteral("   1"), QStringLiteral("   2")}) {
            SCOPED_TRACE((articulo + QLatin1Char('/') + deposito).toStdString());
            const auto esperados = LotesDelOraculo(articulo, deposito);
            double total = 0;
            for (const auto& [lote, cantidad] : esperados)
                total += cantidad;
            // One unit more than the lots hold: every lot whole, in lot
            // order, then an empty element and the unit without lot.
            std::vector<ItemCodigoCantidad> lotes;
            const bool hay = ArticuloTieneLotes(kFormas[forma++ % 3](articulo), QLatin1Char('\'') + deposito + QLatin1Char('\''),
                                                lotes, total + 1);
            EXPECT_EQ(hay, !esperados.empty());
            if (!hay)
                continue;
            ++propuestas;
            ASSERT_EQ(lotes.size(), esperados.size() + 2);
            std::vector<std::pair<QString, double>> leidos;
            QString anterior;
            for (std::size_t i = 0; i < esperados.size(); ++i) {
                const QString lote = Clave(gFunciones->SinNulos(lotes[i].Codigo));
                const QString orden = lote.mid(1, lote.size() - 2);
                EXPECT_LE(anterior.toStdString(), orden.toStdString()) << "fuera del orden de lote";
                anterior = orden;
                leidos.emplace_back(lote, lotes[i].Cantidad);
            }
            std::sort(leidos.begin(), leidos.end());
            ASSERT_EQ(leidos.size(), esperados.size());
            for (std::size_t i = 0; i < leidos.size(); ++i) {
                EXPECT_EQ(leidos[i].first.toStdString(), esperados[i].first.toStdString());
                EXPECT_NEAR(leidos[i].second, esperados[i].second, 1e-9) << leidos[i].first.toStdString();
            }
            EXPECT_EQ(gFunciones->SinNulos(lotes[esperados.size()].Codigo).trimmed(), QString());
            EXPECT_EQ(lotes[esperados.size()].Cantidad, 0);
            EXPECT_EQ(gFunciones->SinNulos(lotes.back().Codigo).trimmed(), QString());
            EXPECT_NEAR(lotes.back().Cantidad, 1, 1e-9);
        }
    }
    EXPECT_GT(propuestas, 60);
}

// The readings of one article's balances (the lot proposal of a kit
// component, the balance of a lot, of a serial) on this stock: no movement
// row is reached but through an index that starts with the article, and
// each balance's sum through the index of its article, deposit, lot and
// serial.
TEST_F(SaldosDeUnArticulo, CadaLecturaDeUnArticuloLlegaASusFilasPorUnIndice)
{
    struct Lectura {
        const char* nombre;
        std::function<void()> lee;
    };
    ClsCmnCptes c;
    QString deposito = QStringLiteral("   1");
    QString unidad = QStringLiteral("UN");
    const Lectura lecturas[] = {
        {"ArticuloTieneLotes",
         [] {
             std::vector<ItemCodigoCantidad> lotes;
             ArticuloTieneLotes(QStringLiteral("B7"), QStringLiteral("'   1'"), lotes, 5);
         }},
        {"ObtieneStockLOTE", [&] { c.ObtieneStockLOTE(QStringLiteral("B7"), deposito, QStringLiteral("L003")); }},
        {"ObtieneStockLOTESinLote", [&] { c.ObtieneStockLOTE(QStringLiteral("B7"), deposito, QString()); }},
        {"ObtieneStockSerie",
         [&] {
             c.ObtieneStock(QStringLiteral("B7"), deposito, QStringLiteral("Ignorar"), QStringLiteral("S7"), QString(),
                            unidad);
         }},
    };
    for (const Lectura& l : lecturas) {
        SCOPED_TRACE(l.nombre);
        const QStringList saldos = LecturasDeSaldos(l.lee);
        ASSERT_EQ(saldos.size(), 1) << traza_de_sentencias::capturadas.join(u'\n').toStdString();
        const QStringList plan = Plan(base_->ruta(), saldos[0]);
        int porIndice = 0;
        static const QRegularExpression recorrido(QStringLiteral("^SCAN (V_MV_STOCK|m)\\b|AUTOMATIC|^no se prepara"));
        for (const QString& linea : plan) {
            EXPECT_FALSE(recorrido.match(linea).hasMatch()) << linea.toStdString();
            if (linea.startsWith(QLatin1String("SEARCH"))) {
                EXPECT_TRUE(linea.contains(QLatin1String("(IdArticulo=?"))) << linea.toStdString();
            }
            // Each balance sums its own rows, not every row of the article.
            if (linea.startsWith(QLatin1String("SEARCH m "))) {
                EXPECT_TRUE(linea.contains(QLatin1String("NroLote=? AND NroSerie=?"))) << linea.toStdString();
            }
            porIndice += linea.startsWith(QLatin1String("SEARCH")) ? 1 : 0;
        }
        EXPECT_GT(porIndice, 0) << plan.join(u'\n').toStdString();
    }
}

// An article kept in many positions of a deposit (the same lot on forty
// shelves) is read at the cost of its rows, as one kept in one position:
// each balance sums the rows of its own position, not every row of its
// lot once per position. Counted in SQLite's steps for the program's own
// readings (the lot proposal of a kit component, the balance of a lot, the
// balance of the article in the deposit).
TEST_F(SaldosDeUnArticulo, UnArticuloEnMuchasPosicionesSeLeeAlCostoDeSusFilas)
{
    // PA: 2,000 rows of lot LZ in one position; PB: the same rows over forty.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(base_->ruta()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlsrv::RegistraFunciones(db);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db,
                           "WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I + 1 < 4000) "
                           "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, "
                           "IdPosicion, IdArticulo, Descripcion, NroLote, IdUnidad, Cantidad, CuentaProveedor) "
                           "SELECT 'AJP', '0008' || printf('%08d', I / 10) || 'X', 0, I % 10, '2025-06-01', '   1', "
                           "CASE WHEN I < 2000 THEN 'Q00' ELSE printf('Q%02d', I % 40) END, "
                           "CASE WHEN I < 2000 THEN 'PA' ELSE 'PB' END, 'PRUEBA', 'LZ', 'UN', 2, '' FROM N",
                           nullptr, nullptr, &error),
              SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    ClsCmnCptes c;
    QString deposito = QStringLiteral("   1");
    QString unidad = QStringLiteral("UN");
    struct Lectura {
        const char* nombre;
        std::function<void(const QString&)> lee;
    };
    const Lectura lecturas[] = {
        {"ArticuloTieneLotes",
         [](const QString& a) {
             std::vector<ItemCodigoCantidad> lotes;
             ArticuloTieneLotes(a, QStringLiteral("'   1'"), lotes, 5);
         }},
        {"ObtieneStockLOTE", [&](const QString& a) { c.ObtieneStockLOTE(a, deposito, QStringLiteral("LZ")); }},
        {"ObtieneStockDelDeposito",
         [&](const QString& a) { c.ObtieneStock(a, deposito, QString(), QString(), QString(), unidad); }},
    };
    for (const Lectura& l : lecturas) {
        SCOPED_TRACE(l.nombre);
        long long pasos[2] = {};
        for (int i = 0; i < 2; ++i) {
            const QStringList saldos = LecturasDeSaldos([&] { l.lee(i == 0 ? QStringLiteral("PA") : QStringLiteral("PB")); });
            ASSERT_EQ(saldos.size(), 1) << traza_de_sentencias::capturadas.join(u'\n').toStdString();
            pasos[i] = Pasos(base_->ruta(), saldos[0]);
            ASSERT_GT(pasos[i], 0);
        }
        // Forty balances of fifty rows cost about one of 2,000 rows and
        // forty seeks; summing the lot's rows for each would cost forty
        // times its rows.
        EXPECT_LT(pasos[1], 2 * pasos[0]) << "una posicion: " << pasos[0] << " pasos; cuarenta: " << pasos[1];
    }
}

} // namespace
