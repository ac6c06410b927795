/*
 * Drives the trip window frmReparto through GoogleTest cases: first the search that lists pending
 * documents, then the packages and totals computed from ticked rows. A case prepares settings and
 * database rows, loads the window with Carga(), calls CargarCPTE() or ObtenerSeleccionados(), and
 * reads the outcome from list cells, labels and message titles. Database rows and expected counts
 * rest on the demo data the fixture provides, so a change there moves numbers such as 39. Replies
 * to message boxes are queued before the call that raises them and are used in that order.
 */
#include "prueba_ventana.h"

#include "common/fecha_servidor.h"
#include "common/formatos.h"
#include "platform/vb/format.h"
#include "platform/vexanor/vexanor.h"
#include "startup/configuracion_precargada.h"
#include "trips/consulta_pendientes.h"
#include "trips/lista_documentos.h"
#include "trips/ventana_vb.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

using ventana_vb::Fondo;

// Readable texts in the failure messages.
inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

// Colours carry red in the low byte, as VB does, so 0x0000FF is red and not blue. The other
// literals below read the same way: 0x80C0FF is red FF, green C0, blue 80, a light orange.
constexpr int kRojo = 0x0000FF;
constexpr int kNegro = 0x000000;

// Goes through the same FmtFecha() pattern as the program, so the comparisons hold whichever date
// format is configured.
QString Hoy() { return vb::Format(vb::Variant(QDate::currentDate()), FmtFecha()); }

// Type and id of every row, "FC 000100000101A".
QStringList Documentos(ListaDocumentos* lista)
{
    // ListItems counts from 1, hence the loop bounds. A partial delivery row has "  > " in front
    // of its id in cell 2, so it comes out as "FC   > 000100000410A 1": one space from the join
    // and two from the cell.
    QStringList filas;
    for (long i = 1; i <= lista->ListItems().Count(); ++i)
        filas << lista->ListItems(i).SubItems(1) + QLatin1Char(' ') + lista->ListItems(i).SubItems(2);
    return filas;
}

// The row of a document id, or an invalid handle.
ElementoLista FilaDe(ListaDocumentos* lista, const QString& id)
{
    // The comparison is exact, so the "  > " rows of partial deliveries do not match a bare id.
    // With the same id twice, the upper row wins.
    for (long i = 1; i <= lista->ListItems().Count(); ++i)
        if (lista->ListItems(i).SubItems(2) == id)
            return lista->ListItems(i);
    // A default handle answers false to valido(); callers test that before they read a cell.
    return {};
}

QStringList Encabezados(ListaDocumentos* lista)
{
    // The first header is the empty one over the tick, so position k in the returned list is the
    // title of SubItems(k): "Zona" is at 9 and "Estado" at 16. ColumnHeaders itself counts from 1,
    // one higher.
    QStringList textos;
    for (long i = 1; i <= lista->ColumnHeaders().Count(); ++i)
        textos << lista->ColumnHeaders().Text(i);
    return textos;
}

} // namespace

// Fixture for the cases on pending documents: it fixes the business unit and offers two shortcuts,
// one that puts a row in a list and one that stores a document in the database. A total needs
// both, because Marcada() writes no weights or amounts and ObtenerSeleccionados() still finds them
// by type and id.
class Pendientes : public PruebaVentana {
protected:
    void SetUp() override
    {
        PruebaVentana::SetUp();
        // Set after the base set-up and before a case calls Carga(), so the window loads with it.
        // The code is padded with spaces to four characters, as the stored codes compared below
        // are.
        gUnidadNegocio = QStringLiteral("   1");
    }

    // A ticked row of a document, as the search leaves it.
    void Marcada(ListaDocumentos* lista, const QString& tc, const QString& id, bool marcada = true)
    {
        // Only the cells that identify the document are filled. Ticking from code does not
        // recount, so the cases call ObtenerSeleccionados() themselves after adding their rows.
        ElementoLista fila = lista->ListItems().Add();
        fila.setSubItems(1, tc);
        fila.setSubItems(2, id);
        fila.setChecked(marcada);
    }

    // The numeric arguments go into the statement without quotes, so they must be written as SQL
    // numbers with a decimal point ("450.5"), although the window shows a comma. IDREPARTO -1
    // stores the document as waiting, on no trip.
    void Documento(const QString& tc, const QString& id, const QString& kg, const QString& bl = QStringLiteral("0"),
                   const QString& m3 = QStringLiteral("0"), const QString& importe = QStringLiteral("0"))
    {
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, IDPALM, IDREPARTO, KG, BL, M3, "
                                      "IMPORTE) VALUES ('%1', '%2', 'A001', 'NORTE', -1, %3, %4, %5, %6)")
                           .arg(tc, id, kg, bl, m3, importe));
    }
};

