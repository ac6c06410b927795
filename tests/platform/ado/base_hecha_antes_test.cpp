// A database made by an earlier version (its ALTER COLUMN moved the column
// to the end of the table, its views summed decimals in binary) is brought
// by `reparto-bd actualizar` to what crear makes now: every table's columns
// in the scripts' order with its rows in their columns, and the views as
// the scripts give them; a second run finds nothing to do.

#include "herramienta_reparto_bd.h"

#include "platform/ado/base_embebida.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/sql/ext/funciones_sqlsrv.h"
#include "platform/vb/error.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// SQL run on the file as another program runs it.
void Crudo(const QString& ruta, const QString& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlsrv::RegistraFunciones(db);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql.toStdString();
    sqlite3_free(error);
    sqlite3_close(db);
}

// Statements run on each file as the program runs them (through the
// translation of its dialect).
void Ejecuta(const QStringList& rutas, const QStringList& sentencias)
{
    for (const QString& ruta : rutas) {
        ado::Connection cnn;
        cnn.Open(ado::CadenaBaseEmbebida(ruta));
        for (const QString& sql : sentencias)
            cnn.Execute(sql);
        cnn.Close();
    }
}

// Each row of `sql`, its values joined by "|".
QStringList Filas(const QString& ruta, const QString& sql)
{
    QStringList r;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlsrv::RegistraFunciones(db);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList fila;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                fila << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            r << fila.join(u'|');
        }
    else
        r << QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

// Every table's columns in their order, and every view's text.
QStringList Forma(const QString& ruta)
{
    return Filas(ruta, QStringLiteral("SELECT m.name, group_concat(c.name, ',') FROM sqlite_master m, pragma_table_info(m.name) c "
                                      "WHERE m.type = 'table' GROUP BY m.name ORDER BY m.name")) +
           Filas(ruta, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'view' ORDER BY name"));
}

// A varchar column of TA_CONFIG_IMP_CPTE changed as the earlier ALTER
// COLUMN did it: a new column at the end, its length check named for it,
// takes the values and the name.
QString AlterColumnDeAntes(const QString& columna, int largo)
{
    return QStringLiteral("DROP TRIGGER IF EXISTS sqlsrv_fila_TA_CONFIG_IMP_CPTE_insert;"
                          "DROP TRIGGER IF EXISTS sqlsrv_fila_TA_CONFIG_IMP_CPTE_update;"
                          "ALTER TABLE TA_CONFIG_IMP_CPTE ADD COLUMN \"%1__nueva\" VARCHAR(%2) COLLATE SQLSRV "
                          "CONSTRAINT \"len_%1__nueva\" CHECK(sqlsrv_largo(rtrim(\"%1__nueva\", ' ')) <= %2);"
                          "UPDATE TA_CONFIG_IMP_CPTE SET %1__nueva = %1;"
                          "ALTER TABLE TA_CONFIG_IMP_CPTE DROP COLUMN %1;"
                          "ALTER TABLE TA_CONFIG_IMP_CPTE RENAME COLUMN %1__nueva TO %1;")
        .arg(columna)
        .arg(largo);
}

// A table's definition as SQLite keeps it.
QString Definicion(const QString& ruta, const QString& tabla)
{
    return Filas(ruta, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(tabla)).join(u'\n');
}

// The lines of one form the other lacks, both ways.
std::string Diferencias(const QStringList& a, const QStringList& b)
{
    QStringList r;
    for (const QString& l : a)
        if (!b.contains(l))
            r << QStringLiteral("- ") + l;
    for (const QString& l : b)
        if (!a.contains(l))
            r << QStringLiteral("+ ") + l;
    return r.join(u'\n').toStdString();
}

// Two databases made as crear makes them: `ruta`, which a test takes back
// to how an earlier version left it, and `modelo`, what actualizar must
// give it.
struct DosBases {
    QTemporaryDir dir;
    QString ruta = dir.filePath(QStringLiteral("VIEJA.db"));
    QString modelo = dir.filePath(QStringLiteral("NUEVA.db"));
    DosBases()
    {
        ado::CreaBaseEmbebida(ruta, QStringLiteral(REPARTO_SOURCE_DIR "/db"), true);
        ado::CreaBaseEmbebida(modelo, QStringLiteral(REPARTO_SOURCE_DIR "/db"), true);
    }
};

}  // namespace

