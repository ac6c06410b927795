/*
 * Turns values into texts and back for the windows: amounts, yes/no answers, minutes, an hours box
 * and configured paths. For an amount, FmtMoneda settles the number of decimals, ValorMoneda
 * parses the text into a four-decimal currency value and Numero rounds and writes it. The routines
 * that write hours and minutes end in Numero as well, so rounding and zero padding follow one
 * rule. The two settings come through the functions held by fuentesFormatos(), called at each use
 * and not cached here. The hours box is worked on as a plain CajaTexto; the QLineEdit version
 * copies its state in and out.
 */
#include "common/formatos.h"

#include "data/tratamiento_errores.h"
#include "platform/errors/rutina.h"
#include "platform/files/archivos.h"
#include "platform/vb/conversion.h"
#include "platform/vb/decimal.h"
#include "platform/vb/error.h"
#include "platform/vb/fechas.h"
#include "platform/vb/locale.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion_precargada.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <cmath>

namespace {

// An amount text as a currency value (four decimals, ties to even). The
// grids hand amounts in both forms, so the last of "." and "," is the
// decimal point when both appear; a lone separator that repeats groups
// thousands; a single one is the decimal point.
vb::Moneda ValorMoneda(const QString& importe)
{
    QString t = importe;
    // The symbol and the blanks go before the emptiness test, so a currency symbol on its own
    // counts as an empty text and gives zero, not an error.
    t.remove(vb::locale().simboloMoneda);
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    if (t.isEmpty())
        return vb::Moneda();
    const qsizetype punto = t.lastIndexOf(QLatin1Char('.'));
    const qsizetype coma = t.lastIndexOf(QLatin1Char(','));
    QChar decimal = QLatin1Char('.');
    // "1.234,56" has its comma last, so the dot goes and 1234,56 is left. "1.234.567" repeats its
    // only separator and becomes 1234567. "1.234" has a single one and reads as 1.234, not as
    // 1234.
    if (punto >= 0 && coma >= 0)
        decimal = punto > coma ? QLatin1Char('.') : QLatin1Char(',');
    else if (coma >= 0)
        decimal = t.count(QLatin1Char(',')) == 1 ? QLatin1Char(',') : QChar();
    else if (punto >= 0)
        decimal = t.count(QLatin1Char('.')) == 1 ? QLatin1Char('.') : QChar();
    const QChar miles = decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    if (decimal.isNull())
        t.remove(punto >= 0 ? QLatin1Char('.') : QLatin1Char(','));
    else
        t.remove(miles);

    static const QRegularExpression numero(QStringLiteral("^([+-]?)(\\d*)(?:[.,](\\d*))?$"));
    const auto m = numero.match(t);
    // The pattern also matches a bare sign or a bare separator, hence the second test; ".5" and
    // "5." pass with one group filled.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        vb::Raise(vb::errores::TiposNoCoinciden);
    // Digits and scale carry the value without a double in between: "1234,56" is 123456 with scale
    // 2, and 12345600 as the raw value at four decimals.
    vb::Decimal d;
    d.negativo = m.captured(1) == QLatin1String("-");
    d.digitos = m.captured(2) + m.captured(3);
    d.escala = static_cast<int>(m.captured(3).size());
    d.normaliza();
    const auto raw = d.aEscalado(4, true);
    if (!raw)
        vb::Raise(vb::errores::Desbordamiento);
    return vb::Moneda::fromRaw(*raw);
}

// Digits of a whole part grouped by three with the locale's separator.
QString ConMiles(const QString& entera)
{
    QString r;
    const qsizetype n = entera.size();
    for (qsizetype i = 0; i < n; ++i) {
        // "1234567" gets separators before positions 1 and 4; the i > 0 test keeps one from
        // leading "123456".
        if (i > 0 && (n - i) % 3 == 0)
            r += vb::locale().separadorMiles;
        r += entera[i];
    }
    return r;
}

// A number rounded (ties to even) to `decimales`, at least `minEntera`
// whole digits ("0" pads), the given decimal sign, a leading "-" when the
// rounded value is not zero.
QString Numero(const vb::Decimal& valor, int decimales, int minEntera, bool miles, QChar decimal)
{
    QString entera, fraccion;
    valor.partes(decimales, true, &entera, &fraccion);
    // With minEntera 0 a zero whole part is dropped, so a half at two decimals is written ".50".
    if (entera == QLatin1String("0") && minEntera == 0)
        entera.clear();
    if (entera.size() < minEntera)
        entera = QString(minEntera - entera.size(), QLatin1Char('0')) + entera;
    // The sign is judged on the rounded value: -0.004 at two decimals gives "0.00". It is put on
    // after the padding, so it takes none of the minEntera digits.
    const bool negativo = valor.negativo && !valor.redondeado(decimales, true).esCero();
    QString r = negativo ? QStringLiteral("-") : QString();
    r += miles ? ConMiles(entera) : entera;
    if (decimales > 0)
        r += decimal + fraccion;
    return r;
}

// Turns a decimals code into a count. kSinFormato has to be dealt with by the caller first, as
// here it would raise like an unknown code.
int DecimalesDeCodigo(int codigo)
{
    const int regionales = vb::locale().digitosMoneda;
    if (codigo == kSinDecimales)
        return 0;
    if (codigo == kDecimalesConfig) {
        const auto& fuente = fuentesFormatos().cantidadDecimales;
        const int configurados =
            static_cast<int>(vb::EnteroDeAjuste(fuente ? fuente() : QString(), kRangoCantidadDecimales));
        // A configured 0 falls back to the regional digits, like an unset value; whole amounts are
        // asked for with kSinDecimales.
        return configurados > 0 ? configurados : regionales;
    }
    if (codigo == kDecimalesLocale)
        return regionales;
    if (codigo > 0)
        return codigo;
    vb::Raise(vb::errores::LlamadaNoValida);
}

// Hours and minutes of "h:mm", or of a lone number of hours.
double Divide(const QString& hora)
{
    const qsizetype dosPuntos = hora.indexOf(QLatin1Char(':'));
    if (dosPuntos < 0)
        return vb::Val(hora) * 60;
    return vb::Val(hora.left(dosPuntos)) * 60 + vb::Val(hora.mid(dosPuntos + 1));
}

bool EsAbsoluta(const QString& ruta)
{
    return ruta.startsWith(QLatin1String("\\\\")) || ruta.startsWith(QLatin1Char('/'))
           || (ruta.size() >= 2 && ruta[1] == QLatin1Char(':'));
}

// One trailing separator, in the style the path already uses.
QString AgregaBarra(const QString& ruta)
{
    if (ruta.endsWith(QLatin1Char('\\')) || ruta.endsWith(QLatin1Char('/')))
        return ruta;
    // A path without any separator, or with both kinds, gets "/".
    const bool windows = ruta.contains(QLatin1Char('\\')) && !ruta.contains(QLatin1Char('/'));
    return ruta + (windows ? QLatin1Char('\\') : QLatin1Char('/'));
}

} // namespace

