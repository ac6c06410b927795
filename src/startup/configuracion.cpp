// The settings store over TA_CONFIGURACION.
#include "startup/configuracion.h"
#include "startup/configuracion_retenida.h"

#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "data/transaccion_bd.h"
#include "data/tratamiento_errores.h"
#include "platform/ado/rechazos.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vexanor/cls_funciones.h"

#include <QDateTime>
#include <QSet>
#include <optional>
#include <vector>

QString gTablaConfiguracion;
std::optional<QHash<QString, QPair<QString, QString>>> gCfgCache;
bool gCfgCachePrecargada = false;

namespace {
// Live ConfiguracionRetenida scopes.
int retenciones = 0;
// What the last reading of the whole table found: its table, and the keys
// its rows hold in any group, plus those written since. A key not among
// them is in no row, so its reading needs no statement.
QString tablaPrecargada;
QSet<QString> clavesPrecargadas;
} // namespace

namespace {

const QString kTablaPorDefecto = QStringLiteral("TA_CONFIGURACION");
const QString kDatos = QStringLiteral("DATOS");

void PoneNombreTabla()
{
    if (gTablaConfiguracion.trimmed().isEmpty())
        gTablaConfiguracion = kTablaPorDefecto;
}

bool EsDatos(const QString& grupo)
{
    return grupo.compare(kDatos, Qt::CaseInsensitive) == 0;
}

// Values enter the statement escaped, so a quote in a key or value cannot
// change the statement.
QString Literal(const QString& texto)
{
    return gFunciones->TextoSQL(texto);
}

// The two date-range keys are stored in upper case; their whole statement
// goes upper case so that the key does too.
QString AplicaClaveFecha(const QString& clave, const QString& sql)
{
    const QString recortada = clave.trimmed();
    if (recortada.compare(QStringLiteral("[FECHA DESDE]"), Qt::CaseInsensitive) == 0
        || recortada.compare(QStringLiteral("[FECHA HASTA]"), Qt::CaseInsensitive) == 0)
        return sql.toUpper();
    return sql;
}

QString TextoCampo(const ado::Recordset& rs, const char* campo)
{
    return gFunciones->ValorCampo(rs.Fields(QString::fromLatin1(campo)).Value()).toString();
}

void Cierra(DB_Dll& db, ado::Recordset& rs)
{
    try {
        db.CierraRecordset(rs);
    } catch (const vb::ErrorVB&) {
    }
}

// A routine of the store that hands its errors to the program-wide dialog:
// Ignore goes on with the next step, any other answer leaves (Retry too,
// unless `reintenta`).
errores::Rutina RutinaLectura(const QString& nombre, bool reintenta)
{
    return errores::Rutina([nombre, reintenta](const vb::ErrorVB& error) -> int {
        const int respuesta = TratamientoErroresGlobal(error, std::nullopt, nombre);
        if (respuesta == vb::vbIgnore || (reintenta && respuesta == vb::vbRetry))
            return respuesta;
        return 0;
    });
}

// The key as the writers store it.
QString ClaveGuardada(const QString& clave)
{
    return clave.trimmed().toUpper();
}

// The row lookup of the writers, by the key as they store it, so that a
// key written with blanks around it finds its row again. Group "DATOS"
// finds the company-wide row only: a row of another group with the same key
// belongs to its own readers and is neither overwritten nor moved.
QString ConsultaEscritura(const QString& tabla, const QString& clave, const QString& grupo,
                          bool conGrupo)
{
    QString sql = QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" with(nolock)  WHERE CLAVE = '")
        + Literal(ClaveGuardada(clave));
    if (!conGrupo)
        return sql + QStringLiteral("'");
    if (EsDatos(grupo))
        return sql + QStringLiteral("' AND (GRUPO = '") + kDatos
            + QStringLiteral("' OR GRUPO = '' OR GRUPO IS NULL)");
    return sql + QStringLiteral("' AND GRUPO = '") + Literal(grupo) + QStringLiteral("'");
}

// The statement that holds the key for the write that follows, on every
// database: the embedded one already holds its write lock from the start of
// the transaction (the hints mean nothing to it); a server's update lock on
// the key's range keeps a second workstation's same statement waiting until
// this write is committed, also while the key has no row yet.
QString ConsultaBloqueo(const QString& tabla, const QString& clave)
{
    return QStringLiteral("SELECT COUNT(*) FROM ") + tabla + QStringLiteral(" WITH (UPDLOCK, HOLDLOCK) WHERE CLAVE = '")
        + Literal(ClaveGuardada(clave)) + QStringLiteral("'");
}

