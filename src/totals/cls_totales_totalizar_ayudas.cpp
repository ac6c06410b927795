// clsTotales: what a document window calls around the totals: the card
// surcharge rows taken out, the perceptions spread over the lines, and the
// amounts shown in the status bar.
#include "totals/cls_totales.h"

#include "common/formatos.h"
#include "documents/columnas_grillas.h"
#include "documents/grilla_texto.h"
#include "platform/errors/rutina.h"
#include "platform/vb/error.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

#include <QLabel>
#include <QStatusBar>

namespace {

// VB's "Index out of bounds" of a control collection.
constexpr long kErrorIndiceFueraDeRango = 35600;

// Lines of a grid whose amount column reads above 0.
long LineasPositivas(const GrillaTexto& grilla, long columna)
{
    // Counting starts at row 1, so row 0 is left out, and only amounts strictly above zero count:
    // rows reading 100, 0 and -5 give 1.
    long lineas = 0;
    for (long fila = 1; fila < grilla.Rows(); ++fila)
        if (gFunciones->ValorMoneda(vb::Variant(grilla.TextMatrix(fila, columna))) > vb::Moneda())
            ++lineas;
    return lineas;
}

QString TextoImporte(const QString& texto)
{
    return FmtMoneda(texto, kDecimalesConfig, false);
}

} // namespace

// Matching rows are blanked in place and not removed, so row numbers hold while the loop runs.
// PasadaOtrosConceptos later passes over a blanked row, as it has neither account nor description.
void clsTotales::EliminaRecargoTjt(GrillaTexto* MSFlexGrid3)
{
    if (!MSFlexGrid3)
        return;
    errores::Rutina r = errores::Rutina::silenciosa();
    QString cuenta;
    // Without the fallback account, a blank setting would match every row that has no account and
    // wipe it.
    r.paso([&] {
        cuenta = Cfg(QStringLiteral("CtaRecargo"));
        if (cuenta.trimmed().isEmpty())
            cuenta = QStringLiteral("43101");
    });
    // The grid given: the document's own, not the hidden sales window's.
    for (long fila = 1; fila < MSFlexGrid3->Rows(); ++fila) {
        r.paso([&] {
            if (MSFlexGrid3->TextMatrix(fila, ColOtrosConceptos::Cuenta).trimmed().compare(cuenta, Qt::CaseInsensitive)
                != 0)
                return;
            for (long columna = 0; columna < MSFlexGrid3->Cols(); ++columna)
                MSFlexGrid3->SetTextMatrix(fila, columna, QString());
        });
    }
}

// The sum is split evenly over the positive lines of the three grids, whatever each line is worth:
// 90 over two tasks and one article gives 30 a line.
vb::Moneda clsTotales::ImporteProporcionalPercep(const GrillaTexto& MSFlexGrid1, const GrillaTexto& MSFlexGrid2,
                                                 const GrillaTexto& MSFlexGrid3)
{
    const vb::Moneda total =
        mPercepcionIVA + mPercepcionOTRAS + mPercepcionIBrutos + mPercepcionGanancias + mRetencionGanancias;
    if (total == vb::Moneda())
        return vb::Moneda();
    const long lineas = LineasPositivas(MSFlexGrid1, ColTareas::Total) + LineasPositivas(MSFlexGrid2, ColArticulos::Total)
                        + LineasPositivas(MSFlexGrid3, ColOtrosConceptos::OCImporte);
    // With no positive line there is nothing to spread over, and the division below would be by
    // zero.
    if (lineas <= 0)
        return vb::Moneda();
    // The share is rounded to an amount, so share times lines can miss the total by a few last
    // digits.
    return vb::Moneda::fromDouble(total.toDouble() / double(lineas));
}

// Either target may be null and is then skipped. The amount goes to the last panel, or to the one
// before it when a net is given: with four panels, panel 4 or panel 3.
void clsTotales::MuestraImporte(const QString& Importe, QStatusBar* StatB, QLabel* LblBlack, const QString& neto)
{
    if (StatB) {
        const QList<QLabel*> paneles = StatB->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        const long numero = neto.trimmed().isEmpty() ? long(paneles.size()) : long(paneles.size()) - 1;
        const auto panel = [&](long n) {
            // Panel numbers count from 1. A bar without labels, or with a single label when a net
            // is given, asks for panel 0 and raises the error.
            if (n < 1 || n > paneles.size())
                vb::Raise(kErrorIndiceFueraDeRango);
            return paneles[n - 1];
        };
        // Written before the keyed panels too, so a bad panel number raises before anything in the
        // bar has changed.
        panel(numero)->setText(TextoImporte(Importe));
        for (QLabel* p : paneles) {
            const QString clave = p->objectName();
            if (clave.compare(QLatin1String("M3"), Qt::CaseInsensitive) == 0)
                p->setText(QStringLiteral("M3: ") + TextoImporte(mTotalM3.toString()));
            else if (clave.compare(QLatin1String("BL"), Qt::CaseInsensitive) == 0)
                p->setText(QStringLiteral("BL: ") + TextoImporte(mTotalBL.toString()));
            else if (clave.compare(QLatin1String("KG"), Qt::CaseInsensitive) == 0)
                p->setText(QStringLiteral("KG: ") + TextoImporte(mTotalKG.toString()));
            else if (clave.compare(QLatin1String("NETO"), Qt::CaseInsensitive) == 0)
                p->setText(QStringLiteral("NETO: ") + TextoImporte(neto));
        }
        // The amount wins over a key its panel also carries.
        panel(numero)->setText(TextoImporte(Importe));
    }
    // The label takes 2 decimals whatever the configured number is, unlike the panels.
    if (LblBlack)
        LblBlack->setText(FmtMoneda(Importe, 2, true));
}
