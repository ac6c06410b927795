/*
 * Turns a table name, a definition's name or a whole SELECT into a query, shows it in a list or
 * tree window and brings the operator's choice back into the object's fields. ArmaSentencia
 * settles the statement; ConsultaSearch then fills the window's fields, shows it, copies the
 * results out and releases the windows, in that order, since the results live in the window until
 * copied. Checks and CampoDevuelto are set before the call and cleared once the window closes, so
 * they serve one lookup. Most steps run in silent routines, where a failing step does not stop the
 * next.
 */
#include "lookup/lib_clscons3.h"

#include "lookup/lib_frmcons3.h"
#include "lookup/lib_frmcons3tree.h"
#include "lookup/mascara_consulta.h"
#include "lookup/modelo_consulta.h"

#include "data/db_dll.h"
#include "platform/errors/rutina.h"
#include "platform/sql/texto_propio.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/numero_ajuste.h"
#include "platform/vb/conversion.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

#include <cmath>
#include <limits>
#include <utility>

vexanor::Compartida<Lib_ClsCons3> gConsulta;

namespace {

bool Contiene(const QString& texto, const QString& buscado)
{
    return vb::InStr(1, texto, buscado, vb::vbTextCompare) > 0;
}

bool Igual(const QString& a, const QString& b)
{
    return vb::StrComp(a, b, vb::vbTextCompare) == 0;
}

// Kept inside a function so that it is built on first use, whatever the order in which other
// globals start. Empty means the window's own exec is used.
Lib_ClsCons3::Presentacion& PresentacionActual()
{
    static Lib_ClsCons3::Presentacion presentacion;
    return presentacion;
}

Lib_ClsCons3::PresentacionArbol& PresentacionArbolActual()
{
    static Lib_ClsCons3::PresentacionArbol presentacion;
    return presentacion;
}

} // namespace

// Hands back the presentation it replaces, so a caller can install its own for a while and then
// restore the earlier one.
Lib_ClsCons3::PresentacionArbol Lib_ClsCons3::EstablecePresentacionArbol(PresentacionArbol presentacion)
{
    return std::exchange(PresentacionArbolActual(), std::move(presentacion));
}

const Lib_ClsCons3::Presentacion& Lib_ClsCons3::PresentacionVigente()
{
    return PresentacionActual();
}

Lib_ClsCons3::Presentacion Lib_ClsCons3::EstablecePresentacion(Presentacion presentacion)
{
    Presentacion anterior = std::move(PresentacionActual());
    PresentacionActual() = std::move(presentacion);
    return anterior;
}

Lib_ClsCons3::Lib_ClsCons3()
{
    // Each setting is read in its own step, so one that fails leaves only its own field at its
    // default.
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] {
        CmpsDevueltos = vb::NuevaColeccion();
        Valores = vb::NuevaColeccion();
    });
    r.paso([&] { MuestraStock = Cfg(QStringLiteral("MostrarStockenConsultas"), QStringLiteral("DATOS")); });
    vb::Variant* niveles[] = {&StkNivel1, &StkNivel2, &StkNivel3, &StkNivel4};
    for (int k = 1; k <= 4; ++k)
        r.paso([&] {
            // A missing level becomes the number 0, not an empty text; any other value stays as
            // the text that was read.
            const QString valor = Cfg(QStringLiteral("Stk_Nivel%1").arg(k), QStringLiteral("DATOS"));
            *niveles[k - 1] = valor.isEmpty() ? vb::Variant(qint16(0)) : vb::Variant(valor);
        });
    r.paso([&] { usaConsultaLike_ = Igual(Cfg(QStringLiteral("UsaConsultaLike"), QStringLiteral("DATOS")), QStringLiteral("SI")); });
}

Lib_ClsCons3::~Lib_ClsCons3()
{
    CmpsDevueltos = nullptr;
    Valores = nullptr;
}

long LimiteFilasConsulta()
{
    // A TOP takes no negative count, and a TOP 0 lists nothing: a count
    // no TOP can use reads as a missing setting's 1000.
    constexpr vb::RangoAjuste kFilas{1, 2147483647.0, 1000};
    return long(vb::EnteroDeAjuste(Cfg(QStringLiteral("TopConsArt"), QStringLiteral("DATOS")), kFilas));
}

