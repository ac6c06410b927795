#pragma once
// The search of one kind of record by part of a typed text: articles,
// clients, suppliers, contacts, accounts, streets, towns, recipients, mail
// events, tropa lots, technicians or any defined table. The columns come from
// the lookup definition; the operator picks a row in the list window.

#include <QString>
#include <QtGlobal>

// Searches `Tabla`'s kind for rows whose search column holds `Texto` (all
// rows when it is empty) and leaves the chosen value, trimmed, in
// `Resultado`; tropa lots give their "id" in `Resultado2`, recipients their
// identifier cut into `Resultado4`, `Resultado` and `Resultado2`. `Texto` may
// come back changed (emptied when it is a title, "%" for blanks in article
// searches). With `PorCodigo` articles are matched by code. `Condicion` is an
// extra condition without WHERE. A search that does not run leaves gConsulta
// with nothing chosen. `Reservado` is not read.
void SubConsultaLike(QString& Tabla, QString& Texto, QString& Resultado, qint16 Reservado = 0, bool PorCodigo = false,
                     const QString& Condicion = {}, QString* Resultado2 = nullptr, QString* Resultado3 = nullptr,
                     QString* Resultado4 = nullptr);
