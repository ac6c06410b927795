#include "pages/linked/frm_control_diferencias_tcstock.h"

#include "pages/detail/secciones_documento.h"
#include "pages/detail/secciones_relacionadas.h"
#include "pages/kit/bloque_titulo.h"
#include "pages/linked/rutas_enlace.h"
#include "pages/partes_pagina.h"

#include "common/pagina_html.h"
#include "platform/errors/rutina.h"
#include "platform/vexanor/cls_funciones.h"

namespace {

QString Campo(const ado::Recordset& rs, const QString& nombre) { return EscapaHTML(TextoCampo(rs, nombre)); }
QString Recortado(const ado::Recordset& rs, const QString& nombre)
{
    return EscapaHTML(TextoCampo(rs, nombre).trimmed());
}

const QString kCabecera = QStringLiteral("<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5>");
const QString kValor = QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>");

void EscribeCabeceraStock(ConstruccionDetalle& c)
{
    const ado::Recordset& f = c.FilaCabecera;
    c.rutina.paso([&] {
        c.pagina.Linea(QStringLiteral("<TABLE>") + kCabecera + QStringLiteral("<B>FECHA: </B></TD>") + kValor
                       + Campo(f, QStringLiteral("FECHA")) + QStringLiteral("</TD>") + kCabecera
                       + QStringLiteral("<B>DEPOSITO: </B></TD>") + kValor + Campo(f, QStringLiteral("IDDEPOSITO"))
                       + QStringLiteral(" - ") + Campo(f, QStringLiteral("DESCDEP")) + QStringLiteral("</TD>"));
    });
    c.rutina.paso([&] { c.pagina.Linea(QStringLiteral("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP></TD></TR>")); });
    c.rutina.paso([&] { c.pagina.Linea(QStringLiteral("</TABLE>")); });
}

void EscribeLineasStock(ConstruccionDetalle& c)
{
    const QString sql = QStringLiteral("SELECT ") + QStringLiteral("IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,COSTO,PRECIOVENTA, ANULADO ")
                        + QStringLiteral(" from V_MV_STOCK  with(nolock) WHERE TC='") + gFunciones->TextoSQL(c.iTc, 4)
                        + QStringLiteral("' and idcomprobante='")
                        + gFunciones->TextoSQL(c.iSucursal + c.iNumero + c.iLetra) + QStringLiteral("'");
    const QString derecha = QStringLiteral("<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>");
    EscribeTablaConsulta(
        c, sql,
        [](const ado::Recordset& rs) {
            QStringList lineas;
            // Only the first line tells whether the document is annulled.
            const vb::Variant anulado = rs["ANULADO"].Value();
            if (!anulado.isNull() && !anulado.isEmpty() && anulado.toBool())
                lineas << QStringLiteral("<BR> **** ESTE COMPROBANTE SE ENCUENTRA ANULADO **** <BR>");
            lineas << QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br>")
                          + QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>INSUMOS</B>") + TablaAncha()
                          + QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>CODIGO</TD>")
                          + QStringLiteral("<TD CLASS=TableCABDetalle>DESCRIPCION</TD>")
                          + QStringLiteral("<TD CLASS=TableCABDetalle >UNIDAD</TD>")
                          + QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=right >CANTIDAD</TD>")
                          + QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >IMPORTE</TD></TR>");
            return lineas;
        },
        [&](const ado::Recordset& rs) {
            return QStringLiteral("<TD CLASS=TableROWDetalle>   <font color=BLACK>") + Recortado(rs, QStringLiteral("IDARTICULO"))
                   + QStringLiteral("</TD>") + QStringLiteral("<TD CLASS=TableROWDetalle> <font color=BLACK>")
                   + Recortado(rs, QStringLiteral("DESCRIPCION")) + QStringLiteral(" </TD>")
                   + QStringLiteral("<TD CLASS=TableROWDetalle>") + Campo(rs, QStringLiteral("IDUNIDAD"))
                   + QStringLiteral("</TD>") + derecha + Campo(rs, QStringLiteral("CANTIDAD")) + QStringLiteral("</TD>")
                   + derecha + Campo(rs, QStringLiteral("PRECIOVENTA")) + QStringLiteral("</TD>");
        });
}

} // namespace

