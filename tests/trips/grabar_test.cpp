// The trip save: the header and numbering book, each ticked document joining
// the trip whole or not at all, a taken number replaced, and the print choice.

#include "prueba_ventana.h"

#include "common/frm_impresion.h"
#include "support/mensajes_guionados.h"
#include "startup/configuracion_precargada.h"
#include "trips/lista_documentos.h"
#include "invariantes_viaje.h"
#include "data/db_dll.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <sqlite3.h>

// GoogleTest finds this overload by argument-dependent lookup on QString, so it has to stay
// outside the anonymous namespace below. Without it a failed comparison would not show the text
// readably.
inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

// The key of the trip the saves below are expected to create: branch 0001, number 00000050 padded
// to eight digits, letter X. Thirteen characters, cut the same way as the document keys further
// down.
const QString kClave = QStringLiteral("000100000050X");

// Fixture for saves made through the window. Each test sets up the list, sends GRABAR or scans a
// document, and then reads the tables back with SQL, so the checks do not rest on what the window
// says about itself.
class Grabar : public PruebaVentana {
protected:
    void SetUp() override
    {
        PruebaVentana::SetUp();
        gUnidadNegocio = QStringLiteral("   1");
        // The setter hands back the hook it replaces, which is kept for TearDown. The new hook
        // only counts, so no modal dialog opens and blocks the run.
        anterior_ = frmReparto::fijaMuestraImpresion([this](FrmImpresion&) { ++dialogos_; });
    }
    void TearDown() override
    {
        // The counting lambda holds this fixture's pointer, and GoogleTest destroys the fixture
        // after each test. The former hook has to be back before that, or a later print choice
        // would call into a dead object.
        frmReparto::fijaMuestraImpresion(anterior_);
        PruebaVentana::TearDown();
    }

    long Cuenta(const QString& sql) { return base_->valor(sql).toInt(); }
    QString Texto(const QString& sql) { return base_->valor(sql).toString(); }

public:
    // A document's 15-character code scanned into "Comprobante:".
    void Lee(const QString& codigo) { Valida("BTC", codigo); }

protected:
    // How often the print choice came up: 1 after a save, even one that left a document out, and 0
    // when the save was refused.
    int dialogos_ = 0;
    frmReparto::MuestraModal anterior_;
};

TEST_F(Grabar, ElViajeSeGuardaConSusDocumentosYLasReservasSeBorran)
{
    frmReparto& v = Nuevo();
    // Ticks all the rows of the list, which is why the row count on the next line serves as the
    // number of documents the trip must receive.
    v.CmTodos->click();
    const long marcadas = v.ListView1->ListItems().Count();
    // The table may already hold links of other trips. Comparing the growth with the count under
    // the new key shows that no link was written under a different key.
    const long aplicacionesAntes = Cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION"));
    const long controladasAntes = Cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK WHERE ControladoPor IS NOT NULL"));
    v.UtilDex1_click(QStringLiteral("GRABAR"));

    EXPECT_EQ(dialogos_, 1);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_VIAJES WHERE IDCOMPROBANTE = '000100000050X'")), 1);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE IDCOMPROBANTE = '000100000050X'")), marcadas);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION")) - aplicacionesAntes, marcadas);
    // A document that has joined a trip carries -2 in IDREPARTO; this one stands for the rest.
    EXPECT_EQ(Texto(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = '000100000303A'")),
              QStringLiteral("-2"));
    // The count has no filter, so it holds only while each reservation in the test database
    // belongs to a document that was ticked.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_RESERVAS")), 0);
    // Only a lower bound: the save may add controlled stock rows but must not clear the ones that
    // were there before.
    EXPECT_GE(Cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK WHERE ControladoPor IS NOT NULL")), controladasAntes);
    // The text is matched whole, so a row with an error prefix does not count, and there must be
    // exactly one such row per ticked document.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE SYSTEMUSER = 'Asignado A 000100000050X'")),
              marcadas);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE SYSTEMUSER LIKE '%HUBO ERROR%'")), 0);
    // After saving number 50 the window already offers the next one, padded to eight digits.
    EXPECT_EQ(Campo("NUMERO")->text(), QStringLiteral("00000051"));
    EXPECT_FALSE(v.GrabandoViaje);
}