// Tries four sources in turn: a caller's SELECT, the definition file, SentenciaOpcional and the
// built-in table rules. CampoBusqueda and Where are in-out: the caller gets back the field and
// condition as they were completed here. False comes back only when a definition names a single
// column and no search field was given; the operator has then already been told.
bool Lib_ClsCons3::ArmaSentencia(const QString& sql, QString& CampoBusqueda, QString& Where,
                                 const QString& SentenciaOpcional, QString& sentencia)
{
    // Steps that fail are passed over, as the lookup always goes on.
    errores::Rutina r = errores::Rutina::silenciosa();
    sentencia = sql;
    r.paso([&] {
        // Whole, even when it begins with "(": "(A) OR B" must not escape
        // the conditions joined after it.
        if (vb::Len(vb::Trim(Where)) > 1)
            Where = QLatin1Char(' ') + sqlsrv::EntreParentesis(Where) + QLatin1Char(' ');
    });
    // Stands if reading the setting fails, so the TOP always has a usable count.
    long n = 1000;
    r.paso([&] { n = LimiteFilasConsulta(); });
    const QString top = QStringLiteral("SELECT TOP ") + QString::number(n) + QLatin1Char(' ');

    // A caller's statement: only the article table's name and the condition change.
    if (Contiene(sql, QStringLiteral("SELECT"))) {
        r.paso([&] {
            // The statement's own table name; a typed value keeps its text.
            sentencia = sqlsrv::CambiaNombre(sentencia, QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("VT_MA_ARTICULOS"));
        });
        // The condition goes at the end of the statement. With Where "A = 1", "SELECT * FROM T"
        // gains a WHERE and the condition; a Where that already carries the word WHERE is added as
        // it is. Neither the TOP nor CampoBusqueda is applied to a caller's statement.
        r.paso([&] {
            if (vb::Trim(Where).isEmpty())
                return;
            // The condition's own word, not a value that holds it ('SOMEWHERE').
            if (!Contiene(sqlsrv::SinValores(Where), QStringLiteral("WHERE")))
                Where = QStringLiteral(" WHERE ") + Where;
            sentencia += Where;
        });
        return true;
    }

    // The definition file.
    MascaraConsulta registro;
    // Stays false when definitions are switched off, when none matches or when the search fails;
    // all three fall through to the built-in rules.
    bool definida = false;
    if (gUsarMascarasConsultas)
        r.paso([&] { definida = BuscaMascaraConsulta(gRutaMascaraConsultas, vb::Trim(sql), registro); });
    if (definida) {
        QString tabla = TextoLimpioMascara(registro.Tabla);
        QString columnas = vb::Trim(gFunciones->Reemplaza(TextoLimpioMascara(registro.Campos), QStringLiteral("|"),
                                                          QStringLiteral(",")));
        // A separator at either end would leave an empty column in the SELECT: "|Codigo|Nombre|"
        // becomes ",Codigo,Nombre," and then "Codigo,Nombre".
        if (columnas.startsWith(QLatin1Char(',')))
            columnas.remove(0, 1);
        if (columnas.endsWith(QLatin1Char(',')))
            columnas.chop(1);
        if (vb::Trim(columnas).isEmpty())
            columnas = QStringLiteral("*");
        if (CampoBusqueda.isEmpty()) {
            // Without a search field the first column serves. InStr counts from 1: in
            // "Codigo,Nombre" the comma is at 7, so the six characters before it are taken.
            const long coma = vb::InStr(columnas, QStringLiteral(","));
            if (coma == 0) {
                vb::MsgBox(QStringLiteral("Debe configurar la consulta para esta tabla"), vb::vbInformation + vb::vbOKOnly,
                           QStringLiteral("Aviso al operador"));
                return false;
            }
            CampoBusqueda = vb::Left(columnas, coma - 1);
        }
        // The definition's condition stands whole: an OR in it must not
        // escape the conditions a search joins after it.
        QString condicion = sqlsrv::EntreParentesis(TextoLimpioMascara(registro.Condicion));
        // The caller's condition, already in parentheses from the first step, is used only where
        // the definition has none of its own.
        if (condicion.isEmpty() && !vb::Trim(Where).isEmpty())
            condicion = Where;
        // These defaults apply only when neither the definition nor the caller gave a condition;
        // any condition given replaces them, so it must itself leave out withdrawn or suspended
        // records if they are unwanted.
        if (Igual(tabla, QStringLiteral("VT_PROVEEDORES")) || Igual(tabla, QStringLiteral("VT_CLIENTES"))) {
            if (condicion.isEmpty())
                condicion = QStringLiteral("Dada_De_Baja = 0");
        } else if (Igual(tabla, QStringLiteral("V_MA_ARTICULOS"))) {
            tabla = QStringLiteral("VT_MA_ARTICULOS");
            if (condicion.isEmpty())
                condicion = QStringLiteral("SUSPENDIDO = 0");
        }
        const QString donde = vb::Trim(condicion).isEmpty() ? QString() : QStringLiteral(" WHERE ");
        if (!CampoBusqueda.isEmpty())
            sentencia = top + columnas + QStringLiteral(" FROM ") + tabla + QStringLiteral("  with(nolock) ") + donde
                        + condicion + QStringLiteral(" ORDER BY ") + CampoBusqueda;
        else
            sentencia = top + columnas + QStringLiteral(" FROM ") + tabla + QStringLiteral(" with(nolock) ") + donde
                        + condicion;
        return true;
    }

    // The built-in rules.
    if (!SentenciaOpcional.isEmpty()) {
        // Taken whole: no TOP, condition or ordering is added to it.
        sentencia = SentenciaOpcional;
        return true;
    }
    QString columnas;
    const QString tabla = vb::Trim(sql);
    if (Igual(tabla, QStringLiteral("V_TA_Unidad"))) {
        // The comma at the end is needed: the common ending below chops the last character of any
        // column list.
        columnas = QStringLiteral("Descripcion,IdUnidad,");
        CampoBusqueda = QStringLiteral("IdUnidad");
    } else if (Igual(tabla, QStringLiteral("V_TA_DEPOSITO"))) {
        columnas = QStringLiteral("Descripcion,Unidad,IdDeposito,");
        CampoBusqueda = QStringLiteral("IdDeposito");
    } else if (Igual(tabla, QStringLiteral("V_TA_STATUS"))) {
        columnas = QStringLiteral("Descripcion,Tipo,CodigoEstado,");
        CampoBusqueda = QStringLiteral("CodigoEstado");
    } else {
        // The table's own columns, read from one row.
        const bool guardaFechas = Igual(tabla, QStringLiteral("v_mv_mutuales")) || Igual(tabla, QStringLiteral("V_MV_TROPA_STOCK"));
        ado::Recordset sonda;
        // One row is enough, as only the field names are used.
        QString prueba = QStringLiteral("select top 1 * from ") + sql;
        r.paso([&] { gDB->AbrirRecordset(prueba, sonda); });
        r.paso([&] {
            const ado::Fields campos = sonda.Fields();
            for (long f = 0; f < campos.Count(); ++f) {
                const QString nombre = campos.Item(f).Name();
                const bool marca = Igual(nombre, QStringLiteral("ID")) || Igual(nombre, QStringLiteral("FECHAHORA_MODIFICACION"))
                                   || Igual(nombre, QStringLiteral("FECHAHORA_GRABACION"));
                if (marca) {
                    // For most tables the row's ID and its time stamps are left out of the list;
                    // for the two tables named above they are shown and can become the search
                    // field.
                    if (!guardaFechas)
                        continue;
                    CampoBusqueda = nombre;
                } else if (Igual(nombre, QStringLiteral("DESCRIPCION")) || Igual(nombre, QStringLiteral("NOMBRE"))
                           || Igual(nombre, QStringLiteral("DETALLE"))) {
                    CampoBusqueda = nombre;
                } else if (columnas.isEmpty()) {
                    // Only the first column kept gets here with an empty list, so it is the search
                    // field until a descriptive or kept stamp column takes its place. When several
                    // qualify, the last one wins.
                    CampoBusqueda = nombre;
                }
                // Each name goes in front, so the list runs in reverse. Columns ID, Codigo,
                // Descripcion give "Descripcion,Codigo," with Descripcion as the search field, and
                // the query reads "SELECT TOP 1000 Descripcion,Codigo FROM ... ORDER BY
                // Descripcion" under a limit of 1000.
                columnas = nombre + QLatin1Char(',') + columnas;
            }
        });
        // A step of its own, so the probe is closed even when reading its fields failed.
        r.paso([&] { gDB->CierraRecordset(sonda); });
    }
    // Empty when the probe failed or left no column; all columns are then asked for, and
    // CampoBusqueda stays as the caller passed it.
    if (vb::Trim(columnas).isEmpty())
        columnas = QStringLiteral(" * ");
    else
        columnas.chop(1);
    const QString condicion = QStringLiteral(" ") + Where;
    sentencia = top + columnas + QStringLiteral(" FROM ") + sql
                + (vb::Trim(condicion).isEmpty() ? QString() : QStringLiteral(" WHERE ")) + condicion
                + (CampoBusqueda.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + CampoBusqueda);
    return true;
}

