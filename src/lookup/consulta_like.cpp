/*
 * Runs the list window for a table and gives back the value the user chose. SubConsultaLike first
 * gathers the row limit and the conditions of the definition file and of the caller, then takes
 * the branch for the table, which builds the statement and hands it to ConsultaSearch through
 * Busca. The lookup service gConsulta is shared state: CampoDevuelto has to be set before the
 * search, and ValorDevuelto holds the choice after it. The parts run as steps of an error routine,
 * and when no search ran the end of the function clears the choice.
 */
#include "lookup/consulta_like.h"

#include "lookup/campos_consulta.h"
#include "lookup/lib_clscons3.h"
#include "lookup/mascara_consulta.h"

#include "data/tratamiento_errores.h"
#include "platform/errors/rutina.h"
#include "platform/files/archivos.h"
#include "platform/sql/texto_propio.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"
#include "startup/configuracion_precargada.h"

#include <QFile>
#include <vector>

namespace {

const QString kAviso = QStringLiteral("Aviso al Operador");

bool Igual(const QString& a, const QString& b)
{
    // A text comparison, so table names and settings match in any case.
    return vb::StrComp(a, b, vb::vbTextCompare) == 0;
}

bool Contiene(const QString& texto, const QString& buscado)
{
    return vb::InStr(1, texto, buscado, vb::vbTextCompare) > 0;
}

bool Vacio(const QString& texto)
{
    return vb::Trim(texto).isEmpty();
}

// Adds `otra` to the search's conditions. Each stands between parentheses,
// alone too, so that an OR in one cannot escape the typed text's test or
// the others; after a condition that ends in a line comment the closing
// parenthesis goes on a line of its own, or the comment would take it.
void Agrega(QString& condicion, const QString& otra)
{
    if (Vacio(otra))
        return;
    // For example "a = 1 or b = 2" followed by "c = 3" gives "(a = 1 or b = 2) and (c = 3)". A
    // condition that comes back empty is left out, so that no bare "and" is written.
    const QString entre = sqlsrv::EntreParentesis(otra);
    if (entre.isEmpty())
        return;
    condicion = Vacio(condicion) ? entre : condicion + QStringLiteral(" and ") + entre;
}

// " AND " (or another word) and the condition, when there is one.
QString Con(const QString& palabra, const QString& condicion)
{
    // Without a condition the word goes too, so that no statement ends in a bare WHERE or AND.
    return Vacio(condicion) ? QString() : palabra + condicion;
}

void SinCampos(const char* deQue)
{
    vb::MsgBox(QStringLiteral("No hay seleccionados campos personalizados para la consulta de ") + QString::fromLatin1(deQue),
               vb::vbCritical + vb::vbOKOnly, kAviso);
}

// The definition's condition for `tabla`: whether the file has a record for it.
bool CondicionDefinida(const QString& tabla, QString& condicion)
{
    MascaraConsulta registro;
    // False leaves condicion as it was. True with an empty condition means that the table is
    // defined but adds no filter.
    if (!BuscaMascaraConsulta(gConsulta->gRutaMascaraConsultas, vb::Trim(tabla), registro))
        return false;
    condicion = vb::Trim(gFunciones->QuitaCaracteres(registro.Condicion, {QString(QChar(0)), QString(QChar(0xFF))}));
    return true;
}

// One search of the list window over `sentencia`.
void Busca(const QString& sentencia, vb::RefColeccion& devueltos)
{
    QString campo;
    QString where;
    // campo and where are there for the call only; the caller reads the choice from
    // gConsulta->ValorDevuelto.
    gConsulta->ConsultaSearch(sentencia, devueltos, {}, campo, where);
}

} // namespace