TEST(BaseHechaAntes, ActualizarDejaColumnasYVistasComoLasHaceCrear)
{
    const DosBases bases;
    const QString &ruta = bases.ruta, &modelo = bases.modelo;
    // An invoice of 100 that still owes 40, in both.
    Ejecuta({ruta, modelo},
            {QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, IDCOMPLEMENTO, FECHA, CUENTA, "
                            "IMPORTE, ANULADA) VALUES ('FC', '000100000001A', '0001', '00000001', 'A', 0, '20261201', 'C1', "
                            "100, 0)"),
             QStringLiteral("INSERT INTO VE_CPTES_SALDOS_TODOS (tc, sucursal, numero, letra, cuota, importe, saldo) VALUES "
                            "('FC', '0001', '00000001', 'A', 1, 100, 40)")});
    // A row, then USUARIO changed as the earlier ALTER COLUMN did it: a new
    // column at the end takes the values and the name.
    Crudo(ruta, QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, CANTLINEAS) VALUES ('FC', 'A', 'ANA', 12);") +
                    AlterColumnDeAntes(QStringLiteral("USUARIO"), 255) +
                    QStringLiteral("DROP VIEW VT_V_MV_Insumos_RepartoPend;"
                               "CREATE VIEW VT_V_MV_Insumos_RepartoPend AS SELECT TC, IDCOMPROBANTE AS IdComprobante, "
                               "IdArticulo, Cantidad AS pendiente FROM V_MV_CPTEINSUMOS;") +
                    // The account statement's balances as an earlier version
                    // counted them: the amount less "RC" links only.
                    QStringLiteral("DROP VIEW VE_CPTES_SALDOS_TODOS_MONEDA;"
                                   "CREATE VIEW VE_CPTES_SALDOS_TODOS_MONEDA AS SELECT C.CUENTA, C.TC, C.IDCOMPROBANTE, "
                                   "C.FECHA, IFNULL(C.FechaVencimiento, C.FECHA) AS VENCIMIENTO, C.IMPORTE AS TOTAL, "
                                   "C.IMPORTE - IFNULL(P.APLICADO, 0) AS SALDO, C.Moneda AS MONEDA FROM V_MV_CPTE C "
                                   "LEFT JOIN (SELECT TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, SUM(IMPORTE) AS APLICADO FROM "
                                   "MV_APLICACION WHERE TC = 'RC' GROUP BY TCO_ORIGEN, IDCOMPROBANTE_ORIGEN) P ON "
                                   "P.TCO_ORIGEN = C.TC AND P.IDCOMPROBANTE_ORIGEN = C.IDCOMPROBANTE WHERE C.ANULADA = 0 "
                                   "AND C.IDCOMPLEMENTO = 0 AND C.TC IN ('FC', 'ND', 'NC', 'TK') "
                                   "AND C.IMPORTE - IFNULL(P.APLICADO, 0) <> 0;"));
    ASSERT_NE(Forma(ruta), Forma(modelo));
    const QString saldos = QStringLiteral("SELECT CUENTA, TC, IDCOMPROBANTE, TOTAL, SALDO FROM VE_CPTES_SALDOS_TODOS_MONEDA "
                                          "ORDER BY TC, IDCOMPROBANTE");
    ASSERT_NE(Filas(ruta, saldos), Filas(modelo, saldos));

    const Salida s = CorreRepartoBd({QStringLiteral("actualizar"), ruta});
    EXPECT_EQ(s.codigo, 0) << s.errores.toStdString();
    EXPECT_TRUE(s.salida.contains(QStringLiteral("tabla TA_CONFIG_IMP_CPTE"))) << s.salida.toStdString();
    EXPECT_TRUE(s.salida.contains(QStringLiteral("vista VT_V_MV_Insumos_RepartoPend"))) << s.salida.toStdString();
    EXPECT_TRUE(s.salida.contains(QStringLiteral("vista VE_CPTES_SALDOS_TODOS_MONEDA"))) << s.salida.toStdString();
    EXPECT_EQ(Diferencias(Forma(ruta), Forma(modelo)), "");
    EXPECT_EQ(Filas(ruta, saldos), QStringList{QStringLiteral("C1|FC|000100000001A|100|40")});
    // Its length check named for it again, as crear names it.
    EXPECT_EQ(Definicion(ruta, QStringLiteral("TA_CONFIG_IMP_CPTE")).toStdString(),
              Definicion(modelo, QStringLiteral("TA_CONFIG_IMP_CPTE")).toStdString());
    EXPECT_EQ(Filas(ruta, QStringLiteral("SELECT TC, LETRA, USUARIO, CANTLINEAS FROM TA_CONFIG_IMP_CPTE")),
              QStringList{QStringLiteral("FC|A|ANA|12")});
    // An INSERT without a column list fills the columns in the scripts' order.
    ado::Connection cnn;
    cnn.Open(ado::CadenaBaseEmbebida(ruta));
    cnn.Execute(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE VALUES ('RM', 'B', 'LUIS', 30, 'HP', '2', 'PDF')"));
    cnn.Close();
    EXPECT_EQ(Filas(ruta, QStringLiteral("SELECT TC, LETRA, USUARIO, CANTLINEAS, Impresora FROM TA_CONFIG_IMP_CPTE WHERE TC = 'RM'")),
              QStringList{QStringLiteral("RM|B|LUIS|30|HP")});

    const Salida otra = CorreRepartoBd({QStringLiteral("actualizar"), ruta});
    EXPECT_EQ(otra.codigo, 0) << otra.errores.toStdString();
    EXPECT_EQ(otra.salida, QStringLiteral("La base ya estaba al dia.\n"));
}

