// The trip window's driver, state and deposit lookups, as the operator uses
// them: the code typed as the list shows it ("1", "902"), F5 to search the
// database for it, and Enter. The row of the code stored right-aligned
// ("   1", " 902") is listed and taken, in both forms of the search.

#include "consulta_tecleada.h"

#include "support/lectura_directa.h"
#include "support/mensajes_guionados.h"

#include <QLineEdit>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

class ConsultaPorElCodigoMostrado : public PruebaConsultaTecleada, public ::testing::WithParamInterface<const char*> {};

TEST_P(ConsultaPorElCodigoMostrado, F5ConElCodigoMostradoListaYTomaSuFila)
{
    base_->ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'UsaConsultaLike'"));
    Configura(QStringLiteral("UsaConsultaLike"), QLatin1String(GetParam()));
    const struct {
        const char* dataField;
        int columnaBusqueda;  // the lookup's code column
        const char* tecleado;
        const char* tabla;  // where the code is stored right-aligned
        const char* codigo;
    } casos[] = {
        {"CHOFER", 0, "1", "MA_CHOFERES", "CODIGO"},
        {"IDPROVINCIA", 1, "902", "TA_ESTADOS", "CODIGO"},
        {"IDDEPOSITO", 1, "1", "V_TA_DEPOSITO", "IdDeposito"},
    };
    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dataField);
        ASSERT_EQ(FilasDirectas(base_->ruta(), QStringLiteral("SELECT %1 FROM %2 WHERE %1 = '%3'")
                                                 .arg(QLatin1String(c.codigo), QLatin1String(c.tabla),
                                                      QString::fromLatin1(c.tecleado).rightJustified(4))),
                  QStringList{QString::fromLatin1(c.tecleado).rightJustified(4)});
        MensajesGuionados::instancia().reinicia();
        columnaBusqueda_ = c.columnaBusqueda;
        busqueda_ = QLatin1String(c.tecleado);
        conF5_ = true;
        filasTrasF5_ = -1;
        elegido_.clear();
        QLineEdit* campo = Campo(c.dataField);
        v.IndiceCampoActual = campo->property("Index").toInt();
        v.ConsultarCampo();
        EXPECT_EQ(filasTrasF5_, 1);
        EXPECT_EQ(elegido_.trimmed(), QLatin1String(c.tecleado));
        EXPECT_EQ(campo->text(), QLatin1String(c.tecleado));
        EXPECT_EQ(MensajesGuionados::instancia().textos(), QStringList());
    }
    EXPECT_EQ(Campo("NOMBRE_CHOFER")->text(), QStringLiteral("GOMEZ"));
}

INSTANTIATE_TEST_SUITE_P(UsaConsultaLike, ConsultaPorElCodigoMostrado, ::testing::Values("NO", "SI"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

} // namespace
