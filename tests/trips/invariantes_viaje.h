#pragma once
// What must hold after any trip command, checked over every document it
// touched: each ticked document handed over once, no document on two trips,
// no stock row tied to a trip its document is not on, and each trip's stored
// totals equal to the sum over its linked documents.

#include "support/base_prueba.h"
#include "trips/frm_reparto.h"
#include "trips/lista_documentos.h"

#include <QListWidget>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace invariantes_viaje {

// A ticked row of the pool as the save reads it.
struct Marcado {
    QString tc;
    QString id;
    QString complemento;  // "0" for a whole document
    bool parcial = false;
    QString estado;       // the row's state cell (payment state and partial mark)
};

inline std::vector<Marcado> Marcados(frmReparto& v)
{
    std::vector<Marcado> marcados;
    auto filas = v.ListView1->ListItems();
    for (long i = 1; i <= filas.Count(); ++i) {
        const ElementoLista fila = filas(i);
        if (!fila.Checked())
            continue;
        Marcado m;
        m.tc = fila.SubItems(1).trimmed();
        m.id = frmReparto::IdCpteFila(fila);
        m.parcial = frmReparto::EsFilaParcial(fila, v.ListView1);
        m.complemento = m.parcial ? fila.SubItems(2).trimmed().section(QLatin1Char(' '), -1) : QStringLiteral("0");
        m.estado = fila.SubItems(16);
        marcados.push_back(m);
    }
    return marcados;
}

inline long Numero(BasePrueba& base, const QString& sql) { return base.valor(sql).toInt(); }

