#include "support/numero_lanzado.h"
#include "trips/lista_documentos.h"

#include <QBrush>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// A list laid out as the load guide lays it: three columns, the middle one hidden.
void Columnas(ListaDocumentos& lista)
{
    lista.ColumnHeaders().Add(QString(), 300);
    lista.ColumnHeaders().Add(QStringLiteral("TC  "), 900);
    lista.ColumnHeaders().Add(QStringLiteral("Cantidad"), 0);
    lista.ColumnHeaders().Add(QStringLiteral("Comprobante"), 1800);
}

ElementoLista Fila(ListaDocumentos& lista, const QString& tc, const QString& id)
{
    ElementoLista fila = lista.ListItems().Add();
    fila.setSubItems(1, tc);
    fila.setSubItems(2, QStringLiteral("0"));
    fila.setSubItems(3, id);
    return fila;
}

QStringList Orden(ListaDocumentos& lista)
{
    QStringList ids;
    for (long i = 1; i <= lista.ListItems().Count(); ++i)
        ids << lista.ListItems(i).SubItems(3);
    return ids;
}

} // namespace

TEST(ListaDocumentos, LasFilasSeCuentanDesdeUnoYSeLeenPorPosicion)
{
    ListaDocumentos lista;
    Columnas(lista);
    Fila(lista, QStringLiteral("FC"), QStringLiteral("000100000001A"));
    Fila(lista, QStringLiteral("RM"), QStringLiteral("000100000002R"));

    EXPECT_EQ(lista.ListItems().Count(), 2);
    EXPECT_EQ(lista.model()->rowCount(), 2);
    EXPECT_EQ(lista.ListItems(2).SubItems(1), QStringLiteral("RM"));
    EXPECT_EQ(lista.ListItems(2).Index(), 2);
    EXPECT_EQ(lista.model()->index(1, 3).data().toString(), QStringLiteral("000100000002R"));

    lista.ListItems().Remove(1);
    EXPECT_EQ(lista.ListItems().Count(), 1);
    EXPECT_EQ(lista.ListItems(1).SubItems(1), QStringLiteral("RM"));
    lista.ListItems().Clear();
    EXPECT_EQ(lista.ListItems().Count(), 0);
    EXPECT_EQ(lista.model()->rowCount(), 0);
}

TEST(ListaDocumentos, LosIndicesFueraDeRangoDanLosErroresDeLaListaVista)
{
    ListaDocumentos lista;
    Columnas(lista);
    ElementoLista fila = Fila(lista, QStringLiteral("FC"), QStringLiteral("1"));
    EXPECT_EQ(NumeroLanzado([&] { lista.ListItems(2); }), 35600);
    EXPECT_EQ(NumeroLanzado([&] { lista.ListItems(0); }), 35600);
    EXPECT_EQ(NumeroLanzado([&] { fila.SubItems(4); }), 380);
    EXPECT_EQ(NumeroLanzado([&] { fila.setSubItems(0, QStringLiteral("x")); }), 380);
    lista.ListItems().Add(QStringLiteral("FC"), QStringLiteral("A1"));
    EXPECT_EQ(NumeroLanzado([&] { lista.ListItems().Add(QStringLiteral("RM"), QStringLiteral("A1")); }), 35602);
}

