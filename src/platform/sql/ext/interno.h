#pragma once
// What the files of the SQL Server functions share: the SQLite API (through
// the extension's routine table when built as the loadable extension), text
// and value helpers, date arithmetic, and the functions that registration lists.

#ifdef REPARTO_SQLSRV_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif

#include "funciones_sqlsrv.h"

// Numbers as text in one fixed form, whatever the process's locale.
#include "../../vb/forma_fija.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sqlsrv::funciones {

// ---- texts (textos.cpp)
using Puntos = std::vector<std::uint32_t>;
std::uint32_t Siguiente(const unsigned char*& p, const unsigned char* fin);
Puntos Decodifica(const unsigned char* s, std::size_t n);
void Codifica(std::uint32_t c, std::string& r);
std::string Codifica(const Puntos& p, std::size_t desde = 0, std::size_t hasta = std::string::npos);
std::uint32_t Minuscula(std::uint32_t c);
std::uint32_t Mayuscula(std::uint32_t c);
std::size_t SinBlancosFinales(const unsigned char* s, std::size_t n);
std::string Texto(sqlite3_value* v);
Puntos PuntosDe(sqlite3_value* v);
std::int64_t UnidadesUtf16(const Puntos& p);
bool AlgunoNulo(int argc, sqlite3_value** argv);
void DevuelveTexto(sqlite3_context* ctx, const std::string& s);
std::string Recortado(const std::string& s);
std::string Minusculas(std::string s);

// ---- collation (funciones_sqlsrv.cpp)
int CollationSqlsrv(void*, int na, const void* a, int nb, const void* b);

// ---- dates (fechas.cpp)
constexpr std::int64_t kMsDia = 86400000;
std::int64_t AMilis(const FechaHora& f);
FechaHora DesdeMilis(std::int64_t ms);
bool FechaDe(sqlite3_value* v, FechaHora& f);
// A number of days from 1 January 1900 as a date; false past the dates.
bool FechaDesdeDias(double dias, FechaHora& f);
// The stored form of a value written into a date column (see sqlsrv_fecha):
// a text read as a date, a blank one as 1 January 1900, an integer of eight
// digits as yyyymmdd; false for any other value.
bool FormaGuardadaDeFecha(sqlite3_value* v, std::string& r);
// SQL Server's failure for a value that does not convert to a date: 242 for
// a text written as a date that does not exist, 241 for any other.
inline constexpr const char* kFechaNoConvertible = "Conversion failed when converting date and/or time from character string.";
inline constexpr const char* kFechaFueraDeRango =
    "The conversion of a varchar data type to a datetime data type resulted in an out-of-range value.";
void ErrorConversionFecha(sqlite3_context* ctx, sqlite3_value* v);
// The range of datetime (1753 to 9999) and of smalldatetime (1900 to
// 6 June 2079); a date rounded to smalldatetime's whole minute.
bool EnRangoDatetime(const FechaHora& f);
bool EnRangoSmalldatetime(const FechaHora& f);
FechaHora AlMinuto(FechaHora f);
// A datetime's value: rounded to its ticks of 1/300 s.
FechaHora AlTick(FechaHora f);
// SQL Server's error for a value past a date type's range: 242 for a text,
// 8115 for any other value.
void ErrorFueraDeRango(sqlite3_context* ctx, sqlite3_value* v, const char* tipo);
std::string FormateaFecha(const FechaHora& f, int estilo, bool& valido);
bool LeeFechaConEstilo(const std::string& s, int estilo, FechaHora& f);
int CollationFecha(void*, int na, const void* a, int nb, const void* b);

// ---- numbers (numeros.cpp)
bool LeeNumero(const std::string& s, double& d, bool& entero);
// A number written in digits, with a sign, a point and an exponent where it
// has them, as digitos * 10^exponente (digitos without leading zeros, empty
// for zero); false when the text is no such number.
bool LeeCifras(const std::string& t, bool& negativo, std::string& digitos, long& exponente);
// A number's text written with an exponent ("1e2"), which only float and
// real read.
bool ConExponente(const std::string& s);
// A text read as SQL Server reads it into money: blanks around it, a currency
// sign before or after its sign, commas among the whole digits ("$1,000.50",
// "-$3"); a blank text or one without digits is 0. `numero` gets the plain
// number ("1000.50", "-3"); false when the text is no money.
bool LeeDinero(const std::string& s, std::string& numero);
// The greatest value money (or smallmoney, `pequeno`) takes once rounded to
// four decimals; both reach one unit further below zero.
long double LimiteDinero(bool pequeno);
// SQL Server's 8115 when `x` is past the range of money or smallmoney
// (`tipo`) once rounded to four decimals; false when it is within.
bool DineroDesborda(sqlite3_context* ctx, const std::string& tipo, long double x);
// The shortest text that reads back as x, always with an exponent
// ("7.10440968606314e+19"): a double nearest to a decimal of at most 15
// significant digits gives those digits ("inf" and "nan" for those).
std::string TextoMasCorto(double x);
double Redondea(double x, int decimales, bool trunca);
void ResultadoEntero(sqlite3_context* ctx, double d);
void ErrorConversion(sqlite3_context* ctx, const std::string& valor, const char* tipo);

