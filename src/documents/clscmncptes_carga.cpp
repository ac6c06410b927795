// ClsCmnCptes: the document loader's entry. It reads the settings and the
// destination's line limit, opens the source document's header and lines,
// hands the lines to the three row loops and tells the caller whether the
// whole document was loaded.

#include "documents/clscmncptes.h"
#include "documents/lecturas_retenidas.h"

#include "common/formatos.h"
#include "data/db_dll.h"
#include "data/tratamiento_errores.h"
#include "documents/carga_comprobante.h"
#include "documents/clscmncptes_interno.h"
#include "documents/grilla_texto.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/conversion.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

namespace {

using cptes::Campo;
using cptes::EsSi;
using cptes::Igual;

const QString kRutinaCarga = QStringLiteral("AsignarDatosPresupuesto");
// Stands for a destination without a settings row. ControlaLineasDestino gives no page warning for
// it, while the item loop compares against it like any other number.
constexpr long kSinLimiteLineas = 9999;

// tipo selects how SQLValue writes the value: the source key passes "@" for IdComplemento, and the
// other calls keep the default quote.
QString Literal(const QString& valor, const QString& tipo = QStringLiteral("'"))
{
    return gDB->SQLValue(vb::Variant(valor), tipo).toString();
}

// sql is taken by value, so callers can pass a concatenated temporary and whatever AbrirRecordset
// does to its argument stays in here.
void Abre(QString sql, ado::Recordset& rs)
{
    gDB->AbrirRecordset(sql, rs);
}

} // namespace

