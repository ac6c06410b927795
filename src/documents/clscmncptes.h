#pragma once
// ClsCmnCptes: the common document class. One instance serves a document
// window (or the trip save) for every document it handles: it lays out and
// loads the document grids, answers questions about document types and
// documents and posts stock. Its members are split across clscmncptes_*.cpp
// by topic; each topic has its own block below.

#include "platform/ado/recordset.h"
#include "platform/vb/moneda.h"
#include "platform/vb/variant.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QDialog;

class BarraEstado;
class CajaEdicion;
class GrillaTexto;
class MedidorTexto;
class TiraPestanas;
struct CargaComprobante;
struct PosteoStock;

// The suite's programs whose executable name (without extension, any case)
// changes the document code's rules. This program is in none of the lists;
// the stock-movements module is the numbering's ProgramasModuloStock().
struct ProgramasCptes {
    QStringList ingresoComprobantes;  // the document-entry module
    QStringList ventasSoloEntrega;    // the delivery-only sales module
    QStringList pedidosProforma;      // the orders and pro-forma sales module
    QStringList ventas;               // the sales modules
};
// The lists in force; callers may replace them (settings, tests).
ProgramasCptes& ProgramasClsCmnCptes();
// The lists the program starts with: empty.
ProgramasCptes ProgramasClsCmnCptesPorDefecto();
// Whether the running program is one of the list.
bool EsProgramaDe(const QStringList& programas);

class ClsCmnCptes {
public:
    // Reads the settings the instance keeps for its whole life.
    ClsCmnCptes();
    virtual ~ClsCmnCptes() = default;
    ClsCmnCptes(const ClsCmnCptes&) = delete;
    ClsCmnCptes& operator=(const ClsCmnCptes&) = delete;

    // --- Public variables ---------------------------------------------------
    // A supplier's debit note "ND" subtracts in the VAT book.
    bool DebitoProveedor = false;
    // The longest description a line takes: "LenDescripcion", 100 when 0.
    qint16 gLenDesc = 100;
    // The customer account and document id of an order being loaded that
    // needs several pages of its destination; empty otherwise.
    QString NPP_Cliente;
    QString NPP_IDCpte;
    bool esElectronica = false;
    bool esCreditoElectronica = false;

    // --- Values read at creation (clscmncptes.cpp) --------------------------
    double PIVA = 0;                   // main VAT rate, "PIVA"
    double PIVARec = 0;                // surcharge VAT rate, "PIVARec"
    bool AsientosXStock = false;       // "AsientosXStock" is "SI"
    bool entregado_mostrador = false;  // "entregado_mostrador" is "SI"
    // The entry number of the last stock accounting entry it made.
    double NroAsientoStock = 0;
    // Why the last ActualizaStock stored nothing when its consumption of
    // components found no number in the books (the operator's words, naming
    // the books); empty otherwise. In batch mode the caller tells it, with
    // what became of its document; immediate mode has told it already.
    QString MotivoSinNumero;

    // ==== Stock accounting entry numbering (asiento_stock.cpp) ===============
    // Month, period and sub-journal of NroAsientoStock: a following entry
    // takes that number plus one only under the same three (its text built in
    // the same save and not yet run) and when the database has none higher.
    QString MesAsientoStock;
    QString PeriodoAsientoStock;
    QString TipoRegAsientoStock;
    // ==== end of stock accounting entry numbering ============================

    // --- Grid layout and edit-box properties (clscmncptes_grillas.cpp) ------
    // Lays out the tasks, articles, other-concepts and summary grids for a
    // document of type `TC` (empty: a sales document). Any grid may be
    // absent and is then left alone; the tasks grid needs `TxtEdit` and the
    // other-concepts grid `txtEdit3`. Widths are measured with `obj`. Errors
    // reach the caller with the grids laid out so far.
    void InicializaGrids(GrillaTexto* MSFlexGrid1, GrillaTexto* MSFlexGrid2, GrillaTexto* MSFlexGrid3,
                         CajaEdicion* TxtEdit, CajaEdicion* txtEdit2, CajaEdicion* txtEdit3,
                         const MedidorTexto& obj, const QString& TC, GrillaTexto* MSFlexGrid4);
    // Shows a column at 1000 twips or hides it; errors are passed over.
    void SetColVisible(GrillaTexto* grd, qint16 ColIndex, bool Visible, long anchoChars = 0,
                       const MedidorTexto* obj = nullptr);
    // Sets DataField, Tag and MaxLength of the edit box for column `Columna`
    // of the grid the box serves (told by its name); any other column or box
    // leaves the three cleared.
    void TextPropiedades(CajaEdicion& texto, long Columna);
    // Whether the cells a box with that DataField edits hold a number the
    // operator types ("Cantidad", the amounts, the rates).
    static bool CampoNumerico(const QString& dataField);

