// clsTotales::Totalizar: the passes over the tasks, articles and
// other-concepts grids, and the filing of each taxed row under its VAT rate.
// Mixed products of amounts, quantities and rates are doubles taken left to
// right and rounded once to an amount.
#include "totals/cls_totales.h"

#include "common/formatos.h"
#include "documents/columnas_grillas.h"
#include "documents/grilla_texto.h"
#include "platform/errors/rutina.h"
#include "platform/vb/conversion.h"
#include "platform/vb/doevents.h"
#include "platform/vb/variant.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"
#include "startup/configuracion_precargada.h"

#include <cstdlib>
#include <functional>

namespace {

vb::Moneda Importe(const GrillaTexto& g, long fila, long columna)
{
    return gFunciones->ValorMoneda(vb::Variant(g.TextMatrix(fila, columna)));
}

double Numero(const GrillaTexto& g, long fila, long columna)
{
    return gFunciones->ValorDoble(vb::Variant(g.TextMatrix(fila, columna)));
}

// Every mixed product in the passes becomes an amount here, so the rounding happens once, after
// the whole product is worked out.
vb::Moneda R(double x)
{
    return vb::Moneda::fromDouble(x);
}

// Rows 1 to Rows - 1, with Rows read once; each row is one step.
void PorFila(errores::Rutina& r, const GrillaTexto* grilla, const std::function<void(const GrillaTexto&, long)>& fila)
{
    // If reading Rows fails, the count stays 0 and no row is visited. The routine is asked before
    // each row whether it is still active, so a stopped routine ends the pass between rows.
    long filas = 0;
    r.paso([&] { filas = grilla->Rows(); });
    for (long f = 1; f < filas && r.activa(); ++f)
        r.paso([&] { fila(*grilla, f); });
}

// The row's values while a pass works on it.
struct Fila {
    // Both start at zero for each row. An exempt row leaves them so, and ArchivaFila then has
    // nothing to add to a rate.
    vb::Moneda iva;
    vb::Moneda neto;
};

} // namespace

// A task is priced by the hour and charged by the minute: 1200 at 01:30 is 1200 * 90 / 60 = 1800.
// The same amount goes to the partial, the services total and one of the two nets.
void clsTotales::PasadaTareas(errores::Rutina& r, GrillaTexto* grilla, bool ExIvaServicios)
{
    if (!grilla)
        return;
    AcumuladosTotalizar& a = mAcumTotalizar;
    PorFila(r, grilla, [&](const GrillaTexto& g, long f) {
        vb::DoEvents();
        if (g.TextMatrix(f, ColTareas::IdTarea).trimmed().isEmpty())
            return;
        Fila fila;
        const double propia = Numero(g, f, ColTareas::AuxTasaIVA);
        // A zero in the row's rate column means no rate of its own, so the default applies. A task
        // free of VAT is told by the exempt flag or by ExIvaServicios, not by a zero rate.
        const double tasa = propia != 0 ? propia : gAlicIVA;
        const vb::Moneda precio = Importe(g, f, ColTareas::ImporteSinIVA);
        const double minutos = HoraAMinutos(g.TextMatrix(f, ColTareas::HorasEstimadas), QStringLiteral("HHHH"),
                                            QStringLiteral("MM"), true);
        const vb::Moneda importe = R(precio.toDouble() * minutos / 60);
        a.pParcial += importe;
        a.pServiciosSinIVA += importe;
        const bool exento = g.TextMatrix(f, ColTareas::AuxEsExento).trimmed() == QLatin1String("1") || ExIvaServicios;
        if (!exento) {
            fila.neto = importe;
            a.pNetoGravado += fila.neto;
            a.pNetoGravadoServicios += importe;
            // The VAT follows the duration and the sign of the price; a
            // row without a duration bears none.
            fila.iva = R(ImporteIVA(precio, tasa) / 60 * minutos);
            a.ImporteIVATodas += fila.iva;
            a.pImporteIvaServicios += fila.iva;
            // The surcharge is taken at half the rate used for the row, 10.5 for 21, and follows
            // the duration as the VAT does.
            a.pImporteIVARec += R(ImporteIVAREC(precio, R(tasa / 2)).toDouble() / 60 * minutos);
        } else {
            a.pNetoNoGravado += importe;
            a.pNetoNOGravadoServicios += importe;
        }
        // The row's own rate is passed, not the one worked with: a zero here makes ArchivaFila use
        // the default rate and leave the differential flag alone.
        ArchivaFila(propia != 0, propia, exento, fila.iva, fila.neto);
    });
}

