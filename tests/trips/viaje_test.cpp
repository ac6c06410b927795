// A stored trip on screen: its header, documents and load; its annulment;
// and a document put into it by typing or scanning its code.

#include "prueba_ventana.h"

#include "common/frm_impresion.h"
#include "platform/vb/conversion.h"
#include "support/mensajes_guionados.h"
#include "trips/lista_documentos.h"
#include "trips/ventana_vb.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <sqlite3.h>

// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in QString's own
// namespace, the global one, and outside the anonymous namespace below. With it a failed
// comparison shows quoted text.
inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

// A key is four digits of branch, eight of number and one letter run together: 0001 + 00000001 +
// X. The number field shows just the middle part, 00000001.
const QString kViaje1 = QStringLiteral("000100000001X");

// The demo's business unit is set, as the program sets it at start-up: a
// document joining a shown trip posts its stock under it.
class Viaje : public PruebaGrabacion {
protected:

    // The window with the stored trip `numero` of branch 1 on screen.
    frmReparto& Muestra(const QString& numero)
    {
        // The window has to be loaded before the number is validated, because it is the validation
        // of NUMERO that brings the stored trip up. Callers therefore script the messages a trip
        // raises before calling this.
        frmReparto& v = Carga();
        Valida("NUMERO", numero);
        return v;
    }
    long Cuenta(const QString& sql) { return base_->valor(sql).toInt(); }
    QString Texto(const QString& sql) { return base_->valor(sql).toString(); }
    // "TC id" of each row of the list, with its payment state.
    QStringList Filas(ListaDocumentos* lista)
    {
        // Rows count from 1 up to and including Count(). The row order is kept, so a position in
        // the result plus 1 is the row's index in the list. A row with no payment state ends in
        // "[]", as in "RM 000100000190R []".
        QStringList filas;
        for (long i = 1; i <= lista->ListItems().Count(); ++i) {
            const ElementoLista f = lista->ListItems(i);
            filas << f.SubItems(1) + QStringLiteral(" ") + f.SubItems(2) + QStringLiteral(" [") + f.SubItems(18)
                         + QStringLiteral("]");
        }
        return filas;
    }
    // Fixture SQL straight on the file (triggers that make one statement
    // fail, and their removal).
    void Falla(const char* trigger)
    {
        // This is a connection of its own to the fixture's database file. A trigger belongs to the
        // schema stored there, so the statements the window runs later on its own connection fire
        // it too.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(base_->ruta().toUtf8().constData(), &db), SQLITE_OK);
        char* error = nullptr;
        // The result code is kept and checked last, so the error text is freed and the connection
        // closed even when the SQL fails; sqlite3_free accepts null. An ASSERT leaves just this
        // function, which must return void for it, and the calling test goes on.
        const int rc = sqlite3_exec(db, trigger, nullptr, nullptr, &error);
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK);
    }
};

// ---------------------------------------------------------------- showing