// ---------------------------------------------------------------- the search

TEST_F(Pendientes, LaBusquedaListaLosPendientesDeLaDemoPorZona)
{
    frmReparto& v = Carga();
    v.CargarCPTE();

    // The ids that must be absent include a credit note (401A), which needs its own setting, a
    // document already on a trip (410A), and an order (501X), listed only in the order variant.
    // Other cases below bring these three in.
    const QStringList docs = Documentos(v.ListView1);
    EXPECT_EQ(docs.size(), 39);
    for (const char* fuera : {"000100000402A", "000100000403A", "000100000404A", "000100000401A", "000100000410A",
                              "000100000090A", "000100000501X"})
        EXPECT_FALSE(FilaDe(v.ListView1, QLatin1String(fuera)).valido()) << fuera;
    QStringList zonas;
    for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i) {
        zonas << v.ListView1->ListItems(i).SubItems(9);
        EXPECT_FALSE(v.ListView1->ListItems(i).Checked());
    }
    // Comparing with a sorted copy checks the order by zone alone; rows within one zone may come
    // in whatever order.
    QStringList ordenadas = zonas;
    std::sort(ordenadas.begin(), ordenadas.end());
    EXPECT_EQ(zonas, ordenadas);
    EXPECT_EQ(zonas.first(), QStringLiteral("CENTRO"));
    EXPECT_EQ(zonas.last(), QStringLiteral("SUR"));

    EXPECT_EQ(Barra(), QStringLiteral("NUEVO=1 BORRAR=0 REPORTE=1 CANCELAR=1 GRABAR=1 CERRAR=1"));
    // The start date is derived from the server's date, while the two fields after it are compared
    // with the local date.
    EXPECT_EQ(Campo("Fecha_desde")->text(), DesdePorDefecto(FechaServidor()));
    EXPECT_EQ(Campo("Fecha")->text(), Hoy());
    EXPECT_EQ(Campo("FechaEntrega")->text(), Hoy());
    EXPECT_EQ(Campo("NUMERO")->text(), QStringLiteral("00000004"));
    EXPECT_TRUE(v.CmdCargarCptes->isEnabled());
}

TEST_F(Pendientes, LasCeldasDeUnaFilaYSuEstadoDePago)
{
    frmReparto& v = Carga();
    v.CargarCPTE();

    ElementoLista fila = FilaDe(v.ListView1, QStringLiteral("000100000101A"));
    ASSERT_TRUE(fila.valido());
    EXPECT_EQ(fila.SubItems(1), QStringLiteral("FC"));
    EXPECT_EQ(fila.SubItems(4), QStringLiteral("A001"));
    EXPECT_EQ(fila.SubItems(5), QStringLiteral("ALMACEN LA ESQUINA"));
    // The search leaves the quantity at 0 even for a document that has packages: TotalBultos()
    // gives 16 for this same one.
    EXPECT_EQ(fila.SubItems(6), QStringLiteral("0"));
    EXPECT_EQ(fila.SubItems(9), QStringLiteral("NORTE"));
    EXPECT_EQ(fila.SubItems(10), QStringLiteral("   1"));
    EXPECT_EQ(fila.SubItems(12), QStringLiteral("   1"));
    EXPECT_EQ(fila.SubItems(14), QStringLiteral("125000"));
    EXPECT_EQ(fila.SubItems(15), QStringLiteral("CUENTA CORRIENTE 30 DIAS"));

    struct Caso {
        const char* id;
        const char* estado;
        int color;
    };
    // The last case has an empty status and still takes the green of "PAGO", so the colour alone
    // does not tell a paid document from one without a status.
    for (const Caso& c : {Caso{"000100000101A", "PAGO PARCIAL", 0x80C0FF}, Caso{"000100000103A", "IMPAGO", kRojo},
                          Caso{"000100000102B", "PAGO", 0x00C000}, Caso{"000100000304A", "PAGO", 0x00C000},
                          Caso{"000100000101X", "", 0x00C000}}) {
        ElementoLista f = FilaDe(v.ListView1, QLatin1String(c.id));
        ASSERT_TRUE(f.valido()) << c.id;
        EXPECT_EQ(f.SubItems(16), QLatin1String(c.estado)) << c.id;
        EXPECT_EQ(f.SubItemForeColor(16), c.color) << c.id;
    }
    for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i)
        EXPECT_EQ(v.ListView1->ListItems(i).SubItems(6), QStringLiteral("0"));
}

