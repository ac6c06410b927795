#include "pages/partes_pagina.h"

#include "common/pagina_html.h"
#include "platform/vb/fechas.h"
#include "platform/vb/format.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

errores::Rutina RutinaGenerar()
{
    return errores::Rutina([](const vb::ErrorVB& e) {
        return gFunciones->TrataError(e, std::nullopt, QStringLiteral("Generar"));
    });
}

void IniciaPagina(ArchivoPagina& pagina, const QString& Archivo)
{
    pagina.Abre(Archivo);
    pagina.Linea(getCabeceraHTML(QStringLiteral("BSC001CBTEdetalle"), false));
}

void AbreLectura(QString sql, ado::Recordset& rs)
{
    gDB->AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
}

QString TextoCampo(const ado::Recordset& rs, const QString& nombre)
{
    return gFunciones->ValorCampo(rs[nombre].Value()).toString();
}

QString TablaAncha()
{
    return QStringLiteral("<TABLE ALIGN=BLEEDLEFT WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=0>");
}

QString LineaEmpresa()
{
    return TablaAncha() + QStringLiteral("<TR VALIGN=TOP>")
        + QStringLiteral("<TD COLSPAN=40 ROWSPAN=2 NOWRAP><FONT SIZE=4 COLOR=0000FF FACE=' Times New Roman '><B><I>")
        + EscapaHTML(Cfg(QStringLiteral("NOMBRE"), QStringLiteral("DATOS"))) + QStringLiteral("</I></B></FONT></TD> ")
        + QStringLiteral("<TD COLSPAN=15> </TD>")
        + QStringLiteral("<TD COLSPAN=10><FONT SIZE=1 FACE=' Times New Roman'><I>Fecha</I></FONT></TD>")
        + QStringLiteral("<TD> </TD> ") + QStringLiteral("<TD COLSPAN=7 NOWRAP><FONT SIZE=2 FACE=' Times New Roman'><I>")
        + vb::Format(vb::Variant::Fecha(vb::SerialDesde(HoyPagina())), QStringLiteral("Short Date"))
        + QStringLiteral("</I></FONT></TD> ") + QStringLiteral("</TR> ") + QStringLiteral("<TR VALIGN=TOP> ")
        + QStringLiteral("</TR> </TABLE>");
}