TEST_F(Viaje, UnViajeGuardadoMuestraSuEncabezadoVehiculoDocumentosYCarga)
{
    frmReparto& v = Muestra(QStringLiteral("1"));

    // The validation pads what was typed: "1" comes back as the eight digits used in the key.
    EXPECT_EQ(Campo("NUMERO")->text(), QStringLiteral("00000001"));
    EXPECT_EQ(Campo("VEHICULO")->text(), QStringLiteral("AB123CD"));
    EXPECT_EQ(Campo("CHOFER")->text(), QStringLiteral("1"));
    EXPECT_EQ(Campo("NOMBRE_CHOFER")->text(), QStringLiteral("GOMEZ"));
    EXPECT_EQ(Campo("PRECINTO")->text(), QStringLiteral("P-1001"));
    EXPECT_EQ(Campo("OBSERVACIONES")->text(), QStringLiteral("NORTE"));
    EXPECT_EQ(v.LblDescVehiculo->text(), QStringLiteral("AB123CD"));
    // Labels use a point for thousands and a comma for decimals, so this is 3500 kg, the capacity
    // from which the load is subtracted below.
    EXPECT_EQ(v.lblCapKG->text(), QStringLiteral("3.500,00"));
    // Every linked document is listed, with stock rows or without; the
    // invoice is paid, a delivery note shows no state.
    QStringList filas = Filas(v.ListView1);
    // Sorted because this test checks which documents are listed, not their order; the list cases
    // further down compare the order as well.
    filas.sort();
    EXPECT_EQ(filas, (QStringList{QStringLiteral("FC 000100000090A [PAGO]"), QStringLiteral("FC 000100000091A [PAGO]"),
                                  QStringLiteral("RM 000100000190R []")}));
    // indexOf counts from 0 and ListItems from 1, hence the + 1. The row is looked up in the
    // unsorted list, since the sorted copy no longer matches the positions on screen.
    const ElementoLista fc90 = v.ListView1->ListItems(Filas(v.ListView1).indexOf(QStringLiteral("FC 000100000090A [PAGO]")) + 1);
    EXPECT_EQ(fc90.SubItems(17), QStringLiteral("CUENTA CORRIENTE 30 DIAS"));
    // Colours are in the VB order, blue-green-red from the high byte down, so 0x00C000 is green
    // and 0x0000FF in the cases below is red.
    EXPECT_EQ(fc90.SubItemForeColor(18), 0x00C000);
    // The load of the printed guide: 19 packages, 350 kg, 1.40 m3, 40,500.
    EXPECT_EQ(v.LblCpteSeleccionados->text(), QStringLiteral("3"));
    EXPECT_EQ(v.LblKilosSeleccionados->text(), QStringLiteral("350,00"));
    EXPECT_EQ(v.LblBultosSeleccionados->text(), QStringLiteral("19"));
    EXPECT_EQ(v.LblM3Seleccionados->text(), QStringLiteral("1,400"));
    EXPECT_EQ(v.lbltotalimporte->text(), QStringLiteral("40.500,00"));
    // Capacity less load: 3500 - 350 = 3150. The result is not negative, so the label keeps colour
    // 0; a load over the capacity turns it to 0x0000FF.
    EXPECT_EQ(v.lblDifKg->text(), QStringLiteral("3.150,00"));
    EXPECT_EQ(ventana_vb::Fondo(v.lblDifKg), 0x000000);
    EXPECT_TRUE(v.LblAnulado->isHidden());
    EXPECT_EQ(v.ClaveMostrada, kViaje1);
    EXPECT_FALSE(v.ListView1->CheckBoxes());
    // A stored trip can be annulled or printed but not saved again: BORRAR and REPORTE are on,
    // GRABAR is off. The rows have no check boxes for the same state.
    EXPECT_EQ(Barra(), QStringLiteral("NUEVO=1 BORRAR=1 REPORTE=1 CANCELAR=1 GRABAR=0 CERRAR=1"));

    // A free number forgets the shown trip.
    Valida("NUMERO", QStringLiteral("60"));
    EXPECT_TRUE(v.ClaveMostrada.isEmpty());
}

// The expected values are not written down here but read with the guide's own joins, so the screen
// and the printed guide are held to the same documents and totals for an open trip and for a
// finalised one.
TEST_F(Viaje, CadaViajeMuestraLosDocumentosYLaCargaDeSuGuiaImpresa)
{
    // The printed guide lists the documents of the trip's links, with the
    // packages, kilos, cubic metres and amount of each document.
    const QString guia = QStringLiteral(
        "FROM MV_VIAJES V INNER JOIN MV_APLICACION A ON A.TC = V.TC AND A.IDCOMPROBANTE = V.IDCOMPROBANTE "
        "INNER JOIN V_MV_CPTE C ON C.TC = A.TCO_ORIGEN AND C.IDCOMPROBANTE = A.IDCOMPROBANTE_ORIGEN "
        "AND C.IDCOMPLEMENTO = CONVERT(int, ISNULL(A.IDCOMPLEMENTO_ORIGEN, '0')) WHERE V.TC = 'VJ' AND V.IDCOMPROBANTE = '%1'");
    struct Caso {
        const char* numero;
        const char* clave;
        int mensajes;  // a finalised trip says so when shown
    };
    // Trip 1 raises no message when shown and trip 2 raises one. That message has to be announced
    // before Muestra, since it appears while the number is being validated.
    for (const Caso& c : {Caso{"1", "000100000001X", 0}, Caso{"2", "000100000002X", 1}}) {
        SCOPED_TRACE(c.numero);
        const QString clave = QLatin1String(c.clave);
        if (c.mensajes)
            MensajesGuionados::instancia().esperaMensajes(c.mensajes);
        frmReparto& v = Muestra(QLatin1String(c.numero));
        QStringList enPantalla;
        for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i)
            enPantalla << v.ListView1->ListItems(i).SubItems(1) + QStringLiteral(" ") + v.ListView1->ListItems(i).SubItems(2);
        enPantalla.sort();
        // The text in guia starts at FROM, so the same joins and filter serve two SELECT lists:
        // the documents here, the sums below. The key replaces %1 in both.
        QStringList enGuia = base_->filas(QStringLiteral("SELECT C.TC + ' ' + C.IDCOMPROBANTE ") + guia.arg(clave));
        enGuia.sort();
        // Without this, a query that found nothing would agree with an empty list on screen and
        // the comparison would prove nothing.
        ASSERT_FALSE(enGuia.isEmpty());
        EXPECT_EQ(enPantalla, enGuia);
        const QStringList cargas = base_->filas(QStringLiteral("SELECT COUNT(*), SUM(C.KG), SUM(C.BL), SUM(C.M3), "
                                                               "SUM(C.IMPORTE) ") + guia.arg(clave));
        // The sums come as one row with its columns parted by tabs. Should no row come back,
        // value(0) is an empty string that splits into one piece, and the size check stops the
        // test before carga is indexed.
        const QStringList carga = cargas.value(0).split(QLatin1Char('\t'));
        ASSERT_EQ(carga.size(), 5);
        // Turns the decimal comma into a point so that Val can read it: "1,400" becomes 1.4. It
        // suits texts without a thousands point; "40.500,00" would become "40.500.00", which is no
        // longer one number.
        auto numero = [](const QString& texto) { return vb::Val(QString(texto).replace(QLatin1Char(','), QLatin1Char('.'))); };
        EXPECT_EQ(v.LblCpteSeleccionados->text(), carga[0]);
        EXPECT_DOUBLE_EQ(numero(v.LblKilosSeleccionados->text()), numero(carga[1]));
        EXPECT_DOUBLE_EQ(numero(v.LblBultosSeleccionados->text()), numero(carga[2]));
        EXPECT_DOUBLE_EQ(numero(v.LblM3Seleccionados->text()), numero(carga[3]));
        // The amount can carry a thousands point, so the comparison goes the other way: the
        // database sum is written with two fixed decimals and formatted as the screen does it,
        // 40500.00 giving "40.500,00".
        EXPECT_EQ(v.lbltotalimporte->text(), TextoImporte(QString::number(numero(carga[4]), 'f', 2)));
    }
}

