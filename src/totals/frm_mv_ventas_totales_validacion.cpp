// CampoValida: the one check of a box the operator leaves, chosen by its
// DataField. An accepted value goes to the public variables and the totals
// are worked out again; a refusal shows its message and leaves
// mErrorValidacion set, the box keeping the refused text. Errors go to the
// data layer's error dialog as "CampoValida".
#include "totals/frm_mv_ventas_totales.h"
#include "totals/frm_mv_ventas_totales_calculo.h"

#include "common/formatos.h"
#include "data/db_dll.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/conversion.h"
#include "platform/vb/numero_tecleado.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion_precargada.h"
#include "totals/numero_campo.h"

#include <QLineEdit>

using totales_calculo::Lee;
using totales_calculo::Muestra;

namespace {

const QString kNumerico = QStringLiteral("El Campo debe ser numerico");
const QString kNumericoImporte = QStringLiteral("El campo debe ser numerico!!!");
const QString kPorcentaje = QStringLiteral("El Porcentaje debe ser >= 0 y <= 100");
const QString kPositivo = QStringLiteral("Debe ingresar un positivo.");
const QString kAlicuota = QStringLiteral("La Alicuota de Iva debe ser mayor a cero y menor o igual a 100");
// A number written right that no amount can hold.
const QString kImporteExcedido = QStringLiteral("El importe excede el máximo permitido");
const QString kPorcentajeExcedido = QStringLiteral("El porcentaje excede el máximo permitido");

constexpr auto kConfigurados = totales_numero::Decimales::Configurados;
constexpr auto kCuatro = totales_numero::Decimales::Cuatro;

bool EsNombre(const QString& dataField, const char* nombre)
{
    return dataField.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
}

// A field's text read once, as every box reads a typed number: whether it
// is a number at all, whether an amount holds it, and its value at four
// decimals (what an amount and a percentage keep).
struct Lectura {
    bool numero = false;
    bool cabe = false;
    vb::Moneda importe;
    double valor = 0;
};

Lectura LeeCampo(const QString& texto)
{
    Lectura l;
    l.numero = vb::LeeNumeroTecleado(texto).has_value();
    const std::optional<vb::Moneda> importe = totales_numero::Lee(texto, totales_numero::Decimales::Cuatro);
    l.cabe = importe.has_value();
    l.importe = importe.value_or(vb::Moneda());
    l.valor = l.importe.toDouble();
    return l;
}

// Between 0 and 100, as the field keeps the value: the check judges what
// is stored and shown, not the digits past those.
bool EnRango(const Lectura& l, vb::Moneda valor)
{
    return l.numero && l.cabe && valor >= vb::Moneda() && valor <= vb::Moneda(100);
}

// VB's Str: a leading blank for a number that is not negative, a point as
// decimal sign, no trailing zeros.
QString TextoNumeroVB(double valor)
{
    QString texto = QString::number(valor, 'f', 4);
    while (texto.contains(QLatin1Char('.')) && (texto.endsWith(QLatin1Char('0')) || texto.endsWith(QLatin1Char('.'))))
        texto.chop(1);
    return valor >= 0 ? QLatin1Char(' ') + texto : texto;
}

} // namespace

