// The layout of the document grids for each kind of document, and the
// properties of the edit box of each column.

#include "entorno_grillas.h"

#include "platform/vb/error.h"

#include <QMap>
#include <gtest/gtest.h>

// Stays in the global namespace, outside the anonymous one below, because googletest finds PrintTo
// through the namespace of the argument's type, and QString lives in the global one. With it a
// failed comparison shows the quoted text.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using Anchos = QMap<long, long>;
using Titulos = QMap<long, QString>;

// The articles grid of a sales document with no setting on.
Anchos AnchosArticulos()
{
    // Only columns with a width are listed, since Compara reads a missing key as 0. Each case lays
    // its own changes over this map, so a number changed here moves the expectation of every case
    // that does not override that column.
    return {{0, 1500}, {1, 2900}, {5, 400}, {8, 600}, {17, 1100}, {21, 1000}, {36, 1000}, {43, 1000}, {66, 500}, {100, 1100}};
}

Titulos TitulosArticulos()
{
    // Hidden columns keep their header too: column 6 is "Dep." even while its width is 0, and a
    // setting only has to widen it. Columns missing here (3, 4, 11, 12, 15, 16 and 90 among them)
    // must have an empty header unless a case adds one.
    Titulos t = {{0, "Codigo"},         {1, "Descripcion"},
                 {2, "Lista"},          {5, "UD"},
                 {6, "Dep."},           {7, "Imp. Lista"},
                 {8, "Cant."},          {9, "Entregado"},
                 {10, "AuxCoeficiente"}, {13, "% Dto."},
                 {14, "% Dto."},        {17, "Importe"},
                 {18, "Total"},         {19, "AuxEsExento"},
                 {20, "AuxPrecioSinIVA"}, {21, "TOTAL"},
                 {22, "AuxPideSerie"},  {23, "AuxPidelote"},
                 {24, "AuxNroLote"},    {25, "AuxNroSerie"},
                 {26, "AuxRestoPorAplicar"}, {27, "AuxTipoArticulo"},
                 {28, "AuxRubroArticulo"}, {29, "AuxListaConIVA"},
                 {30, "AuxPrecioConIVA"}, {31, "AuxCantidadInsumo"},
                 {32, "AuxImporteDescuentoArticulo"}, {33, "AuxTipoCoeficiente"},
                 {34, "AuxStockDisponible"}, {35, "AuxStockMinimo"},
                 {36, "IVA"},           {37, "AuxCpteOrigen"},
                 {38, "AuxIdCpteOrigen"}, {39, "Lote_Origen"},
                 {40, "Lote_Aduana"},   {43, "Impuestos"},
                 {66, "Bl/Pq"},         {86, "PideMedidas"},
                 {87, "LargoAnt"},      {91, "EnComodato"},
                 {92, "MKBaseFamilia"}, {93, "CodError"},
                 {94, "Moneda"},        {95, "Cotizacion"},
                 {96, "ITC"},           {98, "AuxSecuenciaOrigen"},
                 {99, "AuxRedondeoLinea"}, {100, "Cod.Proveedor"},
                 {101, "ColorDefault"}, {102, "SexoDefault"},
                 {107, "Descuentos"},   {108, "Recargos"},
                 {109, "Precio Proveedor"}, {117, "Tot.Imp.Int"},
                 {118, "Tot.Sin Imp.Int"}, {119, "AuxCodigoPercepcion"}};
    return t;
}

Anchos AnchosTareas()
{
    // Columns 21 and 22 are expected at the grid's default width and, being absent from
    // TitulosTareas, with an empty header. Columns 5 to 20 and 23 have headers but are 0 wide.
    return {{0, 700}, {1, 3700}, {2, 700}, {3, 1100}, {4, 1100},
            {21, GrillaTexto::kAnchoColumnaPorDefecto}, {22, GrillaTexto::kAnchoColumnaPorDefecto}};
}

