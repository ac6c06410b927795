// clsTotales::ImporteLista: an article's unit price from a price list or
// the article table, with the list's and the article's offers, the currency
// conversion, the VAT taken out of prices that include it and, for
// purchases, the line's and the supplier's discounts and surcharges.
#include "totals/cls_totales.h"
#include "totals/cls_totales_importe_lista_pasos.h"
#include "totals/cls_totales_totalizar_interno.h"

#include "common/dll_display.h"
#include "common/existe_articulo.h"
#include "common/fecha_servidor.h"
#include "common/rutinas_comunes.h"
#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "data/tratamiento_errores.h"
#include "documents/grilla_texto.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/conversion.h"
#include "platform/vb/fechas.h"
#include "platform/vb/variant.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion_precargada.h"

namespace {

const QString kTituloCarga = QStringLiteral("Error de Carga!!!");
const QString kTituloAviso = QStringLiteral("Aviso al operador");
const QString kNoExiste = QStringLiteral("El Artículo informado no existe!!!");

// Class 0 is the cost and the others are numbered columns, so 2 gives PRECIO2. The class is not
// checked here: ImporteLista limits what its caller passes to 0 to 8, but OfertaCantidad can raise
// it to 9 or 10 afterwards, which gives PRECIO9 or PRECIO10.
QString ColumnaPrecio(qint16 clase)
{
    return clase == 0 ? QStringLiteral("COSTO") : QStringLiteral("PRECIO") + QString::number(clase);
}

bool Igual(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

namespace precios {

// A freshly opened recordset at BOF has found nothing. Returning an Empty variant then lets the
// steps read columns by name without testing first whether the query brought a row.
vb::Variant Lee(const ado::Recordset& fila, const QString& columna)
{
    if (fila.BOF())
        return vb::Variant();
    return fila[columna].Value();
}

vb::Moneda LeeImporte(const ado::Recordset& fila, const QString& columna)
{
    return gFunciones->ValorMoneda(gFunciones->ValorCampo(Lee(fila, columna)));
}

// Null and Empty are tested before toBool, so a missing row or an unfilled column counts as false.
bool LeeBandera(const ado::Recordset& fila, const QString& columna)
{
    const vb::Variant v = Lee(fila, columna);
    return !v.isNull() && !v.isEmpty() && v.toBool();
}

bool HastaIncluye(double hasta, double momento)
{
    // An end without time is a whole day: it runs until the next one begins.
    if (hasta == std::floor(hasta))
        return momento < hasta + 1;
    return momento <= hasta;
}

} // namespace precios

// Picks the row, lets the offers change ClasePR, reads the price column of the final class and
// then adjusts that amount step by step in t.resultado. ClasePR is the caller's own variable: it
// comes back with the class of the offer applied, which may be 9 or 10, and those values are
// refused if passed in again.
vb::Moneda clsTotales::ImporteLista(const QString& idLista, qint16& ClasePR, QString& CodArticulo, bool* TieneIVA,
                                    vb::Moneda* PrecioConIVA, const QString& TipoLista, double TasaIVA,
                                    QString* FechaCPte, double porcRecargo, const QString& MonedaCpte,
                                    QString* CodArtPro, vb::Moneda* Precio_Lista, bool esproveedores,
                                    GrillaTexto* MsFlexGrid, bool SinMensajeError, double CantidadOferta,
                                    ado::Recordset* RsArt23, double DtoGlobal)
{
    // Optional outputs that the caller leaves null are bound to these locals, so the code below
    // can read and write the references without testing pointers.
    bool sinTieneIVA = false;
    vb::Moneda sinPrecioConIVA;
    QString sinFecha;
    QString sinCodArtPro;
    vb::Moneda sinPrecioLista;
    bool& tieneIVA = TieneIVA ? *TieneIVA : sinTieneIVA;
    vb::Moneda& precioConIVA = PrecioConIVA ? *PrecioConIVA : sinPrecioConIVA;
    QString& fechaCpte = FechaCPte ? *FechaCPte : sinFecha;
    QString& codArtPro = CodArtPro ? *CodArtPro : sinCodArtPro;
    vb::Moneda& precioLista = Precio_Lista ? *Precio_Lista : sinPrecioLista;

    // Steps that can fail run inside r.paso, and errors go to TratamientoErroresGlobal under this
    // routine's name. When paso gives false the method returns t.resultado as it stands, which may
    // be a price with only part of the adjustments made.
    errores::Rutina r([](const vb::ErrorVB& e) {
        return int(TratamientoErroresGlobal(e, std::nullopt, QStringLiteral("ImporteLista")));
    });

    // The offer and purchase steps are free functions that take their settings from this object,
    // so the options must be copied in before the first of them runs.
    precios::Trabajo t;
    t.totales = this;
    t.grilla = MsFlexGrid;
    t.cantidadOferta = CantidadOferta;
    t.dtoGlobal = DtoGlobal;
    t.claseOferta = mClasePrecioOferta;
    t.ofertaPrecioUnitario = mOfertaCantidadPrecioUnitario;
    t.ofertaPorDescuento = mOfertaPorDescuento;
    t.importeListaBruto = mCompraImporteListaBruto;
    t.noCalculaDescuentos = NoCalculaDescuentos;

    // The date must be filled before the dated offer and the exchange rate use it. An empty date
    // passed by the caller comes back holding the server's date.
    if (!r.paso([&] {
            if (fechaCpte.isEmpty())
                fechaCpte = vb::TextoFecha(FechaServidor());
        }))
        return t.resultado;
    // A blank article code is not an error: the price is zero, no message is shown and the grid is
    // left alone.
    if (CodArticulo.trimmed().isEmpty())
        return vb::Moneda();
    // Removes the mark left by an earlier lookup on the same row. OfertaArticulo only ever sets
    // it, so without this an old offer text would remain.
    if (!r.paso([&] {
            if (MsFlexGrid)
                MsFlexGrid->SetTextMatrix(MsFlexGrid->Row(), precios::kColMarcaOferta, QString());
        }))
        return t.resultado;
    // Only the price list branch fills this code again; a price from the article table leaves it
    // empty.
    codArtPro.clear();

    if (ClasePR < 0 || ClasePR > 8) {
        vb::MsgBox(QStringLiteral("La Clase de Precio informada no es válida!!! (Debe ser de 1 a 8) y 0 para el costo"),
                   vb::vbCritical, kTituloCarga);
        return vb::Moneda();
    }

    // An id of blanks still reads the list view, but counts as no list for
    // the VAT and for an article it lacks.
    const bool desdeLista = !idLista.isEmpty();
    const bool conLista = !idLista.trimmed().isEmpty();
    QString condicionLista;
    // This fragment starts with a space and AND because it is appended to the article condition.
    // Both values pass through TextoSQL before they go between quotes.
    if (desdeLista)
        condicionLista = QStringLiteral(" AND IDLISTA = '")
                         + gFunciones->TextoSQL(idLista, clsFunciones::kAnchoCodigoAlineado)
                         + QStringLiteral("' AND TIPOLISTA = '") + gFunciones->TextoSQL(TipoLista)
                         + QStringLiteral("'");
    const auto condicionArticulo = [&] {
        return QStringLiteral("WHERE IDARTICULO = '") + gFunciones->TextoSQL(CodArticulo.trimmed(), 25)
               + QStringLiteral("' ");
    };

    // Declared at this level because t.fila points to the row in use until the purchase step at
    // the end. With no list and a recordset supplied by the caller, fila points to that one
    // instead and no query is made.
    ado::Recordset propia;
    ado::Recordset* fila = &propia;
    if (!desdeLista) {
        if (RsArt23) {
            fila = RsArt23;
        } else {
            if (!r.paso([&] {
                    // ExisteArticulo fills several outputs, but the lookup goes on to use just the
                    // row in propia.
                    bool exacto = false;
                    QString descripcion, unidad, lote;
                    double cantidad = 0;
                    vb::Moneda importe;
                    qint16 aviso = 0;
                    ExisteArticulo(CodArticulo, propia, true, exacto, descripcion, {}, unidad, {}, cantidad,
                                   importe, lote, {}, aviso);
                }))
                return t.resultado;
        }
        t.fila = fila;
        // A price from the article table can have only this offer; the dated and quantity offers
        // belong to the list branch.
        if (!r.paso([&] {
                if (!CorreEnPrograma(ProgramasClsTotales().sinOfertaArticulo))
                    precios::OfertaArticulo(t, ClasePR);
            }))
            return t.resultado;
    } else {
        if (!r.paso([&] {
                QString sql = QStringLiteral("SELECT * FROM ") + QStringLiteral("VT_MA_PRECIOS_ARTICULOS")
                              + QStringLiteral("  with(nolock)  ") + condicionArticulo() + condicionLista;
                gDB->AbrirRecordset(sql, propia);
            }))
            return t.resultado;
        t.fila = fila;
        if (!r.paso([&] { codArtPro = vb::CStr(gFunciones->ValorCampo(precios::Lee(*fila, "IDARTICULOPROVEEDOR"))); }))
            return t.resultado;
        // The order matters. OfertaFecha sets t.ofertaFecha, which the next two steps consult, and
        // OfertaCantidad comes last so that a quantity class replaces the dated one.
        if (!r.paso([&] { precios::OfertaFecha(t, ClasePR, fechaCpte); }))
            return t.resultado;
        if (!r.paso([&] { precios::ColumnasUmbral(t); }))
            return t.resultado;
        if (!r.paso([&] { precios::OfertaCantidad(t, ClasePR); }))
            return t.resultado;
    }

    QString columna;
    QString monedaFila;
    bool hayFila = false;
    // Built after the offers, since they may have changed the class: a request for class 2 that
    // earns the first quantity offer reads PRECIO9.
    if (!r.paso([&] { columna = ColumnaPrecio(ClasePR); }))
        return t.resultado;
    // The list view and the article table name the currency column differently. A stored 0 is
    // taken as currency 1, so it matches a document in currency 1 and is not converted.
    if (!r.paso([&] {
            monedaFila = vb::CStr(gFunciones->ValorCampo(
                precios::Lee(*fila, desdeLista ? QStringLiteral("IdMoneda") : QStringLiteral("Moneda"))));
            if (monedaFila.trimmed() == QStringLiteral("0"))
                monedaFila = QStringLiteral("1");
        }))
        return t.resultado;
    if (!r.paso([&] { hayFila = !fila->BOF(); }))
        return t.resultado;

    if (hayFila) {
        // Read before the VAT step, which takes no tax out of an exempt article, and before the
        // last step, which adds none to it.
        if (!r.paso([&] { t.exento = precios::LeeBandera(*fila, QStringLiteral("Exento")); }))
            return t.resultado;
        if (!r.paso([&] { t.resultado = precios::LeeImporte(*fila, columna); }))
            return t.resultado;
        // Converts only for a document whose currency number is 1 or less, which includes an empty
        // one, and only if the row's currency differs. A price of 10 at a rate of 900 becomes
        // 9000; a rate of zero or below leaves the price as it was.
        if (!r.paso([&] {
                if (!gUsaMultilesMonedas || vb::Val(MonedaCpte) > 1)
                    return;
                if (Igual(monedaFila.trimmed(), MonedaCpte.trimmed()))
                    return;
                QString moneda = monedaFila;
                const vb::Moneda cotizacion = ObtieneCotizacion(moneda, fechaCpte);
                if (cotizacion > vb::Moneda())
                    t.resultado = vb::Moneda::fromDouble(t.resultado.toDouble() * cotizacion.toDouble());
            }))
            return t.resultado;
        // Comes before the VAT step so that the tax is worked out without this amount: 125 with
        // Impuestos of 4 passes on 121.
        if (!r.paso([&] {
                if (mPreciosFinales)
                    t.resultado = t.resultado - precios::LeeImporte(*fila, QStringLiteral("Impuestos"));
            }))
            return t.resultado;
        if (!r.paso([&] {
                bool incluyeIVA = false;
                // In a list the row's own flag decides. Without the flag, or for the cost class,
                // the step ends here and leaves tieneIVA and precioConIVA as they came in.
                if (conLista) {
                    if (!precios::LeeBandera(*fila, QStringLiteral("ConIva")) || ClasePR == 0)
                        return;
                    incluyeIVA = true;
                } else {
                    // Without a list, class 2 has its own setting. The article table's general
                    // setting does not count in the purchase programs or in a return to the
                    // supplier.
                    incluyeIVA = (ClasePR == 2 && mClase2ConIVA)
                                 || (!CorreEnPrograma(ProgramasClsTotales().compras) && mMaestroArticuloConIVA
                                     && !gDevolucionProveedor);
                }
                if (incluyeIVA && !t.exento) {
                    // The price with VAT is saved before t.resultado is overwritten with the net
                    // one. Cost, class 0, is left as read.
                    if (ClasePR > 0) {
                        precioConIVA = t.resultado;
                        t.resultado = ImporteSinAlicIva(t.resultado, TasaIVA);
                        tieneIVA = true;
                    }
                } else {
                    tieneIVA = false;
                    precioConIVA = vb::Moneda();
                }
            }))
            return t.resultado;
    } else if (!conLista) {
        vb::MsgBox(kNoExiste, vb::vbCritical, kTituloCarga);
        return vb::Moneda();
    } else if (esproveedores && mCompraSoloLoDeLista) {
        // A zero price also keeps the purchase step below from running.
        t.resultado = vb::Moneda();
        if (!SinMensajeError)
            vb::MsgBox(QStringLiteral("El Artículo informado no existe en la lista de precios especificada"),
                       vb::vbQuestion, kTituloAviso);
    } else {
        // The list lacks the article, so it is looked up again without the list condition. Copying
        // the result into propia changes what fila and t.fila see, because both point to it.
        ado::Recordset base;
        bool hayBase = false;
        if (!r.paso([&] {
                QString sql = QStringLiteral("SELECT * FROM V_MA_ARTICULOS  with(nolock)  ") + condicionArticulo();
                sql.chop(1);
                gDB->AbrirRecordset(sql, base);
            }))
            return t.resultado;
        if (!r.paso([&] { hayBase = !base.BOF(); }))
            return t.resultado;
        // The purchase step reads the supplier's columns of the row in use.
        propia = base;
        if (!hayBase) {
            vb::MsgBox(kNoExiste, vb::vbCritical, kTituloCarga);
        } else if (SinMensajeError) {
            // With messages suppressed the base price is not used; the caller gets zero as the
            // sign that the list has no price.
            t.resultado = vb::Moneda();
        } else {
            if (!r.paso([&] { gDisplay->CartelCerrar(); }))
                return t.resultado;
            vb::MsgBox(QStringLiteral("El Artículo informado no existe en la lista de precios especificada, se "
                                      "tomaran los precios de la lista base"),
                       vb::vbQuestion, kTituloAviso);
            if (!r.paso([&] { t.resultado = totalizar::ADecimalesConfig(precios::LeeImporte(base, columna)); }))
                return t.resultado;
            // Here an article in currency 1 is not converted; its number must be above 1 and the
            // document's 1 or less.
            if (!r.paso([&] {
                    QString moneda = vb::CStr(gFunciones->ValorCampo(base["Moneda"].Value()));
                    if (gUsaMultilesMonedas && vb::Val(moneda) > 1 && vb::Val(MonedaCpte) <= 1)
                        t.resultado = vb::Moneda::fromDouble(t.resultado.toDouble()
                                                             * ObtieneCotizacion(moneda, fechaCpte).toDouble());
                }))
                return t.resultado;
        }
    }

    // PasoCompra returns true when the gross list price is wanted. That price leaves at once,
    // without surcharge, pack division or VAT. A zero price skips the step, so precioLista is not
    // written.
    if (esproveedores && t.resultado != vb::Moneda()) {
        bool bruto = false;
        if (!r.paso([&] { bruto = precios::PasoCompra(t, precioLista); }))
            return t.resultado;
        if (bruto)
            return t.resultado;
    }
    if (!r.paso([&] {
            // The caller's surcharge; the class's MPorcRecargo plays no part.
            if (porcRecargo > 0) {
                // Both prices take the surcharge so that they keep matching. Zero or a negative
                // percentage changes nothing.
                t.resultado = t.resultado + ImportePorcentajeDto(t.resultado, porcRecargo);
                precioConIVA = precioConIVA + ImportePorcentajeDto(precioConIVA, porcRecargo);
            }
        }))
        return t.resultado;
    if (!r.paso([&] {
            // In pack mode the offer price is for the whole pack: 60 with a pack of 6 gives 10 per
            // unit. The unit price mode sets pack to 1, so nothing is divided there.
            if (t.pack > 1 && t.ofertaCantidad) {
                t.resultado = vb::Moneda::fromDouble(t.resultado.toDouble() / double(t.pack));
                precioConIVA = vb::Moneda::fromDouble(precioConIVA.toDouble() / double(t.pack));
            }
        }))
        return t.resultado;
    // Must stay last: it starts from the final net price, so the surcharge and the pack division
    // are already in it and would count twice if they came later.
    r.paso([&] {
        if (esproveedores && precioConIVA == vb::Moneda() && !t.exento)
            precioConIVA = ImporteConIva(t.resultado, TasaIVA);
    });
    return t.resultado;
}
