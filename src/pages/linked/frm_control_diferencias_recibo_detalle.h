#pragma once
// FrmControlDiferenciasRECIBODetalle: the receipt window. Each receipt link
// opens a new one, shown modeless; its page's links open documents,
// receipts, the shared entry window and the article program.

#include "pages/linked/ventana_contable.h"

class FrmControlDiferenciasRECIBODetalle : public VentanaContable
{
    Q_OBJECT

public:
    explicit FrmControlDiferenciasRECIBODetalle(QWidget* parent = nullptr);

    // Titles the window "Detalle de " + the key, writes the sheet and the
    // receipt page and loads it; never shows the window.
    void Mostrar(const QString& iTc, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                 bool EsVenta);

    static QString NombrePagina() { return QStringLiteral("FrmControlDiferenciasRECIBODetalle.htm"); }
};