Titulos TitulosTareas()
{
    return {{0, "Codigo"},         {1, "Descripcion"},      {2, "Cantidad"},         {3, "Importe"},
            {4, "Total"},          {5, "AuxEsExento"},      {6, "ImporteSinIVA"},    {7, "AuxObservAdic"},
            {8, "AuxFechaInicio"}, {9, "AuxFechaFin"},      {10, "AuxIdTecnico"},    {11, "CodigoOriginal"},
            {12, "AuxFechaREALInicio"}, {13, "AuxFechaREALFin"}, {14, "AuxCuentaContable"}, {15, "Prioridad"},
            {16, "Usuario"},       {17, "AuxFhPresentacion"}, {18, "AuxFhEmision"},   {19, "AuxNroExp"},
            {20, "AuxFhEntrega"},  {23, "AuxTasaIVA"}};
}

Anchos AnchosOtros()
{
    // Column 6 is expected at the default width, while columns 3 to 5 are hidden. Column 3 still
    // has the header "Cuenta" in the comparison made by the test.
    return {{0, 5200}, {1, 800}, {2, 800}, {6, GrillaTexto::kAnchoColumnaPorDefecto}};
}

// Every column's width and header against the expected ones (a column
// not listed is 0 wide and has no header).
void Compara(const char* grilla, const GrillaTexto& g, const Anchos& anchos, const Titulos& titulos)
{
    // The walk follows the grid's own columns, not the keys of the maps, so an expected key past
    // the last column would go unnoticed. That is why the test asserts 120, 24 and 7 columns
    // before it compares those three grids.
    for (long c = 0; c < g.Cols(); ++c) {
        EXPECT_EQ(g.ColWidth(c), anchos.value(c, 0)) << grilla << " columna " << c;
        // A missing key gives a null QString, which Qt compares equal to an empty one, so an
        // unlisted column passes with an empty header cell.
        EXPECT_EQ(g.TextMatrix(0, c), titulos.value(c)) << grilla << " columna " << c;
    }
}

// One case is a set of differences from the plain sales layout: inputs first (type, settings, SQL,
// wood flag, grid width), then the columns expected to change in each grid. An empty map means
// that the grid looks exactly as in the base functions above.
struct CasoDisposicion {
    const char* nombre;
    QString tc;
    // Pairs of setting name and value, handed to Configura before the engine is created.
    QList<QPair<QString, QString>> ajustes;
    // SQL run before the layout (a type's row added or removed).
    QString preparacion;
    bool maderera = false;
    // Applied to the articles grid alone. The 20000 used by nearly all the cases leaves the base
    // widths as they are; 1400 is the narrow case.
    long anchoGrilla = 20000;
    Anchos articulos;  // changes to the plain sales layout
    // An entry with an empty text blanks a header that the plain layout has. Leaving the column
    // out would keep the plain header instead.
    Titulos titulosArticulos;
    Anchos tareas;
    Anchos otros;
};

// PruebaGrillas is already a test fixture, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in a second testing::Test base.
class Disposiciones : public PruebaGrillas, public ::testing::WithParamInterface<CasoDisposicion> {};

// What "OP" hides outside the articles grid.
const Anchos kTareasSinImportes = {{1, 5900}, {3, 0}, {4, 0}};
// The description takes over the width of the columns that are hidden: 5200 + 800 + 800 = 6800
// here, and 3700 + 1100 + 1100 = 5900 in the tasks grid. The total width stays the same, so a
// change to one base width has to be carried into these sums.
const Anchos kOtrosSinImportes = {{0, 6800}, {1, 0}, {2, 0}};
// A stock document: no prices, wider unit and quantity.
const Anchos kArticulosStock = {{1, 4520}, {5, 800}, {8, 1300}, {17, 0}, {21, 0}, {36, 0}, {43, 0}};
// Column 17 is hidden as well but is not blanked, so it keeps its "Importe" header. These
// constants must stay above kCasos, which copies them: objects in one source file are initialised
// in the order of their definition.
const Titulos kTitulosStock = {{14, ""}, {21, ""}, {36, ""}, {43, ""}, {96, ""}};

