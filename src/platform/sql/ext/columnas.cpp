// sqlsrv_rechaza(class, value): the column triggers' test of a value written
// into a typed column. It fails with SQL Server's number and text ("sqlsrv
// NNN: ...", which the data layer reads back as that native error) when SQL
// Server would refuse the value, and otherwise gives 0. The triggers call it
// instead of spelling each test out in SQL: every connection parses every
// trigger of the schema when it opens, and the spelled-out tests made that
// schema several times larger.
//
// Classes: "fecha" (datetime), "minuto" (smalldatetime), "money", "smallmoney", "decimal:p:s", "int",
// "bigint", "smallint", "tinyint", "bit".

#include "interno.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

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

// A text of four digits alone is a year on SQL Server ('2024' is 1 January
// 2024); its stored form, or nothing for any other text.
std::string AnioSolo(const std::string& t)
{
    const std::string r = SinBlancos(t);
    if (r.size() != 4 || !Digitos(r, 0, 4))
        return {};
    return r + "-01-01 00:00:00";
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

inline constexpr const char* kMinutoFueraDeRango =
    "The conversion of a varchar data type to a smalldatetime data type resulted in an out-of-range value.";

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

int Falla(const char*& texto, const char* cual, int numero)
{
    texto = cual;
    return numero;
}

// SQL Server's number and text when it refuses `v` in a column of `clase`;
// 0 when it takes it, -1 for a class that does not exist.
int Rechazo(const std::string& clase, sqlite3_value* v, const char*& texto)
{
    const int tipo = sqlite3_value_type(v);
    const bool numero = tipo == SQLITE_INTEGER || tipo == SQLITE_FLOAT;
    if (clase == "fecha" || clase == "minuto") {
        // A text written as a date that names a day that does not exist or
        // lies before 1753 is out of range (242); any other text that is no
        // date fails to convert (241), but for a blank one, which is
        // 1 January 1900. A smalldatetime holds 1900 to 6 June 2079 once
        // rounded to its minute.
        const bool minuto = clase == "minuto";
        const char* fueraDeRango = minuto ? kMinutoFueraDeRango : kFechaFueraDeRango;
        if (tipo == SQLITE_TEXT && !SinBlancos(Texto(v)).empty()) {
            const std::string t = Texto(v);
            FechaHora f;
            const std::string anio = AnioSolo(t);
            const std::string leida = !anio.empty() ? anio : LeeFechaHora(t, f) ? TextoFecha(f) : t;
            if (!EsFechaGuardable(leida)) {
                if (!anio.empty() || EsFormaDeFecha(t.data(), t.size()))
                    return Falla(texto, fueraDeRango, 242);
                return Falla(texto, kFechaNoConvertible, 241);
            }
            if (minuto && (!LeeFechaHora(leida, f) || !EnRangoSmalldatetime(AlMinuto(f))))
                return Falla(texto, fueraDeRango, 242);
        }
    } else if (clase == "money" || clase == "smallmoney" || clase.rfind("decimal:", 0) == 0) {
        const bool dinero = clase != "decimal" && clase.rfind("decimal:", 0) != 0;
        long double limite;
        if (dinero) {
            limite = LimiteDinero(clase == "smallmoney");
        } else {
            // decimal(p, s): fewer than p - s whole digits once rounded
            const std::size_t dos = clase.find(':', 8);
            const int precision = std::atoi(clase.substr(8, dos - 8).c_str());
            const int escala = dos == std::string::npos ? 0 : std::atoi(clase.substr(dos + 1).c_str());
            const int enteros = precision - escala > 0 ? precision - escala : 0;
            limite = forma_fija::LeeReal(("1e" + std::to_string(enteros)).c_str(), nullptr) -
                     forma_fija::LeeReal(("5e-" + std::to_string(escala + 1)).c_str(), nullptr);
        }
        // A text left by the column's affinity is no plain number; money
        // reads a currency sign and thousands commas in it ("$1,000.50").
        std::string plano;
        if (tipo == SQLITE_TEXT && !(dinero && LeeDinero(Texto(v), plano)))
            return dinero ? Falla(texto, "Cannot convert a char value to money. The char value has incorrect syntax.", 235)
                          : Falla(texto, "Error converting data type varchar to numeric.", 8114);
        // money and smallmoney reach one unit further below zero than above.
        if (tipo == SQLITE_TEXT && FueraDe(forma_fija::LeeRealLargo(plano.c_str(), nullptr), -(limite + 0.0001L), limite))
            return Falla(texto, "Arithmetic overflow error converting expression to data type money.", 8115);
        if (numero && (dinero ? FueraDe(v, -(limite + 0.0001L), limite) : AbsAlMenos(v, limite)))
            return dinero ? Falla(texto, "Arithmetic overflow error converting expression to data type money.", 8115)
                          : Falla(texto, "Arithmetic overflow error converting numeric to data type numeric.", 8115);
    } else if (clase == "int" || clase == "bigint" || clase == "smallint" || clase == "tinyint") {
        // Whole numbers keep their integer part; a blank text is 0.
        if (tipo == SQLITE_TEXT && !SinBlancos(Texto(v)).empty())
            return Falla(texto, "Conversion failed when converting the varchar value to data type int.", 245);
        if (clase == "bigint") {
            if (tipo == SQLITE_FLOAT && AbsAlMenos(v, 9223372036854775808.0L))
                return Falla(texto, "Arithmetic overflow error converting expression to data type bigint.", 8115);
        } else if (clase == "int") {
            if (numero && FueraDe(v, -2147483649.0L, 2147483648.0L))
                return Falla(texto, "Arithmetic overflow error converting expression to data type int.", 8115);
        } else if (clase == "smallint") {
            if (numero && FueraDe(v, -32769.0L, 32768.0L))
                return Falla(texto, "Arithmetic overflow error for data type smallint.", 220);
        } else if (numero && FueraDe(v, -1.0L, 256.0L)) {
            return Falla(texto, "Arithmetic overflow error for data type tinyint.", 220);
        }
    } else if (clase == "bit") {
        // 'true' and 'false' are 1 and 0.
        if (tipo == SQLITE_TEXT) {
            const std::string t = Minusculas(SinBlancos(Texto(v)));
            if (t != "true" && t != "false")
                return Falla(texto, "Conversion failed when converting the varchar value to data type bit.", 245);
        }
    } else {
        return -1;
    }
    return 0;
}

// A text that reads as a plain number and as no date: a number written into
// a datetime column, which SQL Server reads as days from 1 January 1900. The
// column's text affinity has turned the number into this text already.
bool EsNumeroDeDias(sqlite3_value* v, double& dias)
{
    const int tipo = sqlite3_value_type(v);
    if (tipo == SQLITE_INTEGER || tipo == SQLITE_FLOAT) {
        dias = sqlite3_value_double(v);
        return true;
    }
    if (tipo != SQLITE_TEXT)
        return false;
    const std::string t = Texto(v);
    // Four or six digits alone are a year or yymmdd as texts; a number that
    // short is hardly a day of this era, so the text's reading wins.
    const std::string solo = SinBlancos(t);
    if ((solo.size() == 4 || solo.size() == 6) && Digitos(solo, 0, solo.size()))
        return false;
    bool entero = false;
    FechaHora f;
    return LeeNumero(t, dias, entero) && !EsFormaDeFecha(t.data(), t.size()) && !LeeFechaHora(t, f);
}

std::string FechaDeDias(double dias)
{
    FechaHora f;
    return FechaDesdeDias(dias, f) ? TextoFecha(f) : std::string();
}

// What a datetime column keeps of `v` when it is not `v` itself (see
// sqlsrv_fecha); `dias`: numbers are days from 1900.
bool FechaArreglada(sqlite3_value* v, bool dias, std::string& r)
{
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        if (r = AnioSolo(Texto(v)); !r.empty())
            return true;
    }
    if (FormaGuardadaDeFecha(v, r))
        return sqlite3_value_type(v) != SQLITE_TEXT || r != Texto(v);
    double n = 0;
    if (dias && EsNumeroDeDias(v, n)) {
        r = FechaDeDias(n);
        return true;
    }
    return false;
}

