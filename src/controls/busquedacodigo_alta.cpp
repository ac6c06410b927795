// The code-search box's quick add: whether it is offered, and the click of
// the plus sign that registers the typed text as a new row.

#include "controls/busquedacodigo.h"

#include "controls/alta_directa.h"
#include "platform/ado/recordset.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/texto.h"

#include <QLineEdit>

namespace {

struct TablaAlta {
    const char* tabla;
    const char* tarea;
};

// In the order they are compared.
constexpr TablaAlta kTablasAlta[] = {
    {"TA_ESTADOS", "D010301"},         {"TA_CCOSTO", "D010301"},         {"TA_CLASIFICACIONES", "D010301"},
    {"TA_TIPOVEHICULO", "D010301"},    {"TA_MARCAVEHICULO", "D010301"},  {"TA_PAISES", "D010301"},
    {"TA_TIPICOS", "D010301"},         {"TA_TIPODOCUMENTO", "D010301"},  {"V_TA_Bancos", "D010301"},
    {"V_Ta_Cajas", "D010301"},         {"V_TA_Categoria", "D010301"},    {"V_TA_Cpra_Vta", "D010301"},
    {"V_TA_DEPOSITO", "D010301"},      {"V_TA_DESTINO", "D010301"},      {"V_TA_MotivoCpra", "D010301"},
    {"V_TA_MotivoStock", "D010301"},   {"V_TA_MotivoVta", "D010301"},    {"V_TA_Origen", "D010301"},
    {"V_TA_Rubros", "D010301"},        {"V_TA_STATUS", "D010301"},       {"V_TA_Tecnicos", "D010301"},
    {"V_TA_TIPOACEITES", "D010301"},   {"V_TA_TipoArticulo", "D010301"}, {"V_TA_Unidad", "D010301"},
    {"V_TA_UnidadNegocio", "D010301"}, {"V_MA_MANTENIMIENTOS", "D010180"}, {"V_TA_VENDEDORES", "D010160"},
};

const QString kErrorAlta = QStringLiteral("ERROR EN EL ALTA DIRECTA, UTILICE LA OPCION DEL MENÚ CORRESPONDIENTE.");

} // namespace

bool BusquedaCodigo::AltaDisponible()
{
    LargoCodigo = 4;
    const TablaAlta* elegida = nullptr;
    for (const TablaAlta& t : kTablasAlta)
        if (Tabla_.compare(QLatin1String(t.tabla), Qt::CaseInsensitive) == 0) {
            elegida = &t;
            break;
        }
    if (!elegida)
        return false;
    if (Tabla_.compare(QLatin1String("V_MA_MANTENIMIENTOS"), Qt::CaseInsensitive) == 0)
        LargoCodigo = 25;
    if (vb::Trim(Funciones.ValorCampo(vb::Variant(Usuario)).toString()).isEmpty())
        return true;
    ado::Recordset rs = Conexion.Execute(QStringLiteral("SELECT tarea FROM ta_tareas where tarea = '") +
                                         QLatin1String(elegida->tarea) + QStringLiteral("' and usuario = '") +
                                         Funciones.TextoSQL(Usuario) + QStringLiteral("'"));
    return ado::HayFila(rs);
}

void BusquedaCodigo::imgMas_Click()
{
    const QString texto = vb::Trim(txt_->text());
    if (texto.isEmpty() || vb::Trim(Tabla_).isEmpty())
        return;
    altadirecta::Pedido pedido;
    pedido.tabla = Tabla_;
    pedido.campoCodigo = CampoCodigo;
    pedido.campoDescripcion = CampoDescripcion;
    pedido.largoCodigo = LargoCodigo;
    pedido.texto = texto;
    pedido.cuenta = Cuenta;
    const altadirecta::Resultado r = altadirecta::Registra(Conexion, pedido);
    using E = altadirecta::Resultado::Estado;
    switch (r.estado) {
    case E::YaExiste:
        vb::MsgBox(QStringLiteral("El detalle ingresado ya existe, seleccionelo de la lista"));
        return;
    case E::SinEfecto:
        vb::MsgBox(kErrorAlta + QStringLiteral("\r\n") + Tabla_ + QStringLiteral("\r\n") + r.sentencia);
        return;
    case E::Error:
        vb::MsgBox(kErrorAlta + QStringLiteral("\r\n") + Tabla_ + r.sentencia);
        return;
    case E::Alta:
        break;
    }
    txt_->setText(r.codigo);
    ObtieneCodigo(true);
}