TEST_F(Pendientes, LasColumnasConYSinViajeGuardado)
{
    frmReparto& v = Carga();
    EXPECT_EQ(Encabezados(v.ListView1),
              (QStringList{"", "TC  ", "Comprobante", "Fecha", "Cuenta", "Razon Social", "Cantidad", "Domicilio",
                           "Localidad", "Zona", "Vendedor", "Fecha Entrega", "Deposito", "DESTINO", "TOTAL",
                           "Cond. Vta.", "Estado"}));
    EXPECT_TRUE(v.ListView1->CheckBoxes());
    EXPECT_TRUE(v.ListView2->CheckBoxes());
    // Width() counts from 1, so 7 is "Cantidad", which is SubItems(6). Width 0 keeps the column in
    // place but out of sight, and the cell numbers after it do not shift.
    EXPECT_EQ(v.ListView1->ColumnHeaders().Width(7), 0);
    // Widths keep the proportions of their letter counts.
    EXPECT_NEAR(double(v.ListView1->ColumnHeaders().Width(3)) / v.ListView1->ColumnHeaders().Width(2), 17.0 / 8, 0.15);

    // The flag must be set before Encolumnar(), which rebuilds the headers according to it.
    v.EsViajeExistente = true;
    v.Encolumnar(v.ListView1);
    const QStringList conViaje = Encabezados(v.ListView1);
    ASSERT_EQ(conViaje.size(), 19);
    // Two origin columns come in before "TOTAL", so on a stored trip the total moves from cell 14
    // to 16 and the status from 16 to 18. Code that reads cells by number has to know which layout
    // is in use.
    EXPECT_EQ(conViaje.mid(14), (QStringList{"TC_ORIGEN", "CPTE ORIGEN", "TOTAL", "Cond. Vta.", "Estado"}));
    EXPECT_FALSE(v.ListView1->CheckBoxes());
}

TEST_F(Pendientes, LaNotaDeCreditoEntraSoloConSuAjuste)
{
    // Lower case on purpose of the check: "si" switches the setting on just as "SI" does in other
    // cases. The result is the usual 39 rows plus the credit note.
    Configura(QStringLiteral("IncluirEnRepartoNC"), QStringLiteral("si"));
    frmReparto& v = Carga();
    v.CargarCPTE();
    EXPECT_TRUE(FilaDe(v.ListView1, QStringLiteral("000100000401A")).valido());
    EXPECT_EQ(v.ListView1->ListItems().Count(), 40);
}

TEST_F(Pendientes, LosFiltrosDeZonaVendedorYFecha)
{
    // Two shapes of code are added to the three sellers of the demo: one padded with spaces and
    // one with leading zeros. Each is given a document, to see that both are found by their stored
    // form.
    base_->ejecuta(QStringLiteral("INSERT INTO V_TA_VENDEDORES (IDVENDEDOR, nombre) VALUES ('  12', 'DOCE')\n"
                                  "INSERT INTO V_TA_VENDEDORES (IDVENDEDOR, nombre) VALUES ('0007', 'SIETE')\n"
                                  "UPDATE V_MV_CPTE SET IDVENDEDOR = '  12' WHERE IDCOMPROBANTE = '000100000101A'\n"
                                  "UPDATE V_MV_CPTE SET IDVENDEDOR = '0007' WHERE IDCOMPROBANTE = '000100000103A'"));
    frmReparto& v = Carga();
    ASSERT_EQ(v.lstVendedores->count(), 5);
    // The visible part drops the padding spaces but keeps zeros ("12", "0007"); the code exactly
    // as stored follows after 100 spaces. A space sorts before a digit, so "  12" comes ahead of
    // "0007".
    EXPECT_EQ(v.lstVendedores->item(0)->text(), QStringLiteral("1 - LOPEZ MARTA") + QString(100, QLatin1Char(' ')) + "   1");
    EXPECT_EQ(v.lstVendedores->item(3)->text(), QStringLiteral("12 - DOCE") + QString(100, QLatin1Char(' ')) + "  12");
    EXPECT_EQ(v.lstVendedores->item(4)->text(), QStringLiteral("0007 - SIETE") + QString(100, QLatin1Char(' ')) + "0007");
    EXPECT_TRUE(v.lstVendedores->selectedItems().isEmpty());

    v.lstVendedores->item(3)->setSelected(true);
    v.lstVendedores->item(4)->setSelected(true);
    v.CargarCPTE();
    EXPECT_EQ(Documentos(v.ListView1), (QStringList{"FC 000100000101A", "FC 000100000103A"}));

    // With no seller selected the search does not filter by seller, so the counts below depend on
    // the zone alone.
    v.lstVendedores->clearSelection();
    struct Caso {
        const char* zona;
        int cantidad;
    };
    // Both * and % work as wildcards, and without one the zone must match whole: "OESTE" finds 10
    // and "OES" none. A quote in the text is searched for as a plain character and finds nothing.
    for (const Caso& c : {Caso{"NOR*", 4}, Caso{"N%", 4}, Caso{"OESTE", 10}, Caso{"OES", 0}, Caso{"O'ESTE", 0}}) {
        Campo("Zona_Desde")->setText(QLatin1String(c.zona));
        v.CargarCPTE();
        EXPECT_EQ(v.ListView1->ListItems().Count(), c.cantidad) << c.zona;
    }

    Campo("Zona_Desde")->setText(QString());
    Campo("Fecha_desde")->setText(vb::Format(vb::Variant(QDate::currentDate().addDays(1)), FmtFecha()));
    v.CargarCPTE();
    // Clearing the zone lifts that filter, so only the start date narrows the list here. The
    // bounds show that it drops some documents and keeps others.
    const long desdeManiana = v.ListView1->ListItems().Count();
    EXPECT_GT(desdeManiana, 0);
    EXPECT_LT(desdeManiana, 38);
    // The end date now falls before the start date, which is still tomorrow, so no document can
    // lie between them.
    Campo("Fecha_Hasta")->setText(vb::Format(vb::Variant(QDate::currentDate().addYears(-1)), FmtFecha()));
    v.CargarCPTE();
    EXPECT_EQ(v.ListView1->ListItems().Count(), 0);
}

