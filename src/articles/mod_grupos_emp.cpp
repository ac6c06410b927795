// ModGruposEmp: key columns, the group server's gate, the target's column
// list and the target connection.
#include "articles/mod_grupos_emp.h"

#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "platform/errors/rutina.h"
#include "startup/configuracion.h"

#include <QHash>
#include <QStringList>

namespace {

bool Igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Tables whose keys are written out.
const QHash<QString, QStringList>& ClavesFijas()
{
    static const QHash<QString, QStringList> tabla = [] {
        const QList<QPair<QStringList, QStringList>> filas = {
            {{"V_MV_CPTE"}, {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO"}},
            {{"V_MV_CPTE_ELECTRONICOS"}, {"TC", "IDCOMPROBANTE", "IDREQUERIMIENTO"}},
            {{"V_MV_CPTE_OBSERV"}, {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "SECUENCIA"}},
            {{"V_MV_CPTEACCIONES"},
             {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "TIPO_ACCION", "FECHAHORA", "SYSTEMUSER"}},
            {{"V_MV_CPTEDOC"}, {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "DOCUMENTO"}},
            {{"V_MV_CPTEENCOMISION"}, {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "CUENTA", "IMPORTE"}},
            {{"V_MV_CPTEINSUMOS"}, {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDARTICULO", "SECUENCIA"}},
            {{"V_MV_CPTETAREAS"}, {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDTAREA", "SECUENCIA"}},
            {{"V_MV_CPTETERCEROS"}, {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "CUENTA", "DETALLE"}},
            {{"V_MV_STOCK"}, {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "SECUENCIA", "IDARTICULO"}},
            {{"V_MV_STATUS"}, {"TC", "IDCOMPROBANTE", "IDTAREA", "FECHAHORA"}},
            {{"C_MV_CPTE"}, {"TC", "IDCOMPROBANTE", "CUENTA"}},
            {{"C_MV_CPTE_OBSERV"}, {"TC", "IDCOMPROBANTE", "CUENTA", "TIPO_OBS"}},
            {{"C_MV_CPTEINSUMOS"}, {"TC", "IDCOMPROBANTE", "CUENTA", "IDARTICULO", "CANTIDAD"}},
            {{"C_MV_CPTETAREAS"}, {"TC", "IDCOMPROBANTE", "CUENTA", "IDTAREA", "HORAS"}},
            {{"V_MV_COMANDA"}, {"COMANDA", "IDCOMPROBANTE", "IDCOMPROBANTEG"}},
            {{"V_MV_PRECIOSHIS"}, {"FECHAHORA", "IDARTICULO", "USUARIO"}},
            {{"MV_APLICACION"},
             {"CUENTA", "TC", "SUCURSAL", "NUMERO", "LETRA", "TCO_ORIGEN", "IDCOMPROBANTE_ORIGEN",
              "IDCOMPROBANTE_PRINT"}},
            {{"MV_ASIENTOS"},
             {"CUENTA", "SECUENCIA", "TC", "SUCURSAL", "NUMERO", "LETRA", "[NUMERO ASIENTO]",
              "MES_OPERATIVO"}},
            {{"MV_ASIENTOSCCOSTO"},
             {"PERIODO", "MES_OPERATIVO", "[NUMERO ASIENTO]", "CUENTA", "SECUENCIA", "CCOSTO",
              "TIPO_REG"}},
            {{"MV_EJERCICIOS"}, {"PERIODO"}},
            {{"AC_VENTASDIARIA", "AC_VENTASMES"}, {"UNEGOCIO", "FECHA", "IDARTICULO"}},
            {{"V_MA_ARTCATREL"}, {"IDARTICULO", "IDCATEGORIA"}},
            {{"s_ta_equiv"}, {"IDARTICULO", "IDUNIDAD", "IDUNIDAD_EQUIV"}},
            {{"V_MA_INSUMOS"}, {"IDARTICULO", "IDARTICULOINSUMO"}},
            {{"V_MA_PRECIOS"}, {"IDLISTA", "TipoLista", "IDARTICULO"}},
            {{"V_MA_PRECIOSCAB"}, {"IDLISTA", "TIPOLISTA"}},
            {{"MA_MODELOS"}, {"TIPO_REG", "NOMBRE", "SECUENCIA"}},
            {{"MA_CUENTAS"}, {"codigo"}},
            {{"MA_CUENTAS_USUARIOS"}, {"GrupoUser", "Cuenta"}},
            {{"MA_CUENTASSUC"}, {"CODIGO", "SUCURSAL"}},
            {{"MA_CUENTAS_AUTOCPTES"}, {"CUENTA", "SUCURSALCUENTA"}},
            {{"MA_CUENTAS_SALDOS"}, {"CUENTA", "IDVENDEDOR"}},
            {{"MA_CUENTASCCOSTO"}, {"CODIGO", "CCOSTO"}},
            {{"MA_CUENTASCCOSTO_UNEG"}, {"CODIGO", "CCOSTO", "UNEGOCIO"}},
            {{"MA_CUENTAS_CCDIST"}, {"ID"}},
            {{"MA_CONTACTOS_CUENTAS"}, {"IDCONTACTO", "CUENTA"}},
            {{"MA_CONTACTOS"}, {"IDCONTACTO"}},
            {{"MA_ClavePIN"}, {"CUENTA", "MOTIVO", "FECHASOLICITUD"}},
            {{"MA_SUBDIARIOSCOMPROBANTES"}, {"SUBDIARIO", "TC"}},
            {{"MA_CALENDARIO"}, {"FECHA"}},
            {{"MA_CASH_CONTROL", "MA_CASH-DETALLE", "MA_CASH_PROYECTADO", "MA_CASH_CTAS_PRINCIPALES"},
             {"ID"}},
            {{"MA_CASH-GRUPO"}, {"CODIGO_CASH"}},
            {{"MA_CHOFERES"}, {"CODIGO", "NOMBRES"}},
            {{"MA_DESTINATARIOS"}, {"CODIGO", "NOMBRE"}},
            {{"MA_VEHICULOS"}, {"PATENTE", "MODELO"}},
            {{"V_TA_Cpte"}, {"CODIGO", "TALONARIO"}},
            {{"TA_Cpte"}, {"CODIGO", "DESCRIPCION"}},
            {{"ta_cai"}, {"cuenta", "cai", "vencimiento", "tc", "Sucursal", "Letra"}},
            {{"V_TA_CategoriaArticulo"}, {"IdCategoria"}},
            {{"V_TA_INTERODBC"}, {"Proveedor"}},
            {{"V_TA_PERCEPCION"}, {"IDPERCEPCION"}},
            {{"V_TA_RETENCIONES"}, {"IDRETENCION"}},
            {{"V_ta_PoliticaPrecios"}, {"codigo"}},
            {{"V_TA_TarifaFlete"}, {"IdTarifaFlete"}},
            {{"V_TA_UnidadNegocio"}, {"Codigo"}},
            {{"V_TA_FAMILIAS"}, {"IdFamilia"}},
            {{"V_TA_FAMILIAS_USUARIOS"}, {"GrupoUser", "IdFamilia"}},
            {{"TA_USUARIOS"}, {"NOMBRE", "GRUPO"}},
            {{"TA_REPORTES"}, {"NOMBRE"}},
            {{"ta_configuracion"}, {"Clave"}},
            {{"ta_cotizacion"}, {"FECHA_HORA"}},
            {{"ta_config_form"}, {"Formulario", "Usuario", "TipoObjeto", "Nombre"}},
            {{"TA_CONFIG_IMP_CPTE"}, {"tc", "letra", "usuario"}},
            {{"TA_LOGOS"}, {"IDLOGO"}},
            {{"ta_cuentasiva"}, {"CFI_IVARI"}},
            {{"ta_menu"}, {"Menu", "Clave"}},
            {{"TA_RANGOS_DATOS_ADIC"}, {"DESCRIPCION"}},
            {{"TA_TAREAS"}, {"USUARIO", "SISTEMA", "TAREA"}},
            {{"TA_VISTAS"}, {"Nombre", "Campo", "TipoVista"}},
            {{"TA_MONEDAS_BILLETE"}, {"CUENTA", "DENOMINACION"}},
            {{"v_ta_input_compras"}, {"IdMotivoCpra", "CondIva"}},
            {{"v_ta_input_ventas"}, {"IdMotivoVta", "CondIva"}},
            {{"v_ta_colores"}, {"Color"}},
            {{"v_ta_ctrl_chequeras"}, {"idbanco", "Serie", "Talonario"}},
            {{"v_ta_cuentascomision"}, {"id"}},
            {{"v_ta_vendedores", "v_ta_vendedorescm"}, {"idvendedor"}},
            {{"v_ta_interfaces"}, {"nombre"}},
            {{"V_TA_Interfaces_Detalle"}, {"INTERFACE", "NOMBRE_CAMPO"}},
            {{"V_TA_Interfaces_asignacionCampos"},
             {"INTERFACE", "CAMPO_ORIGEN", "CAMPO_TABLA", "TABLA_ORIGEN", "CAMPO"}},
            {{"V_TA_Interfaces_EquiSueldo"}, {"TIPO", "SECUENCIA"}},
            {{"V_TA_Interfaces_Equivalencia"}, {"INTERFACE", "CAMPO_ORIGEN", "CAMPO"}},
            {{"V_TA_INTERFACES_FILTROS"}, {"NOMBRE_INTERFACE", "CAMPO"}},
            {{"P_SINDICATOS"}, {"IdSindicato"}},
            {{"P_MA_Clientes"}, {"IDCLIENTE"}},
            {{"P_MA_FAMILIAR"}, {"IDEMPRESA", "LEGAJO", "APELLIDO", "NOMBRE"}},
            {{"P_MA_LEGAJOS"}, {"IDEMPRESA", "LEGAJO"}},
            {{"P_MV_CTROLHORARIOS"}, {"IDEMPRESA", "LEGAJO", "FECHAOPERATIVA"}},
            {{"P_MV_LIQUIDACIONES"}, {"EMPRESA", "NRO_LiQ", "LEGAJO", "PRIORIDAD", "CONCEPTO"}},
            {{"P_MV_LIQUIDACIONESCAB"}, {"EMPRESA", "NRO_LiQ", "LEGAJO"}},
            // Keys that a name-derived family would get otherwise.
            {{"V_TA_Cajas"}, {"IDCajas"}},
            {{"V_TA_TipoArticulo"}, {"IDTIPO"}},
            {{"V_TA_CPRA_VTA"}, {"IDCOND_CPRA_VTA"}},
            {{"TA_TipoArticulo"}, {"IDTIPO"}},
        };
        QHash<QString, QStringList> h;
        for (const auto& [nombres, claves] : filas)
            for (const QString& n : nombres)
                h.insert(n.toUpper(), claves);
        return h;
    }();
    return tabla;
}

// Families whose key is "ID" and a part of the name as passed: the marker the
// part follows, and whether a final "s" is dropped.
struct Familia {
    QStringList nombres;
    QString marca;   // the part follows the first occurrence of this text
    int desde = -1;  // or starts at this index
    bool quitaS = true;
    QString clave2;
};

const QList<Familia>& FamiliasDerivadas()
{
    static const QList<Familia> familias = {
        {{"V_TA_Bancos", "V_TA_MotivoVta", "V_TA_MotivoCpra", "V_TA_Deposito", "V_TA_Tecnicos",
          "V_TA_Tareas", "V_TA_Unidad", "V_TA_Rubros", "V_TA_MotivoStock", "V_TA_CATEGORIA",
          "V_TA_DESTINO", "V_TA_ORIGEN"},
         "V_TA_", -1, true, {}},
        {{"P_TA_NIVELESTUDIO", "P_TA_CONOCIMIENTOS", "P_TA_Categorizacion", "P_TA_CentroMedico",
          "P_TA_FormasDePago", "P_MA_Empresas", "P_TA_ZONARESIDENCIA", "P_TA_ObraSocial",
          "P_TA_MotivoEgreso", "P_TA_Grupos", "P_TA_EstadoBusqueda", "P_TA_IDIOMAS", "P_TA_TITULOs",
          "P_TA_ESTADOPOSTULANTE", "P_TA_Parentesco", "P_TA_EstadoCivil"},
         {}, 5, true, {}},
        {{"P_TA_Areas", "P_TA_Funciones"}, {}, 5, false, {}},
        {{"TA_Categoria", "TA_Deposito", "TA_MotivoStock", "TA_Rubros"}, "TA_", -1, true, {}},
        {{"V_MA_ARTICULOS"}, "V_MA_", -1, true, {}},
        {{"MA_ARTICULOS"}, "MA_", -1, true, "DESCRIPCION"},
    };
    return familias;
}

QStringList ClavesDerivadas(const QString& tabla)
{
    for (const Familia& f : FamiliasDerivadas()) {
        if (!f.nombres.contains(tabla, Qt::CaseInsensitive))
            continue;
        QString parte = f.desde >= 0 ? tabla.mid(f.desde)
                                     : tabla.mid(tabla.indexOf(f.marca, 0, Qt::CaseInsensitive) + f.marca.size());
        if (f.quitaS && parte.endsWith(QLatin1Char('s'), Qt::CaseInsensitive))
            parte.chop(1);
        QStringList claves{QStringLiteral("ID") + parte};
        if (!f.clave2.isEmpty())
            claves << f.clave2;
        return claves;
    }
    return {};
}

QStringList ClavesPorPrefijo(const QString& tabla)
{
    const QString tres = tabla.left(3).toUpper();
    const QString seis = tabla.left(6).toUpper();
    if (tres == QLatin1String("TA_"))
        return {"CODIGO"};
    if (tres == QLatin1String("MA_")) {
        if (seis == "MA_PRO" || seis == "MA_VEN" || seis == "MA_TRA" || seis == "MA_AGE")
            return {"Codigo", "Razon_Social"};
        if (seis == "MA_CLI")
            return {"Codigo", "Codigo_sucursal"};
        if (seis == "MA_CON")
            return {"id"};
        if (seis == "MA_CUE")
            return {"CODIGO"};
        if (seis == "MA_EST")
            return {"ID"};
        return {"Codigo"};
    }
    if (tres == QLatin1String("[MA"))
        return seis == "[MA_CA" ? QStringList{"Codigo", "nombre"} : QStringList{};
    if (tres == QLatin1String("MV_")) {
        if (seis == "MV_PRO")
            return {"ID", "ASUNTO"};
        if (seis == "MV_AGE")
            return {"ID"};
    }
    return {};
}

} // namespace

QString SinMarcaAdmin(const QString& Tabla)
{
    QString nombre = Tabla;
    return nombre.remove(QStringLiteral("@ADMIN_"), Qt::CaseInsensitive);
}

void ObtieneClavesTabla(QString Tabla, QString& Clave1, QString& Clave2, QString& Clave3,
                        QString& Clave4, QString& Clave5, QString& Clave6, QString& Clave7,
                        QString& Clave8)
{
    QString* salidas[] = {&Clave1, &Clave2, &Clave3, &Clave4, &Clave5, &Clave6, &Clave7, &Clave8};
    for (QString* s : salidas)
        s->clear();
    Tabla = SinMarcaAdmin(Tabla);
    QStringList claves;
    const auto fija = ClavesFijas().constFind(Tabla.toUpper());
    if (fija != ClavesFijas().constEnd())
        claves = *fija;
    else
        claves = ClavesDerivadas(Tabla);
    if (claves.isEmpty())
        claves = ClavesPorPrefijo(Tabla);
    for (int i = 0; i < claves.size() && i < 8; ++i)
        *salidas[i] = claves[i];
}

bool EsTablaReplicable(const QString& Tabla)
{
    const QString deshabilitado = Cfg(QStringLiteral("GRP_Deshabilitado"));
    QString lista;
    Cfg(QStringLiteral("GRP_Tablas"), lista);
    if (deshabilitado.trimmed().isEmpty() || deshabilitado != QLatin1String("0"))
        return false;
    bool resultado = false;
    if (!lista.trimmed().isEmpty()) {
        if (!lista.startsWith(QLatin1Char('|')))
            lista.prepend(QLatin1Char('|'));
        const QString buscado = QLatin1Char('|') + SinMarcaAdmin(Tabla) + QLatin1Char('|');
        if (lista.contains(buscado, Qt::CaseInsensitive))
            resultado = true;
        if (Tabla.contains(QStringLiteral("V_MV_STATUS"), Qt::CaseInsensitive)
            || Tabla.contains(QStringLiteral("V_MV_CPTE"), Qt::CaseInsensitive))
            resultado = true;
    }
    if (Igual(Tabla, QStringLiteral("ma_contactos_cuentas")) || Igual(Tabla, QStringLiteral("ma_cuentas_servicios")))
        resultado = true;
    if (Igual(Tabla, QStringLiteral("MA_CUENTASADIC")) || Igual(Tabla, QStringLiteral("MA_CUENTAS"))) {
        const QString checks = Cfg(QStringLiteral("GRP_CHECKS")).trimmed();
        if (!checks.isEmpty()) {
            const bool parametroUno = gParametroAdicional == QLatin1String("1");
            if (parametroUno && checks.mid(0, 1) == QLatin1String("0"))
                resultado = false;
            if (!parametroUno && checks.mid(2, 1) == QLatin1String("0"))
                resultado = false;
        }
    }
    return resultado;
}

void ConectaBaseGrupo(QString& ServidorGrupo, QString& BaseGrupo, QString& UsuarioGrupo)
{
    if (ServidorGrupo.isEmpty())
        ServidorGrupo = Cfg(QStringLiteral("GRP_Server"));
    if (BaseGrupo.isEmpty())
        BaseGrupo = Cfg(QStringLiteral("GRP_Base"));
    if (UsuarioGrupo.isEmpty())
        UsuarioGrupo = Cfg(QStringLiteral("GRP_User"));
    DB_Dll& grupo = *gDBGrupo;
    if (grupo.gOpenFlag) {
        try {
            grupo.gCnn.Close();
        } catch (const vb::ErrorVB&) {
            // Already closed underneath: nothing to release.
        }
        grupo.gOpenFlag = false;
    }
    const int dosPuntos = ServidorGrupo.indexOf(QLatin1Char(':'));
    grupo.gServidor = dosPuntos >= 0 ? ServidorGrupo.left(dosPuntos) : ServidorGrupo;
    grupo.gDBName = BaseGrupo;
    grupo.gUsuario = BaseGrupo;
    grupo.gUserPassWord = BaseGrupo;
    grupo.OpenServerADODB(false, 3, QString(), true, true);
}

QString VerificaCampos(const QString& Tabla, DB_Dll& BaseDatos, const QString& Excluir1,
                       const QString& Excluir2, const QString& Excluir3, const QString& Excluir4,
                       bool ConCorchetes, QString& Tipos, const QString& Excluir5)
{
    QString lista;
    Tipos.clear();
    errores::Rutina rutina([](const vb::ErrorVB& error) -> int {
        return gDB->TratamientoErrores(error, std::nullopt, QStringLiteral("VerificaCampos"));
    });
    ado::Recordset columnas;
    rutina.paso([&] {
        columnas = BaseDatos.gCnn.OpenSchema(ado::adSchemaColumns,
                                             {BaseDatos.gDBName, QString(), Tabla, QString()});
    });
    rutina.paso([&] {
        if (columnas.BOF() && columnas.EOF_())
            return;
        const QString excluidas[] = {Excluir5, Excluir4, Excluir3, Excluir2, Excluir1};
        while (!columnas.EOF_()) {
            const QString nombre = columnas.Fields(QStringLiteral("COLUMN_NAME")).Value().toString();
            bool excluida = false;
            for (const QString& e : excluidas)
                excluida = excluida || Igual(nombre, e);
            if (!excluida) {
                const QString campo = ConCorchetes ? QLatin1Char('[') + nombre + QLatin1Char(']') : nombre;
                lista = lista.trimmed().isEmpty() ? campo : lista + QLatin1Char(',') + campo;
                const QString tipo = columnas.Fields(QStringLiteral("DATA_TYPE")).Value().toString();
                Tipos = Tipos.isEmpty() ? tipo : Tipos + QLatin1Char(',') + tipo;
            }
            columnas.MoveNext();
        }
    });
    if (!rutina.activa())
        return QString();
    return lista;
}
