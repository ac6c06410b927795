// sqlsrv_redefine_columna(sql, table, column, definition): the CREATE TABLE
// text `sql` (as SQLite keeps it) of a table named `table`, with the
// definition of `column` replaced by `definition`, every other column and
// constraint where it was. ALTER COLUMN makes the table again from it, so
// that the columns keep their places, as SQL Server keeps them.

#include "interno.h"

#include <algorithm>
#include <cctype>
#include <cstring>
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

// Where the name a column definition starts with ends.
std::size_t FinDeNombre(const std::string& def)
{
    std::size_t i = 0;
    while (i < def.size() && std::isspace(static_cast<unsigned char>(def[i])))
        ++i;
    if (i < def.size() && EsCita(def[i]))
        return FinDeCitado(def, i);
    while (i < def.size() && !std::isspace(static_cast<unsigned char>(def[i])))
        ++i;
    return i;
}

// A column definition's constraints, each with the name CONSTRAINT gives
// it: (its first word in lower case, its text), after the name and type.
std::vector<std::pair<std::string, std::string>> Restricciones(const std::string& def)
{
    // The words, quoted names and parenthesised groups at the outer level.
    struct Pieza {
        std::size_t desde, hasta;
        std::string palabra;  // lower case; empty for a quoted name, a group or a sign
    };
    std::vector<Pieza> piezas;
    for (std::size_t i = 0; i < def.size();) {
        const unsigned char c = static_cast<unsigned char>(def[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (EsCita(def[i])) {
            const std::size_t fin = FinDeCitado(def, i);
            piezas.push_back({i, fin, {}});
            i = fin;
        } else if (def[i] == '(') {
            std::size_t k = i + 1;
            for (int nivel = 1; k < def.size() && nivel > 0;) {
                if (EsCita(def[k])) {
                    k = FinDeCitado(def, k);
                    continue;
                }
                nivel += def[k] == '(' ? 1 : def[k] == ')' ? -1 : 0;
                ++k;
            }
            piezas.push_back({i, k, {}});
            i = k;
        } else if (std::isalnum(c) || def[i] == '_' || def[i] == '$' || c >= 0x80) {
            std::size_t k = i;
            while (k < def.size() && (std::isalnum(static_cast<unsigned char>(def[k])) || def[k] == '_' || def[k] == '$' ||
                                      static_cast<unsigned char>(def[k]) >= 0x80))
                ++k;
            piezas.push_back({i, k, Minusculas(def.substr(i, k - i))});
            i = k;
        } else {
            piezas.push_back({i, i + 1, {}});
            ++i;
        }
    }
    static const char* const kInicios[] = {"constraint", "primary", "not", "null", "unique", "check",
                                           "default", "collate", "references", "generated", "as"};
    const auto inicia = [](const std::string& w) {
        for (const char* i : kInicios)
            if (w == i)
                return true;
        return false;
    };
    std::vector<std::pair<std::string, std::string>> r;
    std::size_t inicio = 0;  // where the current constraint (with its name) starts
    std::string clase;       // the current constraint's; empty within the type
    std::string nombre;      // CONSTRAINT's name, waiting for its constraint
    bool esperaNombre = false, conNombre = false;
    std::size_t valorHasta = 0;  // a DEFAULT's value (NULL, -1) is its own
    const auto cierra = [&](std::size_t hasta) {
        if (!clase.empty())
            r.emplace_back(clase, SinBlancos(def.substr(inicio, hasta - inicio)));
        clase.clear();
    };
    for (std::size_t j = 1; j < piezas.size(); ++j) {
        if (esperaNombre) {
            nombre = def.substr(piezas[j].desde, piezas[j].hasta - piezas[j].desde);
            esperaNombre = false;
            continue;
        }
        const std::string& w = piezas[j].palabra;
        // A key's actions (ON DELETE SET NULL, NOT DEFERRABLE) are its own.
        if (j <= valorHasta || !inicia(w) || (clase.rfind("references", 0) == 0 && (w == "not" || w == "null")))
            continue;
        if (!conNombre) {
            cierra(piezas[j].desde);
            inicio = piezas[j].desde;
        }
        if (w == "constraint") {
            esperaNombre = conNombre = true;
            continue;
        }
        if (w == "default")
            valorHasta = j + 1 < piezas.size() && piezas[j + 1].palabra.empty() && piezas[j + 1].hasta == piezas[j + 1].desde + 1 &&
                                 (def[piezas[j + 1].desde] == '-' || def[piezas[j + 1].desde] == '+')
                             ? j + 2
                             : j + 1;
        clase = w == "not" ? "null" : w;
        if (conNombre)
            clase += " " + nombre;
        conNombre = false;
        nombre.clear();
    }
    cierra(def.size());
    return r;
}

// A constraint a column's type gives it, which a new type gives anew: its
// nullability, collation and length check.
bool DelTipo(const std::string& clase)
{
    const std::string base = clase.substr(0, clase.find(' '));
    const std::string nombre = clase.size() > base.size() ? Minusculas(clase.substr(base.size() + 1)) : std::string();
    return base == "null" || base == "collate" || nombre.rfind("\"len_", 0) == 0 || nombre.rfind("len_", 0) == 0;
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
            // The column's constraints stay with it, as on SQL Server (its
            // key, UNIQUE, CHECK, DEFAULT, foreign key): the new definition
            // gives its type, nullability, collation and length check. An
            // identity is SQLite's INTEGER PRIMARY KEY AUTOINCREMENT, of
            // whatever integer type: it stays as it is.
            const std::vector<std::pair<std::string, std::string>> suyas = Restricciones(p);
            const std::string tipo = Minusculas(SinBlancos(definicion.substr(FinDeNombre(definicion))));
            bool identidad = false;
            for (const auto& [clase, texto] : suyas)
                if (clase.rfind("primary", 0) == 0 && Minusculas(texto).find("autoincrement") != std::string::npos)
                    for (const char* entero : {"int", "integer", "bigint", "smallint", "tinyint"})
                        identidad = identidad || (tipo.rfind(entero, 0) == 0 &&
                                                  (tipo.size() == std::strlen(entero) ||
                                                   !std::isalnum(static_cast<unsigned char>(tipo[std::strlen(entero)]))));
            if (!identidad) {
                std::vector<std::string> dadas;
                for (const auto& [clase, texto] : Restricciones(definicion))
                    if (!DelTipo(clase))
                        dadas.push_back(clase.substr(0, clase.find(' ')));
                std::string nueva = definicion;
                for (const auto& [clase, texto] : suyas)
                    if (!DelTipo(clase) && std::find(dadas.begin(), dadas.end(), clase.substr(0, clase.find(' '))) == dadas.end())
                        nueva += " " + texto;
                p = nueva;
            }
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
