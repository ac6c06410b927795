#pragma once
// The connection dialog (frmAcceso) belongs to the start-up library, above
// this one. The data layer asks for it through this hook, which the start-up
// library sets when the program starts (tests set a double).

#include <QString>
#include <functional>

// What the connection dialog is filled with and hands back.
struct DatosDialogoConexion {
    QString DbName;       // TxtDbName
    QString Servidor;     // TxtServidor
    QString UserId;       // TxtUserId (application user)
    QString UserPassword; // TxtUserPassword (application password)
    int Plataforma = 0;   // CboPlataformaDB: 0 SQL Server, above 0 Oracle
    // Database login password, when the dialog asks for one. Empty keeps the
    // suite's convention (the login password is the database name).
    QString PasswordBase;
};

// Shows the dialog modally with `datos` in its boxes; true when the operator
// confirmed ("Aceptar"), with `datos` holding the boxes as they stand. On
// confirmation the dialog itself sets gUsuarioLogeado and gPasswordUsuario.
using DialogoConexion = std::function<bool(DatosDialogoConexion& datos)>;

// Installs the dialog; returns the one installed before.
DialogoConexion EstableceDialogoConexion(DialogoConexion dialogo);

// Runs the installed dialog. With none installed nothing is shown and the
// answer is a cancel.
bool MuestraDialogoConexion(DatosDialogoConexion& datos);

// Server, database, login and password are joined into the connection
// string as they are typed: a ";" would add keys of its own (an ODBC
// DRIVER= loads any library) and a brace would quote past the value. Such
// a text is refused, with this message.
bool TextoConexionValido(const QString& texto);
QString MensajeTextoConexion(const QString& campo);
