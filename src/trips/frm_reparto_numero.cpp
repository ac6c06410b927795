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
    // Only a number of a book of its branch and letter that no stored trip
    // bears and no used-number row holds is proposed; else the boxes are
    // left without one and the books' reason is told, once.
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

QString frmReparto::MotivoSinNumeroDelViaje(QString& Sucursal, QString& Numero)
{
    // The trip is numbered as every document is: its key from the books
    // through the one numbering, read at once, so another workstation's
    // save between two reads never turns into used-up books.
    QString letra = QStringLiteral("X");
    QString motivo;
    const QString clave = ClaveDelTalonario(QStringLiteral("VJ"), Sucursal, letra, QStringLiteral("MV_VIAJES"), motivo);
    Numero = clave.isEmpty() ? QString() : clave.mid(4, 8);
    return motivo;
}

bool frmReparto::AvisaSinNumeroDelViaje()
{
    // A number the operator typed is checked by the save itself.
    if (!CampoPorDataField(QStringLiteral("NUMERO"))->text().trimmed().isEmpty())
        return false;
    QString Sucursal = CampoPorDataField(QStringLiteral("SUCURSAL"))->text();
    QString Numero;
    const QString motivo = MotivoSinNumeroDelViaje(Sucursal, Numero);
    if (motivo.isEmpty())
        return false;
    vb::MsgBox(motivo + QStringLiteral("\r\n") + QStringLiteral("El viaje no se grabo: no se grabo nada."), vb::vbExclamation,
               QStringLiteral("Aviso al Operador"));
    return true;
}

bool frmReparto::ProponeNumeroDelTalonario(QString& Motivo)
{
    // The trip keeps the branch and letter the operator gave it: the next
    // free number of their books, by the one numbering's own reading.
    const QString sucursal = CampoPorDataField(QStringLiteral("SUCURSAL"))->text();
    const QString letra = CampoPorDataField(QStringLiteral("LETRA"))->text();
    const QString numero = NumeroLibreDelTalonario(QStringLiteral("VJ"), sucursal, letra, QStringLiteral("MV_VIAJES"));
    if (numero.isEmpty()) {
        Motivo = numeracion::MotivoSinNumeroLibre(QStringLiteral("VJ"), sucursal, letra.trimmed().toUpper());
        return false;
    }
    CampoPorDataField(QStringLiteral("NUMERO"))->setText(numero);
    return true;
}

QString frmReparto::MotivoNumeroTomado(const QString& Clave)
{
    // "viaje" only where a trip is stored: a used-number row alone (a trip
    // stored and taken out again) is no trip.
    ado::Recordset rs;
    QString sql = QStringLiteral("SELECT TC FROM MV_VIAJES WHERE TC = 'VJ' AND IDCOMPROBANTE = ")
                  + gDB->SQLValue(vb::Variant(Clave)).toString();
    gDB->AbrirRecordset(sql, rs);
    const bool viaje = ado::HayFila(rs);
    gDB->CierraRecordset(rs);
    return viaje ? QStringLiteral("Ya hay un viaje grabado con el numero ") + Clave + QStringLiteral(".")
                 : QStringLiteral("El numero ") + Clave + QStringLiteral(" del comprobante VJ ya fue utilizado.");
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
        // The number NUEVO would propose for that branch and letter: a free
        // one of their books, by the one numbering; none, and the books'
        // reason, when they have none left.
        if (EsLetraComprobante(letra)) {
            numero = NumeroLibreDelTalonario(QStringLiteral("VJ"), sucursal, letra, QStringLiteral("MV_VIAJES"));
            if (numero.isEmpty())
                AvisaSinNumeroDelTalonario(numeracion::MotivoSinNumeroLibre(QStringLiteral("VJ"), sucursal, letra));
        }
        CampoPorDataField(QStringLiteral("numero"))->setText(numero);
    }
}
