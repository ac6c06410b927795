#include "common/importe_letras.h"

#include "common/separador_decimal.h"

#include <QStringList>

namespace {

const char* const Unidades[10] = {"", "un", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"};
const char* const Decenas[10] = {"", "diez", "veinte", "treinta", "cuarenta", "cincuenta", "sesenta", "setenta",
                                 "ochenta", "noventa"};
const char* const DecenasY[10] = {"", "dieci", "veinti", "treinta y ", "cuarenta y ", "cincuenta y ",
                                  "sesenta y ", "setenta y ", "ochenta y ", "noventa y "};
const char* const Centenas[11] = {"", "ciento", "doscientos", "trescientos", "cuatrocientos", "quinientos",
                                  "seiscientos", "setecientos", "ochocientos", "novecientos", "cien"};
const char* const OnceAQuince[16] = {"", "", "", "", "", "", "", "", "", "", "", "once", "doce", "trece",
                                     "catorce", "quince"};

// Names of the periods of a million: millions, billions (10^12), trillions (10^18).
const char* const PeriodoSingular[4] = {"", "un millon ", "un billon ", "un trillon "};
const char* const PeriodoPlural[4] = {"", " millones ", " billones ", " trillones "};

// The words of one group of three digits, each word as the table gives it,
// followed by one blank.
QString PalabrasGrupo(int grupo)
{
    const int centena = grupo / 100;
    const int decena = (grupo / 10) % 10;
    const int unidad = grupo % 10;
    QString palabraDecena;
    QString palabraUnidad;
    if (unidad == 0) {
        palabraDecena = QLatin1String(Decenas[decena]);
    } else if (grupo % 100 >= 11 && grupo % 100 <= 15) {
        palabraDecena = QLatin1String(OnceAQuince[grupo % 100]);
    } else {
        palabraUnidad = QLatin1String(Unidades[unidad]);
        palabraDecena = QLatin1String(DecenasY[decena]);
    }
    const QString palabraCentena =
        QLatin1String(centena == 1 && grupo == 100 ? Centenas[10] : Centenas[centena]) + QLatin1Char(' ');
    return palabraCentena + palabraDecena + palabraUnidad + QLatin1Char(' ');
}

} // namespace

QString NumeroEnLetras(const QString& Numero)
{
    // The whole number as digits; the sign and the thousands separators of
    // the workstation's format are read, nothing else.
    QString texto = Numero.trimmed();
    const bool negativo = texto.startsWith(u'-');
    QString digitos;
    for (const QChar c : texto)
        if (c.isDigit())
            digitos += c;
    while (digitos.startsWith(u'0'))
        digitos.remove(0, 1);
    if (digitos.isEmpty())
        return QStringLiteral("cero");

    // Groups of three digits from the right: units, thousands, millions,
    // thousands of millions, and so on. Large amounts are said whole.
    QList<int> grupos;
    for (qsizetype fin = digitos.size(); fin > 0; fin -= 3) {
        const qsizetype inicio = std::max<qsizetype>(0, fin - 3);
        grupos.append(digitos.mid(inicio, fin - inicio).toInt());
    }

    QString resultado;
    for (int k = 0; k < grupos.size(); ++k) {
        const bool esMiles = k % 2 == 1;
        const bool seguidoDeMil = esMiles && grupos[k] != 0;
        const int periodo = k / 2;  // 0 units, 1 millions, 2 billions...
        const int valorPeriodo = grupos[k - (k % 2)] + (k % 2 == 0 && k + 1 < grupos.size() ? grupos[k + 1] * 1000 : 0);
        // One thousand reads "mil", and a period of exactly one names itself
        // once ("un millon"): the group's own "un" is left out.
        const bool omitePalabras = (seguidoDeMil && grupos[k] == 1)
                                   || (!esMiles && periodo > 0 && valorPeriodo == 1);
        if (!omitePalabras)
            resultado.prepend(PalabrasGrupo(grupos[k]));
        if (k + 1 < grupos.size()) {
            if (k % 2 == 0 && grupos[k + 1] != 0)
                resultado.prepend(QStringLiteral(" mil "));
            if (k % 2 == 1) {
                const int siguiente = (k + 1) / 2;
                const int valorSiguiente =
                    grupos[k + 1] + (k + 2 < grupos.size() ? grupos[k + 2] * 1000 : 0);
                if (valorSiguiente != 0 && siguiente < 4)
                    resultado.prepend(QLatin1String(valorSiguiente == 1 ? PeriodoSingular[siguiente]
                                                                        : PeriodoPlural[siguiente]));
            }
        }
    }

    resultado = resultado.trimmed();
    while (resultado.contains(QStringLiteral("  ")))
        resultado.replace(QStringLiteral("  "), QStringLiteral(" "));
    if (negativo)
        resultado.prepend(QStringLiteral("menos "));
    return resultado.trimmed();
}

QString ImporteEnLetras(QString Importe, int Largo, const std::optional<QString>& Moneda, const QString&)
{
    const QString parteMoneda =
        Moneda ? QLatin1Char(' ') + Moneda->trimmed() + QLatin1Char(' ') : QStringLiteral(" ");
    const QString separador = SeparadorDecimal();
    Importe.remove(u' ');

    auto sinBlancosFinales = [](QString t) {
        while (t.endsWith(u' '))
            t.chop(1);
        return t;
    };

    const qsizetype posicion = Importe.indexOf(separador);
    QString texto;
    if (posicion >= 0) {
        const QString centavos = (Importe.mid(posicion + 1) + QStringLiteral("000")).left(2);
        int valorCentavos = 0;
        for (const QChar c : centavos) {
            if (!c.isDigit())
                break;
            valorCentavos = valorCentavos * 10 + c.digitValue();
        }
        texto = NumeroEnLetras(Importe.left(posicion)) + parteMoneda;
        if (valorCentavos >= 1)
            texto += QStringLiteral("con ") + centavos + QStringLiteral("/100");
        texto = sinBlancosFinales(texto);
    } else {
        texto = sinBlancosFinales(NumeroEnLetras(Importe) + parteMoneda);
    }

    QString resultado = Largo != 0 ? texto.leftJustified(Largo, u' ', true) : texto;
    if (posicion < 0)
        resultado += QStringLiteral(" con 00/100");
    return resultado;
}
