#pragma once
// FrmConsCpteVtasDetalle: the detail window of one sales or purchase
// document, its page written into the window's own folder and shown in the
// embedded browser, with the toolbar that finds, previews, prints, sets up
// the page, mails it and closes. The trip window's "&Ver" uses one shared
// instance and shows it modeless.

#include "pages/kit/cls_cons_cptes_vtas.h"
#include "pages/ventana_pagina.h"

#include <QString>
#include <memory>
#include <optional>

class FrmConsCpteVtasDetalle : public VentanaPagina
{
    Q_OBJECT

public:
    explicit FrmConsCpteVtasDetalle(QWidget* parent = nullptr);
    ~FrmConsCpteVtasDetalle() override;

    // True: Mostrar writes the purchase request instead of the document.
    bool EsSPNL = false;

    // The work folder (ending in one separator) and the page file.
    QString CarpetaTrabajo;
    QString RutaPagina;

    // Titles the window, writes the style sheet and the page, and loads it;
    // every failure is passed over. It never shows the window. Asked again
    // while a page is being written (the data layer lets events run), the
    // latest such request runs once the current page is done.
    void Mostrar(const QString& iTc, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                 bool EsVenta, const QString& Cuenta = {});

    // Writes the document's page into the file Ruta (replaced); the errors
    // of its steps go to the error dialog as "Generar".
    void Generar(const QString& Ruta, const QString& iTc, const QString& iSucursal, const QString& iNumero,
                 const QString& iLetra, bool EsVenta, const QString& Cuenta = {});

    // The window's page-kit object, made at first use.
    clsConsCptesVtas& Kit();

    // A link of the page opens its document's window (a sales document's
    // modal); the page itself loads.
    bool AceptaNavegacion(const QUrl& destino) override;

    // Ctrl+Break: hidden and forgotten as the shared window, not closed.
    void Form_KeyDown(int KeyCode, int Shift) override;

    // The shared instance "&Ver" uses: made (and loaded) when there is none.
    static FrmConsCpteVtasDetalle* Compartida();
    // The shared instance if there is one.
    static FrmConsCpteVtasDetalle* CompartidaActual();

    // The page file's name in the work folder.
    static QString NombrePagina() { return QStringLiteral("FrmConsCpteVtasDetalle.htm"); }

protected:
    QString PaginaParaEnviar() const override { return RutaPagina; }
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Pedido {
        QString iTc, iSucursal, iNumero, iLetra;
        bool EsVenta = true;
        QString Cuenta;
    };
    void Form_Load();
    void Form_Unload();
    void Construye(const Pedido& p);
    std::unique_ptr<clsConsCptesVtas> kit_;
    bool cargada_ = false;
    bool construyendo_ = false;
    std::optional<Pedido> pendiente_;
};

// Lets the trip window's "&Ver" open the detail window (called once at
// start-up).
void InstalaDetalleComprobante();
