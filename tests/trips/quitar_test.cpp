// Documents taken out of the trip on screen (back to the pool, another
// zone, another trip), the trip list's menu, orders in a trip and the
// trip's finalisation.

#include "prueba_ventana.h"

#include "common/frm_impresion.h"
#include "common/frm_menus.h"
#include "lookup/lib_clscons3.h"
#include "lookup/lib_frmcons3.h"
#include "support/mensajes_guionados.h"
#include "trips/lista_documentos.h"
#include "invariantes_viaje.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <sqlite3.h>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

// Each hook it installs hands back the one it replaced, which is kept and put back at the end, so
// tests that run later in the same process find the hooks as they were.
class Quitar : public PruebaVentana {
protected:
    // The base goes first because it opens the database and puts aside the sign-in. The hooks must
    // be in place before a test loads the window.
    void SetUp() override
    {
        PruebaVentana::SetUp();
        // The print choice is answered by nothing, so no modal window can hold up a test.
        impresion_ = frmReparto::fijaMuestraImpresion([](FrmImpresion&) {});
        // Reads `elegido_` when the lookup is shown, not when the hook is installed, so a test can
        // set or change the answer at any point before the click.
        consulta_ = Lib_ClsCons3::EstablecePresentacion([this](Lib_FrmCons3& w) {
            consultas_ << w.sql;
            w.ValorDevuelto = elegido_;
        });
        // Nothing is started. The text and the parameter are joined with one blank, which lets a
        // test split them again at the first blank.
        lanzador_ = frmReparto::fijaLanzador([this](QString& Texto, QString& Parametro, qint32&) {
            lanzados_ << Texto + QStringLiteral(" ") + Parametro;
        });
    }
    // The hooks go back before the base closes the window and the database. Two of the lambdas
    // hold `this`, so leaving them installed would have them write into a fixture that no longer
    // exists.
    void TearDown() override
    {
        frmReparto::fijaLanzador(lanzador_);
        Lib_ClsCons3::EstablecePresentacion(consulta_);
        frmReparto::fijaMuestraImpresion(impresion_);
        PruebaVentana::TearDown();
    }

    // Hides the base's helper of the same name and drops its expectation that the number belongs
    // to a stored trip. Each call loads a new window in place of the last one, so references to
    // the earlier window and its rows must not be used afterwards.
    frmReparto& Muestra(const QString& numero)
    {
        frmReparto& v = Carga();
        Valida("NUMERO", numero);
        return v;
    }
    // Selects the row of the document, by its id, and no other; its
    // position.
    long Selecciona(frmReparto& v, const QString& id)
    {
        // Rows count from 1, so 0 is free to mean that no row matched.
        long posicion = 0;
        for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i) {
            ElementoLista fila = v.ListView1->ListItems(i);
            // Sets the flag on every row, clearing the others too, so that a command working on
            // the selection meets just this document.
            fila.setSelected(fila.SubItems(2) == id);
            if (fila.SubItems(2) == id)
                posicion = i;
        }
        // A missing row marks the test as failed but doesn't stop it; the caller goes on with
        // position 0.
        EXPECT_GT(posicion, 0) << "no row " << id.toStdString();
        return posicion;
    }
    QString Texto(const QString& sql) { return base_->valor(sql).toString(); }
    long Cuenta(const QString& sql) { return base_->valor(sql).toInt(); }
    // Runs SQL over a second SQLite connection to the same file, so native syntax such as a
    // trigger goes in without passing through the program's own database layer. It returns void
    // because ASSERT_EQ needs that, and a failed assertion leaves this helper, not the test that
    // called it.
    void Falla(const char* sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(base_->ruta().toUtf8().constData(), &db), SQLITE_OK);
        char* error = nullptr;
        // The result is kept and judged last, so the error text is freed and the connection closed
        // even when the statement fails. Freeing a null error text does nothing.
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK);
    }
    QStringList Items(QListWidget* lista)
    {
        QStringList items;
        for (int i = 0; i < lista->count(); ++i)
            items << lista->item(i)->text();
        return items;
    }

    // What the lookup gives back as the operator's choice: a zone name, a trip key or an order
    // key, depending on the command.
    QString elegido_;
    // The query of each lookup shown, in order. Its size also tells how many lookups a command
    // opened.
    QStringList consultas_;
    QStringList lanzados_;