// The earlier ALTER COLUMN of a table's last column left it in its place,
// its length check named for the column it made first
// ("len_DestinoDefault__nueva"): actualizar names it for its column, as
// crear does.
TEST(BaseHechaAntes, ActualizarDaACadaChequeoDeLargoElNombreDeSuColumna)
{
    const DosBases bases;
    const QString &ruta = bases.ruta, &modelo = bases.modelo;
    Crudo(ruta, QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, DestinoDefault) VALUES ('FC', 'A', 'PDF');") +
                    AlterColumnDeAntes(QStringLiteral("DestinoDefault"), 50));
    ASSERT_EQ(Diferencias(Forma(ruta), Forma(modelo)), "");
    ASSERT_NE(Definicion(ruta, QStringLiteral("TA_CONFIG_IMP_CPTE")), Definicion(modelo, QStringLiteral("TA_CONFIG_IMP_CPTE")));

    const Salida s = CorreRepartoBd({QStringLiteral("actualizar"), ruta});
    EXPECT_EQ(s.codigo, 0) << s.errores.toStdString();
    EXPECT_TRUE(s.salida.contains(QStringLiteral("tabla TA_CONFIG_IMP_CPTE"))) << s.salida.toStdString();
    EXPECT_EQ(Definicion(ruta, QStringLiteral("TA_CONFIG_IMP_CPTE")).toStdString(),
              Definicion(modelo, QStringLiteral("TA_CONFIG_IMP_CPTE")).toStdString());
    EXPECT_EQ(Filas(ruta, QStringLiteral("SELECT TC, LETRA, DestinoDefault FROM TA_CONFIG_IMP_CPTE")),
              QStringList{QStringLiteral("FC|A|PDF")});
    const Salida otra = CorreRepartoBd({QStringLiteral("actualizar"), ruta});
    EXPECT_EQ(otra.salida, QStringLiteral("La base ya estaba al dia.\n"));
}

// A database made before indexes were added to the scripts gets them from
// actualizar, as crear makes them; a unique index its rows break is left
// out and named, and the rest are made all the same.
TEST(BaseHechaAntes, ActualizarCreaLosIndicesQueLeFaltan)
{
    const DosBases bases;
    const QString &ruta = bases.ruta, &modelo = bases.modelo;
    const QString indices = QStringLiteral("SELECT name, tbl_name, sql FROM sqlite_master WHERE type = 'index' AND sql IS "
                                           "NOT NULL ORDER BY name");
    Crudo(ruta, QStringLiteral("DROP INDEX IX_MV_APLICACION_DERIVADOS; DROP INDEX IX_MV_VIAJES_IDCOMPROBANTE;"));
    ASSERT_NE(Filas(ruta, indices), Filas(modelo, indices));

    const Salida s = CorreRepartoBd({QStringLiteral("actualizar"), ruta});
    EXPECT_EQ(s.codigo, 0) << s.errores.toStdString();
    EXPECT_EQ(s.salida, QStringLiteral("indice IX_MV_APLICACION_DERIVADOS (tabla MV_APLICACION)\n"
                                       "indice IX_MV_VIAJES_IDCOMPROBANTE (tabla MV_VIAJES)\n"));
    EXPECT_EQ(Diferencias(Filas(ruta, indices), Filas(modelo, indices)), "");
    // The lookup of a document made from a listed one reads its rows
    // through it.
    EXPECT_TRUE(Filas(ruta, QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM MV_APLICACION WHERE TCO_ORIGEN = 'NP' AND "
                                          "SUCURSAL_ORIGEN = '0001' AND NUMERO_ORIGEN = '00000502' AND LETRA_ORIGEN = "
                                          "'X' AND TC <> 'VJ'"))
                    .join(u'\n')
                    .contains(QStringLiteral("IX_MV_APLICACION_DERIVADOS")));
    const Salida otra = CorreRepartoBd({QStringLiteral("actualizar"), ruta});
    EXPECT_EQ(otra.salida, QStringLiteral("La base ya estaba al dia.\n"));

    // The unique index of the trip links over a document linked to two
    // trips (data of before it): named, not made, and the other made.
    Crudo(ruta, QStringLiteral(
                    "DROP INDEX UX_MV_APLICACION_VIAJE_ORIGEN; DROP INDEX IX_MV_APLICACION_DERIVADOS;"
                    "INSERT INTO MV_APLICACION (TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, "
                    "LETRA_ORIGEN, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) VALUES ('VJ', '0001', "
                    "'00000001', 'X', 'FC', '0001', '00000001', 'A', '000100000001X', '000100000001A', '0'), ('VJ', "
                    "'0001', '00000002', 'X', 'FC', '0001', '00000001', 'A', '000100000002X', '000100000001A', '0');"));
    const Salida rota = CorreRepartoBd({QStringLiteral("actualizar"), ruta});
    EXPECT_EQ(rota.codigo, 0) << rota.errores.toStdString();
    EXPECT_TRUE(rota.salida.startsWith(QStringLiteral("indice IX_MV_APLICACION_DERIVADOS (tabla MV_APLICACION)\n"
                                                      "indice UX_MV_APLICACION_VIAJE_ORIGEN (tabla MV_APLICACION) no "
                                                      "creado: ")))
        << rota.salida.toStdString();
    EXPECT_EQ(Filas(ruta, QStringLiteral("SELECT name FROM sqlite_master WHERE name IN ('IX_MV_APLICACION_DERIVADOS', "
                                         "'UX_MV_APLICACION_VIAJE_ORIGEN')")),
              QStringList{QStringLiteral("IX_MV_APLICACION_DERIVADOS")});
}

