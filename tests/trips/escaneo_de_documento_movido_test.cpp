// A document on another trip scanned into the stored trip on screen while
// another workstation moves it, after the operator agreed to take it from
// that trip and before it is taken: the document's state, stock and every
// trip's stored totals stay true to where its link is.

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

const QString kViaje = QStringLiteral("000100000060X");   // on screen, takes the scan
const QString kOrigen = QStringLiteral("000100000001X");  // holds the document
const QString kTercero = QStringLiteral("000100000061X"); // where the other workstation puts it
const QString kDocumento = QStringLiteral("000100000090A");

struct CasoMovido {
    const char* nombre;
    bool aOtroViaje;      // else sent back to the pool
    const char* dondeQueda;  // the trip the document ends on ("" none)
};

void PrintTo(const CasoMovido& c, std::ostream* os) { *os << c.nombre; }

class EscaneoDeDocumentoMovidoMientras : public VentanaConOtraEstacion<DB_Dll>,
                                         public ::testing::WithParamInterface<CasoMovido> {};

// The other workstation's move, whole: its link, state, stock and both
// trips' totals.
void Mueve(BasePrueba& base, bool aOtroViaje)
{
    base.ejecuta(QStringLiteral("DELETE FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE_ORIGEN = '%1'").arg(kDocumento));
    if (aOtroViaje) {
        base.ejecuta(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, "
                                    "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, "
                                    "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) SELECT CUENTA, 'VJ', '0001', "
                                    "'00000061', 'X', TC, SUCURSAL, NUMERO, LETRA, IMPORTE, '%1', IDCOMPROBANTE, '0' "
                                    "FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = '%2' AND IDCOMPLEMENTO = 0")
                         .arg(kTercero, kDocumento));
        base.ejecuta(QStringLiteral("UPDATE V_MV_STOCK SET ControladoPor = 'VJ %1' WHERE TC = 'FC' AND IdComprobante = "
                                    "'%2'")
                         .arg(kTercero, kDocumento));
    } else {
        base.ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET IDREPARTO = -1 WHERE TC = 'FC' AND IDCOMPROBANTE = '%1'")
                         .arg(kDocumento));
        base.ejecuta(QStringLiteral("UPDATE V_MV_STOCK SET ControladoPor = '' WHERE TC = 'FC' AND IdComprobante = '%1'")
                         .arg(kDocumento));
    }
    for (const QString& viaje : {kOrigen, kTercero}) {
        const QStringList suma = TotalesDeSusDocumentos(base, viaje).split(QLatin1Char(' '));
        base.ejecuta(QStringLiteral("UPDATE MV_VIAJES SET Total_kilos = %1, Total_bultos = %2, Total_m3 = %3 WHERE "
                                    "TC = 'VJ' AND IDCOMPROBANTE = '%4'")
                         .arg(suma.value(0), suma.value(1), suma.value(2), viaje));
    }
}

TEST_P(EscaneoDeDocumentoMovidoMientras, ElDocumentoQuedaDondeEstaSuEnlace)
{
    const CasoMovido& caso = GetParam();
    for (const QString& viaje : {kViaje, kTercero})
        base_->ejecuta(QStringLiteral("INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, fecha, vehiculo, ANULADO, Total_kilos, "
                                      "Total_bultos, Total_m3) VALUES ('VJ', '%1', GETDATE(), 'AB123CD', 0, 0, 0, 0)")
                           .arg(viaje));
    ASSERT_EQ(EnlacesDe(*base_, kOrigen).filter(kDocumento).size(), 1);
    ASSERT_EQ(Infracciones(*base_), QStringList());
    ventana_ = std::make_unique<frmReparto>();
    frmReparto& v = *ventana_;
    v.Form_Load();
    QLineEdit* numero = v.CampoPorDataField(QStringLiteral("NUMERO"));
    numero->setText(QStringLiteral("60"));
    v.CampoValida(numero);
    ASSERT_EQ(v.ClaveMostrada, kViaje);
    // The other workstation's move, after the operator agreed to take the
    // document from its trip and before the scan's change begins.
    AntesDelCambio antes(1, [&] { Mueve(*base_, caso.aOtroViaje); });
    v.CampoPorDataField(QStringLiteral("BTC"))->setText(QStringLiteral("FC"));
    v.CampoPorDataField(QStringLiteral("BSUCURSAL"))->setText(QStringLiteral("0001"));
    v.CampoPorDataField(QStringLiteral("BNUMERO"))->setText(QStringLiteral("00000090"));
    v.CampoPorDataField(QStringLiteral("BLETRA"))->setText(QStringLiteral("A"));
    MensajesGuionados::instancia().responde(vb::vbYes);
    if (caso.aOtroViaje)
        MensajesGuionados::instancia().esperaMensajes(1);
    v.CmdBuscar_Click();

    ASSERT_TRUE(antes.entro);
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'VJ' AND "
                                          "IDCOMPROBANTE_ORIGEN = '%1'")
                               .arg(kDocumento)),
              QStringList{QString::fromLatin1(caso.dondeQueda)});
    EXPECT_EQ(Infracciones(*base_), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Movidos, EscaneoDeDocumentoMovidoMientras,
                         ::testing::Values(CasoMovido{"AOtroViaje", true, "000100000061X"},
                                           CasoMovido{"AlPozo", false, "000100000060X"}),
                         [](const auto& c) { return std::string(c.param.nombre); });

} // namespace
