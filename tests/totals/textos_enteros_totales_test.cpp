// The totals window and the currency window at their own size show every
// caption and every heading of the payment grid whole: a text wider than its
// control's room is drawn in a smaller letter, never cut. Each text is
// measured in the letter it is drawn with against the room the style gives
// it.
#include "prueba_ventana_totales.h"

#include "support/textos_cortados.h"
#include "totals/frm_cotiz.h"
#include "totals/frm_mv_ventas_totales_interno.h"
#include "totals/uc_teclado_num.h"

#include <QHeaderView>
#include <QTabWidget>
#include <functional>

namespace {

class TextosEnterosTotales : public PruebaVentanaTotales {};

TEST_F(TextosEnterosTotales, NingunRotuloNiCabeceraSeCortaEnElTamanoDeLaVentana)
{
    struct Caso {
        const char* nombre;
        std::function<void(FrmMvVentasTotales&)> prepara;
    };
    const Caso casos[] = {
        {"venta de contado",
         [](FrmMvVentasTotales& w) {
             w.pAlicIVA = QStringLiteral("21");
             w.pCondicionIVA = QStringLiteral("1");
             w.pImporteIVA2 = vb::Moneda::fromRaw(100);
             w.pEsFacturaContado = true;
             w.pTotal = 1210;
         }},
        {"compra", [](FrmMvVentasTotales& w) { w.pEsProveedores = true; }},
        {"venta con moneda extranjera", [](FrmMvVentasTotales& w) { w.pCotizacion = vb::Moneda::fromRaw(10505000); }},
    };
    Pone(QStringLiteral("UsaDescuentoDiferencialPorSolapa"), QStringLiteral("si"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        FrmMvVentasTotales w;
        c.prepara(w);
        ControlesTotales& controles = w.Controles();
        const QSize diseno = w.size();
        for (int solapa = 0; solapa < controles.SSTab1->count(); ++solapa) {
            SCOPED_TRACE(solapa);
            controles.SSTab1->setCurrentIndex(solapa);
            EXPECT_EQ(TextosCortados(&w).join(u'\n').toStdString(), "");
        }
        EXPECT_EQ(w.size(), diseno);

        // The payment grid's headings were measured: its columns are there.
        const QHeaderView* cabecera = controles.MSFlexGrid2->horizontalHeader();
        QStringList titulos;
        for (int s = 0; s < cabecera->count(); ++s)
            if (!cabecera->isSectionHidden(s))
                titulos << cabecera->model()->headerData(s, Qt::Horizontal).toString();
        EXPECT_TRUE(titulos.contains(QStringLiteral("Cod.Bco."))) << titulos.join(u',').toStdString();
        EXPECT_TRUE(titulos.contains(QStringLiteral("Vencimiento")));
    }
}

TEST_F(TextosEnterosTotales, LaVentanaDeMonedaYSuTecladoMuestranCadaRotuloEntero)
{
    FrmCotiz cotizacion;
    cotizacion.Carga();
    EXPECT_EQ(TextosCortados(&cotizacion).join(u'\n').toStdString(), "");
}

} // namespace