// Runs one lookup from start to end. CampoBusqueda and Where come back as ArmaSentencia left them,
// and `devueltos` is emptied at the end, so the caller must read the choice from ValorDevuelto,
// Valores and Cantidades instead.
void Lib_ClsCons3::ConsultaSearch(const QString& sql, vb::RefColeccion& devueltos, const QString& Clave,
                                  QString& CampoBusqueda, QString& Where, const QString& SentenciaOpcional,
                                  bool TreeView, const QString& ValoresDefault)
{
    QString sentencia;
    if (!ArmaSentencia(sql, CampoBusqueda, Where, SentenciaOpcional, sentencia)) {
        // No lookup ran: nothing may read as the operator's choice.
        ValorDevuelto = QString();
        Valores = nullptr;
        return;
    }

    errores::Rutina r = errores::Rutina::silenciosa();
    if (TreeView) {
        // The tree takes only its query, the kind of code and the tick boxes.
        Lib_FrmCons3Tree& w = *gLib_FrmCons3Tree;
        r.paso([&] { w.sql = sentencia; });
        r.paso([&] { w.CampoDevuelto = CampoDevuelto; });
        r.paso([&] { w.CheckBoxes = Checks; });
        // Dropped before the window shows, so an earlier lookup's values do not linger if the copy
        // back fails.
        r.paso([&] { Valores = nullptr; });
        r.paso([&] {
            // An installed presentation takes the place of exec and must leave its results in the
            // window's fields, as they are read from there next.
            if (PresentacionArbolActual())
                PresentacionArbolActual()(w);
            else
                w.exec();
        });
        r.paso([&] { ValorDevuelto = w.ValorDevuelto; });
        r.paso([&] { Valores = w.Valores; });
        r.paso([&] { Checks = false; });
    } else {
        Lib_FrmCons3& w = *gLib_FrmCons3;
        r.paso([&] {
            w.StkNivel1 = StkNivel1;
            w.StkNivel2 = StkNivel2;
            w.StkNivel3 = StkNivel3;
            w.StkNivel4 = StkNivel4;
            w.MuestraStock = MuestraStock;
            w.CfgUsaConsultaLIKE = usaConsultaLike_;
        });
        // The statement's own ORDER BY, not one a typed value holds.
        r.paso([&] { w.OrdenarPorLwv = sqlsrv::BuscaClausulas(sentencia).ordena < 0; });
        r.paso([&] {
            w.FiltroInicial = Clave;
            w.CampoBusqueda = CampoBusqueda;
        });
        r.paso([&] {
            // Filled from the connection only while empty; a string already there is kept.
            if (gConnString.isEmpty())
                gConnString = gDB->gConnString;
            w.sql = sentencia;
            w.gConnString = gConnString;
            w.CampoDevuelto = CampoDevuelto;
            w.CheckBoxes = Checks;
            w.UsaCantidades = UsaCantidades;
            w.ValoresDefault = ValoresDefault;
        });
        r.paso([&] {
            // Cleared before being handed over, so the window starts without the collections of
            // the lookup before.
            Valores = nullptr;
            Cantidades = nullptr;
            w.CmpsDevueltos = devueltos;
            w.Valores = Valores;
            w.Cantidades = Cantidades;
        });
        r.paso([&] {
            if (!Checks)
                return;
            // With tick boxes the list is loaded before showing, so that every row can start
            // unticked. This needs the query and CheckBoxes, set in the steps above.
            w.Carga();
            for (long fila = 1; fila <= w.Lista->Cantidad(); ++fila)
                w.Lista->Marca(int(fila), false);
        });
        r.paso([&] {
            if (PresentacionActual())
                PresentacionActual()(w);
            else
                w.exec();
        });
        // Must come before the release further down, which lets go of the window holding these
        // results.
        r.paso([&] {
            Checks = false;
            Valores = w.Valores;
            Cantidades = w.Cantidades;
            ValorDevuelto = w.ValorDevuelto;
            w.CampoDevuelto.clear();
        });
    }

    // Ending the lookup.
    CampoDevuelto.clear();
    if (devueltos) {
        // The collection counts from 1 and closes up after each removal, so taking the first item
        // until none is left empties it. Whoever shares the collection sees it emptied too.
        while (devueltos->Count() > 0)
            devueltos->Remove(1);
        // gConsulta's own collection, passed here, stays referred to.
        if (&devueltos != &CmpsDevueltos)
            devueltos = nullptr;
    }
    // Creada is asked first so that a window this lookup never used is not touched. Both windows
    // are tested, whichever one was shown.
    if (gLib_FrmCons3.Creada()) {
        gLib_FrmCons3->Valores = nullptr;
        gLib_FrmCons3->Cantidades = nullptr;
        gLib_FrmCons3->hide();
        gLib_FrmCons3->Form_Unload();
        gLib_FrmCons3.Libera();
    }
    if (gLib_FrmCons3Tree.Creada()) {
        gLib_FrmCons3Tree->hide();
        gLib_FrmCons3Tree.Libera();
    }
}

// For callers that pass constants: the search field and condition are worked on as copies, so what
// the lookup completes in them is dropped on return. The reference to the collection is a copy
// too; only the collection it refers to is emptied.
void Lib_ClsCons3::ConsultaSearch(const QString& sql, vb::RefColeccion devueltos, const QString& Clave,
                                  const QString& CampoBusqueda, const QString& Where,
                                  const QString& SentenciaOpcional, bool TreeView, const QString& ValoresDefault)
{
    QString campo = CampoBusqueda;
    QString donde = Where;
    ConsultaSearch(sql, devueltos, Clave, campo, donde, SentenciaOpcional, TreeView, ValoresDefault);
}
