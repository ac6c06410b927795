// The article window's lookups (articles, and every box's table) answer an
// F5 search in every column they show: the first row's own text lists that
// row, with no message box.

#include "entorno_articulo.h"

#include "lookup/def_qconsulta.h"
#include "lookup/lib_clscons3.h"
#include "lookup/lib_frmcons3.h"
#include "support/sonda_busquedas.h"

#include <iostream>

namespace {

using namespace articulo;

class BusquedaEnLasConsultasDelArticulo : public PruebaVentanaArticulo {
protected:
    void SetUp() override
    {
        Prepara(QStringLiteral("CONSART"));
        gConsulta.Libera();
        gLib_FrmCons3.Libera();
        anterior_ = Lib_ClsCons3::EstablecePresentacion([this](Lib_FrmCons3& w) { sonda_.Sondea(w); });
    }
    void TearDown() override
    {
        Lib_ClsCons3::EstablecePresentacion(anterior_);
        gLib_FrmCons3.Libera();
        gConsulta.Libera();
        PruebaVentanaArticulo::TearDown();
    }

    SondaBusquedas sonda_;

private:
    Lib_ClsCons3::Presentacion anterior_;
};

TEST_F(BusquedaEnLasConsultasDelArticulo, CadaColumnaDeCadaConsultaListaLaFilaBuscada)
{
    QStringList tablas;
    for (int i = 0; i < v().txtFields.size(); ++i) {
        QLineEdit* caja = v().txtFields.at(i);
        if (!caja)
            continue;
        const QString tag = caja->property("Tag").toString().trimmed();
        if (tag.isEmpty() || tag.compare(QStringLiteral("FECHA"), Qt::CaseInsensitive) == 0)
            continue;
        tablas << tag;
        const qsizetype mensajes = MensajesGuionados::instancia().mensajes().size();
        const int vistas = int(sonda_.sentencias.size());
        SondaBusquedas::AntesDe(tag, base_->ruta());
        AccesoFrmArtAltaGrabar::CampoActual(v()) = qint16(i);
        v().Consultar();
        sonda_.SinLista(tag, mensajes, vistas, base_->ruta());
    }
    ASSERT_FALSE(tablas.isEmpty());
    EXPECT_GE(sonda_.sentencias.size(), 3) << tablas.join(QLatin1Char(' ')).toStdString();
    for (const char* tabla : {"from v_ta_familias", "from vt_proveedores"})
        EXPECT_TRUE(sonda_.sentencias.filter(QLatin1String(tabla), Qt::CaseInsensitive).size() > 0) << tabla;
    EXPECT_EQ(sonda_.fallas, QStringList());
    std::cout << "sin tabla: " << sonda_.sinTabla << "\nno ofrecidas: "
              << sonda_.noOfrecidas.join(QStringLiteral("; ")).toStdString() << std::endl;
}

} // namespace