TEST_F(Pendientes, UnaBusquedaVaciaDejaLaBarraPeroRenuevaFechasYNumero)
{
    frmReparto& v = Carga();
    const QString antes = Barra();
    // The fields are first given values the search would not produce; otherwise their renewal
    // could not be told from their being left alone.
    Campo("Zona_Desde")->setText(QStringLiteral("NINGUNA"));
    Campo("FechaEntrega")->setText(QStringLiteral("01/01/20"));
    Campo("NUMERO")->setText(QStringLiteral("00000077"));
    v.CargarCPTE();
    EXPECT_EQ(v.ListView1->ListItems().Count(), 0);
    EXPECT_EQ(Barra(), antes);
    EXPECT_EQ(Campo("FechaEntrega")->text(), Hoy());
    EXPECT_EQ(Campo("NUMERO")->text(), QStringLiteral("00000004"));
}

TEST_F(Pendientes, UnaFechaQueNoEsFechaEntraEscapadaYNoCambiaLaSentencia)
{
    frmReparto& v = Carga();
    // The text closes the quote and adds a condition true for each row. Were it to act as SQL, the
    // list would fill; kept inside the literal, it is merely a value that is no date.
    Campo("Fecha_desde")->setText(QStringLiteral("1' OR '1'='1"));
    // No date: the database refuses it (241) as SQL Server does; the data
    // layer's dialog, answered Abort, then the search's own, answered Ignore.
    mensajes.responde(vb::vbAbort);
    mensajes.responde(vb::vbIgnore);
    v.CargarCPTE();
    EXPECT_EQ(v.ListView1->ListItems().Count(), 0);
    for (const auto& m : mensajes.mensajes())
        EXPECT_TRUE(m.titulo.contains(QStringLiteral("AbrirRecordset")) || m.titulo.contains(QStringLiteral("Cargar Clientes")))
            << m.titulo.toStdString();
}

TEST_F(Pendientes, LosPedidosEnLaVarianteDePedidos)
{
    Configura(QStringLiteral("TransporteCombustibles"), QStringLiteral("SI"));
    frmReparto& v = Carga();
    ASSERT_EQ(v.cboTCs->currentIndex(), 0);
    v.CargarCPTE();
    EXPECT_EQ(Documentos(v.ListView1), (QStringList{"NP 000100000501X", "NP 000100000502X"}));
    // In this variant the first entry of the combo searches orders (NP) and the second the usual
    // documents, with the same 39 rows as without the setting.
    v.cboTCs->setCurrentIndex(1);
    v.CargarCPTE();
    EXPECT_EQ(v.ListView1->ListItems().Count(), 39);
}

