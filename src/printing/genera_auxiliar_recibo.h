#pragma once
// Print data of a collection or payment receipt: this station's rows of
// AUX_MV_CPTE with the settled documents on the left and the receipt's values
// (cash, cheques, bank documents, cards; retentions and discounts as totals)
// on the right, read from its applications and its accounting entry; then
// the receipt's report formulas.

#include "platform/ado/recordset.h"
#include "platform/vb/moneda.h"

#include <QString>
#include <QStringList>

namespace errores {
class Rutina;
}

// One receipt's run: the arguments, the lists it walks and the totals it
// keeps, readable after the run.
class ReciboPagoCobranza {
public:
    // The receipt (type, branch, number, letter) and the account that
    // restricts the lookups of its applied documents (blank: none).
    QString TC, Sucursal, Numero, Letra, Cuenta;

    bool EsCobranza = false;
    bool IncluirCuitLibrador = false;
    QString CuentaDescuento;
    QString Concepto;

    vb::Moneda TotalComprobantes, TotalAplicado, TotalSaldo;
    vb::Moneda TotalMediosPago, TotalRetIVA, TotalRetOtras, TotalRetIBrtos, TotalRetGanancias, TotalRetSUSS,
        TotalDescuentos;

    ado::Recordset RsAux, RsAplicaciones, RsAsientos;
    long CantAplicaciones = 0;
    long CantAsientos = 0;
    // Which list sets the number of rows: the entry rows when they are more.
    bool LideranAsientos = false;
    // Rows written by this run through RsAux (the walk and the other
    // documents).
    int FilasEscritas = 0;
    // What the receipt paid beyond the amount applied (the closing formula).
    vb::Moneda ImporteAnticipo;

    // Deletes this station's rows and writes the receipt's: the walk, the
    // other documents, the filling up to Items lines (-1: none), the copies
    // 2 to CopiasPorPagina (TIPO holds the copy number) and the formulas at
    // indexes 1 to 12 of Formulas (index 0 kept). Errors go to the program's
    // error dialog; leaving it keeps the rows already saved and writes no
    // further formulas.
    void Genera(QStringList& Formulas, long CopiasPorPagina, long Items);

    // One entry row's part of the current print row: a values line, a
    // retention or discount total, or a pass to the next entry row.
    void LineaValores(errores::Rutina& r);

    // The closing sections, in the order Genera runs them.
    void OtrosComprobantes(errores::Rutina& r);
    void Relleno(errores::Rutina& r, long Items);
    void Copias(errores::Rutina& r, long CopiasPorPagina);
    void ImportesCabecera(errores::Rutina& r);
    void ArmaFormulasRecibo(errores::Rutina& r, QStringList& Formulas);

private:
    // Adds a print row of copy "1" with this station's and the receipt's key.
    void NuevaFila();
    void ColumnaIzquierda(errores::Rutina& r);
    QString CondicionCuenta() const;
    QString FilasDeLaEstacion() const;
    void LineaEfectivo(const QString& Descripcion);
    void LineaCheque(const QString& Descripcion);
    void LineaTarjeta(const QString& Descripcion);
    void ImporteGuardado();
    bool EsIgual(const QString& a, const QString& b) const;
};

// The four retention kinds of an account: Codigo when the account carries
// the mark ("RI", "RG", "RB", "RO"), else empty. An empty code gives empty
// without a query. Errors reach the caller.
QString CuentaMedioPagoRI(const QString& Codigo);
QString CuentaMedioPagoRG(const QString& Codigo);
QString CuentaMedioPagoRB(const QString& Codigo);
QString CuentaMedioPagoRO(const QString& Codigo);

// The receipt's print rows for this station and its report formulas.
void GeneraAuxiliarRecibo_PagoCobranza(const QString& TC, const QString& Sucursal, const QString& Numero,
                                       const QString& Letra, const QString& Cuenta, QStringList& Formulas,
                                       long CopiasPorPagina, long Items);
