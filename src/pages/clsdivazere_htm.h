#pragma once
// clsDivaZere_HTM: the page-kit object of the linked page windows (stock
// movement, document, receipt, accounting entry). The same head as the
// detail window's kit; its style sheet leaves out the ".TableRow2" rule.

#include "pages/kit/niveles_cuenta.h"
#include "platform/vb/variant.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The filters of the unreconciled entries listing; an empty text is no
// filter. Estados: the states to list, whole numbers; none lists every state.
struct FiltrosListadoAsientos {
    QString Fecha_Desde, Fecha_Hasta;
    QString Cuenta_Desde, Cuenta_Hasta;  // the range needs Cuenta_Desde
    QString NombreLike;                  // "*" or "%" makes it a pattern
    QString Tc_Origen, Suc_Origen, Numero_Origen, Letra_Origen;
    QStringList Estados;
};

// The listing's WHERE text, every value an SQL literal. A state that is not
// a whole number raises error 13 (type mismatch).
QString CondicionListadoAsientos(const FiltrosListadoAsientos& f);

// The level of an account code (ObtenerColorNivel, ObtenerProximaCuenta,
// ObtenerAnteriorCuenta) comes from NivelesCuenta.
class clsDivaZere_HTM : public NivelesCuenta {
public:
    // "Style_DivaZERE.css" without ".TableRow2" (29 lines), into the folder.
    // A failure raises the file statement's VB error to the caller.
    void writeStyleCSS(const QString& strDirectorio);
    // The page head with its style-sheet link written bare, "<BODY>" unless
    // blnWithFrames.
    QString getCabeceraHTML(const QString& title, bool blnWithFrames) const;

    // The listing page of the unreconciled NCPE entries that pass the
    // filters, newest first, each with its entry link and two action links.
    // Errors of its steps go to the error dialog as "Generar"; a bad state
    // runs no query. Subtitulo holds its place only.
    void writeHTML(const QString& strNombreArchivo, const vb::Variant& Titulo, const QString& Subtitulo,
                   const QString& Fecha_Desde, const QString& Fecha_Hasta, const QString& Cuenta_Desde,
                   const QString& Cuenta_Hasta, const QString& NombreLike, const QString& Tc_Origen,
                   const QString& Suc_Origen, const QString& Numero_Origen, const QString& Letra_Origen,
                   const QStringList& Estados);
    void writeHTML(const QString& strNombreArchivo, const vb::Variant& Titulo, const FiltrosListadoAsientos& f);
};
