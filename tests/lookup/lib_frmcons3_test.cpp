/*
 * Drives the Lib_FrmCons3 window directly, without the service that normally opens it: its
 * controls, search boxes, column widths, stock colours, marks and error reports. A test first sets
 * options such as ValoresDefault, CheckBoxes or the StkNivel colours on the global window, then
 * calls Carga with a statement, which loads that same window and returns it. The order matters
 * because the load applies the options. Tests with several cases call Libera after each one, so
 * that the next use of gLib_FrmCons3 creates a new window.
 */
#include "entorno_consulta.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>

namespace {

class VentanaConsulta : public PruebaConsulta {
protected:
    // Four articles whose reorder points and stock give the four colours;
    // the stock is posted as stock rows.
    void ArticulosDeStock()
    {
        // One article for each outcome: no reorder point, stock above it (15 over 10), below it (4
        // under 10) and equal to it (10 and 10). The leading letters A to D keep this order when a
        // query sorts by description, which the colour test relies on.
        const struct {
            const char* id;
            const char* descripcion;
            int puntoPedido;
            int stock;
        } articulos[] = {{"9001", "A STOCK SIN PUNTO", 0, 5},
                         {"9002", "B SOBRE EL PUNTO", 10, 15},
                         {"9003", "C BAJO EL PUNTO", 10, 4},
                         {"9004", "D EN EL PUNTO", 10, 10}};
        // Runs on across the articles, so the eight stock rows, which share TC and IdComprobante,
        // get the numbers 1 to 8. Each row holds half the stock, divided by 2.0 because an integer
        // division would turn 5 into two rows of 2, a sum of 4.
        int secuencia = 0;
        for (const auto& a : articulos) {
            const QString id = QString::fromUtf8(a.id);
            base_->ejecuta(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, PUNTOPEDIDO) VALUES ('%1', '%2', %3)")
                               .arg(id, QString::fromUtf8(a.descripcion))
                               .arg(a.puntoPedido));
            // Two rows each, in two deposits: the lookup shows their sum.
            for (const char* deposito : {"   1", "   2"})
                base_->ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, Secuencia, IdDeposito, IdArticulo, "
                                              "IdUnidad, Cantidad) VALUES ('AJP', '000199999999X', %1, '%2', '%3', 'UN', %4)")
                                   .arg(++secuencia)
                                   .arg(QString::fromLatin1(deposito), id)
                                   .arg(a.stock / 2.0));
        }
        // Only the first article gets a price; the colour test reads it back from the first row.
        base_->ejecuta(QStringLiteral("INSERT INTO V_MA_PRECIOS (IDARTICULO, IDLISTA, TIPOLISTA, PRECIO) "
                                      "VALUES ('9001', '   1', 'V', 12.5)"));
    }
};

TEST_F(VentanaConsulta, LosControlesConSusNombres)
{
    Lib_FrmCons3& w = *gLib_FrmCons3;
    EXPECT_EQ(w.windowTitle(), "Consulta...");
    const struct {
        const char* nombre;
        const char* texto;
    } botones[] = {{"CmdNuevo", "N&uevo"},
                   {"CmdTodos", "&Marcar"},
                   {"CmdAceptar", "&Aceptar"},
                   {"CmdCancelar", "&Cancelar"},
                   {"CmdNueva", "&Nueva Busqueda"}};
    for (const auto& b : botones) {
        auto* boton = w.findChild<QPushButton*>(QString::fromUtf8(b.nombre));
        ASSERT_TRUE(boton) << b.nombre;
        EXPECT_EQ(boton->text(), QString::fromUtf8(b.texto));
    }
    EXPECT_TRUE(w.CmdAceptar->isDefault());
    ASSERT_TRUE(w.findChild<QLabel*>(QStringLiteral("Label1")));
    EXPECT_EQ(w.Label1->text(), "CONSULTA");
    // Comparing pointers shows that the named child and the public member are the same control.
    EXPECT_EQ(w.findChild<QTreeView*>(QStringLiteral("ListView1")), w.ListView1);
    EXPECT_EQ(w.findChild<QScrollBar*>(QStringLiteral("HScroll1")), w.HScroll1);
    // One search box exists before any load. The boxes for further columns carry the same object
    // name, so Index is what tells them apart.
    auto* caja = w.findChild<QComboBox*>(QStringLiteral("CmbSearch"));
    ASSERT_TRUE(caja);
    EXPECT_EQ(caja->property("Index").toInt(), 0);
    EXPECT_EQ(caja->toolTip(), "F5 realiza nueva busqueda");
    EXPECT_EQ(w.ListView1->model(), w.Lista);
}

