// The trip number: the proposal of the next free number and the check of a
// typed branch, both from the "VJ" numbering book.

#include "trips/frm_reparto.h"

#include "controls/utildex.h"
#include "documents/numeracion.h"
#include "platform/errors/rutina.h"
#include "platform/vb/format.h"
#include "platform/vb/numero_tecleado.h"
#include "platform/vexanor/vexanor.h"
#include "trips/clave_viaje.h"

#include <QLineEdit>


void frmReparto::AsignarNumeroComprobante()
{
    errores::Rutina r([](const vb::ErrorVB& error) {
        return gFunciones->TrataError(error, std::nullopt, QStringLiteral("AsignarNumeroComprobante"));
    });
    QString Sucursal;
    QString Numero;
    QString Letra = QStringLiteral("X");
    r.paso([&] {
        bool modificaNumeracion = false;
        Obtener_Nro_Comprobante(QStringLiteral("VJ"), Sucursal, Numero, Letra, modificaNumeracion, true, QString(),
                                QString(), false);
    });
    r.paso([&] {
        if (gFunciones->ValorEntero(vb::Variant(Numero)) == 0)
            Numero = QStringLiteral("1");
    });
    r.paso([&] {
        CampoPorDataField(QStringLiteral("SUCURSAL"))
            ->setText(vb::Format(vb::Variant(qint32(gFunciones->ValorEntero(vb::Variant(Sucursal)))),
                                 QStringLiteral("0000")));
    });
    r.paso([&] {
        CampoPorDataField(QStringLiteral("NUMERO"))
            ->setText(vb::Format(vb::Variant(qint32(gFunciones->ValorEntero(vb::Variant(Numero)))),
                                 QStringLiteral("00000000")));
    });
    r.paso([&] { CampoPorDataField(QStringLiteral("LETRA"))->setText(QStringLiteral("X")); });
    r.paso([&] { UtilDex1->SetBorrarEnabled(false); });
}

bool frmReparto::ProponeNumeroDelTalonario()
{
    const QString numero = NumeroLibreDelTalonario(QStringLiteral("VJ"), CampoPorDataField(QStringLiteral("SUCURSAL"))->text(),
                                                   CampoPorDataField(QStringLiteral("LETRA"))->text(),
                                                   QStringLiteral("MV_VIAJES"));
    if (numero.isEmpty())
        return false;
    CampoPorDataField(QStringLiteral("NUMERO"))->setText(numero);
    return true;
}

std::optional<QString> frmReparto::LeeNumeroViaje(const QString& Texto, QString& Mensaje) const
{
    return clave_viaje::LeeNumero(Texto, Mensaje);
}

std::optional<QString> frmReparto::LeeSucursalViaje(const QString& Texto, QString& Mensaje)
{
    return clave_viaje::LeeSucursal(Texto, Mensaje);
}

void frmReparto::ValidaSucursal(QLineEdit* Campo, const QString& texto, QString& Mensaje)
{
    if (!texto.isEmpty()) {
        const std::optional<QString> sucursal = LeeSucursalViaje(texto, Mensaje);
        if (!sucursal) {
            HuboError = true;
            return;
        }
        Campo->setText(*sucursal);
    }
    QString numero;
    // The branch as read and the letter as the save reads them: the number
    // proposed is the one of their book that NUEVO would propose.
    const QString sucursal = texto.isEmpty() ? texto : Campo->text();
    const QString letra = CampoPorDataField(QStringLiteral("LETRA"))->text().trimmed().toUpper();
    const bool valido = ValidaPuntoVentaCpte(QStringLiteral("VJ"), sucursal, letra, numero, true, QString());
    if (!valido) {
        HuboError = true;
        Mensaje = QStringLiteral("El punto de venta informado no corresponde con la configuración del "
                                 "comprobante ingresado.")
            + QStringLiteral("\r\n") + QStringLiteral("Verifique las Tablas de Comprobantes");
    } else if (!GrabandoViaje) {
        CampoPorDataField(QStringLiteral("numero"))->setText(numero);
    }
}