// Returns true only when the header row exists, the load is still active at the end and no error
// was ignored on the way. IdRepartoRM works both ways: -98 coming in asks for negated quantities,
// and for a source outside purchases it leaves with the header's own IdReparto. An early return
// leaves LrcsCpte untouched.
bool ClsCmnCptes::AsignarDatosComprobante(const QString& TC, const QString& SucNroLetra,
                                          const QString& IdComplemento, GrillaTexto* MSFlexGrid1,
                                          GrillaTexto* MSFlexGrid2, GrillaTexto* MSFlexGrid3, bool /*Inicializar*/,
                                          ado::Recordset* LrcsCpte, bool Compras, const QString& Proveedor,
                                          qint16& IdRepartoRM, bool ConvertirMoneda, const QString& WhrTareas,
                                          const QString& CpteDestino, QString& LetraDestino,
                                          const vb::Variant& esModificacion, const QString& WhrInsumos)
{
    // The article, brand and document-type lookups each line repeats are
    // read once for the load.
    const LecturasRetenidas lecturas;
    CargaComprobante c;
    c.TC = TC;
    c.SucNroLetra = SucNroLetra;
    c.IdComplemento = IdComplemento;
    c.GrillaTareas = MSFlexGrid1;
    c.GrillaArticulos = MSFlexGrid2;
    c.GrillaOtrosConceptos = MSFlexGrid3;
    c.Compras = Compras;
    c.Proveedor = Proveedor;
    c.ConvertirMoneda = ConvertirMoneda;
    c.WhrTareas = WhrTareas;
    c.CpteDestino = CpteDestino;
    c.WhrInsumos = WhrInsumos;
    // The handler is stored inside c and holds a reference to it, so c must not be copied or moved
    // from here on. An answer of Ignore is remembered in ErrorPasado, which makes the final result
    // false even if the later steps run to the end.
    c.rutina.emplace([&c](const vb::ErrorVB& error) {
        const int respuesta = TratamientoErroresGlobal(error, std::nullopt, kRutinaCarga);
        if (respuesta == vb::vbIgnore)
            c.ErrorPasado = true;
        return respuesta;
    });
    // The caller's letter changes only where the destination asks for it.
    c.LetraDestino = LetraDestino;
    const auto devuelveLetra = [&] { LetraDestino = c.LetraDestino; };

    // An Empty or Null argument leaves the field at its initial value instead of being converted.
    c.paso([&] {
        if (!esModificacion.isEmpty() && !esModificacion.isNull())
            c.esModificacion = vb::CBool(esModificacion);
    });
    // Settings.
    c.paso([&] { c.PidePrecioAPP = EsSi(QStringLiteral("PidePrecioAPP")); });
    c.paso([&] { c.PideBultosAPP = EsSi(QStringLiteral("PideBultosAPP")); });
    c.paso([&] { c.NoConvertirBLaKG = EsSi(QStringLiteral("NoConvertirBLaKG")); });
    c.paso([&] { c.FacturaNPPreparadas = EsSi(QStringLiteral("FacturaNPPreparadas")); });
    c.paso([&] { c.PreciosFinales = EsSi(QStringLiteral("PreciosFinales")); });
    c.paso([&] { c.DescargaStockRemitos = EsSi(QStringLiteral("DescargaStockRemitos")); });
    // Only -98 negates: -99 and every other value load the quantities as stored.
    c.Negar = IdRepartoRM == -98;
    // The destination's lines per page.
    c.paso([&] {
        ado::Recordset rs;
        // Only the first row is read, so with several rows for the same type and letter the lowest
        // ID decides.
        Abre(QStringLiteral("SELECT CANTLINEAS FROM TA_CONFIG_IMP_CPTE WHERE TC=") + Literal(CpteDestino) +
                 QStringLiteral(" AND LETRA=") + Literal(c.LetraDestino) + QStringLiteral(" ORDER BY ID"),
             rs);
        // A stored 0 switches the limit off: ControlaLineasDestino gives no warning for it and the
        // item loop only stops on a limit above 0.
        if (ado::HayFila(rs))
            c.LineasDestino =
                vb::CInt(vb::Variant(gFunciones->ValorMoneda(Campo(rs, QStringLiteral("CantLineas")))));
        else
            c.LineasDestino = kSinLimiteLineas;
        gDB->CierraRecordset(rs);
    });
    c.paso([&] { c.EntregaParcialRemito = ValorBooleano(Cfg(QStringLiteral("EntregaParcialRemito")), true); });
    c.paso([&] { c.PideNroReparto = ValorBooleano(Cfg(QStringLiteral("PideNroReparto")), true); });
    // The prefix goes in front of each source table name: the header comes from C_MV_CPTE with
    // Compras and from V_MV_CPTE without it.
    c.Prefijo = Compras ? QStringLiteral("C_") : QStringLiteral("V_");
    // The source's key: every value through the literal helpers.
    c.paso([&] {
        // Clave carries its own WHERE, so the queries below may append only AND conditions or an
        // ORDER BY. Purchases are narrowed by the supplier's account, everything else by
        // IdComplemento.
        c.Clave = QStringLiteral(" WHERE TC = '") + gFunciones->TextoSQL(TC.trimmed(), 4) +
                  QStringLiteral("' AND IDCOMPROBANTE = ") + Literal(SucNroLetra.trimmed());
        if (Compras)
            c.Clave += QStringLiteral(" AND CUENTA = ") + Literal(Proveedor);
        else
            c.Clave += QStringLiteral(" AND IdComplemento = ") + Literal(IdComplemento, QStringLiteral("@"));
        c.Orden = QStringLiteral(" ORDER BY ID ");
    });
    // The lines of an order of branch 9999 are repaired before the source is
    // read.
    ReparaPedido9999(c);
    // SistemaCompras is looked up from the source type and is independent of the Compras argument.
    // Compras picks the tables and the key, while SistemaCompras steers how item lines are ordered
    // and valued and whether IdRepartoRM is replaced.
    c.paso([&] {
        c.SistemaCompras = Igual(cptes::DatosTablaRetenido(QStringLiteral("V_TA_CPTE"), TC, QStringLiteral("SISTEMA"),
                                                           QStringLiteral("Codigo"))
                                     .toString(),
                                 "COMPRAS");
    });

    // The source's header and lines.
    const QString desde = QStringLiteral("SELECT * FROM ") + c.Prefijo;
    c.paso([&] { Abre(desde + QStringLiteral("MV_CPTE  ") + c.Clave + c.Orden, c.rsCpte); });
    c.paso([&] {
        Abre(desde + QStringLiteral("MV_CPTETAREAS  ") + c.Clave + WhrTareas + c.Orden, c.rsTareas);
    });
    c.paso([&] {
        // With FacturaNPPreparadas, an NP outside purchases ignores WhrInsumos and keeps ID order
        // even if OrdenaPorCodigo is set, because that case is tested first.
        QString sql = desde + QStringLiteral("MV_CPTEINSUMOS  ") + c.Clave;
        if (c.FacturaNPPreparadas && Igual(TC, "NP") && !c.SistemaCompras)
            sql += QStringLiteral(" ORDER BY  ID");
        else if (EsSi(QStringLiteral("OrdenaPorCodigo")))
            sql += WhrInsumos + QStringLiteral(" ORDER BY IDARTICULO ");
        else
            sql += WhrInsumos + c.Orden;
        Abre(sql, c.rsInsumos);
    });
    // An FC or FP drawn from an NP opens rsInsumos again, so this query replaces the one above and
    // WhrInsumos no longer applies. With FacturaNPPreparadas a line of quantity 10 whose
    // CANTIDADAFACTURAR is 0 is left out.
    c.paso([&] {
        const bool factura = Igual(CpteDestino, "FC") || Igual(CpteDestino, "FP");
        if (!factura || !Igual(TC, "NP"))
            return;
        // Only an invoice drawn from an NP gets here, so for other combinations a blank letter
        // stays blank.
        if (c.LetraDestino.isEmpty())
            c.LetraDestino = QStringLiteral("A");
        QString sql = desde + QStringLiteral("MV_CPTEINSUMOS  ") + c.Clave;
        if (c.FacturaNPPreparadas)
            sql += QStringLiteral(" AND ((Cantidad >= 0 AND CANTIDADAFACTURAR  > 0 )) ORDER BY ID ");
        else if (EsSi(QStringLiteral("OrdenaPorCodigo")))
            sql += QStringLiteral(" ORDER BY IDARTICULO");
        else
            sql += QStringLiteral(" ORDER BY ID");
        Abre(sql, c.rsInsumos);
    });
    c.paso([&] {
        Abre(desde + QStringLiteral("MV_CPTE_Observ  ") + c.Clave + QStringLiteral(" AND TIPO_OBS ='OC' ") +
                 c.Orden,
             c.rsObserv);
    });
    // The letter is handed back before the first return, so the caller sees a defaulted A even
    // when the load ends on the next line.
    devuelveLetra();
    if (!c.activa())
        return false;

    // A document whose header is not there is not loaded: its lines alone
    // would post stock for a document nobody can see.
    bool encontrado = false;
    c.paso([&] { encontrado = ado::HayFila(c.rsCpte); });
    if (encontrado) {
        // This must come after Negar was taken from the value passed in, since it overwrites that
        // value.
        c.paso([&] {
            if (!c.SistemaCompras)
                IdRepartoRM = vb::CInt(vb::Variant(vb::Val(Campo(c.rsCpte, QStringLiteral("IdReparto")).toString())));
        });
        // Each loop starts only if the one before left the load active. The header set stays open
        // throughout because the rows read IdReparto, Cotizacion and CondicionIva from it.
        if (c.activa())
            CargaFilasTareas(c);
        if (c.activa())
            CargaFilasInsumos(c);
        if (c.activa())
            CargaFilasOtrosConceptos(c);
        if (!c.activa())
            return false;
    }

    // The header set is handed over instead of being closed with the other three. A missing header
    // is handed over too, as a set without a row.
    if (LrcsCpte)
        *LrcsCpte = c.rsCpte;
    gDB->CierraRecordset(c.rsTareas);
    gDB->CierraRecordset(c.rsInsumos);
    gDB->CierraRecordset(c.rsObserv);
    return encontrado && c.activa() && !c.ErrorPasado;
}