// Writes the row on `db` as one step: the lookup and the write in one
// transaction that holds the key from its start, so that two workstations
// writing the same new key make one row, and the one that writes last is
// the one read. Every failing step is passed over, as ever; the transaction
// is always committed (a refused write has written nothing), so a caller's
// own transaction is never undone by a setting.
void GrabaFila(DB_Dll& db, const QString& tabla, const QString& sql, const QString& Clave, const vb::Variant& Valor,
               const QString& ValorAux, bool PoliticaNegocio, const QString& Grupo, bool UsaTrim,
               bool Eliminar, bool recortaAux)
{
    // A write that did not happen is told, once, in the program's words (the
    // log keeps the database's): the first step that fails ends the write,
    // undone whole, so a lock another program holds is waited for once.
    long nativo = 0;
    QString descripcion;
    errores::Rutina rutina([&](const vb::ErrorVB& e) {
        const ado::Errors& errores = db.gCnn.Errors();
        nativo = errores.Count() > 0 ? errores.Item(0).NativeError : e.Number;
        descripcion = errores.Count() > 0 && !errores.Item(0).Description.isEmpty() ? errores.Item(0).Description
                                                                                    : e.Description;
        return 0;
    });
    std::optional<TransaccionBD> transaccion;
    rutina.paso([&] { transaccion.emplace(db.gCnn); });
    if (transaccion)
        rutina.paso([&] { db.gCnn.Execute(ConsultaBloqueo(tabla, Clave)); });
    ado::Recordset rs;
    QString consulta = sql;
    bool hayFila = false;
    rutina.paso([&] {
        db.AbrirRecordset(consulta, rs, &db.gCnn, ado::adOpenDynamic, ado::adLockOptimistic, -1, true);
    });
    rutina.paso([&] { hayFila = !rs.EOF_(); });
    if (Eliminar) {
        // A delete of a key that has no row does nothing.
        if (hayFila)
            rutina.paso([&] { rs.Delete(); });
    } else {
        rutina.paso([&] {
            if (hayFila)
                rs.MoveFirst();
            else
                rs.AddNew();
        });
        rutina.paso([&] { rs.Fields(QStringLiteral("GRUPO")) = vb::Variant(Grupo); });
        rutina.paso([&] { rs.Fields(QStringLiteral("CLAVE")) = vb::Variant(ClaveGuardada(Clave)); });
        rutina.paso([&] {
            const QString texto = Valor.toString();
            rs.Fields(QStringLiteral("VALOR")) = vb::Variant(UsaTrim ? texto.trimmed() : texto);
        });
        rutina.paso([&] { rs.Fields(QStringLiteral("PoliticaNegocio")) = vb::Variant(PoliticaNegocio); });
        if (!ValorAux.isEmpty()) {
            rutina.paso([&] {
                rs.Fields(QStringLiteral("VALORAUX")) = vb::Variant(recortaAux ? ValorAux.trimmed() : ValorAux);
            });
        }
        rutina.paso([&] { rs.Update(); });
    }
    Cierra(db, rs);
    if (transaccion)
        rutina.paso([&] { transaccion->Confirmar(); });
    if (rutina.activa())
        return;
    transaccion.reset();
    vb::MsgBox(ado::TextoParaElOperador(nativo, descripcion) + QStringLiteral("\r\n") + QStringLiteral("La configuracion ")
                   + ClaveGuardada(Clave) + QStringLiteral(" no se grabo."),
               vb::vbExclamation, QStringLiteral("Aviso al Operador"));
}

// What a key reads as: an empty "THEME" is the first theme.
QString ValorSegunClave(const QString& Clave, const QString& valor)
{
    if (Clave.compare(QStringLiteral("THEME"), Qt::CaseInsensitive) == 0 && valor.trimmed().isEmpty())
        return QStringLiteral("1");
    return valor;
}