TEST(TeclasVB, CodigoDeCadaTecla)
{
    // Letters and top-row digits give their character code, 65 for A and 53 for 5, but a keypad
    // digit has its own range: with KeypadModifier 1 gives 97. The shift value is a bit mask in
    // which Shift is 1 and Ctrl is 2.
    const struct {
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
        int codigo;
        int shift;
    } casos[] = {{Qt::Key_A, Qt::NoModifier, 65, 0},       {Qt::Key_5, Qt::NoModifier, 53, 0},
                 {Qt::Key_1, Qt::KeypadModifier, 97, 0},   {Qt::Key_Slash, Qt::KeypadModifier, 111, 0},
                 {Qt::Key_F5, Qt::NoModifier, 116, 0},     {Qt::Key_F12, Qt::NoModifier, 123, 0},
                 {Qt::Key_Insert, Qt::ShiftModifier, 45, 1}, {Qt::Key_Delete, Qt::ControlModifier, 46, 2},
                 {Qt::Key_Return, Qt::NoModifier, 13, 0},  {Qt::Key_Backspace, Qt::NoModifier, 8, 0}};
    for (const auto& c : casos) {
        const QKeyEvent e(QEvent::KeyPress, c.tecla, c.modificadores);
        // Starts at -1, so the function has to write 0 itself when no modifier is held.
        int shift = -1;
        EXPECT_EQ(CodigoTeclaVB(&e, &shift), c.codigo) << c.tecla;
        EXPECT_EQ(shift, c.shift) << c.tecla;
    }
}

TEST_F(VentanaConsulta, UnaSentenciaEnBlancoPreparaLaVentanaVacia)
{
    // No database: a query would fail and report.
    gDB.Libera();
    // Three blanks count as no statement, so SqlOriginal ends up empty. The collections are
    // created all the same, which lets callers use them without a check.
    Lib_FrmCons3& w = Carga(QStringLiteral("   "));
    ASSERT_TRUE(w.Valores);
    ASSERT_TRUE(w.Cantidades);
    EXPECT_EQ(w.Valores->Count(), 0);
    EXPECT_EQ(w.Lista->Cantidad(), 0);
    EXPECT_EQ(w.Lista->CantidadColumnas(), 0);
    EXPECT_EQ(w.SqlOriginal(), "");
}

TEST_F(VentanaConsulta, UnaBusquedaPorCadaColumnaYLaTablaDeLaSentencia)
{
    Lib_FrmCons3& w = Carga(QStringLiteral(
        "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES  with(nolock)  WHERE Dada_De_Baja = 0 ORDER BY RAZON_SOCIAL"));
    EXPECT_EQ(w.TablaConsulta(), "VT_CLIENTES");
    // The statement passed in has no blank at its end; the load adds one.
    EXPECT_TRUE(w.SqlOriginal().endsWith(QStringLiteral("ORDER BY RAZON_SOCIAL ")));
    EXPECT_EQ(w.SqlBase(), w.sql);
    // The load makes one box per column, in column order, and places each at the left edge of its
    // column.
    ASSERT_EQ(w.CmbSearch.size(), 3);
    const QStringList campos{"RAZON_SOCIAL", "CODIGO", "CONTACTO"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w.CmbSearch.at(i)->property("DataField").toString(), campos.at(i));
        EXPECT_EQ(w.CmbSearch.at(i)->property("Index").toInt(), i);
        EXPECT_EQ(w.CmbSearch.at(i)->objectName(), "CmbSearch");
        EXPECT_EQ(w.CmbSearch.at(i)->x(), w.ListView1->header()->sectionPosition(i));
    }
    EXPECT_EQ(w.Lista->Cantidad(), 7);
    // The first row is the selected one.
    EXPECT_EQ(w.FilaSeleccionada(), 1);
    // A later load keeps the first statement.
    const QString primera = w.SqlOriginal();
    // Loads the same window a second time by calling Form_Load directly. The rows follow the new
    // statement but SqlOriginal keeps the first.
    w.sql = QStringLiteral("SELECT CODIGO FROM VT_CLIENTES");
    w.Form_Load();
    EXPECT_EQ(w.SqlOriginal(), primera);
    // One more than before, because this statement has no Dada_De_Baja = 0 to leave a client out.
    EXPECT_EQ(w.Lista->Cantidad(), 8);
}