    // --- Document loader (clscmncptes_carga.cpp) ----------------------------
    // Copies the stored document `TC` `SucNroLetra` into the three grids,
    // laid out before by InicializaGrids. True when the whole document was
    // loaded; false when its header is not found or an error stopped the
    // load or was passed over. `LrcsCpte`, when given, receives the source
    // header still open; `IdRepartoRM` -98 negates the loaded quantities and
    // comes back as the header's IdReparto (sales sources); `LetraDestino`
    // becomes "A" for an empty letter when an "NP" is loaded for "FC" or
    // "FP". `WhrTareas` and `WhrInsumos` are conditions the caller built,
    // each starting with its own AND.
    bool AsignarDatosComprobante(const QString& TC, const QString& SucNroLetra, const QString& IdComplemento,
                                 GrillaTexto* MSFlexGrid1, GrillaTexto* MSFlexGrid2, GrillaTexto* MSFlexGrid3,
                                 bool Inicializar, ado::Recordset* LrcsCpte, bool Compras,
                                 const QString& Proveedor, qint16& IdRepartoRM, bool ConvertirMoneda,
                                 const QString& WhrTareas, const QString& CpteDestino, QString& LetraDestino,
                                 const vb::Variant& esModificacion = {}, const QString& WhrInsumos = {});

    // --- Stock sign and document stock queries (clscmncptes_stock.cpp) -------
    // +1 when documents of type `TC` bring goods in (or add to the VAT book
    // when `LibroIVA`), -1 when they take them out (subtract); 0 when the type
    // is not in V_TA_CPTE, after telling the operator. The VAT-book use may
    // also give the type's own `Signo`.
    qint16 ObtieneSignoComprobante(const QString& TC, bool LibroIVA);
    // Whether "spnl" stock rows name the document as their origin.
    bool TieneSPNL(const QString& Tcp, const QString& IdCptep);
    // The quantity of the article still to deliver on the document (never
    // below 0); `Aplicado` receives the quantity already delivered.
    double CantRepartoPend(const QString& TC, const QString& SucNroLetra, const QString& IdArticulo,
                           double& Aplicado);

    // --- Lot, serial and position lists (clscmncptes_lotes.cpp) --------------
    // A list is "|" followed by entries each closed by "|" (the leading "|" is
    // optional for readers); positions count from 1. A decoded list is an
    // array from index 0 with one element per entry and one more, empty,
    // element after them (QStringList: the upper bound is size() - 1).