// Reads VALOR and VALORAUX of the first row of `sql` on `db`: " " and an
// empty auxiliary value when there is none; an empty "THEME" reads "1".
// False when the routine was left on an error.
bool LeeValorConfiguracion(DB_Dll& db, QString& sql, errores::Rutina& rutina, const QString& Clave,
                           QString& resultado, QString& ValorAux)
{
    ado::Recordset rs;
    rutina.paso([&] { db.AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true); });
    // A read the data layer refused has been told there already: no value,
    // and no second box about a closed recordset.
    if (rs.State() == ado::adStateClosed)
        return false;
    rutina.paso([&] {
        if (rs.EOF_()) {
            resultado = QStringLiteral(" ");
            ValorAux.clear();
        } else {
            resultado = TextoCampo(rs, "VALOR");
            ValorAux = TextoCampo(rs, "VALORAUX");
        }
    });
    Cierra(db, rs);
    if (!rutina.activa())
        return false;
    resultado = ValorSegunClave(Clave, resultado);
    return true;
}

QString ClavePrecargada(const QString& Clave)
{
    return Clave.trimmed().toUpper();
}

// Whether the whole table, read for the cache, shows that no row holds the key.
bool FaltaEnLaPrecarga(const QString& Clave)
{
    return gCfgCachePrecargada && tablaPrecargada == gTablaConfiguracion.trimmed().toUpper()
        && !clavesPrecargadas.contains(ClavePrecargada(Clave));
}

} // namespace

QStringList ProgramasConCacheConfiguracionPorDefecto()
{
    return {QStringLiteral("VENTAS"),     QStringLiteral("VENTAS2"),  QStringLiteral("VENTASMOSTRADOR"),
            QStringLiteral("TPV"),        QStringLiteral("TPVTOUCH"), QStringLiteral("TPVRAPIDO"),
            QStringLiteral("FACTURACIONAUTOMATICA")};
}

QStringList& ProgramasConCacheConfiguracion()
{
    static QStringList programas = ProgramasConCacheConfiguracionPorDefecto();
    return programas;
}

void RestableceConfiguracion()
{
    gTablaConfiguracion.clear();
    gCfgCache.reset();
    gCfgCachePrecargada = false;
    clavesPrecargadas.clear();
    tablaPrecargada.clear();
    retenciones = 0;
    ProgramasConCacheConfiguracion() = ProgramasConCacheConfiguracionPorDefecto();
}

// --- Reading -------------------------------------------------------------------------

QString Cfg(const QString& Clave, const QString& Grupo)
{
    QString auxiliar;
    return Cfg(Clave, auxiliar, Grupo);
}

QString Cfg(const QString& Clave, QString& ValorAux, const QString& Grupo)
{
    if (!gDB->gOpenFlag)
        return QString();
    PoneNombreTabla();
    // A group named with blanks around it reads from the table: the
    // statement compares it as given.
    const bool conCache = CfgCacheHabilitado() && Grupo == Grupo.trimmed();
    if (conCache) {
        QString valor;
        QString auxiliar;
        if (CfgCacheObtener(Clave, valor, auxiliar, Grupo)) {
            ValorAux = auxiliar;
            return ValorSegunClave(Clave, valor);
        }
        if (FaltaEnLaPrecarga(Clave)) {
            // As the statement reads a key no row holds.
            valor = ValorSegunClave(Clave, QStringLiteral(" "));
            ValorAux.clear();
            CfgCacheGuardar(Clave, valor, QString(), Grupo);
            return valor;
        }
    }

    QString resultado;
    errores::Rutina rutina = RutinaLectura(QStringLiteral("Cfg"), false);
    QString sql = QStringLiteral("SELECT VALOR, valoraux FROM ") + gTablaConfiguracion
        + QStringLiteral(" with(nolock)  WHERE CLAVE = '") + Literal(Clave.trimmed());
    if (EsDatos(Grupo)) {
        // No group condition; the company-wide row comes first when another
        // group has the same key.
        sql += QStringLiteral("' ORDER BY CASE WHEN GRUPO = '") + kDatos
            + QStringLiteral("' THEN 0 ELSE 1 END");
    } else {
        sql += QStringLiteral("' AND GRUPO ='") + Literal(Grupo) + QStringLiteral("'");
    }
    sql = AplicaClaveFecha(Clave, sql);
    if (!LeeValorConfiguracion(*gDB, sql, rutina, Clave, resultado, ValorAux))
        return QString();
    if (conCache)
        CfgCacheGuardar(Clave, resultado, ValorAux, Grupo);
    return resultado;
}

