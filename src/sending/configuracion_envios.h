#pragma once
// The installation values of the sending window, kept in the workstation's
// tb417mw.ini, section [Envios]: the suite's web and upload hosts, the FTP
// tool's file name, the WhatsApp Web host, the public mail services' SMTP
// hosts and the suite's own sender account. Each reads the file at every
// call (tests change it); a missing key gives its default.
//
// The suite's own sender has no address, host or password in the program:
// they are the keys "RemitentePropio", "ServidorRemitentePropio" and
// "ClaveRemitentePropio" (enciphered with clsFunciones.Encripta), whose
// defaults are the environment's REPARTO_MAIL_REMITENTE,
// REPARTO_MAIL_SERVIDOR and REPARTO_MAIL_CLAVE (empty when unset); the
// same goes for the second sender address ("RemitentePropio2",
// REPARTO_MAIL_REMITENTE2).

#include <QString>

namespace envios {

inline constexpr const char* kSeccionEnvios = "Envios";

// The suite's web host of the budget links ("ServidorWeb").
QString ServidorWeb();
// The upload host, ":port" allowed ("ServidorSubida").
QString ServidorSubida();
// The FTP tool's file name in the program folder ("HerramientaFTP").
QString HerramientaFTP();
// WhatsApp Web's host ("ServidorWhatsapp", default "web.whatsapp.com").
QString ServidorWhatsapp();
// SMTP hosts of the two public services ("SmtpGmail", "SmtpHotmail").
QString SmtpGmail();
QString SmtpHotmail();

// The suite's own sender: address, SMTP host and password (deciphered; a
// value that does not read back gives the empty text).
QString RemitentePropio();
QString RemitentePropio2();
QString ServidorRemitentePropio();
QString ClaveRemitentePropio();

// One key of the section; the default when missing.
QString LeeEnvios(const QString& clave, const QString& defecto = {});
// Stores one key of the section (installation and tests).
void GrabaEnvios(const QString& clave, const QString& valor);

} // namespace envios
