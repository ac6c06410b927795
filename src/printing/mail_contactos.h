#pragma once
// The mail recipients of an account for one kind of document.

#include <QString>

// The addresses of the account's contacts that take the kind of `TC`
// (payments and collections: MAILPGCB; "OT": MAILOT; "OC": MAILOC; any
// other: every contact with an address), joined by ";"; when none takes
// it, the account's own mail of ma_cuentasadic. Errors reach the caller.
QString ObtieneMailContactos(QString& TC, QString& Cuenta);
