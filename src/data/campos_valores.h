#pragma once
// SQL text builders of the shared code module: conditions from list-box
// selections and value arrays, and the field/value list that becomes one
// INSERT or UPDATE statement.

#include "platform/vexanor/texto_sql.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

class QListWidget;

// One column of a statement and its value, already written as an SQL literal.
struct CampoValor {
    QString Campo;
    QString Valor;
};

// The pairs of the statement being collected; one list for the whole program.
extern std::vector<CampoValor> gCamposValores;

// The selected items of the list, in list order: whole and trimmed with
// `largo` -1, else their last `largo` characters (trimmed with `recorta`).
// Returns how many; with none selected the array is left as it was.
qint16 SeleccionadosLista(const QListWidget& lista, QStringList& arreglo, qint16 largo, bool recorta);
// Selects or clears every item; the current line becomes `indice`, or stays
// where it was with -1.
void MarcaTodosLista(QListWidget& lista, bool seleccionar, qint16 indice);

// campo + operador + quote + value + quote for each value, joined by
// `conector`; value 0 is always used, later empty ones are skipped with
// `omiteVacios`. Values put between apostrophes have them doubled. "1=1"
// when the array is empty.
QString ArmaCondicionLista(const QString& campo, const QString& operador, const QStringList& valores,
                           const QString& conector, const QString& comilla, bool incluyeNulos,
                           bool omiteVacios);
// One parenthesised group per row of `valores`, the tests inside joined by
// `conectorCampos` and the groups by `conectorGrupos`; the last field and
// operator are not used. "1=1" when the arrays do not fit.
QString ArmaCondicionGrupos(const QStringList& campos, const QStringList& operadores,
                            const std::vector<QStringList>& valores, const QString& conectorCampos,
                            const QString& conectorGrupos, const QString& comilla);

// Index of the first element equal to `texto` (ignoring case) from `inicio`, or -1.
qint16 BuscaEnArreglo(const QStringList& arreglo, const QString& texto, qint16 inicio);

// Adds one pair to gCamposValores (starting a new list when `nuevaLista`):
// the value "NULL" in any letter case gives Null, else gDB's SQLValue with
// `tipo`. A text from TextoSQL is taken as already escaped.
void AgregaCampoValor(const QString& campo, const QString& valor, const QString& tipo, bool nuevaLista);
void AgregaCampoValor(const QString& campo, const TextoSQLSeguro& valor, const QString& tipo, bool nuevaLista);

// Appends the UPDATE (with `modifica`; `condicion` gets " WHERE " in front
// when it has none) or INSERT statement of the pairs to `sentencias`,
// followed by an empty element. Unless `mantiene`, the pairs are reset to one
// empty pair.
void AgregaSentenciaGrabacion(std::vector<CampoValor>& pares, QStringList& sentencias, const QString& tabla,
                              bool modifica, QString& condicion, bool mantiene);
// Appends "(columns) VALUES (values)" to `sentencia`; with `borra` the pairs
// are emptied.
void ArmaSentenciaInsert(QString& sentencia, std::vector<CampoValor>& pares, bool borra);

// Whether the text holds an apostrophe.
bool TieneApostrofe(const QString& texto);
