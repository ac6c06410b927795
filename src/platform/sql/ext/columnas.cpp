// sqlsrv_rechaza(class, value): the column triggers' test of a value written
// into a typed column. It fails with SQL Server's number and text ("sqlsrv
// NNN: ...", which the data layer reads back as that native error) when SQL
// Server would refuse the value, and otherwise gives 0. The triggers call it
// instead of spelling each test out in SQL: every connection parses every
// trigger of the schema when it opens, and the spelled-out tests made that
// schema several times larger.
//
// Classes: "fecha" (datetime), "money", "smallmoney", "decimal:p:s", "int",
// "bigint", "smallint", "tinyint", "bit".

#include "interno.h"

#include <cstdlib>
#include <cstring>

namespace sqlsrv::funciones {

namespace {

// Trimmed of blanks only, as SQLite's trim() does.
std::string SinBlancos(const std::string& s)
{
    std::size_t i = 0, j = s.size();
    while (i < j && s[i] == ' ')
        ++i;
    while (j > i && s[j - 1] == ' ')
        --j;
    return s.substr(i, j - i);
}

bool Digitos(const std::string& s, std::size_t desde, std::size_t cuantos)
{
    for (std::size_t k = desde; k < desde + cuantos; ++k)
        if (s[k] < '0' || s[k] > '9')
            return false;
    return true;
}

// The stored form of a date that exists from 1753 on: "yyyy-mm-dd hh:mm:ss"
// and anything after, with a day its month has and a time a day has.
bool EsFechaGuardable(const std::string& f)
{
    if (f.size() < 19 || !Digitos(f, 0, 4) || f[4] != '-' || !Digitos(f, 5, 2) || f[7] != '-' || !Digitos(f, 8, 2) ||
        f[10] != ' ' || !Digitos(f, 11, 2) || f[13] != ':' || !Digitos(f, 14, 2) || f[16] != ':' || !Digitos(f, 17, 2))
        return false;
    const int anio = std::atoi(f.substr(0, 4).c_str()), mes = std::atoi(f.substr(5, 2).c_str()),
              dia = std::atoi(f.substr(8, 2).c_str());
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (anio < 1753 || mes < 1 || mes > 12 || dia < 1)
        return false;
    // and a time of the day: "24:00:00" is none
    if (std::atoi(f.substr(11, 2).c_str()) > 23 || std::atoi(f.substr(14, 2).c_str()) > 59 ||
        std::atoi(f.substr(17, 2).c_str()) > 59)
        return false;
    const bool bisiesto = (anio % 4 == 0 && anio % 100 != 0) || anio % 400 == 0;
    return dia <= dias[mes - 1] + (mes == 2 && bisiesto ? 1 : 0);
}

// A number's value, exactly for integers as SQLite compares them.
long double Valor(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_INTEGER ? (long double)sqlite3_value_int64(v)
                                                    : (long double)sqlite3_value_double(v);
}

// |value| against a limit.
bool AbsAlMenos(sqlite3_value* v, long double limite)
{
    const long double x = Valor(v);
    return (x < 0 ? -x : x) >= limite;
}

bool FueraDe(long double x, long double menorQue, long double mayorQue) { return x <= menorQue || x >= mayorQue; }

bool FueraDe(sqlite3_value* v, long double menorQue, long double mayorQue) { return FueraDe(Valor(v), menorQue, mayorQue); }

void Rechaza(sqlite3_context* ctx, int numero, const char* texto)
{
    const std::string m = "sqlsrv " + std::to_string(numero) + ": " + texto;
    sqlite3_result_error(ctx, m.c_str(), -1);
}

}  // namespace

void FnRechaza(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const std::string clase = Texto(argv[0]);
    sqlite3_value* v = argv[1];
    const int tipo = sqlite3_value_type(v);
    const bool numero = tipo == SQLITE_INTEGER || tipo == SQLITE_FLOAT;
    if (clase == "fecha") {
        // A text written as a date that names a day that does not exist or
        // lies before 1753 is out of range (242); any other text that is no
        // date fails to convert (241), but for a blank one, which is
        // 1 January 1900.
        if (tipo == SQLITE_TEXT && !SinBlancos(Texto(v)).empty()) {
            const std::string t = Texto(v);
            FechaHora f;
            if (!EsFechaGuardable(LeeFechaHora(t, f) ? TextoFecha(f) : t)) {
                if (EsFormaDeFecha(t.data(), t.size()))
                    return Rechaza(ctx, 242, kFechaFueraDeRango);
                return Rechaza(ctx, 241, kFechaNoConvertible);
            }
        }
    } else if (clase == "money" || clase == "smallmoney" || clase.rfind("decimal:", 0) == 0) {
        const bool dinero = clase != "decimal" && clase.rfind("decimal:", 0) != 0;
        long double limite;
        if (clase == "money") {
            limite = std::strtod("922337203685477.58075", nullptr);
        } else if (clase == "smallmoney") {
            limite = std::strtod("214748.36475", nullptr);
        } else {
            // decimal(p, s): fewer than p - s whole digits once rounded
            const std::size_t dos = clase.find(':', 8);
            const int precision = std::atoi(clase.substr(8, dos - 8).c_str());
            const int escala = dos == std::string::npos ? 0 : std::atoi(clase.substr(dos + 1).c_str());
            const int enteros = precision - escala > 0 ? precision - escala : 0;
            limite = std::strtod(("1e" + std::to_string(enteros)).c_str(), nullptr) -
                     std::strtod(("5e-" + std::to_string(escala + 1)).c_str(), nullptr);
        }
        // A text left by the column's affinity is no plain number; money
        // reads a currency sign and thousands commas in it ("$1,000.50").
        std::string plano;
        if (tipo == SQLITE_TEXT && !(dinero && LeeDinero(Texto(v), plano)))
            return dinero ? Rechaza(ctx, 235, "Cannot convert a char value to money. The char value has incorrect syntax.")
                          : Rechaza(ctx, 8114, "Error converting data type varchar to numeric.");
        // money and smallmoney reach one unit further below zero than above.
        if (tipo == SQLITE_TEXT && FueraDe(std::strtold(plano.c_str(), nullptr), -(limite + 0.0001L), limite))
            return Rechaza(ctx, 8115, "Arithmetic overflow error converting expression to data type money.");
        if (numero && (dinero ? FueraDe(v, -(limite + 0.0001L), limite) : AbsAlMenos(v, limite)))
            return dinero ? Rechaza(ctx, 8115, "Arithmetic overflow error converting expression to data type money.")
                          : Rechaza(ctx, 8115, "Arithmetic overflow error converting numeric to data type numeric.");
    } else if (clase == "int" || clase == "bigint" || clase == "smallint" || clase == "tinyint") {
        // Whole numbers keep their integer part; a blank text is 0.
        if (tipo == SQLITE_TEXT && !SinBlancos(Texto(v)).empty())
            return Rechaza(ctx, 245, "Conversion failed when converting the varchar value to data type int.");
        if (clase == "bigint") {
            if (tipo == SQLITE_FLOAT && AbsAlMenos(v, 9223372036854775808.0L))
                return Rechaza(ctx, 8115, "Arithmetic overflow error converting expression to data type bigint.");
        } else if (clase == "int") {
            if (numero && FueraDe(v, -2147483649.0L, 2147483648.0L))
                return Rechaza(ctx, 8115, "Arithmetic overflow error converting expression to data type int.");
        } else if (clase == "smallint") {
            if (numero && FueraDe(v, -32769.0L, 32768.0L))
                return Rechaza(ctx, 220, "Arithmetic overflow error for data type smallint.");
        } else if (numero && FueraDe(v, -1.0L, 256.0L)) {
            return Rechaza(ctx, 220, "Arithmetic overflow error for data type tinyint.");
        }
    } else if (clase == "bit") {
        // 'true' and 'false' are 1 and 0.
        if (tipo == SQLITE_TEXT) {
            std::string t = SinBlancos(Texto(v));
            for (char& c : t)
                if (c >= 'a' && c <= 'z')
                    c = char(c - 'a' + 'A');
            if (t != "TRUE" && t != "FALSE")
                return Rechaza(ctx, 245, "Conversion failed when converting the varchar value to data type bit.");
        }
    } else {
        return sqlite3_result_error(ctx, "sqlsrv_rechaza: clase de columna desconocida", -1);
    }
    sqlite3_result_int(ctx, 0);
}

}  // namespace sqlsrv::funciones
