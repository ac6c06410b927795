// The closing sections of a document's print image: the lines of its origin
// order still pending, its other concepts with the trip's date and number,
// its footer, and the texts stamped on every row of the document (amount in
// words, header text, payment terms).

#include "printing/genera_auxiliar.h"

#include "common/formatos.h"
#include "data/db_dll.h"
#include "platform/vb/conversion.h"
#include "platform/vexanor/cls_funciones.h"
#include "printing/genera_auxiliar_interno.h"
#include "printing/textos_impresion.h"
#include "startup/configuracion.h"

namespace {

QString Importe(const ado::Recordset& rs, const char* campo)
{
    return FmtMoneda(TextoCampo(rs, campo), kDecimalesConfig, false);
}

QString SinApostrofes(QString texto)
{
    return texto.remove(QLatin1Char('\''));
}

constexpr int kLargoFormaDePago = 250;

} // namespace

bool GeneradorImpresion::AgregaInsumosPendientesPedido()
{
    const QString paso = QStringLiteral("AgregaInsumosPendientesPedido");
    const vb::Variant origen = Documento["ComprobanteOrigen"].Value();
    if (origen.isNull() || TextoCampo(Documento, "TcOrigen").compare(QLatin1String("NP"), Qt::CaseInsensitive) != 0)
        return true;
    ado::Recordset rs;
    if (!Abre(paso,
              QStringLiteral("SELECT * FROM V_MV_CPTEINSUMOS WHERE TC = 'NP' AND IDCOMPROBANTE ='")
                  + gFunciones->TextoSQL(origen.toString()) + QStringLiteral("'  ORDER BY ID"),
              rs))
        return false;
    if (rs.EOF_()) {
        gDB->CierraRecordset(rs);
        return true;
    }
    Seccion = QStringLiteral("Insumos - Materiales Utilizados - Productos (Sin Preparacion)");
    if (!AgregaTituloSeccion())
        return false;
    for (; !rs.EOF_(); rs.MoveNext()) {
        // The view holds the pending articles of the order; a line counts
        // when its article is there.
        ado::Recordset pendiente;
        const bool pende = gDB->ExisteEnTabla(
            QStringLiteral("VT_V_MV_Insumos_NPPendiente"), QStringLiteral("NP"), QStringLiteral("TC"), &pendiente, 8,
            QStringLiteral(" TC = 'NP' AND IDCOMPROBANTE = '") + gFunciones->TextoSQL(TextoCampo(rs, "IdComprobante"))
                + QStringLiteral("' AND IDARTICULO = '") + gFunciones->TextoSQL(TextoCampo(rs, "IdArticulo"))
                + QStringLiteral("'"),
            true);
        gDB->CierraRecordset(pendiente);
        if (!pende)
            continue;
        ParesDocumento(QStringLiteral("IN"));
        Par(QStringLiteral("Columna1"), Texto(TextoCampo(rs, "IdArticulo").trimmed()));
        Par(QStringLiteral("Columna2"), Texto(SinApostrofes(TextoCampo(rs, "Descripcion").trimmed())));
        Par(QStringLiteral("Columna3"), Texto(TextoCampo(rs, "IdUnidad")));
        Par(QStringLiteral("Columna4"), QStringLiteral("'0'"));
        Par(QStringLiteral("Columna5"), Texto(Importe(rs, "Importe")));
        Par(QStringLiteral("Columna6"), Texto(Importe(rs, "Total")));
        Par(QStringLiteral("Columna7"), Texto(Importe(rs, "Importe_S_IVA")));
        // Entries keep one blank between them, as on the document's own lines.
        Par(QStringLiteral("Columna8"),
            Texto(gFunciones->LimpiaCaracteres(EntradasSeparadas(TextoCampo(rs, "Nro_Lote"))).trimmed()));
        Par(QStringLiteral("Columna9"), Texto(gFunciones->LimpiaCaracteres(EntradasSeparadas(TextoCampo(rs, "Nro_Serie")))));
        Par(QStringLiteral("Columna10"), Texto(TextoCampo(rs, "PorcDto")));
        Par(QStringLiteral("Columna11"), Texto(TextoCampo(rs, "Impuestos")));
        Par(QStringLiteral("Columna12"), Texto(gFunciones->ValorMoneda(rs["ControladoPor"].Value()).toString()));
        Par(QStringLiteral("Columna13"), Texto(TextoCampo(rs, "CantidadUd")));
        Par(QStringLiteral("Columna14"), Texto(TextoCampo(rs, "IdUnidadBase")));
        Par(QStringLiteral("Columna15"), Texto(TextoCampo(rs, "Equiv_UDBase")));
        Par(QStringLiteral("CANTIDAD_ORIGEN"), gDB->SQLValue(rs["Cantidad"].Value(), QStringLiteral("@")).toString());
        if (!InsertaFila(paso))
            return false;
    }
    gDB->CierraRecordset(rs);
    return true;
}

