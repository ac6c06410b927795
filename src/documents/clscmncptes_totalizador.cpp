// ClsCmnCptes: the summary grid of a document window, one line per visible
// tab and, under the articles line, one line per rubro, article type or
// article.

#include "documents/clscmncptes.h"

#include "common/formatos.h"
#include "common/rutinas_comunes.h"
#include "data/db_dll.h"
#include "documents/columnas_grillas.h"
#include "documents/grilla_texto.h"
#include "documents/tira_pestanas.h"
#include "platform/errors/rutina.h"
#include "platform/vb/conversion.h"
#include "platform/vb/decimal.h"
#include "platform/vb/locale.h"
#include "platform/vb/numero_tecleado.h"
#include "platform/vexanor/cls_funciones.h"

#include <algorithm>

namespace {

// Row colours of the summary, as VB colour numbers (red in the low byte);
// the grid's view turns them into Qt colours.
constexpr qint32 kColorPestana = 0xC0FFFF;  // light yellow
constexpr qint32 kColorDetalle = 0xC0E0FF;  // light orange
constexpr qint32 kColorFinal = 0xFF0000;    // blue

enum Pestana { PestanaTareas = 0, PestanaArticulos = 1, PestanaOtrosConceptos = 2 };

bool Llena(const GrillaTexto& grilla, long fila)
{
    return !grilla.TextMatrix(fila, 0).trimmed().isEmpty();
}

QString SinRelleno(const QString& clave)
{
    return gFunciones->QuitaCaracteres(clave, {QString(QChar(255)), QString(QChar(0))}).trimmed();
}

// Where the detail lines take their key and description from.
struct Agrupacion {
    long columna;
    QString tabla;
    QString campoClave;
};

// A line's quantity: as the one reading of a typed number reads it (what
// the cell editor lets in), else as the program's own conversion reads a
// text it wrote there itself.
vb::Decimal CantidadDeCelda(const QString& texto)
{
    if (const std::optional<vb::Decimal> d = vb::LeeNumeroTecleado(texto))
        return *d;
    return vb::Decimal::desdeDouble(gFunciones->ValorDoble(texto));
}

// A sum of quantities, exact, in plain digits with the workstation's
// decimal separator: never in exponent form, and read back as the same
// number.
QString TextoCantidad(const vb::Decimal& suma)
{
    if (suma.esCero())
        return QStringLiteral("0");
    QString entera, fraccion;
    suma.partes(std::max(suma.escala, 0), true, &entera, &fraccion);
    return (suma.negativo ? QStringLiteral("-") : QString()) + entera
        + (fraccion.isEmpty() ? QString() : QString(vb::locale().separadorDecimal) + fraccion);
}

Agrupacion AgrupacionDe(bool AbiertoPorRubro, bool AbiertoPorTipo)
{
    if (AbiertoPorRubro)
        return {ColArticulos::AuxRubroArticulo, QStringLiteral("V_ta_Rubros"), QStringLiteral("IdRubro")};
    if (AbiertoPorTipo)
        // The type table is keyed by IdTipo, as the article window keeps it.
        return {ColArticulos::AuxTipoArticulo, QStringLiteral("V_ta_TipoArticulo"), QStringLiteral("IdTipo")};
    // By article code: there is no table to describe a code from.
    return {0, QString(), QString()};
}

} // namespace