// An annulled trip has no links left to its documents, so its list is empty while its header can
// still be shown, with the mark visible.
TEST_F(Viaje, UnViajeAnuladoLlevaSuMarca)
{
    frmReparto& v = Muestra(QStringLiteral("3"));
    EXPECT_EQ(v.LblAnulado->text(), QStringLiteral("Anulado"));
    EXPECT_FALSE(v.LblAnulado->isHidden());
    EXPECT_EQ(v.ListView1->ListItems().Count(), 0);
    EXPECT_EQ(v.CmTodos->text(), QStringLiteral("Marcar"));
}

// ---------------------------------------------------------------- the list

struct Documento {
    // tc and id together name the document. The id must have the 13 characters of a key, because
    // the test cuts it into branch, number and letter by position.
    const char* tc;
    const char* id;
    double kg;
    double importe;
    QList<QPair<int, double>> stock;  // complement, quantity
};

// One case: the documents put on the trip and what the window must show for them.
struct CasoLista {
    // Becomes the last part of the test's name, so it must be unique among the cases and made of
    // letters, digits and underscores.
    const char* nombre;
    QList<Documento> documentos;
    bool bultosVacio;
    QStringList filas;  // "TC|id cell|mark|state"
    // These are compared with the labels as text, in the screen's format, except importe: that is
    // a plain number which goes through TextoImporte first.
    QString documentosTotal, kilos, bultos, importe, difKg;
    int fondoDifKg;
};

// Viaje already descends from a GoogleTest fixture, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ListaViaje : public Viaje, public ::testing::WithParamInterface<CasoLista> {};

