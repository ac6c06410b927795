#pragma once
// The tree a statement becomes before its rewrites: parentheses and
// CASE...END are nodes; and the text that comes out of it.

#include "platform/sql/lexico.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace sqlsrv::interno {

using Clase = Token::Clase;

[[noreturn]] void NoTraducible(const QString& que);

// What a node yields, as far as the text tells: needed to choose between
// concatenation and addition, and to read date literals.
enum class Valor { Desconocido, Texto, Numero, Fecha };

struct Nodo {
    enum class Tipo { Tok, Grupo, Caso, Crudo } tipo = Tipo::Tok;
    Token tok;                 // Tok; for Grupo/Caso the opening token
    std::vector<Nodo> hijos;   // Grupo: inside the parentheses; Caso: between CASE and END
    QString crudo;             // Crudo: SQLite text already translated; a call: the function
    bool llamada = false;      // Grupo: the arguments of the function named in crudo
    bool reagrupado = false;   // Grupo: made by Arbol to split a long sum, not written
    bool traducido = false;    // Grupo of a query already translated (a derived table)
    Valor valor = Valor::Desconocido;
    QString tipoSql;           // Grupo of a subquery: the type of its one column, where known
};
using Nodos = std::vector<Nodo>;

Nodo Crudo(const QString& texto, Valor valor = Valor::Desconocido);
Nodo Grupo(Nodos hijos, Valor valor = Valor::Desconocido);
Nodo Simbolo(const char* s);
Nodo Cadena(const QString& s);
bool EsTok(const Nodo& n, const char* palabra);
bool EsSim(const Nodo& n, const char* s);

// The tree of tokens [desde, hasta); unbalanced parentheses or CASE, or
// more than 200 levels of them, raise 102. A run of more than 16 terms joined
// by "+" and "-" comes back in balanced groups (see Reagrupa in arbol.cpp).
Nodos Arbol(const std::vector<Token>& t, std::size_t desde, std::size_t hasta);

QString Comillas(const QString& nombre);   // "name"
QString CadenaSql(const QString& s);       // 'text'
// A name without owner or database: dbo.T, [db].dbo.T and db..T all become T.
QStringList SinDueno(const Token& t);
QString NombreSql(const Token& t);
// The last part of a name (table, column); 102 when the node is no name.
QString NombreSimple(const Nodo& n);
QString TextoDe(const Nodo& n);
QString TextoDe(const Nodos& v);

bool EsReservada(const Token& t);
// A value of an expression: a literal, a name, a variable, a group or a call.
bool EsOperando(const Nodo& n);
// Words that begin a statement.
bool IniciaSentencia(const Token& t);
// "GO" alone on its line.
bool EsGo(const std::vector<Token>& t, std::size_t i);
// A bare column reference: a name, not a function call, not a keyword.
bool EsColumna(const Nodos& v, std::size_t desde, std::size_t hasta);

}  // namespace sqlsrv::interno