TEST(ListaDocumentos, UnaMarcaDelOperadorAvisaYUnaDelCodigoNo)
{
    ListaDocumentos lista;
    Columnas(lista);
    lista.setCheckBoxes(true);
    Fila(lista, QStringLiteral("FC"), QStringLiteral("1"));
    ElementoLista segunda = Fila(lista, QStringLiteral("FC"), QStringLiteral("2"));
    QSignalSpy avisos(&lista, &ListaDocumentos::ItemCheck);

    segunda.setChecked(true);
    EXPECT_EQ(avisos.count(), 0);
    EXPECT_EQ(lista.model()->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);

    // What the view does when the operator clicks the first row's box.
    ASSERT_TRUE(lista.model()->setData(lista.model()->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    ASSERT_EQ(avisos.count(), 1);
    EXPECT_EQ(avisos.at(0).at(0).value<ElementoLista>().Index(), 1);
    EXPECT_TRUE(lista.ListItems(1).Checked());

    lista.setCheckBoxes(false);
    EXPECT_FALSE(lista.model()->index(0, 0).data(Qt::CheckStateRole).isValid());
    EXPECT_FALSE(lista.model()->flags(lista.model()->index(0, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(lista.property("CheckBoxes").toBool(), false);
}

TEST(ListaDocumentos, LosAnchosVanEnTwipsYCeroEscondeLaColumna)
{
    ListaDocumentos lista;
    Columnas(lista);
    EXPECT_EQ(lista.ColumnHeaders().Count(), 4);
    EXPECT_EQ(lista.ColumnHeaders().Text(2), QStringLiteral("TC  "));
    EXPECT_EQ(lista.ColumnHeaders().Width(2), 900);
    EXPECT_EQ(lista.columnWidth(1), 60);
    EXPECT_TRUE(lista.isColumnHidden(2));
    EXPECT_EQ(lista.ColumnHeaders().Width(3), 0);
    EXPECT_EQ(lista.model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Comprobante"));

    lista.ColumnHeaders().Clear();
    EXPECT_EQ(lista.model()->columnCount(), 0);
}

TEST(ListaDocumentos, LosColoresDeLaFilaYDeCadaSubitem)
{
    ListaDocumentos lista;
    Columnas(lista);
    ElementoLista fila = Fila(lista, QStringLiteral("FC"), QStringLiteral("1"));
    EXPECT_EQ(fila.ForeColor(), 0);
    fila.setForeColor(0x8C4600);
    fila.setSubItemForeColor(3, 0x0000FF);
    EXPECT_EQ(fila.ForeColor(), 0x8C4600);
    EXPECT_EQ(fila.SubItemForeColor(3), 0x0000FF);
    EXPECT_EQ(lista.model()->index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 70, 140));
    EXPECT_EQ(lista.model()->index(0, 3).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    EXPECT_FALSE(lista.model()->index(0, 1).data(Qt::ForegroundRole).isValid());
}

TEST(ListaDocumentos, OrdenaPorElTextoDeUnaColumnaEnLosDosSentidos)
{
    ListaDocumentos lista;
    Columnas(lista);
    ElementoLista b = Fila(lista, QStringLiteral("FC"), QStringLiteral("b"));
    Fila(lista, QStringLiteral("RM"), QStringLiteral("C"));
    Fila(lista, QStringLiteral("ND"), QStringLiteral("a"));

    lista.setSortKey(3);
    lista.setSortOrder(0);
    lista.setSorted(true);
    EXPECT_EQ(Orden(lista), (QStringList{"a", "b", "C"}));
    EXPECT_EQ(b.Index(), 2);

    lista.setSortOrder(1);
    EXPECT_EQ(Orden(lista), (QStringList{"C", "b", "a"}));
    Fila(lista, QStringLiteral("TK"), QStringLiteral("bb"));
    EXPECT_EQ(Orden(lista), (QStringList{"C", "bb", "b", "a"}));

    lista.setSortKey(1);
    lista.setSortOrder(0);
    EXPECT_EQ(Orden(lista), (QStringList{"b", "a", "C", "bb"}));
}

TEST(ListaDocumentos, UnaCargaLlegaALaVistaEnUnaSolaInsercion)
{
    ListaDocumentos lista;
    Columnas(lista);
    QSignalSpy inserciones(lista.model(), &QAbstractItemModel::rowsInserted);

    lista.IniciaCarga();
    for (int i = 0; i < 500; ++i) {
        ElementoLista fila = Fila(lista, QStringLiteral("FC"), QString::number(i));
        fila.setChecked(i % 2 == 0);
    }
    EXPECT_EQ(lista.ListItems().Count(), 500);
    EXPECT_EQ(lista.model()->rowCount(), 0);
    EXPECT_EQ(lista.ListItems(500).SubItems(3), QStringLiteral("499"));
    lista.TerminaCarga();

    EXPECT_EQ(inserciones.count(), 1);
    EXPECT_EQ(lista.model()->rowCount(), 500);
    EXPECT_TRUE(lista.ListItems(499).Checked());
    EXPECT_FALSE(lista.ListItems(500).Checked());
}

TEST(ListaDocumentos, LaSeleccionYElColorDeFondo)
{
    ListaDocumentos lista;
    Columnas(lista);
    Fila(lista, QStringLiteral("FC"), QStringLiteral("1"));
    ElementoLista segunda = Fila(lista, QStringLiteral("FC"), QStringLiteral("2"));
    EXPECT_FALSE(lista.SelectedItem().valido());
    segunda.setSelected(true);
    EXPECT_TRUE(segunda.Selected());
    EXPECT_EQ(lista.SelectedItem().Index(), 2);
    lista.ListItems(1).setSelected(true);
    EXPECT_FALSE(segunda.Selected());

    lista.setBackColor(0xFFFF00);
    EXPECT_EQ(lista.BackColor(), 0xFFFF00);
}

// The background is the rows' area's own: the header and the scroll bars
// keep their palette (the style names its pictures of them after it, and
// every new name stays in Qt's image cache), also when the colour goes back
// and forth as a new trip and a stored one take turns.
TEST(ListaDocumentos, ElColorDeFondoNoCambiaLaPaletaDeLaCabeceraNiDeLasBarras)
{
    ListaDocumentos lista;
    Columnas(lista);
    lista.resize(300, 80);
    for (int i = 0; i < 20; ++i)
        Fila(lista, QStringLiteral("FC"), QString::number(i));
    lista.show();
    const qint64 cabecera = lista.header()->palette().cacheKey();
    const qint64 vertical = lista.verticalScrollBar()->palette().cacheKey();
    const qint64 horizontal = lista.horizontalScrollBar()->palette().cacheKey();

    for (const int color : {0xFFFF00, 0xFFFFFF, 0xFFFF00, 0xFFFFFF}) {
        lista.setBackColor(color);
        EXPECT_EQ(lista.BackColor(), color);
        // VB's colours are blue, green, red from the top byte down.
        const QColor visto = lista.viewport()->palette().color(QPalette::Base);
        EXPECT_EQ(visto, QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    }
    EXPECT_EQ(lista.header()->palette().cacheKey(), cabecera);
    EXPECT_EQ(lista.verticalScrollBar()->palette().cacheKey(), vertical);
    EXPECT_EQ(lista.horizontalScrollBar()->palette().cacheKey(), horizontal);
}