void clsTotales::PasadaArticulos(errores::Rutina& r, GrillaTexto* grilla, const QString& Letra, bool ExIvaArticulos)
{
    AcumuladosTotalizar& a = mAcumTotalizar;
    // Done before the grid is tested, so a document without articles ends with zero totals and not
    // with those of an earlier run.
    r.paso([&] {
        mTotalBL = vb::Moneda();
        mTotalM3 = vb::Moneda();
        mTotalKG = vb::Moneda();
        a.RedondeoLineas = vb::Moneda();
    });
    if (!grilla)
        return;
    PorFila(r, grilla, [&](const GrillaTexto& g, long f) {
        using namespace ColArticulos;
        if (g.TextMatrix(f, IdArticulo).trimmed().isEmpty())
            return;
        Fila fila;
        const bool exento = vb::Val(g.TextMatrix(f, AuxEsExento).trimmed()) != 0 || ExIvaArticulos;
        const auto recortado = [&](long columna) {
            return gFunciones->ValorMoneda(vb::Variant(g.TextMatrix(f, columna).trimmed()));
        };
        // Volume and weight are summed only when their unit is configured. The BL total has a
        // fallback: without its unit it adds up the plain quantities.
        if (!gUnidadM3.isEmpty())
            mTotalM3 += recortado(CANT_M3);
        mTotalBL += gUnidadBL.isEmpty() ? Importe(g, f, Cantidad) : recortado(Cant_BL);
        if (!gUnidadKG.isEmpty())
            mTotalKG += recortado(CANT_KG);

        vb::Moneda bruto = Importe(g, f, ArtImporte);
        const double descuento = Numero(g, f, PorcDtoArticulo);
        const vb::Moneda precio = ImporteMenosPorcDto(Importe(g, f, AuxPrecioSinIVA), descuento);
        const double cantidad = Importe(g, f, Cantidad).toDouble();
        const vb::Moneda impuestos = Importe(g, f, Impuestos);
        // Internal taxes are added to the document total on their own, so a final price must lose
        // them here or they would count twice once net and VAT are fitted to the line.
        if (mPreciosFinales)
            bruto -= impuestos;
        const double tasa = Numero(g, f, TasaIVA);
        if (!exento) {
            fila.iva = R(ImporteIVA(precio, tasa) * cantidad);
            a.ImporteIVATodas += fila.iva;
            a.pImporteIvaInsumos += fila.iva;
            // Articles take the surcharge at the class's own surcharge rate, not at half the row's
            // rate as tasks do.
            const vb::Moneda recargo = R(gFunciones->ValorDoble(vb::Variant(mAlicIVARec)));
            a.pImporteIVARec += R(ImporteIVAREC(precio, recargo).toDouble() * cantidad);
        }
        const vb::Moneda redondeo = Importe(g, f, AuxRedondeoLinea);
        const vb::Moneda importe = R(precio.toDouble() * cantidad);
        // The line rounding joins the partial and the articles' total at once, but not the row's
        // net. It is summed apart and reaches a net after the last row.
        a.RedondeoLineas += redondeo;
        a.pParcial += importe + redondeo;
        a.pImpuestoInterno += R(impuestos.toDouble() * cantidad);
        a.pimpuestoITC += R(Importe(g, f, ITC).toDouble() * cantidad);
        a.pRepuestosSinIVA += importe + redondeo;
        mImporteIVAInsumos += fila.iva;
        if (!exento) {
            fila.neto = importe;
            // Final prices: the row's net and VAT are made to add up to
            // the VAT-inclusive line amount.
            if (!mPreciosFinalesNeto && (Letra.compare(QLatin1String("B"), Qt::CaseInsensitive) == 0 || mPreciosFinales)
                && mTc.compare(QLatin1String("NP"), Qt::CaseInsensitive) != 0 && !(descuento > 0)) {
                // With a gross price of 121, quantity 2 and rate 21, the line is 242, the net 242
                // / 1.21 = 200 and the VAT the remaining 42.
                const vb::Moneda linea = R(bruto.toDouble() * cantidad);
                const vb::Moneda diferencia = fila.neto + fila.iva - linea;
                // Differences of up to 10 raw units are left as rounding noise. Beyond that the
                // row's first VAT is taken out of the sum of all rates before the new one goes in.
                // The VAT is the line less the net, so the two add up exactly.
                if (std::llabs(diferencia.raw()) > 10 && tasa > 0) {
                    a.ImporteIVATodas -= fila.iva;
                    fila.neto = R(bruto.toDouble() * cantidad / (tasa / 100 + 1));
                    fila.iva = linea - fila.neto;
                    a.ImporteIVATodas += fila.iva;
                }
            }
            a.pNetoGravado += fila.neto;
            a.pNetoGravadoInsumos += importe;
        } else {
            a.pNetoNoGravado += importe;
            a.pNetoNOGravadoInsumos += importe;
        }
        // The rate counts as the row's own only when it produced VAT. A row whose VAT is zero
        // neither marks the document nor enters a rate slot.
        ArchivaFila(tasa != 0 && fila.iva != vb::Moneda(), tasa, exento, fila.iva, fila.neto);
    });
    // A negative rounding total reaches neither net.
    r.paso([&] {
        // The document total is built from the nets and not from the partial, so the rounding has
        // to enter one of them. It goes to the taxed net when that is positive, else to the
        // not-taxed one, and to no rate slot.
        if (a.RedondeoLineas > vb::Moneda()) {
            if (a.pNetoGravado > vb::Moneda())
                a.pNetoGravado += a.RedondeoLineas;
            else
                a.pNetoNoGravado += a.RedondeoLineas;
        }
    });
}

