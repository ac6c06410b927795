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

bool SinColumnasDeConsulta(const QString& tag)
{
    static const char* const propias[] = {"NUMERO_DOC", "zona", "MA_choferes", "MA_VEHICULOS", "TC", "V_MA_ARTICULOS"};
    for (const char* p : propias)
        if (tag.compare(QLatin1String(p), Qt::CaseInsensitive) == 0)
            return false;
    QString descripcion, clave, extra;
    ConsultaTabla(tag, descripcion, clave, extra, false, QString());
    return descripcion.trimmed().isEmpty() || clave.trimmed().isEmpty();
}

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
    QStringList sinColumnas;
    for (int i = 0; i < v().txtFields.size(); ++i) {
        QLineEdit* caja = v().txtFields.at(i);
        if (!caja)
            continue;
        const QString tag = caja->property("Tag").toString().trimmed();
        if (tag.isEmpty() || tag.compare(QStringLiteral("FECHA"), Qt::CaseInsensitive) == 0)
            continue;
        // A table the lookup by table has no columns for opens no list at all
        // (its statement names none): not a search to try here.
        if (SinColumnasDeConsulta(tag)) {
            sinColumnas << tag;
            continue;
        }
        tablas << tag;
        AccesoFrmArtAltaGrabar::CampoActual(v()) = qint16(i);
        v().Consultar();
    }
    ASSERT_FALSE(tablas.isEmpty());
    EXPECT_GE(sonda_.sentencias.size(), 3) << tablas.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(sonda_.fallas, QStringList());
    std::cout << "sin columnas: " << sinColumnas.join(QLatin1Char(' ')).toStdString() << "\nno ofrecidas: "
              << sonda_.noOfrecidas.join(QStringLiteral("; ")).toStdString() << std::endl;
}

} // namespace