// The class of one typed column in a row check (see sqlsrv_revisa_fila).
struct ClaseColumna {
    enum Tipo { Fecha, Escala, Entero, Bit, Largo, Flotante } tipo;
    std::string rechazo;  // Rechazo's class; empty: none
    bool dias = false;    // a number is days from 1900
    bool minuto = false;  // smalldatetime: whole minutes, 1900 to 2079
    int escala = 0;
    int largo = 0;
    const char* nombre = "";  // float or real, for the message
};

std::vector<ClaseColumna> LeeClases(const std::string& texto)
{
    std::vector<ClaseColumna> r;
    std::size_t i = 0;
    while (i <= texto.size()) {
        std::size_t fin = texto.find(',', i);
        if (fin == std::string::npos)
            fin = texto.size();
        const std::string t = texto.substr(i, fin - i);
        ClaseColumna c{ClaseColumna::Fecha, std::string()};
        if (t == "fecha" || t == "dia" || t == "minuto") {
            c.rechazo = t == "minuto" ? "minuto" : "fecha";
            c.dias = t != "dia";
            c.minuto = t == "minuto";
        } else if (t == "money" || t == "smallmoney") {
            c.tipo = ClaseColumna::Escala;
            c.rechazo = t;
            c.escala = 4;
        } else if (t.rfind("decimal:", 0) == 0) {
            c.tipo = ClaseColumna::Escala;
            c.rechazo = t;
            const std::size_t dos = t.find(':', 8);
            c.escala = dos == std::string::npos ? 0 : std::atoi(t.substr(dos + 1).c_str());
        } else if (t == "int" || t == "bigint" || t == "smallint" || t == "tinyint") {
            c.tipo = ClaseColumna::Entero;
            c.rechazo = t;
        } else if (t == "bit") {
            c.tipo = ClaseColumna::Bit;
            c.rechazo = t;
        } else if (t.rfind("largo:", 0) == 0) {
            c.tipo = ClaseColumna::Largo;
            c.largo = std::atoi(t.substr(6).c_str());
        } else if (t == "float" || t == "real") {
            c.tipo = ClaseColumna::Flotante;
            c.nombre = t == "float" ? "float" : "real";
        } else {
            return {};
        }
        r.push_back(std::move(c));
        i = fin + 1;
    }
    return r;
}

