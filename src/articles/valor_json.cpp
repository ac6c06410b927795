#include "articles/valor_json.h"

#include "platform/vb/error.h"
#include "platform/vb/locale.h"

#include <algorithm>

namespace {
// The runtime's "This key is already associated with an element of this collection".
constexpr long kClaveRepetida = 457;
} // namespace

ValorJSON ValorJSON::Nulo()
{
    ValorJSON v;
    v.tipo_ = Tipo::Nulo;
    return v;
}

ValorJSON::ValorJSON(bool b) : tipo_(Tipo::Booleano), booleano_(b) {}

ValorJSON::ValorJSON(const vb::Decimal& numero) : tipo_(Tipo::Numero), numero_(numero) {}

ValorJSON::ValorJSON(const QString& texto) : tipo_(Tipo::Texto), texto_(texto) {}

ValorJSON::ValorJSON(std::shared_ptr<DiccionarioJSON> diccionario)
    : tipo_(Tipo::Diccionario), diccionario_(std::move(diccionario))
{
}

ValorJSON::ValorJSON(std::shared_ptr<ListaJSON> lista) : tipo_(Tipo::Lista), lista_(std::move(lista)) {}

ValorJSON DiccionarioJSON::Item(const QString& clave) const
{
    const auto it = indices_.constFind(clave);
    return it == indices_.cend() ? ValorJSON() : valores_[*it];
}

void DiccionarioJSON::Add(const QString& clave, const ValorJSON& valor)
{
    if (indices_.contains(clave))
        vb::Raise(kClaveRepetida, QStringLiteral("This key is already associated with an element of this collection"));
    indices_.insert(clave, claves_.size());
    claves_.append(clave);
    valores_.append(valor);
}

const ValorJSON& ListaJSON::Item(int posicion) const
{
    if (posicion < 1 || posicion > elementos_.size())
        vb::Raise(vb::errores::FueraDeRango);
    return elementos_[posicion - 1];
}

QString TextoConPunto(const vb::Decimal& numero)
{
    QString entera, fraccion;
    numero.partes(std::max(numero.escala, 0), true, &entera, &fraccion);
    QString texto = numero.negativo && !numero.esCero() ? QStringLiteral("-") + entera : entera;
    if (!fraccion.isEmpty())
        texto += u'.' + fraccion;
    return texto;
}

QString TextoRegional(const ValorJSON& valor)
{
    switch (valor.tipo()) {
    case ValorJSON::Tipo::Vacio: return {};
    case ValorJSON::Tipo::Texto: return valor.texto();
    case ValorJSON::Tipo::Numero:
        return TextoConPunto(valor.numero()).replace(u'.', vb::locale().separadorDecimal);
    case ValorJSON::Tipo::Booleano:
        return valor.booleano() ? vb::locale().textoVerdadero : vb::locale().textoFalso;
    case ValorJSON::Tipo::Nulo: vb::Raise(vb::errores::UsoNoValidoDeNull);
    case ValorJSON::Tipo::Diccionario:
    case ValorJSON::Tipo::Lista: break;
    }
    vb::Raise(vb::errores::TiposNoCoinciden);
}