FrmControlDiferenciasTCSTOCK::FrmControlDiferenciasTCSTOCK(QWidget* parent) : VentanaVinculada(parent)
{
    setObjectName(QStringLiteral("FrmControlDiferenciasTCSTOCK"));
}

void FrmControlDiferenciasTCSTOCK::Mostrar(const QString& iTc, const QString& iSucursal, const QString& iNumero,
                                           const QString& iLetra, bool EsVenta)
{
    Prepara(NombrePagina(), iTc, iSucursal, iNumero, iLetra);
    Generar(RutaPagina, iTc, iSucursal, iNumero, iLetra, EsVenta);
    errores::Rutina::silenciosa().paso([&] { NavegarPagina(RutaPagina); });
}

void FrmControlDiferenciasTCSTOCK::Generar(const QString& Ruta, const QString& iTc, const QString& iSucursal,
                                           const QString& iNumero, const QString& iLetra, bool EsVenta)
{
    const FormaPagina s = FormaPagina::Stock;
    ArchivoPagina pagina;
    errores::Rutina rutina = RutinaGenerar();
    ConstruccionDetalle c{pagina, rutina, iTc, iSucursal, iNumero, iLetra, EsVenta, {}, {}, {}};
    auto corre = [&](const std::function<void()>& seccion) {
        if (rutina.activa())
            seccion();
    };

    rutina.paso([&] { pagina.Abre(Ruta); });
    rutina.paso([&] { pagina.Linea(Kit().getCabeceraHTML(QStringLiteral("BSC001CBTEdetalle"), false)); });
    EscribeBloqueTitulo(pagina, rutina, OrigenDescripcion::TA_COMPROBANTES, TituloSinDescripcion::CierraTabla, iTc,
                        iSucursal, iNumero, iLetra);
    rutina.paso([&] {
        AbreLectura(QStringLiteral("SELECT ")
                        + QStringLiteral("TC, IDCOMPROBANTE, FECHA,CUENTAPROVEEDOR,IDCOMPLEMENTO, CONTROLADOPOR, UNEGOCIO, "
                                         "V_TA_UnidadNegocio.descripcion as unegociodescripcion,V_MV_STOCK.IDDEPOSITO,"
                                         "V_TA_DEPOSITO.DESCRIPCION AS DESCDEP")
                        + QStringLiteral(" FROM V_MV_STOCK  with(nolock) LEFT OUTER JOIN ")
                        + QStringLiteral("V_TA_DEPOSITO ON V_MV_STOCK.IDDEPOSITO = V_TA_DEPOSITO.IDDEPOSITO LEFT OUTER JOIN ")
                        + QStringLiteral("V_TA_UnidadNegocio ON V_MV_STOCK.UNEGOCIO = V_TA_UnidadNegocio.Codigo ")
                        + QStringLiteral("WHERE TC='") + gFunciones->TextoSQL(iTc, 4) + QStringLiteral("' and idcomprobante='")
                        + gFunciones->TextoSQL(iSucursal + iNumero + iLetra) + QStringLiteral("'"),
                    c.FilaCabecera);
    });
    bool hayCabecera = true;
    rutina.paso([&] { hayCabecera = !c.FilaCabecera.BOF(); });
    if (hayCabecera) {
        corre([&] { EscribeCabeceraStock(c); });
        corre([&] { EscribeLineasStock(c); });
        corre([&] { EscribeAplicados(c, s); });
        corre([&] { EscribeAplicantes(c, s); });
        if (iTc.compare(QLatin1String("OC"), Qt::CaseInsensitive) == 0)
            corre([&] { EscribeInformesRecepcion(c); });
        corre([&] { EscribeHistorial(c, s); });
        corre([&] { EscribeUnidadNegocio(c); });
    }
    TerminaPaginaDocumento(c, s);
}

bool FrmControlDiferenciasTCSTOCK::AceptaNavegacion(const QUrl& destino)
{
    return AtiendeNavegacion(*this, destino, OrigenEnlace::Stock);
}