private:
    // The hooks found at set-up, kept to be put back.
    frmReparto::MuestraModal impresion_;
    Lib_ClsCons3::Presentacion consulta_;
    frmReparto::Lanzador lanzador_;
};

// ---------------------------------------------------------------- out of the trip

TEST_F(Quitar, MoverAPendienteDevuelveElDocumentoAlPozo)
{
    // Trip 1 holds three documents in the demo data: 90A, which is taken out here, and 91A and
    // 190R, which stay.
    frmReparto& v = Muestra(QStringLiteral("1"));
    Selecciona(v, QStringLiteral("000100000090A"));
    v.CmdPendiente->click();

    // Leaving a trip shows in two places: the VJ link row is gone, and the document's IDREPARTO
    // goes from -2, on a trip, to -1, waiting in the pool.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE_ORIGEN = "
                                    "'000100000090A'")),
              0);
    EXPECT_EQ(Texto(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE IDCOMPROBANTE = '000100000090A'")), QStringLiteral("-1"));
    // The log is read in the order it was written: the unlinking, then the change to -1, then the
    // summary of the move. An exchanged or repeated step would fail here.
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT SYSTEMUSER FROM V_MV_CPTEACCIONES WHERE IdComprobante = '000100000090A' "
                                          "ORDER BY ID")),
              (QStringList{QStringLiteral("Quitando de Aplicacion. VJ000100000001X"), QStringLiteral("Updateando a -1"),
                           QStringLiteral("Movido de 000100000001X a Pendiente")}));
    // The trip is read again: the document is no longer listed, and the
    // counters are what stays on the trip.
    QStringList quedan;
    for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i)
        quedan << v.ListView1->ListItems(i).SubItems(2);
    // Sorted because the test is about which documents remain, not the order in which the list
    // shows them.
    quedan.sort();
    EXPECT_EQ(quedan, (QStringList{QStringLiteral("000100000091A"), QStringLiteral("000100000190R")}));
    EXPECT_EQ(v.LblCpteSeleccionados->text(), QStringLiteral("2"));
    // The zone counts include the returned document. OESTE stands at 10 here and reaches 11 in the
    // test that moves the same document to that zone.
    EXPECT_EQ(Items(v.LstZonaPendiente), (QStringList{QStringLiteral("CENTRO  (13)"), QStringLiteral("NORTE  (5)"),
                                                      QStringLiteral("OESTE  (10)"), QStringLiteral("SUR  (14)")}));
}

