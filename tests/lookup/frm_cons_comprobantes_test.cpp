/*
 * Drives the document picker window, FrmConsComprobantes, against an embedded database and checks
 * the rows it lists, the values it hands back and the SQL it sends. A test stores its documents
 * and settings first, then gives the window a mode and a filter, loads it, and searches, accepts
 * or cancels. Errors surface as dialogs that a scripted message object records and answers, so the
 * answers are queued before the query runs. Fixtures built on Picker add parameter tables or a
 * 30-document fill to interrupt; two others start from the demo company or from a database object
 * that fails once.
 */
#include "entorno_picker.h"

#include "lookup/frm_cons_comprobantes.h"
#include "platform/vexanor/cls_sistema.h"

#include <QApplication>
#include <QFontInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

class Picker : public EntornoPicker {
protected:
    // A window on a mode, loaded as showing it would load it.
    std::unique_ptr<FrmConsComprobantes> Abre(const QString& modo, const QString& filtro = {})
    {
        // Mode and filter go in before Form_Load because loading runs the query with them. The
        // window is not shown, so tests that need focus, visibility or closing call show()
        // themselves.
        auto v = std::make_unique<FrmConsComprobantes>();
        v->setTC(modo);
        v->Filtro = filtro;
        v->NroComprobante.clear();
        v->Form_Load();
        return v;
    }
    static QStringList Columna(const FrmConsComprobantes& v, int columna)
    {
        // Rows and columns of Texto count from 1, while the Qt indexes used elsewhere in these
        // tests count from 0: Texto(1, 2) is the cell at index(0, 1).
        QStringList textos;
        for (int i = 1; i <= v.Modelo->Cantidad(); ++i)
            textos.append(v.Modelo->Texto(i, columna));
        return textos;
    }
    static QStringList Fila(const FrmConsComprobantes& v, int fila)
    {
        QStringList textos;
        for (int c = 1; c <= v.Modelo->columnCount(); ++c)
            textos.append(v.Modelo->Texto(fila, c));
        return textos;
    }
    // Computed at run time because the helpers store GETDATE() unless told otherwise; the default
    // pattern is the one the list uses for a plain date.
    static QString Hoy(const char* patron = "dd/MM/yy") { return QDate::currentDate().toString(patron); }
};

// --- The window ----------------------------------------------------------------

