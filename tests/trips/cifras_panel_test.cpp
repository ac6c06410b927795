// The load panel writes each kind of figure one way wherever it shows it:
// kilograms (load, capacity, what is left) with two decimals, cubic metres
// with three, amounts with the configured decimals, all in the
// workstation's separators; documents and packages as whole numbers.

#include "prueba_ventana.h"

#include "support/mensajes_guionados.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

struct CasoPanel {
    const char* nombre;
    void (*prepara)(frmReparto& v, PruebaVentana& prueba);
};

class CifrasDelPanel : public PruebaGrabacion, public ::testing::WithParamInterface<CasoPanel> {
public:
    void Escribe(const char* dataField, const QString& texto)
    {
        QLineEdit* campo = Campo(dataField);
        campo->setText(texto);
        ventana_->CampoValida(campo);
    }
};

TEST_P(CifrasDelPanel, CadaClaseDeCifraSeEscribeDeUnaSolaManera)
{
    frmReparto& v = Carga();
    GetParam().prepara(v, *this);

    const QRegularExpression kilos(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
    const QRegularExpression metros(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{3}$"));
    const QRegularExpression entero(QStringLiteral("^(\\d+)?$"));
    for (QLabel* l : {v.LblKilosSeleccionados, v.lblCapKG, v.lblDifKg}) {
        if (!l->text().isEmpty()) {
            EXPECT_TRUE(kilos.match(l->text()).hasMatch()) << l->objectName().toStdString() << " " << l->text().toStdString();
        }
    }
    for (QLabel* l : {v.LblM3Seleccionados, v.lblCapM3, v.lblDifM3}) {
        if (!l->text().isEmpty()) {
            EXPECT_TRUE(metros.match(l->text()).hasMatch()) << l->objectName().toStdString() << " " << l->text().toStdString();
        }
    }
    if (!v.lbltotalimporte->text().isEmpty()) {
        EXPECT_TRUE(kilos.match(v.lbltotalimporte->text()).hasMatch()) << v.lbltotalimporte->text().toStdString();
    }
    for (QLabel* l : {v.LblCpteSeleccionados, v.LblBultosSeleccionados})
        EXPECT_TRUE(entero.match(l->text()).hasMatch()) << l->objectName().toStdString() << " " << l->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CifrasDelPanel,
    ::testing::Values(
        CasoPanel{"al_abrir", [](frmReparto&, PruebaVentana&) {}},
        CasoPanel{"viaje_guardado",
                  [](frmReparto&, PruebaVentana& p) {
                      static_cast<CifrasDelPanel&>(p).Escribe("NUMERO", QStringLiteral("1"));
                  }},
        CasoPanel{"pozo_marcado_contra_un_vehiculo",
                  [](frmReparto& v, PruebaVentana& p) {
                      auto& prueba = static_cast<CifrasDelPanel&>(p);
                      v.UtilDex1_click(QStringLiteral("NUEVO"));
                      prueba.Escribe("NUMERO", QStringLiteral("50"));
                      prueba.Escribe("VEHICULO", QStringLiteral("AC456EF"));
                      v.CmTodos->click();
                      // More than the van takes: what is left is negative.
                      ASSERT_TRUE(v.lblDifKg->text().startsWith(QLatin1Char('-'))) << v.lblDifKg->text().toStdString();
                  }}),
    [](const ::testing::TestParamInfo<CasoPanel>& caso) { return std::string(caso.param.nombre); });

} // namespace
