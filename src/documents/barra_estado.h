#pragma once
// BarraEstado: the panels of a document window's status bar, as the
// document engine writes them (panels counted from 1, each with a key).
// A panel out of range raises VB error 35600 ("Index out of bounds").

#include <QString>

class BarraEstado {
public:
    virtual ~BarraEstado() = default;
    virtual long CantidadPaneles() const = 0;
    virtual QString ClavePanel(long indice) const = 0;
    virtual QString TextoPanel(long indice) const = 0;
    virtual void SetTextoPanel(long indice, const QString& texto) = 0;
};