// Writes a trip's documents, links and stock straight into the tables, gives the window the trip's
// key and capacities by hand, and calls CargarCptesViaje alone. No trip header is stored for
// number 9, so the load is tested apart from the showing of a trip.
TEST_P(ListaViaje, CargaLasFilasYLosTotalesContraLaCapacidad)
{
    const CasoLista& c = GetParam();
    if (c.bultosVacio)
        base_->ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '' WHERE CLAVE = 'UNIDADDEMEDIDA_BL'"));
    // Each document is on the trip once per complement its stock rows
    // name (0: the whole document), as the save links it; its packages are
    // what its stock rows moved.
    for (const Documento& d : c.documentos) {
        const QString id = QLatin1String(d.id);
        double bultos = 0;
        QList<int> complementos;
        // Goods going out have negative quantities and a credit note's are positive; both are
        // packages handled, so the absolute value is added. Quantities of 0:-5 and 1:-1 give 6
        // packages and the complements 0 and 1.
        for (const auto& [complemento, cantidad] : d.stock) {
            bultos += qAbs(cantidad);
            if (!complementos.contains(complemento))
                complementos << complemento;
        }
        // The id is cut as "0001", "00000500", "A". IDREPARTO -2 is the state of a document that
        // is on a trip; -1 is that of one released from it. Cubic metres are 0, so volume plays no
        // part in these cases.
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, "
                                      "NOMBRE, IDREPARTO, IMPORTE, KG, BL, M3) VALUES ('%1', '%2', '%3', '%4', '%5', "
                                      "'2026-12-01', 'K001', 'KIOSCO', -2, %6, %7, %8, 0)")
                           .arg(QLatin1String(d.tc), id, id.left(4), id.mid(4, 8), id.right(1))
                           .arg(d.importe)
                           .arg(d.kg)
                           .arg(bultos));
        // One link for each distinct complement, however many stock rows name it. A document with
        // complements 0 and 1 is therefore linked twice and yields two rows in the list.
        for (int complemento : complementos)
            base_->ejecuta(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, "
                                          "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, "
                                          "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) VALUES ('K001', 'VJ', '0001', "
                                          "'00000009', 'X', '%1', '%2', '%3', '%4', 0, '000100000009X', '%5', '%6')")
                               .arg(QLatin1String(d.tc), id.left(4), id.mid(4, 8), id.right(1), id)
                               .arg(complemento));
        // The sequence starts again at 1 for each document and runs on across its complements,
        // which keeps its stock rows apart.
        int secuencia = 0;
        for (const auto& [complemento, cantidad] : d.stock)
            base_->ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, "
                                          "IdArticulo, Cantidad, ControladoPor) VALUES ('%1', '%2', %3, %4, '1001', "
                                          "%5, 'VJ 000100000009X')")
                               .arg(QLatin1String(d.tc), id)
                               .arg(complemento)
                               .arg(++secuencia)
                               .arg(cantidad));
    }
    frmReparto& v = Carga();
    // The three fields together must spell 000100000009X, the key used in the links above. They
    // are set directly, without the validation that would look for a stored trip.
    Campo("SUCURSAL")->setText(QStringLiteral("0001"));
    Campo("NUMERO")->setText(QStringLiteral("00000009"));
    Campo("LETRA")->setText(QStringLiteral("X"));
    // Stands in for the showing of a stored trip: the window is told that the trip exists, and the
    // capacities are the round figures from which the cases derive difKg, such as 100 - 10 = 90.
    v.EsViajeExistente = true;
    v.lblCapKG->setText(QStringLiteral("100,00"));
    v.lblCapM3->setText(QStringLiteral("10,00"));

    v.CargarCptesViaje();

    QStringList filas;
    for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i) {
        const ElementoLista f = v.ListView1->ListItems(i);
        // The mark in column 16 can itself contain the separator: a partial delivery's is " |
        // Parcial 2", so its row reads "FC|000100000503A 2| | Parcial 2|PAGO". The rows are not
        // sorted, so their order has to match the case.
        filas << QStringList{f.SubItems(1), f.SubItems(2), f.SubItems(16), f.SubItems(18)}.join(QLatin1Char('|'));
    }
    EXPECT_EQ(filas, c.filas);
    // Documents and load are counted apart: the purchase delivery note adds 1 here while its 50
    // kg, 3 packages and amount of 1000 stay out of the totals.
    EXPECT_EQ(v.LblCpteSeleccionados->text(), c.documentosTotal);
    EXPECT_EQ(v.LblKilosSeleccionados->text(), c.kilos);
    EXPECT_EQ(v.LblBultosSeleccionados->text(), c.bultos);
    EXPECT_EQ(v.lbltotalimporte->text(), TextoImporte(c.importe));
    EXPECT_EQ(v.lblDifKg->text(), c.difKg);
    EXPECT_EQ(ventana_vb::Fondo(v.lblDifKg), c.fondoDifKg);
    for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i) {
        const ElementoLista f = v.ListView1->ListItems(i);
        // Partial deliveries stand out in blue, 0x8C4600 in blue-green-red order, both on the row
        // and on its id cell; the other rows keep colour 0. The row number is added to the failure
        // text.
        const int esperado = f.SubItems(16).contains(QStringLiteral("Parcial")) ? 0x8C4600 : 0;
        EXPECT_EQ(f.ForeColor(), esperado) << i;
        EXPECT_EQ(f.SubItemForeColor(2), esperado) << i;
    }
}