    // The distinct entries, each after one blank.
    QString StrSerieLote(const QString& Serie_Lote) const;
    // The entries, trimmed, into `arreglo`.
    void DescomponeSerieLote(const QString& Serie_Lote, QStringList& arreglo) const;
    // Position entries "position*quantity" split into two parallel arrays,
    // and the lot list decoded beside them.
    void DescomponePosicionCantidadLote(const QString& Posicion_Lote, const QString& PIPELotes,
                                        QStringList& ArrPosiciones, QStringList& ArrCantidades,
                                        QStringList& ArrLote) const;
    // The distinct serials (or lots, when no serials are given); with
    // `SinConsolidar`, every entry.
    long Cuenta_Series_Lotes(const QString& PipeSeries, const QString& PIPELotes, bool SinConsolidar) const;
    // The lot beside the first quantity above 0 of the parallel lists; both
    // lose their characters 255.
    QString ExtraeSerieLoteConValor(QString& Serie, QString& Lote) const;
    // The entry at a position, as it stands (not trimmed); empty when none.
    QString ExtraeSerieLote(const QString& Serie_Lote, qint16 QuePosicion) const;
    // The number of entries, empty ones included.
    long Cantidad_Series_Lotes(const QString& Pipes) const;
    // The list with character 255 closing each entry.
    QString InsertaCHR255(const QString& iPipe) const;
    // The position of the entry (0 for a text without "|"); one past the last
    // entry when none matches.
    long Busca_Lotes_Series(const QString& PipeSeriesLotes, const QString& QueSerieLote) const;
    // ==== Stock posting (clscmncptes_actualiza_stock.cpp) ====================
    // Turns the articles grid of one document into stock movement rows: one
    // per portion (the row, or one entry of its lot, serial or size lists) and
    // pass, each handed to GrabaPiezaStock; then the production inputs and,
    // in batch mode, the stock accounting entry. Batch mode
    // (`GeneraSentenciaSQL`) appends every statement to `SQLTemp` after a
    // carriage return and writes nothing else; immediate mode writes in one
    // transaction that only a complete posting commits. On any failure
    // `HayError` comes back true and `SQLTemp` as it came in. A call made
    // while another posting runs (it lets window events run) is refused the
    // same way. `ComprobanteOrigen`, `IdDeposito` and `IdDepositoDestino`
    // come back as the literals the rows used; `IdMotivoStock` and
    // `TcOrigen` without their apostrophes once a row was written;
    // `LoteFijo` with the automatic lot when one was taken.
    void ActualizaStock(GrillaTexto* MSFlexGrid2, const QString& TC, const QString& SucNroLetra,
                        const QString& IdComplemento, const QString& fecha, QString& IdDeposito,
                        QString& IdDepositoDestino, QString& IdMotivoStock, QString& TcOrigen,
                        QString& ComprobanteOrigen, bool EsTransferencia, const QString& Cuenta,
                        bool GeneraSentenciaSQL, QString& SQLTemp, bool& HayError, const QString& IdTecnico,
                        QString& LoteFijo, const QString& Aduana, const QString& LoteOrigen, qint16 SignoRemota,
                        bool MuestraCartel, const QString& IdVendedor, float SecuenciaFija,
                        const QString& ArtMoneda, const vb::Moneda& ArtCotizacion);
    // The next automatic lot number, taken for good: two calls, also on two
    // workstations, never get the same one. Errors reach the caller.
    QString ObtieneLoteAutomatico();
    // The V_MV_STOCK row of the posting's current portion: built
    // (clscmncptes_pieza_stock.cpp, clscmncptes_valor_stock.cpp) and
    // appended to the batch text after a carriage return, or run at once with
    // the row's own accounting entry. It rewrites cells 10, 11, 77 and 79 of
    // the row and the shared gCaja (without apostrophes). False ends the
    // posting; the member has then told the operator and set `HayError`.
    virtual bool GrabaPiezaStock(PosteoStock& posteo);
    // GeneraAsientoStock for the posting's document, with the posting's
    // motive and entry type, as a debit from sequence 1; `SoloRegistro` 0
    // takes every row.
    QString AsientoDelPosteo(PosteoStock& posteo, qint32 SoloRegistro);
    // The consumption of the components of the posted articles, run after
    // the passes (clscmncptes_insumos_stock.cpp). False ends the posting, as
    // above.
    virtual bool ActualizaStockInsumos(PosteoStock& posteo);
    // ==== end of stock posting ===============================================

    // ==== Stock accounting entry (asiento_stock.cpp) =========================
    // The MV_ASIENTOS lines of the stock movement of the document `TC` `Suc`
    // `Nro` `Letra` (characters 1-4, 5-12 and 13 of its key) whose articles
    // are in `Grid`, as SQL text, each statement preceded by CR LF: a line on
    // the stock motive's account with the total and one per accounting
    // account of the articles. Nothing is written here. `TipoMov` is one of
    // TiposAsientoStock; `SoloRegistro` 0 takes every row, n > 0 only row n,
    // added to the lines the earlier rows stored. Empty when "AsientosXStock"
    // is off, for types without stock entry, a motive without account, no
    // amounts, a document already entered or a type without sub-journal.
    // `eMotivoStock` loses its apostrophes and may become the kind's
    // configured motive; kind 99 renumbers the document as "CMV". `EsDebito`
    // receives the motive line's usual side, `Secuencia` the next free line
    // number; the entry number is kept in NroAsientoStock. Errors go to gDB's
    // error dialog as "GenerarAsientoStock".
    virtual QString GeneraAsientoStock(GrillaTexto* Grid, QString& eMotivoStock, QString& TC, QString& Suc,
                                       QString& Nro, QString& Letra, const QString& fecha, bool& EsDebito,
                                       qint16 TipoMov, qint32 SoloRegistro, qint16& Secuencia);
    // ==== end of stock accounting entry ======================================

