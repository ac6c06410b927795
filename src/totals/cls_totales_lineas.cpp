// clsTotales line totals: one row of the tasks, other-concepts or articles
// grid worked out again and written back as text. Errors go to the
// program-wide dialog as "TotalizarLineaArticulos" (4 again, 5 next step,
// other answers leave the row as far as it was written).
#include "totals/cls_totales.h"

#include "common/formatos.h"
#include "data/db_dll.h"
#include "data/tratamiento_errores.h"
#include "documents/grilla_texto.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/vb/conversion.h"
#include "platform/vb/variant.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion_precargada.h"

namespace {

// Each grid method runs its work as steps of such a routine. The handler captures nothing, and the
// number it returns tells the routine how to go on after a failed step.
errores::Rutina RutinaLinea()
{
    return errores::Rutina([](const vb::ErrorVB& e) {
        return int(TratamientoErroresGlobal(e, std::nullopt, QStringLiteral("TotalizarLineaArticulos")));
    });
}

vb::Moneda Lee(const QString& texto) { return gFunciones->ValorMoneda(texto); }
double LeeDoble(const QString& texto) { return gFunciones->ValorDoble(texto); }
QString Formato(vb::Moneda importe, int decimales = kDecimalesConfig)
{
    return FmtMoneda(importe.toString(), decimales, false);
}
QString Formato(const QString& texto, int decimales) { return FmtMoneda(texto, decimales, false); }

bool EsLetra(const QString& letra, const char* cual)
{
    return letra.trimmed().compare(QLatin1String(cual), Qt::CaseInsensitive) == 0;
}

} // namespace

// Column 6 holds the net price, column 3 the price shown and column 4 the amount for the time in
// column 2. With TotalFinal the task is not read and column 3 is taken as it stands; only column 4
// is worked out again.
void clsTotales::TotalizaLineaTareas(GrillaTexto& MSFlexGrid1, long Linea, const QString& Letra,
                                     const QString& IDTAREA, bool TotalFinal, bool EsExentoDeIvaServicios)
{
    GrillaTexto& g = MSFlexGrid1;
    errores::Rutina r = RutinaLinea();
    double tasa = 0;
    r.paso([&] {
        tasa = LeeDoble(g.TextMatrix(Linea, 23));
        // A 0 in column 23 does not exempt the task, it selects the general rate; the exemption
        // flags below decide that.
        if (tasa == 0)
            tasa = gAlicIVA;
    });
    if (!TotalFinal) {
        vb::Moneda p;
        ado::Recordset rs;
        bool exento = false;
        r.paso([&] { p = Lee(g.TextMatrix(Linea, 6)); });
        r.paso([&] {
            QString sql = QStringLiteral("SELECT * FROM V_TA_TAREAS  with(nolock)  WHERE IDTAREA = '")
                          + gFunciones->TextoSQL(IDTAREA.trimmed(), 4) + QStringLiteral("'");
            gDB->AbrirRecordset(sql, rs);
        });
        r.paso([&] { g.SetTextMatrix(Linea, 6, p.toString()); });
        r.paso([&] {
            // A task whose exemption was never set is taxed, in the flag and
            // in the price shown alike.
            const vb::Variant valor = rs["Exento"].Value();
            exento = !valor.isNull() && vb::CBool(valor);
            g.SetTextMatrix(Linea, 5, exento ? QStringLiteral("1") : QStringLiteral("0"));
        });
        // Only letter B shows VAT in the price: 100 at 21 percent gives 121, while an exemption or
        // another letter leaves 100.
        r.paso([&] {
            const bool conIVA = EsLetra(Letra, "B") && !exento && !EsExentoDeIvaServicios;
            g.SetTextMatrix(Linea, 3, Formato(conIVA ? ImporteConIva(p, tasa) : p));
        });
        r.paso([&] { gDB->CierraRecordset(rs); });
    }
    qint32 minutos = 0;
    r.paso([&] {
        minutos = vb::CLng(HoraAMinutos(g.TextMatrix(Linea, 2).trimmed(), QStringLiteral("HHHH"),
                                        QStringLiteral("MM"), true));
    });
    r.paso([&] {
        // The price is per hour: 90 minutes at 100 give 9000 / 60 = 150. Dividing last avoids
        // rounding a fraction of an hour first.
        const vb::Moneda producto = Lee(g.TextMatrix(Linea, 3)) * vb::Moneda::fromEntero(minutos);
        g.SetTextMatrix(Linea, 4, Formato(vb::Moneda::fromDouble(producto.toDouble() / 60)));
    });
}