// Every ticked document (or complement) is linked once, to `viaje`, and
// handed over: a whole document at -2 with its delivery date, without
// reservations, its stock rows (when it has article lines) the trip's; a
// partial delivery's complement rows the trip's, its document still
// waiting.
inline void CompruebaEntregados(BasePrueba& base, const std::vector<Marcado>& marcados, const QString& viaje,
                                const QString& estadoParciales = QStringLiteral("-1"))
{
    for (const Marcado& m : marcados) {
        SCOPED_TRACE((m.tc + QStringLiteral(" ") + m.id + QStringLiteral(" ") + m.complemento).toStdString());
        const QString documento = QStringLiteral("TC = '%1' AND IDCOMPROBANTE = '%2'").arg(m.tc, m.id);
        EXPECT_EQ(Numero(base, QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND TCO_ORIGEN = '%1' "
                                              "AND IDCOMPROBANTE_ORIGEN = '%2' AND IDCOMPLEMENTO_ORIGEN = '%3'")
                                  .arg(m.tc, m.id, m.complemento)),
                  1);
        EXPECT_EQ(base.valor(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'VJ' AND TCO_ORIGEN = '%1' "
                                            "AND IDCOMPROBANTE_ORIGEN = '%2' AND IDCOMPLEMENTO_ORIGEN = '%3'")
                                 .arg(m.tc, m.id, m.complemento))
                      .toString(),
                  viaje);
        const QString stock = QStringLiteral(" FROM V_MV_STOCK WHERE ") + documento
                              + QStringLiteral(" AND IDCOMPLEMENTO = ") + m.complemento;
        const QString ajeno = QStringLiteral(" AND ISNULL(ControladoPor, '') <> 'VJ %1'").arg(viaje);
        if (m.parcial) {
            EXPECT_EQ(base.valor(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE ") + documento).toString(),
                      estadoParciales);
            EXPECT_GT(Numero(base, QStringLiteral("SELECT COUNT(*)") + stock), 0);
            EXPECT_EQ(Numero(base, QStringLiteral("SELECT COUNT(*)") + stock + ajeno), 0);
            continue;
        }
        EXPECT_EQ(base.valor(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE ") + documento).toString(),
                  QStringLiteral("-2"));
        EXPECT_FALSE(base.valor(QStringLiteral("SELECT FECHAENTREGA FROM V_MV_CPTE WHERE ") + documento).isNull());
        EXPECT_EQ(Numero(base, QStringLiteral("SELECT COUNT(*) FROM V_MV_RESERVAS WHERE ") + documento), 0);
        const bool conArticulos =
            m.tc.compare(QStringLiteral("NP"), Qt::CaseInsensitive) != 0
            && Numero(base, QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEINSUMOS WHERE ") + documento) > 0;
        if (conArticulos) {
            EXPECT_GT(Numero(base, QStringLiteral("SELECT COUNT(*)") + stock), 0);
            EXPECT_EQ(Numero(base, QStringLiteral("SELECT COUNT(*)") + stock + ajeno), 0);
        }
    }
}

// Documents (or complements) linked to more than one trip.
inline QStringList EnDosViajes(BasePrueba& base)
{
    return base.filas(QStringLiteral("SELECT TCO_ORIGEN + ' ' + IDCOMPROBANTE_ORIGEN + ' ' + "
                                     "ISNULL(IDCOMPLEMENTO_ORIGEN, '0') FROM MV_APLICACION WHERE TC = 'VJ' GROUP BY "
                                     "TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, ISNULL(IDCOMPLEMENTO_ORIGEN, '0') "
                                     "HAVING COUNT(*) > 1"));
}

// Stock rows tied to `viaje` whose document is not on it.
inline QStringList StockAjeno(BasePrueba& base, const QString& viaje)
{
    return base.filas(QStringLiteral("SELECT S.TC + ' ' + S.IdComprobante FROM V_MV_STOCK S WHERE S.ControladoPor = "
                                     "'VJ %1' AND NOT EXISTS (SELECT 1 FROM MV_APLICACION A WHERE A.TC = 'VJ' AND "
                                     "A.IDCOMPROBANTE = '%1' AND A.TCO_ORIGEN = S.TC AND A.IDCOMPROBANTE_ORIGEN = "
                                     "S.IdComprobante)")
                          .arg(viaje));
}

// The trip's stored kilos, packages and cubic metres, and the sums over its
// linked documents, as "kg bl m3".
inline QString TotalesGuardados(BasePrueba& base, const QString& viaje)
{
    return base
        .filas(QStringLiteral("SELECT CAST(ROUND(Total_kilos, 3) AS varchar(30)) + ' ' + CAST(ROUND(Total_bultos, 3) AS "
                              "varchar(30)) + ' ' + CAST(ROUND(Total_m3, 3) AS varchar(30)) FROM MV_VIAJES WHERE TC = "
                              "'VJ' AND IDCOMPROBANTE = '%1'")
                   .arg(viaje))
        .value(0);
}

inline QString TotalesDeSusDocumentos(BasePrueba& base, const QString& viaje)
{
    return base
        .filas(QStringLiteral("SELECT CAST(ROUND(ISNULL(SUM(C.KG), 0), 3) AS varchar(30)) + ' ' + "
                              "CAST(ROUND(ISNULL(SUM(C.BL), 0), 3) AS varchar(30)) + ' ' + "
                              "CAST(ROUND(ISNULL(SUM(C.M3), 0), 3) AS varchar(30)) FROM MV_APLICACION A INNER JOIN "
                              "V_MV_CPTE C ON C.TC = A.TCO_ORIGEN AND C.IDCOMPROBANTE = A.IDCOMPROBANTE_ORIGEN AND "
                              "C.IDCOMPLEMENTO = 0 WHERE A.TC = 'VJ' AND A.IDCOMPROBANTE = '%1'")
                   .arg(viaje))
        .value(0);
}

// Every link row whose amount differs from its document's.
inline QStringList ImportesDistintos(BasePrueba& base)
{
    return base.filas(QStringLiteral("SELECT A.TCO_ORIGEN + ' ' + A.IDCOMPROBANTE_ORIGEN FROM MV_APLICACION A INNER JOIN "
                                     "V_MV_CPTE C ON C.TC = A.TCO_ORIGEN AND C.IDCOMPROBANTE = A.IDCOMPROBANTE_ORIGEN "
                                     "AND C.IDCOMPLEMENTO = 0 WHERE A.TC = 'VJ' AND ISNULL(A.IMPORTE, 0) <> "
                                     "ISNULL(C.IMPORTE, 0)"));
}

// The counts of the zone list, added up.
inline long PendientesEnZonas(frmReparto& v)
{
    long total = 0;
    for (int i = 0; i < v.LstZonaPendiente->count(); ++i) {
        const QString texto = v.LstZonaPendiente->item(i)->text();
        total += texto.section(QLatin1Char('('), -1).section(QLatin1Char(')'), 0, 0).toLong();
    }
    return total;
}

} // namespace invariantes_viaje