QString CfgAux(const QString& Clave, const QString& Valor)
{
    PoneNombreTabla();
    QString resultado;
    ado::Recordset rs;
    errores::Rutina rutina = RutinaLectura(QStringLiteral("CfgAux"), false);
    QString sql = QStringLiteral("SELECT VALOR, valoraux FROM ") + gTablaConfiguracion
        + QStringLiteral(" with(nolock)  WHERE CLAVE = '") + Literal(Clave.trimmed());
    if (Valor.isEmpty())
        sql += QStringLiteral("'");
    else
        sql += QStringLiteral("' AND VALOR = '") + Literal(Valor) + QStringLiteral("'");
    sql = AplicaClaveFecha(Clave, sql);
    rutina.paso([&] { gDB->AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true); });
    rutina.paso([&] { resultado = rs.EOF_() ? QStringLiteral(" ") : TextoCampo(rs, "VALORAUX"); });
    Cierra(*gDB, rs);
    return rutina.activa() ? resultado : QString();
}

QString CfgQZ(const QString& Clave, QString& ValorAux)
{
    QString resultado;
    errores::Rutina rutina = RutinaLectura(QStringLiteral("CfgQZ"), true);
    QString sql = QStringLiteral("SELECT VALOR, valoraux FROM ") + kTablaPorDefecto
        + QStringLiteral(" with(nolock)  WHERE CLAVE = '") + Literal(Clave.trimmed()) + QStringLiteral("'");
    sql = AplicaClaveFecha(Clave, sql);
    if (!LeeValorConfiguracion(*gDBQZ, sql, rutina, Clave, resultado, ValorAux))
        return QString();
    return resultado;
}

// --- Writing -------------------------------------------------------------------------

void GrabaDfg(const QString& Clave, const vb::Variant& Valor, const QString& ValorAux,
              bool PoliticaNegocio, const QString& Grupo, bool UsaTrim, bool Eliminar)
{
    // A write before any read still names the table.
    PoneNombreTabla();
    const QString sql = ConsultaEscritura(gTablaConfiguracion, Clave, Grupo, true);
    GrabaFila(*gDB, gTablaConfiguracion, sql, Clave, Valor, ValorAux, PoliticaNegocio, Grupo, UsaTrim, Eliminar, UsaTrim);
    CfgCacheQuitar(Clave, Grupo);
}

bool CabeEnValorAux(const QString& texto)
{
    PoneNombreTabla();
    long ancho = 0;
    try {
        ado::Recordset rs;
        QString sql = QStringLiteral("SELECT VALORAUX FROM ") + gTablaConfiguracion + QStringLiteral(" WHERE 1 = 0");
        rs.Open(sql, gDB->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly);
        ancho = rs.Fields(QStringLiteral("VALORAUX")).DefinedSize();
        rs.Close();
    } catch (const vb::ErrorVB&) {
        return true;
    }
    return ancho <= 0 || texto.trimmed().size() <= ancho;
}

void GrabaCfgQZ(const QString& Clave, const vb::Variant& Valor, const QString& ValorAux,
                bool PoliticaNegocio, const QString& Grupo, bool UsaTrim)
{
    const QString sql = ConsultaEscritura(kTablaPorDefecto, Clave, Grupo, false);
    GrabaFila(*gDBQZ, kTablaPorDefecto, sql, Clave, Valor, ValorAux, PoliticaNegocio, Grupo, UsaTrim, false, true);
}

// --- Cache ---------------------------------------------------------------------------