TEST_F(VentanaConsulta, ElAnchoDeCadaColumnaEnX)
{
    base_->ejecuta(QStringLiteral("CREATE TABLE T_ANCHOS (LARGO varchar(200), CORTO varchar(8), IMPORTE money)"));
    // Widths are measured with the window's own font, so the expected pixels hold whatever font
    // the platform supplies.
    const QFontMetrics medida(gLib_FrmCons3->font());
    const auto x = [&](int n) { return medida.horizontalAdvance(QString(n, QLatin1Char('X'))); };
    // Text columns take their declared length up to 60 characters: varchar(200) gives 60 and
    // varchar(8) gives 8. The money column gets 12. A ValoresDefault of "@10" widens each by 10,
    // to 70, 18 and 22, while a list such as "|1|" adds nothing.
    const struct {
        const char* valoresDefault;
        int largo;
        int corto;
    } casos[] = {{"", 60, 8}, {"@10", 70, 18}, {"|1|", 60, 8}};
    for (const auto& c : casos) {
        Lib_FrmCons3& w = *gLib_FrmCons3;
        w.ValoresDefault = QString::fromUtf8(c.valoresDefault);
        Carga(QStringLiteral("SELECT LARGO, CORTO, IMPORTE FROM T_ANCHOS"));
        QHeaderView* h = w.ListView1->header();
        EXPECT_EQ(h->sectionSize(0), x(c.largo)) << c.valoresDefault;
        EXPECT_EQ(h->sectionSize(1), x(c.corto)) << c.valoresDefault;
        // One side is a std::string so that the texts are compared; two const char* would compare
        // addresses.
        EXPECT_EQ(h->sectionSize(2), x(c.valoresDefault == std::string("@10") ? 22 : 12)) << c.valoresDefault;
        gLib_FrmCons3.Libera();
    }
}

TEST_F(VentanaConsulta, LosColoresDeStockYLosTitulosDeLosPrecios)
{
    ArticulosDeStock();
    Lib_FrmCons3& w = *gLib_FrmCons3;
    // Four distinct values, so a mixed-up level shows at once. The third is a text on purpose: a
    // level may hold its colour as a number or as digits.
    w.StkNivel1 = 111;
    w.StkNivel2 = 222;
    w.StkNivel3 = QStringLiteral("333");
    w.StkNivel4 = 444;
    w.MuestraStock = QStringLiteral("si");
    Carga(QStringLiteral("SELECT v.DESCRIPCION, v.IDARTICULO, v.PUNTOPEDIDO, v.Stock, v.PRECIO1 FROM VT_MA_ARTICULOS v "
                         "JOIN V_MA_ARTICULOS a ON a.IdArticulo = v.IDARTICULO WHERE v.IDARTICULO LIKE '9%' "
                         "ORDER BY v.DESCRIPCION"));
    EXPECT_TRUE(w.EsConsultaArticulos());
    // The fifth column is PRECIO1 in the statement, but its title is the name of the price list,
    // MINORISTA.
    EXPECT_EQ(Encabezados(w), (QStringList{"DESCRIPCION", "IDARTICULO", "PUNTOPEDIDO", "Stock", "MINORISTA"}));
    ASSERT_EQ(w.Lista->Cantidad(), 4);
    // In row order: no reorder point gives level 1, stock above the point level 2, below it level
    // 3, and equal to it level 4.
    const qint32 colores[] = {111, 222, 333, 444};
    for (int f = 1; f <= 4; ++f) {
        EXPECT_EQ(w.Lista->FilaEn(f).color, colores[f - 1]) << f;
        EXPECT_TRUE(w.Lista->FilaEn(f).negrita) << f;
    }
    // The price was stored as 12.5 and is shown with a decimal comma.
    EXPECT_EQ(w.Lista->Texto(1, 5), "12,5");
    // The model index counts from 0, so index(0, 2) is a cell of the row that FilaEn calls 1. The
    // view must get the same colour there, converted by ColorVB.
    EXPECT_EQ(w.Lista->data(w.Lista->index(0, 2), Qt::ForegroundRole).value<QColor>(), ColorVB(111));
}