FuentesFormatos& fuentesFormatos()
{
    static FuentesFormatos fuentes;
    return fuentes;
}

bool ValorBooleano(QString& Texto, bool PorDefecto)
{
    // An empty text is false even when PorDefecto is true; the default serves only texts that are
    // not recognised.
    if (Texto.isEmpty()) {
        Texto = QStringLiteral("0");
        return false;
    }
    const QString t = Texto.toUpper();
    for (const char* si : {"SI", "S", "TRUE", "VERDADERO", "1", "-1"})
        if (t == QLatin1String(si))
            return true;
    for (const char* no : {"NO", "N", "FALSE", "FALSO", "0"})
        if (t == QLatin1String(no))
            return false;
    return PorDefecto;
}

bool ValorBooleano(const QString& Texto, bool PorDefecto)
{
    // The copy receives the "0" written for an empty text. Being non-const, it also selects the
    // other overload; passing Texto itself would call this one again without end.
    QString copia = Texto;
    return ValorBooleano(copia, PorDefecto);
}

// In a VB pattern "mm" is the month, except right after "hh", where it is the minutes. Qt's own
// date patterns differ, so these are meant for VB-style formatting.
QString FmtFechaHora() { return QStringLiteral("dd/mm/yy hh:mm"); }
QString FmtFecha() { return QStringLiteral("dd/mm/yy"); }
QString FmtHora() { return QStringLiteral("hh:mm"); }

QString FmtMoneda(const QString& Importe, int Decimales, bool ConSeparadores, qint16& Largo)
{
    if (Decimales == kSinFormato)
        return Importe;
    const int d = DecimalesDeCodigo(Decimales);
    // The value is already held at four decimals here, so a code above 4 only adds zeros. "2.345"
    // at two decimals is a tie and gives 2.34.
    const vb::Moneda valor = ValorMoneda(Importe);
    QString texto = Numero(vb::Decimal::desdeEscalado(valor.raw(), 4), d, 1, ConSeparadores,
                           vb::locale().separadorDecimal);
    if (Largo > 0) {
        if (Largo > 25)
            Largo = 25;
        texto = gFunciones->AlinearDerecha(texto, Largo);
    }
    return texto;
}

QString FmtMoneda(const QString& Importe, int Decimales, bool ConSeparadores)
{
    qint16 largo = 0;
    return FmtMoneda(Importe, Decimales, ConSeparadores, largo);
}

double HoraAMinutos(const QString& Hora, const QString& Horas, const QString& Minutos,
                    bool SoloTexto)
{
    // Divide knows no end of day: "36:15" gives 2175.
    if (SoloTexto)
        return Divide(Hora);
    if (vb::IsDate(Hora)) {
        // Only the hour and minute of the serial count; a date part and the seconds are dropped.
        const double serial = vb::CDate(Hora);
        return vb::Hour(serial) * 60 + vb::Minute(serial);
    }
    if (!Hora.trimmed().isEmpty())
        return Divide(Hora);
    // Horas and Minutos are read only when Hora is blank: "2" and "15" give 135.
    const double horas = vb::Val(Horas), minutos = vb::Val(Minutos);
    if (horas > 0 || minutos > 0)
        return horas * 60 + minutos;
    return 0;
}

