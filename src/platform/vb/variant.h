#pragma once
// Variant: VB's Variant for the types the system uses, with VB's
// conversion rules (CStr, CLng, CInt, CDbl, CCur, CBool, CDate).
// Texts are read as numbers with the locale's separators (vb::locale()):
// under es_AR CDbl("1,5") is 1.5 and CDbl("1.500") is 1500, as in VB; use
// vb::Val for texts that carry "." as the decimal point.

#include "platform/vb/moneda.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <concepts>
#include <optional>
#include <type_traits>

namespace vb {

class Variant {
public:
    // Bytes is VB's Byte() array: the value of a binary column. Decimal is
    // VB's Decimal subtype, here a whole number beyond 32 bits held exactly
    // (a bigint column's value, as ADO hands it).
    enum class Tipo { Empty, Null, Boolean, Integer, Long, Double, Currency, Date, String, Bytes, Decimal };

    Variant() = default;  // Empty
    Variant(bool b);
    // Whole numbers: 16-bit types give Integer, the rest Long; a value
    // beyond 32 bits becomes a Decimal, exact (past 64 signed bits, a Double).
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Variant(T n)
    {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= 8) {
            if (n > T(0x7FFFFFFFFFFFFFFF)) {
                tipo_ = Tipo::Double;
                doble_ = double(n);
                return;
            }
        }
        estableceEntero(qint64(n), sizeof(T) <= 2);
    }
    Variant(double d);
    Variant(Moneda m);
    Variant(const QString& s);
    Variant(const char* s);
    Variant(const QDateTime& fechaHora);
    Variant(const QDate& fecha);
    explicit Variant(const QByteArray& bytes);

    static Variant Null();
    // A Date from its VB serial (days since 30/12/1899, time as fraction).
    static Variant Fecha(double serial);

    Tipo tipo() const { return tipo_; }
    bool isNull() const { return tipo_ == Tipo::Null; }
    bool isEmpty() const { return tipo_ == Tipo::Empty; }
    // Boolean, Integer, Long, Double, Currency or Decimal.
    bool esNumerico() const;
    // VB's TypeName: "Empty", "Null", "Boolean", "Integer", "Long", "Double", "Currency", "Date", "String",
    // "Byte()", "Decimal".
    QString nombreTipo() const;
    // The exact whole number of a Boolean (-1/0), Integer, Long or Decimal;
    // empty for any other subtype.
    std::optional<qint64> enteroExacto() const;

    // Conversions; Null raises 94, a text that is no number raises 13,
    // a value out of range raises 6.
    QString toString() const;  // CStr; Booleans as the locale writes them ("Verdadero"/"Falso")
    qint32 toLong() const;     // CLng, ties to even
    qint16 toInt() const;      // CInt, ties to even
    double toDouble() const;   // CDbl
    Moneda toMoneda() const;   // CCur, four decimals, ties to even
    bool toBool() const;       // CBool
    double toDate() const;     // CDate, as a serial
    QDateTime toDateTime() const;
    // The bytes of a Byte() array (Empty gives none, a text its Latin-1
    // bytes); any other value raises 13.
    QByteArray toBytes() const;

private:
    void estableceEntero(qint64 n, bool corto);

    Tipo tipo_ = Tipo::Empty;
    qint64 entero_ = 0;  // Boolean (-1/0), Integer, Long, Decimal
    double doble_ = 0;   // Double, Date
    Moneda moneda_;
    QString texto_;
    QByteArray bytes_;
};

// Comparison as VB's "=" and "<" do for the common cases: numbers (and
// numeric texts against numbers) by value, texts as texts (binary, or
// ignoring case with `texto` true), Empty as 0 or "". Null raises 94.
int Compara(const Variant& a, const Variant& b, bool texto = false);
// a = b, with Null never equal to anything.
bool Iguales(const Variant& a, const Variant& b, bool texto = false);

inline bool operator==(const Variant& a, const Variant& b) { return Iguales(a, b); }

} // namespace vb
