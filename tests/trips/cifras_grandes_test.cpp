// A large load still reads whole in the panel: with the demo pool copied a
// few times (tens of thousands of kilograms, an amount of tens of millions)
// every counter, and what is left of the capacity with its minus sign, is
// painted inside its box, ticked in the pool and on the saved trip alike;
// and the trip invariants hold over every row.

#include "invariantes_viaje.h"
#include "prueba_ventana.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using invariantes_viaje::Infracciones;
using invariantes_viaje::InfraccionesPantalla;

// The columns of a pool document copied under another branch.
const char* const kColumnas =
    "TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, NOMBRE, DOMICILIO, LOCALIDAD, "
    "IDDEPOSITO, UNEGOCIO, Unegocio_Destino, IDVENDEDOR, IDPALM, IDCOND_CPRA_VTA, FechaEstInicio, fechaEntrega, "
    "IDREPARTO, ANULADA, IMPORTE, KG, BL, M3";

class CifrasGrandes : public PruebaGrabacion {
protected:
    // The demo's waiting documents, with their article lines, copied under
    // branches 9001.. `copias` times.
    void Multiplica(int copias)
    {
        const QString pendiente = QStringLiteral(
            "C.IDREPARTO = -1 AND C.IDCOMPLEMENTO = 0 AND ISNULL(C.ANULADA, 0) = 0 AND C.SUCURSAL IN ('0001', '0002') "
            "AND C.TC IN ('RM', 'FC', 'ND', 'FP', 'TK', 'TKFC')");
        for (int k = 1; k <= copias; ++k) {
            const QString sucursal = QStringLiteral("'%1'").arg(9000 + k);
            QString columnas = QLatin1String(kColumnas);
            QString origen = QStringLiteral("C.") + columnas.replace(QStringLiteral(", "), QStringLiteral(", C."));
            origen.replace(QStringLiteral("C.IDCOMPROBANTE"), sucursal + QStringLiteral(" + SUBSTRING(C.IDCOMPROBANTE, 5, 9)"));
            origen.replace(QStringLiteral("C.SUCURSAL"), sucursal);
            base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE (%1) SELECT %2 FROM V_MV_CPTE C WHERE %3")
                               .arg(QLatin1String(kColumnas), origen, pendiente));
            base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Secuencia, "
                                          "IdArticulo, Descripcion, IdDeposito, Cantidad, CantidadUd, Importe) SELECT I.TC, "
                                          "%1 + SUBSTRING(I.IDCOMPROBANTE, 5, 9), I.IDCOMPLEMENTO, I.Secuencia, I.IdArticulo, "
                                          "I.Descripcion, I.IdDeposito, I.Cantidad, I.CantidadUd, I.Importe FROM "
                                          "V_MV_CPTEINSUMOS I WHERE I.IDCOMPLEMENTO = 0 AND EXISTS (SELECT 1 FROM V_MV_CPTE C "
                                          "WHERE C.TC = I.TC AND C.IDCOMPROBANTE = I.IDCOMPROBANTE AND %2)")
                               .arg(sucursal, pendiente));
        }
    }

    // Each counter as the screen paints it: its whole text inside the box.
    QStringList Cortadas(frmReparto& v)
    {
        QStringList cortadas;
        for (QLabel* l : {v.LblCpteSeleccionados, v.LblBultosSeleccionados, v.LblKilosSeleccionados,
                          v.LblM3Seleccionados, v.lbltotalimporte, v.lblCapKG, v.lblCapM3, v.lblDifKg, v.lblDifM3}) {
            l->grab();
            if (QFontMetrics(l->font()).horizontalAdvance(l->text()) + 4 > l->contentsRect().width())
                cortadas << l->objectName() + QStringLiteral(" '") + l->text() + QLatin1Char('\'');
        }
        return cortadas;
    }
};

TEST_F(CifrasGrandes, UnaCargaGrandeSeLeeEnteraEnElPanelYEnElViajeGuardado)
{
    Multiplica(3);
    frmReparto& v = Carga();
    v.show();
    QApplication::setActiveWindow(&v);
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    Valida("NUMERO", QStringLiteral("50"));
    Valida("Vehiculo", QStringLiteral("AC456EF"));
    v.CmTodos->click();

    // Four times the demo pool: kilograms and what is left past ten thousand.
    ASSERT_GT(v.ListView1->ListItems().Count(), 150);
    ASSERT_TRUE(v.lblDifKg->text().startsWith(QLatin1Char('-')));
    ASSERT_GE(v.lblDifKg->text().size(), 10);
    EXPECT_EQ(Cortadas(v), QStringList());
    EXPECT_EQ(InfraccionesPantalla(v, *base_), QStringList());

    v.UtilDex1_click(QStringLiteral("GRABAR"));
    Valida("NUMERO", QStringLiteral("50"));
    ASSERT_TRUE(v.EsViajeExistente);
    EXPECT_EQ(Cortadas(v), QStringList());
    EXPECT_EQ(InfraccionesPantalla(v, *base_), QStringList());
    EXPECT_EQ(Infracciones(*base_), QStringList());

    // Back to a small load, the counters read in their own letter again.
    v.UtilDex1_click(QStringLiteral("CANCELAR"));
    Valida("NUMERO", QStringLiteral("1"));
    EXPECT_EQ(Cortadas(v), QStringList());
    EXPECT_EQ(v.LblKilosSeleccionados->font().pointSizeF(), v.LblCpteSeleccionados->font().pointSizeF());
    EXPECT_EQ(InfraccionesPantalla(v, *base_), QStringList());
}

} // namespace