// Column 1 is the net amount and column 2 the same with VAT; column 6 carries either a rate or -1
// for an exempt row. With TotalFinal the row stays untouched.
void clsTotales::TotalizaLineaOtrosConceptos(GrillaTexto& MSFlexGrid3, long Linea, const QString& Letra,
                                             bool TotalFinal, bool Compras, bool ExentoIva)
{
    Q_UNUSED(Letra);
    Q_UNUSED(Compras);
    if (TotalFinal)
        return;
    GrillaTexto& g = MSFlexGrid3;
    errores::Rutina r = RutinaLinea();
    vb::Moneda a;
    r.paso([&] {
        a = Lee(g.TextMatrix(Linea, 1));
        g.SetTextMatrix(Linea, 1, Formato(a));
    });
    r.paso([&] {
        const QString marca = g.TextMatrix(Linea, 6);
        if (ExentoIva || marca == QLatin1String("-1")) {
            g.SetTextMatrix(Linea, 2, Formato(a));
            return;
        }
        // The row's own rate when it carries one, as the document totals take it.
        const double propia = LeeDoble(marca);
        // With 200 in column 1 and 10.5 in column 6 the result is 221.
        g.SetTextMatrix(Linea, 2, Formato(ImporteConIva(a, propia != 0 ? propia : gAlicIVA)));
    });
}