TEST_F(Grabar, UnNumeroTomadoPasaAlSiguienteLibreSinTocarDocumentos)
{
    // Another workstation stores the proposed number first.
    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    const long propuesto = Campo("NUMERO")->text().toLong();
    // toLong gives 0 for an empty or unreadable field, so this stops the test before a useless key
    // is built from it.
    ASSERT_GT(propuesto, 0);
    Valida("NUMERO", Campo("NUMERO")->text());
    v.CmTodos->click();
    // Read before the save, because the save moves the window on to another number and the checks
    // below still need the key that was refused.
    const QString tomado = v.ClaveViaje();
    // The key expected instead: with 50 proposed, 51 is padded to 00000051 and the result is
    // 000100000051X.
    const QString libre = QStringLiteral("0001") + QStringLiteral("%1").arg(propuesto + 1, 8, 10, QLatin1Char('0'))
                          + QStringLiteral("X");
    // Written straight to the database after the number was proposed and the documents ticked, so
    // the window can only find out during the save itself.
    base_->ejecuta(QStringLiteral("INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, fecha) VALUES ('VJ', '%1', '14/12/2026')").arg(tomado));
    // The message has to be announced before the click, because the scripted service answers while
    // the save runs and fails the test on a message nobody expected.
    MensajesGuionados::instancia().esperaMensajes(1);
    v.UtilDex1_click(QStringLiteral("GRABAR"));

    // The operator is told only that the number changed: a number taken
    // by another workstation is no error.
    const auto& vistos = MensajesGuionados::instancia().mensajes();
    ASSERT_EQ(vistos.size(), 1);
    // mid(4) drops the branch, which the message shows apart: for 000100000051X the text ends in
    // "0001 00000051X".
    EXPECT_EQ(vistos[0].texto, QStringLiteral("El numero asignado es: 0001 ") + libre.mid(4));
    EXPECT_EQ(vistos[0].titulo, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(vistos[0].estilo, vb::vbInformation);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE IDCOMPROBANTE = '%1'").arg(tomado)), 0);
    // arg replaces only the %1, so the outer percent signs stay as LIKE wildcards and the pattern
    // becomes '%key%'. It catches error entries for the taken number as well as plain ones.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE SYSTEMUSER LIKE '%%1%'").arg(tomado)), 0);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_VIAJES WHERE IDCOMPROBANTE = '%1'").arg(libre)), 1);
    EXPECT_GT(Cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE SYSTEMUSER = 'Asignado A %1'").arg(libre)), 0);
}

// Both refusals run on one window, the second with documents ticked so that the missing selection
// can no longer be what stops the save.
TEST_F(Grabar, SinDocumentosMarcadosOFechaInvalidaNoSeEscribeNada)
{
    frmReparto& v = Nuevo();
    MensajesGuionados::instancia().esperaMensajes(1);
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    // Comparing the whole list, not just its last entry, also proves that no second message
    // followed.
    EXPECT_EQ(MensajesGuionados::instancia().textos(), QStringList{QStringLiteral("Debe seleccionar al menos un Comprobante!")});

    v.CmTodos->click();
    // No such day or month exists, but the text has the shape of a date, so it is the value that
    // must be refused.
    Campo("Fecha")->setText(QStringLiteral("99/99/9999"));
    MensajesGuionados::instancia().esperaMensajes(1);
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    EXPECT_EQ(MensajesGuionados::instancia().mensajes().last().texto, QStringLiteral("Debe informar una Fecha de Reparto Valida"));
    EXPECT_EQ(MensajesGuionados::instancia().mensajes().last().titulo, QStringLiteral("Aviso al Operador"));
    // This is the key a successful save would have used. Together with the print count below it
    // shows that neither attempt got as far as the header.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_VIAJES WHERE IDCOMPROBANTE = '000100000050X'")), 0);
    EXPECT_EQ(dialogos_, 0);
}

// One document is made to fail inside the database while the others are fine. The trip must still
// be stored, the failed document must be left as it was before, and the operator must be told
// which one it is.
TEST_F(Grabar, UnDocumentoQueFallaQuedaPendienteConSusReservasYLosDemasSeAsignan)
{
    frmReparto& v = Nuevo();
    v.CmTodos->click();
    const long marcadas = v.ListView1->ListItems().Count();
    // The state is read before the save because the check below asks for no change rather than for
    // a fixed value.
    const QString repartoAntes =
        Texto(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = '000100000303A'"));
    sqlite3* db = nullptr;
    // A second connection to the same database file. A trigger is part of the stored schema, so
    // the window's own connection meets it too.
    ASSERT_EQ(sqlite3_open(base_->ruta().toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    // The WHEN clause singles out one source document. RAISE(ABORT) undoes only the failing INSERT
    // and leaves earlier changes of an open transaction in place, so the save has to take back the
    // document's other writes itself.
    const int rc = sqlite3_exec(db,
                                "CREATE TRIGGER TR_RECHAZA BEFORE INSERT ON MV_APLICACION "
                                "WHEN NEW.IDCOMPROBANTE_ORIGEN = '000100000303A' "
                                "BEGIN SELECT RAISE(ABORT, 'Aplicacion rechazada'); END",
                                nullptr, nullptr, &error);
    // Freed and closed before the result is asserted, since a failing ASSERT leaves the function
    // at once. sqlite3_free accepts a null pointer, which is what it gets when the statement
    // worked.
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK);

    MensajesGuionados::instancia().esperaMensajes(1);
    v.UtilDex1_click(QStringLiteral("GRABAR"));

    const auto& vistos = MensajesGuionados::instancia().mensajes();
    ASSERT_EQ(vistos.size(), 1);
    // The two counts are the assigned and the ticked documents: with five ticked the text says "4
    // de 5". The refused one is listed as pending because it is on no trip.
    EXPECT_EQ(vistos[0].texto,
              QStringLiteral("El viaje 000100000050X quedo grabado con %1 de %2 comprobantes.\r\n"
                             "Los siguientes comprobantes no fueron asignados al viaje 000100000050X:\r\n"
                             "FC 000100000303A (pendiente)")
                  .arg(marcadas - 1)
                  .arg(marcadas));
    EXPECT_EQ(vistos[0].titulo, QStringLiteral("Aviso al Operador"));
    // A trip saved without one of its documents is still a saved trip, so the print choice comes
    // up as usual.
    EXPECT_EQ(dialogos_, 1);
    EXPECT_EQ(Texto(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = '000100000303A'")),
              repartoAntes);
    // Both reservations must survive: they are deleted only for a document that really joins the
    // trip.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_RESERVAS WHERE IdComprobante = '000100000303A'")), 2);
    // The refused document's stock went back with it; the others posted theirs.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK WHERE IdComprobante = '000100000303A' "
                                    "AND ControladoPor = 'VJ 000100000050X'")),
              0);
    EXPECT_GT(Cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK WHERE ControladoPor = 'VJ 000100000050X'")), 0);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE IDCOMPROBANTE = '000100000050X'")),
              marcadas - 1);
    // Two entries in the order they were written: the failed insert with the database's own text,
    // then the failed assignment. They have to outlive the undoing of the document's other writes,
    // or the cause would be lost.
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT SYSTEMUSER FROM V_MV_CPTEACCIONES WHERE IdComprobante = '000100000303A' "
                                          "ORDER BY ID")),
              (QStringList{QStringLiteral("(HUBO ERROR) Insertando Aplicacion. VJ000100000050X-ERR:Aplicacion rechazada"),
                           QStringLiteral("(HUBO ERROR)Asignado A 000100000050X")}));
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE SYSTEMUSER = 'Asignado A 000100000050X'")),
              marcadas - 1);
}

} // namespace