QString MinutosAHora(double Minutos, qint32& Horas, qint32& MinutosResto, bool DosPuntos)
{
    QString separador;
    if (DosPuntos) {
        separador = QStringLiteral(":");
    } else {
        const auto& fuente = fuentesFormatos().separadorHora;
        separador = fuente ? fuente() : QString();
    }
    if (separador.trimmed().isEmpty())
        separador = QStringLiteral(":");

    if (separador.compare(QLatin1String("."), Qt::CaseInsensitive) != 0) {
        // Rounding comes before the split, so the rest never reaches 60: 119.6 becomes 120 and
        // "02:00", not "01:60".
        const auto total = static_cast<qint64>(vb::Round(Minutos));
        Horas = static_cast<qint32>(total / 60);
        MinutosResto = static_cast<qint32>(total % 60);
        auto dos = [](qint64 n) { return Numero(vb::Decimal::desdeEntero(n), 0, 2, false, {}); };
        return dos(Horas) + separador + dos(MinutosResto);
    }
    // The dot is fixed whatever the locale, so that Divide can read the text back: 90 gives
    // "1.50", and "1.50" gives 90.
    return Numero(vb::Decimal::desdeDouble(Minutos / 60), 2, 0, false, QLatin1Char('.'));
}

QString MinutosAHora(double Minutos, bool DosPuntos)
{
    qint32 horas = 0, resto = 0;
    return MinutosAHora(Minutos, horas, resto, DosPuntos);
}

void TeclaHora(CajaTexto& Caja, qint16& KeyAscii)
{
    errores::Rutina rutina([](const vb::ErrorVB& e) {
        return TratamientoErroresGlobal(e, std::nullopt, QString());
    });
    rutina.paso([&] {
        const QString texto = Caja.Text.trimmed() + QString(QChar(KeyAscii)).trimmed();
        if (KeyAscii != 32)
            return;
        KeyAscii = 0;
        if (texto.isEmpty())
            Caja.MaxLength = 0;

        const qsizetype dosPuntos = texto.indexOf(QLatin1Char(':'));
        if (dosPuntos >= 0) {
            // "8:75" becomes "8:00" with the two zeros selected, so the next digits typed replace
            // them.
            if (vb::Val(texto.mid(dosPuntos + 1)) > 60) {
                Caja.Text = texto.left(dosPuntos) + QStringLiteral(":00");
                Caja.SelStart = static_cast<int>(Caja.Text.size()) - 2;
                Caja.SelLength = 2;
            }
            return;
        }
        // "8" becomes "08:00" and an empty box "00:00", again with the minutes selected; the limit
        // ends at 7 characters.
        Caja.Text = Numero(vb::Decimal::desdeDouble(vb::Val(texto)), 0, 2, false, {}).trimmed()
                    + QStringLiteral(":00");
        Caja.SelStart = static_cast<int>(Caja.Text.size()) - 2;
        Caja.SelLength = 2;
        Caja.MaxLength = static_cast<int>(Caja.Text.size()) + 2;
    });
}

void TeclaHora(QLineEdit* Caja, qint16& KeyAscii)
{
    if (!Caja)
        return;
    // Qt's line edit has no "no limit" 0: its default maximum stands for it.
    constexpr int sinLimite = 32767;
    CajaTexto c{Caja->text(), Caja->selectionStart() < 0 ? Caja->cursorPosition()
                                                         : Caja->selectionStart(),
                static_cast<int>(Caja->selectedText().size()),
                Caja->maxLength() >= sinLimite ? 0 : Caja->maxLength()};
    const CajaTexto antes = c;
    TeclaHora(c, KeyAscii);
    // The limit goes in before the text: a box limited to 2 characters would otherwise cut
    // "08:00".
    if (c.MaxLength != antes.MaxLength)
        Caja->setMaxLength(c.MaxLength == 0 ? sinLimite : c.MaxLength);
    // Written back only on a change, since setText moves the cursor and clears the undo history
    // even when the text is the same.
    if (c.Text != antes.Text || c.SelStart != antes.SelStart || c.SelLength != antes.SelLength) {
        Caja->setText(c.Text);
        Caja->setSelection(c.SelStart, c.SelLength);
    }
}

QString RutaAbsoluta(const QString& Ruta)
{
    if (Ruta.size() <= 2)
        return QString();
    // A dot anywhere after the first character marks a file, so ".datos" is still a folder.
    const bool archivo = Ruta.indexOf(QLatin1Char('.'), 1) >= 0;
    if (archivo)
        return EsAbsoluta(Ruta) ? Ruta : AgregaBarra(archivos::CarpetaPrograma()) + Ruta;
    if (EsAbsoluta(Ruta))
        return AgregaBarra(Ruta);
    return AgregaBarra(AgregaBarra(archivos::CarpetaPrograma()) + Ruta);
}