// The update to -1 comes after the unlinking in the log of a successful move, so a failure at that
// point shows whether the earlier step is undone with it.
TEST_F(Quitar, SiNoVuelveAEsperarElDocumentoSigueEnElViaje)
{
    // The trigger aborts any update of this one document and leaves the others alone. It is
    // created before the window loads.
    Falla("CREATE TRIGGER TR_RETIENE BEFORE UPDATE ON V_MV_CPTE WHEN NEW.IDCOMPROBANTE = '000100000090A' "
          "BEGIN SELECT RAISE(ABORT, 'Documento retenido'); END");
    frmReparto& v = Muestra(QStringLiteral("1"));
    // The row's position is kept to check afterwards that the document still stands in the same
    // place.
    const long fila = Selecciona(v, QStringLiteral("000100000090A"));
    MensajesGuionados::instancia().esperaMensajes(1);
    v.CmdPendiente->click();

    // The text raised by the trigger reaches the operator unchanged, and the title names the step
    // that failed.
    const auto visto = MensajesGuionados::instancia().mensajes().last();
    EXPECT_EQ(visto.texto, QStringLiteral("Documento retenido"));
    EXPECT_EQ(visto.titulo, QStringLiteral("Al Poner -1"));
    EXPECT_EQ(visto.estilo, vb::vbCritical);
    // The link is still there and IDREPARTO is still -2, so the document is wholly on the trip and
    // not half released.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE_ORIGEN = "
                                    "'000100000090A'")),
              1);
    EXPECT_EQ(Texto(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE IDCOMPROBANTE = '000100000090A'")), QStringLiteral("-2"));
    EXPECT_EQ(v.ListView1->ListItems(fila).SubItems(2), QStringLiteral("000100000090A"));
    // The summary entry must be missing too, or the log would tell of a move that did not happen.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE SYSTEMUSER LIKE 'Movido%'")), 0);
}

// A change of zone is a release to the pool plus a new IDPALM, so the checks cover the zone, the
// waiting state and the list on screen.
TEST_F(Quitar, MoverAOtraZonaSacaDelViajeYCambiaLaZona)
{
    frmReparto& v = Muestra(QStringLiteral("1"));
    Selecciona(v, QStringLiteral("000100000090A"));
    elegido_ = QStringLiteral("OESTE");
    // Answers the question that names the chosen zone; its text is checked below.
    MensajesGuionados::instancia().responde(vb::vbYes);
    v.CmdMoverZona->click();

    EXPECT_EQ(consultas_.first(), QStringLiteral("select zona from ma_cuentasadic group by zona"));
    EXPECT_EQ(MensajesGuionados::instancia().mensajes().first().texto,
              QStringLiteral("Mover  los Comprobantes seleccionados a la Zona OESTE ?"));
    // A row comes back as one text with its columns parted by tabs: the new zone first, then -1
    // for waiting in the pool.
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT IDPALM, IDREPARTO FROM V_MV_CPTE WHERE IDCOMPROBANTE = '000100000090A'")),
              QStringList{QStringLiteral("OESTE\t-1")});
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE SYSTEMUSER = 'Movido de 000100000001X a "
                                    "Pendiente zona OESTE'")),
              1);
    // The trip is shown again without the document.
    QStringList quedan;
    for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i)
        quedan << v.ListView1->ListItems(i).SubItems(2);
    quedan.sort();
    EXPECT_EQ(quedan, (QStringList{QStringLiteral("000100000091A"), QStringLiteral("000100000190R")}));
    // Position 2 is OESTE, after CENTRO and NORTE. Its count is 10 when the document goes back to
    // its own zone, and 11 here because the document now waits in OESTE.
    EXPECT_EQ(Items(v.LstZonaPendiente).at(2), QStringLiteral("OESTE  (11)"));
}

// The target has another branch, so a window that changed the number alone and kept branch 0001
// would show the wrong trip.
TEST_F(Quitar, MoverAUnViajeDeOtraSucursalMuestraEseViajeConElDocumento)
{
    // The trip is neither annulled nor finalised, which is what the lookup's query asks for. Its
    // key is the branch in 4 digits, the number in 8 and the letter: 0002, 00000007, X.
    base_->ejecuta(QStringLiteral("INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, fecha, vehiculo, ANULADO) VALUES ('VJ', "
                                  "'000200000007X', '2026-12-14', 'AC456EF', 0)"));
    frmReparto& v = Muestra(QStringLiteral("1"));
    Selecciona(v, QStringLiteral("000100000090A"));
    elegido_ = QStringLiteral("000200000007X");
    MensajesGuionados::instancia().responde(vb::vbYes);  // take it out of trip 1
    v.CmdMover->click();

    // Every open trip but the one on screen.
    EXPECT_EQ(consultas_.first(), QStringLiteral("select IDCOMPROBANTE + '    ' as NroViaje,Observaciones,nombre_Chofer "
                                                 "from MV_VIAJES where anulado=0 and fecha_finalizacion is null and "
                                                 "IDCOMPROBANTE <> '000100000001X'"));
    // Exactly one link, to the new trip: a leftover link to trip 1 would add a second line.
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE_ORIGEN "
                                          "= '000100000090A'")),
              QStringList{QStringLiteral("000200000007X")});
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE SYSTEMUSER = 'Movido de 000100000001X a "
                                    "000200000007X'")),
              1);
    // The key chosen in the lookup is split back into the three header boxes, and the window now
    // shows the target trip.
    EXPECT_EQ(Campo("SUCURSAL")->text(), QStringLiteral("0002"));
    EXPECT_EQ(Campo("NUMERO")->text(), QStringLiteral("00000007"));
    EXPECT_EQ(Campo("LETRA")->text(), QStringLiteral("X"));
    EXPECT_EQ(v.ClaveMostrada, QStringLiteral("000200000007X"));
    // Stops the test if the count is wrong, since the next line reads row 1.
    ASSERT_EQ(v.ListView1->ListItems().Count(), 1);
    EXPECT_EQ(v.ListView1->ListItems(1).SubItems(2), QStringLiteral("000100000090A"));
}