TEST_F(Pendientes, LasEntregasParcialesVanMarcadasALaSegundaLista)
{
    Configura(QStringLiteral("IncluirEntregaParcialEnReparto"), QStringLiteral("SI"));
    // A stock row of another type's document with the same id is not this
    // document's.
    base_->ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, IdArticulo, "
                                  "Cantidad, ControladoPor) VALUES ('RM', '000100000410A', 3, 1, '1002', -1, '')"));
    frmReparto& v = Carga();
    v.SSTab1->setTabEnabled(1, true);
    v.SSTab1->setTabVisible(1, true);
    v.SSTab1->setCurrentIndex(1);
    // A leftover row in the first list, to see that a search made for the second list empties the
    // first one too.
    v.ListView1->ListItems().Add();

    v.CargarCPTE();

    EXPECT_EQ(v.ListView1->ListItems().Count(), 0);
    // The first list is emptied of rows but keeps its 17 columns, neither lost nor added twice.
    EXPECT_EQ(v.ListView1->ColumnHeaders().Count(), 17);
    // The documents on a trip with goods still to deliver; only this one has
    // stock rows that no trip controls, listed right below it.
    const QStringList docs = Documentos(v.ListView2);
    // indexOf counts from 0 and gives -1 when the document is missing, hence the check before i is
    // used. ListItems counts from 1, so the document is row i + 1 and its partial rows are i + 2
    // and i + 3.
    const long i = long(docs.indexOf(QStringLiteral("FC 000100000410A")));
    ASSERT_GE(i, 0) << docs.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(docs.mid(i, 3), (QStringList{"FC 000100000410A", "FC   > 000100000410A 1", "FC   > 000100000410A 2"}));
    // The RM stock row inserted above would add a third ">" row if stock were matched by id
    // without the type.
    EXPECT_EQ(docs.filter(QStringLiteral(">")).size(), 2);
    // The partial rows come in the order of the document's own stock query.
    EXPECT_EQ(base_->filas(QStringLiteral("select IdComplemento from V_MV_Stock where IdComprobante = '000100000410A' "
                                          "and CONTROLADOPor = '' and TC = 'FC'")),
              (QStringList{"1", "2"}));
    // Unlike the first list, where the search leaves rows unticked, these arrive ticked, partial
    // rows included.
    for (long k = 1; k <= v.ListView2->ListItems().Count(); ++k)
        EXPECT_TRUE(v.ListView2->ListItems(k).Checked()) << k;
    ElementoLista documento = v.ListView2->ListItems(i + 1);
    EXPECT_EQ(documento.SubItems(16), QStringLiteral("IMPAGO"));
    ElementoLista parcial = v.ListView2->ListItems(i + 3);
    // A partial row repeats its document's payment status and adds the stock row's IdComplemento,
    // here 2.
    EXPECT_EQ(parcial.SubItems(16), QStringLiteral("IMPAGO | Parcial 2"));
    // The first ten characters are the date as dd/mm/yyyy; whatever follows it in the cell is not
    // compared.
    EXPECT_EQ(parcial.SubItems(11).left(10), vb::Format(vb::Variant(QDate::currentDate().addDays(-1)),
                                                         QStringLiteral("dd/mm/yyyy")));
    EXPECT_EQ(parcial.ForeColor(), 0x8C4600);
    // The colour of the row and that of each cell are separate values, so a row painted only
    // through ForeColor would fail here.
    for (int c = 1; c <= 16; ++c)
        EXPECT_EQ(parcial.SubItemForeColor(c), 0x8C4600) << c;
    EXPECT_EQ(Barra(), QStringLiteral("NUEVO=1 BORRAR=0 REPORTE=1 CANCELAR=1 GRABAR=1 CERRAR=1"));
}

// ---------------------------------------------------------------- packages and totals

TEST_F(Pendientes, LosBultosRedondeanAlParYEscapanLaClave)
{
    // The first document adds up to 1.25 + 1.25 = 2.5 and the second to 3.5, both exact halves, to
    // show the rounding. The RM row shares the second id and must stay out of the FC sum.
    base_->ejecuta(QStringLiteral(
        "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Cantidad) VALUES ('FC', '000900000001A', '1001', 1.25)\n"
        "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Cantidad) VALUES ('FC', '000900000001A', '1002', 1.25)\n"
        "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Cantidad) VALUES ('FC', '000900000002A', '1001', 3.5)\n"
        "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Cantidad) VALUES ('RM', '000900000002A', '1001', 99)"));
    frmReparto& v = Carga();
    // Halves go to the even neighbour: 2.5 gives 2, where rounding up would give 3, and 3.5 gives
    // 4. A document without rows gives 0.
    EXPECT_EQ(v.TotalBultos(QStringLiteral("FC"), QStringLiteral("000900000001A")), 2);
    EXPECT_EQ(v.TotalBultos(QStringLiteral("FC"), QStringLiteral("000900000002A")), 4);
    EXPECT_EQ(v.TotalBultos(QStringLiteral("FC"), QStringLiteral("000900000003A")), 0);
    // Unescaped, the quote would make the condition true for the whole table and the sum would not
    // be 0.
    EXPECT_EQ(v.TotalBultos(QStringLiteral("FC"), QStringLiteral("0009' OR '1'='1")), 0);
    EXPECT_EQ(v.TotalBultos(QStringLiteral("FC"), QStringLiteral("000100000101A")), 16);
}

