#include "articles/c_json_script.h"

#include "articles/c_string_builder.h"
#include "articles/json.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/error.h"
#include "platform/vb/locale.h"
#include "platform/vb/texto.h"

#include <QStringList>

namespace {

constexpr long kObjetoRequerido = 424;

// A placeholder argument: numbers keep their point, so that a decimal
// comma never splits one argument into two.
QString TextoArgumento(const ValorJSON& valor)
{
    if (valor.tipo() == ValorJSON::Tipo::Numero)
        return TextoConPunto(valor.numero());
    return TextoRegional(valor);
}

// The parameter map of a command; a command given a text or a list has none.
const DiccionarioJSON& Parametros(const ValorJSON& valor)
{
    if (valor.tipo() != ValorJSON::Tipo::Diccionario)
        vb::Raise(kObjetoRequerido);
    return *valor.diccionario();
}

// Gives the step back when it ends, whether normally or by an error.
class PasoActivo {
public:
    explicit PasoActivo(int& nivel) : nivel_(nivel) { ++nivel_; }
    ~PasoActivo() { --nivel_; }
    PasoActivo(const PasoActivo&) = delete;
    PasoActivo& operator=(const PasoActivo&) = delete;

private:
    int& nivel_;
};

} // namespace

QString cJSONScript::Eval(const QString& sJSON)
{
    const ValorJSON raiz = ParsearJSON(sJSON);
    const QString error = ObtieneErrorJSON();
    if (!error.isEmpty() || !raiz.esObjeto()) {
        vb::MsgBox(error, vb::vbExclamation | vb::vbOKOnly, QStringLiteral("Parser Error"));
        return {};
    }
    // The script is a list; a map fails at its first element.
    if (raiz.tipo() != ValorJSON::Tipo::Lista) {
        if (raiz.diccionario()->Count() > 0)
            vb::Raise(kObjetoRequerido);
        return {};
    }
    cStringBuilder salida;
    for (const ValorJSON& elemento : *raiz.lista()) {
        if (elemento.esNulo())
            salida.Append(QStringLiteral("null"));
        else if (elemento.tipo() == ValorJSON::Tipo::Texto)
            salida.Append(elemento.texto());
        else if (elemento.esObjeto())
            salida.Append(ExecCommand(elemento));
        else
            vb::Raise(kObjetoRequerido);
    }
    return salida.toString();
}

QString cJSONScript::ExecCommand(const ValorJSON& valor)
{
    if (nivel_ > kNivelMaximo)
        return QStringLiteral("ERROR: Nesting level exceeded.");
    const PasoActivo paso(nivel_);
    switch (valor.tipo()) {
    case ValorJSON::Tipo::Nulo: return QStringLiteral("null");
    case ValorJSON::Tipo::Texto: return valor.texto();
    case ValorJSON::Tipo::Booleano: return valor.booleano() ? QStringLiteral("true") : QStringLiteral("false");
    case ValorJSON::Tipo::Vacio: return {};
    case ValorJSON::Tipo::Numero: return TextoConPunto(valor.numero());
    case ValorJSON::Tipo::Lista: {
        cStringBuilder salida;
        for (const ValorJSON& elemento : *valor.lista())
            salida.Append(ExecCommand(elemento));
        return salida.toString();
    }
    case ValorJSON::Tipo::Diccionario: break;
    }
    cStringBuilder salida;
    const DiccionarioJSON& mapa = *valor.diccionario();
    for (const QString& nombre : mapa.Keys())
        salida.Append(Miembro(nombre, mapa.Item(nombre)));
    return salida.toString();
}

QString cJSONScript::Parametro(const ValorJSON& parametros, const QString& clave)
{
    return ExecCommand(Parametros(parametros).Item(clave));
}