// A finalised trip turns the commands off, and the same window must turn them on again when
// another number is confirmed.
TEST_F(Quitar, MoverAZonaSirveEnUnViajeMostradoDespuesDeUnoFinalizado)
{
    MensajesGuionados::instancia().esperaMensajes(1);  // trip 2 is finalised
    frmReparto& v = Muestra(QStringLiteral("2"));
    EXPECT_FALSE(v.CmdMoverZona->isEnabled());
    for (const char* numero : {"1", "60"}) {
        SCOPED_TRACE(numero);
        // Confirms the number in the window already open. `Muestra` would load a new one, and the
        // state left by the finalised trip would be lost.
        Valida("NUMERO", QLatin1String(numero));
        for (QPushButton* boton : {v.CmdMoverZona, v.CmdPendiente, v.CmdMover, v.CmdBuscar})
            EXPECT_TRUE(boton->isEnabled()) << boton->objectName().toStdString();
    }
    // The loop ended on 60, so trip 1 is shown again before one of its documents is selected.
    Valida("NUMERO", QStringLiteral("1"));
    Selecciona(v, QStringLiteral("000100000091A"));
    elegido_ = QStringLiteral("CENTRO");
    MensajesGuionados::instancia().responde(vb::vbYes);
    v.CmdMoverZona->click();
    // Compares the whole record, so a second lookup would fail the test as well as a different
    // query.
    EXPECT_EQ(consultas_, QStringList{QStringLiteral("select zona from ma_cuentasadic group by zona")});
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT IDPALM, IDREPARTO FROM V_MV_CPTE WHERE IDCOMPROBANTE = '000100000091A'")),
              QStringList{QStringLiteral("CENTRO\t-1")});
}