// Besides warning the operator, this sets the mark of a split order: a filled NPP_Cliente makes
// the item loop skip lines whose Recepcion is -999. Any other load clears both fields, so nothing
// remains from an earlier order.
void ClsCmnCptes::ControlaLineasDestino(CargaComprobante& c)
{
    // If the count fails, 0 lines never exceed a positive limit and the order is treated as not
    // split.
    long lineas = 0;
    c.paso([&] { lineas = c.rsInsumos.RecordCount(); });
    const long limite = c.LineasDestino;
    const bool factura = Igual(c.CpteDestino, "FC") || Igual(c.CpteDestino, "FP");
    if (!(Igual(c.TC, "NP") && factura && lineas > limite && limite != kSinLimiteLineas && limite != 0)) {
        NPP_Cliente.clear();
        NPP_IDCpte.clear();
        return;
    }
    c.paso([&] { NPP_Cliente = Campo(c.rsCpte, QStringLiteral("Cuenta")).toString(); });
    c.paso([&] { NPP_IDCpte = Campo(c.rsCpte, QStringLiteral("IdComprobante")).toString(); });
    // Rounds up to whole pages: 45 lines at 20 per page give 2 + 1 = 3, and 40 lines give 2. The
    // test above has already ruled out a division by 0.
    const long hojas = lineas / limite + (lineas % limite > 0 ? 1 : 0);
    c.paso([&] {
        vb::MsgBox(QStringLiteral("Recuerde que para facturar este pedido completo necesita ") +
                       QString::number(hojas) + QStringLiteral(" Hojas (El sistema tiene configurado ") +
                       QString::number(limite) + QStringLiteral(" por hoja)"),
                   vb::vbInformation, QStringLiteral("Aviso al operador"));
    });
}