TEST_F(VentanaConsulta, SinStockVisibleOSinSusCamposNoHayColor)
{
    ArticulosDeStock();
    // The colours need the setting on and both PUNTOPEDIDO and Stock among the listed columns. The
    // last case names both only in its WHERE, which is not enough; it still lists two articles,
    // 9001 (0 = 5 - 5) and 9002 (10 = 15 - 5).
    const struct {
        const char* nombre;
        const char* muestra;
        const char* sql;
    } casos[] = {{"apagado", "NO", "SELECT DESCRIPCION, PUNTOPEDIDO, Stock FROM VT_MA_ARTICULOS WHERE IDARTICULO LIKE '9%'"},
                 {"sin_punto_de_pedido", "SI", "SELECT DESCRIPCION, Stock FROM VT_MA_ARTICULOS WHERE IDARTICULO LIKE '9%'"},
                 {"una_columna", "SI", "SELECT DESCRIPCION FROM VT_MA_ARTICULOS WHERE IDARTICULO LIKE '9%' AND PUNTOPEDIDO = Stock - 5"}};
    for (const auto& c : casos) {
        Lib_FrmCons3& w = *gLib_FrmCons3;
        w.StkNivel1 = 111;
        w.StkNivel2 = 222;
        w.StkNivel3 = 333;
        w.StkNivel4 = 444;
        w.MuestraStock = QString::fromUtf8(c.muestra);
        Carga(QString::fromUtf8(c.sql));
        // Without rows the loop below would check nothing and pass.
        ASSERT_GT(w.Lista->Cantidad(), 0) << c.nombre;
        for (int f = 1; f <= w.Lista->Cantidad(); ++f)
            EXPECT_EQ(w.Lista->FilaEn(f).color, -1) << c.nombre;
        gLib_FrmCons3.Libera();
    }
}

TEST_F(VentanaConsulta, LosValoresPorDefectoMarcanSoloLosIguales)
{
    // Emptied first so that the six ids below are the whole list. They overlap as text: a search
    // for 1 or 0 inside "|10|20|" would succeed, so comparing anything but whole entries would
    // mark too much.
    base_->ejecuta(QStringLiteral("DELETE FROM V_TA_DEPOSITO"));
    for (const char* id : {"0", "1", "2", "10", "20", "100"})
        base_->ejecuta(QStringLiteral("INSERT INTO V_TA_DEPOSITO (IdDeposito, Descripcion) VALUES ('%1', 'D%1') ")
                           .arg(QString::fromUtf8(id)));
    // The blanks around an entry are ignored, so "| 2 |x|" marks 2, and x matches no row. Without
    // check boxes the list marks nothing, even though 20 exists.
    const struct {
        const char* valoresDefault;
        bool casillas;
        QStringList marcadas;
    } casos[] = {{"|10|20|", true, {"10", "20"}},
                 {"|20|", false, {}},
                 {"", true, {}},
                 {"| 2 |x|", true, {"2"}}};
    for (const auto& c : casos) {
        Lib_FrmCons3& w = *gLib_FrmCons3;
        w.CheckBoxes = c.casillas;
        w.CampoDevuelto = QStringLiteral("IdDeposito");
        w.ValoresDefault = QString::fromUtf8(c.valoresDefault);
        Carga(QStringLiteral("SELECT Descripcion, IdDeposito FROM V_TA_DEPOSITO ORDER BY IdDeposito"));
        QStringList marcadas;
        for (int f = 1; f <= w.Lista->Cantidad(); ++f)
            if (w.Lista->Marcada(f))
                marcadas << w.Lista->Texto(f, 2);
        EXPECT_EQ(marcadas, c.marcadas) << c.valoresDefault;
        EXPECT_EQ(w.Lista->CheckBoxes(), c.casillas);
        gLib_FrmCons3.Libera();
    }
}

TEST_F(VentanaConsulta, UnaConsultaRechazadaLaInformaLaBase)
{
    // The data layer reports the refused query; the column building shows
    // the closed recordset's error; the filling reports it as the load's.
    mensajes.esperaMensajes(3, vb::vbIgnore);
    Lib_FrmCons3& w = Carga(QStringLiteral("SELECT NADA FROM NO_EXISTE"));
    // An ASSERT because the lines below index the messages by position, in the order in which they
    // were reported.
    ASSERT_EQ(mensajes.mensajes().size(), 3);
    EXPECT_TRUE(mensajes.mensajes().at(0).titulo.contains(QStringLiteral("AbrirRecordset")));
    EXPECT_EQ(mensajes.mensajes().at(1).texto, "Operation is not allowed when the object is closed.");
    EXPECT_TRUE(mensajes.mensajes().at(2).titulo.contains(QStringLiteral("FORM_LOAD")));
    EXPECT_EQ(w.Lista->Cantidad(), 0);
    // Known even though the query failed, so the name is taken from the statement's text and not
    // from a result.
    EXPECT_EQ(w.TablaConsulta(), "NO_EXISTE");
}

} // namespace
