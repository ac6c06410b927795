#include "pages/linked/partes_vinculadas.h"

#include "pages/partes_pagina.h"

QString ValorPagina(const vb::Variant& v)
{
    return v.isNull() || v.isEmpty() ? QString() : EscapaHTML(v.toString());
}

vb::Variant ValorColumna(const ado::Recordset& rs, const char* columna)
{
    const ado::Fields campos = rs.Fields();
    const QString nombre = QString::fromLatin1(columna);
    for (long k = 0; k < campos.Count(); ++k)
        if (campos[k].Name().compare(nombre, Qt::CaseInsensitive) == 0)
            return campos[k].Value();
    return {};
}

QString CampoPagina(const ado::Recordset& rs, const char* columna)
{
    return ValorPagina(ValorColumna(rs, columna));
}

void EscribeTablaFilas(errores::Rutina& r, ArchivoPagina& pagina, ado::Recordset& rs,
                       const std::function<QString()>& encabezado, const std::function<QString()>& fila)
{
    bool hayFilas = true;
    r.paso([&] { hayFilas = !rs.BOF(); });
    if (!hayFilas || !r.activa())
        return;
    r.paso([&] { pagina.Linea(encabezado()); });
    RecorreFilas(r, rs, [&] { r.paso([&] { pagina.Linea(fila()); }); });
    r.paso([&] { pagina.Linea(QStringLiteral("</TABLE>")); });
}

QString TituloTablaFilas(const QString& titulo)
{
    return QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br>")
           + QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>") + titulo + QStringLiteral("</B>")
           + TablaAncha();
}

QString PalabraAccion(const vb::Variant& tipo, const QString& baja)
{
    const QString t = tipo.isNull() || tipo.isEmpty() ? QString() : tipo.toString();
    if (t.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("ALTA");
    if (t.compare(QLatin1String("B"), Qt::CaseInsensitive) == 0)
        return baja;
    if (t.compare(QLatin1String("M"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("MODIFICACION");
    return EscapaHTML(t);
}

void EscribeHistorialAcciones(errores::Rutina& r, ArchivoPagina& pagina, ado::Recordset& rs, const QString& baja)
{
    EscribeTablaFilas(
        r, pagina, rs,
        [] {
            return QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61></TABLE><br><FONT SIZE=1 "
                                  "FACE=' Times New Roman '>")
                   + QStringLiteral("<B>HISTORIAL DE ACCIONES</B>") + TablaAncha()
                   + QStringLiteral("<TR VALIGN=TOP BGCOLOR=E0EFE0>")
                   + QStringLiteral("<TD CLASS=TableCABDetalle>TIPO ACCION</TD>")
                   + QStringLiteral("<TD CLASS=TableCABDetalle>COMENTARIO</TD>")
                   + QStringLiteral("<TD CLASS=TableCABDetalle>FECHA HORA</TD>")
                   + QStringLiteral("<TD CLASS=TableCABDetalle>USUARIO</TD>")
                   + QStringLiteral("<TD CLASS=TableCABDetalle>PC</TD></TR>");
        },
        [&] {
            const QString td = QStringLiteral("<TD CLASS=TableRowDetalle>");
            return QStringLiteral("<TR VALIGN=TOP>") + td + PalabraAccion(ValorColumna(rs, "TIPO_ACCION"), baja)
                   + QStringLiteral("</TD>") + td + CampoPagina(rs, "SYSTEMUSER") + QStringLiteral("</TD>") + td
                   + CampoPagina(rs, "FechaHora") + QStringLiteral("</TD>") + td + CampoPagina(rs, "Usuario")
                   + QStringLiteral("</TD>") + td + CampoPagina(rs, "PC") + QStringLiteral("</TD>")
                   + QStringLiteral("</TR>");
        });
}

QString LineaUnidadNegocio(const ado::Recordset& cabecera)
{
    return QStringLiteral("<br> <HR NOSHADE> <font size=2 FACE=' Tahoma ' color=ff000e><b>  Unidad de negocio:  ")
           + CampoPagina(cabecera, "UNegocio") + QStringLiteral(" - ") + CampoPagina(cabecera, "unegociodescripcion")
           + QStringLiteral("</b></font>");
}
