#pragma once
// What every generated HTML page shares: the page head, the escaping of
// database text, the line-by-line page file (Windows-1252, CR LF after each
// line), the station key of the per-station print rows, and the hooks through
// which the trip window reaches the page windows of the higher libraries.

#include <QDate>
#include <QFile>
#include <QString>
#include <functional>
#include <memory>

// Where the pages take today's date (tests put a fixed one); unset, the
// system's date.
struct FuentesPagina {
    std::function<QDate()> hoy;
};
FuentesPagina& fuentesPagina();
QDate HoyPagina();

// How the head's style-sheet link writes its attribute values: between
// apostrophes (the delivery pages) or bare (the document detail pages).
enum class ValoresEnlace { Apostrofes, SinComillas };

// The head of a generated page as one text: the two meta elements with their
// doubled double quotes, the dated comment, the title, the style sheet linked
// by bare name, and "<BODY>" unless the page has frames. The product name is
// the application's name.
QString getCabeceraHTML(const QString& Titulo, bool blnWithFrames,
                        ValoresEnlace valores = ValoresEnlace::Apostrofes);

// Text from the database made safe to stand in a page: &, <, >, " and '
// written as entities.
QString EscapaHTML(const QString& texto);

// The station key of the print rows: computer name, "|", user name, as the
// system gives them, the whole trimmed.
QString ClaveEstacionPaginas();

// A page file opened for output (an older file is replaced). Each Linea is
// one write of the text in Windows-1252 (what the code page lacks as a
// numeric character reference) followed by CR LF. A failure raises
// the VB error a file statement raises (75 when it cannot be opened, 57 when
// a write fails, 52 once closed), so that the caller's error handler sees it.
class ArchivoPagina {
public:
    void Abre(const QString& ruta);
    void Linea(const QString& texto);
    void Cierra();
    bool abierto() const { return archivo_ && archivo_->isOpen(); }

private:
    std::unique_ptr<QFile> archivo_;
};

// The page windows live in libraries above the trip window; the trip window
// calls them through these hooks, set by those libraries at start-up. Unset,
// the command opens nothing.
struct ServiciosPaginas {
    // The detail page of a whole document (sales tables when EsVenta), with
    // the account of the list row for a purchase document (else empty).
    std::function<void(const QString& iTc, const QString& iSucursal, const QString& iNumero,
                       const QString& iLetra, bool EsVenta, const QString& Cuenta)>
        detalleComprobante;
    // A new delivery window for one document, filled and shown modeless.
    std::function<void(const QString& iTc, const QString& iSucursal, const QString& iNumero,
                       const QString& iLetra, bool EsPendientes, const QString& IdComplemento)>
        ordenEntrega;
};
ServiciosPaginas& serviciosPaginas();
