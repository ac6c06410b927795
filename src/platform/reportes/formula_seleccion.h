#pragma once
// The selection and sort formulas that callers hand to a report, in the
// report engine's own notation, turned into SQL for the report's query:
//
//   {V_MV_CPTE.TC} = 'FC' AND ({V_MV_CPTE.IDCOMPROBANTE}='000100001234A')
//   {MV_ASIENTOS.NUMERO ASIENTO} = 125 or {T.FECHA} <> cdate('15/03/2024')
//
// A field names a table the report maps to an alias; every value goes into
// the SQL through one literal helper, so a formula never reaches the
// database as text. Anything else is an error (kErrorFormula) and no SQL is
// produced. Formula texts ("Nombre = 'valor'") are read here too.

#include "platform/vb/variant.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace reportes {

// Error number of a formula that does not read (the report engine's own).
inline constexpr long kErrorFormula = 20515;

// Table name (upper case) -> alias used in the report's query.
using MapaTablas = QMap<QString, QString>;

// A value as an SQL literal: texts between apostrophes with every apostrophe
// doubled, numbers with a "." decimal sign, dates as 'yyyymmdd hh:mm:ss'.
QString LiteralSQL(const vb::Variant& valor);

// The condition for a selection formula; an empty (or blank) formula gives
// an empty condition. Against a cdate(...) value, "=" and "<>" compare the
// whole day. Raises kErrorFormula with the reason.
QString CondicionSeleccion(const QString& formula, const MapaTablas& tablas);

// The ORDER BY list ("C.[FECHA] ASC, C.[ID] DESC") for sort entries such as
// "+{V_MV_CPTE.FECHA}" or "-{V_MV_CPTE.ID}"; empty entries are skipped.
QString ListaOrden(const QStringList& entradas, const MapaTablas& tablas);

// A field reference {TABLA.COLUMNA} as the query's alias.[COLUMNA].
QString CampoSQL(const QString& referencia, const MapaTablas& tablas);

// A formula text "Nombre = 'valor'": the name (trimmed) and the value (from
// the first apostrophe after "=" to the last one). False for an empty text;
// raises kErrorFormula for a text that is not of that form.
bool LeeTextoFormula(const QString& texto, QString& nombre, QString& valor);

} // namespace reportes