namespace {

// A row of the list, ticked, as the pool lays it out.
ElementoLista FilaMarcada(frmReparto& v, const QString& tc, const QString& celda, const QString& cuenta,
                          const QString& estado)
{
    ElementoLista fila = v.ListView1->ListItems().Add();
    // Subitem 1 holds the type, 2 the number cell, 4 the account and 16 the state. The save and
    // EsFilaParcial work from these cells, so a row made here has to match the layout of the real
    // list.
    fila.setSubItems(1, tc);
    fila.setSubItems(2, celda);
    fila.setSubItems(4, cuenta);
    fila.setSubItems(6, QStringLiteral("0"));
    fila.setSubItems(16, estado);
    fila.setChecked(true);
    return fila;
}

// The two rows are added to the list Nuevo shows and are the only ticked ones, so the trip must
// end up with exactly two links whatever else is listed.
TEST_F(Grabar, UnPedidoYUnaEntregaParcialSeAplicanSinPostearStock)
{
    frmReparto& v = Nuevo();
    FilaMarcada(v, QStringLiteral("NP"), QStringLiteral("000100000501X"), QStringLiteral("C002"), QString());
    // A partial delivery's cell has a marker, the document's key and the complement number. This
    // one has to be split into key 000100000410A and complement 2, as the link row below shows.
    FilaMarcada(v, QStringLiteral("FC"), QStringLiteral("  > 000100000410A 2"), QStringLiteral("K001"),
                QStringLiteral("IMPAGO | Parcial 2"));
    const long stockAntes = Cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK"));
    const QString estadoParcial =
        Texto(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = '000100000410A'"));
    v.UtilDex1_click(QStringLiteral("GRABAR"));

    // The number of rows must stay the same: for the partial delivery the existing stock rows get
    // a new owner instead of new rows being posted.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK")), stockAntes);
    // Each row comes back as one string with tabs between its columns. Ordering by ID gives the
    // order of insertion, which must follow the list: the order first, then the partial delivery.
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, "
                                          "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN FROM MV_APLICACION WHERE "
                                          "IDCOMPROBANTE = '000100000050X' ORDER BY ID")),
              (QStringList{QStringLiteral("NP\t0001\t00000501\tX\t000100000501X\t0"),
                           QStringLiteral("FC\t0001\t00000410\tA\t000100000410A\t2")}));
    // The order is on the trip; the partial delivery's document keeps its state.
    EXPECT_EQ(Texto(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = 'NP' AND IDCOMPROBANTE = '000100000501X'")),
              QStringLiteral("-2"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = '000100000410A'")),
              estadoParcial);
    // The complement's stock rows are the trip's now; the other one's are not.
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT IdComplemento, ControladoPor FROM V_MV_STOCK WHERE TC = 'FC' AND "
                                          "IdComprobante = '000100000410A' AND IdComplemento > 0 ORDER BY IdComplemento")),
              (QStringList{QStringLiteral("1\t"), QStringLiteral("2\tVJ 000100000050X")}));
    // One entry for each row, so the partial delivery is logged even though its document keeps its
    // state.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE SYSTEMUSER = 'Asignado A 000100000050X'")), 2);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE SYSTEMUSER LIKE '%HUBO ERROR%'")), 0);
}

} // namespace

