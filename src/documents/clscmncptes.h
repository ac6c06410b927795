#pragma once
// ClsCmnCptes: the common document class. One instance serves a document
// window (or the trip save) for every document it handles: it answers
// questions about document types and documents, posts stock and carries the
// document grids. Its members are split across clscmncptes_*.cpp by topic;
// each topic has its own block below.

#include <QString>
#include <QStringList>
#include <QtGlobal>

class ClsCmnCptes {
public:
    ClsCmnCptes() = default;
    virtual ~ClsCmnCptes() = default;
    ClsCmnCptes(const ClsCmnCptes&) = delete;
    ClsCmnCptes& operator=(const ClsCmnCptes&) = delete;

    // --- Public variables ---------------------------------------------------
    // A supplier's debit note "ND" subtracts in the VAT book.
    bool DebitoProveedor = false;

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
};
