#include "lookup/def_qconsulta.h"

#include "data/db_dll.h"
#include "lookup/lib_clscons3.h"

#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"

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

// A column name the statement can carry as written.
bool NombreSimple(const QString& nombre)
{
    if (nombre.isEmpty() || !(nombre.at(0).isLetter() || nombre.at(0) == QLatin1Char('_')))
        return false;
    for (const QChar c : nombre)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    return true;
}

// For a table no name rule covers: its code and description columns as the
// database has them. The code is "CODIGO", else the table's first column;
// the description the last of the names that describe a row.
bool ColumnasLeidas(const QStringList& campos, Columnas& c)
{
    QString clave, descripcion;
    for (const QString& campo : campos) {
        if (!NombreSimple(campo))
            continue;
        if (Igual(campo, QStringLiteral("CODIGO")))
            clave = campo;
        else if (Igual(campo, QStringLiteral("RAZON_SOCIAL")) || Igual(campo, QStringLiteral("DESCRIPCION"))
                 || Igual(campo, QStringLiteral("NOMBRE")) || Igual(campo, QStringLiteral("DETALLE")))
            descripcion = campo;
    }
    if (clave.isEmpty()) {
        for (const QString& campo : campos) {
            if (NombreSimple(campo) && campo != descripcion && !Igual(campo, QStringLiteral("ID"))) {
                clave = campo;
                break;
            }
        }
    }
    if (clave.isEmpty() || descripcion.isEmpty())
        return false;
    c.descripcion = descripcion;
    c.clave = clave;
    return true;
}

// The name as the database lists it: "[MA_CAJAS]" is MA_CAJAS.
QString NombreEnLaBase(const QString& tabla)
{
    QString nombre = tabla.trimmed();
    if (nombre.startsWith(QLatin1Char('[')) && nombre.endsWith(QLatin1Char(']')))
        nombre = nombre.mid(1, nombre.size() - 2);
    return nombre;
}

// The names of the table's columns in its order; none when the database
// has no such table or view.
QStringList CamposDe(const QString& tabla)
{
    QStringList campos;
    errores::Rutina r = errores::Rutina::silenciosa();
    ado::Recordset columnas;
    r.paso([&] { columnas = gDB->gCnn.OpenSchema(ado::adSchemaColumns, {gDB->gDBName, QString(), tabla, QString()}); });
    r.paso([&] {
        while (!columnas.BOF() && !columnas.EOF_()) {
            campos << columnas.Fields(QStringLiteral("COLUMN_NAME")).Value().toString().trimmed();
            columnas.MoveNext();
        }
    });
    return campos;
}

const QString kTituloAviso = QStringLiteral("Aviso al operador");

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
    // A lookup over a table the database lacks, or with no column to show,
    // is told so in the operator's words and opens nothing.
    const QStringList campos = CamposDe(NombreEnLaBase(Tabla));
    if (campos.isEmpty()) {
        vb::MsgBox(QStringLiteral("No se puede consultar ") + Tabla.trimmed()
                       + QStringLiteral(": no existe en los datos de la empresa."),
                   vb::vbInformation + vb::vbOKOnly, kTituloAviso);
        CampoClave.clear();
        return;
    }
    QString descripcion = CampoDescripcion;
    QString claveColumna = CampoClave;
    if (descripcion.trimmed().isEmpty() || claveColumna.trimmed().isEmpty()) {
        Columnas leidas;
        if (!ColumnasLeidas(campos, leidas)) {
            vb::MsgBox(QStringLiteral("No se puede consultar ") + Tabla.trimmed()
                           + QStringLiteral(": no tiene columnas de código y descripción para mostrar."),
                       vb::vbInformation + vb::vbOKOnly, kTituloAviso);
            CampoClave.clear();
            return;
        }
        descripcion = leidas.descripcion;
        claveColumna = leidas.clave;
    }
    gConsulta->CampoDevuelto = claveColumna;
    const QString sql = QStringLiteral("select ") + descripcion + QLatin1Char(',') + claveColumna + QStringLiteral(" from ")
                        + Tabla + QLatin1Char(' ') + Condicion;
    gConsulta->ConsultaSearch(sql);
    const QString elegido = gConsulta->ValorDevuelto.toString();
    CampoClave = elegido.isEmpty() ? QString() : elegido;
}
