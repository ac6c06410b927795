// The trip number: the proposal of the next free number and the check of a
// typed branch, both from the "VJ" numbering book.

#include "trips/frm_reparto.h"

#include "controls/utildex.h"
#include "data/db_dll.h"
#include "documents/numeracion.h"
#include "documents/numeracion_interno.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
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
        // Why there is no number is told below, once.
        const SinAvisoDeTalonariosAgotados sinAviso;
        Obtener_Nro_Comprobante(QStringLiteral("VJ"), Sucursal, Numero, Letra, modificaNumeracion, true, QString(),
                                QString(), false);
    });
    // Only a number of a book of its branch and letter that no stored trip
    // bears is proposed; else the boxes are left without one and the books'
    // reason is told.
    QString motivo;
    r.paso([&] { motivo = MotivoSinNumeroDelViaje(Sucursal, Numero); });
    r.paso([&] {
        CampoPorDataField(QStringLiteral("SUCURSAL"))
            ->setText(vb::Format(vb::Variant(qint32(gFunciones->ValorEntero(vb::Variant(Sucursal)))),
                                 QStringLiteral("0000")));
    });
    r.paso([&] {
        CampoPorDataField(QStringLiteral("NUMERO"))
            ->setText(motivo.isEmpty() ? vb::Format(vb::Variant(qint32(gFunciones->ValorEntero(vb::Variant(Numero)))),
                                                    QStringLiteral("00000000"))
                                       : QString());
    });
    r.paso([&] { CampoPorDataField(QStringLiteral("LETRA"))->setText(QStringLiteral("X")); });
    r.paso([&] { AvisaSinNumeroDelTalonario(motivo); });
    r.paso([&] { UtilDex1->SetBorrarEnabled(false); });
}

QString frmReparto::MotivoSinNumeroDelViaje(const QString& Sucursal, const QString& Numero)
{
    const QString letra = QStringLiteral("X");
    QString motivo;
    bool libre = !Sucursal.trimmed().isEmpty() && gFunciones->ValorEntero(vb::Variant(Numero)) > 0
                 && NumeroEnTalonario(QStringLiteral("VJ"), Sucursal, Numero, letra, motivo);
    if (libre) {
        ado::Recordset rs;
        QString sql = QStringLiteral("SELECT TC FROM MV_VIAJES WHERE TC = 'VJ' AND IDCOMPROBANTE = ")
                      + gDB->SQLValue(vb::Variant(Sucursal.trimmed() + Numero.trimmed() + letra)).toString();
        gDB->AbrirRecordset(sql, rs);
        libre = !ado::HayFila(rs);
        gDB->CierraRecordset(rs);
    }
    return libre ? QString() : numeracion::MotivoSinNumeroLibre(QStringLiteral("VJ"), Sucursal, letra);
}

bool frmReparto::AvisaSinNumeroDelViaje()
{
    // A number the operator typed is checked by the save itself.
    if (!CampoPorDataField(QStringLiteral("NUMERO"))->text().trimmed().isEmpty())
        return false;
    QString Sucursal = CampoPorDataField(QStringLiteral("SUCURSAL"))->text();
    QString Numero;
    QString Letra = QStringLiteral("X");
    {
        const SinAvisoDeTalonariosAgotados sinAviso;
        bool modificaNumeracion = false;
        Obtener_Nro_Comprobante(QStringLiteral("VJ"), Sucursal, Numero, Letra, modificaNumeracion, true, QString(),
                                QString(), false);
    }
    const QString motivo = MotivoSinNumeroDelViaje(Sucursal, Numero);
    if (motivo.isEmpty())
        return false;
    vb::MsgBox(motivo + QStringLiteral("\r\n") + QStringLiteral("El viaje no se grabo: no se grabo nada."), vb::vbExclamation,
               QStringLiteral("Aviso al Operador"));
    return true;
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
