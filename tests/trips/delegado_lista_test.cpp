// The cells of a document list, drawn with their texts kept laid out, look
// as the style draws them; the texts kept stay bounded.

#include "trips/delegado_lista.h"
#include "trips/lista_documentos.h"

#include <QApplication>
#include <QImage>
#include <QStyledItemDelegate>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The kinds of cell a trip list shows: ticks, coloured texts, an amount
// column aligned right, a selected row, a text with accents, empty cells,
// and a column narrower than its longest text (cut short with an ellipsis).
void Llena(ListaDocumentos& lista)
{
    lista.setCheckBoxes(true);
    lista.ColumnHeaders().Add(QString(), 300);
    lista.ColumnHeaders().Add(QStringLiteral("TC"), 500);
    lista.ColumnHeaders().Add(QStringLiteral("Comprobante"), 1800);
    lista.ColumnHeaders().Add(QStringLiteral("Nombre"), 1500);
    lista.ColumnHeaders().Add(QStringLiteral("TOTAL"), 1500);
    lista.ColumnHeaders().Add(QStringLiteral("Estado"), 1200);
    const char* nombres[] = {"ALMACÉN DOÑA ÑATA", "KIOSCO EL SOL", "", "DISTRIBUIDORA DEL SUR SOCIEDAD ANÓNIMA"};
    for (int i = 0; i < 12; ++i) {
        ElementoLista fila = lista.ListItems().Add();
        fila.setSubItems(1, i % 3 == 0 ? QStringLiteral("FC") : QStringLiteral("RM"));
        fila.setSubItems(2, QStringLiteral("0001%1A").arg(i + 1, 8, 10, QLatin1Char('0')));
        fila.setSubItems(3, QString::fromUtf8(nombres[i % 4]));
        fila.setSubItems(4, QString::number(1250.5 * (i + 1), 'f', 2));
        fila.setSubItems(5, i % 2 ? QStringLiteral("IMPAGO") : QStringLiteral("PAGO"));
        fila.setSubItemForeColor(5, i % 2 ? 0x0000FF : 0x00C000);
        if (i % 4 == 1)
            for (int k = 1; k <= 4; ++k)
                fila.setSubItemForeColor(k, 0x8C4600);
        fila.setChecked(i % 3 == 1);
    }
    // Narrower than its longest name, which the style cuts short.
    lista.ColumnHeaders().setWidth(4, 1500);
    lista.ListItems(5).setSelected(true);
}

QImage Dibujo(ListaDocumentos& lista)
{
    lista.doItemsLayout();
    QApplication::processEvents();
    return lista.viewport()->grab().toImage();
}

} // namespace

TEST(DelegadoLista, LasCeldasSeVenComoLasDibujaElEstilo)
{
    // Both lists in one window, so that both are drawn as active or not.
    QWidget ventana;
    ventana.resize(700, 540);
    auto* propia = new ListaDocumentos(&ventana);
    auto* estilo = new ListaDocumentos(&ventana);
    propia->setGeometry(0, 0, 700, 260);
    estilo->setGeometry(0, 270, 700, 260);
    Llena(*propia);
    Llena(*estilo);
    estilo->setItemDelegate(new QStyledItemDelegate(estilo));
    ASSERT_NE(dynamic_cast<DelegadoLista*>(propia->itemDelegate()), nullptr);
    ventana.show();
    QApplication::processEvents();

    auto distintos = [](const QImage& a, const QImage& b) {
        if (a.size() != b.size())
            return -1L;
        long n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    };
    // With the focus and without it (the selection is drawn otherwise).
    propia->setFocus();
    QApplication::processEvents();
    const QImage conFoco = Dibujo(*propia);
    const QImage sinFocoEstilo = Dibujo(*estilo);
    estilo->setFocus();
    QApplication::processEvents();
    const QImage sinFoco = Dibujo(*propia);
    const QImage conFocoEstilo = Dibujo(*estilo);
    EXPECT_EQ(distintos(conFoco, conFocoEstilo), 0);
    EXPECT_EQ(distintos(sinFoco, sinFocoEstilo), 0);
    EXPECT_GT(distintos(conFoco, sinFoco), 0) << "the focus draws the selection otherwise";
    // Drawn again from the texts it keeps, the same.
    EXPECT_EQ(Dibujo(*propia), sinFoco);
}

