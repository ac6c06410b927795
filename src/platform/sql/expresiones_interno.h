#pragma once
// Inside of the expression rewrites: what their parts share (the walk,
// functions, operators, types and conversions, SELECT). Not for use outside
// src/platform/sql.

#include "platform/sql/expresiones.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace sqlsrv::interno {

// ---- scope (expresiones.cpp)

// The tables each SELECT being translated reads (innermost last), so that SUM
// and AVG can tell a money column by the schema.
struct TablaLeida {
    QString nombre;
    QString alias;
};
extern thread_local std::vector<std::vector<TablaLeida>> tAmbitos;

struct Ambito {
    explicit Ambito(std::vector<TablaLeida> tablas) { tAmbitos.push_back(std::move(tablas)); }
    ~Ambito() { tAmbitos.pop_back(); }
    Ambito(const Ambito&) = delete;
    Ambito& operator=(const Ambito&) = delete;
};

// A name (dotted, quoted, or a plain word that is not a keyword).
bool EsNombre(const Nodo& n);
// FROM a [AS] x, b JOIN c y ON ...: the named tables and their aliases.
std::vector<TablaLeida> TablasDelFrom(const Nodos& v, std::size_t from);
// The declared type of a column reference (m, t.m) of the tables read; empty
// when it is no column reference or its table is not known.
QString TipoDeReferencia(const Nodos& a);
// A type without its length or precision: "decimal(18,4)" is "decimal".
QString BaseDeTipo(const QString& tipo);
bool EsColumnaDinero(const Nodos& a);
// An item of a select list that yields a sum or an average of money, alone
// or with its alias.
bool ItemDeDinero(const Nodos& it);
// A call of the SQLite function `nombre` with its arguments.
Nodo Llamada(const QString& nombre, std::vector<Nodos> args, Valor valor);

// ---- functions (funciones.cpp)

// A call in T-SQL becomes the SQLite call that behaves the same.
Nodo Funcion(const Token& nombreTok, const Nodo& grupo);

// ---- operators (operadores.cpp)

bool EsOperadorAritmetico(const Nodo& n);
// What a term yields, as far as the text tells.
Valor ValorDe(const Nodos& termino);
// "+" and "-", "/" and "%", comparisons and IN lists, rewritten in place.
void ProcesaSumas(Nodos& v);
void ProcesaDivisiones(Nodos& v);
void ProcesaComparaciones(Nodos& v);
void ProcesaListasIn(Nodos& v);
void ProcesaLike(Nodos& v);
// CASE x WHEN a THEN ... (between CASE and END) as CASE WHEN x = a THEN ...
void CasoSimpleABuscado(Nodos& h);
// A keyword as a node.
Nodo Palabra(const char* palabra);

// A number type with its precision and scale, as SQL Server types the
// operands of "/"; an empty base when not known, a scale of -1 when only
// the base is.
struct TipoDecimal {
    QString base;
    int precision = -1;
    int escala = -1;
};
TipoDecimal ConEscala(const QString& declarado);
// The type of an operand [desde, hasta) already rewritten: a literal (320.000
// is decimal(6, 3)), a column, a CAST, a division, a subquery; else its base
// type alone.
TipoDecimal TipoDeOperando(const Nodos& v, std::size_t desde, std::size_t hasta);
// The same as a data type written out ("money", "decimal(6,3)", "varchar",
// "datetime"); empty when not known (a decimal of unknown scale too).
QString TipoEscrito(const Nodos& v, std::size_t desde, std::size_t hasta);
// The money or decimal type of an expression already rewritten (a CAST, a
// division, a CASE, a subquery), with its scale; else empty.
QString TipoExactoEscrito(const Nodos& v);

// ---- types and conversions (tipos_y_conversiones.cpp)

// What a side of a comparison is, as far as the text and the schema tell: a
// text, a date, a number of a known SQL Server type, NULL, or none of them.
struct Operando {
    bool texto = false;
    bool fecha = false;
    bool nulo = false;
    QString numero;  // "int", "decimal", "money", "float"...; empty when no number
    bool Conocido() const { return texto || fecha || nulo || !numero.isEmpty(); }
};

Operando DeTipoDeclarado(const QString& tipo);
Operando TipoDeExpresion(const Nodos& v, std::size_t desde, std::size_t hasta, int nivel);
Operando Junta(const std::vector<Operando>& valores);
// CASE ... END already rewritten: its results converted to the one type
// SQL Server gives them.
void ResultadoDeCaso(Nodo& caso);
// Where each result of a CASE (its THEN and ELSE expressions) lies among the
// CASE's children: [from, to) for each.
std::vector<std::pair<std::size_t, std::size_t>> RamasDeCaso(const Nodos& h);
Nodo ComoNumero(Nodos valor, const QString& tipo);
bool EsDinero(const Operando& o);
// The operand a side [desde, hasta) of a comparison is.
Operando ClaseDe(const Nodos& v, std::size_t desde, std::size_t hasta);
// SQL Server's precedence among the numeric types; -1 for any other type.
int Precedencia(const QString& tipo);
// The type SQL Server gives a number token: int, decimal, float or money.
QString TipoDeLiteral(const Token& t);
// What a value of a data type yields: a text, a date or a number.
Valor ValorDeTipo(const QString& tipo);
// The money or decimal type of a value about to be converted, before its
// rewrite; else empty.
QString TipoNumericoExacto(const Nodos& a);
// A money or decimal value converted to a text goes first through the text
// SQL Server gives it.
void ATextoDeNumero(const QString& destino, const QString& origen, Nodos& valor, Nodos* estilo);
// "int" or "bigint" for an expression SQL Server computes as an integer;
// empty for any other.
QString TipoEntero(const Nodos& a);
// A value written into a column of type `tipoColumna`, read as SQL Server
// reads it there.
Nodos AlTipoDeColumna(Nodos valor, const QString& tipoColumna);

}  // namespace sqlsrv::interno
