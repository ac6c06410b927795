#pragma once
// What an operator checks of a lookup the program opens: in every column it
// shows, the F5 search for the first row's own text lists that row again,
// with no message box, in both forms of the search (the text at the start
// of the column; the words anywhere in it), typed as the cell holds it and
// as the operator reads it (a code stored right-aligned, "   1", reads 1).
// A test shows the program's lookups through `Sondea` and reads what failed.

#include "lookup/lib_frmcons3.h"
#include "lookup/modelo_consulta.h"
#include "support/base_prueba.h"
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
    // How many of them were typed without the blanks the cell begins with.
    int sinBlancos = 0;
    // Each lookup that listed no row (nothing to search for).
    QStringList vacias;
    // "statement | column" of each column not offered for F5.
    QStringList noOfrecidas;

    // Where one field's lookup opened no list (`antes` the messages before
    // it): only a table the database file lacks (read there, apart from the
    // program) may do so, told once in the operator's words.
    void SinLista(const QString& tag, qsizetype antes, int sentenciasAntes, const QString& rutaBase)
    {
        const QList<MensajesGuionados::Visto>& vistos = MensajesGuionados::instancia().mensajes();
        const bool existe = TablaExiste(tag, rutaBase);
        if (sentencias.size() > sentenciasAntes)
            return;
        ++sinTabla;
        if (existe) {
            fallas << tag + QStringLiteral(": no list opened over a table the database has");
            return;
        }
        if (vistos.size() - antes != 1) {
            fallas << tag + QStringLiteral(": ") + QString::number(vistos.size() - antes) + QStringLiteral(" messages, not one");
            return;
        }
        const QString texto = vistos.last().texto;
        if (!texto.contains(tag.trimmed()) || MensajesGuionados::TextoDeLaBase(texto)
            || texto.contains(QStringLiteral("SQL"), Qt::CaseInsensitive) || texto.contains(QStringLiteral("no such"))
            || texto.contains(QStringLiteral("select"), Qt::CaseInsensitive))
            fallas << tag + QStringLiteral(": not in the operator's words: ") + texto;
    }

    // Whether the database file holds the table or view, read with SQLite alone.
    static bool TablaExiste(const QString& tag, const QString& rutaBase)
    {
        QString nombre = tag.trimmed();
        nombre.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        return FilasCrudas(rutaBase, QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                                                    "AND lower(name) = lower('%1')").arg(nombre))
                   .size() == 1;
    }

    // Before a field's lookup by table: the answer to the one message a
    // missing table is told with.
    static void AntesDe(const QString& tag, const QString& rutaBase)
    {
        if (!TablaExiste(tag, rutaBase))
            MensajesGuionados::instancia().esperaMensajes(1);
    }

    // Lookups that told their table is missing.
    int sinTabla = 0;

    // Searches every column of the window the program has just loaded, then
    // leaves it as the program gave it (the new search).
    void Sondea(Lib_FrmCons3& w)
    {
        w.Carga();
        const QString propia = w.sql;
        sentencias << propia.trimmed();
        if (w.Lista->Cantidad() == 0) {
            vacias << propia.trimmed();
            return;
        }
        const QStringList primera = w.Lista->FilaEn(1).textos;
        const bool like = w.CfgUsaConsultaLIKE;
        for (int k = 0; k < primera.size(); ++k) {
            // A NULL shows as an empty cell, and no LIKE finds a NULL. The
            // text as the cell shows it, its blanks at the start included
            // (a code right-aligned in its column).
            QString texto = primera.at(k);
            while (!texto.isEmpty() && texto.back().isSpace())
                texto.chop(1);
            if (texto.trimmed().isEmpty())
                continue;
            const QString nombre = w.CmbSearch.at(k)->property("DataField").toString();
            if (!w.CmbSearch.at(k)->property("BuscableConF5").toBool()) {
                noOfrecidas << propia.trimmed() + QStringLiteral(" | ") + nombre;
                continue;
            }
            QStringList tecleados{texto};
            if (texto.trimmed() != texto)
                tecleados << texto.trimmed();
            for (const QString& tecleado : tecleados) {
                for (const bool palabras : {false, true}) {
                    w.CfgUsaConsultaLIKE = palabras;
                    const qsizetype antes = MensajesGuionados::instancia().mensajes().size();
                    w.CmbSearch.at(k)->setEditText(tecleado);
                    w.CmbSearch_KeyDown(k, 116, 0);
                    ++busquedas;
                    if (tecleado != texto)
                        ++sinBlancos;
                    const QString donde = propia.trimmed() + QStringLiteral(" | ") + nombre + QStringLiteral(" | [") + tecleado
                                          + (palabras ? QStringLiteral("] | words") : QStringLiteral("] | start"));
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
        }
        w.CfgUsaConsultaLIKE = like;
    }
};
