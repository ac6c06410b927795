#pragma once
// cJSONScript: runs a small script written as a JSON list and returns the
// text it produces. Elements are literal texts and commands: messages and
// questions to the operator, choices, comparisons, variables kept by the
// object across evaluations, and placeholders "<%NAME(arguments)%>" left in
// the output for a later step.

#include "articles/valor_json.h"

#include <QHash>
#include <QString>
#include <memory>

class cJSONScript {
public:
    // The text the script produces. A reading problem shows the reader's
    // error text (title "Parser Error") and gives the empty text. An element
    // or member of the wrong kind raises a VB error to the caller.
    QString Eval(const QString& sJSON);
    // The text one script value produces. More than kNivelMaximo steps
    // active at once give "ERROR: Nesting level exceeded." instead.
    QString ExecCommand(const ValorJSON& valor);

    static constexpr int kNivelMaximo = 40;
    // Steps active now; 0 between evaluations, however they ended.
    int Nivel() const { return nivel_; }

private:
    // A variable's name is any script value; texts, numbers and the rest
    // never meet, as in the runtime's keyed map.
    struct NombreVariable {
        ValorJSON::Tipo tipo = ValorJSON::Tipo::Vacio;
        QString texto;
        const void* objeto = nullptr;
        bool operator==(const NombreVariable& otro) const = default;
    };
    friend size_t qHash(const NombreVariable& n, size_t semilla)
    {
        return qHashMulti(semilla, int(n.tipo), n.texto, n.objeto);
    }
    static NombreVariable NombreDe(const ValorJSON& valor);

    QString Miembro(const QString& nombre, const ValorJSON& valor);
    QString Parametro(const ValorJSON& parametros, const QString& clave);

    std::unique_ptr<QHash<NombreVariable, QString>> variables_;
    int nivel_ = 0;
};
