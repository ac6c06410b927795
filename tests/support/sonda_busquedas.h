#pragma once
// What an operator checks of a lookup the program opens: in every column it
// shows, the F5 search for the first row's own text lists that row again,
// with no message box, in both forms of the search (the text at the start
// of the column; the words anywhere in it). A test shows the program's
// lookups through `Sondea` and reads what failed.

#include "lookup/lib_frmcons3.h"
#include "lookup/modelo_consulta.h"
#include "support/mensajes_guionados.h"

#include <QComboBox>
#include <QString>
#include <QStringList>

struct SondaBusquedas {
    // Each statement looked at, in the order the program opened them.
    QStringList sentencias;
    // "statement | column | text | form: what went wrong", one a failure.
    QStringList fallas;
    // How many column searches were made.
    int busquedas = 0;

    // Searches every column of the window the program has just loaded, then
    // leaves it as the program gave it (the new search).
    void Sondea(Lib_FrmCons3& w)
    {
        w.Carga();
        const QString propia = w.sql;
        sentencias << propia.trimmed();
        if (w.Lista->Cantidad() == 0) {
            fallas << propia.trimmed() + QStringLiteral(": the lookup lists no row to search for");
            return;
        }
        const QStringList primera = w.Lista->FilaEn(1).textos;
        const bool like = w.CfgUsaConsultaLIKE;
        for (int k = 0; k < primera.size(); ++k) {
            // A NULL shows as an empty cell, and no LIKE finds a NULL.
            const QString texto = primera.at(k).trimmed();
            if (texto.isEmpty())
                continue;
            for (const bool palabras : {false, true}) {
                w.CfgUsaConsultaLIKE = palabras;
                const qsizetype antes = MensajesGuionados::instancia().mensajes().size();
                w.CmbSearch.at(k)->setEditText(texto);
                w.CmbSearch_KeyDown(k, 116, 0);
                ++busquedas;
                const QString donde = propia.trimmed() + QStringLiteral(" | ") + w.CmbSearch.at(k)->property("DataField").toString()
                                      + QStringLiteral(" | ") + texto + (palabras ? QStringLiteral(" | words") : QStringLiteral(" | start"));
                if (MensajesGuionados::instancia().mensajes().size() != antes)
                    fallas << donde + QStringLiteral(": a message box: ") + MensajesGuionados::instancia().mensajes().last().texto;
                bool hallada = false;
                for (int f = 1; f <= w.Lista->Cantidad() && !hallada; ++f)
                    hallada = w.Lista->FilaEn(f).textos == primera;
                if (!hallada)
                    fallas << donde + QStringLiteral(": the row is not listed (") + QString::number(w.Lista->Cantidad())
                                  + QStringLiteral(" rows) after ") + w.sql;
                w.CmdNueva_Click();
            }
        }
        w.CfgUsaConsultaLIKE = like;
    }
};