// ---------------------------------------------------------------- every ticked document, once

namespace {

using namespace invariantes_viaje;

TEST_F(Grabar, TodosLosMarcadosQuedanEnElViajeAunLosPagadosEnParte)
{
    frmReparto& v = Nuevo();
    v.CmTodos->click();
    // A snapshot taken before the save, since the list on the window does not stay the same
    // afterwards.
    const std::vector<Marcado> marcados = Marcados(v);
    ASSERT_GT(marcados.size(), 1u);
    // The pool holds documents paid in part: a payment state, not a partial
    // delivery.
    long pagadosEnParte = 0;
    for (const Marcado& m : marcados) {
        EXPECT_FALSE(m.parcial) << m.id.toStdString();
        if (m.estado.contains(QStringLiteral("PAGO PARCIAL")))
            ++pagadosEnParte;
    }
    // Guards the test's purpose: if the test data lost its partly paid documents, the checks below
    // would pass without trying the case.
    EXPECT_GT(pagadosEnParte, 0);
    const long enZonas = PendientesEnZonas(v);
    v.UtilDex1_click(QStringLiteral("GRABAR"));

    CompruebaEntregados(*base_, marcados, kClave);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '%1'").arg(kClave)),
              long(marcados.size()));
    // The pending documents must fall by exactly the number ticked: from 9 with 5 ticked to 4. A
    // smaller drop means one was left behind, a larger one that an unticked document vanished.
    EXPECT_EQ(PendientesEnZonas(v), enZonas - long(marcados.size()));
    // The totals on the trip's header must equal the ones worked out again from the documents
    // linked to it.
    EXPECT_EQ(TotalesGuardados(*base_, kClave), TotalesDeSusDocumentos(*base_, kClave));
    EXPECT_EQ(ImportesDistintos(*base_), QStringList());

