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
    for (;;) {
        // A closed recordset would fail every row for ever.
        bool fin = true;
        if (!r.paso([&] { fin = rs.EOF_(); }) || fin)
            break;
        r.paso([&] { pagina.Linea(fila()); });
        bool movido = false;
        r.paso([&] {
            rs.MoveNext();
            movido = true;
        });
        if (!movido)
            break;
    }
    r.paso([&] { pagina.Linea(QStringLiteral("</TABLE>")); });
}

QString TituloTablaFilas(const QString& titulo)
{
    return QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br>")
           + QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>") + titulo + QStringLiteral("</B>")
           + TablaAncha();
}
