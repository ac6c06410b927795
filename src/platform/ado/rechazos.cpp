#include "platform/ado/rechazos.h"

#include "platform/ado/constantes.h"

#include <QRegularExpression>
#include <utility>

namespace ado {

namespace {

enum class Regla { Ninguna, Duplicada, Falta, Larga, Tipo, Otra };

// SQLite's and SQL Server's words for each broken rule.
Regla ReglaPorTexto(const QString& Descripcion)
{
    auto dice = [&](const char* patron) {
        return QRegularExpression(QLatin1String(patron), QRegularExpression::CaseInsensitiveOption)
            .match(Descripcion)
            .hasMatch();
    };
    if (dice("UNIQUE constraint failed|PRIMARY KEY constraint|UNIQUE KEY constraint|duplicate key"))
        return Regla::Duplicada;
    if (dice("NOT NULL constraint failed|cannot insert the value NULL"))
        return Regla::Falta;
    if (dice("would be truncated"))
        return Regla::Larga;
    if (dice("Conversion failed when converting|Error converting data type|Arithmetic overflow error converting"
             "|The conversion of .* resulted in an out-of-range value|Cannot convert a char value to money"))
        return Regla::Tipo;
    if (dice("constraint"))
        return Regla::Otra;
    return Regla::Ninguna;
}

// The data layer's own sentences for a fault of the database itself, which
// its descriptions follow with the database's words: " (" + words + ").".
const QString kBaseOcupada = QStringLiteral("La base de datos esta ocupada por otro puesto: se espero %1 segundos sin "
                                            "poder grabar. Intente de nuevo cuando termine");
const QString kBaseLlena = QStringLiteral("No queda lugar en el disco para grabar en la base de datos %1");
const QString kBaseSoloLectura = QStringLiteral("No se puede grabar en la base de datos %1: este usuario solo puede "
                                                "leerla. Verifique los permisos del archivo y de su carpeta");

RegistroDePalabras& registro()
{
    static RegistroDePalabras r;
    return r;
}

int& aparte()
{
    static int n = 0;
    return n;
}

QString ConPalabras(const QString& Frase, const QString& Palabras)
{
    return Frase + QStringLiteral(" (") + Palabras + QStringLiteral(").");
}

// The description without the database's words when it is one of those
// sentences; as it stands otherwise.
QString QuitaPalabrasDeLaBase(const QString& Descripcion)
{
    const QString texto = Descripcion.trimmed();
    const auto empieza = [&texto](const QString& frase) {
        return texto.startsWith(frase.section(QStringLiteral("%1"), 0, 0));
    };
    if ((!empieza(kBaseOcupada) && !empieza(kBaseLlena) && !empieza(kBaseSoloLectura))
        || !texto.endsWith(QStringLiteral(").")))
        return Descripcion;
    // The parenthesis that opens the words, whatever parentheses they hold.
    int nivel = 0;
    for (qsizetype i = texto.size() - 2; i > 0; --i) {
        if (texto[i] == u')')
            ++nivel;
        else if (texto[i] == u'(' && --nivel == 0)
            return texto[i - 1] == u' ' ? texto.left(i - 1) + QStringLiteral(".") : Descripcion;
    }
    return Descripcion;
}

// The same, the whole description told to the registry when words are
// left out.
QString SinPalabrasDeLaBase(long Numero, const QString& Descripcion)
{
    const QString propia = QuitaPalabrasDeLaBase(Descripcion);
    if (propia != Descripcion && aparte() == 0 && registro())
        registro()(Numero, Descripcion);
    return propia;
}

Regla ReglaDe(long Numero, const QString& Descripcion)
{
    switch (Numero) {
    case nativos::ClaveDuplicada:
    case nativos::IndiceUnicoDuplicado:
        return Regla::Duplicada;
    case nativos::NuloNoPermitido:
        return Regla::Falta;
    case nativos::Truncado:
        return Regla::Larga;
    // A value its column's type (or an operation on it) does not take: a
    // text that is no number or date, a number out of its type's range.
    case 220:   // arithmetic overflow of an integer type
    case 235:   // a text that is no money
    case 241:   // a text that is no date
    case 242:   // a date out of range
    case 245:   // a text that is no number
    case 248:   // a number out of its integer type
    case 8114:  // a text of no number type
    case 8115:  // arithmetic overflow
        return Regla::Tipo;
    case nativos::ClaveForanea:
        // A check of the database's own (a trigger) refuses with this number
        // too, in words written for the operator: those stay.
        return ReglaPorTexto(Descripcion) == Regla::Ninguna ? Regla::Ninguna : Regla::Otra;
    default:
        return ReglaPorTexto(Descripcion);
    }
}

} // namespace

bool EsReglaDeLaBase(long Numero, const QString& Descripcion)
{
    return ReglaDe(Numero, Descripcion) != Regla::Ninguna;
}

QString TextoParaElOperador(long Numero, const QString& Descripcion)
{
    QString causa;
    switch (ReglaDe(Numero, Descripcion)) {
    case Regla::Ninguna:
        return SinPalabrasDeLaBase(Numero, Descripcion);
    case Regla::Duplicada:
        causa = QStringLiteral("esos datos ya estaban grabados, otro puesto los grabo al mismo tiempo");
        break;
    case Regla::Falta:
        causa = QStringLiteral("falta un dato obligatorio");
        break;
    case Regla::Larga:
        causa = QStringLiteral("un dato es mas largo de lo que admite");
        break;
    case Regla::Tipo:
        causa = QStringLiteral("un dato no es del tipo que admite");
        break;
    case Regla::Otra:
        causa = QStringLiteral("un dato no corresponde a lo que tiene grabado");
        break;
    }
    return QStringLiteral("La base de datos rechazo el cambio: %1 (error %2).").arg(causa).arg(Numero);
}

QString AvisoDelError(long Numero, const QString& Descripcion, const QString& Mensaje)
{
    if (EsReglaDeLaBase(Numero, Descripcion))
        return TextoParaElOperador(Numero, Descripcion);
    const QString propia = SinPalabrasDeLaBase(Numero, Descripcion);
    return propia == Descripcion ? Mensaje : QString(Mensaje).replace(Descripcion.trimmed(), propia);
}

RegistroDePalabras fijaRegistroDePalabras(RegistroDePalabras nuevo)
{
    return std::exchange(registro(), std::move(nuevo));
}

PalabrasRegistradasAparte::PalabrasRegistradasAparte()
{
    ++aparte();
}

PalabrasRegistradasAparte::~PalabrasRegistradasAparte()
{
    --aparte();
}

QString DescripcionBaseOcupada(long Segundos, const QString& Palabras)
{
    return ConPalabras(kBaseOcupada.arg(Segundos), Palabras);
}

QString DescripcionBaseLlena(const QString& Ruta, const QString& Palabras)
{
    return ConPalabras(kBaseLlena.arg(Ruta), Palabras);
}

QString DescripcionBaseSoloLectura(const QString& Ruta, const QString& Palabras)
{
    return ConPalabras(kBaseSoloLectura.arg(Ruta), Palabras);
}

} // namespace ado
