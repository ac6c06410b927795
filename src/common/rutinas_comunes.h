#pragma once
// Small routines that windows of several areas share: the exchange rate of a
// currency, a field added to the field/value list by its column's type, an
// existence test that can leave the row open, whether a task's amount may be
// edited, the end-of-program clean-up, and a few grid and text helpers.

#include "platform/ado/recordset.h"
#include "platform/vb/moneda.h"
#include "platform/vb/variant.h"
#include "platform/vexanor/texto_sql.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

class QWidget;

// The exchange rate of currency `Moneda` (code 1 to 5) at `FechaHora`. Both
// are in and out: the code comes back trimmed, and a blank date becomes
// today's in the short-date form. An empty code is 1. A row at exactly that
// moment gives its column for codes 2 to 5 and 1 for any other code; else
// the latest earlier row gives the column of the code's leading number (0
// for a number outside 1 to 5), and with no earlier row the rate is 1. A
// Null rate reads 0. Reports nothing: a failed query reads as no row.
vb::Moneda ObtieneCotizacion(QString& Moneda, QString& FechaHora);

// The executable names (without extension, any case) of the suite's
// technicians maintenance module, where a column "RutaImagen" is saved as
// "Fotografia". This program is not among them.
QStringList& ModulosMantenimientoTecnicos();
QStringList ModulosMantenimientoTecnicosPorDefecto();

// Adds `Campo` and `Valor` to gCamposValores (a new list with `Nueva`),
// written as the column of that name in `Registro` needs: text (blank is
// Null; columns under 30 characters through TextoSQL at their width), number,
// yes/no ("1" or "0"), currency, date (Null when `Valor` is no date), or any
// other type as quoted text. `Campo` loses its brackets in the caller's
// variable; an empty yes/no `Valor` becomes "0" there. A column the recordset
// lacks raises.
void AgregaCampoSegunTipo(const ado::Recordset& Registro, QString& Campo, QString& Valor, bool Nueva);

// Whether `Tabla` has a row whose `Campo` equals `ValorBuscado`, compared by
// the ADO type code `Tipodato` (8 text, trimmed column; 7 a complete date
// literal; 3, 4, 5 the value's leading number; any other the value as
// written), or that meets `Condicion` when one is given. With `LRCS` the
// rows are opened there (read-only forward with `SoloLectura`, else with
// the recordset's own cursor and lock) and left open for the caller. An
// error asks Abort, Retry or Ignore. A text from TextoSQL is taken as
// already escaped.
bool ExisteValorEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                        ado::Recordset* LRCS, const vb::Variant& Tipodato, const QString& Condicion,
                        bool SoloLectura);
bool ExisteValorEnTabla(const QString& Tabla, const TextoSQLSeguro& ValorBuscado, const QString& Campo,
                        ado::Recordset* LRCS, const vb::Variant& Tipodato, const QString& Condicion,
                        bool SoloLectura);

// Whether the amount of a line with task `IdTarea` may be changed by hand
// (the task's "modificavalor"); false for an unknown task. Errors go to the
// program-wide error dialog.
bool PuedeModificarImporte(const QString& IdTarea);

// The end of the program: stamps the exit time on this run's access row and
// releases the shared objects. The other database connections and the
// lookup service are left to the end of the process.
void FinalizaSistema();

// Empties the cells of row `Fila` from column `ColDesde` to the last one.
// Any grid with Cols() and SetTextMatrix(row, column, text) will do.
template <typename Grilla>
void LimpiaFilaGrilla(Grilla& grilla, qint32 Fila, qint32 ColDesde)
{
    const qint32 ultima = qint32(grilla.Cols()) - 1;
    for (qint32 col = ColDesde; col <= ultima; ++col)
        grilla.SetTextMatrix(Fila, col, QString());
}

// One item of the item-count summary of a document's articles.
struct ItemTotalizador {
    QString Clave;     // a rubro or article-type code
    QString Cantidad;  // its quantity, as text
};
// The summary being counted; position 0 is a blank item.
extern std::vector<ItemTotalizador> gTotalizador;

// The first position of gTotalizador whose key, without NUL and character
// 255 padding and trimmed, equals `Clave` trimmed (ignoring case), or -1.
// Raises 9 when the summary was never started (an empty list).
qint32 BuscaClaveTotalizador(const QString& Clave);

// A fixed-width field's text without its NUL, character 255 and line-feed
// filling, trimmed. Null raises 94.
QString LimpiaTextoFijo(const vb::Variant& Texto);

// The colour hook of the saved form state: nothing is restored.
void RecuperaColorDB(QWidget& Form, const QString& OtrosParametros);
