// The unreconciled entries listing of the linked pages' kit: the NCPE
// entries not yet reconciled, one row per entry (its first line), with the
// entry link and the "Cambiar Estado" and "Modificar" actions.

#include "pages/clsdivazere_htm.h"
#include "pages/linked/partes_vinculadas.h"
#include "pages/partes_pagina.h"

#include "data/campos_valores.h"
#include "platform/vb/error.h"
#include "platform/vexanor/cls_funciones.h"

#include <QRegularExpression>

namespace {

QString Literal(const QString& valor) { return gFunciones->TextoSQL(valor); }

} // namespace

QString CondicionListadoAsientos(const FiltrosListadoAsientos& f)
{
    QString condicion = QStringLiteral(" where mv_asientos.tc='NCPE'")
                        + QStringLiteral(" AND mv_asientos.SECUENCIA=1 and (conciliado = 0)");
    if (!f.Fecha_Desde.isEmpty())
        condicion += QStringLiteral(" AND mv_asientos.FECHA>='") + Literal(f.Fecha_Desde) + QStringLiteral("'");
    if (!f.Fecha_Hasta.isEmpty())
        condicion += QStringLiteral(" AND mv_asientos.FECHA<='") + Literal(f.Fecha_Hasta) + QStringLiteral("'");
    if (!f.Cuenta_Desde.isEmpty()) {
        const QString desde = Literal(f.Cuenta_Desde);
        const QString hasta = f.Cuenta_Hasta.isEmpty() ? QStringLiteral("999999999999999") : Literal(f.Cuenta_Hasta);
        condicion += QStringLiteral(" AND ((mv_asientos.cabCUENTA>='") + desde + QStringLiteral("'")
                     + QStringLiteral(" AND mv_asientos.cabCUENTA<='") + hasta + QStringLiteral("')")
                     + QStringLiteral(" OR (mv_asientos.CUENTA>='") + desde + QStringLiteral("'")
                     + QStringLiteral(" AND mv_asientos.CUENTA<='") + hasta + QStringLiteral("'))");
    }
    if (!f.NombreLike.isEmpty()) {
        if (f.NombreLike.contains(QLatin1Char('*')) || f.NombreLike.contains(QLatin1Char('%')))
            condicion += QStringLiteral(" AND mv_asientos.cabnombre like '")
                         + Literal(QString(f.NombreLike).replace(QLatin1Char('*'), QLatin1Char('%')))
                         + QStringLiteral("'");
        else
            condicion += QStringLiteral(" AND mv_asientos.cabnombre = '") + Literal(f.NombreLike) + QStringLiteral("'");
    }
    if (!f.Tc_Origen.isEmpty())
        condicion += QStringLiteral(" AND  mv_asientos.tc_origen='") + Literal(f.Tc_Origen) + QStringLiteral("'");
    if (!f.Suc_Origen.isEmpty())
        condicion += QStringLiteral(" AND  substring(mv_asientos.cpte_origen,1,4)='") + Literal(f.Suc_Origen)
                     + QStringLiteral("'");
    if (!f.Numero_Origen.isEmpty())
        condicion += QStringLiteral(" AND  substring(mv_asientos.cpte_origen,5,8)='") + Literal(f.Numero_Origen)
                     + QStringLiteral("'");
    if (!f.Letra_Origen.isEmpty())
        condicion += QStringLiteral(" AND  substring(mv_asientos.cpte_origen,13,1)='") + Literal(f.Letra_Origen)
                     + QStringLiteral("'");
    if (!f.Estados.isEmpty()) {
        // The states go in unquoted: each must be a whole number. A stored
        // NULL state reads 0, as the page shows it.
        static const QRegularExpression entero(QStringLiteral("^-?[0-9]+$"));
        QStringList estados;
        for (const QString& e : f.Estados) {
            if (!entero.match(e.trimmed()).hasMatch())
                vb::Raise(13, QStringLiteral("Type mismatch: ") + e);
            estados << QString::number(e.trimmed().toLongLong());
        }
        condicion += QStringLiteral(" AND (")
                     + ArmaCondicionLista(QStringLiteral(" ISNULL(mv_asientos.estado,0)"), QStringLiteral("="), estados,
                                          QStringLiteral(" OR "), QString(), false, false)
                     + QStringLiteral(")");
    }
    return condicion;
}

void clsDivaZere_HTM::writeHTML(const QString& strNombreArchivo, const vb::Variant& Titulo,
                                const QString& /*Subtitulo*/, const QString& Fecha_Desde, const QString& Fecha_Hasta,
                                const QString& Cuenta_Desde, const QString& Cuenta_Hasta, const QString& NombreLike,
                                const QString& Tc_Origen, const QString& Suc_Origen, const QString& Numero_Origen,
                                const QString& Letra_Origen, const QStringList& Estados)
{
    const FiltrosListadoAsientos f{Fecha_Desde, Fecha_Hasta,  Cuenta_Desde,  Cuenta_Hasta, NombreLike,
                                   Tc_Origen,   Suc_Origen,   Numero_Origen, Letra_Origen, Estados};
    writeHTML(strNombreArchivo, Titulo, f);
}

