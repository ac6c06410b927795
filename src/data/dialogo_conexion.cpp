/*
 * Keeps the program's one connection-dialog hook, which callers swap or run, and checks the texts
 * that go into a connection string.
 */
#include "data/dialogo_conexion.h"

#include <utility>

namespace {
DialogoConexion& dialogoInstalado()
{
    // Built on first use, so installing the hook works even during another file's static
    // initialisation.
    static DialogoConexion dialogo;
    return dialogo;
}
} // namespace

DialogoConexion EstableceDialogoConexion(DialogoConexion dialogo)
{
    return std::exchange(dialogoInstalado(), std::move(dialogo));
}

bool MuestraDialogoConexion(DatosDialogoConexion& datos)
{
    const DialogoConexion& dialogo = dialogoInstalado();
    return dialogo ? dialogo(datos) : false;
}

bool TextoConexionValido(const QString& texto)
{
    for (const QChar c : texto)
        if (c == u';' || c == u'{' || c == u'}')
            return false;
    return true;
}

QString MensajeTextoConexion(const QString& campo)
{
    return campo + QStringLiteral(" no puede contener los caracteres ; { }");
}
