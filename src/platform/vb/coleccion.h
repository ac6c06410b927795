#pragma once
// VB's Collection: an ordered list of values, items counted from 1. Code
// holds one through RefColeccion, a shared reference as VB's object
// variables are; a null RefColeccion is Nothing ("no collection").

#include "platform/vb/variant.h"

#include <QList>
#include <memory>

namespace vb {

class Coleccion {
public:
    void Add(const Variant& valor) { items_.append(valor); }
    long Count() const { return long(items_.size()); }
    // Item i, from 1; raises 9 (subscript out of range) beyond the ends.
    Variant Item(long indice) const;
    // Removes item i, from 1; raises 9 beyond the ends.
    void Remove(long indice);
    // Every item, first to last.
    const QList<Variant>& Items() const { return items_; }

private:
    QList<Variant> items_;
};

using RefColeccion = std::shared_ptr<Coleccion>;

// New, empty.
inline RefColeccion NuevaColeccion() { return std::make_shared<Coleccion>(); }

} // namespace vb
