#pragma once
// What the receipt and accounting-entry windows share: a browser window
// whose page is written into the window's own folder with the linked pages'
// sheet, the Load that checks the user again, the routing of the page's
// links, and Ctrl+Break or closing that hide the window and let it go.

#include "pages/clsdivazere_htm.h"
#include "pages/linked/rutas_enlace.h"
#include "pages/ventana_pagina.h"

#include <QString>
#include <functional>
#include <memory>

class VentanaVinculada : public VentanaPagina
{
    Q_OBJECT

public:
    ~VentanaVinculada() override;

    // The work folder (ending in one separator) and the page file.
    QString CarpetaTrabajo;
    QString RutaPagina;

    // The window's page-kit object, made at first use.
    clsDivaZere_HTM& Kit();

    // A navigation of the page: its own page passes, a link of the page is
    // answered at once and its window opened just after, the rest refused.
    bool AceptaNavegacion(const QUrl& destino) override;

    // Ctrl+Break: hidden and let go, not destroyed.
    void Form_KeyDown(int KeyCode, int Shift) override;

protected:
    VentanaVinculada(PaginaVinculada pagina, const QString& nombrePagina, QWidget* parent);

    // Loads the window, titles it, writes the sheet and the page (with
    // `generar`, given the page path), then loads the page. A request that
    // arrives while a page is being written waits for it. A failure of the
    // sheet reaches the caller.
    void Construye(const QString& titulo, const std::function<void(const QString& Ruta)>& generar);

    // Forgets the window where its form keeps it (the shared entry window).
    virtual void SueltaCompartida() {}

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();

    PaginaVinculada pagina_;
    QString nombrePagina_;
    std::unique_ptr<clsDivaZere_HTM> kit_;
    bool cargada_ = false;
    bool construyendo_ = false;
    std::function<void()> pendiente_;
};
