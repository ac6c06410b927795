#pragma once
// The budget link a budget's message carries: the suite's site reads the
// account (hidden among random digits), the installation's database and the
// contact who received it.
//
//   GeneraLinkPresupuesto("C001", "7")
//   -> "https://<ServidorWeb>/ac/budget_file?id=C45601...&ib=106&idc=7"
//
// The link only names a budget; who may see it is the site's business.

#include <QString>
#include <functional>

namespace modHelpDeskWeb {

// The draw of the hidden digits: a uniform r, 0 <= r < 1 (the program's
// generator unless a test sets another); returns the one before.
using Azar = std::function<double()>;
Azar fijaAzar(Azar nuevo);

// Each character of the text in a group of three with two random digits
// from 1 to 9 (d1 drawn before d2): character first, in the middle or last
// as its 0-based position modulo 3 is 0, 1 or 2.
QString IntercalaDigitosAzar(const QString& texto);

// "https://" + the suite's web host + "/ac/budget_file?id=" + the hidden
// account + "&ib=" + the setting "DATABASE_ID_WEB" (or "106") + "&idc=" +
// the trimmed contact id. The three values go URL-encoded (letters and
// digits unchanged). `tercero` is accepted and not used.
QString GeneraLinkPresupuesto(const QString& Cuenta, const QString& IdContacto, bool tercero = false);

} // namespace modHelpDeskWeb