// Widths are moved, not added. Plain "OP" gives the description 2900 + 1100 + 1000 = 5000, and the
// stock layout takes 480 off that, leaving 4520. The price list column's 400 comes from the code
// (1500 to 1400) and the description (2900 to 2600); the discount's 500 takes another 100 from
// column 17. At 1400 wide, columns over 1000 drop to 1000 except the code. The type's row matters
// as much as its code: "OP" is laid out as sales once its row is deleted or its Sistema is VENTAS.
const CasoDisposicion kCasos[] = {
    {"tipo_vacio_como_ventas", "", {}, {}, false, 20000, {}, {}, {}, {}},
    {"tipo_sin_fila_como_ventas", "ZZ", {}, {}, false, 20000, {}, {}, {}, {}},
    {"op_de_ventas_oculta_importes", "OP", {}, "DELETE FROM V_TA_CPTE WHERE CODIGO = 'OP'", false, 20000,
     {{1, 5000}, {17, 0}, {21, 0}}, {}, kTareasSinImportes, kOtrosSinImportes},
    {"op_de_stock_achica_480", "OP", {}, {}, false, 20000, kArticulosStock, kTitulosStock, kTareasSinImportes,
     kOtrosSinImportes},
    {"ot_sin_importes_oculta_cantidad",
     "OT",
     {{"NoMostrarImportesEnOT", "si"}, {"PideDepositoEnCptes", "SI"}},
     {},
     false,
     20000,
     {{1, 5000}, {17, 0}, {21, 0}},
     {},
     {{1, 6600}, {2, 0}, {3, 0}, {4, 0}},
     kOtrosSinImportes},
    {"ot_con_importes", "OT", {{"NoMostrarImportesEnOT", "NO"}, {"PideDepositoEnCptes", "SI"}}, {}, false, 20000,
     {}, {}, {}, {}},
    {"deposito_pedido", "FC", {{"PideDepositoEnCptes", "SI"}}, {}, false, 20000, {{6, 400}}, {}, {}, {}},
    {"stock", "AJP", {}, {}, false, 20000, kArticulosStock, kTitulosStock, {}, {}},
    {"dvpe_muestra_lotes_y_series", "DVPE", {}, {}, false, 20000, {{24, 1200}, {25, 1300}},
     {{24, "Nro. Lote"}, {25, "Nro. Serie"}}, {}, {}},
    {"maderera",
     "FC",
     {},
     {},
     true,
     20000,
     {{3, 700}, {4, 700}, {10, 700}, {15, 400}, {16, 900}, {17, 0}, {90, 1000}},
     {{3, "Espesor"}, {4, "Ancho"}, {10, "Largo"}, {15, "UDP"}, {16, "Importe"}, {90, "ML/M2"}},
     {},
     {}},
    {"maderera_sin_importes_deja_importe_ud",
     "OP",
     {},
     "UPDATE V_TA_CPTE SET Sistema = 'VENTAS' WHERE CODIGO = 'OP'",
     true,
     20000,
     {{1, 5000}, {3, 700}, {4, 700}, {10, 700}, {15, 400}, {16, 900}, {17, 0}, {21, 0}, {90, 1000}},
     {{3, "Espesor"}, {4, "Ancho"}, {10, "Largo"}, {15, "UDP"}, {16, "Importe"}, {90, "ML/M2"}},
     kTareasSinImportes,
     kOtrosSinImportes},
    {"compras", "FCC", {}, {}, false, 20000, {{107, 1000}, {108, 1000}, {109, 1000}, {117, 1000}}, {}, {}, {}},
    {"compras_con_descuento_recortado",
     "FCC",
     {{"ComprasDescuentoPorArticulo", " SI "}},
     {},
     false,
     20000,
     {{0, 1400}, {1, 2600}, {14, 500}, {17, 1000}, {107, 1000}, {108, 1000}, {109, 1000}, {117, 1000}},
     {},
     {},
     {}},
    {"grilla_angosta_sin_tocar_el_codigo", "", {}, {}, false, 1400, {{1, 1000}, {17, 1000}, {100, 1000}}, {}, {},
     {}},
    {"lista_por_item", "FC", {{"V_ListaPreciosPorItemArticulos", "SI"}}, {}, false, 20000,
     {{0, 1400}, {1, 2600}, {2, 400}}, {}, {}, {}},
    {"descuento_por_articulo", "FC", {{"V_DescuentoPorArticulos", "Si"}}, {}, false, 20000,
     {{0, 1400}, {1, 2600}, {14, 500}, {17, 1000}}, {}, {}, {}},
    {"unidades_equivalentes", "FC", {{"ConfirmaUDEquiv", "SI"}}, {}, false, 20000, {{11, 700}, {12, 900}},
     {{11, "UDEquiv"}, {12, "Cant. Equiv"}}, {}, {}},
    {"entrega_en_mostrador", "RM", {{"entregado_mostrador", "SI"}}, {}, false, 20000, {{9, 800}}, {}, {}, {}},
    {"combustibles", "FC", {{"TransporteCombustibles", "SI"}}, {}, false, 20000, {{96, 1000}}, {}, {}, {}},
    {"nombre_de_articulos", "FC", {{"NombreArticulos", "CODIGO DE PRODUCTO"}}, {}, false, 20000, {},
     {{0, "Codigo De Producto"}}, {}, {}},
};