void clsTotales::PasadaOtrosConceptos(errores::Rutina& r, GrillaTexto* grilla, bool ExIvaOtros)
{
    AcumuladosTotalizar& a = mAcumTotalizar;
    // Reset ahead of the grid test, because Percepciones subtracts this figure from its base even
    // when the document has no such grid.
    r.paso([&] { a.RecargoTarjeta = vb::Moneda(); });
    if (!grilla)
        return;
    PorFila(r, grilla, [&](const GrillaTexto& g, long f) {
        using namespace ColOtrosConceptos;
        Fila fila;
        const QString detalle = g.TextMatrix(f, OCDescripcion).trimmed();
        // Read for every row, as the setting may change meanwhile.
        QString cuentaRecargo = Cfg(QStringLiteral("CtaRecargo"), QStringLiteral("DATOS"));
        if (cuentaRecargo.trimmed().isEmpty())
            cuentaRecargo = QStringLiteral("43101");
        // Tested before the description, so a surcharge row without one still counts here. A row
        // with a description goes on and is also totalled as an ordinary concept.
        if (g.TextMatrix(f, Cuenta).trimmed().compare(cuentaRecargo, Qt::CaseInsensitive) == 0)
            a.RecargoTarjeta += Importe(g, f, OCImporteSinIva);
        if (detalle.isEmpty())
            return;
        const vb::Moneda importe = Importe(g, f, OCImporteSinIva);
        const QString clase = g.TextMatrix(f, LibreOC4);
        // Perception rows leave here, outside the partial and both nets. Percepciones then adds a
        // sale's calculated perception on top of what they brought.
        if (clase.compare(QLatin1String("RB"), Qt::CaseInsensitive) == 0) {
            a.pPercepcionIBrutos += importe;
            return;
        }
        if (clase.compare(QLatin1String("RI"), Qt::CaseInsensitive) == 0) {
            a.pPercepcionIVA += importe;
            return;
        }
        a.pOtrosSinIVA += importe;
        a.pParcial += importe;
        const double propia = Numero(g, f, AuxOC6);
        // The exact text "-1" in the rate column makes a single row not taxed, while ExIvaOtros
        // does so for the whole grid.
        if (!ExIvaOtros && g.TextMatrix(f, AuxOC6) != QLatin1String("-1")) {
            fila.neto = importe;
            a.pNetoGravado += importe;
            // At the row's own rate, under which it is also filed.
            fila.iva = R(ImporteIVA(importe, propia));
            a.ImporteIVATodas += fila.iva;
            a.pImporteIVARec += ImporteIVAREC(importe, vb::Moneda());
            a.pImporteIvaOtrosC += fila.iva;
            a.pNetoGravadoOtrosC += importe;
            mImporteIVAOtros += fila.iva;
        } else {
            a.pNetoNoGravado += importe;
            a.pNetoNOGravadoOtrosC += importe;
        }
        // Only ExIvaOtros is passed as the exemption. A "-1" row needs no more, since its VAT
        // stayed zero and ArchivaFila therefore does nothing with it.
        ArchivaFila(propia != 0 && fila.iva != vb::Moneda(), propia, ExIvaOtros, fila.iva, fila.neto);
    });
}

