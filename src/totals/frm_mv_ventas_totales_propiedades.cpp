// The properties an input box takes for a payment-grid column: the
// DataField the validation dispatches on, the Tag the lookup reads and the
// longest text typed.
#include "totals/frm_mv_ventas_totales.h"

#include "documents/caja_edicion_qt.h"

#include <QLineEdit>

namespace {

struct Propiedad {
    const char* dataField;
    const char* tag;
    long largo;
};

// Columns 0 to 8; any other column has none.
const Propiedad kPropiedades[] = {
    {"MP_Cuenta", "", 4},       {"MP_Descripcion", "", 0}, {"MP_Banco", "V_TA_BANCOS", 4},
    {"", "", 0},                {"MP_Serie", "Serie", 8},  {"MP_Comprobante", "", 0},
    {"MP_Vencimiento", "FECHA", 10}, {"MP_Importe", "", 0}, {"MP_CLEARING", "", 0},
};

} // namespace

void FrmMvVentasTotales::TextPropiedades(QLineEdit* texto, long Columna)
{
    const QString nombre = texto->objectName().trimmed();
    bool propia = false;
    for (const char* caja : {"TxtEdit2", "TXTAUX1", "TXTAUX2"})
        propia = propia || nombre.compare(QLatin1String(caja), Qt::CaseInsensitive) == 0;
    if (!propia)
        return;
    CajaEdicionQt caja(texto);
    caja.SetDataField(QString());
    caja.SetTag(QString());
    caja.SetMaxLength(0);
    if (Columna < 0 || Columna >= long(std::size(kPropiedades)))
        return;
    const Propiedad& p = kPropiedades[Columna];
    caja.SetDataField(QString::fromLatin1(p.dataField));
    caja.SetTag(QString::fromLatin1(p.tag));
    caja.SetMaxLength(p.largo);
}