TEST_P(Disposiciones, AnchosYTitulos)
{
    const CasoDisposicion& caso = GetParam();
    // The settings go in first because the engine takes some of them in its constructor. Values
    // come in several spellings across the cases ("si", "Si", " SI ") and are all expected to
    // count as yes.
    Configura(caso.ajustes);
    // The layout depends on the type's row in V_TA_CPTE, so the row has to be changed before
    // InicializaGrids is called.
    if (!caso.preparacion.isEmpty())
        base_->ejecuta(caso.preparacion);
    // A global, assigned in every case, false included, so that the wood layout of one case does
    // not carry over into the next.
    gMaderera = caso.maderera;
    ClsCmnCptes cptes;  // after the settings: it reads some at creation
    GrillaTexto tareas(QStringLiteral("MSFlexGrid1")), articulos(QStringLiteral("MSFlexGrid2"));
    GrillaTexto otros(QStringLiteral("MSFlexGrid3")), totalizador(QStringLiteral("MSFlexGrid4"));
    articulos.SetWidth(caso.anchoGrilla);
    CajaPrueba txtEdit(QStringLiteral("TxtEdit")), txtEdit2(QStringLiteral("txtEdit2")), txtEdit3(QStringLiteral("txtEdit3"));

    cptes.InicializaGrids(&tareas, &articulos, &otros, &txtEdit, &txtEdit2, &txtEdit3, medidor_, caso.tc, &totalizador);

    // The case's changes are laid over the base map. Assigning through the key replaces a width
    // already there, such as 17 from 1100 to 0, and inserts one that is missing, such as 3 at 700.
    Anchos anchos = AnchosArticulos();
    for (auto it = caso.articulos.begin(); it != caso.articulos.end(); ++it)
        anchos[it.key()] = it.value();
    Titulos titulos = TitulosArticulos();
    for (auto it = caso.titulosArticulos.begin(); it != caso.titulosArticulos.end(); ++it)
        titulos[it.key()] = it.value();
    // ASSERT and not EXPECT: with the wrong number of columns the comparison below would either
    // skip expected keys or report a flood of differences. The two rows are the header and one
    // blank line.
    ASSERT_EQ(articulos.Rows(), 2);
    ASSERT_EQ(articulos.Cols(), 120);
    Compara("articulos", articulos, anchos, titulos);

    Anchos anchosTareas = AnchosTareas();
    for (auto it = caso.tareas.begin(); it != caso.tareas.end(); ++it)
        anchosTareas[it.key()] = it.value();
    ASSERT_EQ(tareas.Rows(), 2);
    ASSERT_EQ(tareas.Cols(), 24);
    // The tasks headers have no changes per case. A column hidden by "OP" or "OT" goes to width 0
    // but must keep its header.
    Compara("tareas", tareas, anchosTareas, TitulosTareas());

    Anchos anchosOtros = AnchosOtros();
    for (auto it = caso.otros.begin(); it != caso.otros.end(); ++it)
        anchosOtros[it.key()] = it.value();
    ASSERT_EQ(otros.Rows(), 2);
    ASSERT_EQ(otros.Cols(), 7);
    // Only the widths of this grid vary; the four headers are the same in every case, even where
    // the amounts are hidden.
    Compara("otros", otros, anchosOtros, {{0, "Detalle"}, {1, "Importe S/Iva"}, {2, "Importe"}, {3, "Cuenta"}});

    ASSERT_EQ(totalizador.Rows(), 5);
    // The totals grid is expected to be identical for every type and setting, so nothing from the
    // case enters here.
    Compara("totalizador", totalizador, {{0, 5000}, {1, 1500}, {2, 1000}},
            {{0, "Descripcion"}, {1, "Cantidad ITEM'S"}, {2, "Cantidad"}});
}

