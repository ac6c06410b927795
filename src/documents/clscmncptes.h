#pragma once
// ClsCmnCptes: the common document class. One instance serves a document
// window (or the trip save) for every document it handles: it lays out and
// loads the document grids, answers questions about document types and
// documents and posts stock. Its members are split across clscmncptes_*.cpp
// by topic; each topic has its own block below.

#include "platform/ado/recordset.h"
#include "platform/vb/variant.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

class CajaEdicion;
class GrillaTexto;
class MedidorTexto;
struct CargaComprobante;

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
private:
    // The three row loops of the loader, in the order it runs them.
    void CargaFilasTareas(CargaComprobante& carga);
    void CargaFilasInsumos(CargaComprobante& carga);
    void CargaFilasOtrosConceptos(CargaComprobante& carga);
    // The destination's line limit against an order's lines: the message
    // and NPP_Cliente, NPP_IDCpte.
    void ControlaLineasDestino(CargaComprobante& carga);
};
