#pragma once
// The links of the receipt and accounting-entry pages: what a navigation of
// their browser means (a document, a receipt, an entry, an article, the
// window's own page, or nothing), and who opens the windows they lead to.

#include "pages/kit/nombres_enlace.h"

#include <QString>
#include <QUrl>
#include <functional>

// The suite's article-maintenance program, started from the program folder
// for an article link; nothing starts when its file is not there.
inline constexpr const char* kProgramaArticulos = "ARTICULOS";

enum class PaginaVinculada { Recibo, Asiento };

struct DecisionEnlace {
    enum class Accion {
        Seguir,     // the window's own page: the view loads it
        Rechazar,   // no link of this page: refused
        Nada,       // a recognised link that opens nothing
        Documento,  // the linked document window (EsVenta)
        Recibo,     // a new receipt window
        Asiento,    // the shared accounting-entry window (cuenta)
        Articulo,   // the article program for `articulo`
    };
    Accion accion = Accion::Rechazar;
    ClaveEnlace clave;
    bool EsVenta = true;
    QString cuenta;
    QString articulo;
};

// Markers are looked for in the link name, case ignored: "ARTICULO_", then
// "_TC_" (sales and purchase documents, receipts; stock, NCPE and any other
// type open nothing), then, on the receipt page only, "_VER_ASIENTOTC_".
// The letter runs to the end of the name.
DecisionEnlace RutaEnlace(const QUrl& destino, const QUrl& paginaPropia, PaginaVinculada pagina);

// Who opens the windows of the links (set by InstalaVentanasVinculadas;
// tests put recording ones). Unset, the link opens nothing.
struct AbridoresVinculados {
    std::function<void(const QString& tc, const QString& s, const QString& n, const QString& l, bool EsVenta,
                       const QString& cuenta)>
        documento;
    std::function<void(const QString& tc, const QString& s, const QString& n, const QString& l, bool EsVenta)> recibo;
    std::function<void(const QString& tc, const QString& s, const QString& n, const QString& l,
                       const QString& cuenta)>
        asiento;
    // Starts a program of the suite ("shell:" target), as MenuExes does.
    std::function<void(const QString& Texto)> programa;
};
AbridoresVinculados& abridoresVinculados();

// Carries out a decision: opens what it names (its failures passed over).
// Returns whether the navigation goes on.
bool CumpleDecision(const DecisionEnlace& d);