// ---- money and decimal at their scale (exactos.cpp)
// raw / 10^escala as SQLite's number: an integer when whole, else the
// double nearest to the decimal value.
void DevuelveEscalado(sqlite3_context* ctx, std::int64_t raw, int escala);
// A number (or a numeric text) times 10^escala, rounded half away from zero
// on its decimal text; false when it is no number or does not fit 64 bits.
bool Escalado(sqlite3_value* v, int escala, std::int64_t& raw);
// The double nearest to `x` rounded to `escala` decimals on its decimal
// text, at any size (where Escalado's 64 bits do not reach).
double RedondeadoEnTexto(double x, int escala);
// The shortest digits that read back as the finite x, written without an
// exponent, rounded half away from zero to at most `escala` decimals (fewer
// where it has fewer); empty when x has no such text.
std::string TextoRedondeado(double x, int escala);
void DevuelveConEscala(sqlite3_context* ctx, sqlite3_value* v, int escala);
// What DevuelveConEscala gives for a number, as a value: SQLITE_INTEGER in
// `i` or SQLITE_FLOAT in `r`; 0 when v is no number.
int ValorConEscala(sqlite3_value* v, int escala, std::int64_t& i, double& r);
// The whole digits a decimal type ("decimal(p,s)") holds at `escala`: p - s
// (38 - s when the text names no precision).
long EnterasDeTipo(const std::string& tipo, int escala);
void DevuelveConEscala(sqlite3_context* ctx, const std::string& numero, int escala);

// ---- decimal values worked on their digits (decimales.cpp)
// cifras * 10^exponente; cifras without leading zeros, empty for zero.
struct Decimal {
    bool negativo = false;
    std::string cifras;
    long exponente = 0;
};
// A number written in digits, with a point and an exponent where it has them.
bool LeeDecimal(const std::string& t, Decimal& d);
// The decimal value a SQLite number stands for: an integer's digits, the
// shortest text that reads back as a double; a numeric text as written.
bool DecimalDe(sqlite3_value* v, Decimal& d);
Decimal SumaDecimal(const Decimal& a, Decimal b, bool resta);
Decimal ProductoDecimal(const Decimal& a, const Decimal& b);
// d at `escala` decimals: rounded half away from zero, or cut toward zero.
void RedondeaDecimal(Decimal& d, int escala, bool trunca = false);
// The whole digits of d.
long EnterasDecimal(const Decimal& d);
// "-123e-4".
std::string TextoDecimal(const Decimal& d);
enum class Cuenta { Hecha, Desborda, PorCero, Larga };
// a / b cut toward zero at `escala` decimals; Desborda when the quotient has
// more than `enteras` whole digits, Larga when the digits to work pass what
// any type holds by far.
Cuenta CocienteDecimal(const Decimal& a, const Decimal& b, int escala, long enteras, Decimal& q);
// a % b, with a's sign.
Cuenta RestoDecimal(const Decimal& a, const Decimal& b, Decimal& r);
// d as SQLite's number: an integer when `entero` allows, d is whole and
// within 64 bits; else the double nearest to it.
void DevuelveDecimal(sqlite3_context* ctx, const Decimal& d, bool entero);
// The same as a value: SQLITE_INTEGER in `i` or SQLITE_FLOAT in `r`.
int NumeroDeDecimal(const Decimal& d, bool entero, std::int64_t& i, double& r);

