#pragma once
// The parts of a mail made from the message box. What the operator typed
// is text in both parts: escaped in the HTML part, as it stands in the plain
// one. The page the window itself put in the box (a document's detail,
// handed over by the page windows) is the HTML part's page and gives the
// plain part its text. Only the window knows which text that is: the page
// it put there, found whole in the box, goes as markup; what stands before
// and after it was typed. A box that does not hold it whole (no page, or
// the page changed by hand) is all typed text: nothing typed is ever taken
// for markup because of what it looks like. So too the link the window put
// in the box (the budget link): found as the window wrote it, it goes as a
// link in the HTML part, and as its legend and address in the plain one.

#include <QString>

namespace envio {

// A link the window put in the box: its text there, its address and what it
// shows.
struct EnlaceDeCaja {
    QString enCaja;   // empty: none
    QString direccion;
    QString leyenda;  // empty: the address shows
};

struct MensajeDeCaja {
    QString antes;    // typed above the page; all the text when there is none
    QString pagina;   // the page as the window put it; empty when not in the box
    QString despues;  // typed below the page
    EnlaceDeCaja enlace;  // the window's link, when it stands whole in `antes` or `despues`
};

// The box's text split around `paginaPuesta` (the page the window put in the
// box; empty when it put none), with the link the window put in it.
MensajeDeCaja SeparaMensaje(const QString& caja, const QString& paginaPuesta, const EnlaceDeCaja& enlace = {});

// The page with the typed texts inside its body, as HTML text (escaped,
// each carriage return a line break): `antes` right after the body's
// opening tag, `despues` right before its closing tag (before and after the
// whole page when it has no body tags).
QString PaginaConTexto(const QString& pagina, const QString& antes, const QString& despues,
                       const EnlaceDeCaja& enlace = {});

// The HTML part: the page with the typed text in it, or, without a page,
// the typed text in a page of its own (ConvierteTextoAHTML).
QString CuerpoHTML(const MensajeDeCaja& mensaje);

// The plain part: the typed text as it was typed, and between, the page's
// text (TextoDePagina). Lines end in CR LF.
QString CuerpoTexto(const MensajeDeCaja& mensaje);

} // namespace envio