// Whichever command takes a document off a stored trip, its stock rows leave
// that trip (or go with it to the trip it moves to), both trips' stored
// totals follow their documents, and its link carries its amount.
TEST_F(Quitar, ElStockYLosTotalesSiguenAlDocumentoQueSaleDelViaje)
{
    using namespace invariantes_viaje;
    const QString viaje1 = QStringLiteral("000100000001X");
    const QString otro = QStringLiteral("000100000007X");
    enum class Orden { Pendiente, Zona, Mover };
    struct Caso {
        const char* nombre;
        Orden orden;
    };
    // The three commands run on one database, so each round first rebuilds the same start: the
    // document linked to trip 1, marked -2, its stock rows held by trip 1, and the other trip
    // empty.
    for (const Caso& c : {Caso{"Pendiente", Orden::Pendiente}, Caso{"Mover Zona", Orden::Zona},
                          Caso{"Mover", Orden::Mover}}) {
        SCOPED_TRACE(c.nombre);
        // Clears whatever link the round before left, on either trip, so that the insert below
        // makes the only one.
        base_->ejecuta(QStringLiteral("DELETE FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE_ORIGEN = '000100000090A'"));
        base_->ejecuta(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, "
                                      "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, "
                                      "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) VALUES ('K001', 'VJ', '0001', "
                                      "'00000001', 'X', 'FC', '0001', '00000090', 'A', 22000, '000100000001X', "
                                      "'000100000090A', '0')"));
        base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET IDREPARTO = -2 WHERE TC = 'FC' AND IDCOMPROBANTE = '000100000090A'"));
        base_->ejecuta(QStringLiteral("UPDATE V_MV_STOCK SET ControladoPor = 'VJ 000100000001X' WHERE TC = 'FC' AND "
                                      "IdComprobante = '000100000090A'"));
        // The link is written by hand: the trip's stored totals are put to
        // what its documents add up, as a save leaves them.
        const QStringList suma = TotalesDeSusDocumentos(*base_, viaje1).split(QLatin1Char(' '));
        // The sums come as one text parted by blanks, in the order kilos, packages, m3. They are
        // worked out after the link is inserted, so they include the document about to leave.
        base_->ejecuta(QStringLiteral("UPDATE MV_VIAJES SET Total_kilos = %1, Total_bultos = %2, Total_m3 = %3 WHERE "
                                      "TC = 'VJ' AND IDCOMPROBANTE = '%4'")
                           .arg(suma.value(0), suma.value(1), suma.value(2), viaje1));
        // Made anew with zero totals, because the round that moves the document leaves it filled.
        base_->ejecuta(QStringLiteral("DELETE FROM MV_VIAJES WHERE IDCOMPROBANTE = '%1'").arg(otro));
        base_->ejecuta(QStringLiteral("INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, fecha, vehiculo, ANULADO, Total_kilos, "
                                      "Total_bultos, Total_m3) VALUES ('VJ', '%1', '2026-12-14', 'AC456EF', 0, 0, 0, 0)")
                           .arg(otro));
        // Loaded once the tables are ready, so the window reads the rebuilt trip.
        frmReparto& v = Muestra(QStringLiteral("1"));
        Selecciona(v, QStringLiteral("000100000090A"));
        // The zone and move commands need a lookup choice and a yes; sending to the pool is given
        // neither.
        switch (c.orden) {
        case Orden::Pendiente:
            v.CmdPendiente->click();
            break;
        case Orden::Zona:
            elegido_ = QStringLiteral("OESTE");
            MensajesGuionados::instancia().responde(vb::vbYes);
            v.CmdMoverZona->click();
            break;
        case Orden::Mover:
            elegido_ = otro;
            MensajesGuionados::instancia().responde(vb::vbYes);
            v.CmdMover->click();
            break;
        }
        const bool movido = c.orden == Orden::Mover;
        EXPECT_EQ(base_->filas(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'VJ' AND "
                                              "IDCOMPROBANTE_ORIGEN = '000100000090A'")),
                  movido ? QStringList{otro} : QStringList());
        // DISTINCT folds the document's stock rows into one value, so rows divided between two
        // trips would give two lines and fail.
        EXPECT_EQ(base_->filas(QStringLiteral("SELECT DISTINCT ISNULL(ControladoPor, '') FROM V_MV_STOCK WHERE TC = 'FC' "
                                              "AND IdComprobante = '000100000090A'")),
                  QStringList{movido ? QStringLiteral("VJ ") + otro : QString()});
        // Both trips are checked in every round: the one that loses the document, and the other,
        // which must gain it or stay as it was.
        for (const QString& viaje : {viaje1, otro}) {
            EXPECT_EQ(StockAjeno(*base_, viaje), QStringList()) << viaje.toStdString();
            EXPECT_EQ(TotalesGuardados(*base_, viaje), TotalesDeSusDocumentos(*base_, viaje)) << viaje.toStdString();
        }
        EXPECT_EQ(EnDosViajes(*base_), QStringList());
        // The helper's result is narrowed to this document, so differences in other links of the
        // demo data do not decide the test.
        EXPECT_EQ(ImportesDistintos(*base_).filter(QStringLiteral("000100000090A")), QStringList());
    }
}

