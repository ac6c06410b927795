// A document scanned into the stored trip on screen while another
// workstation finalises or annuls that trip, after the scan checked it and
// before it links the document: the trip takes nothing (no link, the
// document still waiting, none of its stock tied to the trip) and the
// operator is told why.

#include "support/mensajes_guionados.h"
#include "prueba_ventana.h"

#include "antes_del_cambio.h"
#include "invariantes_viaje.h"
#include "trips/lista_documentos.h"

#include <functional>
#include <gtest/gtest.h>
#include <iostream>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using namespace invariantes_viaje;

const QString kViaje = QStringLiteral("000100000060X");

struct CasoCierre {
    const char* nombre;
    const char* sentencia;  // what the other workstation runs on the trip
    const char* aviso;      // what the operator is told
};

void PrintTo(const CasoCierre& c, std::ostream* os) { *os << c.nombre; }

class EscaneoEnViajeCerradoMientras : public VentanaConOtraEstacion<DB_Dll>,
                                      public ::testing::WithParamInterface<CasoCierre> {};

TEST_P(EscaneoEnViajeCerradoMientras, ElViajeNoTomaElDocumento)
{
    const CasoCierre& caso = GetParam();
    base_->ejecuta(QStringLiteral("INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, fecha, vehiculo, ANULADO, Total_kilos, "
                                  "Total_bultos, Total_m3) VALUES ('VJ', '%1', GETDATE(), 'AB123CD', 0, 0, 0, 0)")
                       .arg(kViaje));
    ventana_ = std::make_unique<frmReparto>();
    frmReparto& v = *ventana_;
    v.Form_Load();
    QLineEdit* numero = v.CampoPorDataField(QStringLiteral("NUMERO"));
    numero->setText(QStringLiteral("60"));
    v.CampoValida(numero);
    ASSERT_EQ(v.ClaveMostrada, kViaje);
    // A waiting invoice with article lines, so that linking it would tie stock.
    const QStringList doc =
        base_->filas(QStringLiteral("SELECT C.TC, C.SUCURSAL, C.NUMERO, C.LETRA, C.IDCOMPROBANTE FROM V_MV_CPTE C WHERE "
                                    "C.IDREPARTO = -1 AND C.IDCOMPLEMENTO = 0 AND C.ANULADA = 0 AND C.TC = 'FC' AND "
                                    "EXISTS (SELECT 1 FROM V_MV_CPTEINSUMOS I WHERE I.TC = C.TC AND I.IDCOMPROBANTE = "
                                    "C.IDCOMPROBANTE) ORDER BY C.IDCOMPROBANTE"))
            .value(0)
            .split(QLatin1Char('\t'));
    ASSERT_EQ(doc.size(), 5);
    const QString id = doc.value(4);
    // The other workstation closes the trip once the scan's checks are done,
    // before its change begins.
    AntesDelCambio antes(1, [&] { base_->ejecuta(QString::fromLatin1(caso.sentencia).arg(kViaje)); });
    v.CampoPorDataField(QStringLiteral("BTC"))->setText(doc.value(0));
    v.CampoPorDataField(QStringLiteral("BSUCURSAL"))->setText(doc.value(1));
    v.CampoPorDataField(QStringLiteral("BNUMERO"))->setText(doc.value(2));
    v.CampoPorDataField(QStringLiteral("BLETRA"))->setText(doc.value(3));
    MensajesGuionados::instancia().esperaMensajes(1);
    v.CmdBuscar_Click();

    ASSERT_TRUE(antes.entro);
    EXPECT_EQ(Numero(*base_, QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND "
                                            "IDCOMPROBANTE_ORIGEN = '%1'")
                                 .arg(id)),
              0);
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = '%1' AND "
                                          "IDCOMPLEMENTO = 0")
                               .arg(id))
                  .toString(),
              QStringLiteral("-1"));
    EXPECT_EQ(Numero(*base_, QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK WHERE ControladoPor = 'VJ %1' OR IDVIAJE = "
                                            "'%1'")
                                 .arg(kViaje)),
              0);
    EXPECT_EQ(TotalesGuardados(*base_, kViaje), QStringLiteral("0 0 0"));
    EXPECT_EQ(Infracciones(*base_), QStringList());
    const auto& vistos = MensajesGuionados::instancia().mensajes();
    EXPECT_EQ(vistos.isEmpty() ? QString() : vistos.last().texto, QString::fromUtf8(caso.aviso));
}

INSTANTIATE_TEST_SUITE_P(
    Cierres, EscaneoEnViajeCerradoMientras,
    ::testing::Values(CasoCierre{"Finalizado",
                                 "UPDATE MV_VIAJES SET FECHA_FINALIZACION = GETDATE() WHERE TC = 'VJ' AND IDCOMPROBANTE = '%1'",
                                 "El reparto informado se encuentra finalizado, no podrá realizar modificaciones sobre él."},
                      CasoCierre{"Anulado", "UPDATE MV_VIAJES SET ANULADO = 1 WHERE TC = 'VJ' AND IDCOMPROBANTE = '%1'",
                                 "El reparto informado se encuentra anulado, no podrá realizar modificaciones sobre él."}),
    [](const auto& c) { return std::string(c.param.nombre); });

} // namespace
