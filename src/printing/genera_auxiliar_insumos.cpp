// The item section of a document's print image: one 'IN' row per product
// line with its amounts, lots and serials, the customs dispatch row of an
// imported lot ('XX') and the document's lot list ('ZZ').

#include "printing/genera_auxiliar.h"

#include "common/formatos.h"
#include "data/campos_valores.h"
#include "data/db_dll.h"
#include "lookup/consulta_cptes.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"
#include "printing/genera_auxiliar_interno.h"
#include "printing/textos_impresion.h"
#include "startup/configuracion.h"
#include "startup/configuracion_precargada.h"

using consulta_cptes::EsTipo;

namespace {

const QString kPaso = QStringLiteral("AgregaInsumosComprobante");
constexpr int kLargoLote = 50;

vb::Moneda ValorDe(const ado::Recordset& rs, const char* campo)
{
    return gFunciones->ValorMoneda(rs[campo].Value());
}

QString Cifra(const vb::Variant& valor)
{
    return gDB->SQLValue(valor, QStringLiteral("@")).toString();
}

QString Importe(const QString& texto)
{
    return FmtMoneda(texto, kDecimalesConfig, false);
}

QString SinApostrofes(QString texto)
{
    return texto.remove(QLatin1Char('\''));
}

// Whether the line prints its prices with VAT added: pro-forma documents
// of customers of condition 1 under a setting, and letter-B invoices and
// credit notes, in both cases only for lines stored without VAT.
bool PreciosConIva(const ado::Recordset& linea, const ado::Recordset& documento)
{
    const QString tc = TextoCampo(linea, "TC");
    const bool sinIva = ValorDe(linea, "Importe") == ValorDe(linea, "Importe_S_IVA")
                        && ValorDe(linea, "AlicIVA") > vb::Moneda(0);
    bool conIva = CfgActiva(QStringLiteral("RobaIvaProforma"), false);
    if (conIva)
        conIva = EsTipo(tc, {"FP", "NCFP"});
    if (conIva)
        conIva = TextoCampo(documento, "CondicionIva").trimmed() == QLatin1String("1");
    if (conIva)
        conIva = sinIva;
    if (!conIva) {
        conIva = EsTipo(tc, {"FC", "NC"})
                 && TextoCampo(linea, "IdComprobante").right(1).compare(QLatin1String("B"), Qt::CaseInsensitive) == 0;
        if (conIva)
            conIva = sinIva;
    }
    return conIva;
}

QString ConIva(const ado::Recordset& linea, const char* campo)
{
    const vb::Moneda valor = ValorDe(linea, campo);
    return Importe((valor + valor * ValorDe(linea, "AlicIVA") / vb::Moneda(100)).toString());
}

} // namespace