// SQLite's CAST of a real to INTEGER.
std::int64_t EnteroDe(double d)
{
    if (d <= -9223372036854775808.0)
        return INT64_MIN;
    if (d >= 9223372036854775808.0)
        return INT64_MAX;
    return std::int64_t(d);
}

bool EsTextoEnBlanco(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_TEXT && SinBlancos(Texto(v)).empty(); }

// Whether a value that the column takes is stored otherwise; SQL Server's
// refusal in `numero` and `texto` when it does not take it.
bool Necesita(const ClaseColumna& c, sqlite3_value* v, int& numero, const char*& texto)
{
    const int tipo = sqlite3_value_type(v);
    if (tipo == SQLITE_NULL)
        return false;
    if (c.tipo == ClaseColumna::Fecha && c.dias) {
        // A number is read as days before the text checks, which refuse it.
        std::string r;
        double n = 0;
        if (EsNumeroDeDias(v, n)) {
            r = FechaDeDias(n);
            FechaHora f;
            if (!EsFechaGuardable(r) || (c.minuto && (!LeeFechaHora(r, f) || !EnRangoSmalldatetime(AlMinuto(f))))) {
                numero = 8115;
                texto = c.minuto ? "Arithmetic overflow error converting expression to data type smalldatetime."
                                 : "Arithmetic overflow error converting expression to data type datetime.";
                return false;
            }
            return true;
        }
        // A datetime written past its last tick rounds out of its range.
        FechaHora f;
        if (!c.minuto && tipo == SQLITE_TEXT && LeeFechaHora(Texto(v), f) && EnRangoDatetime(f) &&
            !EnRangoDatetime(AlTick(f))) {
            numero = 242;
            texto = kFechaFueraDeRango;
            return false;
        }
    }
    if (!c.rechazo.empty() && (numero = Rechazo(c.rechazo, v, texto)) != 0)
        return false;
    switch (c.tipo) {
    case ClaseColumna::Fecha: {
        std::string r;
        if (FechaArreglada(v, false, r))
            return true;
        // A smalldatetime keeps no seconds, a datetime no milliseconds
        // between its ticks.
        FechaHora f;
        if (tipo != SQLITE_TEXT || !LeeFechaHora(Texto(v), f))
            return false;
        if (c.minuto)
            return f.segundo != 0 || f.milis != 0;
        return c.dias && AlTick(f).milis != f.milis;
    }
    case ClaseColumna::Escala: {
        if (tipo == SQLITE_FLOAT) {
            // The rounded value against the value, as the fix gives it (a
            // whole number is stored as an integer).
            std::int64_t entero = 0;
            double real = 0;
            return ValorConEscala(v, c.escala, entero, real) != SQLITE_FLOAT || real != sqlite3_value_double(v);
        }
        if (tipo == SQLITE_TEXT) {
            double d;
            bool entero;
            std::string dinero;
            return LeeNumero(Texto(v), d, entero) || LeeDinero(Texto(v), dinero);
        }
        return false;
    }
    case ClaseColumna::Entero: return tipo != SQLITE_INTEGER && tipo != SQLITE_BLOB;
    case ClaseColumna::Bit:
        if (tipo == SQLITE_TEXT)
            return true;
        if (tipo == SQLITE_INTEGER)
            return sqlite3_value_int64(v) != 0 && sqlite3_value_int64(v) != 1;
        return tipo == SQLITE_FLOAT && sqlite3_value_double(v) != 0.0 && sqlite3_value_double(v) != 1.0;
    case ClaseColumna::Largo:
        return UnidadesUtf16(PuntosDe(v)) > c.largo;
    case ClaseColumna::Flotante:
        // A text past a float's range ('1e309') reaches here as infinity,
        // made so by the column's affinity.
        if (tipo == SQLITE_FLOAT && !std::isfinite(sqlite3_value_double(v))) {
            numero = 8114;
            texto = c.nombre[0] == 'f' ? "Error converting data type varchar to float." : "Error converting data type varchar to real.";
            return false;
        }
        if (tipo != SQLITE_TEXT)
            return false;
        if (EsTextoEnBlanco(v))
            return true;
        {
            double d;
            bool entero;
            if (LeeNumero(Texto(v), d, entero))
                return true;
        }
        numero = 8114;
        texto = c.nombre[0] == 'f' ? "Error converting data type varchar to float." : "Error converting data type varchar to real.";
        return false;
    }
    return false;
}