// A database made when the balances by lot grouped every movement row
// before picking the article, and without the index of their sums:
// actualizar makes the view and the index as crear does, and a reading of
// one article's lots reaches only its rows, through the indexes.
TEST(BaseHechaAntes, ActualizarLlevaLosSaldosPorLoteALaLecturaDeCadaArticulo)
{
    const DosBases bases;
    const QString &ruta = bases.ruta, &modelo = bases.modelo;
    Crudo(ruta, QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, Secuencia, IdDeposito, IdArticulo, NroLote, "
                               "IdUnidad, Cantidad) VALUES ('AJP', '000100000009X', 1, '   1', '3001', 'L002', 'UN', 5), "
                               "('AJP', '000100000009X', 2, '   1', '3001', 'L001', 'UN', 10), "
                               "('AJP', '000100000009X', 3, '   1', '1001', 'L001', 'UN', 7);"
                               "DROP INDEX IX_V_MV_STOCK_LOTES_POSICION; DROP VIEW STK_SERIES_Y_LOTES;"
                               "CREATE VIEW STK_SERIES_Y_LOTES AS SELECT IdArticulo, IdDeposito, NroLote, NroSerie, "
                               "IdPosicion, sqlsrv_suma_decimal_4(CantidadSaldo) AS CANTIDAD FROM STK_MOVIMIENTOS_SALDO "
                               "GROUP BY IdArticulo, IdDeposito, NroLote, NroSerie, IdPosicion;"));
    const QString lotes = QStringLiteral("SELECT * FROM STK_SERIES_Y_LOTES WHERE IdArticulo = '3001' AND CANTIDAD > 0 AND "
                                         "IDDEPOSITO = '   1' and not nrolote is null ORDER BY NROLOTE");
    const QStringList antes = Filas(ruta, lotes);
    ASSERT_EQ(antes.size(), 2);
    ASSERT_TRUE(Filas(ruta, QStringLiteral("EXPLAIN QUERY PLAN ") + lotes).join(u'\n').contains(QStringLiteral("SCAN V_MV_STOCK")));

    const Salida s = CorreRepartoBd({QStringLiteral("actualizar"), ruta});
    EXPECT_EQ(s.codigo, 0) << s.errores.toStdString();
    EXPECT_TRUE(s.salida.contains(QStringLiteral("vista STK_SERIES_Y_LOTES"))) << s.salida.toStdString();
    EXPECT_TRUE(s.salida.contains(QStringLiteral("indice IX_V_MV_STOCK_LOTES_POSICION (tabla V_MV_STOCK)"))) << s.salida.toStdString();
    EXPECT_EQ(Diferencias(Forma(ruta), Forma(modelo)), "");
    EXPECT_EQ(Filas(ruta, lotes), antes);
    const QString plan = Filas(ruta, QStringLiteral("EXPLAIN QUERY PLAN ") + lotes).join(u'\n');
    EXPECT_FALSE(plan.contains(QStringLiteral("SCAN V_MV_STOCK"))) << plan.toStdString();
    EXPECT_TRUE(plan.contains(QStringLiteral("IX_V_MV_STOCK_LOTES_POSICION"))) << plan.toStdString();
    const Salida otra = CorreRepartoBd({QStringLiteral("actualizar"), ruta});
    EXPECT_EQ(otra.salida, QStringLiteral("La base ya estaba al dia.\n"));
}