TEST_F(Picker, VentanaYControles)
{
    FrmConsComprobantes v;
    EXPECT_EQ(v.windowTitle(), "Consulta de Comprobantes");
    EXPECT_EQ(v.size(), QSize(776, 348));
    // Twips are 15 to the pixel here: 776 pixels wide gives 776 * 15 = 11640.
    EXPECT_EQ(v.AnchoTwips(), 11640);
    struct Control {
        const char* nombre;
        QRect lugar;
    };
    // Controls are looked up by object name, so renaming one in the window breaks this test even
    // if the layout stays. The rectangles are in pixels: x, y, width, height.
    for (const Control& c : {Control{"TxtNombre", {8, 8, 241, 19}}, Control{"TxtNumero", {256, 8, 233, 19}},
                             Control{"CmdBuscar", {496, 8, 105, 17}}, Control{"ListView1", {0, 32, 769, 273}},
                             Control{"CmdAceptar", {232, 310, 137, 33}}, Control{"CmdCancelar", {408, 310, 137, 33}}}) {
        auto* w = v.findChild<QWidget*>(c.nombre);
        ASSERT_NE(w, nullptr) << c.nombre;
        EXPECT_EQ(w->geometry(), c.lugar) << c.nombre;
    }
    EXPECT_EQ(v.TxtNombre->text(), "Buscar por nombre...");
    EXPECT_EQ(v.TxtNombre->toolTip(), "Ingrese parte del nombre buscado");
    EXPECT_EQ(v.TxtNumero->text(), "Buscar por Numero...");
    EXPECT_EQ(v.TxtNumero->toolTip(), "Ingrese parte del numero buscado");
    EXPECT_EQ(v.CmdBuscar->text(), "&Buscar");
    EXPECT_EQ(v.CmdAceptar->text(), "&Aceptar");
    EXPECT_EQ(v.CmdCancelar->text(), "&Cancelar");
    // A default or auto-default button in a QDialog would be clicked by Enter, which would compete
    // with the search boxes, where Enter only moves the focus on.
    for (QPushButton* b : {v.CmdBuscar, v.CmdAceptar, v.CmdCancelar})
        EXPECT_FALSE(b->isDefault() || b->autoDefault()) << b->objectName().toStdString();
    EXPECT_EQ(v.ListView1->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(Picker, MostrarCargaAntesDeVerseYAceptaLaFilaElegida)
{
    Venta("FC", "000100000101A", "A001", "ALMACEN", "100");
    Venta("FC", "000100000102A", "K001", "KIOSCO", "200", Dias(1));
    FrmConsComprobantes v;
    v.setTC("FC");
    v.Filtro = "";
    // Starts at -1 so that a callback that never ran is told apart from one that found an empty
    // list.
    int filasAlMostrar = -1;
    // Mostrar blocks until the window is closed, so the test acts from a queued call that runs
    // inside its event loop. Until the window is visible and the fill has ended, the call queues
    // itself again; without that it could act on a half-loaded list.
    std::function<void()> cuandoSeVea = [&] {
        if (!v.isVisible() || v.Llenando()) {
            QMetaObject::invokeMethod(&v, cuandoSeVea, Qt::QueuedConnection);
            return;
        }
        filasAlMostrar = v.Modelo->Cantidad();
        // Row 2 is the invoice dated a day earlier, as this list shows the newest date first. The
        // expected number 000100000102A therefore proves that the selected row is returned and not
        // simply the first.
        v.SeleccionaFila(2);
        v.CmdAceptar->click();
    };
    QMetaObject::invokeMethod(&v, cuandoSeVea, Qt::QueuedConnection);
    EXPECT_EQ(v.Mostrar(), QDialog::Accepted);
    EXPECT_EQ(filasAlMostrar, 2);
    EXPECT_EQ(v.NroComprobante, "000100000102A");
    // The document was stored without a complement, and accepting hands back "0" for it, not an
    // empty text.
    EXPECT_EQ(v.IdComplemento, "0");
    EXPECT_EQ(v.TC(), "FC");
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(v.Modelo->Cantidad(), 0);  // the list is emptied on closing
}

TEST_F(Picker, EscNoCierraYLasFilasNoSeEditan)
{
    Venta("FC", "000100000101A", "A001", "ALMACEN", "100");
    auto v = Abre("FC");
    v->show();
    // A plain QDialog rejects itself on Esc. The event is sent straight to the window, with no
    // dependence on which control has the focus, to show that this one stays open.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(v.get(), &esc);
    EXPECT_TRUE(v->isVisible());
    EXPECT_FALSE(v->Modelo->flags(v->Modelo->index(0, 0)) & Qt::ItemIsEditable);
    // Checks the model itself and not just the view's edit triggers: index(0, 1) is the number
    // cell read back below as Texto(1, 2), and it must keep its value.
    EXPECT_FALSE(v->Modelo->setData(v->Modelo->index(0, 1), "OTRO", Qt::EditRole));
    EXPECT_EQ(v->Modelo->Texto(1, 2), "000100000101A");
    v->CmdCancelar_Click();
}

TEST_F(Picker, CajasDeBusqueda)
{
    FrmConsComprobantes v;
    v.TxtNombre->setText("  PEREZ  ");
    v.TxtNombre_GotFocus();
    EXPECT_EQ(v.TxtNombre->selectionStart(), 0);
    EXPECT_EQ(v.TxtNombre->selectedText(), "  PER");  // as many characters as the trimmed text has
    v.TxtNumero_GotFocus();
    EXPECT_EQ(v.TxtNumero->selectedText(), "Buscar por Numero...");
    v.show();
    // hasFocus() is true only inside the active window, so without this step the focus checks
    // below could fail although the handlers moved the focus correctly.
    QApplication::setActiveWindow(&v);
    v.TxtNombre->setFocus();
    // 13 is the Enter key. It walks the focus from the name box to the number box and then to the
    // search button, without starting a search by itself.
    v.TxtNombre_KeyPress(13);
    EXPECT_TRUE(v.TxtNumero->hasFocus());
    v.TxtNumero_KeyPress(13);
    EXPECT_TRUE(v.CmdBuscar->hasFocus());
    v.CmdCancelar_Click();
}

// --- Statements on the embedded database -------------------------------------

struct CasoBase {
    // Also becomes the test's name in the generated suite, so it must be unique and made of
    // letters, digits or underscores.
    const char* nombre;
    // Document type, optionally followed by a slash and a variant, as in "RM/PENDIENTES".
    const char* modo;
    // An SQL condition, with or without a leading WHERE; empty for none.
    const char* filtro;
    // An empty search text means that the box keeps the hint it starts with, not that it is
    // blanked.
    const char* buscaNombre;
    const char* buscaNumero;
    const char* ajustes;  // "CLAVE=VALOR;..." set before the query
};

// Rows sharing a mode differ in the inputs that can change the statement: filter, search texts and
// settings. "RM/PENDIENTES" appears four times, with and without a filter and with and without
// UsaRemitoContado. Some values are untidy on purpose of the case, such as " si " with blanks or a
// filter starting with "where". A new branch in the query deserves a row here.
const CasoBase kCasosBase[] = {
    {"RemitosCompraPendientes", "RM/PENDIENTES_COMPRAS", "", "", "", ""},
    {"RemitosCompraPendientesConFiltro", "RM/PENDIENTES_COMPRAS", "CUENTA = '2001'", "A", "", ""},
    {"RemitosContado", "RM/PENDIENTES", "CUENTA = 'A001'", "", "1", "UsaRemitoContado=SI"},
    {"RemitosConFiltro", "RM/PENDIENTES", "CUENTA = 'A001'", "ALMACEN", "", ""},
    {"RemitosContadoSinParcial", "RM/PENDIENTES", "", "ALMACEN", "", "UsaRemitoContado=SI"},
    {"RemitosPendientes", "RM/PENDIENTES", "", "ALMACEN", "", ""},
    {"Terceros", "T3", "", "", "", ""},
    {"AsientosConFiltro", "NCPE", "CUENTA = '2001'", "", "", ""},
    {"Asientos", "NDPR", "", "", "", ""},
    {"ComprasConFiltro", "FCC", "CUENTA = '2001'", "", "45", ""},
    {"Compras", "LNDC", "", "DISTRI", "", ""},
    {"OrdenesPendientes", "OT/PENDIENTES", "", "", "", ""},
    {"OrdenesConFiltro", "OT", "CUENTA = 'A001'", "", "", ""},
    {"Ordenes", "OT", "", "X", "", ""},
    {"PedidosPreparadosConFiltro", "NP/PENDIENTES", "CUENTA = 'A001'", "", "", "FacturaNPPreparadas= si "},
    {"PedidosPreparados", "NP/PENDIENTES", "", "ALMACEN", "", "FacturaNPPreparadas=SI"},
    {"PedidosConFiltro", "NP/PENDIENTES", "CUENTA = 'A001'", "", "", ""},
    {"PedidosPendientes", "NP/PENDIENTES", "", "", "3", ""},
    {"PresupuestosConFiltro", "PR/PENDIENTES", "CUENTA = 'A001'", "", "", "VigenciaPresupuestos=30"},
    {"PresupuestosAprobadosConFiltro", "PR/PENDIENTES", "CUENTA = 'A001'", "", "", "NPSinAprobar=no"},
    {"Presupuestos", "PR/PENDIENTES", "", "A", "", "VigenciaPresupuestos=30"},
    {"PresupuestosAprobados", "PR/PENDIENTES", "", "", "", "NPSinAprobar=NO"},
    {"OrdenesCompra", "OC", "where CUENTA = '2001'", "DISTRI", "", ""},
    {"FacturasProveedor", "FP/PENDIENTES", "CUENTA = 'A001'", "", "1", ""},
    {"Transporte", "RM/TRANSPORTE", "WHERE CUENTA = 'A001'", "", "", ""},
    {"PedidosPreparadosTodos", "NP", "CUENTA = 'A001'", "", "", "FacturaNPPreparadas=SI"},
    {"RemitosTodosConFiltro", "RM", "CUENTA = 'A001'", "", "", ""},
    {"FacturasConFiltro", "FC", "CUENTA = 'A001'", "", "", ""},
    {"RemitosTodos", "RM", "", "ALMACEN", "", ""},
    {"PedidosPreparadosSinFiltro", "NP", "", "", "", "FacturaNPPreparadas=SI"},
    {"Facturas", "FC", "", "O'HIGGINS", "", ""},
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as
// CasoBase; otherwise a failure would print the struct's raw bytes.
void PrintTo(const CasoBase& c, std::ostream* os) { *os << c.nombre; }

class SentenciaEnLaBase : public Picker, public ::testing::WithParamInterface<CasoBase> {};

TEST_P(SentenciaEnLaBase, CorreSinErrores)
{
    // Each pair is cut at its first "=", so a value keeps its blanks and may hold further equal
    // signs: "FacturaNPPreparadas= si " gives the value " si ". A case with empty settings skips
    // the loop altogether.
    const CasoBase& c = GetParam();
    for (const QString& par : QString::fromUtf8(c.ajustes).split(';', Qt::SkipEmptyParts))
        Ajuste(par.section('=', 0, 0), par.section('=', 1));
    Venta("RM", "000100000201R", "A001", "ALMACEN", "10");
    FrmConsComprobantes v;
    v.setTC(c.modo);
    v.Filtro = c.filtro;
    // Tests the first character, so an empty string leaves the hint in the box, which the query
    // must not take for a search.
    if (*c.buscaNombre)
        v.TxtNombre->setText(c.buscaNombre);
    if (*c.buscaNumero)
        v.TxtNumero->setText(c.buscaNumero);
    // Called directly, without Form_Load, as this test is only about the statement being accepted
    // by the database.
    v.ConsultaCptes();
    // A statement the database rejects would raise a dialog, so an empty record of messages shows
    // that it ran. The statement is printed on failure because the case's name alone does not
    // reveal the SQL.
    EXPECT_TRUE(mensajes_.mensajes().isEmpty()) << v.UltimaSentencia().toStdString();
    // Needed beside the check above: a mode that built no statement would raise no message either.
    EXPECT_FALSE(v.UltimaSentencia().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Modos, SentenciaEnLaBase, ::testing::ValuesIn(kCasosBase),
                         [](const ::testing::TestParamInfo<CasoBase>& caso) { return std::string(caso.param.nombre); });

TEST_F(Picker, SentenciaRechazadaDejaLaListaVacia)
{
    // The invoice would be listed by a valid query, so the empty list at the end comes from the
    // rejected filter and not from a lack of documents.
    Venta("FC", "000100000101A", "A001", "ALMACEN", "100");
    mensajes_.responde(vb::vbIgnore);  // the data layer's own dialog
    mensajes_.responde(vb::vbIgnore);  // reading the closed result set
    // The filter names a column that does not exist, which makes the database refuse the
    // statement. Both answers are already queued, because the dialogs come up while Form_Load is
    // still running inside Abre.
    auto v = Abre("FC", "NO_EXISTE = 1");
    ASSERT_EQ(mensajes_.mensajes().size(), 2);
    EXPECT_TRUE(mensajes_.mensajes()[0].titulo.contains("AbrirRecordset")) << mensajes_.mensajes()[0].titulo.toStdString();
    EXPECT_TRUE(mensajes_.mensajes()[1].titulo.contains(" - ConsultarCptes Aviso al operador!!! - 5 "))
        << mensajes_.mensajes()[1].titulo.toStdString();
    EXPECT_EQ(v->Modelo->Cantidad(), 0);
    // The six headings are in place even though the query failed; only the rows are missing.
    EXPECT_EQ(v->Modelo->Encabezados().size(), 6);
}

// --- Rows --------------------------------------------------------------------

TEST_F(Picker, FilaGeneralDeFacturaConComentarioResaltado)
{
    // The first invoice carries a recording time, which replaces the plain date in its first cell;
    // the second has none and shows FECHA as dd/MM/yy.
    Venta("FC", "000100000101A", "A001", "ALMACEN", "1250.5", "GETDATE()", ", IDCOMPLEMENTO, FechaHora_Grabacion, COMENTARIOS",
          ", 2, '2026-03-15 10:20:30', 'URGENTE'");
    // This one fills OBSERVACIONES instead of COMENTARIOS, and both end up in the Referencia
    // column.
    Venta("FC", "000100000102A", "A001", "ALMACEN", "80", Dias(1), ", OBSERVACIONES", ", 'POR LA TARDE'");
    // The part after the slash picks a variant and is dropped from TC(), which returns just "FC".
    auto v = Abre("FC/ANTICIPOS");
    EXPECT_EQ(v->TC(), "FC");
    EXPECT_EQ(v->Modelo->Encabezados(),
              QStringList({"FECHA", "COMPROBANTE", "ID", "NOMBRE", "Referencia", "IMPORTE"}));
    ASSERT_EQ(v->Modelo->Cantidad(), 2);
    EXPECT_EQ(Fila(*v, 1), QStringList({"15/03/2026 10:20:30", "000100000101A", "2", "ALMACEN", "URGENTE", "1250,5"}));
    EXPECT_EQ(Fila(*v, 2), QStringList({QDate::currentDate().addDays(-1).toString("dd/MM/yy"), "000100000102A", "0", "ALMACEN", "POR LA TARDE", "80"}));
    const auto* comentario = v->Modelo->CeldaEn(1, 5);
    EXPECT_TRUE(comentario->negrita);
    // The colour number holds red in its lowest byte: 33023 is 128 * 256 + 255, so red 255, green
    // 128, blue 0, the QColor expected from the model's foreground role.
    EXPECT_EQ(comentario->color, 33023);
    EXPECT_EQ(v->Modelo->data(v->Modelo->index(0, 4), Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 128, 0));
    EXPECT_FALSE(v->Modelo->CeldaEn(1, 4)->negrita);
}

TEST_F(Picker, FilasGeneralesPorTipo)
{
    // One document per type in the same database, so row 1 of each window also shows that the mode
    // keeps the other types out.
    Venta("RM", "000100000201R", "A001", "ALMACEN", "0", "GETDATE()", ", COMENTARIOS", ", 'FRAGIL'");
    Venta("ND", "000100000301A", "A001", "ALMACEN", "15", "GETDATE()", ", COMENTARIOS", ", 'NO SE VE'");
    Venta("XX", "000100000401A", "A001", "ALMACEN", "15", "GETDATE()", ", IDCOMPLEMENTO", ", 3");
    auto rm = Abre("RM");
    EXPECT_EQ(Fila(*rm, 1), QStringList({Hoy(), "000100000201R", "", "ALMACEN", "FRAGIL", "0"}));
    // The comment is shown for delivery notes, but without the bold that invoices give it.
    EXPECT_FALSE(rm->Modelo->CeldaEn(1, 5)->negrita);
    auto nd = Abre("ND");
    // The stored comment stays out of the row: for this type the Referencia cell is empty.
    EXPECT_EQ(Fila(*nd, 1), QStringList({Hoy(), "000100000301A", "", "ALMACEN", "", "15"}));
    // A type with no layout of its own falls back to general headings, with CUENTA and CONCEPTO
    // where invoices have ID and Referencia.
    auto otro = Abre("XX");
    EXPECT_EQ(otro->Modelo->Encabezados(),
              QStringList({"FECHA", "COMPROBANTE", "CUENTA", "NOMBRE", "CONCEPTO", "IMPORTE"}));
    EXPECT_EQ(Fila(*otro, 1), QStringList({Hoy(), "000100000401A", "", "ALMACEN", "", "15"}));
}

TEST_F(Picker, CampoQueLaSentenciaNoTraeDejaSuCeldaVaciaEnSilencio)
{
    // The cash delivery-note list reads no record time and no comment.
    Ajuste("UsaRemitoContado", "SI");
    // Both values are stored so that their absence from the row can only come from the statement.
    // The date cell then falls back to FECHA, the comment cell stays empty, and the missing fields
    // raise no dialog.
    Venta("RM", "000100000201R", "A001", "ALMACEN", "10", "GETDATE()", ", FechaHora_Grabacion, COMENTARIOS",
          ", '2026-03-15 10:20:30', 'FRAGIL'");
    auto v = Abre("RM/PENDIENTES");
    EXPECT_TRUE(mensajes_.mensajes().isEmpty());
    EXPECT_EQ(Fila(*v, 1), QStringList({Hoy(), "000100000201R", "", "ALMACEN", "", "10"}));
}

TEST_F(Picker, FilasDeComprasAsientosYPresupuestos)
{
    // Gives supplier 2001 a name that differs from the one in the purchase document, which reveals
    // the source of each list's name: the document for FCC, this table for NCPE, whose entry holds
    // only an account.
    base_->ejecuta("INSERT INTO VT_PROVEEDORES (Codigo, RAZON_SOCIAL) VALUES ('2001', 'DISTRIBUIDORA DEL SUR')");
    Compra("FCC", "000300004512A", "2001", "DISTRIBUIDORA", "420000");
    // The listed number is joined from three fields: branch 0001, number 00000007 and letter A
    // make 000100000007A.
    base_->ejecuta("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Fecha, Cuenta, Secuencia, Detalle, Importe) "
                   "VALUES ('NCPE', '0001', '00000007', 'A', GETDATE(), '2001', 1, 'BONIFICACION', 500)");
    Venta("PR", "000100000401X", "M001", "MINIMERCADO", "87400", "GETDATE()", ", COMENTARIOS", ", 'MENSUAL'");

    auto fcc = Abre("FCC");
    EXPECT_EQ(Fila(*fcc, 1), QStringList({Hoy(), "000300004512A", "2001", "DISTRIBUIDORA", "", "420000"}));
    fcc->SeleccionaFila(1);
    // Marker values show which outputs accepting writes in this mode: Proveedor is replaced by the
    // account, while IdComplemento keeps what the caller had.
    fcc->Proveedor = "antes";
    fcc->IdComplemento = "antes";
    fcc->CmdAceptar_Click();
    EXPECT_EQ(fcc->NroComprobante, "000300004512A");
    EXPECT_EQ(fcc->Proveedor, "2001");
    EXPECT_EQ(fcc->IdComplemento, "antes");

    auto ncpe = Abre("NCPE");
    EXPECT_EQ(Fila(*ncpe, 1),
              QStringList({Hoy(), "000100000007A", "2001", "DISTRIBUIDORA DEL SUR", "BONIFICACION", "500"}));

    auto pr = Abre("PR");
    // Quotations put NOMBRE before ID, the reverse of invoices, so code reading a cell by its
    // column number must take the mode into account.
    EXPECT_EQ(pr->Modelo->Encabezados(), QStringList({"FECHA", "COMPROBANTE", "NOMBRE", "ID", "Referencia", "IMPORTE"}));
    EXPECT_EQ(Fila(*pr, 1), QStringList({Hoy(), "000100000401X", "MINIMERCADO", "", "MENSUAL", "87400"}));
    pr->SeleccionaFila(1);
    pr->CmdAceptar_Click();
    EXPECT_EQ(pr->NroComprobante, "000100000401X");
    // The ID cell is empty in the list, yet the value handed back is "0".
    EXPECT_EQ(pr->IdComplemento, "0");
}

TEST_F(Picker, TercerosDevuelvenSuIdYComplementoCero)
{
    base_->ejecuta("INSERT INTO V_MV_CPTETERCEROS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, FECHAENVIADO) "
                   "VALUES ('FC', '000100000101A', 0, GETDATE(), '2026-03-15 08:00:00')");
    base_->ejecuta("INSERT INTO V_MV_CPTETERCEROS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA) "
                   "VALUES ('FC', '000100000102A', 1, GETDATE())");
    // The filter matches neither document, and both are still listed: this mode does not apply it.
    auto v = Abre("T3", "CUENTA = 'NO SE USA'");
    EXPECT_EQ(v->Modelo->Encabezados(), QStringList({"Nº Int.", "FECHA", "COMPROBANTE", "ID", "FH Envio", "FH Recep"}));
    ASSERT_EQ(v->Modelo->Cantidad(), 2);
    // The first column is the record's own number, 2 for the second one inserted into the fresh
    // table.
    EXPECT_EQ(Fila(*v, 2), QStringList({"2", Hoy(), "000100000102A", "1", "", ""}));
    EXPECT_EQ(v->Modelo->Texto(1, 5), "15/03/2026 08:00:00");
    v->SeleccionaFila(2);
    // A double click accepts the row. What comes back is the record number "2", not the document
    // number in column 3, and the complement is "0" although this row holds 1.
    v->ListView1_DblClick();
    EXPECT_EQ(v->NroComprobante, "2");
    EXPECT_EQ(v->IdComplemento, "0");
}

TEST_F(Picker, OrdenesDeCompraMarcadasEnElOrdenDeLaLista)
{
    // Four orders with the same date, listed by descending number: 54, 53, 52, 51.
    for (const char* n : {"000100000051X", "000100000052X", "000100000053X", "000100000054X"})
        Compra("OC", n, "2001", "DISTRIBUIDORA", "1000", ", COMENTARIOS", ", 'DEPOSITO'");
    // Not approved, and of another supplier. The filter hides it in the first window; in the
    // unfiltered one below it is absent as well, or row 2 there would be 54 instead of 53.
    Compra("OC", "000100000055X", "2002", "LACTEOS", "1000", ", APROBADO", ", 0");
    // Links a reception to order 52 through the origin fields, which fills the last column of row
    // 3 and leaves the other orders' cells empty.
    base_->ejecuta("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, Secuencia, TC_ORIGEN, IDCOMPROBANTE_ORIGEN) "
                   "VALUES ('IR', '000100000012X', 1, 'OC', '000100000052X')");
    auto v = Abre("OC", "where CUENTA = '2001'");
    // The leading "where" is removed from the caller's filter, and the property itself keeps the
    // shortened text.
    EXPECT_EQ(v->Filtro, "CUENTA = '2001'");
    EXPECT_TRUE(v->Modelo->Casillas());
    EXPECT_EQ(v->Modelo->Encabezados(),
              QStringList({"FECHA", "PROVEEDOR", "COMPROBANTE", "IMPORTE", "COMENTARIOS", "Inf. Recepción"}));
    ASSERT_EQ(Columna(*v, 3), QStringList({"000100000054X", "000100000053X", "000100000052X", "000100000051X"}));
    EXPECT_EQ(Fila(*v, 3), QStringList({Hoy(), "2001 DISTRIBUIDORA", "000100000052X", "1000", "DEPOSITO", "000100000012X"}));
    EXPECT_EQ(v->Modelo->Texto(1, 6), "");

    // Ticked by the operator, through the view's model.
    for (int fila : {4, 1, 3})
        v->Modelo->setData(v->Modelo->index(fila - 1, 0), Qt::Checked, Qt::CheckStateRole);
    // Row 2 is selected but not ticked. Ticks win over the selection, so order 53 is left out, and
    // the numbers are joined in list order (rows 1, 3, 4) although they were ticked as 4, 1, 3.
    v->SeleccionaFila(2);
    v->CmdAceptar_Click();
    EXPECT_EQ(v->NroComprobante, "000100000054X,000100000052X,000100000051X");
    EXPECT_EQ(v->IdComplemento, "0");

    // With nothing ticked, accepting falls back to the selected row.
    auto sinMarcas = Abre("OC");
    sinMarcas->SeleccionaFila(2);
    sinMarcas->CmdAceptar_Click();
    EXPECT_EQ(sinMarcas->NroComprobante, "000100000053X");
}

TEST_F(Picker, AceptarSinFilaElegidaOCancelarNoDevuelvenNada)
{
    Venta("FC", "000100000101A", "A001", "ALMACEN", "100");
    // No credit note was stored, so this accepts on an empty list.
    auto vacia = Abre("NC");
    vacia->CmdAceptar_Click();
    EXPECT_EQ(vacia->NroComprobante, "");

    auto sinFila = Abre("FC");
    // A leftover value, to show that accepting without a selected row clears the number instead of
    // keeping the old one.
    sinFila->NroComprobante = "X";
    sinFila->CmdAceptar_Click();
    EXPECT_EQ(sinFila->NroComprobante, "");

    auto cancelada = Abre("FC");
    cancelada->IdComplemento = "5";
    cancelada->Proveedor = "P";
    // A row is selected before cancelling, so the empty number shows that the choice is discarded.
    // Cancelling touches only the number; complement and supplier keep the caller's values.
    cancelada->SeleccionaFila(1);
    cancelada->CmdCancelar_Click();
    EXPECT_EQ(cancelada->result(), QDialog::Rejected);
    EXPECT_EQ(cancelada->NroComprobante, "");
    EXPECT_EQ(cancelada->IdComplemento, "5");
    EXPECT_EQ(cancelada->Proveedor, "P");
}

TEST_F(Picker, TransporteDevuelveComprobanteYComplemento)
{
    // This insert and the next are two stock lines, Secuencia 1 and 2, of the same delivery note,
    // which must appear as a single row.
    base_->ejecuta("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Secuencia, FECHA, CUENTAPROVEEDOR, IDVIAJE, "
                   "Revisado) VALUES ('RM', '000100000201R', 1, 1, '2026-03-15', 'A001', 'TTE', 0)");
    base_->ejecuta("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Secuencia, FECHA, CUENTAPROVEEDOR, IDVIAJE, "
                   "Revisado) VALUES ('RM', '000100000201R', 1, 2, '2026-03-15', 'A001', 'TTE', 0)");
    // Has Revisado set to 1 and is not listed, even though an invoice is applied to it just as to
    // the first note.
    base_->ejecuta("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, Secuencia, FECHA, IDVIAJE, Revisado) "
                   "VALUES ('RM', '000100000202R', 1, GETDATE(), 'TTE', 1)");
    base_->ejecuta("INSERT INTO MV_APLICACION (TC, TCO_ORIGEN, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN) "
                   "VALUES ('FC', 'RM', '000100000101A', '000100000201R')");
    base_->ejecuta("INSERT INTO MV_APLICACION (TC, TCO_ORIGEN, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN) "
                   "VALUES ('FC', 'RM', '000100000102A', '000100000202R')");
    auto v = Abre("RM/TRANSPORTE");
    EXPECT_TRUE(v->Transporte());
    EXPECT_EQ(v->TC(), "RM");
    EXPECT_EQ(v->Modelo->Encabezados(), QStringList({"ID", "COMPROBANTE", "COMPLEMENTO", "FECHA", "CUENTA"}));
    ASSERT_EQ(v->Modelo->Cantidad(), 1);
    EXPECT_EQ(Fila(*v, 1), QStringList({"", "000100000201R", "1", "15/03/26", "A001"}));
    v->SeleccionaFila(1);
    v->CmdAceptar_Click();
    // Number and complement come from columns 2 and 3 here; the ID cell, first in this layout, is
    // empty.
    EXPECT_EQ(v->NroComprobante, "000100000201R");
    EXPECT_EQ(v->IdComplemento, "1");
}

// --- Pending lists and searches ----------------------------------------------

TEST_F(Picker, PedidosPendientesSoloPreparadosTambienTrasBuscar)
{
    // The two orders differ in amount and preparation date. Only the one with FechaPreparacion is
    // listed, and no setting was needed for that.
    Venta("NP", "000100000301P", "A001", "ALMACEN LA ESQUINA", "100", "GETDATE()", ", FechaPreparacion", ", GETDATE()");
    Venta("NP", "000100000302P", "A001", "ALMACEN LA ESQUINA", "200");
    auto v = Abre("NP/PENDIENTES");
    EXPECT_EQ(Columna(*v, 2), QStringList({"000100000301P"}));
    // Both orders match this name, so the search would bring in the unprepared one if it dropped
    // the pending condition. The lower-case text also has to match the upper-case name.
    v->TxtNombre->setText("esquina");
    v->CmdBuscar_Click();
    EXPECT_TRUE(v->Pendiente());
    EXPECT_EQ(v->TC(), "NP");
    EXPECT_EQ(Columna(*v, 2), QStringList({"000100000301P"}));
    // Pins the statement to the character: AND follows the closing quote with no blank, which SQL
    // accepts because the quote already ends the literal.
    EXPECT_TRUE(v->UltimaSentencia().contains("'NP'AND NOMBRE LIKE '%esquina%' ")) << v->UltimaSentencia().toStdString();
}

TEST_F(Picker, BuscarConservaElModoDelLlamador)
{
    Venta("RM", "000100000201R", "A001", "ALMACEN", "10");
    // Finished, hence not pending.
    Venta("RM", "000100000202R", "A001", "ALMACEN", "10", "GETDATE()", ", FINALIZADA", ", 1");
    auto v = Abre("RM/PENDIENTES");
    EXPECT_EQ(Columna(*v, 2), QStringList({"000100000201R"}));
    // "20" is part of both numbers, 201R and 202R, so only the pending condition can keep the
    // second out after the search.
    v->TxtNumero->setText("20");
    v->CmdBuscar_Click();
    EXPECT_EQ(Columna(*v, 2), QStringList({"000100000201R"}));
    EXPECT_TRUE(v->UltimaSentencia().contains("FINALIZADA = 0 AND BLOQUEADA = 0 ORDER BY IDCOMPROBANTE DESC"));
}

TEST_F(Picker, BusquedaPorNumeroGanaYApostrofeNoRompeLaSentencia)
{
    // The apostrophe is doubled because Venta pastes the value straight into an SQL literal; the
    // stored name has just one.
    Venta("FC", "000100000101A", "D001", "DESPENSA O''HIGGINS", "10");
    Venta("FC", "000100000102A", "A001", "ALMACEN", "10");
    auto v = Abre("FC");
    // Typed with a single apostrophe, as an operator would. The window has to escape it itself, or
    // the literal would end early.
    v->TxtNombre->setText("O'HIGGINS");
    v->CmdBuscar_Click();
    EXPECT_EQ(Columna(*v, 2), QStringList({"000100000101A"}));
    // The name box still holds O'HIGGINS, which document 102 does not match. Finding it shows that
    // the number is used alone and the two searches are not combined.
    v->TxtNumero->setText("102");
    v->CmdBuscar_Click();
    EXPECT_EQ(Columna(*v, 2), QStringList({"000100000102A"}));
    // The hint counts as no search whatever its case, and a number made of blanks counts as empty,
    // so both invoices return.
    v->TxtNombre->setText("BUSCAR POR NOMBRE...");
    v->TxtNumero->setText("   ");
    v->CmdBuscar_Click();
    EXPECT_EQ(v->Modelo->Cantidad(), 2);
    EXPECT_TRUE(mensajes_.mensajes().isEmpty());
}

// One value of the validity setting and the numbers it should leave, in list order.
struct CasoVigencia {
    const char* nombre;
    const char* vigencia;  // nullptr: not set
    QStringList listados;
};

class VigenciaPresupuestos : public Picker, public ::testing::WithParamInterface<CasoVigencia> {};

// The two quotations sit on either side of the limit, 30 and 31 days old. With a term of 30 the
// cutoff is today minus 30 days compared with >=, so the 30-day-old one is still listed and the
// 31-day-old one is not.
TEST_P(VigenciaPresupuestos, SoloLosDelPlazo)
{
    const CasoVigencia& c = GetParam();
    if (c.vigencia)
        Ajuste("VigenciaPresupuestos", c.vigencia);
    Venta("PR", "000100000401X", "A001", "ALMACEN", "10", Dias(30));
    Venta("PR", "000100000400X", "A001", "ALMACEN", "10", Dias(31));
    auto v = Abre("PR/PENDIENTES");
    EXPECT_EQ(Columna(*v, 2), c.listados) << v->UltimaSentencia().toStdString();
    // Only the case with a term may carry a date condition, written as an unpunctuated yyyyMMdd
    // literal. The other cases must have none, which the row check alone would not prove.
    if (c.vigencia && QString(c.vigencia).trimmed() == "30")
        EXPECT_TRUE(v->UltimaSentencia().contains(
            " and fecha >= '" + QDate::currentDate().addDays(-30).toString("yyyyMMdd") + "' "));
    else
        EXPECT_FALSE(v->UltimaSentencia().contains("fecha >="));
}

void PrintTo(const CasoVigencia& c, std::ostream* os) { *os << c.nombre; }

// A missing setting and a term of 0 behave alike: no limit, so both quotations are listed.
INSTANTIATE_TEST_SUITE_P(
    Plazos, VigenciaPresupuestos,
    ::testing::Values(CasoVigencia{"TreintaDias", "30", {"000100000401X"}},
                      CasoVigencia{"SinAjuste", nullptr, {"000100000401X", "000100000400X"}},
                      CasoVigencia{"Cero", "0", {"000100000401X", "000100000400X"}}),
    [](const ::testing::TestParamInfo<CasoVigencia>& caso) { return std::string(caso.param.nombre); });

// --- Sorting -------------------------------------------------------------------

TEST_F(Picker, OrdenPorImportePorValorTextoSinMayusculasYPrimeraColumnaInerte)
{
    // Dates, names and amounts each give a different order, so every check below can only be met
    // by sorting on the intended column. Unsorted, the list runs from the newest date to the
    // oldest: 401, 403, 402.
    Venta("PR", "000100000401X", "A001", "BETA", "1000", "'2024-01-13'");
    Venta("PR", "000100000402X", "A001", "alfa", "90.5", "'2023-12-14'");
    Venta("PR", "000100000403X", "A001", "Gamma", "200", "'2023-12-20'");
    auto v = Abre("PR");
    ASSERT_EQ(Columna(*v, 2), QStringList({"000100000401X", "000100000403X", "000100000402X"}));
    // A click on the first column is ignored: the rows stay put, nothing is marked as sorted and
    // the direction is not flipped.
    v->ListView1_ColumnClick(1);
    EXPECT_FALSE(v->Ordenado());
    EXPECT_TRUE(v->OrdenCreciente());
    EXPECT_EQ(Columna(*v, 2), QStringList({"000100000401X", "000100000403X", "000100000402X"}));

    v->ListView1_ColumnClick(6);  // the first click flips the starting increasing order
    EXPECT_FALSE(v->OrdenCreciente());
    // Sorted as numbers. As text, "90,5" would come before "200" and "1000" in decreasing order.
    EXPECT_EQ(Columna(*v, 6), QStringList({"1000", "200", "90,5"}));
    v->ListView1_ColumnClick(6);
    EXPECT_EQ(Columna(*v, 6), QStringList({"90,5", "200", "1000"}));
    v->ListView1_ColumnClick(3);  // another column flips the order the last click left
    EXPECT_FALSE(v->OrdenCreciente());
    // Case is ignored. Compared by character code, "alfa" would lead a decreasing list, since
    // lower-case letters come after capitals.
    EXPECT_EQ(Columna(*v, 3), QStringList({"Gamma", "BETA", "alfa"}));
    v->ListView1_ColumnClick(1);
    // The sort key is still the name column, as the click on column 1 changes neither key nor
    // direction.
    EXPECT_EQ(v->ClaveOrden(), 3);
    EXPECT_FALSE(v->OrdenCreciente());
}

TEST_F(Picker, FechasPorValorYElOrdenSigueTrasBuscar)
{
    Venta("OC", "X", "A001", "A", "1");  // not listed: purchase orders live apart
    Compra("OC", "000100000051X", "2001", "A", "1");
    Compra("OC", "000100000052X", "2001", "B", "2");
    // Compra stores today's date, so fixed dates are written afterwards. The higher number gets
    // the older date, which makes the initial order by number differ from newest first.
    base_->ejecuta("UPDATE C_MV_CPTE SET FECHA = '2024-01-13' WHERE IDCOMPROBANTE = '000100000051X'");
    base_->ejecuta("UPDATE C_MV_CPTE SET FECHA = '2023-12-14' WHERE IDCOMPROBANTE = '000100000052X'");
    auto v = Abre("OC");
    ASSERT_EQ(Columna(*v, 1), QStringList({"14/12/23", "13/01/24"}));
    // The date column sorts by the date, not by its "dd/mm/yy" text.
    v->Modelo->Ordena(1, false);
    // As text, "14/12/23" is greater than "13/01/24" and would come first in decreasing order; by
    // date, January 2024 does.
    EXPECT_EQ(Columna(*v, 1), QStringList({"13/01/24", "14/12/23"}));
    v->Modelo->Ordena(1, true);
    EXPECT_EQ(Columna(*v, 1), QStringList({"14/12/23", "13/01/24"}));
    // The amount column, then a search: the new rows come sorted too.
    v->ListView1_ColumnClick(4);
    // Ordena was called on the model directly, so the window's own direction was still the
    // starting one; this first click flips it to decreasing.
    EXPECT_EQ(Columna(*v, 4), QStringList({"2", "1"}));
    v->CmdBuscar_Click();
    EXPECT_EQ(Columna(*v, 4), QStringList({"2", "1"}));
}

// --- Touch layout ----------------------------------------------------------------

TEST_F(Picker, DisposicionTactilYAnchosDeNuevoTrasBuscar)
{
    // The setting's key ends in this computer's name, so touch mode is chosen per machine. The
    // lower-case "si" is accepted.
    Ajuste("VELM_USATOUCH_" + gSistema->NombrePC(), "si");
    Venta("FC", "000100000101A", "A001", "ALMACEN", "100");
    auto v = Abre("FC");
    EXPECT_TRUE(v->Touch());
    EXPECT_EQ(v->AnchoTwips(), 13730);
    // Twips are turned into whole pixels by rounding: 13730 / 15 = 915.3 gives 915, and for the
    // list 13630 / 15 = 908.7 gives 909.
    EXPECT_EQ(v->width(), 915);
    EXPECT_EQ(v->AnchoListaTwips(), 13630);
    EXPECT_EQ(v->ListView1->width(), 909);
    EXPECT_EQ(v->ListView1->font().family(), "Arial");
    EXPECT_EQ(v->ListView1->font().pointSize(), 14);
    EXPECT_TRUE(v->ListView1->font().bold());
    EXPECT_TRUE(v->ListView1->showGrid());
    // Touch widths in twips, one per column from left to right; the first, 2200 / 15 = 146.7,
    // becomes 147 pixels.
    const int anchos[] = {2200, 3000, 1000, 3500, 3500, 2500};
    for (int c = 1; c <= 6; ++c) {
        EXPECT_EQ(v->AnchoColumnaTwips(c), anchos[c - 1]) << c;
        EXPECT_EQ(v->ListView1->columnWidth(c - 1), qRound(anchos[c - 1] / 15.0)) << c;
    }
    // A search sets the column widths again from measured text, 20 letters X for the first column
    // and 14 for the last, while the large font and the wider window stay.
    v->CmdBuscar_Click();
    // Measured with the window's font, not the list's Arial 14; using the list's would give wider
    // columns than the window sets.
    const QFontMetrics medida(v->font());
    EXPECT_EQ(v->AnchoColumnaTwips(1), medida.horizontalAdvance(QString(20, 'X')) * 15);
    EXPECT_EQ(v->ListView1->columnWidth(5), medida.horizontalAdvance(QString(14, 'X')));
    EXPECT_EQ(v->ListView1->font().pointSize(), 14);
    EXPECT_EQ(v->AnchoTwips(), 13730);
}

TEST_F(Picker, SinAjusteTactilLaVentanaNormal)
{
    // The setting is on, but for another computer, so this one keeps the normal layout.
    Ajuste("VELM_USATOUCH_OTRAPC", "SI");
    auto v = Abre("FC");
    EXPECT_FALSE(v->Touch());
    EXPECT_EQ(v->AnchoTwips(), 11640);
    EXPECT_FALSE(v->ListView1->showGrid());
    EXPECT_EQ(v->ListView1->columnWidth(0), QFontMetrics(v->font()).horizontalAdvance(QString(20, 'X')));
}

// --- Clicks while a fill runs -------------------------------------------------------

class PickerLlenando : public Picker {
protected:
    void SetUp() override
    {
        // The base class must run first: it opens the database that the inserts below write to.
        Picker::SetUp();
        // Thirty invoices, 15 odd named IMPAR and 15 even named PAR. The counter is padded to
        // eight digits, so 7 becomes 000100000007A.
        for (int i = 1; i <= 30; ++i)
            Venta("FC", QStringLiteral("0001%1A").arg(i, 8, 10, QLatin1Char('0')), "A001",
                  i % 2 ? "IMPAR" : "PAR", QString::number(i));
    }
    // Returns the window before any query, so that a test can queue its action first and then
    // start the fill itself.
    std::unique_ptr<FrmConsComprobantes> Ventana()
    {
        auto v = std::make_unique<FrmConsComprobantes>();
        v->setTC("FC");
        v->msRespiro = 0;  // a breath after every row
        return v;
    }
    // Runs `accion` at the first breath of the fill after `filas` rows are listed.
    static void CuandoHaya(FrmConsComprobantes* v, int filas, std::function<void()> accion)
    {
        // Queues itself again until enough rows are listed, then runs the action once. It works
        // only because the fill handles pending events between rows. The window is the call's
        // context object, so Qt drops a waiting call if the window is destroyed.
        QMetaObject::invokeMethod(v, [v, filas, accion] {
            if (v->Modelo->Cantidad() >= filas)
                accion();
            else
                CuandoHaya(v, filas, accion);
        }, Qt::QueuedConnection);
    }
};

TEST_F(PickerLlenando, CancelarDetieneElLlenado)
{
    auto v = Ventana();
    int filasAlCancelar = -1;
    // The action captures the test's locals by reference, which holds because ConsultaCptes
    // returns before they go out of scope.
    CuandoHaya(v.get(), 2, [&] {
        filasAlCancelar = v->Modelo->Cantidad();
        EXPECT_TRUE(v->Llenando());
        v->CmdCancelar->click();
    });
    v->ConsultaCptes();
    EXPECT_GE(filasAlCancelar, 2);
    // Fewer than 30 rows proves that the click came in the middle of the fill, not after it.
    EXPECT_LT(filasAlCancelar, 30);
    EXPECT_FALSE(v->Llenando());
    EXPECT_EQ(v->Modelo->Cantidad(), 0);
    EXPECT_EQ(v->NroComprobante, "");
    EXPECT_EQ(v->result(), QDialog::Rejected);
}

TEST_F(PickerLlenando, CerrarDetieneElLlenado)
{
    auto v = Ventana();
    // Shown so that close() has a visible window to close, as when the operator uses the title
    // bar.
    v->show();
    CuandoHaya(v.get(), 2, [&] { v->close(); });
    v->ConsultaCptes();
    EXPECT_FALSE(v->Llenando());
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(v->Modelo->Cantidad(), 0);
}

TEST_F(PickerLlenando, AceptarTomaLasFilasYaListadas)
{
    auto v = Ventana();
    QString ultima;
    int filas = 0;
    CuandoHaya(v.get(), 3, [&] {
        filas = v->Modelo->Cantidad();
        // Remembered now, because accepting empties the list and the number could not be read from
        // it afterwards.
        ultima = v->Modelo->Texto(filas, 2);
        v->SeleccionaFila(filas);
        v->CmdAceptar->click();
    });
    v->ConsultaCptes();
    EXPECT_FALSE(v->Llenando());
    EXPECT_LT(filas, 30);
    EXPECT_EQ(v->result(), QDialog::Accepted);
    EXPECT_EQ(v->NroComprobante, ultima);
    EXPECT_EQ(v->Modelo->Cantidad(), 0);
}

TEST_F(PickerLlenando, BuscarAbandonaElLlenadoYEmpiezaOtro)
{
    auto v = Ventana();
    int clics = 0;
    CuandoHaya(v.get(), 4, [&] {
        ++clics;
        v->TxtNombre->setText("IMPAR");
        v->CmdBuscar->click();
        v->CmdBuscar->click();  // a second click while the first waits
    });
    // Returns once the replacement fill is done as well, so the checks below see the final list.
    v->ConsultaCptes();
    EXPECT_EQ(clics, 1);
    EXPECT_FALSE(v->Llenando());
    // Exactly the 15 IMPAR rows: a leftover from the abandoned fill would add PAR names, and
    // running the search once per click would double the rows.
    ASSERT_EQ(v->Modelo->Cantidad(), 15);
    EXPECT_EQ(Columna(*v, 4).filter("IMPAR").size(), 15);
    // Copied to a variable because removeDuplicates changes the list; it returns how many entries
    // it removed, so 0 means that no number was repeated.
    QStringList numeros = Columna(*v, 2);
    EXPECT_EQ(numeros.removeDuplicates(), 0);
}

TEST_F(PickerLlenando, FilasEnUnBloqueCuandoNoHaceFaltaRespirar)
{
    auto v = Ventana();
    // One minute in milliseconds, far longer than the fill takes, so no pause falls due and all 30
    // rows should reach the model in a single insertion.
    v->msRespiro = 1000 * 60;
    int inserciones = 0;
    QObject::connect(v->Modelo, &QAbstractItemModel::rowsInserted, [&] { ++inserciones; });
    v->ConsultaCptes();
    EXPECT_EQ(inserciones, 1);
    EXPECT_EQ(v->Modelo->Cantidad(), 30);
}

TEST_F(PickerLlenando, MostrarCerradaDuranteLaCargaVuelveEnseguida)
{
    auto v = Ventana();
    // Cancels while Mostrar is still loading. Mostrar must notice and return without waiting for
    // the operator; otherwise it would block here, since nothing else closes the window.
    CuandoHaya(v.get(), 1, [&] { v->CmdCancelar->click(); });
    EXPECT_EQ(v->Mostrar(), QDialog::Rejected);
    EXPECT_FALSE(v->isVisible());
}

} // namespace

namespace {

// The demo company's documents, as the picker lists them.
class PickerDemo : public EntornoPicker {
protected:
    void SetUp() override
    {
        // Must be set before the base SetUp, which creates the database from this value.
        datos_ = BasePrueba::Datos::Demo;
        EntornoPicker::SetUp();
    }
    // Column 2 holds the number in the modes that use the default; purchase orders have it in
    // column 3 and their reception in column 6.
    static QStringList Numeros(const QString& modo, int columna = 2)
    {
        FrmConsComprobantes v;
        v.setTC(modo);
        v.Form_Load();
        QStringList numeros;
        for (int i = 1; i <= v.Modelo->Cantidad(); ++i)
            numeros.append(v.Modelo->Texto(i, columna));
        return numeros;
    }
};

TEST_F(PickerDemo, DocumentosDeLaEmpresaDeDemostracion)
{
    const QStringList remitos = Numeros("RM/PENDIENTES");
    EXPECT_TRUE(remitos.contains("000100000202R"));
    EXPECT_TRUE(remitos.contains("000100000203R"));
    EXPECT_EQ(Numeros("NP/PENDIENTES"), QStringList({"000100000301P"}));
    EXPECT_EQ(Numeros("PR/PENDIENTES"), QStringList({"000100000401X", "000100000395X"}));
    EXPECT_EQ(Numeros("OC", 3), QStringList({"000200000051X"}));
    EXPECT_EQ(Numeros("OC", 6), QStringList({"000200000012X"}));
    EXPECT_EQ(Numeros("FCC"), QStringList({"000300004512A"}));
    EXPECT_TRUE(mensajes_.mensajes().isEmpty());
}

} // namespace

namespace {

// The main database object with a reception lookup that fails once, on its
// second call.
class DBLookupQueFalla : public DB_Dll {
public:
    // Counts every call, the failing one included, so a test can tell whether a lookup was
    // repeated.
    int llamadas = 0;
    vb::Variant DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                           const QString& Campo, vb::Variant Tipodato, const QString& Condicion, bool UsaTrim,
                           bool IgnoraError) override
    {
        // Fails on the second call only. A retry is the third call and goes through to the real
        // lookup, which lets the retry case finish.
        if (++llamadas == 2)
            throw vb::ErrorVB(5, QStringLiteral("Invalid procedure call or argument"), QStringLiteral("reparto"));
        return DB_Dll::DatosTabla(Tabla, ValorBuscado, CampoDevuelto, Campo, Tipodato, Condicion, UsaTrim,
                                  IgnoraError);
    }
};

struct CasoRespuesta {
    const char* nombre;
    // The button with which the error dialog is answered.
    int respuesta;
    // Rows listed once the query ends, for that answer.
    int filas;
    int llamadas;
    // Reception expected in row 2, the row whose lookup fails; not checked when the fill stops
    // before it.
    const char* recepcionFila2;
};

void PrintTo(const CasoRespuesta& c, std::ostream* os) { *os << c.nombre; }

class RespuestaAlError : public EntornoPicker, public ::testing::WithParamInterface<CasoRespuesta> {
protected:
    void SetUp() override
    {
        EntornoPicker::SetUp();
        // Replaces the database object opened by the base SetUp with the failing one, on the same
        // database. The raw pointer is taken before ownership moves to gDB and is valid only while
        // gDB holds the object, so it must not be used after TearDown.
        auto db = std::make_unique<DBLookupQueFalla>();
        db_ = db.get();
        db->gServidor = QStringLiteral("SQLITE");
        db->gDBName = db->gUsuario = db->gUserPassWord = base_->nombre();
        gDB.Instala(std::move(db));
        gDB->OpenServerADODB(false, 3, {}, false, true);
        ASSERT_TRUE(gDB->gOpenFlag);
        gDB->gEsAdmin = true;
    }
    DBLookupQueFalla* db_ = nullptr;
};

TEST_P(RespuestaAlError, ReintentaSigueOAbandona)
{
    const CasoRespuesta& c = GetParam();
    // The list looks up one reception per row, by descending number, so the second call belongs to
    // order 52, the only one with a reception. Its cell therefore shows whether the lookup was
    // repeated.
    for (const char* n : {"000100000053X", "000100000052X", "000100000051X"})
        Compra("OC", n, "2001", "DISTRIBUIDORA", "1");
    base_->ejecuta("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, Secuencia, TC_ORIGEN, IDCOMPROBANTE_ORIGEN) "
                   "VALUES ('IR', '000100000012X', 1, 'OC', '000100000052X')");
    mensajes_.responde(c.respuesta);
    FrmConsComprobantes v;
    v.setTC("OC");
    v.ConsultaCptes();
    ASSERT_EQ(mensajes_.mensajes().size(), 1);
    EXPECT_EQ(mensajes_.mensajes()[0].texto, "Ha ocurrido el Siguiente Error (5) Invalid procedure call or argument");
    // The title starts with the source named in the thrown error and ends with its number.
    EXPECT_EQ(mensajes_.mensajes()[0].titulo, "reparto - ConsultarCptes Aviso al operador!!! - 5 ");
    EXPECT_EQ(v.Modelo->Cantidad(), c.filas);
    EXPECT_EQ(db_->llamadas, c.llamadas);
    // After an abort there is no second row to read.
    if (c.filas > 1) {
        EXPECT_EQ(v.Modelo->Texto(2, 6), c.recepcionFila2);
    }
    // The filling mark must be cleared after an abort too, as tests and callbacks use it to tell
    // when the list is ready.
    EXPECT_FALSE(v.Llenando());
}

// Retry repeats the failed lookup: calls 1, 2 (fails), 3 (row 2 again) and 4 (row 3), with all
// rows complete. Ignore moves on: three calls and three rows, the second with an empty reception.
// Abort stops at the failure: two calls, and only the first row, already complete, stays listed.
INSTANTIATE_TEST_SUITE_P(Respuestas, RespuestaAlError,
                         ::testing::Values(CasoRespuesta{"Reintentar", vb::vbRetry, 3, 4, "000100000012X"},
                                           CasoRespuesta{"Ignorar", vb::vbIgnore, 3, 3, ""},
                                           CasoRespuesta{"Abortar", vb::vbAbort, 1, 2, ""}),
                         [](const ::testing::TestParamInfo<CasoRespuesta>& caso) {
                             return std::string(caso.param.nombre);
                         });

} // namespace