bool GeneradorImpresion::AgregaInsumosComprobante()
{
    if (!IdTarea.isEmpty())
        return true;
    LotesDocumento.clear();
    ado::Recordset rs;
    if (!Abre(kPaso, QStringLiteral("SELECT * FROM V_MV_CPTEINSUMOS ") + CondicionCpte + QStringLiteral(" ORDER BY ID"),
              rs))
        return false;
    if (!rs.EOF_()) {
        Seccion = EsTipo(TC.trimmed(), {"PR", "OT"}) ? QStringLiteral("Insumos - Materiales a Utilizar - Productos")
                                                    : QStringLiteral("Insumos - Materiales Utilizados - Productos");
        if (!AgregaTituloSeccion())
            return false;
    }
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString idArticulo = TextoCampo(rs, "IdArticulo");
        const QString descripcion = SinApostrofes(TextoCampo(rs, "Descripcion").trimmed());
        QString texto = descripcion;
        // The quantity is compared as a number, so half a unit counts too.
        const vb::Moneda entregado = ValorDe(rs, "EntregadoMOstrador");
        if (EntregadoMostrador && entregado > vb::Moneda(0))
            texto = SinApostrofes(descripcion + QStringLiteral(" *** ENTREGADO : ")
                                  + Cifra(vb::Variant(entregado)) + QStringLiteral(" ***"));
        const bool conIva = PreciosConIva(rs, Documento);

        ParesDocumento(QStringLiteral("IN"));
        Par(QStringLiteral("Columna1"), Texto(idArticulo.trimmed()));
        Par(QStringLiteral("Columna2"), Texto(texto));
        Par(QStringLiteral("Columna3"), Texto(TextoCampo(rs, "IdUnidad")));
        Par(QStringLiteral("Columna4"), Texto(TextoCampo(rs, "Cantidad")));
        Par(QStringLiteral("Columna5"), Texto(conIva ? ConIva(rs, "Importe") : Importe(TextoCampo(rs, "Importe"))));
        Par(QStringLiteral("Columna6"), Texto(conIva ? ConIva(rs, "Total") : Importe(TextoCampo(rs, "Total"))));
        Par(QStringLiteral("Columna7"), Texto(Importe(TextoCampo(rs, "Importe_S_IVA"))));
        if (!TextosLote(rs))
            return false;
        Par(QStringLiteral("Columna10"), Texto(TextoCampo(rs, "PorcDto")));
        Par(QStringLiteral("Columna11"), Texto(TextoCampo(rs, "Impuestos")));
        Par(QStringLiteral("Columna12"), Texto(ValorDe(rs, "ControladoPor").toString()));
        Par(QStringLiteral("Columna13"), Texto(TextoCampo(rs, "CantidadUd")));
        Par(QStringLiteral("Columna14"), Texto(TextoCampo(rs, "IdUnidadBase")));
        Par(QStringLiteral("Columna15"), Texto(TextoCampo(rs, "Equiv_UDBase")));
        Par(QStringLiteral("CANTIDAD_ORIGEN"), Cifra(rs["CANTIDAD_ORIGEN"].Value()));
        if (gMaderera) {
            Par(QStringLiteral("COLUMNA16"), gDB->SQLValue(rs["Ud_Pr"].Value(), QStringLiteral("'")).toString());
            Par(QStringLiteral("COLUMNA17"), Cifra(rs["Importe_Ud"].Value()));
        } else {
            Par(QStringLiteral("COLUMNA17"), Cifra(rs["AlicIVA"].Value()));
            Par(QStringLiteral("Columna16"), Texto(gFunciones->LargoFijo(descripcion, 50)));
            const QString codigo = gDB->DatosTabla(QStringLiteral("V_MA_ARTICULOS"), gFunciones->TextoSQL(idArticulo),
                                                   QStringLiteral("CodigoArtProveedor"), QStringLiteral("idarticulo"),
                                                   8, {}, true, false)
                                       .toString()
                                       .trimmed();
            Par(QStringLiteral("PiedePagina"), Texto(codigo));
        }
        if (!InsertaFila(kPaso) || !AgregaFilaDespacho())
            return false;
    }
    gDB->CierraRecordset(rs);
    return AgregaFilaLotes();
}

bool GeneradorImpresion::TextosLote(const ado::Recordset& linea)
{
    const QString guardados = TextoCampo(linea, "Nro_Lote");
    const QString series = TextoCampo(linea, "Nro_Serie");
    QString lotes = guardados;
    const QString contados = Cuenta_Series_Lotes(lotes, series);
    LotesItem = contados;
    TextoLote = contados;
    LoteBuscado.clear();
    // A credit note lists every stored lot, one blank between them.
    if (TC.compare(QLatin1String("NC"), Qt::CaseInsensitive) == 0)
        LotesItem = EntradasSeparadas(lotes);
    if (LotesItem.trimmed().size() > kLargoLote)
        LotesItem = gFunciones->LargoFijo(LotesItem.trimmed(), kLargoLote);
    if (!TextoLote.trimmed().isEmpty()) {
        if (!AgregaTextoDespacho())
            return false;
    } else {
        TextoLote = guardados;
    }
    Par(QStringLiteral("Columna8"), Texto(gFunciones->LargoFijo(TextoLote.trimmed(), kLargoLote)));
    LotesDocumento += QLatin1Char(' ') + LotesItem.trimmed();
    Par(QStringLiteral("Columna9"), Texto(gFunciones->LimpiaCaracteres(EntradasSeparadas(series))));
    return true;
}