TEST_F(Pendientes, LosKilosContraLaCapacidadEnRojoSiFaltaLugar)
{
    Documento(QStringLiteral("FC"), QStringLiteral("000900000001A"), QStringLiteral("300"), QStringLiteral("3"),
              QStringLiteral("1.5"), QStringLiteral("1000"));
    Documento(QStringLiteral("FC"), QStringLiteral("000900000002A"), QStringLiteral("450.5"), QStringLiteral("4"),
              QStringLiteral("2.25"), QStringLiteral("234.5"));
    frmReparto& v = Carga();
    Marcada(v.ListView1, QStringLiteral("FC"), QStringLiteral("000900000001A"));
    Marcada(v.ListView1, QStringLiteral("FC"), QStringLiteral("000900000002A"));
    // Neither this row, which is not ticked, nor the next, a ticked partial delivery, may count:
    // the expected number of documents is 2.
    Marcada(v.ListView1, QStringLiteral("FC"), QStringLiteral("000100000101A"), false);
    Marcada(v.ListView1, QStringLiteral("FC"), QStringLiteral("  > 000900000001A 1"));
    // The capacities are taken from the text of these labels, so they must be set before the
    // totals are computed.
    v.lblCapKG->setText(QStringLiteral("700"));
    v.lblCapM3->setText(QStringLiteral("18"));

    v.ObtenerSeleccionados(v.ListView1);

    EXPECT_EQ(v.LblCpteSeleccionados->text(), QStringLiteral("2"));
    // 300 + 450.5 = 750.5 kilos against a capacity of 700 leaves -50.5, and a negative difference
    // turns the background red. For volume, 18 - (1.5 + 2.25) = 14.25 stays black. Kilos show two
    // decimals and cubic metres three.
    EXPECT_EQ(v.LblKilosSeleccionados->text(), QStringLiteral("750,50"));
    EXPECT_EQ(v.LblBultosSeleccionados->text(), QStringLiteral("7"));
    EXPECT_EQ(v.LblM3Seleccionados->text(), QStringLiteral("3,750"));
    EXPECT_EQ(v.lbltotalimporte->text(), TextoImporte(QStringLiteral("1234,5")));
    EXPECT_EQ(v.lblDifKg->text(), QStringLiteral("-50,50"));
    EXPECT_EQ(Fondo(v.lblDifKg), kRojo);
    EXPECT_EQ(v.lblDifM3->text(), QStringLiteral("14,250"));
    EXPECT_EQ(Fondo(v.lblDifM3), kNegro);
}

TEST_F(Pendientes, SinMarcasLasDiferenciasSonLasCapacidades)
{
    frmReparto& v = Carga();
    v.CargarCPTE();
    // The capacity is read with a decimal comma and the difference is written with a thousands
    // point: "3500,00" becomes "3.500,00".
    v.lblCapKG->setText(QStringLiteral("3500,00"));
    v.lblCapM3->setText(QStringLiteral("18,00"));
    v.ObtenerSeleccionados(v.ListView1);
    for (QLabel* l : {v.LblCpteSeleccionados, v.LblBultosSeleccionados})
        EXPECT_EQ(l->text(), QStringLiteral("0")) << l->objectName().toStdString();
    EXPECT_EQ(v.LblKilosSeleccionados->text(), QStringLiteral("0,00"));
    EXPECT_EQ(v.LblM3Seleccionados->text(), QStringLiteral("0,000"));
    EXPECT_EQ(v.lbltotalimporte->text(), TextoImporte(QStringLiteral("0")));
    EXPECT_EQ(v.lblDifKg->text(), QStringLiteral("3.500,00"));
    EXPECT_EQ(v.lblDifM3->text(), QStringLiteral("18,000"));
    EXPECT_EQ(Fondo(v.lblDifKg), kNegro);
}

TEST_F(Pendientes, LosBultosSegunLaUnidadConfigurada)
{
    Documento(QStringLiteral("FC"), QStringLiteral("000900000001A"), QStringLiteral("10"), QStringLiteral("6"));
    struct Caso {
        const char* nombre;
        const char* ajuste;
        const char* bultos;
    };
    // An empty setting and a missing one differ: with the value blank no packages are counted,
    // while without the row the stored BL of 6 is used. The changes pile up on one database, so
    // the order matters: once the row is deleted, the UPDATE would find nothing to change.
    for (const Caso& c :
         {Caso{"guardada", "", "6"},
          Caso{"vacia", "UPDATE TA_CONFIGURACION SET VALOR = '' WHERE CLAVE = 'UNIDADDEMEDIDA_BL'", "0"},
          Caso{"sin_fila", "DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'UNIDADDEMEDIDA_BL'", "6"}}) {
        // The first case has an empty string here and runs on the setting as the demo holds it.
        if (*c.ajuste)
            base_->ejecuta(QLatin1String(c.ajuste));
        frmReparto& v = Carga();
        Marcada(v.ListView1, QStringLiteral("FC"), QStringLiteral("000900000001A"));
        v.ObtenerSeleccionados(v.ListView1);
        EXPECT_EQ(v.LblBultosSeleccionados->text(), QLatin1String(c.bultos)) << c.nombre;
    }
}

