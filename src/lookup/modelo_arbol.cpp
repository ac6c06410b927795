/*
 * Holds the tree as one flat vector of nodes that refer to each other by position, so a node's
 * number stays valid until Limpia empties everything. Agrega turns a parent key into a position
 * and hands over to AgregaBajo, which links the node and enters its key in two hashes: an exact
 * one for Indice and an upper-case one for PrefijoMasLargo. View indexes carry the node number,
 * and NodoDe and IndiceDe translate between the two. From ComienzaCarga to TerminaCarga one model
 * reset stays open, and the editing methods send no notices of their own.
 */
#include "lookup/modelo_arbol.h"

#include "platform/vb/error.h"

ModeloArbol::ModeloArbol(QObject* parent) : QAbstractItemModel(parent) {}

void ModeloArbol::Limpia()
{
    // During a load the reset is already open and TerminaCarga will close it, so opening another
    // here would nest them.
    if (!cargando_)
        beginResetModel();
    nodos_.clear();
    raices_.clear();
    porClave_.clear();
    porClaveMayuscula_.clear();
    if (!cargando_)
        endResetModel();
}

void ModeloArbol::ComienzaCarga()
{
    // Loads do not nest: after repeated calls, a single TerminaCarga ends the load.
    if (cargando_)
        return;
    beginResetModel();
    cargando_ = true;
}

void ModeloArbol::TerminaCarga()
{
    if (!cargando_)
        return;
    // Cleared before the reset ends, so that a slot answering the reset can edit the model and
    // have its changes announced.
    cargando_ = false;
    endResetModel();
}

int ModeloArbol::Agrega(const QString& padre, const QString& clave, const QString& texto)
{
    int p = -1;
    if (!padre.isEmpty()) {
        // The parent is sought by its exact key, letter case included, and must have been added
        // before its children.
        p = Indice(padre);
        if (p < 0)
            vb::Raise(35601, QStringLiteral("Element not found"));
    }
    return AgregaBajo(p, clave, texto);
}

int ModeloArbol::AgregaBajo(int padre, const QString& clave, const QString& texto)
{
    // Both checks come before any notice or change, so a raised error leaves the tree as it was.
    // Keys that differ only in letter case, such as "A1" and "a1", are both accepted.
    if (porClave_.contains(clave))
        vb::Raise(35602, QStringLiteral("Key is not unique in collection"));
    if (padre >= Cantidad())
        vb::Raise(35601, QStringLiteral("Element not found"));
    const int nuevo = Cantidad();
    // The number of siblings so far is the new node's row: under a parent with three children it
    // gets row 3. The view must be told of it before the lists grow.
    const int fila = int(padre < 0 ? raices_.size() : NodoEn(padre).hijos.size());
    if (!cargando_)
        beginInsertRows(IndiceDe(padre), fila, fila);
    Nodo n;
    n.Key = clave;
    n.Text = texto;
    n.padre = padre;
    n.fila = fila;
    // Growing the vector can move its nodes, so the parent is reached again by position
    // afterwards; a reference taken earlier could dangle.
    nodos_.push_back(std::move(n));
    (padre < 0 ? raices_ : nodos_[std::size_t(padre)].hijos).append(nuevo);
    porClave_.insert(clave, nuevo);
    // An earlier node keeps its place against a later one of the same key.
    const QString mayuscula = clave.toUpper();
    if (!porClaveMayuscula_.contains(mayuscula))
        porClaveMayuscula_.insert(mayuscula, nuevo);
    if (!cargando_)
        endInsertRows();
    return nuevo;
}

int ModeloArbol::Indice(const QString& clave) const
{
    return porClave_.value(clave, -1);
}

int ModeloArbol::PrefijoMasLargo(const QString& clave) const
{
    const QString mayuscula = clave.toUpper();
    // Tries the whole key, then drops one character at a time from the end. With nodes "1" and
    // "1.2", the key "1.2.3" fails as "1.2.3" and "1.2." and then finds "1.2". An empty key finds
    // nothing.
    for (qsizetype largo = mayuscula.size(); largo > 0; --largo) {
        const auto it = porClaveMayuscula_.constFind(mayuscula.left(largo));
        if (it != porClaveMayuscula_.cend())
            return it.value();
    }
    return -1;
}

void ModeloArbol::setCheckBoxes(bool casillas)
{
    if (casillas_ == casillas)
        return;
    // Both the flags and the tick data of every node change, hence a full reset. The early return
    // above spares the views one when nothing changes.
    if (!cargando_)
        beginResetModel();
    casillas_ = casillas;
    if (!cargando_)
        endResetModel();
}

void ModeloArbol::Marca(int i, bool marcado)
{
    Nodo& n = nodos_.at(std::size_t(i));
    if (n.Checked == marcado)
        return;
    n.Checked = marcado;
    if (!cargando_) {
        const QModelIndex indice = IndiceDe(i);
        emit dataChanged(indice, indice, {Qt::CheckStateRole});
    }
}

QModelIndex ModeloArbol::IndiceDe(int nodo) const
{
    if (nodo < 0 || nodo >= Cantidad())
        return {};
    // The number is stored plus one, so node 0 travels as 1. The row is the place among siblings,
    // not the node number.
    return createIndex(NodoEn(nodo).fila, 0, quintptr(nodo) + 1);
}

int ModeloArbol::NodoDe(const QModelIndex& indice) const
{
    // An index of another model, such as a proxy, is refused because its internal id would mean
    // something else here.
    if (!indice.isValid() || indice.model() != this)
        return -1;
    return int(indice.internalId()) - 1;
}

QModelIndex ModeloArbol::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    // An invalid parent gives -1, which selects the top-level list.
    const int p = NodoDe(parent);
    const QList<int>& hijos = p < 0 ? raices_ : NodoEn(p).hijos;
    if (row >= hijos.size())
        return {};
    return createIndex(row, 0, quintptr(hijos.at(row)) + 1);
}

QModelIndex ModeloArbol::parent(const QModelIndex& child) const
{
    const int n = NodoDe(child);
    // A top node has parent -1, which IndiceDe turns into the invalid index Qt takes for the root.
    return n < 0 ? QModelIndex() : IndiceDe(NodoEn(n).padre);
}

int ModeloArbol::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    const int p = NodoDe(parent);
    return int(p < 0 ? raices_.size() : NodoEn(p).hijos.size());
}

int ModeloArbol::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant ModeloArbol::data(const QModelIndex& index, int role) const
{
    const int n = NodoDe(index);
    if (n < 0)
        return {};
    if (role == Qt::DisplayRole)
        return NodoEn(n).Text;
    if (role == Qt::CheckStateRole && casillas_)
        return NodoEn(n).Checked ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool ModeloArbol::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int n = NodoDe(index);
    if (n < 0 || role != Qt::CheckStateRole || !casillas_)
        return false;
    // A value other than Checked, partial ticks included, unticks the node. Marca updates the
    // views first, so NodeCheck listeners already read the new state; code that calls Marca
    // directly bypasses the signal.
    Marca(n, value.toInt() == Qt::Checked);
    emit NodeCheck(n);
    return true;
}

Qt::ItemFlags ModeloArbol::flags(const QModelIndex& index) const
{
    if (NodoDe(index) < 0)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (casillas_)
        f |= Qt::ItemIsUserCheckable;
    return f;
}