// The case name becomes part of the test name. Googletest requires it to be unique within the
// suite and made of letters, digits and underscores, which rules out blanks and hyphens in
// `nombre`.
INSTANTIATE_TEST_SUITE_P(Grillas, Disposiciones, ::testing::ValuesIn(kCasos),
                         [](const auto& prueba) { return std::string(prueba.param.nombre); });

using DisposicionGrillas = PruebaGrillas;

// Covers what the width table does not: leftovers of an earlier document, alignment, font size and
// the state of the edit boxes. The second box and the totals grid are passed as null, which the
// call has to accept.
TEST_F(DisposicionGrillas, VaciaLasGrillasYDejaLasCajasComoPideElAnfitrion)
{
    ClsCmnCptes cptes;
    GrillaTexto tareas, articulos, otros;
    articulos.SetRows(40);
    articulos.SetTextMatrix(30, 1, QStringLiteral("viejo"));
    // Row 1 exists both before and after the grid shrinks from 40 to 2 rows. Its old text
    // therefore shows that cells are cleared, which the text in row 30 could not show, as that row
    // is simply cut off.
    articulos.SetTextMatrix(1, 1, QStringLiteral("viejo"));
    CajaPrueba txtEdit(QStringLiteral("TxtEdit")), txtEdit3(QStringLiteral("txtEdit3"));

    cptes.InicializaGrids(&tareas, &articulos, &otros, &txtEdit, nullptr, &txtEdit3, medidor_, {}, nullptr);

    EXPECT_EQ(articulos.Rows(), 2);
    EXPECT_EQ(articulos.TextMatrix(1, 1), QString());
    EXPECT_EQ(articulos.FontSize(), 10);
    EXPECT_EQ(articulos.ColAlignment(0), GrillaTexto::IzquierdaCentro);
    EXPECT_EQ(articulos.ColAlignment(1), GrillaTexto::IzquierdaCentro);
    EXPECT_EQ(articulos.ColAlignment(5), GrillaTexto::General);
    EXPECT_EQ(tareas.ColAlignment(1), GrillaTexto::IzquierdaCentro);
    EXPECT_EQ(otros.ColAlignment(0), GrillaTexto::IzquierdaCentro);
    EXPECT_FALSE(txtEdit.Visible());
    // The two boxes end differently: the first one is hidden, while this one is emptied and stays
    // visible.
    EXPECT_EQ(txtEdit3.Text(), QString());
    EXPECT_TRUE(txtEdit3.Visible());
}

// The boxes are null too, and that is no error here because the tasks grid is null as well. With a
// tasks grid and no box the call fails, as the next test shows.
TEST_F(DisposicionGrillas, UnaGrillaAusenteQuedaComoEstaba)
{
    ClsCmnCptes cptes;
    GrillaTexto tareas(QStringLiteral("MSFlexGrid1"), 7, 3), articulos, otros(QStringLiteral("MSFlexGrid3"), 4, 4);
    tareas.SetTextMatrix(0, 0, QStringLiteral("propio"));
    tareas.SetColWidth(1, 1234);

    cptes.InicializaGrids(nullptr, &articulos, nullptr, nullptr, nullptr, nullptr, medidor_, QStringLiteral("FC"),
                          nullptr);

    EXPECT_EQ(articulos.Cols(), 120);
    EXPECT_EQ(tareas.Rows(), 7);
    EXPECT_EQ(tareas.Cols(), 3);
    EXPECT_EQ(tareas.TextMatrix(0, 0), "propio");
    EXPECT_EQ(tareas.ColWidth(1), 1234);
    EXPECT_EQ(otros.Rows(), 4);
}