QString cJSONScript::Miembro(const QString& nombre, const ValorJSON& valor)
{
    if (valor.tipo() != ValorJSON::Tipo::Texto && !valor.esObjeto())
        vb::Raise(vb::errores::TiposNoCoinciden);
    const QString comando = nombre.toLower();

    if (comando == QLatin1String("alert")) {
        const QString mensaje = Parametro(valor, QStringLiteral("message"));
        const QString titulo = Parametro(valor, QStringLiteral("title"));
        vb::MsgBox(mensaje, vb::vbInformation | vb::vbOKOnly, titulo);
        return {};
    }
    if (comando == QLatin1String("input")) {
        const QString prompt = Parametro(valor, QStringLiteral("prompt"));
        const QString titulo = Parametro(valor, QStringLiteral("title"));
        const QString defecto = Parametro(valor, QStringLiteral("default"));
        return vb::InputBox(prompt, titulo, defecto);
    }
    if (comando == QLatin1String("switch")) {
        const QString defecto = Parametro(valor, QStringLiteral("default"));
        const QString caso = Parametro(valor, QStringLiteral("case")).toLower();
        const ValorJSON items = Parametros(valor).Item(QStringLiteral("items"));
        if (items.tipo() != ValorJSON::Tipo::Lista)
            vb::Raise(kObjetoRequerido);
        for (const ValorJSON& item : *items.lista()) {
            const DiccionarioJSON& opcion = Parametros(item);
            if (TextoRegional(opcion.Item(QStringLiteral("case"))).toLower() == caso)
                return ExecCommand(opcion.Item(QStringLiteral("return")));
        }
        return defecto;
    }
    if (comando == QLatin1String("set")) {
        const NombreVariable variable = NombreDe(Parametros(valor).Item(QStringLiteral("name")));
        const QString texto = Parametro(valor, QStringLiteral("value"));
        if (!variables_)
            variables_ = std::make_unique<QHash<NombreVariable, QString>>();
        variables_->insert(variable, texto);
        return {};
    }
    if (comando == QLatin1String("get")) {
        const QString texto = TextoRegional(Parametros(valor).Item(QStringLiteral("name")));
        if (!variables_)
            variables_ = std::make_unique<QHash<NombreVariable, QString>>();
        const auto guardado = variables_->constFind(NombreVariable{ValorJSON::Tipo::Texto, texto, nullptr});
        QString resultado =
            ExecCommand(guardado == variables_->cend() ? ValorJSON() : ValorJSON(*guardado));
        if (resultado.isEmpty())
            resultado = Parametro(valor, QStringLiteral("default"));
        return resultado;
    }
    if (comando == QLatin1String("if")) {
        const QString valor1 = Parametro(valor, QStringLiteral("value1"));
        const QString valor2 = Parametro(valor, QStringLiteral("value2"));
        const QString tipo = TextoRegional(Parametros(valor).Item(QStringLiteral("type"))).toLower();
        const int orden = vb::StrComp(valor1, valor2, vb::vbBinaryCompare);
        bool cumple = false;
        if (tipo == QLatin1String("eq"))
            cumple = valor1.toLower() == valor2.toLower();
        else if (tipo == QLatin1String("gt"))
            cumple = orden > 0;
        else if (tipo == QLatin1String("lt"))
            cumple = orden < 0;
        else if (tipo == QLatin1String("gte"))
            cumple = orden >= 0;
        else if (tipo == QLatin1String("lte"))
            cumple = orden <= 0;
        return Parametro(valor, cumple ? QStringLiteral("true") : QStringLiteral("false"));
    }
    if (comando == QLatin1String("return"))
        return TextoRegional(valor);

    QString argumentos;
    if (valor.tipo() == ValorJSON::Tipo::Texto) {
        argumentos = valor.texto();
    } else if (valor.tipo() == ValorJSON::Tipo::Diccionario) {
        QStringList partes;
        const DiccionarioJSON& mapa = *valor.diccionario();
        for (const QString& clave : mapa.Keys())
            partes << TextoArgumento(mapa.Item(clave));
        argumentos = partes.join(u',');
    }
    return QStringLiteral("<%") + nombre.toUpper() + u'(' + argumentos + QStringLiteral(")%>");
}

cJSONScript::NombreVariable cJSONScript::NombreDe(const ValorJSON& valor)
{
    NombreVariable n;
    n.tipo = valor.tipo();
    switch (valor.tipo()) {
    case ValorJSON::Tipo::Texto: n.texto = valor.texto(); break;
    case ValorJSON::Tipo::Numero: n.texto = TextoConPunto(valor.numero()); break;
    case ValorJSON::Tipo::Booleano: n.texto = valor.booleano() ? QStringLiteral("1") : QStringLiteral("0"); break;
    case ValorJSON::Tipo::Diccionario: n.objeto = valor.diccionario().get(); break;
    case ValorJSON::Tipo::Lista: n.objeto = valor.lista().get(); break;
    case ValorJSON::Tipo::Vacio:
    case ValorJSON::Tipo::Nulo: break;
    }
    return n;
}