    // Shown again, the trip lists what was ticked and the stored load.
    Valida("NUMERO", QStringLiteral("50"));
    EXPECT_EQ(v.ListView1->ListItems().Count(), long(marcados.size()));
    EXPECT_EQ(v.LblCpteSeleccionados->text(), QString::number(marcados.size()));
    // The label uses points for thousands and a comma for decimals, so "1.234,50" becomes 1234.50
    // for SQL. The points must go first, or the new decimal point would be removed too. The
    // tolerance absorbs floating-point noise.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_VIAJES WHERE IDCOMPROBANTE = '%1' AND ABS(Total_kilos - %2) < 0.001")
                         .arg(kClave, v.LblKilosSeleccionados->text().remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')))),
              1);
}

TEST_F(Grabar, UnaEntregaParcialSeReconocePorSuFilaNoPorElEstadoDePago)
{
    frmReparto& v = Nuevo();
    ElementoLista pagado = FilaMarcada(v, QStringLiteral("FC"), QStringLiteral("000100000410A"), QStringLiteral("K001"),
                                       QStringLiteral("PAGO PARCIAL"));
    ElementoLista parcial = FilaMarcada(v, QStringLiteral("FC"), QStringLiteral("  > 000100000410A 2"),
                                        QStringLiteral("K001"), QStringLiteral("PAGO PARCIAL | Parcial 2"));
    ElementoLista palabra = FilaMarcada(v, QStringLiteral("FC"), QStringLiteral("000100000410A"), QStringLiteral("K001"),
                                        QStringLiteral("Parcial"));
    // The payment state "PAGO PARCIAL" and even the bare word "Parcial" must not count; only the
    // row with the marked cell does.
    EXPECT_FALSE(frmReparto::EsFilaParcial(pagado, v.ListView1));
    EXPECT_TRUE(frmReparto::EsFilaParcial(parcial, v.ListView1));
    EXPECT_FALSE(frmReparto::EsFilaParcial(palabra, v.ListView1));

    // Ticking the whole document, paid in part, is allowed when it has no
    // partial rows; with one it is refused.
    v.ListView1->ListItems().Remove(parcial.Index());
    // The index is asked for after the previous removal, because taking out a row moves the ones
    // below it up.
    v.ListView1->ListItems().Remove(palabra.Index());
    pagado.setChecked(true);
    v.ListView1_ItemCheck(pagado);
    EXPECT_TRUE(pagado.Checked());
    parcial = FilaMarcada(v, QStringLiteral("FC"), QStringLiteral("  > 000100000410A 2"), QStringLiteral("K001"),
                          QStringLiteral("IMPAGO | Parcial 2"));
    MensajesGuionados::instancia().esperaMensajes(1);
    // The same row and the same handler as before; only the partial row added in between makes the
    // difference. The handler must also take the tick off again, not just show the message.
    v.ListView1_ItemCheck(pagado);
    EXPECT_EQ(MensajesGuionados::instancia().mensajes().last().texto,
              QStringLiteral("Este comprobante tiene entregas parciales. Debe seleccionar las parciales."));
    EXPECT_FALSE(pagado.Checked());
}