// A document linked twice to one trip (an older link without a complement
// beside its own) leaves it whole, both links at once, and the trip's
// stored totals lose what both added: sent back to the pool, or scanned
// into another trip.
TEST_F(Quitar, UnDocumentoEnlazadoDosVecesSaleEnteroDeLosTotales)
{
    using namespace invariantes_viaje;
    const QString viaje1 = QStringLiteral("000100000001X");
    const QString otro = QStringLiteral("000100000007X");
    // Two ways out of the trip with the same double link: the pool command on trip 1, and a scan
    // while another trip is shown.
    for (const bool escaneado : {false, true}) {
        SCOPED_TRACE(escaneado ? "escaneado en otro viaje" : "Pendiente");
        base_->ejecuta(QStringLiteral("DELETE FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE_ORIGEN = '000100000090A'"));
        // The complement goes into the SQL as written, which is why '0' carries its own quotes and
        // NULL has none. The two links differ in nothing else.
        for (const char* complemento : {"'0'", "NULL"})
            base_->ejecuta(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, "
                                          "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, "
                                          "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) VALUES ('K001', 'VJ', '0001', "
                                          "'00000001', 'X', 'FC', '0001', '00000090', 'A', 22000, '000100000001X', "
                                          "'000100000090A', %1)")
                               .arg(QLatin1String(complemento)));
        base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET IDREPARTO = -2 WHERE TC = 'FC' AND IDCOMPROBANTE = '000100000090A'"));
        base_->ejecuta(QStringLiteral("UPDATE V_MV_STOCK SET ControladoPor = 'VJ 000100000001X' WHERE TC = 'FC' AND "
                                      "IdComprobante = '000100000090A'"));
        // Summed after both links are in, so the stored totals start with what each of them adds.
        const QStringList suma = TotalesDeSusDocumentos(*base_, viaje1).split(QLatin1Char(' '));
        base_->ejecuta(QStringLiteral("UPDATE MV_VIAJES SET Total_kilos = %1, Total_bultos = %2, Total_m3 = %3 WHERE "
                                      "TC = 'VJ' AND IDCOMPROBANTE = '%4'")
                           .arg(suma.value(0), suma.value(1), suma.value(2), viaje1));
        base_->ejecuta(QStringLiteral("DELETE FROM MV_VIAJES WHERE IDCOMPROBANTE = '%1'").arg(otro));
        base_->ejecuta(QStringLiteral("INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, fecha, vehiculo, ANULADO, Total_kilos, "
                                      "Total_bultos, Total_m3) VALUES ('VJ', '%1', '2026-12-14', 'AC456EF', 0, 0, 0, 0)")
                           .arg(otro));
        if (escaneado) {
            // The number 7 completes to the key 000100000007X, the trip inserted just above.
            // Scanning there must pull the document away from trip 1.
            frmReparto& v = Muestra(QStringLiteral("7"));
            Campo("BTC")->setText(QStringLiteral("FC"));
            Campo("BSUCURSAL")->setText(QStringLiteral("0001"));
            Campo("BNUMERO")->setText(QStringLiteral("00000090"));
            Campo("BLETRA")->setText(QStringLiteral("A"));
            // Agrees to take the document from the trip it is on; it must be queued before the
            // search button is clicked.
            MensajesGuionados::instancia().responde(vb::vbYes);
            v.CmdBuscar->click();
        } else {
            frmReparto& v = Muestra(QStringLiteral("1"));
            Selecciona(v, QStringLiteral("000100000090A"));
            v.CmdPendiente->click();
        }
        // After the scan a single link remains although there were two before, and after the pool
        // command there is none.
        EXPECT_EQ(base_->filas(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'VJ' AND "
                                              "IDCOMPROBANTE_ORIGEN = '000100000090A'")),
                  escaneado ? QStringList{otro} : QStringList());
        for (const QString& viaje : {viaje1, otro})
            EXPECT_EQ(TotalesGuardados(*base_, viaje), TotalesDeSusDocumentos(*base_, viaje)) << viaje.toStdString();
    }
}

// ---------------------------------------------------------------- the list's menu

