// A document handed over to a trip (by the save, or scanned into the trip on
// screen) whose stock accounting entry number another workstation takes
// between the moment it is read and the moment it is claimed: the document's
// transaction fails on the duplicate number, is rolled back and built again,
// and takes the next number.

#include "../data/entorno_datos.h"
#include "invariantes_viaje.h"
#include "prueba_ventana.h"

#include "common/frm_impresion.h"
#include "controls/utildex.h"
#include "platform/ado/base_embebida.h"
#include "startup/configuracion.h"
#include "startup/configuracion_precargada.h"
#include "trips/frm_reparto.h"
#include "trips/lista_documentos.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <gtest/gtest.h>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using namespace invariantes_viaje;

// The data layer with another workstation beside it: right before the save
// claims an entry number, that workstation claims the number the save read
// first. The embedded database lets no second connection write inside the
// save's transaction, so the claim goes through the same connection; the
// rollback of the failed attempt undoes it, and it is made again before the
// next claim, as the other workstation's committed row would still stand.
class OtraEstacionReclama : public DB_Dll {
public:
    QStringList numeros;  // the number each claim of the save tried
    QString ajeno;        // the number the other workstation took

protected:
    void EjecutaEnConexion(const QString& texto, long& registros, ado::Recordset* LRCS) override
    {
        static const QRegularExpression reclamo(
            QStringLiteral("INSERT INTO MV_ASIENTOS_NUMEROS \\([^)]*\\) VALUES \\(([^,]+), ([^,]+), ([^,]+), ([^,]+),"),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = reclamo.match(texto);
        if (m.hasMatch()) {
            numeros << m.captured(4).trimmed();
            if (ajeno.isEmpty())
                ajeno = m.captured(4).trimmed();
            const QString clave = QStringLiteral("PERIODO = %1 AND MES_OPERATIVO = %2 AND TIPO_REG = %3 AND "
                                                 "[NUMERO ASIENTO] = %4")
                                      .arg(m.captured(1), m.captured(2), m.captured(3), ajeno);
            gCnn.Execute(QStringLiteral("IF NOT EXISTS (SELECT 1 FROM MV_ASIENTOS_NUMEROS WHERE %1) INSERT INTO "
                                        "MV_ASIENTOS_NUMEROS (PERIODO, MES_OPERATIVO, TIPO_REG, [NUMERO ASIENTO], TC, "
                                        "SUCURSAL, NUMERO, LETRA) VALUES (%2, %3, %4, %5, 'RM', '0009', '00000001', 'X')")
                             .arg(clave, m.captured(1), m.captured(2), m.captured(3), ajeno));
        }
        DB_Dll::EjecutaEnConexion(texto, registros, LRCS);
    }
};

class AsientoTomado : public VentanaConOtraEstacion<OtraEstacionReclama> {
protected:
    void SetUp() override
    {
        VentanaConOtraEstacion::SetUp();
        base_->ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'SI' WHERE CLAVE = 'AsientosXStock'"));
        gPeriodo = 2026;
    }
};

// The two commands that hand a document over to a trip: the save of a new
// trip with the document ticked, and its scan into the stored trip on screen.
const QString kDocumento = QStringLiteral("000100000101X");

QString GrabaNuevo(frmReparto& v)
{
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    v.CampoValida(v.CampoPorDataField(QStringLiteral("NUMERO")));
    auto filas = v.ListView1->ListItems();
    for (long i = 1; i <= filas.Count(); ++i)
        filas(i).setChecked(filas(i).SubItems(2) == kDocumento);
    v.ObtenerSeleccionados(v.ListView1);
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    return QStringLiteral("000100000004X");
}

QString LeeEnElViaje(frmReparto& v)
{
    QLineEdit* numero = v.CampoPorDataField(QStringLiteral("NUMERO"));
    numero->setText(QStringLiteral("1"));
    v.CampoValida(numero);
    QLineEdit* codigo = v.CampoPorDataField(QStringLiteral("BTC"));
    codigo->setText(QStringLiteral("RM") + kDocumento);
    v.CampoValida(codigo);
    return QStringLiteral("000100000001X");
}

struct CasoAsiento {
    const char* nombre;
    QString (*entrega)(frmReparto&);
};

class AsientoTomadoEn : public AsientoTomado, public ::testing::WithParamInterface<CasoAsiento> {};

TEST_P(AsientoTomadoEn, ElDocumentoReintentaConElNumeroSiguiente)
{
    ventana_ = std::make_unique<frmReparto>();
    frmReparto& v = *ventana_;
    v.Form_Load();
    const QString viaje = GetParam().entrega(v);

    // The first claim met the other workstation's and was rolled back; the
    // second took the next number, and nothing else was tried.
    ASSERT_FALSE(estacion_->ajeno.isEmpty());
    const QString siguiente = QString::number(estacion_->ajeno.toLong() + 1);
    EXPECT_EQ(estacion_->numeros, (QStringList{estacion_->ajeno, siguiente}));
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT [NUMERO ASIENTO], TC + ' ' + SUCURSAL + NUMERO + LETRA FROM "
                                          "MV_ASIENTOS_NUMEROS WHERE [NUMERO ASIENTO] IN (%1, %2) ORDER BY 1")
                               .arg(estacion_->ajeno, siguiente)),
              (QStringList{estacion_->ajeno + QStringLiteral("\tRM 000900000001X"),
                           siguiente + QStringLiteral("\tRM ") + kDocumento}));
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT DISTINCT [NUMERO ASIENTO] FROM MV_ASIENTOS WHERE TC = 'RM' AND "
                                          "SUCURSAL + NUMERO + LETRA = '%1'")
                               .arg(kDocumento)),
              QStringList{siguiente});
    // The document is on the trip whole, as if nothing had happened.
    Marcado m;
    m.tc = QStringLiteral("RM");
    m.id = kDocumento;
    m.complemento = QStringLiteral("0");
    CompruebaEntregados(*base_, {m}, viaje);
    EXPECT_EQ(Infracciones(*base_), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Comandos, AsientoTomadoEn,
                         ::testing::Values(CasoAsiento{"grabar", &GrabaNuevo}, CasoAsiento{"lectura", &LeeEnElViaje}),
                         [](const ::testing::TestParamInfo<CasoAsiento>& caso) { return std::string(caso.param.nombre); });

} // namespace
