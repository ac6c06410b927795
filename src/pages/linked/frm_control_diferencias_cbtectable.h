#pragma once
// FrmControlDiferenciasCBTECTABLE: the accounting-entry window. Entry links
// use one shared window, made when first needed and shown again by each
// link; closing it lets it go, so the next link makes a new one.

#include "pages/linked/ventana_contable.h"

class FrmControlDiferenciasCBTECTABLE : public VentanaContable
{
    Q_OBJECT

public:
    explicit FrmControlDiferenciasCBTECTABLE(QWidget* parent = nullptr);
    ~FrmControlDiferenciasCBTECTABLE() override;

    // Titles the window "Detalle del Comprobante Contable " + the key,
    // writes the sheet and the entry page (of the line with iCuenta when
    // given) and loads it; never shows the window.
    void Mostrar(const QString& iTc, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                 const QString& iCuenta = {});

    // The shared window: made when there is none.
    static FrmControlDiferenciasCBTECTABLE* Compartida();
    // The shared window if there is one.
    static FrmControlDiferenciasCBTECTABLE* CompartidaActual();

    static QString NombrePagina() { return QStringLiteral("FrmControlDiferenciasCBTECTABLE.htm"); }

protected:
    void SueltaCompartida() override;
};

// Sets the openers of the receipt and entry windows for the links of every
// page window (called once at start-up).
void InstalaVentanasVinculadas();
