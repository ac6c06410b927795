// ClsCmnCptes loader, article rows: the loan flag and the deposit, the
// article's master columns and flags, and the row's VAT rate.

#include "documents/carga_articulo.h"
#include "documents/lecturas_retenidas.h"

#include "data/db_dll.h"
#include "documents/carga_comprobante.h"
#include "documents/clscmncptes.h"
#include "documents/columnas_grillas.h"
#include "documents/grilla_texto.h"
#include "startup/configuracion_precargada.h"

namespace cptes {
namespace {

// A loan document: its flag reads "1" (a yes/no column's true counts so).
bool EnComodato(const vb::Variant& valor)
{
    if (valor.tipo() == vb::Variant::Tipo::Boolean)
        return vb::CBool(valor);
    return vb::Trim(gFunciones->ValorCampo(valor).toString()) == QLatin1String("1");
}

} // namespace

void MaestroFila(ClsCmnCptes& cptes, CargaComprobante& c)
{
    GrillaTexto& g = *c.GrillaArticulos;
    const ado::Recordset& rs = c.rsInsumos;
    const auto celda = [&](long columna, const std::function<QString()>& valor) { EscribeCelda(c, columna, valor); };

    if (!c.SistemaCompras) {
        celda(ColArticulos::EnComodato, [&] {
            return EnComodato(Valor(c.rsCpte, QStringLiteral("EnComodato"))) ? QStringLiteral("1") : QStringLiteral("0");
        });
        bool pideDeposito = false;
        c.paso([&] { pideDeposito = EsSi(QStringLiteral("PideDepositoEnCptes")); });
        if (pideDeposito)
            celda(ColArticulos::IdDepositoArt, [&] { return TextoCampo(rs, QStringLiteral("IdDeposito")); });
    }

    // The line was checked against the business unit already: every article
    // found is taken here.
    c.paso([&] {
        if (c.ArticuloLeido) {
            c.ArticuloEncontrado = true;
            return;
        }
        qint16 modo = 1;
        c.ArticuloEncontrado = BuscaArticuloLinea(c, c.rsArticulo, modo);
    });
    if (!c.ArticuloEncontrado || !c.activa())
        return;

    const ado::Recordset& art = c.rsArticulo;
    const auto texto = [&](const char* campo) { return TextoCampo(art, QLatin1String(campo)); };
    const auto bandera = [&](const char* campo) { return Bandera(Valor(art, QLatin1String(campo))); };
    celda(ColArticulos::DescripcionTipoArticulo, [&] {
        return DatosTablaRetenido(QStringLiteral("V_TA_TipoArticulo"), Campo(art, QStringLiteral("idTipo")).toString(),
                                  QStringLiteral("Descripcion"), QStringLiteral("IdTipo"), 8, {}, true)
            .toString();
    });
    celda(ColArticulos::Presentacion, [&] { return texto("Presentacion"); });
    celda(ColArticulos::AuxEsExento, [&] { return bandera("Exento"); });
    celda(ColArticulos::AuxPideSerie, [&] { return bandera("UsaSerie"); });
    celda(ColArticulos::AuxPidelote, [&] { return bandera("UsaLote"); });
    c.paso([&] {
        if (gAsignacionAutomaticaDeLoteING || gAsignacionAutomaticaDeLoteINGOP)
            g.SetTextMatrix(FilaActual(c), ColArticulos::AuxPidelote, QStringLiteral("-1"));
    });
    celda(ColArticulos::Auxesperecedero, [&] { return bandera("Perecedero"); });
    celda(ColArticulos::AuxCoeficiente, [] { return QStringLiteral("1"); });
    celda(ColArticulos::AuxTipoCoeficiente, [] { return QStringLiteral("*"); });
    celda(ColArticulos::AuxPideTalle, [&] { return bandera("UsaTalle"); });
    celda(ColArticulos::AuxPideEquivalencia, [&] { return bandera("PIDEEQUIVALENCIA"); });
    celda(ColArticulos::pesable, [&] { return bandera("pesable"); });
    celda(ColArticulos::codigobarra, [&] { return texto("codigobarra"); });
    celda(ColArticulos::CuentaContable, [&] { return texto("CuentaContable"); });
    celda(ColArticulos::CodigoArtProveedor, [&] { return texto("CodigoArtProveedor"); });

    // The line's rate; a zero (or empty) one becomes the configured rate, or
    // the article's for an order in the orders and pro-forma module. A
    // pro-forma's credit note keeps the stored rate, zero included.
    const QString alicuota = QStringLiteral("AlicIVA");
    celda(ColArticulos::TasaIVA, [&] { return TextoCampo(rs, alicuota); });
    c.paso([&] {
        const long fila = FilaActual(c);
        if (VD(g.TextMatrix(fila, ColArticulos::TasaIVA)) != 0)
            return;
        if (Igual(c.TC, "NP") && EsProgramaDe(ProgramasClsCmnCptes().pedidosProforma))
            g.SetTextMatrix(fila, ColArticulos::TasaIVA, texto("TasaIVA"));
        else
            g.SetTextMatrix(fila, ColArticulos::TasaIVA, TextoNumero(cptes.PIVA));
    });
    c.paso([&] {
        if (Igual(c.TC, "FP") && Igual(c.CpteDestino, "NCFP"))
            g.SetTextMatrix(FilaActual(c), ColArticulos::TasaIVA, TextoCampo(rs, alicuota));
    });
    celda(ColArticulos::Importe_S_IVA, [&] { return TextoCampo(rs, QStringLiteral("Importe_S_IVA")); });
}

} // namespace cptes
