#pragma once
// The link routing of the page windows: which window a document, entry or
// article link opens, from the detail window, the stock-movement window,
// the linked document window or the receipt and accounting-entry windows,
// and the opening itself. The receipt and the
// accounting-entry windows belong to a library above; their openers are set
// by it at start-up, and until then such a link opens nothing.

#include "pages/kit/nombres_enlace.h"

#include <QString>
#include <QUrl>
#include <functional>

class VentanaPagina;

enum class OrigenEnlace { Detalle, Stock, Vinculada, Recibo, Asiento };
enum class VentanaEnlace { Ninguna, Stock, Documento, Recibo, Asiento, Articulo };

// The suite's article-maintenance program, started from the program folder
// for an article link of the receipt and entry pages; nothing starts when
// its file is not there.
inline constexpr const char* kProgramaArticulos = "ARTICULOS";

struct DestinoEnlace {
    // False: not a link; the browser follows the address (if the window
    // lets it).
    bool esEnlace = false;
    VentanaEnlace ventana = VentanaEnlace::Ninguna;
    ClaveEnlace clave;
    bool EsVenta = true;
    // The account handed to the linked document or entry window.
    QString Cuenta;
    bool modal = false;
    // The article of an article link.
    QString articulo;
};

// The receipt and entry pages also take article links ("ARTICULO_" + id,
// looked for first); on them stock and NCPE links open nothing, and only the
// receipt page takes an entry link (account "").
DestinoEnlace DecideEnlace(const QUrl& destino, OrigenEnlace origen);

// Creates the window (a new one; the entry window is the opener's shared
// one), fills it and shows it; a modal one is waited for. Failures are
// passed over.
void AbreDestino(const DestinoEnlace& d);

// The before-navigation answer of a page window: a link is always refused
// and its window opened just after (never inside the browser's callback);
// anything else is up to the window's own rule.
bool AtiendeNavegacion(VentanaPagina& ventana, const QUrl& destino, OrigenEnlace origen);

struct AperturasEnlace {
    // A new receipt window, filled and shown modeless.
    std::function<void(const QString& iTc, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                       bool EsVenta)>
        recibo;
    // The shared accounting-entry window, filled and shown modeless.
    std::function<void(const QString& iTc, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                       const QString& Cuenta)>
        asiento;
    // Starts a program of the suite ("shell:" target); unset, MenuExes.
    std::function<void(const QString& Texto)> programa;
};
AperturasEnlace& aperturasEnlace();
