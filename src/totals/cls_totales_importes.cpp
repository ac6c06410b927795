// clsTotales: the amount and VAT helpers. A product of an amount by a rate
// is computed as a double and rounded once to an amount; none of these
// routines traps errors.
#include "totals/cls_totales.h"

#include "platform/vb/error.h"

namespace {

// Importe x Tasa / 100 rounded to four decimals, halves to even.
vb::Moneda Porcentaje(vb::Moneda Importe, double Tasa)
{
    return vb::Moneda::fromDouble(Importe.toDouble() * Tasa / 100);
}

bool EsLetra(const QString& Letra, const char* letra)
{
    return Letra.compare(QLatin1String(letra), Qt::CaseInsensitive) == 0;
}

} // namespace

double clsTotales::ImporteIVA(vb::Moneda Importe, double TasaIVA) const
{
    const double tasa = TasaIVA == 0 ? gAlicIVA : TasaIVA;
    return Importe.toDouble() * tasa / 100;
}

vb::Moneda clsTotales::ImporteIVAREC(vb::Moneda Importe, vb::Moneda AlicuotaIREC)
{
    const QString condicion = FrmMvVTotales->pCondicionIVA;
    if (condicion != QStringLiteral("6") && condicion != QStringLiteral("2"))
        return vb::Moneda();
    if (AlicuotaIREC > vb::Moneda())
        return Importe * AlicuotaIREC / vb::Moneda(100);
    return Porcentaje(Importe, gAlicIvaRec);
}

vb::Moneda clsTotales::ImporteConIva(vb::Moneda Importe, double Alic) const
{
    return Importe + Porcentaje(Importe, Alic);
}

vb::Moneda clsTotales::ImporteSinAlicIva(vb::Moneda Importe, double Alic) const
{
    const double divisor = Alic / 100 + 1;
    if (divisor == 0)
        vb::Raise(vb::errores::DivisionPorCero);
    return vb::Moneda::fromDouble(Importe.toDouble() / divisor);
}

vb::Moneda clsTotales::ImportePorcentajeDto(vb::Moneda Importe, double PorcDto) const
{
    if (PorcDto == 0 || Importe == vb::Moneda())
        return vb::Moneda();
    return Porcentaje(Importe, PorcDto);
}

vb::Moneda clsTotales::ImporteMenosPorcDto(vb::Moneda Importe, double PorcDto) const
{
    if (PorcDto == 0 || Importe == vb::Moneda())
        return Importe;
    return Importe - Porcentaje(Importe, PorcDto);
}

vb::Moneda clsTotales::ImportePercep5329() const
{
    return vb::Moneda();
}

vb::Moneda clsTotales::ImporteSinIvaSegunLetra(vb::Moneda Importe, QString& Letra, bool Exento,
                                               bool ClienteExento, double Alic)
{
    // The rate may depend on a business unit set since the last call.
    VerAlicIVA();
    const double tasa = Alic == 0 ? gAlicIVA : Alic;
    if (!EsLetra(Letra, "C") && !EsLetra(Letra, "B") && mPreciosFinales)
        Letra = QStringLiteral("B");
    if (EsLetra(Letra, "B") || EsLetra(Letra, "C")) {
        if (Exento || mPreciosFinalesNeto || (ClienteExento && !mPreciosFinales))
            return Importe;
        return ImporteSinAlicIva(Importe, tasa);
    }
    return Importe;
}

vb::Moneda clsTotales::ImporteConIvaSegunLetra(vb::Moneda Importe, const QString& Letra, bool,
                                               bool ClienteExentoIVA, double Alic) const
{
    const double tasa = Alic == 0 ? gAlicIVA : Alic;
    if (EsLetra(Letra, "B") && !ClienteExentoIVA)
        return ImporteConIva(Importe, tasa);
    return Importe;
}
