#pragma once
// The plain-text part of a mail whose body is a page (a document's detail):
// the page's text as a reader of plain mail wants it. A table's row is one
// line, its cells' texts separated by tabs (empty cells at its ends left
// out, those between others kept, so that values stand under their
// headings); a row with a cell that holds a table of its own gives what its
// cells hold, line by line, instead.
// Text outside tables keeps its lines. Blanks at line ends go, and blank
// lines never come two in a row, nor first or last. Lines end in CR LF.

#include <QString>

namespace envio {

QString TextoDePagina(const QString& html);

} // namespace envio
