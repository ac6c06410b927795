#pragma once
// What the receipt and accounting-entry windows add to the linked windows:
// a page written by their own builder after the sheet, requests that wait
// while a page is being written, their links routed by their own page's
// rules, and Ctrl+Break or closing that let the shared window go.

#include "pages/linked/rutas_enlace.h"
#include "pages/linked/ventana_vinculada.h"

#include <QString>
#include <functional>

class VentanaContable : public VentanaVinculada
{
    Q_OBJECT

public:
    // Links of the page: answered at once, their window opened just after;
    // the window's own page passes, anything else is refused.
    bool AceptaNavegacion(const QUrl& destino) override;
    // Ctrl+Break: hidden and let go, not destroyed.
    void Form_KeyDown(int KeyCode, int Shift) override;

protected:
    VentanaContable(OrigenEnlace origen, const QString& nombrePagina, QWidget* parent);

    // Loads the window, writes the sheet, titles the window `titulo`, writes
    // the page with `generar` (given the page path) and loads it. A request
    // that arrives while a page is being written waits for it. A failure of
    // the sheet reaches the caller.
    void Construye(const QString& iTc, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                   const QString& titulo, const std::function<void(const QString& Ruta)>& generar);

    // Forgets the window where its form keeps it (the shared entry window).
    virtual void SueltaCompartida() {}

    void closeEvent(QCloseEvent* event) override;

private:
    OrigenEnlace origen_;
    QString nombrePagina_;
    bool construyendo_ = false;
    std::function<void()> pendiente_;
};