    // ==== Stock balances by lot, serial and position (stock_saldos.cpp) ======
    // The balance of an article. With lot and serial both "Ignorar" (any
    // case), the balance in a unit and deposit: an "Ignorar" deposit becomes
    // the default deposit and an "Ignorar" unit the article's unit, also in
    // the caller's variables. Otherwise the sum of STK_SERIES_Y_LOTES over
    // the levels given (blank or "Ignorar" filter nothing).
    double ObtieneStock(const QString& IdArticulo, QString& IdDeposito, const QString& NroLote,
                        const QString& NroSerie, const QString& IdPosicion, QString& IdUnidad);
    // The balance of a lot in a deposit; an empty lot, the stock without lot.
    double ObtieneStockLOTE(const QString& IdArticulo, const QString& IdDeposito, const QString& NroLote);
    // The balance in the base unit and, when a unit is sought, in that unit.
    void ObtieneStockxEquiv(const QString& IdDeposito, const QString& IdArticulo, const QString& UdBase,
                            const QString& udEquivBuscada, double& StockUdBase, double& StockEquiv);
    // ==== end of stock balances ==============================================

    // ==== Grid services for a document window (clscmncptes_servicios.cpp) ===
    // Whether `Agragarle` more lines fit the line limit of `TC` and `Letra`
    // (TA_CONFIG_IMP_CPTE; 0 is no limit, and an electronic document has
    // none). `CantLineas` receives the limit unless `LineasAnteriores` keeps
    // the given one; `CantLineasUsadas` the filled rows of the given grids.
    bool ValidaCantidadLineasCpte(const QString& TC, const QString& Letra, const GrillaTexto* MSFlexGrid1,
                                  const GrillaTexto* MSFlexGrid2, const GrillaTexto* MSFlexGrid3,
                                  qint16& CantLineas, qint16& CantLineasUsadas, qint32 Agragarle,
                                  bool LineasAnteriores);
    // The filled rows of each given grid and their sum; `TotUnidades` adds
    // the articles' quantities.
    qint32 CuentaItems(const GrillaTexto* MSFlexGrid1, const GrillaTexto* MSFlexGrid2,
                       const GrillaTexto* MSFlexGrid3, qint32& CantTareas, qint32& CantArticulos,
                       qint32& CantOtrosConceptos, double& TotUnidades);
    // The current row of a grid in the host window's status bar.
    void MuestraDetalleTareas(const GrillaTexto& MSFlexGrid1, BarraEstado& StatB);
    void MuestraDetalleArticulos(const GrillaTexto& MSFlexGrid2, BarraEstado& StatB, long Columna);
    void MuestraDetalleOtrosConceptos(const GrillaTexto& MSFlexGrid3, BarraEstado& StatB);
    void MuestraDetalle(const QString& Detalle, BarraEstado& StatB, long Columna);
    // Paints a row, or a column from `FilaDesde` to `FilaHasta` (-1: the
    // first and the last row), with a VB colour number.
    void PintarFila(qint32 Fila, GrillaTexto& MSFlexGrid, qint32 Color);
    void PintarColuma(qint32 Columna, GrillaTexto& MSFlexGrid, qint32 FilaDesde, qint32 FilaHasta, qint32 Color);
    // Whether some row, the header row included, has the code in column 0.
    bool ExisteEnGrid(const GrillaTexto& MSFlexGrid, const QString& idArt);
    // Whether a data row other than `FilaIgnorar` has the code in column 0;
    // `FilaEncontrada` receives the first such row.
    bool TareaRepetida(const GrillaTexto& MSFlexGrid1, const QString& Tarea, qint32 FilaIgnorar,
                       qint32& FilaEncontrada);
    bool ArticuloRepetido(const GrillaTexto& MSFlexGrid2, const QString& Articulo, qint32 FilaIgnorar,
                          qint32& FilaEncontrada);
    bool OtrosConceptosRepetidos(const GrillaTexto& MSFlexGrid3, const QString& OtroConcepto,
                                 qint32 FilaIgnorar, qint32& FilaEncontrada);
    // Whether the number has a fractional part (beyond the 16-bit range:
    // VB error 6).
    bool NumeroEsFraccion(const vb::Variant& Numero);
    // ==== end of grid services ===============================================

