/*
 * Writes the SQL that ties documents and their stock to delivery trips, and reads the state that
 * decides whether a trip or document can take the change. The reading functions open a recordset
 * on gDB's shared connection, copy the value they need and close it before returning. The
 * Sentencia functions run nothing: they return UPDATE text with a leading space, so several can be
 * joined into one script for Ejecuta. Failure is reported through the connection's error list, so
 * PrimerError and NativoPrimerError must be read before another Ejecuta clears it.
 */
#include "trips/sentencias_viaje.h"

#include "common/accion_comprobante.h"
#include "data/db_dll.h"
#include "platform/ado/constantes.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/vb/fechas.h"
#include "platform/vb/format.h"
#include "platform/vb/variant.h"
#include "startup/configuracion.h"

namespace sentencias_viaje {

// Asks V_MV_CPTE first and C_MV_CPTE when that has no row. The complement is not filtered, so a
// row of any complement counts as existing.
bool DocumentoExiste(const QString& TC, const QString& IdComprobante)
{
    bool existe = false;
    for (const char* tabla : {"V_MV_CPTE", "C_MV_CPTE"}) {
        QString sql = QStringLiteral("SELECT TOP 1 TC FROM ") + QLatin1String(tabla) + QStringLiteral(" WHERE TC = ")
                      + Literal(TC.trimmed()) + QStringLiteral(" AND IDCOMPROBANTE = ") + Literal(IdComprobante.trimmed());
        ado::Recordset rs;
        gDB->AbrirRecordset(sql, rs, &gDB->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
        existe = ado::HayFila(rs);
        gDB->CierraRecordset(rs);
        if (existe)
            break;
    }
    return existe;
}

QString MensajeDocumentoBorrado(const QString& TC, const QString& IdComprobante)
{
    return QStringLiteral("El comprobante ") + TC.trimmed() + QStringLiteral(" ") + IdComprobante.trimmed()
           + QStringLiteral(" ya no existe (otro puesto lo borro): no se agrego al viaje.");
}

QString Literal(const QString& valor)
{
    return gDB->SQLValue(vb::Variant(valor), QStringLiteral("'")).toString();
}

QString Numero(const QString& valor)
{
    return gDB->SQLValue(vb::Variant(valor), QStringLiteral("@")).toString();
}

QString PrimerError()
{
    const ado::Errors& errores = gDB->gCnn.Errors();
    return errores.Count() > 0 ? errores.Item(0).Description : QString();
}

bool Ejecuta(QString sentencia, QString& Error)
{
    // The outcome is judged by the number of errors in the list, so one left by an earlier
    // statement would make this one look failed.
    gDB->gCnn.Errors().Clear();
    gDB->EjecutaConsultaSQL(sentencia);
    Error = PrimerError();
    return gDB->gCnn.Errors().Count() == 0;
}

bool Ejecuta(QString sentencia, QString& Error, long& Filas)
{
    gDB->gCnn.Errors().Clear();
    Filas = 0;
    gDB->EjecutaConsultaSQL(sentencia, Filas);
    Error = PrimerError();
    return gDB->gCnn.Errors().Count() == 0;
}

// Gives FalloDeLaBase the number to classify once Ejecuta has returned false.
qint32 NativoPrimerError()
{
    const ado::Errors& errores = gDB->gCnn.Errors();
    return errores.Count() > 0 ? errores.Item(0).NativeError : 0;
}

void Registra(const QString& TC, const QString& IdComprobante, const QString& Texto)
{
    QString complemento = QStringLiteral("0");
    RegistraAccionComprobante(TC, IdComprobante, complemento, false, true, false, Texto, QString(), false);
}

// Matches links by the parts of the document number, so the trimmed id must hold 4 characters of
// branch, 8 of number and 1 of letter: "000100000090A" gives "0001", "00000090" and "A". A link
// with a NULL complement counts as '0'. An empty Salvo excludes no numbered trip, which is how
// DondeEstaDocumento asks for any of them.
QString ViajeDelDocumento(const QString& TC, const QString& IdComprobante, const QString& Complemento,
                          const QString& Salvo)
{
    const QString id = IdComprobante.trimmed();
    QString sql = QStringLiteral("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'VJ' AND TCO_ORIGEN = ") + Literal(TC.trimmed())
                  + QStringLiteral(" AND SUCURSAL_ORIGEN = ") + Literal(id.mid(0, 4)) + QStringLiteral(" AND NUMERO_ORIGEN = ")
                  + Literal(id.mid(4, 8)) + QStringLiteral(" AND LETRA_ORIGEN = ") + Literal(id.mid(12, 1))
                  + QStringLiteral(" AND ISNULL(IDCOMPLEMENTO_ORIGEN, '0') = ") + Literal(Complemento.trimmed())
                  + QStringLiteral(" AND IDCOMPROBANTE <> ") + Literal(Salvo);
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs, &gDB->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    QString viaje;
    if (!rs.BOF() && !rs.EOF_())
        viaje = rs[QStringLiteral("IDCOMPROBANTE")].Value().toString().trimmed();
    gDB->CierraRecordset(rs);
    return viaje;
}

QString DondeEstaDocumento(const QString& TC, const QString& IdComprobante, const QString& Complemento)
{
    QString donde;
    errores::Rutina::silenciosa().paso([&] {
        // The order of the questions matters: DocumentoAnulado answers false for a missing row, so
        // without DocumentoExiste before it a deleted document would read as "(pendiente)". If a
        // query raises, donde has not been assigned yet and stays empty.
        const QString viaje = ViajeDelDocumento(TC, IdComprobante, Complemento, QString());
        if (!viaje.isEmpty())
            donde = QStringLiteral("(en el viaje ") + viaje + QStringLiteral(")");
        else if (!DocumentoExiste(TC, IdComprobante))
            donde = QStringLiteral("(ya no existe)");
        else if (DocumentoAnulado(TC, IdComprobante))
            donde = QStringLiteral("(anulado)");
        else
            donde = QStringLiteral("(pendiente)");
    });
    return donde;
}

QString FechaDelViaje(const QString& Viaje)
{
    ado::Recordset viaje;
    QString sql = QStringLiteral("SELECT fecha FROM MV_VIAJES WHERE TC = 'VJ' AND IDCOMPROBANTE = ") + Literal(Viaje.trimmed());
    gDB->AbrirRecordset(sql, viaje, &gDB->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    // With no row this is an empty Variant, which meets the same fallback to today as a NULL
    // fecha.
    const vb::Variant fecha = ado::HayFila(viaje) ? viaje[QStringLiteral("fecha")].Value() : vb::Variant();
    gDB->CierraRecordset(viaje);
    return vb::Format(fecha.isNull() || fecha.isEmpty() ? vb::Variant::Fecha(vb::Now()) : fecha,
                      QStringLiteral("DD/MM/YYYY"));
}

bool DocumentoAnulado(const QString& TC, const QString& IdComprobante)
{
    QString sql = QStringLiteral("SELECT ANULADA FROM V_MV_CPTE WHERE TC = ") + Literal(TC.trimmed())
                        + QStringLiteral(" AND IDCOMPROBANTE = ") + Literal(IdComprobante.trimmed())
                        + QStringLiteral(" AND IDCOMPLEMENTO = 0");
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs, &gDB->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    bool anulado = false;
    if (!rs.BOF() && !rs.EOF_()) {
        const vb::Variant v = rs[QStringLiteral("ANULADA")].Value();
        // NULL counts as not annulled; any nonzero number counts as annulled, including the -1
        // that VB uses for True.
        anulado = !v.isNull() && v.toLong() != 0;
    }
    gDB->CierraRecordset(rs);
    return anulado;
}

// The last condition leaves rows held by another trip untouched and makes a second run change
// nothing. It accepts '' besides NULL because SentenciaLiberaStock writes '' when no other trip
// takes the rows.
QString SentenciaAtaStock(const QString& Viaje, const QString& TC, const QString& IdComprobante)
{
    return QStringLiteral(" UPDATE V_MV_STOCK SET ControladoPor = ") + Literal(QStringLiteral("VJ ") + Viaje)
           + QStringLiteral(" WHERE TC = ") + Literal(TC.trimmed()) + QStringLiteral(" AND IDCOMPROBANTE = ")
           + Literal(IdComprobante.trimmed()) + QStringLiteral(" AND IDCOMPLEMENTO = '0'")
           + QStringLiteral(" AND (ControladoPor IS NULL OR ControladoPor = '')");
}

// Sets no condition on ControladoPor, so it also takes rows over from another trip. For trip
// 000100000001X it writes 'VJ 000100000001X', the text SentenciaLiberaStock later compares to find
// them.
QString SentenciaControlaStock(const QString& Viaje, const QString& TC, const QString& IdComprobante,
                               const QString& Complemento)
{
    const QString complemento = Complemento.trimmed().isEmpty() ? QStringLiteral("0") : Complemento.trimmed();
    return QStringLiteral(" UPDATE v_mv_stock SET ControladoPor = ") + Literal(QStringLiteral("VJ ") + Viaje.trimmed())
           + QStringLiteral(" WHERE tc = ") + Literal(TC.trimmed()) + QStringLiteral(" AND idcomprobante = ")
           + Literal(IdComprobante.trimmed()) + QStringLiteral(" AND idcomplemento = ") + Literal(complemento);
}

// Must run after the trip's own link has been deleted: the subquery takes the remaining link with
// the lowest ID, and would otherwise find this trip and tie the rows straight back to it. The
// closing condition on ControladoPor keeps it off rows that another trip controls.
QString SentenciaLiberaStock(const QString& Viaje, const QString& TC, const QString& IdComprobante,
                             const QString& Complemento)
{
    const QString tc = Literal(TC.trimmed());
    const QString id = Literal(IdComprobante.trimmed());
    const QString complemento = Complemento.trimmed().isEmpty() ? QStringLiteral("0") : Complemento.trimmed();
    return QStringLiteral(" UPDATE V_MV_STOCK SET ControladoPor = ISNULL((SELECT TOP 1 'VJ ' + A.IDCOMPROBANTE FROM "
                          "MV_APLICACION A WHERE A.TC = 'VJ' AND A.TCO_ORIGEN = ")
           + tc + QStringLiteral(" AND A.IDCOMPROBANTE_ORIGEN = ") + id
           + QStringLiteral(" AND ISNULL(A.IDCOMPLEMENTO_ORIGEN, '0') = ") + Literal(complemento)
           + QStringLiteral(" ORDER BY A.ID), '') WHERE TC = ") + tc + QStringLiteral(" AND IDCOMPROBANTE = ") + id
           + QStringLiteral(" AND IDCOMPLEMENTO = ") + Numero(complemento) + QStringLiteral(" AND ControladoPor = ")
           + Literal(QStringLiteral("VJ ") + Viaje);
}

namespace {

// The trip's totals set from the sums over its links that `Enlaces` keeps
// (all of them, or one), added to what it stores when `Suma`.
QString SentenciaTotales(const QString& Viaje, const QString& Enlaces, bool Suma)
{
    // Purchase delivery notes and invoices count as documents only, as the
    // trip's list adds them; a partial delivery carries its complement's own
    // header (none, nothing), never its whole document again.
    // An addition is rounded to six decimals, past the documents' three:
    // a run of them stores what one sum over the links stores, without the
    // drift of adding binary fractions one by one.
    const auto columna = [&](const char* guardada, const char* sumada) {
        // T is the derived table of sums below. For Total_kilos and KG the result is "Total_kilos
        // = ISNULL(T.KG, 0)", or with Suma "Total_kilos = ROUND(ISNULL(MV_VIAJES.Total_kilos, 0) +
        // ISNULL(T.KG, 0), 6)", so a total still NULL starts from 0.
        const QString nueva = QStringLiteral("ISNULL(T.") + QLatin1String(sumada) + QStringLiteral(", 0)");
        return QLatin1String(guardada) + QStringLiteral(" = ")
               + (Suma ? QStringLiteral("ROUND(ISNULL(MV_VIAJES.") + QLatin1String(guardada) + QStringLiteral(", 0) + ")
                             + nueva + QStringLiteral(", 6)")
                       : nueva);
    };
    // With the setting empty, an addition also resets the stored packages to 0 instead of keeping
    // them.
    const QString bultos = Cfg(QStringLiteral("UNIDADDEMEDIDA_BL")).isEmpty() ? QStringLiteral("Total_bultos = 0")
                                                                              : columna("Total_bultos", "BL");
    // SUM without GROUP BY returns one row even over no links, so the join ON 1 = 1 still reaches
    // the trip, and one emptied of documents gets zeros instead of keeping old totals. Enlaces is
    // pasted into the inner WHERE, so it must be empty or begin with " AND". Links whose document
    // has no row in V_MV_CPTE add nothing.
    return QStringLiteral(" UPDATE MV_VIAJES SET ") + columna("Total_kilos", "KG") + QStringLiteral(", ") + bultos
           + QStringLiteral(", ") + columna("Total_m3", "M3")
           + QStringLiteral(" FROM MV_VIAJES INNER JOIN (SELECT SUM(C.KG) AS KG, "
                            "SUM(C.BL) AS BL, SUM(C.M3) AS M3 FROM MV_APLICACION A INNER JOIN V_MV_CPTE C ON C.TC = "
                            "A.TCO_ORIGEN AND C.IDCOMPROBANTE = A.IDCOMPROBANTE_ORIGEN AND C.IDCOMPLEMENTO = "
                            "CAST(ISNULL(A.IDCOMPLEMENTO_ORIGEN, '0') AS int) WHERE A.TC = 'VJ' AND A.IDCOMPROBANTE = ")
           + Literal(Viaje) + Enlaces
           + QStringLiteral(" AND UPPER(C.TC) NOT IN ('RMC', 'FCC')) T ON 1 = 1 WHERE MV_VIAJES.TC = 'VJ' AND "
                            "MV_VIAJES.IDCOMPROBANTE = ")
           + Literal(Viaje);
}

} // namespace

// Counts the links as they stand when it runs, so it goes after they are changed; running it again
// gives the same totals.
QString SentenciaTotalesViaje(const QString& Viaje)
{
    return SentenciaTotales(Viaje, QString(), false);
}

// The link must already be in MV_APLICACION, because the figures are read through it, and must be
// added once: over 100 stored kilos, a document of 12.5 gives 112.5, and a second run would give
// 125.
QString SentenciaSumaAlViaje(const QString& Viaje, const QString& TC, const QString& IdComprobante,
                             const QString& Complemento)
{
    const QString complemento = Complemento.trimmed().isEmpty() ? QStringLiteral("0") : Complemento.trimmed();
    return SentenciaTotales(Viaje,
                            QStringLiteral(" AND A.TCO_ORIGEN = ") + Literal(TC.trimmed())
                                + QStringLiteral(" AND A.IDCOMPROBANTE_ORIGEN = ") + Literal(IdComprobante.trimmed())
                                + QStringLiteral(" AND ISNULL(A.IDCOMPLEMENTO_ORIGEN, '0') = ") + Literal(complemento),
                            true);
}

bool FalloDeLaBase(long Nativo)
{
    return Nativo == ado::nativos::ErrorDeRed || Nativo == ado::nativos::BloqueoAgotado
           || Nativo == ado::nativos::BaseLlena || Nativo == ado::nativos::BaseDanada;
}

// ANULADO is tested before FECHA_FINALIZACION, so a trip both finalised and annulled comes back as
// Anulado. With no row the initial Inexistente stands.
EstadoViaje EstadoDelViaje(const QString& Viaje)
{
    QString sql = QStringLiteral("SELECT CASE WHEN ISNULL(ANULADO, 0) <> 0 THEN 'A' WHEN FECHA_FINALIZACION IS NULL "
                                 "THEN 'O' ELSE 'F' END AS ESTADO FROM MV_VIAJES WHERE TC = 'VJ' AND IDCOMPROBANTE = ")
                  + Literal(Viaje.trimmed());
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs, &gDB->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    EstadoViaje estado = EstadoViaje::Inexistente;
    if (!rs.BOF() && !rs.EOF_()) {
        const QString letra = rs[QStringLiteral("ESTADO")].Value().toString();
        estado = letra == QLatin1String("A")   ? EstadoViaje::Anulado
                 : letra == QLatin1String("F") ? EstadoViaje::Finalizado
                                               : EstadoViaje::Abierto;
    }
    gDB->CierraRecordset(rs);
    return estado;
}

QString MensajeViajeCerrado(EstadoViaje Estado, const QString& Viaje)
{
    const QString reparto = Viaje.trimmed().isEmpty() ? QStringLiteral("El reparto informado")
                                                      : QStringLiteral("El reparto ") + Viaje.trimmed();
    switch (Estado) {
    case EstadoViaje::Finalizado:
        return reparto + QStringLiteral(" se encuentra finalizado, no podrá realizar modificaciones sobre él.");
    case EstadoViaje::Anulado:
        return reparto + QStringLiteral(" se encuentra anulado, no podrá realizar modificaciones sobre él.");
    case EstadoViaje::Inexistente:
        return reparto + QStringLiteral(" no existe.");
    case EstadoViaje::Abierto:
        break;
    }
    return QString();
}

} // namespace sentencias_viaje
