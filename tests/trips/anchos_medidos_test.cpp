#include "trips/lista_documentos.h"

#include <QFontMetrics>
#include <QStyle>
#include <gtest/gtest.h>

// A text measured once is measured again after the list's letter changes:
// the column takes the width the new letter needs.
TEST(AnchosMedidos, OtraLetraMideLosTextosDeNuevo)
{
    ListaDocumentos lista;
    lista.ColumnHeaders().Add(QString(), 300);
    lista.ColumnHeaders().Add(QStringLiteral("Nombre"), 200);
    const QString texto = QStringLiteral("MINIMERCADO SAN JOSE DE FLORES");
    const int margen = 2 * (lista.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &lista) + 1) + 4;

    lista.ListItems().Add(QStringList{QString(), texto}, {}, false);
    EXPECT_EQ(lista.columnWidth(1), QFontMetrics(lista.font()).horizontalAdvance(texto) + margen);

    QFont grande = lista.font();
    grande.setPointSizeF(grande.pointSizeF() * 2);
    lista.setFont(grande);
    lista.ListItems().Clear();
    lista.ListItems().Add(QStringList{QString(), texto}, {}, false);
    EXPECT_EQ(lista.columnWidth(1), QFontMetrics(grande).horizontalAdvance(texto) + margen);
}