namespace {

QString ConsultaDespacho(const QString& lote)
{
    return QStringLiteral(" select * from stk_despachos where ltrim(rtrim(NroLote)) = '") + gFunciones->TextoSQL(lote)
           + QStringLiteral(" '");
}

} // namespace

bool GeneradorImpresion::AgregaTextoDespacho()
{
    // The dispatch row looks up this same lot later, not the text with the
    // suffix added here.
    LoteBuscado = TextoLote.trimmed();
    ado::Recordset rs;
    if (!Abre(QStringLiteral("AgregaTextoDespacho"), ConsultaDespacho(LoteBuscado), rs))
        return false;
    if (!rs.EOF_()) {
        TextoLote = TextoLote.trimmed();
        const QString controlado = TextoCampo(rs, "ControladoPor").trimmed();
        if (!controlado.isEmpty())
            TextoLote = TextoLote.trimmed() + QStringLiteral(" /") + controlado;
        if (!TextoCampo(rs, "Descripcion").trimmed().isEmpty())
            TextoLote = TextoLote.trimmed() + QStringLiteral("/Orig.")
                        + gFunciones->NormalizaTexto(TextoCampo(rs, "Descripcion")).trimmed();
        TextoLote = gFunciones->LimpiaCaracteres(TextoLote);
    }
    gDB->CierraRecordset(rs);
    return true;
}

bool GeneradorImpresion::AgregaFilaDespacho()
{
    QString lote = LoteBuscado;
    if (lote == QLatin1String("|"))
        lote.clear();
    if (lote.isEmpty())
        return true;
    ado::Recordset rs;
    if (!Abre(QStringLiteral("AgregaFilaDespacho"), ConsultaDespacho(lote), rs))
        return false;
    if (rs.EOF_()) {
        gDB->CierraRecordset(rs);
        return true;
    }
    const QString texto = gFunciones->LimpiaCaracteres(
        lote + QStringLiteral(" - ") + gFunciones->NormalizaTexto(TextoCampo(rs, "ControladoPor")).trimmed()
        + QStringLiteral(" Orig.") + TextoCampo(rs, "Descripcion").trimmed());
    gDB->CierraRecordset(rs);
    const QString clave = Texto(Clave());
    const QString tc = Texto(TC);
    const QString id = Texto(Sucursal + Numero + Letra);
    const QString complemento = Texto(IdComplemento);
    const QString seccion = Texto(texto);
    return Ejecuta(QStringLiteral("AgregaFilaDespacho"),
                   QStringLiteral("if not exists(select Usuario,TC,IdComprobante,IdComplemento,Tipo,SECCION from "
                                  "Aux_MV_Cpte where Usuario = ")
                       + clave + QStringLiteral(" and TC = ") + tc + QStringLiteral(" and IdComprobante = ") + id
                       + QStringLiteral(" and IdComplemento = ") + complemento
                       + QStringLiteral(" and Tipo = 'XX' and SECCION = ") + seccion
                       + QStringLiteral(") ") + QStringLiteral(" INSERT INTO Aux_MV_Cpte(Usuario,TC,IdComprobante,"
                                                               "IdComplemento,Tipo,SECCION) VALUES (")
                       + clave + QStringLiteral(",") + tc + QStringLiteral(",") + id + QStringLiteral(",")
                       + complemento + QStringLiteral(",'XX',") + seccion + QStringLiteral(")"));
}

bool GeneradorImpresion::AgregaFilaLotes()
{
    const QString lotes = LotesDocumento.trimmed();
    if (lotes.isEmpty())
        return true;
    return Ejecuta(QStringLiteral("AgregaFilaLotes"),
                   QStringLiteral("INSERT INTO Aux_MV_Cpte(Usuario,TC,IdComprobante,IdComplemento,Tipo,SECCION) VALUES (")
                       + Texto(Clave()) + QStringLiteral(",") + Texto(TC) + QStringLiteral(",")
                       + Texto(Sucursal + Numero + Letra) + QStringLiteral(",") + Texto(IdComplemento)
                       + QStringLiteral(",'ZZ',") + Texto(lotes) + QStringLiteral(")"));
}