// Fixes the order of the work: the tasks grid is laid out, then its box is touched, and only then
// comes the articles grid. Moving the use of the box earlier or later would break one of the last
// three expectations.
TEST_F(DisposicionGrillas, SinLaCajaDeTareasFallaConLaGrillaYaDispuesta)
{
    ClsCmnCptes cptes;
    GrillaTexto tareas, articulos;
    try {
        cptes.InicializaGrids(&tareas, &articulos, nullptr, nullptr, nullptr, nullptr, medidor_, {}, nullptr);
        FAIL() << "sin error";
    } catch (const vb::ErrorVB& e) {
        // 91 is Visual Basic's error for using an object variable that is not set, here the null
        // tasks box.
        EXPECT_EQ(e.Number, 91);
    }
    EXPECT_EQ(tareas.Cols(), 24);
    EXPECT_EQ(tareas.ColWidth(1), 3700);
    EXPECT_EQ(articulos.Cols(), 2);  // not reached
}

TEST_F(DisposicionGrillas, ColumnaVisibleOculta)
{
    // Showing a column must reach the observer exactly once and leave Redraw on, also when the
    // column or the grid does not exist; a grid left with Redraw off would stop repainting.
    ClsCmnCptes cptes;
    GrillaTexto grilla(QStringLiteral("g"), 2, 5);
    int avisos = 0;
    grilla.SetObservador([&](int) { ++avisos; });
    cptes.SetColVisible(&grilla, 3, true, 12, &medidor_);
    EXPECT_EQ(grilla.ColWidth(3), 1000);
    EXPECT_EQ(avisos, 1);
    EXPECT_TRUE(grilla.Redraw());
    // Hiding needs neither the size nor the measurer that the call above passes. A hidden column
    // is one of width 0, which is also how the layout comparison recognises it.
    cptes.SetColVisible(&grilla, 3, false);
    EXPECT_EQ(grilla.ColWidth(3), 0);
    // A column the grid lacks, or no grid at all, is passed over.
    cptes.SetColVisible(&grilla, 9, true);
    cptes.SetColVisible(nullptr, 1, true);
    EXPECT_TRUE(grilla.Redraw());
}

// ------------------------------------------------------------ edit boxes

struct CasoCaja {
    const char* nombre;
    // The name is written in mixed case and with outer blanks on purpose: "  txtedit2 " must be
    // recognised as TxtEdit2.
    QString caja;
    long columna;
    QString campo;
    QString tag;
    // Expected MaxLength. It is 0 for amounts and for columns without properties.
    long largo;
};

class PropiedadesCaja : public ::testing::TestWithParam<CasoCaja> {};

// The box name picks the grid and the column number picks the field within it, so the same column
// means different things: column 0 is IdTarea in TxtEdit, IdArticulo in TxtEdit2 and OCDescripcion
// in TxtEdit3. The TXTAUX boxes follow the articles columns. An unknown box, or a column without
// properties, must end with an empty field and tag and length 0.
const CasoCaja kCajas[] = {
    {"tarea_codigo", "TxtEdit", 0, "IdTarea", "v_ta_tareas", 4},
    {"tarea_total", "TxtEdit", 4, "Total", "", 0},
    {"tarea_sin_propiedades", "TxtEdit", 5, "", "", 0},
    {"articulo_codigo_minusculas_y_blancos", "  txtedit2 ", 0, "IdArticulo", "v_ma_articulos", 35},
    {"articulo_descripcion_50", "TxtEdit2", 1, "Descripcion", "", 50},
    {"articulo_lista", "TXTAUX1", 2, "IdListaPrecioArticulo", "V_MA_PRECIOS", 4},
    {"articulo_deposito", "txtaux3", 6, "IdDepositoArt", "V_TA_DEPOSITO", 4},
    {"articulo_entregado_sin_propiedades", "TxtEdit2", 9, "", "", 0},
    {"articulo_largo", "TXTAUX2", 10, "Largo", "", 0},
    {"articulo_unidad_de_precio", "TxtEdit2", 15, "Ud_Pr", "V_TA_UNIDAD", 4},
    {"articulo_itc", "TxtEdit2", 96, "ITC", "", 0},
    {"articulo_auxiliar_sin_propiedades", "TxtEdit2", 22, "", "", 0},
    {"otro_concepto_cuenta", "TxtEdit3", 0, "OCDescripcion", "MA_CUENTAS/SOLOIMPUTABLES", 200},
    {"otro_concepto_importe", "txtEDIT3", 2, "OCImporte", "", 0},
    {"otra_caja", "txtfields", 0, "", "", 0},
};

