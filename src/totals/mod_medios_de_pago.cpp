#include "totals/mod_medios_de_pago.h"

#include "data/db_dll.h"
#include "documents/grilla_texto.h"
#include "documents/medidor_texto.h"
#include "platform/errors/rutina.h"
#include "totals/frm_datos_tarjeta.h"

#include <memory>

namespace {

struct Columna {
    long columna;
    const char* cabecera;
    int angosta;  // runs of "X"; 0 hides the column
    int ancha;
};

// In the order the layout walks them.
const Columna kColumnas[] = {
    {0, "Cpte", 6, 6},
    {1, "Descripción", 23, 23},
    {4, "Serie", 4, 4},
    {5, "Numero", 5, 8},
    {6, "Vencimiento", 7, 10},
    {7, "Importe", 14, 14},
    {2, "Cod.Bco.", 4, 6},
    {3, "Banco", 4, 16},
    {8, "Clearing", 3, 6},
    {9, "SocioNro", 0, 0},
    {10, "CuponNro", 0, 0},
    {11, "Cuotas", 0, 0},
    {12, "Autorizacion/Bco.Destino", 21, 21},
    {13, "Observaciones", 0, 0},
    {14, "AuxCuentaOrigen", 0, 0},
    {15, "AuxMedioDePago", 0, 0},
    {16, "Moneda", 0, 0},
    {17, "Cotizacion", 0, 0},
};

} // namespace

void InicializaGridsMP(GrillaTexto& grilla, const MedidorTexto& ventana)
{
    int paso = 0;
    errores::Rutina r([&paso](const vb::ErrorVB& e) {
        return int(gDB->TratamientoErrores(e, std::nullopt,
                                           QStringLiteral("InicializaGridsMP NroErr% = ") + QString::number(paso)));
    });
    // A width that cannot be read leaves the wide set.
    bool ancha = true;
    r.paso([&] { ancha = grilla.Width() > 8000; });
    r.paso([&] { grilla.Clear(); });
    r.paso([&] { grilla.SetRows(2); });
    r.paso([&] { grilla.SetCols(ColMediosPago::NumeroColumnas); });
    paso = 1;
    for (const Columna& c : kColumnas) {
        const int equis = ancha ? c.ancha : c.angosta;
        r.paso([&] { grilla.SetColWidth(c.columna, ventana.TextWidth(QString(equis, QLatin1Char('X')))); });
        r.paso([&] { grilla.SetTextArray(c.columna, QString::fromUtf8(c.cabecera)); });
        if (!r.activa())
            return;
        ++paso;
    }
}

void PideDatosTarjetaCredito(QString& CodigoCta, QString& DescripcionCta, QString& SocioNro, QString& CuponNro,
                             QString& Cuotas, QString& Autorizacion, QString& Observaciones)
{
    errores::Rutina r([](const vb::ErrorVB& e) {
        return int(gDB->TratamientoErrores(e, std::nullopt, QStringLiteral("PideDatosTarjetaCredito")));
    });
    std::unique_ptr<FrmDatosTarjeta> ventana;
    r.paso([&] { ventana = std::make_unique<FrmDatosTarjeta>(); });
    if (!ventana)
        return;
    FrmDatosTarjeta& v = *ventana;
    r.paso([&] {
        v.pCodigoCta = CodigoCta;
        v.pDescripcionCta = DescripcionCta;
        v.SocioNro = SocioNro;
        v.CuponNro = CuponNro;
        v.Cuotas = Cuotas;
        v.Autorizacion = Autorizacion;
        v.Observaciones = Observaciones;
    });
    r.paso([&] { v.exec(); });
    r.paso([&] {
        CodigoCta = v.pCodigoCta;
        DescripcionCta = v.pDescripcionCta;
        SocioNro = v.SocioNro;
        CuponNro = v.CuponNro;
        Cuotas = v.Cuotas;
        Autorizacion = v.Autorizacion;
        Observaciones = v.Observaciones;
    });
    r.paso([&] { ventana.reset(); });
}
