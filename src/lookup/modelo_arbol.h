#pragma once
// The nodes of a lookup tree: each with a unique key, a text, a parent and a
// tick, in the order they were added ("node order", which the searches and
// the accept walk). A tree view shows it. A whole tree is built between
// ComienzaCarga and TerminaCarga, so the view takes it in one reset.

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QString>
#include <vector>

class ModeloArbol : public QAbstractItemModel {
    Q_OBJECT
public:
    struct Nodo {
        QString Key;
        QString Text;
        int padre = -1;      // index of the parent node; -1 at the top
        int fila = 0;        // place among its parent's children
        QList<int> hijos;    // indexes of the children, in order
        bool Checked = false;
    };

    explicit ModeloArbol(QObject* parent = nullptr);

    // Removes every node.
    void Limpia();
    void ComienzaCarga();
    void TerminaCarga();

    // Adds a node as the last child of the node keyed `padre` (at the top
    // when `padre` is empty) and returns its index. Raises vb::ErrorVB 35602
    // when the key is taken and 35601 when there is no such parent.
    int Agrega(const QString& padre, const QString& clave, const QString& texto);
    // The same under the node of index `padre` (-1: at the top).
    int AgregaBajo(int padre, const QString& clave, const QString& texto);

    int Cantidad() const { return int(nodos_.size()); }
    // Node i, from 0 in node order.
    const Nodo& NodoEn(int i) const { return nodos_.at(std::size_t(i)); }
    // The node keyed exactly `clave`; -1 when none.
    int Indice(const QString& clave) const;
    // The node whose key is the longest beginning of `clave`, letter case
    // ignored, an earlier node winning between keys of one length; -1 when
    // no key begins it.
    int PrefijoMasLargo(const QString& clave) const;

    bool CheckBoxes() const { return casillas_; }
    void setCheckBoxes(bool casillas);
    bool Marcado(int i) const { return NodoEn(i).Checked; }
    // A tick set by code raises no tick event.
    void Marca(int i, bool marcado);

    QModelIndex IndiceDe(int nodo) const;
    // The node of a view index; -1 for none.
    int NodoDe(const QModelIndex& indice) const;

    // --- QAbstractItemModel --------------------------------------------------
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The operator ticked or unticked node `nodo`.
    void NodeCheck(int nodo);

private:
    std::vector<Nodo> nodos_;
    QList<int> raices_;
    QHash<QString, int> porClave_;
    QHash<QString, int> porClaveMayuscula_;
    bool casillas_ = false;
    bool cargando_ = false;
};
