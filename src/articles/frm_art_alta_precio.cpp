// FrmArtAlta: sale price, cost and margin kept consistent. Amounts are
// currency (four decimals); quotients go through double and come back
// rounded to four decimals, ties to even.

#include "articles/frm_art_alta.h"

#include "common/formatos.h"
#include "platform/errors/rutina.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

#include <QCheckBox>
#include <QLineEdit>

void FrmArtAlta::CalculaPrecio(const QString& Campo, bool DesdeUtilidad)
{
    const bool esCosto = Campo.compare(QLatin1String("Costo"), Qt::CaseInsensitive) == 0;
    const bool esPrecio = Campo.compare(QLatin1String("Precio"), Qt::CaseInsensitive) == 0;
    const bool precioDesdeUtilidad = DesdeUtilidad || esCosto;
    const bool utilidadDesdePrecio = !DesdeUtilidad && esPrecio;

    errores::Rutina rutina = errores::Rutina::silenciosa();
    auto valor = [this](const char* dataField) {
        return gFunciones->ValorMoneda(CajaDataField(QString::fromLatin1(dataField))->text());
    };
    vb::Moneda costo;
    vb::Moneda precio;
    vb::Moneda tasa;
    bool exento = false;
    rutina.paso([&] { costo = valor("Costo"); });
    rutina.paso([&] { precio = valor("Precio"); });
    rutina.paso([&] { tasa = valor("TasaIva"); });
    rutina.paso([&] {
        if (tasa == vb::Moneda())
            tasa = gFunciones->ValorMoneda(Cfg(QStringLiteral("PIVA")));
    });
    rutina.paso([&] { exento = MarcaDataField(QStringLiteral("Exento"))->checkState() != Qt::Unchecked; });
    const bool conIva = !exento && PrecioConIVA;
    const double factorIva = tasa.toDouble() / 100 + 1;

    if (precioDesdeUtilidad) {
        vb::Moneda utilidad;
        rutina.paso([&] { utilidad = valor("Utl_P1"); });
        if (utilidad <= vb::Moneda())
            return;
        rutina.paso([&] { precio = costo + vb::Moneda::fromDouble((utilidad * costo).toDouble() / 100); });
        if (conIva)
            rutina.paso([&] { precio = vb::Moneda::fromDouble(precio.toDouble() * factorIva); });
        rutina.paso([&] {
            CajaDataField(QStringLiteral("Precio"))->setText(FmtMoneda(precio.toString(), kDecimalesConfig, false));
        });
        rutina.paso([&] { UltimoPrecio = precio; });
    } else if (utilidadDesdePrecio) {
        vb::Moneda neto = precio;
        if (conIva)
            rutina.paso([&] { neto = vb::Moneda::fromDouble(precio.toDouble() / factorIva); });
        // Without a cost there is no margin to compute: the box shows "0".
        if (costo == vb::Moneda()) {
            rutina.paso([&] { CajaDataField(QStringLiteral("Utl_P1"))->setText(QStringLiteral("0")); });
            return;
        }
        vb::Moneda utilidad;
        rutina.paso([&] {
            utilidad = vb::Moneda::fromDouble((vb::Moneda(100) * neto).toDouble() / costo.toDouble()) - vb::Moneda(100);
        });
        rutina.paso([&] {
            utilidad = gFunciones->ValorMoneda(FmtMoneda(utilidad.toString(), kDecimalesConfig, false));
        });
        rutina.paso([&] { UltimaUtilidad = utilidad; });
        rutina.paso([&] {
            CajaDataField(QStringLiteral("Utl_P1"))
                ->setText(costo < neto ? utilidad.toString() : QStringLiteral("0"));
        });
    }
}