// The same value: same storage class and the same bytes.
bool Igual(sqlite3_value* a, sqlite3_value* b)
{
    const int ta = sqlite3_value_type(a);
    if (ta != sqlite3_value_type(b))
        return false;
    switch (ta) {
    case SQLITE_NULL: return true;
    case SQLITE_INTEGER: return sqlite3_value_int64(a) == sqlite3_value_int64(b);
    case SQLITE_FLOAT: {
        const double x = sqlite3_value_double(a), y = sqlite3_value_double(b);
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case SQLITE_TEXT: {
        const unsigned char* x = sqlite3_value_text(a);
        const int nx = sqlite3_value_bytes(a);
        const unsigned char* y = sqlite3_value_text(b);
        return nx == sqlite3_value_bytes(b) && (nx == 0 || std::memcmp(x, y, std::size_t(nx)) == 0);
    }
    default: {
        const void* x = sqlite3_value_blob(a);
        const int nx = sqlite3_value_bytes(a);
        const void* y = sqlite3_value_blob(b);
        return nx == sqlite3_value_bytes(b) && (nx == 0 || std::memcmp(x, y, std::size_t(nx)) == 0);
    }
    }
}

void LiberaClases(void* p) { delete static_cast<std::vector<ClaseColumna>*>(p); }

void RevisaCon(sqlite3_context* ctx, const std::vector<ClaseColumna>& clases, sqlite3_value** argv, bool pares)
{
    bool necesita = false;
    for (std::size_t k = 0; k < clases.size(); ++k) {
        sqlite3_value* v = argv[1 + (pares ? 2 * k : k)];
        if (pares && Igual(v, argv[2 + 2 * k]))
            continue;
        int numero = 0;
        const char* texto = nullptr;
        if (Necesita(clases[k], v, numero, texto))
            necesita = true;
        else if (numero > 0)
            return Rechaza(ctx, numero, texto);
    }
    sqlite3_result_int(ctx, necesita ? 1 : 0);
}

// The row check: argv[0] names each typed column's class, then each column's
// value, or (`pares`) its new and its old value, when only the values that
// changed are checked.
void RevisaFila(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool pares)
{
    if (argc < 1)
        return sqlite3_result_error(ctx, "sqlsrv_revisa_fila: sin clases de columna", -1);
    const std::size_t porColumna = pares ? 2 : 1;
    auto* clases = static_cast<std::vector<ClaseColumna>*>(sqlite3_get_auxdata(ctx, 0));
    std::vector<ClaseColumna> locales;
    if (!clases) {
        locales = LeeClases(Texto(argv[0]));
        if (locales.empty() || locales.size() * porColumna + 1 != std::size_t(argc))
            return sqlite3_result_error(ctx, "sqlsrv_revisa_fila: clases de columna que no corresponden", -1);
        // Kept for the next rows of the statement (the classes are a constant).
        sqlite3_set_auxdata(ctx, 0, new std::vector<ClaseColumna>(locales), LiberaClases);
        return RevisaCon(ctx, locales, argv, pares);
    }
    if (clases->size() * porColumna + 1 != std::size_t(argc))
        return sqlite3_result_error(ctx, "sqlsrv_revisa_fila: clases de columna que no corresponden", -1);
    RevisaCon(ctx, *clases, argv, pares);
}

// A fix's last argument, in an update's trigger, is the old value: a value
// that did not change is left as it is.
bool SinCambio(int argc, sqlite3_value** argv, int conViejo) { return argc == conViejo && Igual(argv[0], argv[argc - 1]); }

}  // namespace