TEST_P(PropiedadesCaja, DataFieldTagYLargo)
{
    const CasoCaja& caso = GetParam();
    CajaPrueba caja(caso.caja);
    ClsCmnCptes cptes;
    cptes.TextPropiedades(caja, caso.columna);
    EXPECT_EQ(caja.DataField(), caso.campo);
    EXPECT_EQ(caja.Tag(), caso.tag);
    EXPECT_EQ(caja.MaxLength(), caso.largo);
}

INSTANTIATE_TEST_SUITE_P(Grillas, PropiedadesCaja, ::testing::ValuesIn(kCajas),
                         [](const auto& prueba) { return std::string(prueba.param.nombre); });

} // namespace

namespace {

using CreacionCptes = PruebaGrillas;

TEST_F(CreacionCptes, GuardaLoQueLeeAlNacer)
{
    // The lower-case "si" must count as yes, and the length arrives as text and is kept as a
    // number.
    Configura({{"AsientosXStock", "si"}, {"entregado_mostrador", "NO"}, {"LenDescripcion", "60"}});
    ClsCmnCptes cptes;
    EXPECT_DOUBLE_EQ(cptes.PIVA, 21);
    EXPECT_DOUBLE_EQ(cptes.PIVARec, 10.5);
    EXPECT_TRUE(cptes.AsientosXStock);
    EXPECT_FALSE(cptes.entregado_mostrador);
    EXPECT_EQ(cptes.gLenDesc, 60);
    EXPECT_EQ(cptes.NroAsientoStock, 0);
    EXPECT_EQ(cptes.NPP_Cliente, QString());
    // Settings changed later do not reach the instance.
    Configura(QStringLiteral("AsientosXStock"), QStringLiteral("NO"));
    // The instance keeps the values read by its constructor, so code that changes a setting needs
    // a new ClsCmnCptes to see it.
    EXPECT_TRUE(cptes.AsientosXStock);
}

TEST_F(CreacionCptes, SinLargoDeDescripcionSonCien)
{
    Configura(QStringLiteral("LenDescripcion"), QStringLiteral("0"));
    // A temporary is created for each check because the length is read only at construction. A
    // stored "0" and a missing row must give the same 100.
    EXPECT_EQ(ClsCmnCptes().gLenDesc, 100);
    base_->ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'LenDescripcion'"));
    EXPECT_EQ(ClsCmnCptes().gLenDesc, 100);
}

// A length past what its 16 bits count keeps the most there is; a negative
// one is none (100). A rate beyond any amount is none (0), not a failure of
// the document engine's creation.
TEST_F(CreacionCptes, UnLargoOUnaTasaFueraDeRangoTienenUnValorDefinido)
{
    // 32767 is the largest value of a qint16, so 40000 must stop there and not wrap round to a
    // negative length. Text that is no number, like "largo", gives 100, as the negative length
    // does.
    const struct {
        const char* largo;
        qint16 esperado;
    } casos[] = {{"32767", 32767}, {"40000", 32767}, {"1e30", 32767}, {"-5", 100}, {"largo", 100}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.largo);
        Configura(QStringLiteral("LenDescripcion"), QLatin1String(c.largo));
        EXPECT_EQ(ClsCmnCptes().gLenDesc, c.esperado);
    }
    // The two values overflow at different points: 1e30 fits a double but not an amount, while
    // 1e400 is already too large for a double.
    Configura({{"PIVA", "1e30"}, {"PIVARec", "1e400"}});
    ClsCmnCptes cptes;
    EXPECT_EQ(cptes.PIVA, 0);
    EXPECT_EQ(cptes.PIVARec, 0);
}

} // namespace