TEST_F(Quitar, ElMenuDeLaListaLanzaElModuloConSusParametros)
{
    frmReparto& v = Muestra(QStringLiteral("1"));
    // The demo trip has no order, so one is added to the list on screen; the menu reads the row's
    // type and document.
    ElementoLista pedido = v.ListView1->ListItems().Add();
    pedido.setSubItems(1, QStringLiteral("NP"));
    pedido.setSubItems(2, QStringLiteral("000100000501X"));
    FrmMenus& menus = FrmMenus::instancia();
    QString eleccion;
    QStringList habilitados;
    // Stands in for the popup: notes which items are enabled, then triggers the chosen one as a
    // click would. It holds this test's local variables by reference, so the former hook must be
    // back before the test ends.
    const auto anterior = FrmMenus::fijaMuestra([&](QMenu*) -> QAction* {
        // Two digits a time, for generating the RM and then modifying the NP; "11" means both are
        // enabled.
        habilitados << QStringLiteral("%1%2").arg(menus.mnu_RepartoGenerarRM->isEnabled()).arg(
                           menus.mnu_RepartoModificarNP->isEnabled());
        // No choice gives a null action, as when the operator closes the menu without picking.
        QAction* item = eleccion.isEmpty() ? nullptr : menus.Item(eleccion);
        if (item)
            item->trigger();
        return item;
    });

    // On a delivery note both order items are off, and annulling launches the module with the
    // note's own key.
    Selecciona(v, QStringLiteral("000100000190R"));
    eleccion = QStringLiteral("mnu_RepartoAnularNP");
    v.ListView1_MouseUp(2, 0, 0, 0);
    Selecciona(v, QStringLiteral("000100000501X"));
    eleccion = QStringLiteral("mnu_RepartoGenerarRM");
    v.ListView1_MouseUp(2, 0, 0, 0);
    eleccion.clear();
    v.ListView1_MouseUp(2, 0, 0, 0);   // dismissed
    v.ListView1_MouseUp(1, 0, 0, 0);   // left button
    Selecciona(v, QStringLiteral("000100000090A"));
    v.ListView1_MouseUp(2, 0, 0, 0);   // an invoice

    // Five calls, three entries: the dismissed menu still counts as shown, while the left button
    // and the invoice bring up no menu.
    EXPECT_EQ(habilitados, (QStringList{QStringLiteral("00"), QStringLiteral("11"), QStringLiteral("11")}));
    ASSERT_EQ(lanzados_.size(), 2);
    EXPECT_EQ(lanzados_[0], QStringLiteral("shell:anulaciones V_RM|000100000190R"));
    EXPECT_EQ(lanzados_[1], QStringLiteral("shell:ventas RM|NP000100000501X000100000001X"));
    // The parameter after the first blank has a fixed length: 3 for "RM|", 2 for "NP", 13 for the
    // order's key and 13 for the trip's, 31 in all.
    EXPECT_EQ(lanzados_[1].section(QLatin1Char(' '), 1).size(), 31);
    FrmMenus::fijaMuestra(anterior);
}

// ---------------------------------------------------------------- orders

TEST_F(Quitar, InsertarPedidoFiltraDesdeElPrimeroDelMesYPoneElPedidoEnElViaje)
{
    // Stored before the window loads. With this setting the button inserts an order, and the
    // caption check below stops the test if it did not take effect.
    Configura(QStringLiteral("TransporteCombustibles"), QStringLiteral("SI"));
    frmReparto& v = Muestra(QStringLiteral("1"));
    ASSERT_EQ(v.CmTodos->text(), QStringLiteral("Insertar"));
    // The filters are emptied so that the start date can only come from the command itself.
    Campo("FECHA_DESDE")->clear();
    Campo("FECHA_HASTA")->clear();
    Campo("Zona_Desde")->clear();
    Campo("UNegocio")->clear();
    Campo("CHOFER_Desde")->clear();
    // The order must join the trip shown, 000100000001X, and not the number left in the box; the
    // link read at the end proves it.
    Campo("NUMERO")->setText(QStringLiteral("99"));  // edited, not confirmed
    elegido_ = QStringLiteral("000100000501X");
    v.CmTodos->click();

    const QDate hoy = QDate::currentDate();
    // The first of the current month with a two-digit year: on 14 December 2026 it would be
    // 01/12/26.
    EXPECT_EQ(Campo("FECHA_DESDE")->text(), QDate(hoy.year(), hoy.month(), 1).toString(QStringLiteral("dd/MM/yy")));
    ASSERT_EQ(consultas_.size(), 1);
    EXPECT_TRUE(consultas_[0].contains(QStringLiteral(" WHERE   CPTE.FechaEstInicio >=  ")));
    // Orders already on a trip carry -2 and are kept out of the lookup.
    EXPECT_TRUE(consultas_[0].contains(QStringLiteral(" AND( 1=1) and cpte.idreparto <> -2")));
    EXPECT_EQ(Texto(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = 'NP' AND IDCOMPROBANTE = '000100000501X'")),
              QStringLiteral("-2"));
    // The link holds the trip, the order's account, its amount and complement 0, parted by tabs.
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT IDCOMPROBANTE, CUENTA, IMPORTE, IDCOMPLEMENTO_ORIGEN FROM MV_APLICACION "
                                          "WHERE TCO_ORIGEN = 'NP' AND IDCOMPROBANTE_ORIGEN = '000100000501X'")),
              QStringList{QStringLiteral("000100000001X\tC002\t74000\t0")});
}