// Goes from the net price in column 20, the discount percent in 14 and the quantity in 8 to the
// unit price in 17, the line amount in 18 and the total in 21. Steps read back cells that earlier
// steps wrote, so their order matters. Letra is the caller's variable and may come back changed.
void clsTotales::TotalizaLineaArticulos(GrillaTexto& MSFlexGrid2, long Linea, QString& Letra,
                                        const QString& IdArticulo, bool TotalFinal, bool Compras,
                                        bool EsExentoDeIvaArticulos, bool Redondear, const QString& TC,
                                        bool RobaIvaProforma)
{
    Q_UNUSED(IdArticulo);
    Q_UNUSED(Compras);
    GrillaTexto& g = MSFlexGrid2;
    errores::Rutina r = RutinaLinea();
    const auto celda = [&](long columna) { return g.TextMatrix(Linea, columna); };
    const auto pone = [&](long columna, const QString& texto) { g.SetTextMatrix(Linea, columna, texto); };
    const auto equivalenteMayorAUno = [&] { return vb::CDbl(vb::Variant(celda(12))) > 1; };

    const int d = Redondear ? kDecimalesConfig : kSinFormato;
    double tasa = 0;
    r.paso([&] {
        tasa = LeeDoble(celda(36));
        if (tasa == 0) {
            const bool proforma = TC.compare(QLatin1String("FP"), Qt::CaseInsensitive) == 0
                                  || TC.compare(QLatin1String("NCFP"), Qt::CaseInsensitive) == 0;
            // A proforma row without its own rate stays at 0 unless RobaIvaProforma is set; other
            // document types fall back to gAlicIVA.
            tasa = proforma && !RobaIvaProforma ? 0 : gAlicIVA;
        }
    });
    r.paso([&] {
        const bool b = Letra.compare(QLatin1String("B"), Qt::CaseInsensitive) == 0;
        const bool c = Letra.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0;
        // C becomes B in any case, another letter such as A only with mPreciosFinales. conIVA is
        // worked out from the result, so it has to come after this step.
        if (c || (!b && mPreciosFinales))
            Letra = QStringLiteral("B");
    });
    const bool conIVA = (EsLetra(Letra, "B") || EsLetra(Letra, "C")) && !mPreciosFinalesNeto;

    // The row's price, discount, quantity and exemption; with TotalFinal
    // they are read from the row's cells all the same, and left as they are.
    vb::Moneda p;
    vb::Moneda u;
    double q = 0;
    bool x = false;
    r.paso([&] { p = Lee(celda(20)); });
    r.paso([&] { u = ImportePorcentajeDto(p, LeeDoble(celda(14))); });
    r.paso([&] {
        q = LeeDoble(celda(8));
        x = vb::Val(celda(19)) != 0;
    });
    if (!TotalFinal) {
        // Only the discount of one unit for now; a step further down replaces it with the discount
        // of the whole quantity.
        r.paso([&] { pone(32, u.toString()); });
        r.paso([&] {
            QString precio;
            if (conIVA && !x && EsExentoDeIvaArticulos) {
                precio = Formato(p, d);
            } else if (conIVA && !x && celda(29).trimmed() == QLatin1String("-1")) {
                // A row marked -1 in column 29 may bring its own price with VAT in column 30; when
                // above 0 it wins over the computed one.
                precio = Lee(celda(30)) > vb::Moneda() ? celda(30) : Formato(ImporteConIva(p, tasa), d);
            } else if (conIVA && !x) {
                precio = ImporteConIva(p, tasa).toString();
            } else {
                precio = p.toString();
            }
            pone(17, precio);
        });
        if (!gMaderera) {
            // When Redondear is off, a row whose column 12 is above 1 gets 3 decimals.
            r.paso([&] { pone(17, Formato(celda(17), equivalenteMayorAUno() && d != kDecimalesConfig ? 3 : d)); });
            if (!conIVA)
                r.paso([&] { pone(20, Formato(celda(20), equivalenteMayorAUno() && d != kDecimalesConfig ? 3 : d)); });
        }
    }

    const auto porCantidad = [&](vb::Moneda importe) { return vb::Moneda::fromDouble(importe.toDouble() * q); };
    if (conIVA && !EsExentoDeIvaArticulos) {
        r.paso([&] {
            // Column 17 includes VAT here, so the discount must include it as well. Price 100, VAT
            // 21 percent, discount 10 percent, quantity 2: 242 less 24.20 leaves 217.80.
            const vb::Moneda descuento = ImporteConIva(porCantidad(u), x ? 0 : tasa);
            pone(32, descuento.toString());
            if (u != vb::Moneda())
                pone(18, (porCantidad(Lee(celda(17))) - descuento).toString());
            else
                pone(18, vb::TextoDouble(Lee(celda(17)).toDouble() * q));
        });
    } else {
        r.paso([&] { pone(32, vb::TextoDouble(u.toDouble() * q)); });
        r.paso([&] { pone(18, vb::TextoDouble(Lee(celda(17)).toDouble() * q - u.toDouble() * q)); });
        r.paso([&] {
            // A row without a rate of its own takes the rate in force.
            const bool lista = celda(29) == QLatin1String("-1");
            // The return leaves only this step: a marked row without a discount keeps its price in
            // column 30, which the next step just rewrites as an amount.
            if (lista && u <= vb::Moneda())
                return;
            double propia = lista ? vb::CDbl(vb::Variant(celda(36))) : Lee(celda(36)).toDouble();
            if (propia == 0)
                propia = tasa;
            // A price of 100 less a discount of 10 gives 108.90 at 21 percent.
            pone(30, ImporteConIva(p - u, propia).toString());
        });
        r.paso([&] { pone(30, Lee(celda(30)).toString()); });
    }
    r.paso([&] {
        const vb::Moneda suma = Lee(celda(18)) + porCantidad(Lee(celda(43))) + porCantidad(Lee(celda(96)));
        pone(21, Formato(suma, d));
    });
    // Column 99 counts once for the line, not per unit. The step above sets column 21 afresh from
    // column 18, so running the method again does not add it twice.
    r.paso([&] { pone(21, (Lee(celda(21)) + Lee(celda(99))).toString()); });
    if (mPreciosFinales)
        r.paso([&] {
            // Must come after columns 18 and 21: they start from the price without columns 43 and
            // 96, and adding these to column 17 earlier would count them twice.
            const vb::Moneda suma = Lee(celda(17)) + Lee(celda(43)) + Lee(celda(96));
            pone(17, Formato(suma, equivalenteMayorAUno() ? 3 : d));
        });
    r.paso([&] { pone(117, (Lee(celda(43)) * Lee(celda(8))).toString()); });
    // The total without the share of column 43, so column 117 must be written first.
    r.paso([&] { pone(118, (Lee(celda(21)) - Lee(celda(117))).toString()); });
}
