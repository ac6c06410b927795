#include "articles/json.h"

#include "articles/c_string_builder.h"
#include "platform/vb/error.h"

#include <memory>
#include <optional>

QString gErrorJSON;

namespace {

const QString kFinLinea = QStringLiteral("\r\n");

// Nesting of the reading in course, and whether it was cut for being too deep:
// once cut, every reader returns what it has at once.
int gProfundidad = 0;
bool gCortado = false;

QChar Caracter(const QString& texto, qsizetype posicion)
{
    return posicion >= 1 && posicion <= texto.size() ? texto[posicion - 1] : QChar();
}

QString Desde(const QString& texto, qsizetype posicion, qsizetype largo = -1)
{
    if (posicion < 1 || posicion > texto.size())
        return {};
    return texto.mid(posicion - 1, largo);
}

void AgregaLinea(const QString& linea)
{
    gErrorJSON += linea + kFinLinea;
}

// Counts one level of nesting while a map or list is read; false (with the
// one line) when the reading goes too deep.
class Nivel {
public:
    Nivel(const QString& texto, qsizetype posicion)
    {
        if (gProfundidad >= kProfundidadMaximaJSON) {
            AgregaLinea(QStringLiteral("Nesting too deep at position %1 : ").arg(posicion)
                        + Desde(texto, posicion, 20));
            gCortado = true;
            return;
        }
        ++gProfundidad;
        dentro_ = true;
    }
    ~Nivel()
    {
        if (dentro_)
            --gProfundidad;
    }
    Nivel(const Nivel&) = delete;
    Nivel& operator=(const Nivel&) = delete;
    bool dentro() const { return dentro_; }

private:
    bool dentro_ = false;
};

bool EsPalabra(QChar c)
{
    return c == u't' || c == u'f' || c == u'n';
}

// The walk shared by maps and lists, from just behind the opening bracket:
// blanks, the closing bracket, an optional comma, the end of the text, and
// then one member or element read by `leeUno`, which says whether to go on.
template <typename LeeUno>
void LeeHastaCerrar(const QString& texto, qsizetype& posicion, QChar cierre, LeeUno&& leeUno)
{
    while (!gCortado) {
        SaltarBlancosJSON(texto, posicion);
        const QChar c = Caracter(texto, posicion);
        if (c == cierre) {
            ++posicion;
            return;
        } else if (c == u',') {
            ++posicion;
            SaltarBlancosJSON(texto, posicion);
        } else if (posicion > texto.size()) {
            AgregaLinea(QStringLiteral("Missing '%1': ").arg(cierre) + texto.right(20));
            return;
        }
        if (!leeUno())
            return;
    }
}

const QString kMaximo96Bits = QStringLiteral("79228162514264337593543950335");

bool CabeEn96Bits(const QString& digitos)
{
    if (digitos.size() != kMaximo96Bits.size())
        return digitos.size() < kMaximo96Bits.size();
    return digitos <= kMaximo96Bits;
}

} // namespace

vb::Decimal DecimalDesdeTextoJSON(const QString& texto)
{
    qsizetype i = 0;
    const qsizetype n = texto.size();
    vb::Decimal d;
    if (i < n && (texto[i] == u'+' || texto[i] == u'-'))
        d.negativo = texto[i++] == u'-';
    QString digitos;
    int decimales = 0;
    while (i < n && texto[i].isDigit())
        digitos += texto[i++];
    if (i < n && texto[i] == u'.') {
        ++i;
        while (i < n && texto[i].isDigit()) {
            digitos += texto[i++];
            ++decimales;
        }
    }
    if (digitos.isEmpty())
        vb::Raise(vb::errores::TiposNoCoinciden);
    qint64 exponente = 0;
    if (i < n && (texto[i] == u'e' || texto[i] == u'E')) {
        ++i;
        bool negativo = false;
        if (i < n && (texto[i] == u'+' || texto[i] == u'-'))
            negativo = texto[i++] == u'-';
        const qsizetype inicio = i;
        while (i < n && texto[i].isDigit()) {
            if (exponente < 1'000'000)
                exponente = exponente * 10 + texto[i].digitValue();
            ++i;
        }
        if (i == inicio)
            vb::Raise(vb::errores::TiposNoCoinciden);
        if (negativo)
            exponente = -exponente;
    }
    if (i != n)
        vb::Raise(vb::errores::TiposNoCoinciden);

    d.digitos = digitos;
    const qint64 escala = qint64(decimales) - exponente;
    d.normaliza();  // drops leading zeros only while the scale is not set
    if (d.esCero())
        return vb::Decimal();
    // Whole digits beyond the range overflow before any zeros are written out.
    if (qint64(d.digitos.size()) - escala > kMaximo96Bits.size())
        vb::Raise(vb::errores::Desbordamiento);
    // So small that 28 decimals round it to nothing.
    if (escala > 28 + qint64(d.digitos.size()))
        return vb::Decimal();
    if (escala < 0) {
        d.digitos += QString(qsizetype(-escala), u'0');
        d.escala = 0;
    } else {
        d.escala = int(escala);
    }
    d = d.redondeado(28, true);
    d.normaliza();
    // Too many digits for 96 bits: fewer decimals, as the decimal type keeps
    // its leading digits.
    while (!CabeEn96Bits(d.digitos)) {
        if (d.escala <= 0)
            vb::Raise(vb::errores::Desbordamiento);
        d = d.redondeado(d.escala - 1, true);
        d.normaliza();
    }
    return d;
}

