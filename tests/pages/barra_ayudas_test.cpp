// The page windows' toolbar: every picture-only button shows its tool tip
// and is named to the accessibility tools.

#include "entorno_paginas.h"
#include "pages/frm_rpw_pendiente_entrega.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>

namespace {

class BarraAyudas : public PruebaPaginas {
protected:
    void SetUp() override
    {
        datos_ = BasePrueba::Datos::Demo;
        PruebaPaginas::SetUp();
    }
    void TearDown() override
    {
        VentanaPagina::fijaEnvioMail(nullptr);
        PruebaPaginas::TearDown();
    }
};

TEST_F(BarraAyudas, CadaBotonMuestraSuAyudaYTieneNombre)
{
    FrmRPW_PendienteEntrega v;
    EXPECT_TRUE(v.Toolbar1->window()->testAttribute(Qt::WA_AlwaysShowToolTips));
    for (QAction* a : v.Toolbar1->actions()) {
        auto* boton = qobject_cast<QToolButton*>(v.Toolbar1->widgetForAction(a));
        ASSERT_NE(boton, nullptr) << a->objectName().toStdString();
        EXPECT_FALSE(a->toolTip().isEmpty());
        EXPECT_EQ(boton->toolTip(), a->toolTip());
        EXPECT_EQ(boton->accessibleName(), a->toolTip());
        // No caption: the picture alone.
        EXPECT_TRUE(boton->text().isEmpty());
    }
}

} // namespace