void SubConsultaLike(QString& Tabla, QString& Texto, QString& Resultado, qint16, bool PorCodigo, const QString& Condicion,
                     QString* Resultado2, QString* Resultado3, QString* Resultado4)
{
    errores::Rutina r([](const vb::ErrorVB& e) { return TratamientoErroresGlobal(e, {}, QStringLiteral("SubConsultaLike")); });
    Lib_ClsCons3& consulta = *gConsulta;
    bool buscada = false;
    // Names added for the tropa lots, taken back when no search uses them.
    int nombresAgregados = 0;

    bool imagen = false;
    // Stays 1000 if reading the limit raises and the routine goes on.
    long n = 1000;
    QString condicion;
    QString solicitada;
    // Two rounds at most. When the definition file lacks the table, the first round calls
    // AgregaConsultaTropa and starts over; the second goes on with or without a definition, so a
    // table that stays undefined cannot loop for ever.
    for (int vuelta = 0; vuelta < 2 && r.activa(); ++vuelta) {
        r.paso([&] { imagen = Igual(Cfg(QStringLiteral("ConsultaArticuloConImagen"), QStringLiteral("DATOS")), QStringLiteral("SI")); });
        r.paso([&] { n = LimiteFilasConsulta(); });
        r.paso([&] {
            condicion.clear();
            solicitada = Tabla;
        });
        r.paso([&] {
            // The branches below know articles under one name. Within a round solicitada keeps the
            // name from before this swap, and the article statement selects from that one.
            if (Igual(Tabla, QStringLiteral("STK_MA_ARTICULOS")))
                Tabla = QStringLiteral("V_MA_ARTICULOS");
        });
        r.paso([&] {
            // A text equal to one of these titles counts as nothing typed.
            if (Igual(Texto, gTituloClientes))
                Texto.clear();
            if (Igual(Texto, gTituloProveedores))
                Texto.clear();
        });
        bool reintenta = false;
        QString definida;
        r.paso([&] {
            // Without a definition file there is nothing to retry, and the search goes on with the
            // caller's condition alone.
            if (!QFile::exists(archivos::BuscaSinMayusculas(consulta.gRutaMascaraConsultas)))
                return;
            if (!CondicionDefinida(Tabla, definida) && vuelta == 0) {
                AgregaConsultaTropa(Tabla);
                reintenta = true;
            }
        });
        if (reintenta)
            continue;
        // The definition's condition, then the caller's.
        r.paso([&] {
            Agrega(condicion, definida);
            Agrega(condicion, Condicion);
        });
        break;
    }

    const QString N = QString::number(n);
    const QString arriba = QStringLiteral("SELECT top ") + N + QLatin1Char(' ');
    // Fixed only after the titles were cleared. Blanks alone still count as text: they trim to
    // nothing and the shared test becomes LIKE '%%'.
    const bool conTexto = !Texto.isEmpty();
    // The typed text as a value inside the LIKE literals.
    const auto texto = [&] { return QString(gFunciones->TextoSQL(vb::Trim(Texto))); };
    QString columnas;
    QString busqueda;
    // The SELECT of the kinds that share one shape.
    const auto compartida = [&](const QString& conTextoDesde, const QString& sinTextoDesde) {
        // columnas and busqueda are captured by reference and read at the call, so leeCampos has
        // to run first. With Evento as both, a limit of 1000 and "alta" typed, V_MA_EMAIL gives
        // SELECT top 1000 Evento FROM V_MA_EMAIL with(nolock) WHERE Evento LIKE '%alta%'.
        if (conTexto)
            return arriba + columnas + conTextoDesde + busqueda + QStringLiteral(" LIKE '%") + texto() + QStringLiteral("%'")
                   + Con(QStringLiteral(" AND "), condicion);
        return arriba + columnas + sinTextoDesde + Con(QStringLiteral(" WHERE "), condicion);
    };
    vb::RefColeccion ninguna;
    const auto busca = [&](const QString& sentencia, vb::RefColeccion& devueltos) {
        // buscada is set before the call, so a search that raises still counts as run and the
        // clearing at the end is skipped.
        r.paso([&] {
            buscada = true;
            Busca(sentencia, devueltos);
        });
        r.paso([&] { Resultado = vb::Trim(consulta.ValorDevuelto.toString()); });
    };
    const auto leeCampos = [&](const QString& tabla) { r.paso([&] { LeeCamposConsulta(tabla, columnas, busqueda, 4); }); };
    // A lone * is taken as a table with no custom fields chosen.
    const auto sinColumnas = [&] { return vb::Trim(columnas) == QStringLiteral("*"); };

    if (!r.activa()) {
        // The preparation was left: no search.
    } else if (Igual(Tabla, QStringLiteral("VT_CLIENTES")) || Igual(Tabla, QStringLiteral("VT_CLIENTESvs"))) {
        r.paso([&] {
            Agrega(condicion, QStringLiteral("Dada_De_Baja = 0"));
        });
        r.paso([&] { consulta.CampoDevuelto = QStringLiteral("CODIGO"); });
        leeCampos(QStringLiteral("VT_CLIENTES"));
        if (sinColumnas()) {
            r.paso([&] { SinCampos("Clientes"); });
            // All the clients; the choice stays in the lookup service.
            r.paso([&] {
                buscada = true;
                Busca(arriba + QStringLiteral("*") + QStringLiteral(" FROM VT_CLIENTES  with(nolock) "), ninguna);
            });
        } else if (conTexto) {
            // The parentheses hold the two text tests together; without them AND would bind to the
            // second alone, and a match in the first would escape the conditions.
            busca(arriba + columnas + QStringLiteral(" FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE (") + busqueda
                      + QStringLiteral(" LIKE '%") + texto() + QStringLiteral("%' OR NUMERO_DOCUMENTO LIKE '%") + texto()
                      + QStringLiteral("%') ") + Con(QStringLiteral(" AND "), condicion),
                  ninguna);
        } else {
            busca(arriba + columnas + QStringLiteral(" FROM ") + Tabla + QStringLiteral(" with(nolock)  ")
                      + Con(QStringLiteral(" WHERE "), condicion),
                  ninguna);
        }
    } else if (Igual(Tabla, QStringLiteral("VT_PROVEEDORES"))) {
        r.paso([&] {
            // Unlike the clients, suppliers get this test only when neither the definition nor the
            // caller gave a condition.
            if (Vacio(condicion))
                Agrega(condicion, QStringLiteral("Dada_De_Baja = 0"));
        });
        r.paso([&] { consulta.CampoDevuelto = QStringLiteral("CODIGO"); });
        leeCampos(QStringLiteral("VT_PROVEEDORES"));
        if (sinColumnas())
            r.paso([&] { SinCampos("Proveedores"); });
        else
            busca(compartida(QStringLiteral(" FROM VT_PROVEEDORES  with(nolock) WHERE "),
                             QStringLiteral(" FROM VT_PROVEEDORES  with(nolock) ")),
                  ninguna);
    } else if (Igual(Tabla, QStringLiteral("V_MA_ARTICULOS"))) {
        // A refused search leaves buscada false, so the end of the function clears any earlier
        // choice.
        if (gExigeClaveConsultaLike && Vacio(Texto)) {
            r.paso([&] {
                vb::MsgBox(QStringLiteral("Atencion, por la gran cantidad de Articulos existentes al consultar se debe "
                                          "ingresar al menos parte de la clave..."),
                           vb::vbQuestion + vb::vbOKOnly, kAviso);
            });
        } else {
            QString union_;
            r.paso([&] { consulta.CampoDevuelto = QStringLiteral("IDARTICULO"); });
            r.paso([&] {
                // A condition on idlista brings V_MA_Precios into the statement. The ON clause
                // names solicitada because that is the table written after FROM.
                if (Contiene(condicion, QStringLiteral("idlista")))
                    union_ = QStringLiteral(" LEFT OUTER JOIN V_MA_Precios ON ") + solicitada
                             + QStringLiteral(".IdArticulo = V_MA_Precios.IdArticulo ");
            });
            r.paso([&] {
                // A search by code drops the conditions of the definition and of the caller, and
                // SUSPENDIDO = 0 alone remains.
                if (!conTexto || !PorCodigo)
                    return;
                condicion.clear();
                Agrega(condicion, QStringLiteral("SUSPENDIDO = 0"));
            });
            leeCampos(solicitada);
            r.paso([&] {
                // The prefix follows the configured columns: when they name STK_MA_ARTICULOS,
                // RutaImagen is asked of that table too.
                if (imagen)
                    columnas += Contiene(columnas, QStringLiteral("STK_MA_ARTICULOS")) ? QStringLiteral(",STK_MA_ARTICULOS.RutaImagen ")
                                                                                      : QStringLiteral(",RutaImagen ");
            });
            r.paso([&] {
                // Tests the condition as it stands now: after a search by code it no longer names
                // idlista, and the price columns stay as configured. Otherwise the price is read
                // from the joined V_MA_PRECIOS.
                if (!Contiene(condicion, QStringLiteral("idlista")))
                    return;
                columnas.replace(QStringLiteral("STK_MA_ARTICULOS.PRECIO"), QStringLiteral("V_MA_PRECIOS.PRECIO"), Qt::CaseInsensitive);
                columnas.replace(QStringLiteral("V_MA_ARTICULOS.PRECIO"), QStringLiteral("V_MA_PRECIOS.PRECIO"), Qt::CaseInsensitive);
                columnas = vb::Trim(columnas);
            });
            r.paso([&] {
                // A code is tested against IdArticulo, whatever search field is configured.
                if (conTexto && PorCodigo)
                    busqueda = QStringLiteral("IdArticulo");
            });
            QString sentencia;
            r.paso([&] {
                const bool like = Igual(Cfg(QStringLiteral("UsaConsultaLIKE"), QStringLiteral("DATOS")), QStringLiteral("SI"));
                if (conTexto && like) {
                    // The words in their order, anything between them.
                    if (!PorCodigo)
                        Texto.replace(QLatin1Char(' '), QLatin1Char('%'));
                    // Here the text may stand anywhere in the field: "tornillo 8" typed as a name
                    // gives LIKE '%tornillo%8%'. texto() reads Texto at this point, so it sees the
                    // replaced blanks.
                    sentencia = arriba + columnas + QStringLiteral(" FROM ") + solicitada + QStringLiteral(" with(nolock)  ")
                                + union_ + QStringLiteral(" WHERE ") + busqueda + QStringLiteral(" LIKE '%") + texto()
                                + QStringLiteral("%' ") + Con(QStringLiteral(" AND "), condicion);
                } else if (conTexto) {
                    // Matches only the start of the field: 12 finds 123 but not 312.
                    sentencia = arriba + columnas + QStringLiteral(" FROM ") + solicitada + QStringLiteral("  with(nolock) ")
                                + union_ + QStringLiteral(" WHERE ") + busqueda + QStringLiteral(" LIKE '") + texto()
                                + QStringLiteral("%' ") + Con(QStringLiteral(" AND "), condicion);
                } else {
                    sentencia = arriba + columnas + QStringLiteral(" FROM ") + solicitada + QStringLiteral("  with(nolock) ")
                                + union_ + Con(QStringLiteral(" where "), condicion);
                }
            });
            busca(sentencia, consulta.CmpsDevueltos);
        }
    } else if (Igual(Tabla, QStringLiteral("MA_CONTACTOS"))) {
        r.paso([&] { consulta.CampoDevuelto = QStringLiteral("idContacto"); });
        leeCampos(QStringLiteral("MA_CONTACTOS"));
        if (sinColumnas())
            r.paso([&] { SinCampos("Articulos"); });
        else
            busca(compartida(QStringLiteral(" FROM MA_CONTACTOS  with(nolock) WHERE "), QStringLiteral(" FROM MA_CONTACTOS  with(nolock) ")),
                  ninguna);
    } else if (Igual(Tabla, QStringLiteral("VT_MAPINFO_CALLES")) || Igual(Tabla, QStringLiteral("MAPINFO_LOCALIDADES"))) {
        const bool calles = Igual(Tabla, QStringLiteral("VT_MAPINFO_CALLES"));
        r.paso([&] { consulta.CampoDevuelto = calles ? QStringLiteral("STREET") : QStringLiteral("LOCALIDAD"); });
        leeCampos(Tabla);
        r.paso([&] {
            // These defaults stand in for missing fields, so this branch searches where others
            // show the message. They have to be set before compartida reads them.
            if (busqueda.isEmpty())
                busqueda = calles ? QStringLiteral(" STREET ") : QStringLiteral(" LOCALIDAD ");
            if (Vacio(columnas) || vb::Trim(columnas) == QStringLiteral("*"))
                columnas = calles ? QStringLiteral(" STREET ") : QStringLiteral(" LOCALIDAD,PARTIDO,Cod_postal");
        });
        busca(compartida(QStringLiteral(" FROM ") + Tabla + QStringLiteral("  with(nolock)   WHERE "),
                         QStringLiteral(" FROM ") + Tabla + QStringLiteral("  with(nolock) ")),
              ninguna);
    } else if (Igual(Tabla, QStringLiteral("MA_DESTINATARIOS"))) {
        r.paso([&] { consulta.CampoDevuelto = QStringLiteral("ID"); });
        // The columns are fixed and there is no row limit. The three parts of the key come joined
        // as Id, the field that CampoDevuelto names.
        const QString desde = QStringLiteral("SELECT  Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id From ma_destinatarios ");
        busca(conTexto ? desde + QStringLiteral("WHERE Nombre LIKE '%") + texto() + QStringLiteral("%'  ")
                             + Con(QStringLiteral(" AND "), condicion)
                       : desde + Con(QStringLiteral(" WHERE "), condicion),
              consulta.CmpsDevueltos);
        r.paso([&] {
            // With nothing chosen, the other results keep what the caller put in them.
            if (Vacio(Resultado))
                return;
            // Cut from the untrimmed value, since losing leading blanks would shift the parts:
            // characters 1 to 4 go to Resultado4, 5 to 20 to Resultado and 21 to 26 to Resultado2.
            // This relies on Cliente and Codigo filling 4 and 16 characters.
            const QString id = consulta.ValorDevuelto.toString();
            if (Resultado4)
                *Resultado4 = vb::Trim(vb::Mid(id, 1, 4));
            Resultado = vb::Trim(vb::Mid(id, 5, 16));
            if (Resultado2)
                *Resultado2 = vb::Trim(vb::Mid(id, 21, 6));
            if (Resultado3)
                Resultado3->clear();
        });
    } else if (Igual(Tabla, QStringLiteral("V_MA_EMAIL"))) {
        r.paso([&] { consulta.CampoDevuelto = QStringLiteral("EVENTO"); });
        leeCampos(QStringLiteral("V_MA_EMAIL"));
        r.paso([&] {
            if (vb::Trim(columnas) == QStringLiteral("*"))
                columnas = QStringLiteral("Evento");
            if (busqueda.isEmpty())
                busqueda = QStringLiteral("Evento");
        });
        busca(compartida(QStringLiteral(" FROM V_MA_EMAIL  with(nolock) WHERE "), QStringLiteral(" FROM V_MA_EMAIL  with(nolock) ")),
              ninguna);
    } else if (Igual(Tabla, QStringLiteral("V_MV_TROPA"))) {
        r.paso([&] { consulta.CampoDevuelto = QStringLiteral("DTE"); });
        r.paso([&] {
            // The collection belongs to the service and may not exist yet; names already in it
            // stay in front of these two.
            if (!consulta.CmpsDevueltos)
                consulta.CmpsDevueltos = vb::NuevaColeccion();
            consulta.CmpsDevueltos->Add(QStringLiteral("DTE"));
            consulta.CmpsDevueltos->Add(QStringLiteral("id"));
            nombresAgregados = 2;
        });
        leeCampos(QStringLiteral("V_MV_TROPA"));
        // Replaces the configured search field, so it has to come after leeCampos.
        r.paso([&] { busqueda = QStringLiteral("DTe"); });
        if (sinColumnas()) {
            r.paso([&] { SinCampos("E-MAIL"); });
        } else {
            // id is added after the configured columns because the names registered above ask for
            // it.
            busca(compartida(QStringLiteral(", id FROM ") + Tabla + QStringLiteral("  with(nolock) WHERE "),
                             QStringLiteral(",id FROM ") + Tabla + QStringLiteral("  with(nolock) ")),
                  consulta.CmpsDevueltos);
            // DTE was registered before id, so in a collection that was empty until then the id is
            // the second value.
            r.paso([&] {
                // A cancelled search leaves no row to read the id from.
                if (Resultado2 && consulta.Valores && consulta.Valores->Count() >= 2)
                    *Resultado2 = consulta.Valores->Item(2).toString();
            });
        }
    } else {
        const bool tecnicos = Igual(Tabla, QStringLiteral("V_TA_TECNICOS"));
        const bool cuentas = Igual(Tabla, QStringLiteral("MA_CUENTAS"));
        leeCampos(Tabla);
        r.paso([&] {
            // Needs leeCampos to have run: for tables other than these two, the field given back
            // is the configured search field.
            consulta.CampoDevuelto = tecnicos ? QStringLiteral("IDTECNICO") : cuentas ? QStringLiteral("CODIGO") : busqueda;
        });
        // The two searches below differ only in their blanks, so a change to one belongs in the
        // other as well.
        if (sinColumnas())
            r.paso([&] { SinCampos("Proveedores"); });
        else if (cuentas)
            busca(compartida(QStringLiteral(" FROM ") + Tabla + QStringLiteral("  with(nolock)   WHERE "),
                             QStringLiteral(" FROM ") + Tabla + QStringLiteral("  with(nolock) ")),
                  ninguna);
        else
            busca(compartida(QStringLiteral(" FROM ") + Tabla + QStringLiteral(" with(nolock)    WHERE "),
                             QStringLiteral(" FROM ") + Tabla + QStringLiteral(" with(nolock)  ")),
                  ninguna);
    }

    if (buscada) {
        // The caller's variable may hold the swapped article name by now.
        Tabla = solicitada;
        return;
    }
    // No search ran: nothing may read as a choice, and no name waits for one.
    consulta.ValorDevuelto = QString();
    consulta.Valores = nullptr;
    // The names went on at the end and come off from the end, so those that stood there before
    // remain. The tests cover a collection that is gone or already empty.
    for (; nombresAgregados > 0 && consulta.CmpsDevueltos && consulta.CmpsDevueltos->Count() > 0; --nombresAgregados)
        consulta.CmpsDevueltos->Remove(consulta.CmpsDevueltos->Count());
}