TEST(DelegadoLista, LosTextosGuardadosTienenTope)
{
    ListaDocumentos lista;
    lista.ColumnHeaders().Add(QString(), 300);
    lista.ColumnHeaders().Add(QStringLiteral("Comprobante"), 1800);
    lista.ColumnHeaders().Add(QStringLiteral("Nombre"), 2400);
    for (int i = 0; i < 3000; ++i) {
        ElementoLista fila = lista.ListItems().Add();
        fila.setSubItems(1, QStringLiteral("0001%1A").arg(i + 1, 8, 10, QLatin1Char('0')));
        fila.setSubItems(2, QStringLiteral("CLIENTE %1").arg(i + 1));
    }
    lista.resize(500, 400);
    lista.show();
    const auto* delegado = dynamic_cast<DelegadoLista*>(lista.itemDelegate());
    ASSERT_NE(delegado, nullptr);
    qsizetype mayor = 0;
    // The whole list scrolled through, screen by screen.
    for (int i = 0; i < lista.ListItems().Count(); i += 20) {
        lista.scrollTo(lista.model()->index(i, 0), QAbstractItemView::PositionAtTop);
        lista.viewport()->grab();
        mayor = std::max(mayor, delegado->TextosGuardados());
    }
    EXPECT_GT(mayor, 0);
    EXPECT_LE(mayor, DelegadoLista::kTextosGuardados);
}

// The list changed as the window changes it (a row's text changed in place,
// rows taken out and added, a column made narrower and wider again, the
// list sorted and scrolled, another font, texts with spaces around them in
// the columns aligned left and right) looks after every change as the style
// draws it: no kept text is shown for a cell whose text, room or font
// changed.
TEST(DelegadoLista, TrasCadaCambioSeVeComoLaDibujaElEstilo)
{
    QWidget ventana;
    ventana.resize(700, 540);
    auto* propia = new ListaDocumentos(&ventana);
    auto* estilo = new ListaDocumentos(&ventana);
    propia->setGeometry(0, 0, 700, 260);
    estilo->setGeometry(0, 270, 700, 260);
    for (ListaDocumentos* l : {propia, estilo}) {
        Llena(*l);
        for (int i = 0; i < 30; ++i) {
            ElementoLista fila = l->ListItems().Add();
            fila.setSubItems(1, i % 2 ? QStringLiteral("FC   ") : QStringLiteral("  RM"));
            fila.setSubItems(2, QStringLiteral("0002%1B").arg(i + 1, 8, 10, QLatin1Char('0')));
            fila.setSubItems(3, QStringLiteral("CLIENTE %1 ").arg(i * 7));
            fila.setSubItems(4, i % 3 ? QString::number(99.25 * i, 'f', 2) : QStringLiteral("PARCIAL   "));
            fila.setSubItems(5, QStringLiteral(" IMPAGO "));
        }
    }
    estilo->setItemDelegate(new QStyledItemDelegate(estilo));
    ventana.show();
    QApplication::processEvents();

    const auto igual = [&](const char* paso) {
        SCOPED_TRACE(paso);
        // Each drawn with the focus, as the other was.
        propia->setFocus();
        QApplication::processEvents();
        const QImage a = Dibujo(*propia);
        estilo->setFocus();
        QApplication::processEvents();
        const QImage b = Dibujo(*estilo);
        ASSERT_EQ(a.size(), b.size());
        long n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                n += a.pixel(x, y) != b.pixel(x, y);
        EXPECT_EQ(n, 0);
    };
    const auto aAmbas = [&](const std::function<void(ListaDocumentos&)>& cambio) {
        cambio(*propia);
        cambio(*estilo);
    };
    igual("al empezar");
    for (int paso = 0; paso < 2; ++paso) {
        aAmbas([](ListaDocumentos& l) {
            l.ListItems(2).setSubItems(3, QStringLiteral("OTRO NOMBRE MUCHO MAS LARGO QUE EL ANTERIOR"));
            l.ListItems(3).setSubItems(4, QStringLiteral("123456789.50"));
        });
        igual("un texto cambiado en su sitio");
        aAmbas([](ListaDocumentos& l) { l.ListItems().Remove(1); });
        igual("una fila quitada arriba");
        aAmbas([](ListaDocumentos& l) {
            ElementoLista fila = l.ListItems().Add();
            fila.setSubItems(1, QStringLiteral("NC"));
            fila.setSubItems(3, QStringLiteral("KIOSCO EL SOL"));
        });
        igual("una fila agregada");
        for (int ancho : {700, 520, 460, 400, 300, 1500, 3000}) {
            aAmbas([&](ListaDocumentos& l) {
                l.ColumnHeaders().setWidth(3, ancho);
                l.ColumnHeaders().setWidth(4, ancho);
                l.ColumnHeaders().setWidth(5, ancho / 2);
            });
            igual(QStringLiteral("columnas de %1").arg(ancho).toUtf8().constData());
        }
        aAmbas([](ListaDocumentos& l) {
            l.setSortKey(3);
            l.setSorted(true);
        });
        igual("ordenada");
        aAmbas([](ListaDocumentos& l) { l.scrollToBottom(); });
        igual("al final");
        aAmbas([&](ListaDocumentos& l) {
            QFont letra = l.font();
            letra.setPointSize(paso ? letra.pointSize() - 2 : letra.pointSize() + 3);
            letra.setBold(!paso);
            l.setFont(letra);
        });
        igual("otra letra");
        aAmbas([](ListaDocumentos& l) { l.scrollToTop(); });
        igual("al principio");
    }
}