void SaltarBlancosJSON(const QString& texto, qsizetype& posicion)
{
    bool marca = false;
    bool bloque = false;
    bool comentario = false;
    while (posicion >= 1 && posicion <= texto.size()) {
        const QChar c = texto[posicion - 1];
        if (c == u'\r' || c == u'\n') {
            if (!bloque) {
                marca = false;
                comentario = false;
            }
        } else if (c == u'\t' || c == u' ' || c == u'(' || c == u')') {
        } else if (c == u'/') {
            if (!bloque) {
                comentario = marca;
                marca = !marca;
            } else if (marca) {
                marca = bloque = comentario = false;
            }
        } else if (c == u'*') {
            if (!marca) {
                marca = true;
            } else {
                marca = false;
                bloque = true;
                comentario = true;
            }
        } else if (!comentario) {
            return;
        }
        ++posicion;
    }
}

ValorJSON ParsearValorJSON(const QString& texto, qsizetype& posicion)
{
    SaltarBlancosJSON(texto, posicion);
    const QChar c = Caracter(texto, posicion);
    if (c == u'{')
        return ParsearObjetoJSON(texto, posicion);
    if (c == u'[')
        return ParsearArrayJSON(texto, posicion);
    if (c == u'"' || c == u'\'')
        return ValorJSON(ParsearTextoJSON(texto, posicion));
    if (c == u't' || c == u'f')
        return ValorJSON(ParsearBooleanoJSON(texto, posicion));
    if (c == u'n')
        return ParsearNuloJSON(texto, posicion);
    return ParsearNumeroJSON(texto, posicion);
}

ValorJSON ParsearObjetoJSON(const QString& texto, qsizetype& posicion)
{
    auto mapa = std::make_shared<DiccionarioJSON>();
    const ValorJSON resultado(mapa);
    SaltarBlancosJSON(texto, posicion);
    if (Caracter(texto, posicion) != u'{') {
        AgregaLinea(QStringLiteral("Invalid Object at position %1 : ").arg(posicion) + Desde(texto, posicion));
        return resultado;
    }
    const Nivel nivel(texto, posicion);
    if (!nivel.dentro())
        return resultado;
    ++posicion;
    LeeHastaCerrar(texto, posicion, u'}', [&] {
        const QString clave = ParsearClaveJSON(texto, posicion);
        try {
            mapa->Add(clave, ParsearValorJSON(texto, posicion));
        } catch (const vb::ErrorVB& e) {
            AgregaLinea(e.Description + QStringLiteral(": ") + clave);
            return false;
        }
        return true;
    });
    return resultado;
}

ValorJSON ParsearArrayJSON(const QString& texto, qsizetype& posicion)
{
    auto lista = std::make_shared<ListaJSON>();
    const ValorJSON resultado(lista);
    SaltarBlancosJSON(texto, posicion);
    if (Caracter(texto, posicion) != u'[') {
        AgregaLinea(QStringLiteral("Invalid Array at position %1 : ").arg(posicion) + Desde(texto, posicion, 20));
        return resultado;
    }
    const Nivel nivel(texto, posicion);
    if (!nivel.dentro())
        return resultado;
    ++posicion;
    LeeHastaCerrar(texto, posicion, u']', [&] {
        const qsizetype antes = posicion;
        try {
            const ValorJSON valor = ParsearValorJSON(texto, posicion);
            // A t, f or n word that is no literal leaves the position where
            // it was: the list ends there, its line already written.
            if (posicion == antes && EsPalabra(Caracter(texto, antes)))
                return false;
            lista->Add(valor);
        } catch (const vb::ErrorVB& e) {
            AgregaLinea(e.Description + QStringLiteral(": ") + Desde(texto, posicion, 20));
            return false;
        }
        return true;
    });
    return resultado;
}

