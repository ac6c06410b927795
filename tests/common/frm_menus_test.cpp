// The popup-menu holder: its menus and items by name, the keyword each item
// leaves, the item arrays, and the popup through a stand-in.

#include "common/frm_menus.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

struct CasoItem {
    const char* item;
    const char* palabra;  // nullptr: the item leaves PRespuesta as it was
};

class ItemsMenus : public ::testing::TestWithParam<CasoItem> {};

TEST_P(ItemsMenus, CadaItemDejaSuPalabra)
{
    const CasoItem& c = GetParam();
    FrmMenus& menus = FrmMenus::instancia();
    QAction* item = menus.Item(QLatin1String(c.item));
    ASSERT_NE(item, nullptr) << c.item;
    menus.PRespuesta = QStringLiteral("anterior");
    item->trigger();
    EXPECT_EQ(menus.PRespuesta.toStdString(), c.palabra ? std::string(c.palabra) : std::string("anterior"));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ItemsMenus,
    ::testing::Values(CasoItem{"MNU_Emergente_Eliminar", "Eliminar"}, CasoItem{"MNU_Emergente_Cancelar", ""},
                      CasoItem{"MNU_EmergenteII_Reimprimir", "Reimprimir"}, CasoItem{"MNU_EmergenteII_Cancelar", nullptr},
                      CasoItem{"MNU_EmergenteIV_Editar", "EditarSolicitud"}, CasoItem{"MNU_EmergenteIV_Cancelar", nullptr},
                      CasoItem{"Mnu_EmergenteV_QuitarTodo", "deseleccionar_todas"},
                      CasoItem{"MNU_EmergenteVIIDescartarEsta", "AnularActual"},
                      CasoItem{"MNU_EmergenteXI_EliminarTodos", "EliminarTodos"},
                      CasoItem{"EmergenteXII_CargarTareaDiaria", "CargarTareasDiarias"},
                      CasoItem{"MNU_View_Icono_Pequeno", "IconosPequeños"},
                      CasoItem{"MNU_InsertaVentanaPersonalizada", "Insertar"},
                      CasoItem{"MNU_Emergente_XV_VerAsiento", "VerAsiento"},
                      CasoItem{"MNU_EmergenteXXVI_Cancelar", "Cancelar"},
                      CasoItem{"MNU_EmergenteXXVIICambiaImporte", "CambiarImporte"},
                      CasoItem{"MNU_EmergenteXXXIAsiento", nullptr}, CasoItem{"MNU_EmergenteXXXIRechazar", nullptr},
                      CasoItem{"MNU_EmergenteXXX_NoInformado", "cambiar"},
                      CasoItem{"mnu_emergenteXXXII_Cancelar", "NP_Cancelar"},
                      CasoItem{"mnu_emergenteXXXIII_Usuario", "CambiaTecnico"},
                      CasoItem{"mnu_EmergenteZ1_Cancelar", "Cancelar"}, CasoItem{"mnu_PelvarICancelar", "Cancelar"},
                      CasoItem{"mnuConcEliminar", "Eliminar"}, CasoItem{"mnu_CancelarReservar", "CancelarReserva"},
                      CasoItem{"mnu_RepartoModificarNP", "Modificar"}, CasoItem{"mnu_RepartoAnularNP", "Anular"},
                      CasoItem{"mnu_RepartoGenerarRM", "GenerarRM"}, CasoItem{"mnu_RepartoCancelar", ""},
                      CasoItem{"MENU_EMERGENTE_CONSULTA_SALDOS_EMAIL", "MENU_EMERGENTE_CONSULTA_SALDOS_EMAIL"},
                      CasoItem{"MNU_CobranzasGlobalesConsultaCancelacionCuotas", "CONSULTA_CANCELACION"},
                      CasoItem{"MNU_EMERGENTE_COBRANZAS_GLOBALES_Cancelar", nullptr},
                      CasoItem{"Mnu_AsignarMesa", "AsignarMesa"}),
    [](const ::testing::TestParamInfo<CasoItem>& caso) { return std::string(caso.param.item); });

