// sqlsrv_redefine_columna(sql, table, column, definition): the CREATE TABLE
// text `sql` (as SQLite keeps it) of a table named `table`, with the
// definition of `column` replaced by `definition`, every other column and
// constraint where it was. ALTER COLUMN makes the table again from it, so
// that the columns keep their places, as SQL Server keeps them.

#include "interno.h"

#include <cctype>
#include <string>
#include <vector>

namespace sqlsrv::funciones {

namespace {

// The end of a quoted name or text that starts at `i` ("..", [..], `..`, '..').
std::size_t FinDeCitado(const std::string& s, std::size_t i)
{
    const char abre = s[i];
    const char cierra = abre == '[' ? ']' : abre;
    for (std::size_t k = i + 1; k < s.size(); ++k) {
        if (s[k] != cierra)
            continue;
        if (cierra != ']' && k + 1 < s.size() && s[k + 1] == cierra) {
            ++k;
            continue;
        }
        return k + 1;
    }
    return s.size();
}

bool EsCita(char c) { return c == '"' || c == '[' || c == '`' || c == '\''; }

// Without blanks or line ends around it.
std::string SinBlancos(const std::string& s)
{
    std::size_t i = 0, j = s.size();
    while (i < j && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    while (j > i && std::isspace(static_cast<unsigned char>(s[j - 1])))
        --j;
    return s.substr(i, j - i);
}

// The name a column definition starts with, unquoted; empty for a table
// constraint (CONSTRAINT, PRIMARY KEY, UNIQUE, CHECK, FOREIGN KEY).
std::string NombreDeColumna(const std::string& def)
{
    std::size_t i = 0;
    while (i < def.size() && std::isspace(static_cast<unsigned char>(def[i])))
        ++i;
    if (i >= def.size())
        return {};
    if (EsCita(def[i])) {
        const std::size_t fin = FinDeCitado(def, i);
        std::string nombre;
        const char cierra = def[i] == '[' ? ']' : def[i];
        for (std::size_t k = i + 1; k + 1 < fin; ++k) {
            nombre += def[k];
            if (def[k] == cierra && cierra != ']')
                ++k;  // a doubled quote
        }
        return nombre;
    }
    std::size_t fin = i;
    while (fin < def.size() && (std::isalnum(static_cast<unsigned char>(def[fin])) || def[fin] == '_' || def[fin] == '$' ||
                                static_cast<unsigned char>(def[fin]) >= 0x80))
        ++fin;
    const std::string palabra = def.substr(i, fin - i);
    const std::string m = Minusculas(palabra);
    if (m == "constraint" || m == "primary" || m == "unique" || m == "check" || m == "foreign")
        return {};
    return palabra;
}

// ASCII letters in either case are one, as SQLite tells names apart.
bool MismoNombre(const std::string& a, const std::string& b) { return Minusculas(a) == Minusculas(b); }

std::string Citado(const std::string& nombre)
{
    std::string r = "\"";
    for (const char c : nombre) {
        r += c;
        if (c == '"')
            r += '"';
    }
    return r + '"';
}

}  // namespace

}  // namespace sqlsrv::funciones

namespace sqlsrv {

bool LeeDefinicionDeTabla(const std::string& sql, DefinicionDeTabla& d)
{
    using namespace funciones;
    // The list of columns and constraints: from the first parenthesis after
    // the table's name to the one that closes it.
    std::size_t i = 0, abre = std::string::npos;
    while (i < sql.size()) {
        if (EsCita(sql[i])) {
            i = FinDeCitado(sql, i);
        } else if (sql[i] == '(') {
            abre = i;
            break;
        } else {
            ++i;
        }
    }
    if (abre == std::string::npos)
        return false;
    d.partes.clear();
    std::string parte;
    int nivel = 0;
    for (i = abre + 1; i < sql.size();) {
        const char c = sql[i];
        if (EsCita(c)) {
            const std::size_t fin = FinDeCitado(sql, i);
            parte += sql.substr(i, fin - i);
            i = fin;
            continue;
        }
        if (c == '(') {
            ++nivel;
        } else if (c == ')') {
            if (nivel == 0) {
                d.partes.push_back(SinBlancos(parte));
                d.cabeza = sql.substr(0, abre);
                d.cola = sql.substr(i + 1);
                return true;
            }
            --nivel;
        } else if (c == ',' && nivel == 0) {
            d.partes.push_back(SinBlancos(parte));
            parte.clear();
            ++i;
            continue;
        }
        parte += c;
        ++i;
    }
    return false;
}

std::string ColumnaDefinida(const std::string& parte) { return funciones::NombreDeColumna(parte); }

std::string TextoDeTabla(const std::string& tabla, const std::vector<std::string>& partes, const std::string& cola)
{
    std::string r = "CREATE TABLE " + funciones::Citado(tabla) + " (";
    for (std::size_t k = 0; k < partes.size(); ++k)
        r += (k ? ", " : "") + partes[k];
    return r + ")" + cola;
}

}  // namespace sqlsrv

namespace sqlsrv::funciones {

void FnRedefineColumna(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (AlgunoNulo(4, argv))
        return sqlite3_result_null(ctx);
    const std::string sql = Texto(argv[0]), tabla = Texto(argv[1]), columna = Texto(argv[2]), definicion = Texto(argv[3]);
    DefinicionDeTabla d;
    if (!LeeDefinicionDeTabla(sql, d))
        return sqlite3_result_error(ctx, "sqlsrv_redefine_columna: no es la definición de una tabla", -1);
    bool hallada = false;
    for (std::string& p : d.partes) {
        if (!hallada && MismoNombre(NombreDeColumna(p), columna)) {
            p = definicion;
            hallada = true;
        }
    }
    if (!hallada)
        return sqlite3_result_error(ctx,
                                    ("sqlsrv 4924: ALTER TABLE ALTER COLUMN failed because column '" + columna +
                                     "' does not exist in table '" + tabla + "'.")
                                        .c_str(),
                                    -1);
    DevuelveTexto(ctx, TextoDeTabla(tabla, d.partes, d.cola));
}

}  // namespace sqlsrv::funciones