void FnRechaza(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const char* texto = nullptr;
    const int numero = Rechazo(Texto(argv[0]), argv[1], texto);
    if (numero < 0)
        return sqlite3_result_error(ctx, "sqlsrv_rechaza: clase de columna desconocida", -1);
    if (numero > 0)
        return Rechaza(ctx, numero, texto);
    sqlite3_result_int(ctx, 0);
}

void FnRevisaFila(sqlite3_context* ctx, int argc, sqlite3_value** argv) { RevisaFila(ctx, argc, argv, false); }

void FnRevisaCambios(sqlite3_context* ctx, int argc, sqlite3_value** argv) { RevisaFila(ctx, argc, argv, true); }

// sqlsrv_fija_fecha(value[, old]): a datetime column's stored form; a number
// is days from 1900.
void FnFijaFecha(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (SinCambio(argc, argv, 2))
        return sqlite3_result_value(ctx, argv[0]);
    std::string r;
    if (!FechaArreglada(argv[0], true, r)) {
        if (sqlite3_value_type(argv[0]) != SQLITE_TEXT)
            return sqlite3_result_value(ctx, argv[0]);
        r = Texto(argv[0]);
    }
    // Rounded to its ticks of 1/300 s.
    FechaHora f;
    if (LeeFechaHora(r, f)) {
        const FechaHora t = AlTick(f);
        if (t.milis != f.milis || t.segundo != f.segundo)
            r = TextoFecha(t);
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && r == Texto(argv[0]))
        return sqlite3_result_value(ctx, argv[0]);
    DevuelveTexto(ctx, r);
}

// sqlsrv_fija_minuto(value[, old]): a smalldatetime column's stored form,
// rounded to the minute; a number is days from 1900.
void FnFijaMinuto(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (SinCambio(argc, argv, 2))
        return sqlite3_result_value(ctx, argv[0]);
    std::string r;
    if (!FechaArreglada(argv[0], true, r)) {
        if (sqlite3_value_type(argv[0]) != SQLITE_TEXT)
            return sqlite3_result_value(ctx, argv[0]);
        r = Texto(argv[0]);
    }
    FechaHora f;
    if (!LeeFechaHora(r, f))
        return sqlite3_result_value(ctx, argv[0]);
    DevuelveTexto(ctx, TextoFecha(AlMinuto(f)));
}