bool GeneradorImpresion::AgregaOtrosConceptos()
{
    if (!IdTarea.isEmpty())
        return true;
    const QString paso = QStringLiteral("AgregaOtrosConceptos");
    const bool ignoraCeros = Cfg(QStringLiteral("IgnoraImportesCeroEnOC")) == QLatin1String("SI");
    ado::Recordset rs;
    if (!Abre(paso,
              QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + CondicionCpte + QStringLiteral(" AND Tipo_Obs = 'OC' ")
                  + QStringLiteral(" ORDER BY ID"),
              rs))
        return false;
    if (rs.EOF_()) {
        gDB->CierraRecordset(rs);
        return true;
    }
    Seccion = QStringLiteral("Otros Conceptos - Observaciones - Comentarios");
    if (!AgregaTituloSeccion())
        return false;
    auto importe = [&](const char* campo) {
        if (ignoraCeros && gFunciones->ValorMoneda(rs[campo].Value()) == vb::Moneda(0))
            return QStringLiteral("''");
        return Texto(Importe(rs, campo));
    };
    const QString cero = QStringLiteral("'") + gDB->SQLValue(vb::Variant(), QStringLiteral("@")).toString()
                         + QStringLiteral("'");
    for (; !rs.EOF_(); rs.MoveNext()) {
        const bool letraA = TextoCampo(rs, "IdComprobante").right(1).compare(QLatin1String("A"), Qt::CaseInsensitive) == 0;
        ParesDocumento(QStringLiteral("OC"));
        Par(QStringLiteral("Columna1"), QStringLiteral("''"));
        Par(QStringLiteral("Columna2"), Texto(SinApostrofes(TextoCampo(rs, "Observacion").trimmed())));
        Par(QStringLiteral("Columna3"), cero);
        Par(QStringLiteral("Columna4"), cero);
        Par(QStringLiteral("Columna5"), cero);
        Par(QStringLiteral("Columna6"), importe(letraA ? "Importe_S_IVA" : "Importe"));
        Par(QStringLiteral("Columna7"), importe("Importe_S_IVA"));
        Par(QStringLiteral("Columna8"), cero);
        Par(QStringLiteral("Columna12"), gDB->SQLValue(rs["fechavj"].Value(), QStringLiteral("'")).toString());
        Par(QStringLiteral("Columna13"), gDB->SQLValue(rs["NroViaje"].Value(), QStringLiteral("'")).toString());
        if (!InsertaFila(paso))
            return false;
    }
    gDB->CierraRecordset(rs);
    return true;
}

bool GeneradorImpresion::AgregaPieDePagina()
{
    if (!IdTarea.isEmpty())
        return true;
    const QString paso = QStringLiteral("AgregaPieDePagina");
    ado::Recordset rs;
    if (!Abre(paso, QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + CondicionCpte + QStringLiteral(" AND (Tipo_Obs = 'PP')"),
              rs))
        return false;
    if (rs.EOF_()) {
        gDB->CierraRecordset(rs);
        return true;
    }
    // The text goes through the literal helper, so one statement stores it
    // whole, apostrophes included.
    const QString pie = TextoCampo(rs, "Observacion");
    gDB->CierraRecordset(rs);
    return Ejecuta(paso, QStringLiteral("INSERT INTO Aux_MV_Cpte (Usuario,TC,IdComprobante,IdComplemento,Tipo,PieDePagina) "
                                        "VALUES (")
                             + Texto(Clave()) + QStringLiteral(",") + Texto(TC) + QStringLiteral(",")
                             + Texto(Sucursal + Numero + Letra) + QStringLiteral(",") + Texto(IdComplemento)
                             + QStringLiteral(",'',") + Texto(pie) + QStringLiteral(")"));
}

QString GeneradorImpresion::CondicionFilasDocumento() const
{
    return QStringLiteral(" WHERE USUARIO = ") + Texto(Clave().trimmed()) + QStringLiteral(" AND TC = ") + Texto(TC)
           + QStringLiteral(" AND IDCOMPROBANTE = ") + Texto(Sucursal + Numero + Letra)
           + QStringLiteral(" AND IDCOMPLEMENTO = ") + QString::number(long(vb::Val(IdComplemento)));
}

bool GeneradorImpresion::ActualizaImporteEnLetras()
{
    return Ejecuta(QStringLiteral("ActualizaImporteEnLetras"),
                   QStringLiteral("UPDATE AUX_MV_CPTE SET IMPORTEENLETRAS = ") + Texto(QStringLiteral(" ") + ImporteLetras)
                       + CondicionFilasDocumento());
}

bool GeneradorImpresion::ActualizaEncabezado()
{
    if (!IdTarea.isEmpty())
        return true;
    const QString paso = QStringLiteral("ActualizaEncabezado");
    ado::Recordset rs;
    if (!Abre(paso, QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + CondicionCpte + QStringLiteral(" AND Tipo_Obs = 'EN' "),
              rs))
        return false;
    const QString encabezado = rs.EOF_() ? QStringLiteral(".") : TextoCampo(rs, "Observacion");
    gDB->CierraRecordset(rs);
    return Ejecuta(paso, QStringLiteral("UPDATE Aux_MV_Cpte SET Encabezado=") + Texto(encabezado) + CondicionFilasDocumento());
}

bool GeneradorImpresion::ActualizaFormaDePago()
{
    const QString unidad = TextoCampo(Documento, "UNegocio");
    if (unidad.isEmpty())
        return true;
    // At most the column's width, without filling a shorter text.
    const QString forma =
        CfgAux(QStringLiteral("FormaDePago_UN_") + unidad.trimmed()).trimmed().left(kLargoFormaDePago);
    if (forma.isEmpty())
        return true;
    return Ejecuta(QStringLiteral("ActualizaFormaDePago"),
                   QStringLiteral("UPDATE Aux_MV_Cpte SET FormaDePago=") + Texto(forma) + CondicionFilasDocumento());
}