// An order with documents applied to it cannot leave the trip, and the refusal must tell the
// operator which ones to annul first.
TEST_F(Quitar, QuitarPedidoConRemitoLoNombraYNoCambiaNada)
{
    Configura(QStringLiteral("TransporteCombustibles"), QStringLiteral("SI"));
    frmReparto& v = Muestra(QStringLiteral("1"));
    // The order is added to the list on screen alone; nothing here links it to the trip in the
    // tables.
    ElementoLista pedido = v.ListView1->ListItems().Add();
    pedido.setSubItems(1, QStringLiteral("NP"));
    pedido.setSubItems(2, QStringLiteral("000100000502X"));
    Selecciona(v, QStringLiteral("000100000502X"));
    MensajesGuionados::instancia().esperaMensajes(1);
    v.CmdBorrar->click();

    // After the two fixed sentences comes the applied document, with its type and key, on a line
    // of its own.
    EXPECT_EQ(MensajesGuionados::instancia().mensajes().last().texto,
              QStringLiteral("La NP 000100000502X no se puede quitar del reparto porque tiene comprobantes aplicados!!!\r\n"
                             "Para quitar la NP debe anular previamente los comprobantes aplicados a la misma.\r\n"
                             "RM 000100000048A"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = 'NP' AND IDCOMPROBANTE = '000100000502X'")),
              QStringLiteral("-1"));
}

// ---------------------------------------------------------------- finalising

TEST_F(Quitar, FinalizarRechazaUnaListaConPedidosYSinEllosPoneLaFechaDelServidor)
{
    frmReparto& v = Muestra(QStringLiteral("1"));
    ElementoLista pedido = v.ListView1->ListItems().Add();
    // Written in lower case, so the refusal must recognise an order whatever the case of its type.
    pedido.setSubItems(1, QStringLiteral("np"));
    MensajesGuionados::instancia().esperaMensajes(1);
    v.cmdFinalizar_Click();
    EXPECT_TRUE(MensajesGuionados::instancia().mensajes().last().texto.startsWith(
        QStringLiteral("El reparto no puede ser finalizado ya que hay NP")));
    // A refused attempt must leave the trip open, with no finalisation date stored.
    EXPECT_TRUE(base_->valor(QStringLiteral("SELECT FECHA_FINALIZACION FROM MV_VIAJES WHERE IDCOMPROBANTE = "
                                            "'000100000001X'")).isNull());

    // Taken out by its present position, so the second attempt runs in the same window with just
    // the trip's own documents.
    v.ListView1->ListItems().Remove(pedido.Index());
    // The finalised trip must be the one shown, not the number typed in the box: the date is
    // looked for on trip 1.
    Campo("NUMERO")->setText(QStringLiteral("2"));  // edited, not confirmed
    // The yes answers the confirmation; the message expected after it is the notice of success.
    MensajesGuionados::instancia().responde(vb::vbYes);
    MensajesGuionados::instancia().esperaMensajes(1);
    v.cmdFinalizar_Click();
    EXPECT_EQ(MensajesGuionados::instancia().mensajes().last().texto,
              QStringLiteral("Reparto finalizado con éxito!!!"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT FECHA_FINALIZACION FROM MV_VIAJES WHERE IDCOMPROBANTE = '000100000001X'")),
              QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // With the trip finalised, the window no longer holds a shown key.
    EXPECT_TRUE(v.ClaveMostrada.isEmpty());
}

} // namespace
