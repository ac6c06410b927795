// Helpers the totals window carries for the suite's document windows: the
// numbering of a new collection receipt in a host's fields, the accounting
// equivalences and numbering alias of a type, and the fixed-asset test of
// an account. Nothing in the window itself calls them.
#include "totals/frm_mv_ventas_totales.h"

#include "data/db_dll.h"
#include "documents/numeracion.h"
#include "documents/numeracion_interno.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/vb/conversion.h"
#include "platform/vb/format.h"
#include "platform/vexanor/cls_controles.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"
#include "startup/configuracion_precargada.h"

#include <QLineEdit>

using numeracion::RutinaConDialogo;

void FrmMvVentasTotales::AsignarNumeroComprobante()
{
    Carga();
    AsignarNumeroComprobante(c_.TxtFields);
}

void FrmMvVentasTotales::AsignarNumeroComprobante(const QList<QLineEdit*>& Campos)
{
    const QList<QWidget*> arreglo(Campos.begin(), Campos.end());
    const auto campo = [&](const char* dataField) -> QLineEdit* {
        const int indice = gControles->IndiceDataField(QString::fromLatin1(dataField), arreglo);
        for (QLineEdit* caja : Campos)
            if (indice >= 0 && caja->property("Index").toInt() == indice)
                return caja;
        return nullptr;
    };
    QLineEdit* cuenta = campo("CABCUENTA");
    QLineEdit* sucursalCampo = campo("SUCURSAL");
    QLineEdit* numeroCampo = campo("NUMERO");
    QLineEdit* letraCampo = campo("LETRA");
    // Only a window carrying the customer and the three number fields is
    // numbered; any other is left as it is.
    if (!cuenta || !sucursalCampo || !numeroCampo || !letraCampo)
        return;

    errores::Rutina r = RutinaConDialogo(QStringLiteral("AsignarNumeroComprobante"));
    QString emisor;
    QString receptor;
    QString letra;
    QString tc;
    QString sucursal;
    QString numero;
    r.paso([&] {
        QString razonSocial, cuit, inicio, ingresosBrutos, condicionIva, pdv, domicilio;
        DatosFiscalesUnidadNegocio(gUnidadNegocio, razonSocial, cuit, inicio, ingresosBrutos, condicionIva, pdv,
                                   domicilio);
    });
    r.paso([&] { emisor = gCondicionIvaUN; });
    r.paso([&] {
        receptor = vb::CStr(gDB->DatosTabla(QStringLiteral("MA_CUENTASADIC"), cuenta->text(), QStringLiteral("IVA"),
                                            QStringLiteral("Codigo"), 8, QString(), true, false));
    });
    r.paso([&] { letra = ObtieneLetraComprobante(emisor, receptor); });
    r.paso([&] { tc = FNTC(); });
    r.paso([&] {
        bool modificaNumeracion = false;
        Obtener_Nro_Comprobante(tc, sucursal, numero, letra, modificaNumeracion, true, QString(), QString(), false);
    });
    r.paso([&] {
        sucursalCampo->setText(
            vb::Format(vb::Variant(qint32(gFunciones->ValorEntero(vb::Variant(sucursal)))), QStringLiteral("0000")));
    });
    r.paso([&] {
        numeroCampo->setText(
            vb::Format(vb::Variant(qint32(gFunciones->ValorEntero(vb::Variant(numero)))), QStringLiteral("00000000")));
    });
    r.paso([&] { letraCampo->setText(letra.trimmed()); });
}

QString FrmMvVentasTotales::FNTC() { return QStringLiteral("CB"); }

QString FrmMvVentasTotales::ObtieneEQCpteCont(const QString& TC)
{
    const QString tipo = TC.trimmed().toUpper();
    for (const char* conocido : {"FC", "NC", "ND", "CB"})
        if (tipo == QLatin1String(conocido))
            return Cfg(QStringLiteral("EQU_") + tipo, QStringLiteral("DATOS")).trimmed();
    return QString();
}

QString FrmMvVentasTotales::ObtieneTipoRegCont() { return Cfg(QStringLiteral("TIPOREGFACTURACION"), QStringLiteral("DATOS")); }

QString FrmMvVentasTotales::NumerarEnBaseA(const QString& TC) { return ObtieneTCNumeracion(TC); }

bool FrmMvVentasTotales::EsBiendeUso(const vb::Variant& QueCuenta, QString& CDAcum, QString& CdEjer)
{
    errores::Rutina r = RutinaConDialogo(QStringLiteral("UsaBienesDeUso"));
    bool bien = false;
    QString codigo;
    ado::Recordset rs;
    r.paso([&] { codigo = gFunciones->QuitaCaracteres(vb::CStr(QueCuenta), QString(QChar(0))).trimmed(); });
    r.paso([&] {
        QString sql = QStringLiteral("SELECT BIENES, Codigo_Deprec_Acumulada, Codigo_Deprec_Ejercicio FROM MA_CUENTAS "
                                     "WHERE CODIGO =")
                      + gDB->SQLValue(vb::Variant(codigo)).toString();
        gDB->AbrirRecordset(sql, rs, &gDB->gCnn);
    });
    bool vacio = true;
    r.paso([&] { vacio = rs.BOF(); });
    if (vacio) {
        CDAcum.clear();
        CdEjer.clear();
    } else {
        r.paso([&] { bien = vb::CBool(rs[QStringLiteral("BIENES")].Value()); });
        r.paso([&] { CDAcum = vb::CStr(gFunciones->ValorCampo(rs[QStringLiteral("Codigo_Deprec_Acumulada")].Value())); });
        r.paso([&] { CdEjer = vb::CStr(gFunciones->ValorCampo(rs[QStringLiteral("Codigo_Deprec_Ejercicio")].Value())); });
    }
    gDB->CierraRecordset(rs);
    return bien;
}