// sqlsrv_fija_dia(value[, old]): the same for date and time columns, which
// take no number.
void FnFijaDia(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    std::string r;
    if (SinCambio(argc, argv, 2) || !FechaArreglada(argv[0], false, r))
        return sqlite3_result_value(ctx, argv[0]);
    DevuelveTexto(ctx, r);
}

// sqlsrv_fija_escala(value, scale[, old]): see sqlsrv_escala.
void FnFijaEscala(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (SinCambio(argc, argv, 3))
        return sqlite3_result_value(ctx, argv[0]);
    FnEscala(ctx, 2, argv);
}

// sqlsrv_fija_entero(value[, old]): the whole part; a blank text is 0.
void FnFijaEntero(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const int tipo = sqlite3_value_type(argv[0]);
    if (SinCambio(argc, argv, 2) || tipo == SQLITE_INTEGER || tipo == SQLITE_NULL || tipo == SQLITE_BLOB)
        return sqlite3_result_value(ctx, argv[0]);
    if (tipo == SQLITE_FLOAT)
        return sqlite3_result_int64(ctx, EnteroDe(sqlite3_value_double(argv[0])));
    sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));  // as CAST(text AS INTEGER)
}

// sqlsrv_fija_bit(value[, old]): 'true' and 'false' are 1 and 0; any other
// number than 0 is 1.
void FnFijaBit(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const int tipo = sqlite3_value_type(argv[0]);
    if (SinCambio(argc, argv, 2) || tipo == SQLITE_NULL || tipo == SQLITE_BLOB)
        return sqlite3_result_value(ctx, argv[0]);
    if (tipo == SQLITE_TEXT) {
        return sqlite3_result_int(ctx, Minusculas(SinBlancos(Texto(argv[0]))) == "true" ? 1 : 0);
    }
    if (tipo == SQLITE_INTEGER) {
        const std::int64_t i = sqlite3_value_int64(argv[0]);
        if (i == 0 || i == 1)
            return sqlite3_result_value(ctx, argv[0]);
        return sqlite3_result_int(ctx, 1);
    }
    sqlite3_result_int(ctx, sqlite3_value_double(argv[0]) != 0.0 ? 1 : 0);
}

// sqlsrv_fija_texto(value, length[, old]): without the blanks past the
// length, counted as sqlsrv_largo counts it.
void FnFijaTexto(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const int tipo = sqlite3_value_type(argv[0]);
    if (SinCambio(argc, argv, 3) || tipo == SQLITE_NULL)
        return sqlite3_result_value(ctx, argv[0]);
    const std::int64_t largo = sqlite3_value_int64(argv[1]);
    const Puntos p = PuntosDe(argv[0]);
    const std::int64_t unidades = UnidadesUtf16(p);
    if (unidades <= largo)
        return sqlite3_result_value(ctx, argv[0]);
    // What passes the length is blanks, one unit each.
    const std::int64_t queda = std::int64_t(p.size()) - unidades + largo;
    if (tipo == SQLITE_BLOB) {
        const std::int64_t bytes = queda < 0 ? 0 : std::min<std::int64_t>(queda, sqlite3_value_bytes(argv[0]));
        return sqlite3_result_blob(ctx, sqlite3_value_blob(argv[0]), int(bytes), SQLITE_TRANSIENT);
    }
    DevuelveTexto(ctx, Codifica(p, 0, queda < 0 ? 0 : std::size_t(queda)));
}

// sqlsrv_fija_flotante(value[, old]): a numeric text as its number, a blank
// one as 0.
void FnFijaFlotante(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (SinCambio(argc, argv, 2) || sqlite3_value_type(argv[0]) != SQLITE_TEXT)
        return sqlite3_result_value(ctx, argv[0]);
    if (EsTextoEnBlanco(argv[0]))
        return sqlite3_result_int(ctx, 0);
    double d;
    bool entero;
    if (LeeNumero(Texto(argv[0]), d, entero))
        return sqlite3_result_double(ctx, d);
    sqlite3_result_value(ctx, argv[0]);
}

}  // namespace sqlsrv::funciones