bool CfgCacheHabilitado()
{
    if (retenciones > 0)
        return true;
    const QString programa = NombrePrograma().toUpper();
    for (const QString& nombre : ProgramasConCacheConfiguracion()) {
        if (programa.compare(nombre, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

ConfiguracionRetenida::ConfiguracionRetenida()
{
    ++retenciones;
}

ConfiguracionRetenida::~ConfiguracionRetenida()
{
    if (--retenciones > 0)
        return;
    retenciones = 0;
    // A program without the cache reads the store afresh after the save.
    if (!CfgCacheHabilitado()) {
        gCfgCache.reset();
        gCfgCachePrecargada = false;
    }
}

void CfgCacheCrear()
{
    if (!gCfgCache)
        gCfgCache.emplace();
}

QString CfgCacheClave(const QString& Clave, const QString& Grupo)
{
    PoneNombreTabla();
    return gTablaConfiguracion.trimmed().toUpper() + QLatin1Char('|') + Grupo.trimmed().toUpper()
        + QLatin1Char('|') + Clave.trimmed().toUpper();
}

bool CfgCacheObtener(const QString& Clave, QString& Valor, QString& ValorAux, const QString& Grupo)
{
    CfgCacheCrear();
    const auto entrada = gCfgCache->constFind(CfgCacheClave(Clave, Grupo));
    if (entrada == gCfgCache->constEnd())
        return false;
    Valor = entrada->first;
    ValorAux = entrada->second;
    return true;
}

void CfgCacheGuardar(const QString& Clave, const QString& Valor, const QString& ValorAux,
                     const QString& Grupo)
{
    CfgCacheCrear();
    gCfgCache->insert(CfgCacheClave(Clave, Grupo), qMakePair(Valor, ValorAux));
}

void CfgCacheQuitar(const QString& Clave, const QString& Grupo)
{
    if (!gCfgCache)
        return;
    if (Clave.trimmed().isEmpty()) {
        gCfgCache->clear();
        gCfgCachePrecargada = false;
        return;
    }
    gCfgCache->remove(CfgCacheClave(Clave, Grupo));
    // A reading through DATOS takes the key from any group's row.
    gCfgCache->remove(CfgCacheClave(Clave, kDatos));
    // Written since the table was read: it may be in a row now.
    clavesPrecargadas.insert(ClavePrecargada(Clave));
}

void CfgCachePrecargarConfiguracion(bool Forzar)
{
    if (!CfgCacheHabilitado() || !gDB->gOpenFlag)
        return;
    PoneNombreTabla();
    CfgCacheCrear();
    if (gCfgCachePrecargada && !Forzar)
        return;
    const float inicio = SegundosDesdeMedianoche();
    gCfgCache->clear();
    // Until the whole table has been read again.
    gCfgCachePrecargada = false;
    clavesPrecargadas.clear();
    tablaPrecargada = gTablaConfiguracion.trimmed().toUpper();
    ado::Recordset rs;
    try {
        QString sql = QStringLiteral("SELECT CLAVE, GRUPO, VALOR, VALORAUX FROM ") + gTablaConfiguracion
            + QStringLiteral(" with(nolock)");
        gDB->AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
        struct Fila {
            QString clave, grupo, valor, auxiliar;
        };
        std::vector<Fila> filas;
        // A key or group stored with blanks around it is not the one a
        // reading names: every row of such a key is read from the table.
        QSet<QString> conBlancos;
        while (!rs.EOF_()) {
            const QString guardado = TextoCampo(rs, "GRUPO");
            Fila fila{TextoCampo(rs, "CLAVE"), guardado.trimmed(), TextoCampo(rs, "VALOR"),
                      TextoCampo(rs, "VALORAUX")};
            if (fila.grupo.isEmpty())
                fila.grupo = kDatos;
            clavesPrecargadas.insert(ClavePrecargada(fila.clave));
            if (fila.clave != fila.clave.trimmed() || (guardado != fila.grupo && !guardado.trimmed().isEmpty()))
                conBlancos.insert(ClavePrecargada(fila.clave));
            filas.push_back(std::move(fila));
            rs.MoveNext();
        }
        for (const Fila& fila : filas) {
            // Of two rows of one key and group, the first is the one a
            // reading gets.
            if (!conBlancos.contains(ClavePrecargada(fila.clave))
                && !gCfgCache->contains(CfgCacheClave(fila.clave, fila.grupo)))
                CfgCacheGuardar(fila.clave, fila.valor, fila.auxiliar, fila.grupo);
        }
    } catch (const vb::ErrorVB& error) {
        RegistraTraza(QStringLiteral("CfgCachePrecargarConfiguracion error"), inicio,
                      QStringLiteral("Err=") + QString::number(error.Number) + QLatin1Char(' ')
                          + error.Description);
        Cierra(*gDB, rs);
        return;
    }
    Cierra(*gDB, rs);
    gCfgCachePrecargada = true;
    RegistraTraza(QStringLiteral("CfgCachePrecargarConfiguracion"), inicio,
                  QStringLiteral("Claves=") + QString::number(gCfgCache->size()));
}