// Worked figures: the credit note adds its package but takes off its amount, so 2 + 1 = 3 packages
// and 500 - 200 = 300. A load of 150 kg on 100 leaves -50, shown in red. With the package unit
// empty, 2.5 and 0.5 packages are rounded before they are added, to 2 and 0, which gives 2;
// rounding their sum would give 3.
INSTANTIATE_TEST_SUITE_P(
    Casos, ListaViaje,
    ::testing::Values(
        CasoLista{"remito_de_compra_solo_cuenta_como_documento",
                  {{"RMC", "000100000500A", 50, 1000, {{0, -3}}}},
                  false,
                  {QStringLiteral("RMC|000100000500A||PAGO")},
                  "1", "0,00", "0", "0", "100,00", 0x000000},
        CasoLista{"nota_de_credito_resta",
                  {{"FC", "000100000501A", 10, 500, {{0, -2}}}, {"NC", "000100000502A", 0, 200, {{0, 1}}}},
                  false,
                  {QStringLiteral("FC|000100000501A||PAGO"), QStringLiteral("NC|000100000502A||PAGO")},
                  "2", "10,00", "3", "300", "90,00", 0x000000},
        CasoLista{"complemento_2_entrega_parcial",
                  {{"FC", "000100000503A", 20, 800, {{2, -4}}}},
                  false,
                  {QStringLiteral("FC|000100000503A 2| | Parcial 2|PAGO")},
                  // A partial delivery without a header of its own carries
                  // none of its whole document's figures.
                  "1", "0,00", "0", "0", "100,00", 0x000000},
        CasoLista{"complemento_tras_su_documento_en_fila_propia",
                  {{"FC", "000100000504A", 30, 900, {{0, -5}, {1, -1}}}},
                  false,
                  {QStringLiteral("FC|000100000504A||PAGO"), QStringLiteral("FC|000100000504A 1| | Parcial 1|PAGO")},
                  // The document counts once, its partial delivery beside it.
                  "2", "30,00", "6", "900", "70,00", 0x000000},
        CasoLista{"carga_sobre_la_capacidad_en_rojo",
                  {{"FC", "000100000505A", 150, 100, {{0, -1}}}},
                  false,
                  {QStringLiteral("FC|000100000505A||PAGO")},
                  "1", "150,00", "1", "100", "-50,00", 0x0000FF},
        CasoLista{"unidad_de_bultos_vacia_redondea_cada_documento",
                  {{"FC", "000100000506A", 1, 10, {{0, -2.5}}}, {"FC", "000100000507A", 1, 10, {{0, -0.5}}}},
                  true,
                  {QStringLiteral("FC|000100000506A||PAGO"), QStringLiteral("FC|000100000507A||PAGO")},
                  "2", "2,00", "2", "20", "98,00", 0x000000}),
    [](const ::testing::TestParamInfo<CasoLista>& caso) { return std::string(caso.param.nombre); });

// ---------------------------------------------------------------- annulment

TEST_F(Viaje, BorrarAnulaElViajeYDevuelveSusDocumentosAlPozo)
{
    frmReparto& v = Muestra(QStringLiteral("1"));
    // The answer has to be queued before the key is sent, because the question is asked and
    // answered inside Form_KeyDown.
    MensajesGuionados::instancia().responde(vb::vbYes);
    v.Form_KeyDown(121, 0);  // F10

    const auto& vistos = MensajesGuionados::instancia().mensajes();
    // The question is the whole dialogue: an annulment that succeeds reports nothing. Its default
    // is the second button, No, so a stray Enter does not annul the trip.
    ASSERT_EQ(vistos.size(), 1);
    EXPECT_EQ(vistos[0].texto, QStringLiteral("Confirma la baja de este Viaje?"));
    EXPECT_EQ(vistos[0].estilo, vb::vbYesNo + vb::vbExclamation + vb::vbDefaultButton2);
    EXPECT_EQ(vistos[0].titulo, QStringLiteral("Atención!"));
    // Annulling undoes each document's tie to the trip in three places: the link is deleted,
    // IDREPARTO goes from -2 to -1, and the stock rows lose their ControladoPor. The trip's own
    // row stays, with ANULADO set to 1.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '%1'").arg(kViaje1)), 0);
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT TC + ' ' + IDCOMPROBANTE, IDREPARTO FROM V_MV_CPTE WHERE "
                                          "IDCOMPROBANTE IN ('000100000090A', '000100000190R', '000100000091A') ORDER BY 1")),
              (QStringList{"FC 000100000090A\t-1", "FC 000100000091A\t-1", "RM 000100000190R\t-1"}));
    // ISNULL turns a null into the word NULL, so this tells the two apart: the mark is cleared to
    // an empty text. The four rows are two of the invoice and two of the delivery note.
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT ISNULL(ControladoPor, 'NULL') FROM V_MV_STOCK WHERE IdComprobante IN "
                                          "('000100000090A', '000100000190R') ORDER BY IdComprobante, Secuencia")),
              (QStringList{"", "", "", ""}));
    EXPECT_EQ(Texto(QStringLiteral("SELECT ANULADO FROM MV_VIAJES WHERE IDCOMPROBANTE = '%1'").arg(kViaje1)), QStringLiteral("1"));
    // Back in the idle state with the annulled trip's number kept.
    EXPECT_TRUE(v.EsViajeNuevo);
    // Leaving EsAnulacion set or ClaveMostrada filled would let the next BORRAR act on a trip that
    // is already annulled; the call below checks that it does not even ask.
    EXPECT_FALSE(v.EsAnulacion);
    EXPECT_TRUE(v.ClaveMostrada.isEmpty());
    EXPECT_EQ(Campo("NUMERO")->text(), QStringLiteral("00000001"));

    // Nothing is shown any more: "BORRAR" does nothing, asks nothing.
    v.UtilDex1_click(QStringLiteral("BORRAR"));
    EXPECT_EQ(MensajesGuionados::instancia().mensajes().size(), 1);
}

