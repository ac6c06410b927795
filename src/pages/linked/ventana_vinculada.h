#pragma once
// What the linked page windows share (the stock-movement and the linked
// document windows): the page kit of the linked pages, the work folder and
// page path of each instance, the Load run at the first Mostrar, Ctrl+Break
// hiding the window, the close discarding it, and a modal show that waits
// until the window is closed or hidden.

#include "pages/clsdivazere_htm.h"
#include "pages/ventana_pagina.h"

#include <QString>
#include <memory>

class VentanaVinculada : public VentanaPagina
{
    Q_OBJECT

public:
    explicit VentanaVinculada(QWidget* parent = nullptr);
    ~VentanaVinculada() override;

    // The work folder (the window's own, ending in one separator) and page.
    QString CarpetaTrabajo;
    QString RutaPagina;

    clsDivaZere_HTM& Kit();

    // Shown modal: returns once the window is closed or hidden.
    void MuestraModal();

    void Form_KeyDown(int KeyCode, int Shift) override;
    // MAIL does nothing in the linked windows.
    void Toolbar1_ButtonClick(const QString& Key) override;

signals:
    void Oculta();

protected:
    // The steps every Mostrar begins with: Load (once), folder, page path
    // and caption, style sheet. Failures go back to the caller.
    void Prepara(const QString& nombrePagina, const QString& iTc, const QString& iSucursal, const QString& iNumero,
                 const QString& iLetra);
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<clsDivaZere_HTM> kit_;
    bool cargada_ = false;
};