// A database made when the receipts' print counted a balance of its own
// (the amount less every link naming the document, the trip's included):
// actualizar gives it the view crear makes, which adds up the balance rows:
// an invoice the trip list shows paid is printed owing nothing.
TEST(BaseHechaAntes, ActualizarDaAlReciboElSaldoDeLasFilasDeSaldo)
{
    const DosBases bases;
    const QString &ruta = bases.ruta, &modelo = bases.modelo;
    // On a trip, in both: an invoice of 100 that still owes 40 after a
    // receipt of 60, and one of 50 that a receipt paid (no balance row).
    Ejecuta({ruta, modelo},
            {QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, IDCOMPLEMENTO, FECHA, CUENTA, "
                            "IMPORTE, ANULADA) VALUES ('FC', '000100000001A', '0001', '00000001', 'A', 0, '20261201', 'C1', "
                            "100, 0), ('FC', '000100000002A', '0001', '00000002', 'A', 0, '20261201', 'C1', 50, 0)"),
             QStringLiteral("INSERT INTO VE_CPTES_SALDOS_TODOS (tc, sucursal, numero, letra, cuota, importe, saldo) VALUES "
                            "('FC', '0001', '00000001', 'A', 1, 100, 40)"),
             QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, TCO_ORIGEN, "
                            "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN, "
                            "IMPORTE) VALUES ('C1', 'CB', '0001', '00000001', 'C', '000100000001C', 'FC', '0001', '00000001', "
                            "'A', '000100000001A', '0', 60), ('C1', 'CB', '0001', '00000001', 'C', '000100000001C', 'FC', "
                            "'0001', '00000002', 'A', '000100000002A', '0', 50), ('C1', 'VJ', '0001', '00000001', 'X', "
                            "'000100000001X', 'FC', '0001', '00000001', 'A', '000100000001A', '0', 100), ('C1', 'VJ', "
                            "'0001', '00000001', 'X', '000100000001X', 'FC', '0001', '00000002', 'A', '000100000002A', "
                            "'0', 50)")});
    Crudo(ruta, QStringLiteral("DROP VIEW VE_SALDOAPLICACION;"
                               "CREATE VIEW VE_SALDOAPLICACION AS SELECT C.TC AS TCO_ORIGEN, substr(C.IDCOMPROBANTE, 1, 4) "
                               "AS SUCURSAL_ORIGEN, substr(C.IDCOMPROBANTE, 5, 8) AS NUMERO_ORIGEN, "
                               "substr(C.IDCOMPROBANTE, 13, 1) AS LETRA_ORIGEN, C.CUENTA, C.IMPORTE - IFNULL((SELECT "
                               "SUM(A.IMPORTE) FROM MV_APLICACION A WHERE A.TCO_ORIGEN = C.TC AND A.IDCOMPROBANTE_ORIGEN "
                               "= C.IDCOMPROBANTE), 0) AS SALDO FROM V_MV_CPTE C;"));
    const QString saldos = QStringLiteral("SELECT TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, CUENTA, SALDO FROM "
                                          "VE_SALDOAPLICACION ORDER BY TCO_ORIGEN, NUMERO_ORIGEN");
    ASSERT_NE(Filas(ruta, saldos), Filas(modelo, saldos));

    const Salida s = CorreRepartoBd({QStringLiteral("actualizar"), ruta});
    EXPECT_EQ(s.codigo, 0) << s.errores.toStdString();
    EXPECT_TRUE(s.salida.contains(QStringLiteral("vista VE_SALDOAPLICACION"))) << s.salida.toStdString();
    EXPECT_EQ(Diferencias(Forma(ruta), Forma(modelo)), "");
    EXPECT_EQ(Filas(ruta, saldos), QStringList({QStringLiteral("FC|0001|00000001|A|C1|40"),
                                                QStringLiteral("FC|0001|00000002|A|C1|0")}));
    const Salida otra = CorreRepartoBd({QStringLiteral("actualizar"), ruta});
    EXPECT_EQ(otra.salida, QStringLiteral("La base ya estaba al dia.\n"));
}