QString ParsearTextoJSON(const QString& texto, qsizetype& posicion)
{
    SaltarBlancosJSON(texto, posicion);
    const QChar delimitador = Caracter(texto, posicion);
    ++posicion;
    std::optional<cStringBuilder> recogido;
    auto agrega = [&](const QString& parte) {
        if (!recogido)
            recogido.emplace();
        recogido->Append(parte);
    };
    const qsizetype n = texto.size();
    while (posicion >= 1 && posicion <= n) {
        const QChar c = texto[posicion - 1];
        if (c == u'\\') {
            ++posicion;
            if (posicion > n)
                break;
            const QChar e = texto[posicion - 1];
            switch (e.unicode()) {
            case u'"': case u'\\': case u'/': case u'\'':
                agrega(QString(e));
                ++posicion;
                break;
            case u'b': agrega(QString(QChar(8))); ++posicion; break;
            case u'f': agrega(QString(QChar(12))); ++posicion; break;
            case u'n': agrega(QString(QChar(10))); ++posicion; break;
            case u'r': agrega(QString(QChar(13))); ++posicion; break;
            case u't': agrega(QString(QChar(9))); ++posicion; break;
            case u'u': {
                ++posicion;
                const QString cuatro = Desde(texto, posicion, 4);
                uint codigo = 0;
                for (QChar h : cuatro) {
                    const int v = h.isDigit() ? h.digitValue()
                                  : (h.toLower() >= u'a' && h.toLower() <= u'f') ? h.toLower().unicode() - u'a' + 10
                                                                                 : -1;
                    if (v < 0)
                        break;
                    codigo = codigo * 16 + uint(v);
                }
                agrega(QString(QChar(char16_t(codigo))));
                posicion += 4;
                break;
            }
            default:
                // The backslash alone is dropped; the character is read next.
                break;
            }
        } else if (c == delimitador) {
            ++posicion;
            break;
        } else {
            agrega(QString(c));
            ++posicion;
        }
    }
    return recogido ? recogido->toString() : QString();
}

ValorJSON ParsearNumeroJSON(const QString& texto, qsizetype& posicion)
{
    static const QString kCaracteres = QStringLiteral("+-0123456789.eE");
    SaltarBlancosJSON(texto, posicion);
    QString numero;
    while (posicion >= 1 && posicion <= texto.size() && kCaracteres.contains(texto[posicion - 1])) {
        numero += texto[posicion - 1];
        ++posicion;
    }
    if (posicion > texto.size())
        return ValorJSON();
    return ValorJSON(DecimalDesdeTextoJSON(numero));
}

bool ParsearBooleanoJSON(const QString& texto, qsizetype& posicion)
{
    SaltarBlancosJSON(texto, posicion);
    if (Desde(texto, posicion, 4) == QLatin1String("true")) {
        posicion += 4;
        return true;
    }
    if (Desde(texto, posicion, 5) == QLatin1String("false")) {
        posicion += 5;
        return false;
    }
    AgregaLinea(QStringLiteral("Invalid Boolean at position %1 : ").arg(posicion) + Desde(texto, posicion));
    return false;
}

ValorJSON ParsearNuloJSON(const QString& texto, qsizetype& posicion)
{
    SaltarBlancosJSON(texto, posicion);
    if (Desde(texto, posicion, 4) == QLatin1String("null")) {
        posicion += 4;
        return ValorJSON::Nulo();
    }
    AgregaLinea(QStringLiteral("Invalid null value at position %1 : ").arg(posicion) + Desde(texto, posicion));
    return ValorJSON();
}

QString ParsearClaveJSON(const QString& texto, qsizetype& posicion)
{
    SaltarBlancosJSON(texto, posicion);
    QString clave;
    bool dobles = false;
    bool simples = false;
    while (posicion >= 1 && posicion <= texto.size()) {
        const QChar c = texto[posicion - 1];
        if (c == u'"' || c == u'\'') {
            bool& abierta = c == u'"' ? dobles : simples;
            ++posicion;
            abierta = !abierta;
            if (!abierta) {
                SaltarBlancosJSON(texto, posicion);
                if (Caracter(texto, posicion) != u':') {
                    AgregaLinea(QStringLiteral("Invalid Key at position %1 : ").arg(posicion) + clave);
                    return clave;
                }
            }
        } else if (c == u':') {
            ++posicion;
            if (!dobles && !simples)
                return clave;
            clave += c;
        } else if (c == u'\r' || c == u'\n' || c == u'\t' || c == u' ') {
            ++posicion;
        } else {
            clave += c;
            ++posicion;
        }
    }
    return clave;
}

ValorJSON ParsearJSON(const QString& texto)
{
    gErrorJSON.clear();
    gProfundidad = 0;
    gCortado = false;
    qsizetype posicion = 1;
    SaltarBlancosJSON(texto, posicion);
    const QChar c = Caracter(texto, posicion);
    if (c == u'{')
        return ParsearObjetoJSON(texto, posicion);
    if (c == u'[')
        return ParsearArrayJSON(texto, posicion);
    gErrorJSON = QStringLiteral("Invalid JSON");
    return ValorJSON();
}

QString ObtieneErrorJSON()
{
    return gErrorJSON;
}
