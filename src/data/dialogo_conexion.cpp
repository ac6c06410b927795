#include "data/dialogo_conexion.h"

#include <utility>

namespace {
DialogoConexion& dialogoInstalado()
{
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
