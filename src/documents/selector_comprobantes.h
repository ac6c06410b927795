#pragma once
// The modal document picker as the document class sees it. The picker's
// window lives above this library: the program installs a maker at start-up
// and each use asks it for a fresh picker.

#include <QString>
#include <functional>
#include <memory>

class SelectorComprobantes {
public:
    virtual ~SelectorComprobantes() = default;
    virtual void setTC(const QString& TC) = 0;
    virtual void setFiltro(const QString& Filtro) = 0;
    virtual void setNroComprobante(const QString& Nro) = 0;
    // Shows the picker modally; returns when it closes.
    virtual void Mostrar() = 0;
    virtual QString NroComprobante() const = 0;
    virtual QString IdComplemento() const = 0;
    virtual QString Proveedor() const = 0;
};

using CreaSelectorComprobantes = std::function<std::unique_ptr<SelectorComprobantes>()>;
// Sets the maker and returns the one set before.
CreaSelectorComprobantes EstableceSelectorComprobantes(CreaSelectorComprobantes crea);
// A fresh picker from the installed maker (error 91 when none is set).
std::unique_ptr<SelectorComprobantes> NuevoSelectorComprobantes();
