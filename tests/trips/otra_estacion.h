#pragma once
// Another workstation's trip commands, done on a connection of the test's
// own as this program does them (the links, the documents' states, their
// stock and the trips' totals together), so that every trip invariant holds
// after each one: what a workstation does between another one's reads and
// its change.

#include "documents/numeracion.h"
#include "invariantes_viaje.h"
#include "support/base_prueba.h"

#include <QString>
#include <QStringList>

namespace otra_estacion {

// The trip's stored totals set to what its documents add up (worked out by
// the invariants, not by the program); zero for an annulled trip.
inline void FijaTotales(BasePrueba& base, const QString& viaje)
{
    const bool anulado = base.valor(QStringLiteral("SELECT ISNULL(ANULADO, 0) FROM MV_VIAJES WHERE TC = 'VJ' AND "
                                                   "IDCOMPROBANTE = '%1'")
                                        .arg(viaje))
                             .toInt()
                         != 0;
    const QStringList suma = anulado ? QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}
                                     : invariantes_viaje::TotalesDeSusDocumentos(base, viaje).split(QLatin1Char(' '));
    base.ejecuta(QStringLiteral("UPDATE MV_VIAJES SET Total_kilos = %1, Total_bultos = %2, Total_m3 = %3 WHERE TC = "
                                "'VJ' AND IDCOMPROBANTE = '%4'")
                     .arg(suma.value(0), suma.value(1), suma.value(2), viaje));
}

// A trip stored with nothing on it.
inline void Graba(BasePrueba& base, const QString& viaje, const QString& vehiculo = QStringLiteral("AB123CD"))
{
    base.ejecuta(QStringLiteral("INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, fecha, vehiculo, ANULADO, Total_kilos, "
                                "Total_bultos, Total_m3) VALUES ('VJ', '%1', GETDATE(), '%2', 0, 0, 0, 0)")
                     .arg(viaje, vehiculo));
}

// The same, with its number taken in the numbering book, as a save does.
inline void GrabaConNumero(BasePrueba& base, const QString& viaje)
{
    QString letra = viaje.right(1);
    QString contador;
    ActualizaNumeroComprobante(QStringLiteral("VJ"), QStringLiteral("ventas"), viaje.left(4),
                               QString::number(viaje.mid(4, 8).toLong() + 1), letra, true, contador, true, false);
    if (!contador.trimmed().isEmpty())
        base.ejecuta(contador);
    Graba(base, viaje);
}

// A whole document put on an open trip: its link, its state, its stock rows
// tied to the trip, its reservations gone, the trip's totals.
inline void Pone(BasePrueba& base, const QString& tc, const QString& id, const QString& viaje)
{
    base.ejecuta(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, "
                                "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, "
                                "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) SELECT CUENTA, 'VJ', '%3', '%4', '%5', "
                                "TC, SUCURSAL, NUMERO, LETRA, IMPORTE, '%6', IDCOMPROBANTE, '0' FROM V_MV_CPTE WHERE "
                                "TC = '%1' AND IDCOMPROBANTE = '%2' AND IDCOMPLEMENTO = 0")
                     .arg(tc, id, viaje.left(4), viaje.mid(4, 8), viaje.right(1), viaje));
    base.ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET IDREPARTO = -2 WHERE TC = '%1' AND IDCOMPROBANTE = '%2' AND "
                                "IDCOMPLEMENTO = 0")
                     .arg(tc, id));
    base.ejecuta(QStringLiteral("UPDATE V_MV_STOCK SET ControladoPor = 'VJ %3' WHERE TC = '%1' AND IdComprobante = '%2' "
                                "AND IDCOMPLEMENTO = 0 AND ISNULL(ControladoPor, '') = ''")
                     .arg(tc, id, viaje));
    base.ejecuta(QStringLiteral("DELETE FROM V_MV_RESERVAS WHERE TC = '%1' AND IdComprobante = '%2'").arg(tc, id));
    FijaTotales(base, viaje);
}

// The goods of a whole document with none moved yet taken out of stock by
// its trip, as a save or a scan posts them: one row per article line, tied
// to the trip.
inline void SacaMercaderia(BasePrueba& base, const QString& tc, const QString& id, const QString& viaje)
{
    base.ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, IdArticulo, "
                                "Cantidad, ControladoPor) SELECT TC, IDCOMPROBANTE, 0, SECUENCIA, IDARTICULO, -CANTIDAD, "
                                "'VJ %1' FROM V_MV_CPTEINSUMOS I WHERE TC = '%2' AND IDCOMPROBANTE = '%3' AND "
                                "IDCOMPLEMENTO = 0 AND NOT EXISTS (SELECT 1 FROM V_MV_STOCK S WHERE S.TC = I.TC AND "
                                "S.IdComprobante = I.IDCOMPROBANTE AND S.IdComplemento = 0)")
                     .arg(viaje, tc, id));
}

// A document of the pool scanned into an open trip: its goods out of stock
// and the document on the trip.
inline void Escanea(BasePrueba& base, const QString& tc, const QString& id, const QString& viaje)
{
    SacaMercaderia(base, tc, id, viaje);
    Pone(base, tc, id, viaje);
}