    // ==== Summary grid (clscmncptes_totalizador.cpp) =========================
    // Rewrites the summary grid `MSFlexGrid4` from the tasks, articles and
    // other-concepts grids: a line per visible tab of `SSTab1` with its count
    // and total, and under the articles line a line per rubro (or article
    // type, or article code when neither flag is set; rubro wins). Rebuilds
    // gTotalizador. Errors go to the error dialog as "TotalizadorControl".
    void TotalizadorControl(GrillaTexto& MSFlexGrid1, GrillaTexto& MSFlexGrid2, GrillaTexto& MSFlexGrid3,
                            GrillaTexto& MSFlexGrid4, const TiraPestanas& SSTab1, bool AbiertoPorRubro,
                            bool AbiertoPorTipo);
    // ==== end of summary grid ================================================
    // ==== Lot, serial and position prompts (clscmncptes_pide_lotes.cpp) ======
    // Each opens a fresh dialog for one line and returns the new lists; the
    // grid is never written. A cancelled dialog gives back the lists it was
    // given. Errors go to the error dialog as "PideSerieLote".
    void PideSerieLote(const QString& Articulo, double Cantidad, const QString& SerieAnt, const QString& LoteAnt,
                       bool Serie, bool Lote, bool Talle, QString& SerieNvo, QString& LoteNvo);
    // An empty deposit becomes "DepositoDefault" first. Unseen
    // (MostrarForm false) the dialog accepts at once.
    void PideSerieLote_Salidas(const GrillaTexto& Grilla, const QString& Articulo, const QString& Descripcion,
                               double& Cantidad, QString& Deposito, const QString& SeriesLoteAnt,
                               const QString& CantidadANT, bool Lote, bool Serie, bool Talle, bool MostrarForm,
                               QString& SeriesLoteNvo, QString& CantidadesNvo);
    // The lots (column 24) and quantities (column 25) of every row of the
    // article, joined into one list each.
    void CuentaLotesEnGrilla(const GrillaTexto& Grilla, const QString& Articulo, QString& LotesEnGrid,
                             QString& CantidadesEnGrid);
    void PidePosicionLote(const QString& Articulo, const QString& IdUnidad, double Cantidad, const QString& Deposito,
                          const QString& PosicionAnt, const QString& LoteAnt, bool Posicion, bool Lote,
                          QString& PosicionNVO, QString& LoteNvo);
    // ==== end of lot, serial and position prompts =====================

    // ==== Document services (clscmncptes_buchon.cpp) =========================
    // Writes one action-log row of the document ('A' with lEsAlta, else 'M'
    // with lEsModificacion, else 'B'), or with GeneraSentencia only returns
    // its statement in SentenciaSQL. Pairs pending in gCamposValores are
    // dropped and the list is left empty. Silent: a failing step is skipped.
    // NroAsiento takes no part in the row.
    void ActualizaBuchon(const QString& TC, const QString& SucNroLetra, const QString& IdComplemento, bool lEsAlta,
                         bool lEsModificacion, bool GeneraSentencia, QString& SentenciaSQL,
                         const QString& NroAsiento, const QString& Cuenta, const QString& ProcesoLote);
    // The sum of the balances of the customer's applied charges; errors go
    // to the error dialog as "ImporteCargosReales@" (0 when it is left).
    vb::Moneda ImporteCargosReales(const QString& Cuenta);
    // Lets the operator pick a document of kind TC (with the extra condition
    // Filtro) in a fresh modal document picker; hands back its number
    // (empty when cancelled), complement and supplier. Errors go to the
    // error dialog as "ConsultaComprobante".
    void ConsultaComprobante(const QString& TC, QString& respuesta, const QString& Filtro,
                             QString& IdComplemento, QString& Proveedor);
    // Hands the customer and the registration number to the caller's window
    // (its properties "Cliente" and "Matricula") and shows it modally.
    // Errors reach the caller.
    void ControlDeCargosReales(QDialog* FrmCtrlCargosReales, const QString& Cliente, const QString& Matricula);
    // Whether a sales document names this one as its origin; annulled ones
    // count only with TenerEnCuentaAnulados. Errors reach the caller.
    bool EstaRelacionadoAOtroComprobante(const QString& TC, const QString& SucNroLetra, const QString& Complemento,
                                         bool TenerEnCuentaAnulados);
    // The sum of Importe of the documents derived from this one and not
    // annulled. Errors reach the caller.
    vb::Moneda ObtieneImporteCptesAsociados(const QString& TC, const QString& SucNroLetra);
    // ==== end of document services ===========================================
private:
    // The three row loops of the loader, in the order it runs them.
    void CargaFilasTareas(CargaComprobante& carga);
    void CargaFilasInsumos(CargaComprobante& carga);
    void CargaFilasOtrosConceptos(CargaComprobante& carga);
    // The destination's line limit against an order's lines: the message
    // and NPP_Cliente, NPP_IDCpte.
    void ControlaLineasDestino(CargaComprobante& carga);

    // ==== Loader: source repairs and rows (clscmncptes_carga_*.cpp) ==========
    // The repairs of the item lines of an order of branch 9999, written to
    // the database before the source is read.
    void ReparaPedido9999(CargaComprobante& carga);
    // The cells of the article row for the current item line.
    void CargaFilaArticulo(CargaComprobante& carga);
    // ==== end of loader: source repairs and rows =============================
};