// F3, a new trip, "Marcar", a document scanned into "Comprobante:", then F2.
void LeeYGraba(Grabar& prueba, frmReparto& v, BasePrueba& base, bool enLista)
{
    v.CmTodos->click();
    std::vector<Marcado> marcados = Marcados(v);
    // A failing ASSERT only returns from this helper, not from the test that called it. It also
    // requires the helper to return void.
    ASSERT_GT(marcados.size(), 1u);
    const long viajes = Numero(base, QStringLiteral("SELECT COUNT(*) FROM MV_VIAJES"));
    // A copy, not a reference, because the erase below moves the vector's elements.
    const Marcado leido = marcados.front();
    if (!enLista) {
        // Not in the list: the save leaves it, the scan puts it on the
        // stored trip.
        v.ListView1->ListItems().Remove(1);
        // Keeps the snapshot in step with the list, whose rows count from 1 while the vector
        // counts from 0.
        marcados.erase(marcados.begin());
    }
    // The scan worked either way: no message (the scripted service fails
    // on any).
    prueba.Lee(leido.tc + leido.id);
    // No GRABAR was sent up to here, so the stored trip that the next checks look for can only
    // come from the scan.
    EXPECT_EQ(MensajesGuionados::instancia().mensajes().size(), 0);

    // The window shows the stored trip: nothing is left to save, and F2
    // (the toolbar's key) does nothing.
    EXPECT_TRUE(v.EsViajeExistente);
    EXPECT_FALSE(v.EsViajeNuevo);
    EXPECT_EQ(v.ClaveMostrada, kClave);
    EXPECT_FALSE(v.UtilDex1->ItemEnabled(QStringLiteral("GRABAR")));
    // Does what the key would do, sending GRABAR only while the button is enabled. If it were
    // enabled by mistake, a second save would show up in the trip count below.
    if (v.UtilDex1->ItemEnabled(QStringLiteral("GRABAR")))
        v.UtilDex1_click(QStringLiteral("GRABAR"));

    EXPECT_EQ(Numero(base, QStringLiteral("SELECT COUNT(*) FROM MV_VIAJES")), viajes + 1);
    CompruebaEntregados(base, marcados, kClave);
    EXPECT_EQ(EnDosViajes(base), QStringList());
    if (!enLista) {
        // The scanned document joined the stored trip, once.
        EXPECT_EQ(base.filas(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'VJ' AND TCO_ORIGEN = '%1' "
                                            "AND IDCOMPROBANTE_ORIGEN = '%2'")
                                 .arg(leido.tc, leido.id)),
                  QStringList{kClave});
        EXPECT_EQ(base.valor(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = '%1' AND IDCOMPROBANTE = '%2'")
                                 .arg(leido.tc, leido.id))
                      .toString(),
                  QStringLiteral("-2"));
        // Put back only after its own checks, so that the row count and the totals below cover the
        // scanned document in both variants.
        marcados.push_back(leido);
    }
    EXPECT_EQ(v.ListView1->ListItems().Count(), long(marcados.size()));
    EXPECT_EQ(TotalesGuardados(base, kClave), TotalesDeSusDocumentos(base, kClave));
}

TEST_F(Grabar, UnComprobanteMarcadoLeidoAntesDeGrabarDejaUnSoloViaje)
{
    frmReparto& v = Nuevo();
    // The helper is a free function, so it gets the fixture for its public Lee, and the window and
    // the database as arguments.
    LeeYGraba(*this, v, *base_, true);
}

