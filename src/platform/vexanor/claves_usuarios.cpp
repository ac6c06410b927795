#include "platform/vexanor/claves_usuarios.h"

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/vexanor/cls_funciones.h"

void CifraClavesUsuarios(ado::Connection& cnn)
{
    const clsFunciones funciones;
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT NOMBRE, SISTEMA, Password FROM TA_USUARIOS"), cnn, ado::adOpenDynamic,
            ado::adLockOptimistic);
    for (; !rs.EOF_(); rs.MoveNext()) {
        const vb::Variant valor = rs.Fields(QStringLiteral("Password")).Value();
        const QString clave = valor.isNull() || valor.isEmpty() ? QString() : valor.toString();
        if (clave.isEmpty() || !funciones.Desencripta(clave).isEmpty())
            continue;
        rs.Fields(QStringLiteral("Password")) = vb::Variant(funciones.Encripta(clave));
        rs.Update();
    }
    rs.Close();
}