TEST_F(Viaje, ConDescargaDeStockSoloSeBorraElQueElViajePosteo)
{
    // Set before the window is loaded, so that the setting is in place whenever the window reads
    // it.
    Configura(QStringLiteral("DescargaStockxReparto"), QStringLiteral("si"));
    // The delivery note's stock, moved before the trip, as the trip finds it
    // when no save took it over: not the trip's to delete.
    base_->ejecuta(QStringLiteral("UPDATE V_MV_STOCK SET ControladoPor = NULL WHERE TC = 'RM' AND IdComprobante = "
                                  "'000100000190R'"));
    // The invoice's rows, as its save posted them: marked with the trip.
    base_->ejecuta(QStringLiteral("UPDATE V_MV_STOCK SET IDVIAJE = '%1' WHERE TC = 'FC' AND IdComprobante = "
                                  "'000100000090A'")
                       .arg(kViaje1));
    frmReparto& v = Muestra(QStringLiteral("1"));
    MensajesGuionados::instancia().responde(vb::vbYes);
    v.UtilDex1_click(QStringLiteral("BORRAR"));

    // With this setting the annulment deletes stock rows, and IDVIAJE decides which: the invoice's
    // rows carry the trip's key and go, the delivery note's two carry none and remain. The trip is
    // annulled either way.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK WHERE IdComprobante = '000100000090A'")), 0);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK WHERE IdComprobante = '000100000190R'")), 2);
    EXPECT_EQ(Texto(QStringLiteral("SELECT ANULADO FROM MV_VIAJES WHERE IDCOMPROBANTE = '%1'").arg(kViaje1)), QStringLiteral("1"));
}

TEST_F(Viaje, UnDocumentoQueNoSeLiberaDejaElViajeSinAnularYUnSegundoBorrarTermina)
{
    // The trigger makes the release of one of the three documents fail. RAISE(ABORT) undoes that
    // one statement and hands its text to the caller, which is how "Documento retenido" reaches
    // the message.
    Falla("CREATE TRIGGER TR_RETIENE BEFORE UPDATE ON V_MV_CPTE WHEN NEW.IDCOMPROBANTE = '000100000190R' "
          "BEGIN SELECT RAISE(ABORT, 'Documento retenido'); END");
    frmReparto& v = Muestra(QStringLiteral("1"));
    MensajesGuionados::instancia().responde(vb::vbYes);
    // Two dialogues come in this order: the question, which takes the queued answer, and then the
    // notice, which is announced here.
    MensajesGuionados::instancia().esperaMensajes(1);
    v.UtilDex1_click(QStringLiteral("BORRAR"));

    // One message after the question: the document kept, with the
    // database's reason.
    const auto& vistos = MensajesGuionados::instancia().mensajes();
    ASSERT_EQ(vistos.size(), 2);
    EXPECT_EQ(vistos[1].texto, QStringLiteral("Los siguientes comprobantes no fueron liberados del viaje 000100000001X, "
                                              "que no fue anulado:\r\nRM 000100000190R (Documento retenido)"));
    // The trip may be marked as annulled just when no document is left on it. One failure holds
    // the mark back, but the documents already released stay released: the invoice is at -1 with
    // its link gone, the delivery note at -2 with its link in place.
    EXPECT_EQ(Texto(QStringLiteral("SELECT ANULADO FROM MV_VIAJES WHERE IDCOMPROBANTE = '%1'").arg(kViaje1)), QStringLiteral("0"));
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT TCO_ORIGEN + ' ' + IDCOMPROBANTE_ORIGEN FROM MV_APLICACION WHERE "
                                          "TC = 'VJ' AND IDCOMPROBANTE = '%1'").arg(kViaje1)),
              QStringList{QStringLiteral("RM 000100000190R")});
    EXPECT_EQ(Texto(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE IDCOMPROBANTE = '000100000190R'")), QStringLiteral("-2"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE IDCOMPROBANTE = '000100000090A'")), QStringLiteral("-1"));
    // The trip stays on screen in annulment mode.
    EXPECT_TRUE(v.EsAnulacion);
    // These three hold what a retry needs: the trip's key is still there, so BORRAR can be pressed
    // again without showing the trip anew.
    EXPECT_TRUE(v.HuboError);
    EXPECT_EQ(v.ClaveMostrada, kViaje1);

    // With the obstacle gone, the second BORRAR asks again, releases the one document still linked
    // and only then annuls the trip. It must cope with the others having been released before.
    Falla("DROP TRIGGER TR_RETIENE");
    MensajesGuionados::instancia().responde(vb::vbYes);
    v.UtilDex1_click(QStringLiteral("BORRAR"));
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '%1'").arg(kViaje1)), 0);
    EXPECT_EQ(Texto(QStringLiteral("SELECT ANULADO FROM MV_VIAJES WHERE IDCOMPROBANTE = '%1'").arg(kViaje1)), QStringLiteral("1"));
    EXPECT_FALSE(v.EsAnulacion);
}

