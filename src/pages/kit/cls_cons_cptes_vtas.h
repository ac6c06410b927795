#pragma once
// clsConsCptesVtas: the page-kit object of the document detail window. It
// writes the window's style sheet and gives the page head; it also writes a
// listing page of sales documents and answers the level of an account code,
// for callers of the suite.

#include "pages/kit/niveles_cuenta.h"
#include "platform/vb/variant.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The filters of the sales-document listing; an empty text is no filter (a
// text of blanks is one).
struct FiltrosListadoComprobantes {
    QString Fecha_Desde, Fecha_Hasta;
    QString Cuenta_Desde, Cuenta_Hasta;
    QString NombreLike;  // "*" or "%" makes it a pattern
    QString Tc_Origen;   // empty, "PG", "OPG" or "PGFP": every type but payments
    QString Suc_Origen, Numero_Origen, Letra_Origen;
    QString Usuario;     // "*" or "%" makes it a pattern
    QString Vendedor;
};

// The listing's WHERE text: " WHERE " before the first condition, " AND "
// before the others; every value goes in as an SQL literal.
QString FiltroListadoComprobantes(const FiltrosListadoComprobantes& f);

// The level of an account code (ObtenerColorNivel, ObtenerProximaCuenta,
// ObtenerAnteriorCuenta) comes from NivelesCuenta.
class clsConsCptesVtas : public NivelesCuenta {
public:
    // "Style_DivaZERE.css" with every rule, into the folder.
    void writeStyleCSS(const QString& strDirectorio);
    // The page head with its style-sheet link written bare, "<BODY>" unless
    // blnWithFrames.
    QString getCabeceraHTML(const QString& title, bool blnWithFrames) const;

    // The listing page of the sales documents that pass the filters, one row
    // per document (per article line with ConDetalle), annulled ones
    // highlighted. Errors of its steps go to the error dialog as "Generar".
    // Subtitulo and Estados hold their places only.
    void writeHTML(const QString& strNombreArchivo, const vb::Variant& Titulo, const QString& Subtitulo,
                   const QString& Fecha_Desde, const QString& Fecha_Hasta, const QString& Cuenta_Desde,
                   const QString& Cuenta_Hasta, const QString& NombreLike, const QString& Tc_Origen,
                   const QString& Suc_Origen, const QString& Numero_Origen, const QString& Letra_Origen,
                   const QStringList& Estados, const QString& Usuario, bool ConDetalle, const QString& Vendedor);
    void writeHTML(const QString& strNombreArchivo, const vb::Variant& Titulo, const FiltrosListadoComprobantes& f,
                   bool ConDetalle);
};
