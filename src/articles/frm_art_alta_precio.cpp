// FrmArtAlta: sale price, cost and margin kept consistent. Amounts are
// currency (four decimals); quotients go through double and come back
// rounded to four decimals, ties to even.

#include "articles/frm_art_alta.h"

#include "common/formatos.h"
#include "platform/errors/rutina.h"
#include "platform/vb/numero_ajuste.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

#include <QCheckBox>
#include <QLineEdit>
#include <optional>

QString FrmArtAlta::CalculaPrecio(const QString& Campo, bool DesdeUtilidad)
{
    const bool esCosto = Campo.compare(QLatin1String("Costo"), Qt::CaseInsensitive) == 0;
    const bool esPrecio = Campo.compare(QLatin1String("Precio"), Qt::CaseInsensitive) == 0;
    const bool precioDesdeUtilidad = DesdeUtilidad || esCosto;
    const bool utilidadDesdePrecio = !DesdeUtilidad && esPrecio;
    cajaSinPrecio_.clear();
    fallaSinPrecio_.clear();
    auto sinPrecio = [&] {
        cajaSinPrecio_ = DesdeUtilidad ? QStringLiteral("Utl_P1") : Campo;
        fallaSinPrecio_ = FallaPrecio(cajaSinPrecio_);
        return fallaSinPrecio_;
    };

    errores::Rutina rutina = errores::Rutina::silenciosa();
    // Each box read as its check reads it; a box whose text its field
    // refuses gives no value, and nothing is computed from it.
    auto valor = [&](const char* dataField, bool& legible) {
        const std::optional<vb::Moneda> v = ImporteCaja(QString::fromLatin1(dataField));
        legible = v.has_value();
        return v.value_or(vb::Moneda());
    };
    vb::Moneda costo;
    vb::Moneda precio;
    vb::Moneda tasa;
    bool costoLegible = false;
    bool precioLegible = false;
    bool tasaLegible = false;
    bool exento = false;
    rutina.paso([&] { costo = valor("Costo", costoLegible); });
    rutina.paso([&] { precio = valor("Precio", precioLegible); });
    rutina.paso([&] { tasa = valor("TasaIva", tasaLegible); });
    if (!costoLegible || !tasaLegible || (utilidadDesdePrecio && !precioLegible))
        return {};
    rutina.paso([&] {
        if (tasa == vb::Moneda())
            tasa = vb::ImporteDeAjuste(Cfg(QStringLiteral("PIVA")), vb::kAjusteImporte);
    });
    rutina.paso([&] { exento = MarcaDataField(QStringLiteral("Exento"))->checkState() != Qt::Unchecked; });
    const bool conIva = !exento && PrecioConIVA;
    const double factorIva = tasa.toDouble() / 100 + 1;

    if (precioDesdeUtilidad) {
        vb::Moneda utilidad;
        bool utilidadLegible = false;
        rutina.paso([&] { utilidad = valor("Utl_P1", utilidadLegible); });
        if (!utilidadLegible || utilidad <= vb::Moneda())
            return {};
        // Worked out whole or not at all: a step that overflows must not leave
        // the old price to be taxed again and shown as the new one.
        std::optional<vb::Moneda> calculado;
        rutina.paso([&] {
            vb::Moneda p = costo + vb::Moneda::fromDouble((utilidad * costo).toDouble() / 100);
            if (conIva)
                p = vb::Moneda::fromDouble(p.toDouble() * factorIva);
            calculado = p;
        });
        if (!calculado)
            return sinPrecio();
        precio = *calculado;
        rutina.paso([&] {
            CajaDataField(QStringLiteral("Precio"))->setText(FmtMoneda(precio.toString(), kDecimalesConfig, false));
        });
        // The price is what the box shows: a later check of the price box
        // finds it unchanged and computes no margin back from the rounding.
        rutina.paso([&] { UltimoPrecio = ImporteCaja(QStringLiteral("Precio")).value_or(precio); });
    } else if (utilidadDesdePrecio) {
        vb::Moneda neto = precio;
        if (conIva)
            rutina.paso([&] { neto = vb::Moneda::fromDouble(precio.toDouble() / factorIva); });
        // Without a cost there is no margin to compute: the box shows "0".
        if (costo == vb::Moneda()) {
            rutina.paso([&] { CajaDataField(QStringLiteral("Utl_P1"))->setText(QStringLiteral("0")); });
            return {};
        }
        std::optional<vb::Moneda> calculada;
        rutina.paso([&] {
            calculada = vb::Moneda::fromDouble((vb::Moneda(100) * neto).toDouble() / costo.toDouble()) - vb::Moneda(100);
        });
        // A margin beyond an amount is told, never shown as 0.
        if (!calculada)
            return sinPrecio();
        vb::Moneda utilidad = *calculada;
        rutina.paso([&] {
            utilidad = gFunciones->ValorMoneda(FmtMoneda(utilidad.toString(), kDecimalesConfig, false));
        });
        rutina.paso([&] { UltimaUtilidad = utilidad; });
        rutina.paso([&] {
            CajaDataField(QStringLiteral("Utl_P1"))
                ->setText(costo < neto ? utilidad.toString() : QStringLiteral("0"));
        });
    }
    return {};
}