void ClsCmnCptes::TotalizadorControl(GrillaTexto& MSFlexGrid1, GrillaTexto& MSFlexGrid2, GrillaTexto& MSFlexGrid3,
                                     GrillaTexto& MSFlexGrid4, const TiraPestanas& SSTab1, bool AbiertoPorRubro,
                                     bool AbiertoPorTipo)
{
    errores::Rutina r([](const vb::ErrorVB& e) {
        return gDB->TratamientoErrores(e, std::nullopt, QStringLiteral("TotalizadorControl"));
    });
    auto ultima = [&] { return MSFlexGrid4.Rows() - 1; };
    // Paints the line just written and opens the next one.
    auto cierraLinea = [&](qint32 color) {
        r.paso([&] { PintarFila(qint32(ultima()), MSFlexGrid4, color); });
        r.paso([&] { MSFlexGrid4.SetRows(MSFlexGrid4.Rows() + 1); });
    };

    r.paso([&] { MSFlexGrid4.SetRows(2); });

    bool tareas = false;
    r.paso([&] { tareas = SSTab1.TabVisible(PestanaTareas); });
    if (tareas && r.activa()) {
        long cantidad = 0;
        qint64 horas = 0, minutos = 0;
        for (long fila = 1; fila < MSFlexGrid1.Rows() && r.activa(); ++fila) {
            r.paso([&] {
                if (!Llena(MSFlexGrid1, fila))
                    return;
                ++cantidad;
                const double total = HoraAMinutos(MSFlexGrid1.TextMatrix(fila, ColTareas::HorasEstimadas),
                                                  QStringLiteral("HHHH"), QStringLiteral("MM"), true);
                qint32 h = 0, m = 0;
                MinutosAHora(total, h, m, false);
                horas += h;
                minutos += m;
            });
        }
        r.paso([&] {
            MSFlexGrid4.SetTextMatrix(ultima(), ColTotalizador::Descripcion, SSTab1.TabCaption(PestanaTareas));
            MSFlexGrid4.SetTextMatrix(ultima(), ColTotalizador::CantidadItems, QString::number(cantidad));
            // Minutes are not carried into hours: 3 hours and 75 minutes read 3:75.
            MSFlexGrid4.SetTextMatrix(ultima(), ColTotalizador::Cantidad,
                                      QString::number(horas) + QLatin1Char(':') + QString::number(minutos));
        });
        cierraLinea(kColorPestana);
    }

    bool articulos = false;
    r.paso([&] { articulos = SSTab1.TabVisible(PestanaArticulos); });
    if (articulos && r.activa()) {
        const Agrupacion agrupacion = AgrupacionDe(AbiertoPorRubro, AbiertoPorTipo);
        gTotalizador.assign(1, ItemTotalizador{});
        long cantidad = 0;
        vb::Decimal total;
        for (long fila = 1; fila < MSFlexGrid2.Rows() && r.activa(); ++fila) {
            r.paso([&] {
                const QString clave = MSFlexGrid2.TextMatrix(fila, agrupacion.columna).trimmed();
                if (!Llena(MSFlexGrid2, fila))
                    return;
                const vb::Decimal valor = CantidadDeCelda(MSFlexGrid2.TextMatrix(fila, ColArticulos::Cantidad));
                const qint32 i = BuscaClaveTotalizador(clave);
                if (i < 0) {
                    gTotalizador.push_back({clave, TextoCantidad(valor)});
                } else {
                    auto& item = gTotalizador[std::size_t(i)];
                    item.Cantidad = TextoCantidad(CantidadDeCelda(item.Cantidad) + valor);
                }
                total = total + valor;
                ++cantidad;
            });
        }
        r.paso([&] {
            MSFlexGrid4.SetTextMatrix(ultima(), ColTotalizador::Descripcion, SSTab1.TabCaption(PestanaArticulos));
            MSFlexGrid4.SetTextMatrix(ultima(), ColTotalizador::CantidadItems, QString::number(cantidad));
            MSFlexGrid4.SetTextMatrix(ultima(), ColTotalizador::Cantidad, TextoCantidad(total));
        });
        cierraLinea(kColorPestana);

        if (cantidad > 0) {
            for (std::size_t i = 0; i < gTotalizador.size() && r.activa(); ++i) {
                r.paso([&] {
                    const ItemTotalizador& item = gTotalizador[i];
                    QString descripcion;
                    if (!agrupacion.tabla.isEmpty())
                        descripcion = vb::CStr(gDB->DatosTabla(agrupacion.tabla, SinRelleno(item.Clave),
                                                               QStringLiteral("Descripcion"),
                                                               agrupacion.campoClave, 8, QString(), true, false));
                    MSFlexGrid4.SetTextMatrix(ultima(), ColTotalizador::Descripcion,
                                              item.Clave + QLatin1Char('-') + descripcion);
                    MSFlexGrid4.SetTextMatrix(ultima(), ColTotalizador::Cantidad, item.Cantidad);
                });
                cierraLinea(kColorDetalle);
            }
        }
    }

    bool otros = false;
    r.paso([&] { otros = SSTab1.TabVisible(PestanaOtrosConceptos); });
    if (otros && r.activa()) {
        long cantidad = 0;
        r.paso([&] {
            for (long fila = 1; fila < MSFlexGrid3.Rows(); ++fila) {
                if (Llena(MSFlexGrid3, fila))
                    ++cantidad;
            }
        });
        r.paso([&] {
            MSFlexGrid4.SetTextMatrix(ultima(), ColTotalizador::Descripcion,
                                      SSTab1.TabCaption(PestanaOtrosConceptos));
            MSFlexGrid4.SetTextMatrix(ultima(), ColTotalizador::CantidadItems, QString::number(cantidad));
        });
        cierraLinea(kColorPestana);
    }

    r.paso([&] { PintarFila(qint32(ultima()), MSFlexGrid4, kColorFinal); });
}