// A whole document taken off its trip: its link, its state (`estado`:
// waiting, -1, or an order taken out, 0), its stock freed, the trip's
// totals.
inline void Quita(BasePrueba& base, const QString& tc, const QString& id, const QString& viaje,
                  const QString& estado = QStringLiteral("-1"))
{
    base.ejecuta(QStringLiteral("DELETE FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '%3' AND TCO_ORIGEN = '%1' "
                                "AND IDCOMPROBANTE_ORIGEN = '%2'")
                     .arg(tc, id, viaje));
    base.ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET IDREPARTO = %3 WHERE TC = '%1' AND IDCOMPROBANTE = '%2' AND "
                                "IDCOMPLEMENTO = 0")
                     .arg(tc, id, estado));
    base.ejecuta(QStringLiteral("UPDATE V_MV_STOCK SET ControladoPor = '' WHERE TC = '%1' AND IdComprobante = '%2' AND "
                                "ControladoPor = 'VJ %3'")
                     .arg(tc, id, viaje));
    FijaTotales(base, viaje);
}

inline void Mueve(BasePrueba& base, const QString& tc, const QString& id, const QString& desde, const QString& hacia)
{
    Quita(base, tc, id, desde);
    Pone(base, tc, id, hacia);
}

// The whole annulment: every document back to the pool, the trip's marks on
// the stock gone, the trip annulled with totals of zero.
inline void Anula(BasePrueba& base, const QString& viaje)
{
    base.ejecuta(QStringLiteral("UPDATE V_MV_STOCK SET ControladoPor = '' WHERE ControladoPor = 'VJ %1'").arg(viaje));
    base.ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET IDREPARTO = -1 WHERE IDREPARTO = -2 AND EXISTS (SELECT 1 FROM "
                                "MV_APLICACION A WHERE A.TC = 'VJ' AND A.IDCOMPROBANTE = '%1' AND A.TCO_ORIGEN = "
                                "V_MV_CPTE.TC AND A.IDCOMPROBANTE_ORIGEN = V_MV_CPTE.IDCOMPROBANTE AND "
                                "ISNULL(A.IDCOMPLEMENTO_ORIGEN, '0') = CAST(V_MV_CPTE.IDCOMPLEMENTO AS varchar(10)))")
                     .arg(viaje));
    base.ejecuta(QStringLiteral("DELETE FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '%1'").arg(viaje));
    base.ejecuta(QStringLiteral("UPDATE MV_VIAJES SET ANULADO = 1, Total_kilos = 0, Total_bultos = 0, Total_m3 = 0 WHERE "
                                "TC = 'VJ' AND IDCOMPROBANTE = '%1'")
                     .arg(viaje));
}

// The finalisation, with the trip's totals true as it closes.
inline void Finaliza(BasePrueba& base, const QString& viaje)
{
    FijaTotales(base, viaje);
    base.ejecuta(QStringLiteral("UPDATE MV_VIAJES SET FECHA_FINALIZACION = GETDATE() WHERE TC = 'VJ' AND IDCOMPROBANTE = "
                                "'%1'")
                     .arg(viaje));
}

// A document's figures changed by another program while it is on a trip.
inline void CambiaCabecera(BasePrueba& base, const QString& tc, const QString& id, const QString& kilos,
                           const QString& bultos, const QString& metros)
{
    base.ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET KG = %3, BL = %4, M3 = %5 WHERE TC = '%1' AND IDCOMPROBANTE = '%2' "
                                "AND IDCOMPLEMENTO = 0")
                     .arg(tc, id, kilos, bultos, metros));
}

// Everything a trip command may change, read whole to compare before and
// after it: the trips' links, the documents' trip and zone, stock marks,
// the trips' state and totals and, with `conRegistro`, the action log.
inline QStringList LoQueCambianLosComandos(BasePrueba& base, bool conRegistro = true)
{
    QStringList estado =
        base.filas(QStringLiteral("SELECT IDCOMPROBANTE + ' ' + TCO_ORIGEN + ' ' + IDCOMPROBANTE_ORIGEN FROM "
                                  "MV_APLICACION WHERE TC = 'VJ' ORDER BY ID"))
        + base.filas(QStringLiteral("SELECT TC + ' ' + IDCOMPROBANTE + ' ' + CAST(IDREPARTO AS varchar(4)) + ' ' "
                                    "+ ISNULL(IDPALM, '') FROM V_MV_CPTE ORDER BY TC, IDCOMPROBANTE, IDCOMPLEMENTO"))
        + base.filas(QStringLiteral("SELECT TC + ' ' + IdComprobante + ' ' + ISNULL(ControladoPor, '') FROM "
                                    "V_MV_STOCK ORDER BY TC, IdComprobante, Secuencia"))
        + base.filas(QStringLiteral("SELECT IDCOMPROBANTE, ANULADO, ISNULL(CONVERT(varchar(10), "
                                    "FECHA_FINALIZACION, 112), ''), Total_kilos, Total_bultos, Total_m3 FROM "
                                    "MV_VIAJES ORDER BY IDCOMPROBANTE"));
    if (conRegistro)
        estado += base.filas(QStringLiteral("SELECT Proceso FROM V_MV_CPTEACCIONES ORDER BY ID"));
    return estado;
}

} // namespace otra_estacion