// A row with a rate of its own marks the document and, unless exempt, is
// filed under that rate; any other taxed row with VAT (negative too) under
// the default rate.
void clsTotales::ArchivaFila(bool conTasaPropia, double propia, bool exento, vb::Moneda ivaFila,
                             vb::Moneda netoFila)
{
    if (conTasaPropia) {
        mAcumTotalizar.pTieneTasaIVADiferencial = true;
        if (!exento)
            RegistraAlicuota(float(propia), ivaFila, netoFila);
    } else if (ivaFila != vb::Moneda() && !exento) {
        RegistraAlicuota(float(gAlicIVA), ivaFila, netoFila);
    }
}

// A new rate first takes a free slot, then the row is added to the slot holding its rate. With 21,
// 10.5 and 21 again, the third row finds slot three free but its rate already in slot one, so it
// takes no slot and adds to the first.
void clsTotales::RegistraAlicuota(float R, vb::Moneda ivaFila, vb::Moneda netoFila)
{
    AcumuladosTotalizar& a = mAcumTotalizar;
    // Only the first free slot is considered, even when the rate is
    // already in an earlier one.
    if (a.pAlicIVA == 0 && R != 0) {
        a.pAlicIVA = R;
    } else if (a.pAlicIVA2 == 0 && R != 0) {
        if (R != a.pAlicIVA)
            a.pAlicIVA2 = R;
    } else if (a.pAlicIVA3 == 0 && R != 0) {
        if (R != a.pAlicIVA && R != a.pAlicIVA2)
            a.pAlicIVA3 = R;
    }
    // Exact comparison works because callers narrow each rate to float in the same way before it
    // is stored or compared.
    if (R == a.pAlicIVA) {
        a.pImporteIVA += ivaFila;
        a.pNetoGravado1 += netoFila;
    } else if (R == a.pAlicIVA2) {
        a.pImporteIVA2 += ivaFila;
        a.pNetoGravado2 += netoFila;
    } else if (R == a.pAlicIVA3) {
        a.pImporteIVA3 += ivaFila;
        a.pNetoGravado3 += netoFila;
    } else if (a.AlicuotaSinLugar == 0) {
        // Only the first rate left out is kept: after 21, 10.5 and 5, a row at 27 sets it and a
        // later row at 3 does not replace it.
        a.AlicuotaSinLugar = R;
    }
}
