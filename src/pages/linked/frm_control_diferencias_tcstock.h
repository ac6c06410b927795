#pragma once
// FrmControlDiferenciasTCSTOCK: the page of a stock document (a reception
// report) opened from a link, in a new window each time: its date and
// deposit, lines, applications, reception reports, history, business unit
// and the entry link.

#include "pages/linked/ventana_vinculada.h"

class FrmControlDiferenciasTCSTOCK : public VentanaVinculada
{
    Q_OBJECT

public:
    explicit FrmControlDiferenciasTCSTOCK(QWidget* parent = nullptr);

    // Titles the window, writes the style sheet and the page into the
    // window's folder and loads it; the caller shows the window.
    void Mostrar(const QString& iTc, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                 bool EsVenta);

    // Writes the page into the file Ruta (replaced); errors of its steps go
    // to the error dialog as "Generar".
    void Generar(const QString& Ruta, const QString& iTc, const QString& iSucursal, const QString& iNumero,
                 const QString& iLetra, bool EsVenta);

    bool AceptaNavegacion(const QUrl& destino) override;

    static QString NombrePagina() { return QStringLiteral("FrmControlDiferenciasTCSTOCK.htm"); }
};
