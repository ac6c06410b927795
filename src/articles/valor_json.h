#pragma once
// The tree the JSON reader builds: texts, exact decimals, booleans, null, the
// empty value, keyed maps and lists. Maps and lists are shared objects held
// by reference, as the runtime's Dictionary and Collection are: copying a
// value copies the reference.

#include "platform/vb/decimal.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class DiccionarioJSON;
class ListaJSON;

class ValorJSON {
public:
    enum class Tipo { Vacio, Nulo, Booleano, Numero, Texto, Diccionario, Lista };

    ValorJSON() = default;  // the empty value
    static ValorJSON Nulo();
    explicit ValorJSON(bool b);
    explicit ValorJSON(const vb::Decimal& numero);
    explicit ValorJSON(const QString& texto);
    explicit ValorJSON(std::shared_ptr<DiccionarioJSON> diccionario);
    explicit ValorJSON(std::shared_ptr<ListaJSON> lista);

    Tipo tipo() const { return tipo_; }
    bool esVacio() const { return tipo_ == Tipo::Vacio; }
    bool esNulo() const { return tipo_ == Tipo::Nulo; }
    bool esObjeto() const { return tipo_ == Tipo::Diccionario || tipo_ == Tipo::Lista; }

    bool booleano() const { return booleano_; }
    const vb::Decimal& numero() const { return numero_; }
    const QString& texto() const { return texto_; }
    // The map or the list, or nothing for the other kinds.
    const std::shared_ptr<DiccionarioJSON>& diccionario() const { return diccionario_; }
    const std::shared_ptr<ListaJSON>& lista() const { return lista_; }

private:
    Tipo tipo_ = Tipo::Vacio;
    bool booleano_ = false;
    vb::Decimal numero_;
    QString texto_;
    std::shared_ptr<DiccionarioJSON> diccionario_;
    std::shared_ptr<ListaJSON> lista_;
};

// A keyed map in insertion order; keys are texts compared exactly.
class DiccionarioJSON {
public:
    int Count() const { return int(claves_.size()); }
    // The keys in insertion order.
    const QStringList& Keys() const { return claves_; }
    bool Exists(const QString& clave) const { return indices_.contains(clave); }
    // The value under the key; the empty value when the key is missing.
    ValorJSON Item(const QString& clave) const;
    // Adds a member; error 457 when the key is already present.
    void Add(const QString& clave, const ValorJSON& valor);

private:
    QStringList claves_;
    QList<ValorJSON> valores_;
    QHash<QString, qsizetype> indices_;
};

// A list; positions count from 1.
class ListaJSON {
public:
    int Count() const { return int(elementos_.size()); }
    // Error 9 for a position outside 1..Count.
    const ValorJSON& Item(int posicion) const;
    void Add(const ValorJSON& valor) { elementos_.append(valor); }
    auto begin() const { return elementos_.cbegin(); }
    auto end() const { return elementos_.cend(); }

private:
    QList<ValorJSON> elementos_;
};

// A decimal written out with a point ("-12.5"), whatever the locale.
QString TextoConPunto(const vb::Decimal& numero);
// A value taken as text the way the runtime converts it (regional decimal
// separator, Spanish truth words); the empty value gives "", null raises
// error 94 and a map or list error 13.
QString TextoRegional(const ValorJSON& valor);
