#pragma once
// FrmControlDiferenciasCBTEDetalle: the page of a document opened from a
// link of another page, in a new window each time. Its page is the
// document page in its linked form, with the document's account carried
// into its queries and links; its links open further windows.

#include "pages/linked/ventana_vinculada.h"

class FrmControlDiferenciasCBTEDetalle : public VentanaVinculada
{
    Q_OBJECT

public:
    explicit FrmControlDiferenciasCBTEDetalle(QWidget* parent = nullptr);

    // Titles the window, writes the style sheet and the page into the
    // window's folder and loads it; the caller shows the window. An empty
    // account means none was given: a purchase document is then the first
    // of its number, and its supplier becomes the page's account.
    void Mostrar(const QString& iTc, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                 bool EsVenta, const QString& Cuenta = {});

    // Writes the page into the file Ruta (replaced); errors of its steps go
    // to the error dialog as "Generar".
    void Generar(const QString& Ruta, const QString& iTc, const QString& iSucursal, const QString& iNumero,
                 const QString& iLetra, bool EsVenta, const QString& Cuenta);

    bool AceptaNavegacion(const QUrl& destino) override;

    static QString NombrePagina() { return QStringLiteral("FrmControlDiferenciasCBTEDetalle.htm"); }
};