TEST(FrmMenus, TreintaYSieteMenusConSusEstadosDeDiseno)
{
    FrmMenus& menus = FrmMenus::instancia();
    const QStringList nombres = menus.Menus();
    EXPECT_EQ(nombres.size(), 37);
    EXPECT_EQ(nombres.first(), QStringLiteral("mnu_Emergente"));
    EXPECT_EQ(nombres.last(), QStringLiteral("MNU_EMERGENTE_COMANDA_RESERVAS"));
    EXPECT_EQ(menus.mnu_Reparto->title(), QStringLiteral("EmergenteReparto"));
    QStringList reparto;
    for (QAction* a : menus.Items(QStringLiteral("mnu_Reparto")))
        reparto << a->text();
    EXPECT_EQ(reparto, (QStringList{"Modificar Pedido", "Anular Comprobante", "Generar Remito", "Cancelar"}));
    EXPECT_TRUE(menus.Item(QStringLiteral("MNU_EmergenteVIAprobar"))->isChecked());
    EXPECT_TRUE(menus.Item(QStringLiteral("MNU_EmergenteVII_Contratar"))->isChecked());
    EXPECT_FALSE(menus.Item(QStringLiteral("MNU_Emergente_XV_VerAsiento"))->isVisible());
    EXPECT_FALSE(menus.Item(QStringLiteral("MNU_Emergente_XV_acasad"))->isVisible());
    EXPECT_TRUE(menus.Item(QStringLiteral("MNU_Emergente_XV_VerDetalle"))->isVisible());
    EXPECT_TRUE(menus.Item(QStringLiteral("MNU_Emergente_XV_VerDetalleacasad"))->isSeparator());
    EXPECT_EQ(menus.Item(QStringLiteral("MNU_EmergenteXIEliminarMenu"))->menu()->objectName(),
              QStringLiteral("MNU_EmergenteXIEliminarMenu"));
}

TEST(FrmMenus, LosElementosDeUnArregloDejanSuEtiquetaOSuTitulo)
{
    FrmMenus& menus = FrmMenus::instancia();
    QAction* campo = menus.CargaElemento(QStringLiteral("Mnu_Campo"), 1);
    ASSERT_NE(campo, nullptr);
    campo->setText(QStringLiteral("Fecha"));
    campo->setProperty("Tag", QStringLiteral("CPTE.FECHA"));
    EXPECT_EQ(menus.Elemento(QStringLiteral("Mnu_Campo"), 1), campo);
    EXPECT_EQ(menus.CargaElemento(QStringLiteral("Mnu_Campo"), 1), nullptr);
    campo->trigger();
    EXPECT_EQ(menus.PRespuesta, QStringLiteral("CPTE.FECHA"));
    menus.Elemento(QStringLiteral("Mnu_Campo"), 0)->trigger();
    EXPECT_EQ(menus.PRespuesta, QString());

    QAction* tecnico = menus.CargaElemento(QStringLiteral("MNU_EmergenteIII_Tecnicos"), 1);
    ASSERT_NE(tecnico, nullptr);
    tecnico->setText(QStringLiteral("  GOMEZ JUAN  "));
    tecnico->trigger();
    EXPECT_EQ(menus.PRespuesta, QStringLiteral("GOMEZ JUAN"));
}

TEST(FrmMenus, UnMenuDescartadoNoEligeNada)
{
    FrmMenus& menus = FrmMenus::instancia();
    const auto anterior = FrmMenus::fijaMuestra([](QMenu*) -> QAction* { return nullptr; });
    menus.PRespuesta.clear();
    menus.PopupMenu(menus.mnu_Reparto);
    EXPECT_EQ(menus.PRespuesta, QString());
    FrmMenus::fijaMuestra([](QMenu* menu) {
        QAction* elegido = menu->actions().at(1);
        elegido->trigger();
        return elegido;
    });
    menus.PopupMenu(menus.mnu_Reparto);
    EXPECT_EQ(menus.PRespuesta, QStringLiteral("Anular"));
    FrmMenus::fijaMuestra(anterior);
}

} // namespace
