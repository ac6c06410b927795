#pragma once
// The link names of the document pages: a document link
// "_TC_t_SUCURSAL_s_NUMERO_n_LETRA_l" (with "_CUENTA_c" on the linked
// document page) and an entry link "_VER_ASIENTOTC_..." (with
// "_CABCUENTA_c"), and the one reader every link handler uses.

#include <QString>
#include <QUrl>

// The marker family a link name belongs to.
enum class FamiliaEnlace { Ninguna, Documento, Asiento };

// How the letter is read: to the end of the name, or one character with the
// account read after "_CUENTA_" / "_CABCUENTA_" (the linked document
// window's handler).
enum class FormaLetra { HastaElFinal, UnCaracterYCuenta };

struct ClaveEnlace {
    FamiliaEnlace familia = FamiliaEnlace::Ninguna;
    QString tc, sucursal, numero, letra, cuenta;
};

// The link name of a navigation target: the last part of its path, decoded
// after the cut, so that a folder whose name holds a marker is never taken
// for a link and a value holding "/" comes back whole.
QString NombreEnlace(const QUrl& destino);

// The key a link name carries. Markers are found at their first occurrence,
// case ignored; "_TC_" is tested before "_VER_ASIENTOTC_". A part whose end
// marker is missing, or stands before its start, is empty. Nothing is
// trimmed.
ClaveEnlace LeeEnlace(const QString& nombre, FormaLetra forma = FormaLetra::HastaElFinal);

// The names the pages write, each value made safe to stand unquoted in an
// HREF (percent-encoded), so that the decoded target gives it back as it
// was.
QString EnlaceDocumento(const QString& t, const QString& s, const QString& n, const QString& l);
QString EnlaceDocumentoCuenta(const QString& t, const QString& s, const QString& n, const QString& l,
                              const QString& c);
QString EnlaceAsiento(const QString& t, const QString& s, const QString& n, const QString& l);
QString EnlaceAsientoCuenta(const QString& t, const QString& s, const QString& n, const QString& l,
                            const QString& c);