void FrmMvVentasTotales::CampoValida(QLineEdit* texto)
{
    Carga();
    QString mensaje;
    errores::Rutina r([](const vb::ErrorVB& e) {
        return int(gDB->TratamientoErrores(e, std::nullopt, QStringLiteral("CampoValida")));
    });
    const auto rechaza = [&](const QString& m) {
        mensaje = m;
        mErrorValidacion = true;
    };
    const auto recalcula = [this](bool calcularIVA, bool recalcularNeto) {
        CalcularTotales(calcularIVA, recalcularNeto);
    };
    const auto campo = [this](const char* dataField) { return Lee(Campo(QString::fromLatin1(dataField))->text()); };
    const auto marcaNetos = [this] {
        mRecalcularIVA = true;
        mRecalcularIVARec = true;
        mRecalcularIVA2 = true;
    };

    QString dataField;
    QString t;
    r.paso([&] {
        dataField = texto->property("DataField").toString().trimmed();
        t = texto->text().trimmed();
    });
    r.paso([&] { mErrorValidacion = false; });
    // The totals fields read their text here, once; a payment cell reads
    // its own text, so that an amount beyond reach gets the cell's message.
    const bool celdaPago = dataField.startsWith(QLatin1String("MP_"), Qt::CaseInsensitive);
    const Lectura lectura = celdaPago ? Lectura() : LeeCampo(t);
    const vb::Moneda importe = lectura.importe;
    // An amount field keeps what its box shows: the configured decimals.
    const auto importeMostrado = [&] {
        return totales_numero::Lee(t, kConfigurados).value_or(vb::Moneda());
    };
    const auto cambio = [&](const QString& recordado) { return importe != Lee(recordado); };
    const bool numerico = lectura.numero;
    // A number no amount holds is refused for what it is, not as no number.
    const auto rechazaNumero = [&](const QString& noNumero, const QString& excedido) {
        if (!lectura.numero)
            rechaza(noNumero);
        else if (!lectura.cabe)
            rechaza(excedido);
        return !lectura.numero || !lectura.cabe;
    };
    const QString alicuotaFormateada = [&] {
        try {
            return Muestra(importe);
        } catch (const vb::ErrorVB&) {
            return t;
        }
    }();

    // ---- VAT rates ----------------------------------------------------------
    struct Alicuota {
        const char* campo;
        QString FrmMvVentasTotales::*recordado;
        bool FrmMvVentasTotales::*marca;
    };
    const Alicuota alicuotas[] = {
        {"AlicIva", &FrmMvVentasTotales::mAnteriorAlicIva, &FrmMvVentasTotales::mRecalcularIVA},
        {"AlicIvaRec", &FrmMvVentasTotales::mAnteriorAlicIvaRec, &FrmMvVentasTotales::mRecalcularIVARec},
        {"AlicIva2", &FrmMvVentasTotales::mAnteriorAlicIva2, &FrmMvVentasTotales::mRecalcularIVA2},
        {"AlicIva3", &FrmMvVentasTotales::mAnteriorAlicIva3, &FrmMvVentasTotales::mRecalcularIVA3},
    };
    // ---- Amounts typed for purchases ------------------------------------------
    struct Importe {
        const char* campo;
        const QString* mensaje;
        vb::Moneda FrmMvVentasTotales::*destino;
        vb::Moneda FrmMvVentasTotales::*retencion;
        QString FrmMvVentasTotales::*recordado;
    };
    const Importe importes[] = {
        {"ImporteIVA", &kNumericoImporte, &FrmMvVentasTotales::pImporteIVA, nullptr,
         &FrmMvVentasTotales::mTextoImporteIVA},
        {"ImpIVARec", &kNumericoImporte, &FrmMvVentasTotales::pImporteIVARec, nullptr,
         &FrmMvVentasTotales::mTextoImpIVARec},
        {"ImpIVA2", &kNumericoImporte, &FrmMvVentasTotales::pImporteIVA2, nullptr, &FrmMvVentasTotales::mTextoImpIVA2},
        {"ImpIVA3", &kNumericoImporte, &FrmMvVentasTotales::pImporteIVA3, nullptr, &FrmMvVentasTotales::mTextoImpIVA3},
        {"ImpuestoInt", &kNumericoImporte, &FrmMvVentasTotales::pImpuestoInterno, nullptr,
         &FrmMvVentasTotales::mAnteriorImpuestoInt},
        {"PercepIVA", &kNumerico, &FrmMvVentasTotales::pPercepcionIVA, &FrmMvVentasTotales::mTotalRetIVA,
         &FrmMvVentasTotales::mAnteriorPercepIVA},
        {"PercepIB", &kNumerico, &FrmMvVentasTotales::pPercepcionIBrutos, &FrmMvVentasTotales::mTotalRetIB,
         &FrmMvVentasTotales::mAnteriorPercepIB},
    };

    bool hecho = false;
    for (const Alicuota& a : alicuotas) {
        if (hecho || !EsNombre(dataField, a.campo))
            continue;
        hecho = true;
        // An empty rate is no rate: 0. Any other text must be a number, in
        // range as the rate is kept: at the configured decimals.
        if (!t.isEmpty() && !EnRango(lectura, Lee(alicuotaFormateada))) {
            rechaza(kAlicuota);
            break;
        }
        const bool principal = a.marca == &FrmMvVentasTotales::mRecalcularIVA;
        const bool recargo = a.marca == &FrmMvVentasTotales::mRecalcularIVARec;
        const bool tercera = a.marca == &FrmMvVentasTotales::mRecalcularIVA3;
        r.paso([&] {
            if (principal)
                pAlicIVA = alicuotaFormateada;
            else if (recargo)
                pAlicIVARec = alicuotaFormateada;
        });
        if (cambio(this->*a.recordado)) {
            r.paso([&] {
                this->*a.marca = true;
                this->*a.recordado = t;
                if (a.marca == &FrmMvVentasTotales::mRecalcularIVA2)
                    pAlicIVA2 = alicuotaFormateada;
                else if (tercera)
                    pAlicIVA3 = alicuotaFormateada;
            });
            if (!mAceptando)
                r.paso([&] { recalcula(principal, principal && campo("PorcentDescuento") > vb::Moneda()); });
        }
        if (tercera)
            r.paso([&] { pAlicIVA3 = alicuotaFormateada; });
    }
    for (const Importe& i : importes) {
        if (hecho || !EsNombre(dataField, i.campo))
            continue;
        hecho = true;
        if (rechazaNumero(*i.mensaje, kImporteExcedido))
            break;
        r.paso([&] {
            this->*i.destino = importe;
            if (i.retencion)
                this->*i.retencion = importe;
        });
        if (!mAceptando && pEsProveedores && cambio(this->*i.recordado))
            r.paso([&] { recalcula(false, false); });
    }

    if (hecho) {
    } else if (EsNombre(dataField, "TOTAL")) {
        // The total as its box keeps it, at the configured decimals.
        const vb::Moneda total = importeMostrado();
        if (rechazaNumero(QStringLiteral("Debe Ingresar un valor numérico."), kImporteExcedido)) {
        } else if (!texto->isReadOnly() && total < vb::Moneda())
            rechaza(kPositivo);
        else
            r.paso([&] { texto->setText(Muestra(total)); });
    } else if (EsNombre(dataField, "ImpDescuento")) {
        // The amount as its box keeps it, at the configured decimals: the
        // percentage is worked out from what the box shows.
        const vb::Moneda descuento = importeMostrado();
        if (t.isEmpty()) {
        } else if (rechazaNumero(kNumerico, kImporteExcedido)) {
        } else if (descuento < vb::Moneda()) {
            // A negative amount is refused as an amount, before any
            // percentage is worked out from it.
            rechaza(kPositivo);
        } else if (mAceptando || Muestra(descuento) == Muestra(pImporteDescuento)) {
            r.paso([&] { texto->setText(totales_numero::Texto(texto->text(), descuento, kConfigurados)); });
        } else {
            // The typed amount as a percentage of the total, VAT included.
            r.paso([&] {
                const vb::Moneda total = campo("Total");
                if (total == vb::Moneda())
                    vb::Raise(vb::errores::DivisionPorCero);
                double producto = 0;
                try {
                    producto = (descuento * vb::Moneda(100)).toDouble();
                } catch (const vb::ErrorVB&) {
                    producto = descuento.toDouble() * 100;
                }
                const double porcentaje = producto / total.toDouble();
                // Far past 100 %: refused as such a percentage is, without
                // writing one no amount can hold.
                if (porcentaje > 1e9 || porcentaje < -1e9) {
                    rechaza(kPorcentaje);
                    return;
                }
                QLineEdit* porcentual = Campo(QStringLiteral("PorcentDescuento"));
                porcentual->setText(gFunciones->ValorMoneda(vb::TextoDouble(porcentaje)).toString());
                CampoValida(porcentual);
            });
        }
    } else if (EsNombre(dataField, "PorcentDescuento")) {
        bool cambioDescuento = false;
        if (!numerico) {
            rechaza(kNumerico);
        } else if (!EnRango(lectura, importe)) {
            rechaza(kPorcentaje);
        } else {
            r.paso([&] { pDescuento = lectura.valor; });
            if (cambio(mAnteriorPorcentDescuento))
                r.paso([&] {
                    marcaNetos();
                    cambioDescuento = true;
                    mAnteriorPorcentDescuento = t;
                });
            if (!pEsProveedores && importe > vb::Moneda() && importe != vb::Moneda(100) && importe > gMaxDto) {
                rechaza(QStringLiteral("* No se puede ingresar un descuento mayor al ") + TextoNumeroVB(gMaxDto.toDouble())
                        + QStringLiteral(" %"));
            } else {
                r.paso([&] { texto->setText(totales_numero::Texto(texto->text(), importe, kCuatro)); });
                if (!mAceptando && (importe <= vb::Moneda() || mRecalcularIVA)) {
                    r.paso([&] { recalcula(true, true); });
                    r.paso([&] {
                        if ((pPercepcionIVA > vb::Moneda() || pPercepcionIBrutos > vb::Moneda()) && !pEsProveedores)
                            RecalculaPercepcion(cambioDescuento);
                    });
                }
            }
        }
    } else if (EsNombre(dataField, "PorcentDescuento1") || EsNombre(dataField, "PorcentDescuento2")
               || EsNombre(dataField, "PorcentDescuento3")) {
        const int solapa = dataField.right(1).toInt();
        const vb::Moneda bases[] = {mServiciosSinIVAInicial, mRepuestosSinIVAInicial, mOtrosSinIVAInicial};
        const char* const nombres[] = {"Servicios", "Articulos", "Otros Conceptos"};
        double* const porcentajes[] = {&pDescuento1, &pDescuento2, &pDescuento3};
        QString* const recordados[] = {&mAnteriorPorcentDescuento1, &mAnteriorPorcentDescuento2,
                                       &mAnteriorPorcentDescuento3};
        if (!numerico) {
            rechaza(kNumerico);
        } else if (!EnRango(lectura, importe)) {
            rechaza(kPorcentaje);
        } else if (importe > vb::Moneda() && bases[solapa - 1] == vb::Moneda()) {
            r.paso([&] { texto->setText(Muestra(vb::Moneda())); });
            rechaza(QStringLiteral("No puede descontar ") + QString::fromLatin1(nombres[solapa - 1])
                    + QStringLiteral(" porque el Importe es 0.00"));
        } else {
            r.paso([&] {
                *porcentajes[solapa - 1] = lectura.valor;
                texto->setText(totales_numero::Texto(texto->text(), importe, kCuatro));
            });
            if (cambio(*recordados[solapa - 1]))
                r.paso([&] {
                    marcaNetos();
                    *recordados[solapa - 1] = t;
                });
            if (!mAceptando)
                r.paso([&] { recalcula(false, false); });
        }
    } else if (EsNombre(dataField, "NetoGravado") || EsNombre(dataField, "NetoNoGravado")
               || EsNombre(dataField, "Parcial")) {
        const bool parcial = EsNombre(dataField, "Parcial");
        const bool gravado = EsNombre(dataField, "NetoGravado");
        // A net is taken whenever its box is open, also when it makes the
        // nets add up to the subtotal: the box and the amounts must agree.
        const bool actua = parcial ? Campo(QStringLiteral("Parcial"))->isEnabled() : !texto->isReadOnly();
        if (!actua) {
        } else if (rechazaNumero(kNumerico, kImporteExcedido)) {
        } else if (parcial) {
            r.paso([&] {
                if (importe != pParcial)
                    marcaNetos();
                pParcial = importe;
                mParcialInicial = importe;
            });
            if (!mAceptando)
                r.paso([&] { recalcula(false, false); });
        } else if (gravado) {
            r.paso([&] {
                if (importe != Lee(Muestra(pNetoGravado))) {
                    marcaNetos();
                    pNetoGravado = importe;
                    mNetoGravadoInicial = importe;
                    mNetoGravado2Inicial = pNetoGravado2;
                    mNetoGravado3Inicial = pNetoGravado3;
                }
            });
            r.paso([&] { recalcula(false, false); });
        } else {
            r.paso([&] {
                if (importe != pNetoNoGravado)
                    marcaNetos();
                pNetoNoGravado = importe;
                mNetoNoGravadoInicial = importe;
            });
            if (!mAceptando)
                r.paso([&] { recalcula(false, false); });
        }
    } else if (celdaPago) {
        const QString m = ValidaCeldaPago(dataField, texto, r);
        if (!m.isEmpty())
            rechaza(m);
    } else if (dataField.startsWith(QLatin1String("PorcMDescuento"), Qt::CaseInsensitive)
               && dataField.size() == 15 && dataField.right(1) >= QLatin1String("1")
               && dataField.right(1) <= QLatin1String("5")) {
        double* const porcentajes[] = {&PorcMDescuento1, &PorcMDescuento2, &PorcMDescuento3, &PorcMDescuento4,
                                       &PorcMDescuento5};
        if (!rechazaNumero(kNumerico, kPorcentajeExcedido)) {
            r.paso([&] { *porcentajes[dataField.right(1).toInt() - 1] = lectura.valor; });
            if (!mAceptando)
                r.paso([&] { recalcula(true, false); });
        }
    } else if (pEsProveedores
               && (EsNombre(dataField, "SubServicios") || EsNombre(dataField, "SubArticulos")
                   || EsNombre(dataField, "SubOtrosConceptos"))) {
        // Stored as read, so a text that is no amount is refused, not taken as 0.
        if (!rechazaNumero(kNumerico, kImporteExcedido))
            r.paso([&] {
                if (EsNombre(dataField, "SubServicios"))
                    pServiciosSinIVA = importe;
                else if (EsNombre(dataField, "SubArticulos"))
                    pRepuestosSinIVA = importe;
                else
                    pOtrosSinIVA = importe;
            });
    }

    if (!mensaje.isEmpty())
        vb::MsgBox(mensaje, vb::vbCritical | vb::vbOKOnly, QStringLiteral("Aviso al operador!!"));
}