TEST_F(Viaje, BorrarNoAnulaUnViajeFinalizadoNiUnoQueNadieMostro)
{
    frmReparto& v = Carga();
    // After CANCELAR no trip is on screen, so BORRAR has nothing to act on. No answer is queued: a
    // question here would be counted below.
    v.UtilDex1_click(QStringLiteral("CANCELAR"));
    v.UtilDex1_click(QStringLiteral("BORRAR"));

    MensajesGuionados::instancia().esperaMensajes(1);  // the finalised trip's notice
    Valida("NUMERO", QStringLiteral("2"));
    v.UtilDex1_click(QStringLiteral("BORRAR"));
    // The single message is the notice raised when trip 2 was shown, so neither BORRAR asked for
    // confirmation.
    EXPECT_EQ(MensajesGuionados::instancia().mensajes().size(), 1);
    // The one annulled trip is the fixture's own, trip 3, so neither call has added another.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_VIAJES WHERE ANULADO = 1")), 1);
}

// ---------------------------------------------------------------- search and scan

TEST_F(Viaje, UnRemitoLeidoEntraAlViajeMostrado)
{
    frmReparto& v = Muestra(QStringLiteral("1"));
    const long filas = v.ListView1->ListItems().Count();
    // A scanned code is the document type followed by its 13-character id, here RM and
    // 000100000045A. Validating the field does the search and, as the document is free, puts it on
    // the trip without asking.
    Valida("BTC", QStringLiteral("RM000100000045A"));

    // The link repeats both keys in parts, branch, number and letter, and the parts must join up
    // to the full keys. Complement 0 stands for the whole document.
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT SUCURSAL+NUMERO+LETRA + ' ' + SUCURSAL_ORIGEN+NUMERO_ORIGEN+"
                                          "LETRA_ORIGEN + ' ' + IDCOMPLEMENTO_ORIGEN FROM MV_APLICACION WHERE "
                                          "TC = 'VJ' AND IDCOMPROBANTE_ORIGEN = '000100000045A'")),
              QStringList{QStringLiteral("000100000001X 000100000045A 0")});
    EXPECT_EQ(Texto(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE IDCOMPROBANTE = '000100000045A'")), QStringLiteral("-2"));
    // Each step leaves an entry in the log, read here in ID order: the link is inserted, the state
    // is set to -2, and the move to the trip is recorded.
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT SYSTEMUSER FROM V_MV_CPTEACCIONES WHERE IdComprobante = '000100000045A' "
                                          "AND SYSTEMUSER LIKE '(MANUAL)%' ORDER BY ID")),
              (QStringList{QStringLiteral("(MANUAL) Insertando Aplicacion. VJ000100000001X"),
                           QStringLiteral("(MANUAL) Updateando a -2"), QStringLiteral("(MANUAL) Movido A 000100000001X")}));
    // The trip is read again with it, each column in the stored trip's
    // layout, and its counters count it.
    ASSERT_EQ(v.ListView1->ListItems().Count(), filas + 1);
    // Rows start at 1, so 0 can mean "not found". The place is searched for because the new
    // document need not be the last row once the trip is read again.
    long posicion = 0;
    for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i)
        if (v.ListView1->ListItems(i).SubItems(2) == QStringLiteral("000100000045A"))
            posicion = i;
    ASSERT_GT(posicion, 0);
    const ElementoLista nueva = v.ListView1->ListItems(posicion);
    EXPECT_EQ(nueva.SubItems(1), QStringLiteral("RM"));
    EXPECT_EQ(nueva.SubItems(14), QString());
    EXPECT_EQ(v.LblCpteSeleccionados->text(), QString::number(filas + 1));
}