TEST_F(Grabar, UnComprobanteFueraDeLaListaLeidoAntesDeGrabarEntraAlViajeGrabado)
{
    frmReparto& v = Nuevo();
    LeeYGraba(*this, v, *base_, false);
}

TEST_F(Grabar, UnDocumentoQueOtraEstacionPusoEnUnViajeNoSeAsignaDosVeces)
{
    frmReparto& v = Nuevo();
    v.CmTodos->click();
    std::vector<Marcado> marcados = Marcados(v);
    ASSERT_GT(marcados.size(), 1u);
    const Marcado tomado = marcados.front();
    // What remains is what the trip must receive; the document removed here goes to the other trip
    // first.
    marcados.erase(marcados.begin());
    const QString estado = Texto(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = '%1' AND IDCOMPROBANTE = '%2'")
                                     .arg(tomado.tc, tomado.id));
    const long reservas = Cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_RESERVAS WHERE TC = '%1' AND IdComprobante = '%2'")
                                     .arg(tomado.tc, tomado.id));
    // Another workstation puts it on trip 1 after this one listed it.
    const QString enlace = QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, "
                                          "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, "
                                          "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) VALUES ('K001', 'VJ', '%1', '%2', "
                                          "'X', '%3', '%4', '%5', '%6', 0, '%1%2X', '%4%5%6', '0')");
    const QString id = tomado.id;
    // Fills the link for trip 000100000001X. The document's key is cut into four, eight and one
    // characters, so 000100000303A gives 0001, 00000303 and A.
    base_->ejecuta(enlace.arg(QStringLiteral("0001"), QStringLiteral("00000001"), tomado.tc, id.left(4), id.mid(4, 8),
                              id.mid(12, 1)));
    // The database itself refuses a second trip link of the document.
    gDB->gCnn.Errors().Clear();
    QString segundo = enlace.arg(QStringLiteral("0001"), QStringLiteral("00000002"), tomado.tc, id.left(4), id.mid(4, 8),
                                 id.mid(12, 1));
    // Run through the program's own connection, because its error list is where the refusal has to
    // appear.
    gDB->EjecutaConsultaSQL(segundo);
    EXPECT_GT(gDB->gCnn.Errors().Count(), 0);
    // Cleared so that the save does not start with this deliberate error still in the list.
    gDB->gCnn.Errors().Clear();

    MensajesGuionados::instancia().esperaMensajes(1);
    v.UtilDex1_click(QStringLiteral("GRABAR"));

    // The three-string arg fills %1 to %3 in one pass, %1 in both places; the next two calls take
    // %4 and %5. The document is listed with the trip that holds it, not as pending.
    EXPECT_EQ(MensajesGuionados::instancia().mensajes().last().texto,
              QStringLiteral("El viaje %1 quedo grabado con %4 de %5 comprobantes.\r\n"
                             "Los siguientes comprobantes no fueron asignados al viaje %1:\r\n"
                             "%2 %3 (en el viaje 000100000001X)")
                  .arg(kClave, tomado.tc, tomado.id)
                  .arg(marcados.size())
                  .arg(marcados.size() + 1));
    CompruebaEntregados(*base_, marcados, kClave);
    EXPECT_EQ(EnDosViajes(*base_), QStringList());
    // Nothing of the refused document was written.
    EXPECT_EQ(Texto(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = '%1' AND IDCOMPROBANTE = '%2'")
                        .arg(tomado.tc, tomado.id)),
              estado);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_RESERVAS WHERE TC = '%1' AND IdComprobante = '%2'")
                         .arg(tomado.tc, tomado.id)),
              reservas);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = '%1' AND IdComprobante = '%2' AND "
                                    "ControladoPor = 'VJ %3'")
                         .arg(tomado.tc, tomado.id, kClave)),
              0);
    // The refused document must not weigh in the header either, though it was ticked when the save
    // began.
    EXPECT_EQ(TotalesGuardados(*base_, kClave), TotalesDeSusDocumentos(*base_, kClave));
}

} // namespace
