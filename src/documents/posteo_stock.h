#pragma once
// PosteoStock: the state of one ClsCmnCptes::ActualizaStock call, as the
// posting loop hands it to the movement-row builder (GrabaPiezaStock) for
// every portion and to the production-inputs step (ActualizaStockInsumos)
// after the passes. Both read it and may change what they own here: the
// batch text, the rewritten arguments, the running sequence, the loan flag.

#include "platform/vb/moneda.h"

#include <QString>
#include <QtGlobal>

#include <map>
#include <vector>

class GrillaTexto;

// One entry of a row's lot list as a portion: its lot, the serial an exit
// entry joins to it after a character 255, and the quantity it takes.
struct PiezaDeLote {
    QString Lote;
    QString Serie;
    double Cantidad = 0;
};

// A row posted lot by lot: its portions, whose quantities add up to the
// row's, and the row's base and equivalent quantities (columns 77 and 12) as
// they were before the posting rewrote any cell, which the portions share.
struct LotesDeFila {
    std::vector<PiezaDeLote> Piezas;
    double CantidadUD = 0;
    double CantidadEquiv = 0;
};

struct PosteoStock {
    // --- Arguments, as the start of the posting prepared them ---------------
    GrillaTexto* MSFlexGrid2 = nullptr;
    QString TC;
    QString SucNroLetra;
    QString IdComplemento;
    QString fecha;
    // A quoted literal ('   1'), or the marker "ELDELGRID".
    QString IdDeposito;
    // A quoted literal, or NULL.
    QString IdDepositoDestino;
    // A quoted literal, or the marker "ELDELGRID"; the row builder removes
    // its quotes as it goes.
    QString IdMotivoStock;
    // Each a quoted literal, NULL, or the marker "ELDELGRID".
    QString TcOrigen;
    QString ComprobanteOrigen;
    bool EsTransferencia = false;
    QString Cuenta;
    bool GeneraSentenciaSQL = false;
    // The batch text; in batch mode every statement is appended after a
    // carriage return. The caller gets it only when the posting succeeds.
    QString SQLTemp;
    // Set by whoever ends the posting on a failure it has reported.
    bool HayError = false;
    QString IdTecnico;
    // The lot of entry rows without a lot of their own (the automatic lot).
    QString LoteFijo;
    QString Aduana;
    QString LoteOrigen;
    qint16 SignoRemota = 0;
    bool MuestraCartel = false;
    QString IdVendedor;
    float SecuenciaFija = 0;
    QString ArtMoneda;
    vb::Moneda ArtCotizacion;

    // --- Settings, read at the start ----------------------------------------
    bool CargaInsumosProduccion = false;
    bool AsignacionAutomaticaDeLoteING = false;
    bool AsignacionAutomaticaDeLoteINGOP = false;
    bool ConfirmaUDEquiv = false;
    bool IR_Oblig = false;

    // --- Fixed once per call ------------------------------------------------
    bool EsOrdenProduccion = false;  // TC is "OP"
    bool EsCompra = false;           // the type's system is "COMPRAS"
    bool TieneSPNL = false;          // an "OP" that already has spnl rows
    bool MotivoDelGrid = false;      // IdMotivoStock was "ELDELGRID"
    bool TcOrigenDelGrid = false;
    bool ComprobanteOrigenDelGrid = false;
    qint16 SignoComprobante = -1;
    // Compared with "CuentaCtroDist" for the accounting entry type 3: the
    // document's account, trimmed; a builder that resolves the account per
    // row may leave its own value here.
    QString ValorCuenta;
    // A written row had 1 in column 91 (set by the row builder).
    bool AlgunoEnComodato = false;
    qint16 TipoAsiento = 0;

    // --- Loop state ---------------------------------------------------------
    qint16 Pasada = 0;     // 1 up to the pass count; one past it afterwards
    qint16 Signo = 0;      // +1 entry, -1 exit, for the current pass
    long Fila = 0;         // the grid row
    bool PideTalle = false;   // column 64
    bool PideSerie = false;   // column 22
    bool PideLote = false;    // column 23
    QString IdArticulo;       // column 0, trimmed
    long CantidadPiezas = 0;  // n
    long Pieza = 0;           // j, from 1
    float Secuencia = 0;      // the running sequence: Secuencia of the row
    // The key of the call's consumption movement ("PE"), taken at its first
    // consuming row; both runs of a transfer share it.
    QString NumeroConsumo;
    // Why no consumption number was taken: no book had one.
    QString MotivoSinNumero;

    // --- The portion ----------------------------------------------------------
    // Ready to stand between apostrophes, without them; either may be blank.
    QString LotePieza;
    QString SeriePieza;
    double CantidadPieza = 0;

    // Portions the passes tried, written or dropped (read by checks of the posting).
    long PiezasProbadas = 0;
    // The portion is one entry of its row's lot list (LotesPorFila).
    bool PiezaDeLista = false;

    // --- Rows posted lot by lot, read from the grid before any portion -------
    // Only rows with a lot list; a row of sizes, or an entry row of serials,
    // keeps its own lists.
    std::map<long, LotesDeFila> LotesPorFila;

    // --- Kept by the row builder ----------------------------------------------
    // The deposit literal each grid row left in the first pass: the second
    // pass of a transfer names it as the other deposit of its entry rows.
    std::map<long, QString> DepositoPrimeraPasada;
};

// Runs a statement of the posting at once on gDB. A database error left in
// the connection's error collection is shown (its description, critical,
// "Aviso al operador"), sets `HayError`, closes the banner when the posting
// shows one, and gives false: the posting then ends.
bool EjecutaSentenciaPosteo(PosteoStock& p, QString sentencia);