TEST_F(Pendientes, MilDocumentosMarcadosSumanComoUnaSolaConsulta)
{
    QString lote;
    // Kilos run from 1 to 7 in turn: 142 full rounds of 28 make 3976, and the last six documents
    // add 1 to 6, or 21, for 3997. The id is 0008, the index in eight digits and an A, as in
    // 000800000000A.
    for (int i = 0; i < 1000; ++i)
        lote += QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, IDPALM, IDREPARTO, KG, BL, M3, IMPORTE) "
                               "VALUES ('FC', '0008%1A', 'K001', 'NORTE', -1, %2, 1, 0.01, 10.25)\n")
                    .arg(i, 8, 10, QLatin1Char('0'))
                    .arg(1 + i % 7);
    base_->ejecuta(lote);
    frmReparto& v = Carga();
    for (int i = 0; i < 1000; ++i)
        Marcada(v.ListView1, QStringLiteral("FC"), QStringLiteral("0008%1A").arg(i, 8, 10, QLatin1Char('0')));
    // The first document again, in lower case. It must not count twice, so the expected number
    // stays at 1000 and not 1001.
    Marcada(v.ListView1, QStringLiteral("fc"), QStringLiteral("000800000000a"));

    v.ObtenerSeleccionados(v.ListView1);

    EXPECT_EQ(v.LblCpteSeleccionados->text(), QStringLiteral("1000"));
    // Checks the stored data first, so that a wrong total afterwards points to the window and not
    // to the batch of inserts.
    ASSERT_EQ(base_->valor(QStringLiteral("SELECT SUM(KG) FROM V_MV_CPTE WHERE IDCOMPROBANTE LIKE '0008%'")).toString(),
              QStringLiteral("3997"));
    EXPECT_EQ(v.LblKilosSeleccionados->text(), QStringLiteral("3.997,00"));
    EXPECT_EQ(v.LblBultosSeleccionados->text(), QStringLiteral("1000"));
    EXPECT_EQ(v.LblM3Seleccionados->text(), QStringLiteral("10,000"));
    EXPECT_EQ(v.lbltotalimporte->text(), TextoImporte(QStringLiteral("10250")));
}

