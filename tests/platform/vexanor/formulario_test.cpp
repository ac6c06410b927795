#include "platform/vexanor/cls_funciones.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

TEST(InicializaFormulario, CentraLaVentanaAntesDeMostrarlaYNoLaMueveDespues)
{
    QWidget ventana;
    ventana.resize(300, 200);
    ventana.move(0, 0);
    gFunciones->InicializaFormulario(&ventana, false);
    const QPoint centro = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((ventana.frameGeometry().center() - centro).manhattanLength(), 2);

    ventana.show();
    ventana.move(10, 10);
    gFunciones->InicializaFormulario(&ventana, false);
    EXPECT_EQ(ventana.pos(), QPoint(10, 10));
    gFunciones->InicializaFormulario(nullptr);
}