TEST_F(Viaje, LaBusquedaRechazaLoAnuladoLoInexistenteYLoDeUnViajeFinalizado)
{
    struct Caso {
        const char* codigo;
        QString mensaje;
        int estilo;
    };
    // An empty mensaje marks the document on a finalised trip: its text contains the date of
    // finalising, so the start and the end are compared separately and the date is left out.
    const Caso casos[] = {
        {"RM000100000046A", QStringLiteral("El comprobante buscado  RM 000100000046A se encuentra anulado!"), 0},
        {"NP000100000045A", QStringLiteral("El comprobante inexistente o no disponible para reparto!"), 0},
        {"RM000100000047A", QString(), vb::vbCritical},
    };
    frmReparto& v = Muestra(QStringLiteral("1"));
    // Counted once the trip is on screen and before the first code, so any link or log entry
    // written by a rejected document shows up as a difference at the end.
    const long aplicaciones = Cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION"));
    const long acciones = Cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEACCIONES"));
    for (const Caso& c : casos) {
        MensajesGuionados::instancia().esperaMensajes(1);
        Valida("BTC", QLatin1String(c.codigo));
        // Messages pile up over the loop, so the last one belongs to the code just entered.
        const auto visto = MensajesGuionados::instancia().mensajes().last();
        if (!c.mensaje.isEmpty()) {
            EXPECT_EQ(visto.texto, c.mensaje) << c.codigo;
        } else {
            EXPECT_TRUE(visto.texto.startsWith(QStringLiteral("El comprobante 'RM 000100000047A '  se encuentra en el "
                                                              "reparto '000100000002X' que esta  finalizado el ")))
                << visto.texto.toStdString();
            EXPECT_TRUE(visto.texto.endsWith(QStringLiteral(", no se puede modificar!")));
            EXPECT_EQ(visto.titulo, QStringLiteral("Aviso al Operador"));
        }
        EXPECT_EQ(visto.estilo, c.estilo) << c.codigo;
    }
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION")), aplicaciones);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEACCIONES")), acciones);
    EXPECT_EQ(v.ListView1->ListItems().Count(), 3);
}

TEST_F(Viaje, SiNoSePuedeSacarDeOtroViajeAbiertoNoSeInserta)
{
    // Trip 4 is stored open and without documents, as the destination; the invoice it asks for is
    // on trip 1, which is open too. Moving between open trips needs a confirmation, while a
    // finalised trip refuses outright.
    base_->ejecuta(QStringLiteral("INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, fecha, vehiculo, ANULADO) VALUES ('VJ', "
                                  "'000100000004X', '2026-12-14', 'AB123CD', 0)"));
    // A move deletes the old link before it inserts the new one. Blocking the delete checks that
    // the insert does not follow, which would leave the invoice on two trips at once.
    Falla("CREATE TRIGGER TR_FIJA BEFORE DELETE ON MV_APLICACION BEGIN SELECT RAISE(ABORT, 'Aplicacion fija'); END");
    Muestra(QStringLiteral("4"));
    MensajesGuionados::instancia().responde(vb::vbYes);
    MensajesGuionados::instancia().esperaMensajes(1);
    Valida("BTC", QStringLiteral("FC000100000090A"));

    const auto& vistos = MensajesGuionados::instancia().mensajes();
    ASSERT_EQ(vistos.size(), 2);
    EXPECT_EQ(vistos[0].texto, QStringLiteral("El comprobante 'FC 000100000090A '  se encuentra en el reparto "
                                              "'000100000001X' Esta seguro de moverlo al reparto actual?"));
    EXPECT_EQ(vistos[0].estilo, vb::vbQuestion + vb::vbYesNo + vb::vbDefaultButton2);
    // The database's own text is shown as it comes, after the operator has already said yes to the
    // move.
    EXPECT_EQ(vistos[1].texto, QStringLiteral("Aplicacion fija"));
    // A single row with trip 1's key proves both halves: the old link survived and none was made
    // for trip 4. IDREPARTO stays at -2, as the invoice is still on a trip.
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'VJ' AND "
                                          "IDCOMPROBANTE_ORIGEN = '000100000090A'")),
              QStringList{kViaje1});
    EXPECT_EQ(Texto(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE IDCOMPROBANTE = '000100000090A'")), QStringLiteral("-2"));
}

} // namespace
