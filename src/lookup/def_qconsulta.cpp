#include "lookup/def_qconsulta.h"

#include "lookup/lib_clscons3.h"

#include "platform/vb/texto.h"

#include <initializer_list>

namespace {

bool Igual(const QString& a, const QString& b)
{
    return vb::StrComp(a, b, vb::vbTextCompare) == 0;
}

bool EsUna(const QString& tabla, std::initializer_list<const char*> nombres)
{
    for (const char* n : nombres)
        if (Igual(tabla, QString::fromLatin1(n)))
            return true;
    return false;
}

bool Empieza(const QString& tabla, const char* prefijo)
{
    const QString p = QString::fromLatin1(prefijo);
    return Igual(vb::Left(tabla, p.size()), p);
}

// A key built from a table's name loses one final S ("V_TA_Bancos": IDBanco).
QString SinUnaS(const QString& clave)
{
    return clave.endsWith(QLatin1Char('S'), Qt::CaseInsensitive) ? clave.left(clave.size() - 1) : clave;
}

// "ID" followed by the caller's text from position `desde` (from 1), keeping its case.
QString Id(const QString& tabla, long desde)
{
    return QStringLiteral("ID") + vb::Mid(tabla, desde);
}

struct Columnas {
    QString descripcion;
    QString clave;
    QString extra;
};

// The description, key and extra columns of a table; false when the name is unknown.
bool ColumnasDe(const QString& Tabla, Columnas& c)
{
    if (EsUna(Tabla, {"V_TA_RETENCIONES"})) {
        c = {QStringLiteral("Descripcion"), QStringLiteral("IdRetencion"), {}};
    } else if (EsUna(Tabla, {"V_TA_Cpte"})) {
        // The view's code column, as for the document-type table.
        c = {QStringLiteral("Descripcion"), QStringLiteral("CODIGO"), {}};
    } else if (EsUna(Tabla, {"V_TA_Bancos", "V_TA_MotivoVta", "V_TA_MotivoCpra", "V_TA_Deposito", "V_TA_Tecnicos",
                             "V_TA_Tareas", "V_TA_Unidad", "V_TA_TipoArticulo", "V_TA_Rubros", "V_TA_MotivoStock",
                             "V_TA_CPRA_VTA", "V_TA_CATEGORIA", "V_TA_DESTINO", "V_TA_ORIGEN"})) {
        c.descripcion = EsUna(Tabla, {"V_TA_Tecnicos"}) ? QStringLiteral("NOMBRE") : QStringLiteral("DESCRIPCION");
        if (EsUna(Tabla, {"V_TA_CPRA_VTA"}))
            c.clave = QStringLiteral("IDCOND_CPRA_VTA");
        else if (EsUna(Tabla, {"V_TA_TipoArticulo"}))
            c.clave = QStringLiteral("IDTIPO");
        else
            c.clave = SinUnaS(Id(Tabla, 6));
        c.extra.clear();
    } else if (EsUna(Tabla, {"P_TA_NIVELESTUDIO", "P_TA_CONOCIMIENTOS", "P_TA_Categorizacion", "P_TA_CentroMedico",
                             "P_TA_FormasDePago", "P_MA_Empresas", "P_TA_ZONARESIDENCIA", "P_TA_ObraSocial",
                             "P_TA_MotivoEgreso", "P_TA_Grupos", "P_TA_EstadoBusqueda", "P_TA_Areas", "P_TA_IDIOMAS",
                             "P_TA_TITULOs", "P_TA_ESTADOPOSTULANTE", "P_TA_Parentesco", "P_TA_EstadoCivil"})) {
        c.descripcion = EsUna(Tabla, {"P_MA_Empresas"}) ? QStringLiteral("NombreEmpresa") : QStringLiteral("Descripcion");
        c.clave = EsUna(Tabla, {"P_TA_Areas"}) ? Id(Tabla, 6) : SinUnaS(Id(Tabla, 6));
        c.extra.clear();
    } else if (EsUna(Tabla, {"P_SINDICATOS"})) {
        c = {QStringLiteral("Descripcion"), QStringLiteral("IdSindicato"), {}};
    } else if (EsUna(Tabla, {"P_TA_Funciones"})) {
        c = {QStringLiteral("DESCRIPCION"), Id(Tabla, 6), {}};
    } else if (EsUna(Tabla, {"TA_Categoria", "TA_Deposito", "TA_MotivoStock", "TA_TipoArticulo", "TA_Rubros"})) {
        c = {QStringLiteral("DESCRIPCION"),
             EsUna(Tabla, {"TA_TipoArticulo"}) ? QStringLiteral("IDTIPO") : SinUnaS(Id(Tabla, 4)), {}};
    } else if (EsUna(Tabla, {"P_MA_Clientes"})) {
        c = {QStringLiteral("RAZON_SOCIAL"), QStringLiteral("IDCLIENTE"), {}};
    } else if (EsUna(Tabla, {"TA_Cpte"})) {
        c = {QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION")};
    } else if (EsUna(Tabla, {"V_MA_ARTICULOS"})) {
        c = {QStringLiteral("DESCRIPCION"), SinUnaS(Id(Tabla, 6)), QStringLiteral("DESCRIPCION")};
    } else if (EsUna(Tabla, {"MA_ARTICULOS"})) {
        c = {QStringLiteral("DESCRIPCION"), SinUnaS(Id(Tabla, 4)), QStringLiteral("DESCRIPCION")};
    } else if (EsUna(Tabla, {"MA_MODELOS"})) {
        c = {QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE")};
    } else if (EsUna(Tabla, {"MA_CHOFERES"})) {
        c = {QStringLiteral("APELLIDO"), QStringLiteral("CODIGO"), QStringLiteral("NOMBRES")};
    } else if (EsUna(Tabla, {"MA_DESTINATARIOS"})) {
        c = {QStringLiteral("NOMBRE"), QStringLiteral("CODIGO"), QStringLiteral("NOMBRE")};
    } else if (EsUna(Tabla, {"MA_VEHICULOS"})) {
        c = {QStringLiteral("PATENTE"), QStringLiteral("PATENTE"), QStringLiteral("MODELO")};
    } else if (EsUna(Tabla, {"MV_EJERCICIOS"})) {
        c = {QStringLiteral("DESCRIPCION"), QStringLiteral("PERIODO"), QStringLiteral("DESCRIPCION")};
    } else if (EsUna(Tabla, {"V_MV_REPARTO"})) {
        c = {QStringLiteral("IDCOMPLEMENTO"), QStringLiteral("IDREPARTO"), QStringLiteral("FECHA")};
    } else if (EsUna(Tabla, {"TA_USUARIOS"})) {
        c = {QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"), {}};
    } else if (EsUna(Tabla, {"V_MA_PRECIOSCAB"})) {
        c = {QStringLiteral("NOMBRE"), QStringLiteral("IDLISTA"), {}};
    } else if (Empieza(Tabla, "TA_")) {
        c = {QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION")};
    } else if (Empieza(Tabla, "MA_PRO") || Empieza(Tabla, "MA_VEN") || Empieza(Tabla, "MA_TRA") || Empieza(Tabla, "MA_CON")
               || Empieza(Tabla, "MA_AGE")) {
        c = {QStringLiteral("Razon_Social"), QStringLiteral("Codigo"), QStringLiteral("Razon_Social")};
    } else if (Empieza(Tabla, "MA_CLI")) {
        c = {QStringLiteral("Razon_Social"), QStringLiteral("Codigo"), QStringLiteral("Codigo_sucursal")};
    } else if (Empieza(Tabla, "MA_")) {
        c = {QStringLiteral("Descripcion"), QStringLiteral("Codigo"), QStringLiteral("Descripcion")};
    } else if (Empieza(Tabla, "[MA_CA")) {
        c = {QStringLiteral("nombre"), QStringLiteral("Codigo"), QStringLiteral("nombre")};
    } else if (Empieza(Tabla, "MV_PRO")) {
        c = {QStringLiteral("ASUNTO"), QStringLiteral("ID"), QStringLiteral("ASUNTO")};
    } else {
        return false;
    }
    return true;
}

} // namespace

void ConsultaTabla(const QString& Tabla, QString& CampoDescripcion, QString& CampoClave, QString& CampoExtra,
                   bool Consultar, const QString& Condicion)
{
    Columnas c;
    if (ColumnasDe(Tabla, c)) {
        CampoDescripcion = c.descripcion;
        CampoClave = c.clave;
        CampoExtra = c.extra;
    }
    if (!Consultar)
        return;
    gConsulta->CampoDevuelto = CampoClave;
    const QString sql = QStringLiteral("select ") + CampoDescripcion + QLatin1Char(',') + CampoClave + QStringLiteral(" from ")
                        + Tabla + QLatin1Char(' ') + Condicion;
    gConsulta->ConsultaSearch(sql);
    const QString elegido = gConsulta->ValorDevuelto.toString();
    CampoClave = elegido.isEmpty() ? QString() : elegido;
}
