#pragma once
// The stock module's movement numbering, lot proposal and component list:
// what a stock posting asks while it writes the consumption of components.

#include <QString>
#include <vector>

// One element of a component list or of a lot proposal. The texts are fixed
// width (25 and 4 characters, padded with blanks); readers take them through
// SinNulos and trim them. An appended element is empty: blanks and 0.
struct ItemCodigoCantidad {
    static constexpr int kAnchoCodigo = 25;
    static constexpr int kAnchoUnidad = 4;

    QString Codigo = QString(kAnchoCodigo, u' ');
    QString Unidad = QString(kAnchoUnidad, u' ');
    double Cantidad = 0;

    // Left-aligned, padded with blanks, cut at the width.
    void FijaCodigo(const QString& texto);
    void FijaUnidad(const QString& texto);
};

// The key (branch, 8-digit number, letter: 13 characters) of a new stock
// movement of type `TC`: a number of a book of the type of the key's branch
// and letter, not yet stored in V_MV_STOCK nor recorded as used
// (ClaveDelTalonario). Writes nothing. Empty when no book has one: the
// reason goes to `Motivo`, or to a box when the caller gives none; empty
// too when an error is answered with leave.
QString AsignarNumeroComprobante(const QString& TC, QString& Sucursal, const QString& Letra,
                                 QString* Motivo = nullptr);

// Whether the article has lots with stock in the deposit (a quoted deposit
// literal, as the posting prepares it; "ELDELGRID" answers false at once and
// leaves `Lotes` alone). `Lotes` receives, in lot order, the share of
// `Cantidad` each lot gives; when the lots do not cover it, an empty element
// and then one without lot holding the rest.
bool ArticuloTieneLotes(QString IdArticulo, const QString& IdDeposito, std::vector<ItemCodigoCantidad>& Lotes,
                        double Cantidad);

// Whether the article has components. Unless `SoloVerifica`, `Insumos`
// receives them (code, unit, quantity per unit or percentage) followed by
// one empty element; otherwise it holds one empty element.
bool IdArticuloTieneInsumos(QString IdArticulo, std::vector<ItemCodigoCantidad>& Insumos, bool SoloVerifica);

// A deposit as it stands in a statement: a literal the posting already
// quoted (or NULL) as it is, any other code quoted at width 4.
QString LiteralDeposito(const QString& IdDeposito);
