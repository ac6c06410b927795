// The sending window's lookups (mail addresses, the customer's contacts)
// answer an F5 search in every column they show: the first row's own text
// lists that row, with no message box.

#include "entorno_envio.h"

#include "lookup/lib_clscons3.h"
#include "lookup/lib_frmcons3.h"
#include "sending/frm_enviar.h"
#include "support/sonda_busquedas.h"

namespace {

class BusquedaEnLasConsultasDeEnvio : public PruebaEnvio {
protected:
    void SetUp() override
    {
        PruebaEnvio::SetUp();
        gConsulta.Libera();
        anterior_ = Lib_ClsCons3::EstablecePresentacion([this](Lib_FrmCons3& w) { sonda_.Sondea(w); });
    }
    void TearDown() override
    {
        Lib_ClsCons3::EstablecePresentacion(anterior_);
        gConsulta.Libera();
        PruebaEnvio::TearDown();
    }

    SondaBusquedas sonda_;

private:
    Lib_ClsCons3::Presentacion anterior_;
};

TEST_F(BusquedaEnLasConsultasDeEnvio, CadaColumnaDeCadaConsultaListaLaFilaBuscada)
{
    FrmEnviar& v = FrmEnviarCompartida();
    v.CmdConsultar_Click();
    for (const char* cuenta : {"A001", "B001"}) {
        v.Cuenta = QLatin1String(cuenta);
        v.cmdConsultarContacto_Click();
    }
    EXPECT_EQ(sonda_.sentencias.size(), 3);
    EXPECT_GT(sonda_.busquedas, 6);
    EXPECT_EQ(sonda_.fallas, QStringList());
}

} // namespace