TEST_F(Pendientes, UnaMarcaDelOperadorRecuentaYUnaDelCodigoNo)
{
    frmReparto& v = Carga();
    v.CargarCPTE();
    ElementoLista fila = FilaDe(v.ListView1, QStringLiteral("000100000101A"));
    ASSERT_TRUE(fila.valido());

    fila.setChecked(true);
    // The label is still empty, not "0": nothing has computed the totals yet, and a tick set from
    // code does not start it.
    EXPECT_EQ(v.LblCpteSeleccionados->text(), QString());

    // Writing the check state through the model stands for the operator's click. Index() counts
    // from 1 and model rows from 0, hence the subtraction. The row was already ticked, and the
    // recount happens all the same.
    const QModelIndex celda = v.ListView1->model()->index(int(fila.Index() - 1), 0);
    ASSERT_TRUE(v.ListView1->model()->setData(celda, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(v.LblCpteSeleccionados->text(), QStringLiteral("1"));
    EXPECT_EQ(v.LblKilosSeleccionados->text(), QStringLiteral("320,00"));
}

TEST_F(Pendientes, ElBotonCargaYDevuelveElFocoAlNumero)
{
    frmReparto& v = Carga();
    // click() does nothing on a disabled button, so this also needs Carga() to leave it enabled.
    // Afterwards the button and the four scan fields must be usable again.
    v.CmdCargarCptes->click();
    EXPECT_EQ(v.ListView1->ListItems().Count(), 39);
    EXPECT_TRUE(v.CmdCargarCptes->isEnabled());
    for (const char* busqueda : {"BTC", "BSUCURSAL", "BNUMERO", "BLETRA"})
        EXPECT_TRUE(Campo(busqueda)->isEnabled()) << busqueda;
}

TEST_F(Pendientes, LaFilaDelFormatoViejoDeLaSegundaLista)
{
    base_->ejecuta(QStringLiteral(
        "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Cantidad) VALUES ('FC', '000900000001A', '1001', 12)"));
    frmReparto& v = Carga();
    // The recordset is built from constants under the column names CargarList2() reads, so the row
    // needs no stored document; only its packages come from the table filled above.
    ado::Recordset rs = base_->conexion().Execute(QStringLiteral(
        "SELECT 7 AS id, 'FC' AS TC, '000900000001A' AS IdComprobante, '01/03/2024' AS fecha, 'A001' AS Cuenta, "
        "'ALMACEN' AS Nombre, 1234.5 AS Importe, 'CALLE 1' AS Domicilio, 'LUGAR' AS Localidad, '   1' AS IdVendedor, "
        "'02/03/2024' AS FechaEstInicio, '   1' AS Deposito, '   1' AS Unegocio_Destino"));
    v.CargarList2(rs);
    ASSERT_EQ(v.ListView2->ListItems().Count(), 1);
    ElementoLista fila = v.ListView2->ListItems(1);
    // The key is the letter A followed by the id, since VB's ListView does not accept a key made
    // only of digits.
    EXPECT_EQ(fila.Key(), QStringLiteral("A7"));
    EXPECT_EQ(fila.Text(), QStringLiteral("FC"));
    // Cells sit one place to the left of the search's layout: the type is the row's own text and
    // the id is cell 1. Documentos() and FilaDe() read cells 1 and 2 and so do not fit these rows.
    EXPECT_EQ(fila.SubItems(1), QStringLiteral("000900000001A"));
    EXPECT_EQ(fila.SubItems(5), gFunciones->AlinearDerecha(FmtMoneda(QStringLiteral("1234,5"), kDecimalesConfig, false), 12));
    // The packages, right-aligned to twelve characters like the amount: ten spaces and "12".
    EXPECT_EQ(fila.SubItems(6), QStringLiteral("          12"));
    EXPECT_EQ(fila.SubItems(12), QStringLiteral("   1"));
}

TEST_F(Pendientes, UnaConsultaQueFallaAvisaComoCargarClientesYDejaElBotonHabilitado)
{
    frmReparto& v = Carga();
    base_->ejecuta(QStringLiteral("DROP TABLE VE_CPTES_SALDOS_TODOS"));
    // The data layer's dialog, answered Abort, then the search's own, answered Ignore.
    mensajes.responde(vb::vbAbort);
    mensajes.responde(vb::vbIgnore);
    // Disabled by hand so that finding it enabled at the end proves the search restores it even
    // when its query fails.
    v.CmdCargarCptes->setEnabled(false);

    v.CargarCPTE();

    // One failure gives two messages in a fixed order: the data layer's first, then the search's
    // own.
    ASSERT_EQ(mensajes.mensajes().size(), 2);
    EXPECT_TRUE(mensajes.mensajes()[0].titulo.contains(QStringLiteral("AbrirRecordset")));
    EXPECT_TRUE(mensajes.mensajes()[1].titulo.contains(QStringLiteral(" - Cargar Clientes Aviso al operador!!! - 2 ")))
        << mensajes.mensajes()[1].titulo.toStdString();
    EXPECT_EQ(v.ListView1->ListItems().Count(), 0);
    EXPECT_TRUE(v.CmdCargarCptes->isEnabled());
    EXPECT_EQ(Campo("FechaEntrega")->text(), Hoy());
}

TEST_F(Pendientes, SinVendedoresLaListaSoloPierdeSuSeleccion)
{
    frmReparto& v = Carga();
    base_->ejecuta(QStringLiteral("DELETE FROM V_TA_VENDEDORES"));
    // A selection made beforehand, so its loss can be seen. With the table empty,
    // CargarVendedores() keeps the three old entries and only clears what was selected.
    v.lstVendedores->item(1)->setSelected(true);
    v.CargarVendedores();
    EXPECT_EQ(v.lstVendedores->count(), 3);
    EXPECT_TRUE(v.lstVendedores->selectedItems().isEmpty());

    // Without the table the query itself fails, which, unlike an empty result, is reported: once
    // by the data layer and once by the loading of the list. Each message needs its own reply
    // queued.
    base_->ejecuta(QStringLiteral("DROP TABLE V_TA_VENDEDORES"));
    mensajes.responde(vb::vbAbort);
    mensajes.responde(vb::vbAbort);
    v.CargarVendedores();
    ASSERT_EQ(mensajes.mensajes().size(), 2);
    EXPECT_TRUE(mensajes.mensajes()[1].titulo.contains(QStringLiteral(" - AsignarDatos Aviso al operador!!! - 2 ")))
        << mensajes.mensajes()[1].titulo.toStdString();
}