void clsDivaZere_HTM::writeHTML(const QString& strNombreArchivo, const vb::Variant& Titulo,
                                const FiltrosListadoAsientos& f)
{
    ArchivoPagina pagina;
    ado::Recordset rs;
    errores::Rutina r = RutinaGenerar();
    auto linea = [&](const QString& texto) { return r.paso([&] { pagina.Linea(texto); }); };

    r.paso([&] { pagina.Abre(strNombreArchivo); });
    EscribeCabeceraListado(
        r, pagina, getCabeceraHTML(QStringLiteral("DivaZere"), false), Titulo,
        {QStringLiteral("<TD CLASS=TableCaption> Fecha </TD>"), QStringLiteral("<TD CLASS=TableCaption> Tc Orig </TD>"),
         QStringLiteral("<TD CLASS=TableCaption> Numero Orig </TD>"), QStringLiteral("<TD CLASS=TableCaption> Cuenta </TD>"),
         QStringLiteral("<TD CLASS=TableCaption> Nombre </TD>"),
         QStringLiteral("<TD CLASS=TableCaption align=right> Importe </TD>"),
         QStringLiteral("<TD CLASS=TableCaption> Cpte </TD>"), QStringLiteral("<TD CLASS=TableCaption> Numero </TD>"),
         QStringLiteral("<TD CLASS=TableCaption> Estado </TD>"), QStringLiteral("<TD CLASS=TableCaption>  </TD>"),
         QStringLiteral("<TD CLASS=TableCaption>  </TD>")});

    QString sql;
    r.paso([&] {
        sql = QStringLiteral("Select fecha,tc_origen,Cpte_Origen,cabcuenta,cabnombre, importe, tc,sucursal,numero,letra, "
                             "ISNULL(Estado,0)AS ESTADO from mv_Asientos ")
              + CondicionListadoAsientos(f) + QStringLiteral(" order by FECHA desc");
    });
    // Conditions that could not be made run no query.
    if (!sql.isEmpty() && r.activa()) {
        r.paso([&] { AbreLectura(sql, rs); });
        // A failed test goes on with the rows.
        bool hayFilas = true;
        r.paso([&] { hayFilas = !rs.BOF(); });
        if (hayFilas && r.activa()) {
            RecorreFilas(r, rs, [&] {
                linea(QStringLiteral("<TR>"));
                r.paso([&] {
                    const QString td = QStringLiteral("<TD CLASS=TableRow>");
                    const QString tcOrigen = CampoPagina(rs, "Tc_Origen");
                    const QString cpteOrigen = CampoPagina(rs, "Cpte_Origen");
                    const QString cuenta = CampoPagina(rs, "CabCuenta");
                    const QString nombre = CampoPagina(rs, "CabNombre");
                    const QString tc = CampoPagina(rs, "TC");
                    const QString sucursal = CampoPagina(rs, "Sucursal");
                    const QString numero = CampoPagina(rs, "Numero");
                    const QString letra = CampoPagina(rs, "Letra");
                    const QString estado = CampoPagina(rs, "Estado");
                    const QString documento = QStringLiteral("_TC_") + tc + QStringLiteral("_SUCURSAL_") + sucursal
                                              + QStringLiteral("_NUMERO_") + numero + QStringLiteral("_LETRA_") + letra;
                    const QString accion = estado + documento + QStringLiteral("_TIPOORIGEN_") + tcOrigen
                                           + QStringLiteral("_CPTE-ORIGEN_") + cpteOrigen + QStringLiteral("_Cabcuenta_")
                                           + cuenta + QStringLiteral("_CabNombre_") + nombre;
                    pagina.Linea(td + CampoPagina(rs, "fecha") + QStringLiteral("</TD>") + td + tcOrigen
                                 + QStringLiteral("</TD>") + td + QStringLiteral("<A HREF=_TCorigen_") + tcOrigen
                                 + QStringLiteral("_CpteOrigen_") + cpteOrigen + QStringLiteral("_Cuenta_") + cuenta
                                 + QStringLiteral(">") + cpteOrigen + QStringLiteral("</TD>") + td + cuenta
                                 + QStringLiteral("</TD>") + td + nombre + QStringLiteral("</TD>")
                                 + QStringLiteral("<TD CLASS=TableRow align=right> ") + CampoPagina(rs, "Importe")
                                 + QStringLiteral("</TD>") + td + tc + QStringLiteral("</TD>") + td
                                 + QStringLiteral("<A HREF=_VER_ASIENTOTC_") + tc + QStringLiteral("_SUCURSAL_")
                                 + sucursal + QStringLiteral("_NUMERO_") + numero + QStringLiteral("_LETRA_") + letra
                                 + QStringLiteral("_Cuenta_") + cuenta + QStringLiteral(">") + sucursal
                                 + QStringLiteral("-") + numero + QStringLiteral(" ") + letra + QStringLiteral("</TD>")
                                 + QStringLiteral("<TD CLASS=TableRow> ") + estado + QStringLiteral("</TD>") + td
                                 + QStringLiteral("<A HREF=_CambioEstado_") + accion
                                 + QStringLiteral("><font color=white><U><B>Cambiar Estado</B></U></font></TD>") + td
                                 + QStringLiteral("<A HREF=_Modificar_") + accion
                                 + QStringLiteral("><font color=white><U><B>Modificar</B></U></font></TD>")
                                 + QStringLiteral("</TR>"));
                });
            });
            linea(QStringLiteral("</TABLE>"));
        }
    }
    linea(QStringLiteral("</body></html>"));
    r.paso([&] { pagina.Cierra(); });
    // Left early: the page ends where it stands.
    pagina.Cierra();
}
