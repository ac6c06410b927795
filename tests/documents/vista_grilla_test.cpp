// The grid's view and the edit box over a QLineEdit, offscreen.

#include "entorno_grillas.h"

#include "documents/caja_edicion_qt.h"
#include "common/texto_entero.h"
#include "documents/vista_grilla.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPixmap>
#include <QStyleOptionHeader>
#include <gtest/gtest.h>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using VistaArticulos = PruebaGrillas;

// The headers of the columns the view shows, left to right.
QStringList TitulosVisibles(const VistaGrilla& vista)
{
    QStringList r;
    const QAbstractItemModel* modelo = vista.model();
    for (int c = 0; c < modelo->columnCount(); ++c)
        if (!vista.isColumnHidden(c))
            r << modelo->headerData(c, Qt::Horizontal).toString();
    return r;
}

TEST_F(VistaArticulos, MuestraLasDiezColumnasDeUnaVenta)
{
    QWidget ventana;
    ventana.resize(1400, 300);
    VistaGrilla vista(QStringLiteral("MSFlexGrid2"), &ventana);
    vista.setGeometry(0, 0, 1400, 300);
    ventana.show();
    ASSERT_EQ(vista.grilla().Width(), 1400 * 15);
    EXPECT_EQ(vista.objectName(), "MSFlexGrid2");
    EXPECT_EQ(vista.grilla().Name(), "MSFlexGrid2");

    ClsCmnCptes cptes;
    cptes.InicializaGrids(nullptr, &vista.grilla(), nullptr, nullptr, nullptr, nullptr, medidor_, {}, nullptr);
    vista.grilla().SetTextMatrix(1, 0, QStringLiteral("1001"));
    vista.grilla().SetTextMatrix(1, 1, QStringLiteral("ACEITE GIRASOL 1.5 L"));
    vista.grilla().SetTextMatrix(1, 8, QStringLiteral("24"));
    QApplication::processEvents();

    EXPECT_EQ(TitulosVisibles(vista),
              (QStringList{"Codigo", "Descripcion", "UD", "Cant.", "Importe", "TOTAL", "IVA", "Impuestos", "Bl/Pq",
                           "Cod.Proveedor"}));
    // Widths in twips, 15 to the pixel.
    EXPECT_EQ(vista.columnWidth(0), 100);
    EXPECT_EQ(vista.columnWidth(1), 193);
    EXPECT_EQ(vista.model()->rowCount(), 1);  // row 0 is the header
    EXPECT_EQ(vista.model()->data(vista.model()->index(0, 1)).toString(), "ACEITE GIRASOL 1.5 L");
    // Left-aligned description; a number in a general column to the right.
    EXPECT_EQ(vista.model()->data(vista.model()->index(0, 1), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_EQ(vista.model()->data(vista.model()->index(0, 8), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));

    // A picture of the window for whoever wants to look at it.
    const QString captura = qEnvironmentVariable("REPARTO_CAPTURA_GRILLA");
    if (!captura.isEmpty()) {
        EXPECT_TRUE(ventana.grab().save(captura));
    }
}

TEST(VistaGrilla, LaCeldaActualSigueALaGrillaYALaVista)
{
    VistaGrilla vista(QStringLiteral("MSFlexGrid1"));
    GrillaTexto& g = vista.grilla();
    g.SetRows(4);
    g.SetCols(3);
    g.SetRow(2);
    g.SetCol(1);
    EXPECT_EQ(vista.currentIndex().row(), 1);
    EXPECT_EQ(vista.currentIndex().column(), 1);
    vista.setCurrentIndex(vista.model()->index(2, 2));
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.Col(), 2);
}

TEST(VistaGrilla, ColoresYAnchosSeVen)
{
    VistaGrilla vista(QStringLiteral("MSFlexGrid3"));
    GrillaTexto& g = vista.grilla();
    g.SetRows(3);
    g.SetCols(3);
    g.SetRow(1);
    g.SetCol(2);
    g.SetCellBackColor(255);      // red: &H0000FF
    g.SetCellForeColor(0xFF0000);  // blue
    const QModelIndex celda = vista.model()->index(0, 2);
    EXPECT_EQ(vista.model()->data(celda, Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(vista.model()->data(celda, Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
    EXPECT_FALSE(vista.model()->data(vista.model()->index(0, 0), Qt::BackgroundRole).isValid());

    // With Redraw off the view waits for it to come back.
    g.SetRedraw(false);
    g.SetColWidth(1, 0);
    g.SetRows(6);
    EXPECT_FALSE(vista.isColumnHidden(1));
    EXPECT_EQ(vista.model()->rowCount(), 2);
    g.SetRedraw(true);
    EXPECT_TRUE(vista.isColumnHidden(1));
    EXPECT_EQ(vista.model()->rowCount(), 5);
    g.SetColWidth(1, 1500);
    EXPECT_FALSE(vista.isColumnHidden(1));
    EXPECT_EQ(vista.columnWidth(1), 100);
}

TEST(VistaGrilla, CadaCabeceraSeVeEnteraEnSuColumna)
{
    VistaGrilla vista(QStringLiteral("MSFlexGrid2"));
    vista.resize(600, 200);
    GrillaTexto& g = vista.grilla();
    g.SetRows(2);
    g.SetCols(3);
    // A heading that fits, one a little wider than its column, one that not
    // even the smallest letter shows in its column.
    const QString titulos[] = {QStringLiteral("Cpte"), QStringLiteral("Vencimiento"), QStringLiteral("Autorizacion/Bco.Destino")};
    const QFontMetricsF propia(vista.horizontalHeader()->font());
    const int anchos[] = {int(propia.horizontalAdvance(titulos[0])) + 40, int(propia.horizontalAdvance(titulos[1]) * 0.85),
                          int(propia.horizontalAdvance(titulos[2]) * 0.3)};
    for (int c = 0; c < 3; ++c) {
        g.SetColWidth(c, anchos[c] * GrillaTexto::kTwipsPorPixel);
        g.SetTextArray(c, titulos[c]);
    }

    const QHeaderView* cabecera = vista.horizontalHeader();
    const auto letra = [&](int c) {
        const QVariant propiaDeSeccion = vista.model()->headerData(c, Qt::Horizontal, Qt::FontRole);
        return propiaDeSeccion.isValid() ? propiaDeSeccion.value<QFont>() : cabecera->font();
    };
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        QStyleOptionHeader opcion;
        opcion.initFrom(cabecera);
        opcion.state |= QStyle::State_Horizontal;
        opcion.rect = QRect(0, 0, cabecera->sectionSize(c), cabecera->height());
        const int lugar = cabecera->style()->subElementRect(QStyle::SE_HeaderLabel, &opcion, cabecera).width();
        EXPECT_LE(QFontMetricsF(letra(c)).horizontalAdvance(titulos[c]), lugar + 0.5);
        EXPECT_GE(letra(c).pointSizeF(), kPuntosMinimosTexto);
    }
    EXPECT_EQ(letra(0), cabecera->font());
    EXPECT_EQ(cabecera->sectionSize(0), anchos[0]);
    EXPECT_LT(letra(1).pointSizeF(), cabecera->font().pointSizeF());
    EXPECT_EQ(cabecera->sectionSize(1), anchos[1]);
    // The last one, in the smallest letter, widened its column.
    EXPECT_DOUBLE_EQ(letra(2).pointSizeF(), kPuntosMinimosTexto);
    EXPECT_GT(cabecera->sectionSize(2), anchos[2]);

    // A heading made shorter gets the header's letter back.
    g.SetTextArray(1, QStringLiteral("Vto"));
    EXPECT_EQ(letra(1), cabecera->font());
}

TEST(VistaGrilla, AlineacionesVB)
{
    EXPECT_EQ(VistaGrilla::AlineacionQt(GrillaTexto::IzquierdaArriba, {}), Qt::AlignLeft | Qt::AlignTop);
    EXPECT_EQ(VistaGrilla::AlineacionQt(GrillaTexto::CentroCentro, {}), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(VistaGrilla::AlineacionQt(GrillaTexto::DerechaAbajo, {}), Qt::AlignRight | Qt::AlignBottom);
    EXPECT_EQ(VistaGrilla::AlineacionQt(GrillaTexto::General, QStringLiteral("12,5")), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(VistaGrilla::AlineacionQt(GrillaTexto::General, QStringLiteral("UN")), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(VistaGrilla::ColorVB(16777215), QColor(255, 255, 255));
}

TEST(MedidorFuente, MideEnTwipsConLaFuenteDeLaVentana)
{
    QWidget ventana;
    MedidorFuente medidor(&ventana);
    const long una = medidor.TextWidth(QStringLiteral("X"));
    EXPECT_GT(una, 0);
    EXPECT_EQ(una % 15, 0);  // whole pixels at 96 dpi
    EXPECT_NEAR(double(medidor.TextWidth(QStringLiteral("XXXXXXXXXX"))), 10.0 * una, 2.0 * 15);
}

TEST(CajaEdicionQt, PropiedadesDeLaCaja)
{
    QWidget ventana;
    auto* linea = new QLineEdit(&ventana);
    linea->setObjectName(QStringLiteral("txtEdit2"));
    CajaEdicionQt caja(linea);
    ClsCmnCptes cptes;
    cptes.TextPropiedades(caja, 0);
    EXPECT_EQ(caja.Name(), "txtEdit2");
    EXPECT_EQ(linea->property("DataField").toString(), "IdArticulo");
    EXPECT_EQ(linea->property("Tag").toString(), "v_ma_articulos");
    EXPECT_EQ(linea->maxLength(), 35);
    cptes.TextPropiedades(caja, 9);
    EXPECT_EQ(caja.DataField(), QString());
    EXPECT_EQ(caja.MaxLength(), 0);  // no limit
    EXPECT_EQ(linea->maxLength(), 32767);
    caja.SetText(QStringLiteral("1001"));
    EXPECT_EQ(linea->text(), "1001");
    caja.SetVisible(false);
    EXPECT_FALSE(caja.Visible());
    caja.SetVisible(true);
    EXPECT_TRUE(caja.Visible());  // its own flag, with the window not shown
}

} // namespace
