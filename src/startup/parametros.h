#pragma once
// The parameter string with which the programs of the suite hand each other
// the connection, the user and the cash register:
//   "@Server=x; @DbName=y; @Usuario=z; ...;"
// Item names ignore letter case; a value runs to the next ";", loses every
// "=" and is trimmed.

#include <QString>
#include <optional>

// The suite's fixed marker: a bare item every writer puts in the string,
// which the reader does not look for.
inline constexpr const char* kMarcaParametros = "VXG2";

// The value of one item of the string, read as the start-up routine reads it:
// the first occurrence of `item` anywhere (any case), up to the next ";".
// Empty optional when the item does not occur. An item without its closing
// ";" gives an empty value and sets `sinPuntoYComa`; "@ParametroAdicional"
// then takes the next 19 characters instead.
std::optional<QString> LeeItemParametro(const QString& linea, const QString& item,
                                        bool* sinPuntoYComa = nullptr);

// Every item of a parameter string.
struct ParametrosLinea {
    QString servidor;
    QString dbName;
    QString usuario;
    QString usuarioLogeado;        // "@UsuarioLogeado", else the "@Usuario" value
    std::optional<QString> password;  // empty optional: no "@Password" item
    QString caja;                  // "1" when the item is absent
    QString parametroAdicional;
    QString menu;
    bool faltaPuntoYComa = false;  // some item had no closing ";"
};

// Reads the string item by item, in the start-up routine's order.
ParametrosLinea LeeLineaParametros(const QString& linea);

// The application password the start-up routine keeps: "* *" (read the
// stored one) when the password equals the database name, in any case; the
// previous value when the string has no "@Password" item.
QString PasswordUsuarioDe(const ParametrosLinea& p, const QString& anterior);

// The string the program launcher hands to the programs it starts.
QString LineaParametrosLanzador(const QString& servidor, const QString& dbName,
                                const QString& usuarioLogeado, const QString& passwordUsuario,
                                const QString& parametroAdicional, const QString& caja);

// The arguments of the connection dialog's desktop shortcut.
QString LineaParametrosAcceso(const QString& servidor, const QString& dbName,
                              const QString& usuario);

// The string made from the workstation's stored connection.
QString LineaParametrosIni(const QString& servidor, const QString& dbName,
                           const QString& usuario, const QString& password);

// The host of a server value "prefix/host:port": what follows the first "/"
// (the whole text without one), up to its first ":".
QString ObtieneIP(const QString& Servidor);
