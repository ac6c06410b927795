#pragma once
// FrmRPW_PendienteEntrega: the window of a document's delivery page (the
// delivery order of one complement, with its bar code, or the pending
// deliveries), with the toolbar that finds, previews, prints, sets up the
// page, mails it and closes. Each document shown gets a new window, whose
// page lies in the window's own folder.

#include "pages/ventana_pagina.h"

#include <QString>
#include <functional>

class FrmRPW_PendienteEntrega : public VentanaPagina
{
    Q_OBJECT

public:
    explicit FrmRPW_PendienteEntrega(QWidget* parent = nullptr);
    ~FrmRPW_PendienteEntrega() override;

    // The page's folder (ending in one separator) and file.
    QString CarpetaPagina;
    QString ArchivoHTML;

    // Keeps the window above the others (the trip window included) while
    // it is open, or lets it go.
    bool ColocarEnTop(bool fColocarEnTop);
    // Titles the window, writes the style sheet and the page into the
    // window's folder and loads it; the caller shows the window.
    void Mostrar(const QString& iTc, const QString& iSucursal, const QString& iNumero,
                 const QString& iLetra, bool EsPendientes, const QString& IdComplemento);
    QString getCabeceraHTML(const QString& Titulo, bool blnWithFrames) const;
    // The work-progress certificates of a document: every complement under
    // which it has stock rows, or only IdComplemento when individual.
    void Certificado(const QString& iTc, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                     bool EsPendientes, const QString& IdComplemento, bool individual);
    // The detail page of a stock document, written into the window's folder
    // and loaded; the caller shows the window.
    void MostrarDetalleStock(const QString& iTc, const QString& iSucursal, const QString& iNumero,
                             const QString& iLetra);

    // A document link of the page ("_TC_..._SUCURSAL_..._NUMERO_..._LETRA_...")
    // is never followed: it opens the linked document in a new window (the
    // stock-document page, unless a library above installed its own opener).
    bool AceptaNavegacion(const QUrl& destino) override;
    using AbreDocumento = std::function<void(const QString& iTc, const QString& iSucursal, const QString& iNumero,
                                             const QString& iLetra)>;
    static AbreDocumento fijaAbreDocumento(AbreDocumento nuevo);

    // Ctrl+Break: the closing steps without closing.
    void Form_KeyDown(int KeyCode, int Shift) override;

    // The picture of the bar code, beside the page.
    static QString NombreImagenCodigo() { return QStringLiteral("CodigoBarras.png"); }

protected:
    QString PaginaParaEnviar() const override { return ArchivoHTML; }
    void closeEvent(QCloseEvent* event) override;

private:
    void Generar(const QString& Archivo, const QString& iTc, const QString& iSucursal,
                 const QString& iNumero, const QString& iLetra, bool EsPendientes,
                 const QString& IdComplemento);
    void GenerarCertificado(const QString& Archivo, const QString& iTc, const QString& iSucursal,
                            const QString& iNumero, const QString& iLetra, bool EsPendientes,
                            const QString& IdComplemento, bool individual);
    void GenerarDetalleStock(const QString& Archivo, const QString& iTc, const QString& iSucursal,
                             const QString& iNumero, const QString& iLetra);
    // The window's folder and a page file in it, with the style sheet beside.
    void PreparaPagina(const QString& nombre);
    void Form_Unload();
};

// Lets the trip window open delivery windows (called once at start-up).
void InstalaVentanasPagina();