// ---- the functions registered
using FuncionSqlite = void (*)(sqlite3_context*, int, sqlite3_value**);
void FnGetDate(sqlite3_context*, int, sqlite3_value**);
void FnDateAdd(sqlite3_context*, int, sqlite3_value**);
void FnDateDiff(sqlite3_context*, int, sqlite3_value**);
void FnDatePart(sqlite3_context*, int, sqlite3_value**);
void FnSoloFecha(sqlite3_context*, int, sqlite3_value**);
void FnFecha(sqlite3_context*, int, sqlite3_value**);
void FnLen(sqlite3_context*, int, sqlite3_value**);
void FnCharIndex(sqlite3_context*, int, sqlite3_value**);
void FnLeft(sqlite3_context*, int, sqlite3_value**);
void FnRight(sqlite3_context*, int, sqlite3_value**);
void FnSubstring(sqlite3_context*, int, sqlite3_value**);
void FnReplicate(sqlite3_context*, int, sqlite3_value**);
void FnMayusculas(sqlite3_context*, int, sqlite3_value**);
void FnMinusculas(sqlite3_context*, int, sqlite3_value**);
void FnReplace(sqlite3_context*, int, sqlite3_value**);
void FnLike(sqlite3_context*, int, sqlite3_value**);
void FnRound(sqlite3_context*, int, sqlite3_value**);
void FnRedondeo(sqlite3_context*, int, sqlite3_value**);
void FnDeFlotante(sqlite3_context*, int, sqlite3_value**);
void FnCeiling(sqlite3_context*, int, sqlite3_value**);
void FnFloor(sqlite3_context*, int, sqlite3_value**);
void FnStr(sqlite3_context*, int, sqlite3_value**);
void FnIsNumeric(sqlite3_context*, int, sqlite3_value**);
void FnNumero(sqlite3_context*, int, sqlite3_value**);
void FnSigno(sqlite3_context*, int, sqlite3_value**);
void FnTextoNumero(sqlite3_context*, int, sqlite3_value**);
void FnDataLength(sqlite3_context*, int, sqlite3_value**);
void FnIsDate(sqlite3_context*, int, sqlite3_value**);
void FnFormaFecha(sqlite3_context*, int, sqlite3_value**);
void FnLargoSqlsrv(sqlite3_context*, int, sqlite3_value**);
void FnNewId(sqlite3_context*, int, sqlite3_value**);
void FnPlus(sqlite3_context*, int, sqlite3_value**);
void FnMinus(sqlite3_context*, int, sqlite3_value**);
void FnConvert(sqlite3_context*, int, sqlite3_value**);
void FnEntero(sqlite3_context*, int, sqlite3_value**);
void FnAbsEntero(sqlite3_context*, int, sqlite3_value**);
void FnFijaMinuto(sqlite3_context*, int, sqlite3_value**);
void FnEscala(sqlite3_context*, int, sqlite3_value**);
void FnDivisor(sqlite3_context*, int, sqlite3_value**);
void FnDivision(sqlite3_context*, int, sqlite3_value**);
void FnExacto(sqlite3_context*, int, sqlite3_value**);
void FnSumaExacta(sqlite3_context*, int, sqlite3_value**);
void FnRestaExacta(sqlite3_context*, int, sqlite3_value**);
void FnProductoExacto(sqlite3_context*, int, sqlite3_value**);
void FnModulo(sqlite3_context*, int, sqlite3_value**);
void FnDias(sqlite3_context*, int, sqlite3_value**);
void FnRedefineColumna(sqlite3_context*, int, sqlite3_value**);
void FnParametro(sqlite3_context*, int, sqlite3_value**);
void FnDesborda(sqlite3_context*, int, sqlite3_value**);
void FnRechaza(sqlite3_context*, int, sqlite3_value**);
void FnRevisaFila(sqlite3_context*, int, sqlite3_value**);
void FnRevisaCambios(sqlite3_context*, int, sqlite3_value**);
void FnFijaFecha(sqlite3_context*, int, sqlite3_value**);
void FnFijaDia(sqlite3_context*, int, sqlite3_value**);
void FnFijaEscala(sqlite3_context*, int, sqlite3_value**);
void FnFijaEntero(sqlite3_context*, int, sqlite3_value**);
void FnFijaBit(sqlite3_context*, int, sqlite3_value**);
void FnFijaTexto(sqlite3_context*, int, sqlite3_value**);
void FnFijaFlotante(sqlite3_context*, int, sqlite3_value**);
void FnSumaDineroPaso(sqlite3_context*, int, sqlite3_value**);
void FnSumaDineroFin(sqlite3_context*);
void FnSumaDineroQuita(sqlite3_context*, int, sqlite3_value**);
void FnPromedioDineroFin(sqlite3_context*);
// sqlsrv_suma_decimal_N and sqlsrv_promedio_decimal_N (N, the scale, as the
// function's user data).
void FnSumaDecimalPaso(sqlite3_context*, int, sqlite3_value**);
void FnSumaDecimalQuita(sqlite3_context*, int, sqlite3_value**);
void FnSumaDecimalValor(sqlite3_context*);
void FnSumaDecimalFin(sqlite3_context*);
void FnPromedioDecimalValor(sqlite3_context*);
void FnPromedioDecimalFin(sqlite3_context*);

}  // namespace sqlsrv::funciones
