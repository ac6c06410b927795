// The task section of a document's print image: its task lines with time
// and rates, the rich-text description of a line as a row of its own, and in
// task mode the task's diary entries.

#include "printing/genera_auxiliar.h"

#include "common/formatos.h"
#include "data/db_dll.h"
#include "lookup/consulta_cptes.h"
#include "platform/vexanor/cls_funciones.h"
#include "printing/textos_impresion.h"

using consulta_cptes::EsTipo;

namespace {

// Step name handed to Abre and InsertaFila, so both the line rows and the diary rows run under the
// same name.
const QString kPaso = QStringLiteral("AgregaTareas");

// Looks for the opening anywhere in the text and in any case, not only at its start. A header that
// goes on, such as "{\rtf1\ansicpg1252", also matches, because the first pattern is a prefix of
// it.
bool EsTextoRico(const QString& texto)
{
    const QString t = texto.trimmed();
    return t.contains(QLatin1String("{\\rtf1\\ansi"), Qt::CaseInsensitive)
           || t.contains(QLatin1String("{\\rtf1\\fbidis"), Qt::CaseInsensitive);
}

QString Importe(const ado::Recordset& rs, const char* campo)
{
    return FmtMoneda(TextoCampo(rs, campo), kDecimalesConfig, false);
}

} // namespace

// Returns false at the first query, heading or row that fails, and true when there is simply
// nothing to print. Stored lines come first; the diary is read only in task mode and only when no
// line was found.
bool GeneradorImpresion::AgregaTareas()
{
    const bool modoTarea = !IdTarea.isEmpty();
    ado::Recordset rs;
    // CondicionCpte has to bring its own WHERE, since the task condition is joined to it with
    // "and". ORDER BY ID fixes the printing order.
    if (!Abre(kPaso,
              QStringLiteral("SELECT * FROM V_MV_CPTETAREAS  ") + CondicionCpte
                  + (modoTarea ? QStringLiteral(" and idtarea = '") + gFunciones->TextoSQL(IdTarea)
                                     + QStringLiteral("' ORDER BY ID ")
                               : QStringLiteral(" ORDER BY ID ")),
              rs))
        return false;

    const QString titulo = EsTipo(TC.trimmed(), {"PR", "OT"}) ? QStringLiteral("Detalles de Tareas a Realizar")
                                                             : QStringLiteral("Detalles de Tareas Realizadas");
    const bool sinTiempo = TC.compare(QLatin1String("OT"), Qt::CaseInsensitive) == 0 && NoMostrarImportesOT;
    // Used for the "Horas" of lines and the "Minutos" of diary entries, which therefore go through
    // the same conversion from minutes. When time is hidden it gives six blanks, so Columna4 is
    // still filled.
    auto tiempo = [&](const ado::Recordset& fila, const char* campo) {
        return sinTiempo ? QString(6, QLatin1Char(' '))
                         : MinutosAHora(gFunciones->ValorDoble(fila[campo].Value()), false);
    };

    if (!rs.EOF_()) {
        // Seccion is set before AgregaTituloSeccion, which takes no argument. Being inside this
        // branch, the heading is added once and not for an empty result.
        Seccion = titulo;
        if (!AgregaTituloSeccion())
            return false;
        for (; !rs.EOF_(); rs.MoveNext()) {
            const QString idTarea = TextoCampo(rs, "IDTAREA").trimmed();
            // A row is built in this order: ParesDocumento, then its column pairs, then
            // InsertaFila.
            ParesDocumento(QStringLiteral("TA"));
            Par(QStringLiteral("Columna1"), Texto(idTarea));
            Par(QStringLiteral("Columna2"), Texto(TextoCampo(rs, "Descripcion").trimmed()));
            Par(QStringLiteral("Columna3"), Texto(QStringLiteral(" ")));
            Par(QStringLiteral("Columna4"), Texto(tiempo(rs, "Horas")));
            Par(QStringLiteral("Columna5"), Texto(Importe(rs, "ValorHora")));
            Par(QStringLiteral("Columna6"), Texto(Importe(rs, "Total")));
            Par(QStringLiteral("Columna7"), Texto(Importe(rs, "valorHora_S_Iva")));
            if (!InsertaFila(kPaso))
                return false;

            // The rich text is printed on a row of its own right after its
            // line; plain additional text is not printed.
            QString adicional = TextoCampo(rs, "descripcionadicional");
            // continue still runs the loop's MoveNext, so a line without rich text gives just one
            // row.
            if (!EsTextoRico(adicional))
                continue;
            // Starts the pairs afresh, as the line's own row has already been inserted. The task
            // id is repeated in Columna1, which ties the description to its line.
            ParesDocumento(QStringLiteral("TA"));
            Par(QStringLiteral("Columna1"), Texto(idTarea));
            Par(QStringLiteral("Columna2"), Texto(ReemplazaAcentosRTF(adicional)));
            Par(QStringLiteral("Columna3"), Texto(QString()));
            for (const char* columna : {"Columna4", "Columna5", "Columna6", "Columna7"})
                Par(QLatin1String(columna), Texto(QStringLiteral("0")));
            if (!InsertaFila(kPaso))
                return false;
        }
        gDB->CierraRecordset(rs);
        return true;
    }
    // Closed here because rs is used again for the diary. Outside task mode the section ends
    // without a heading and counts as a success.
    gDB->CierraRecordset(rs);
    if (!modoTarea)
        return true;

    // Task mode without lines: the task's diary, under the heading even
    // when it has no entry.
    if (!Abre(kPaso,
              QStringLiteral("SELECT * FROM V_MV_DIARIOS ") + CondicionCpte + QStringLiteral(" and idtarea = '")
                  + gFunciones->TextoSQL(IdTarea) + QStringLiteral("' ORDER BY ID "),
              rs))
        return false;
    Seccion = titulo;
    if (!AgregaTituloSeccion())
        return false;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString descripcion = TextoCampo(rs, "Descripcion").trimmed();
        const QString observaciones = TextoCampo(rs, "Observaciones");
        // Whether there are remarks is judged on a cleaned, trimmed copy, but the text printed is
        // the stored one. With blank remarks a "Visita" entry prints just "Visita"; otherwise the
        // description goes first, behind an RTF opening, and the remarks follow it.
        const QString texto = gFunciones->LimpiaCaracteres(observaciones.trimmed()).isEmpty()
                                  ? descripcion
                                  : QStringLiteral("{\\rtf1\\ansi ") + descripcion + QStringLiteral("\r\n ")
                                        + observaciones;
        ParesDocumento(QStringLiteral("TA"));
        Par(QStringLiteral("Columna1"), Texto(TextoCampo(rs, "IDTAREA").trimmed()));
        Par(QStringLiteral("Columna2"), Texto(texto));
        Par(QStringLiteral("Columna3"), Texto(QStringLiteral(" ")));
        Par(QStringLiteral("Columna4"), Texto(tiempo(rs, "Minutos")));
        // Diary entries carry time but no rates, so the three amount columns are filled with "0".
        for (const char* columna : {"Columna5", "Columna6", "Columna7"})
            Par(QLatin1String(columna), Texto(QStringLiteral("0")));
        if (!InsertaFila(kPaso))
            return false;
    }
    gDB->CierraRecordset(rs);
    return true;
}
