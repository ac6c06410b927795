#pragma once
// The installation's sign-in settings: section "Instalacion" of the program
// folder's tb417mw.ini, which every workstation of the installation reads.
// Passwords there are enciphered with the installation's key (Encripta);
// `reparto-bd clave` writes them.
//
//   UsuarioBD, ClaveBD      the SQL login of the company databases; unset,
//                           the database's own name, as the suite's
//                           SQL Server logins are made
//   ClaveDueno              the password of the owner login (a user named
//                           like the database); unset, that login is refused
//   UsuarioBDPorDefecto,    the user and password a workstation without a
//   ClaveBDPorDefecto       stored connection gets ("Sorvani" / "pelmazo")

#include <QString>

inline constexpr const char* kSeccionInstalacion = "Instalacion";

// The database login for the database `dbName`.
QString UsuarioBaseInstalacion(const QString& dbName);
QString ClaveBaseInstalacion(const QString& dbName);

// The owner login's password; empty while none is set (or it does not
// decipher), and then no password opens that login.
QString ClaveDuenoInstalacion();

// One setting as stored (enciphered values come back enciphered), or the
// default when it is missing or blank.
QString AjusteInstalacion(const QString& clave, const QString& defecto = {});
// A password setting, deciphered; the default when missing or blank.
QString ClaveInstalacion(const QString& clave, const QString& defecto = {});
// Writes a password setting, enciphered with the installation's key.
bool GrabaClaveInstalacion(const QString& clave, const QString& valor);
