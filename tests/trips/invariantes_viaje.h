#pragma once
// What must hold after any trip command, checked over every row of the
// database (Infracciones) and, for a window, over what it shows
// (InfraccionesPantalla):
// - no document (or partial-delivery complement) on two trips;
// - each document at -2 has exactly one link, to a live trip, and each
//   linked document is at -2; a link names its trip and its document alike
//   in its key and in its parts, and both exist;
// - a document's stock rows are tied to its trip and no other, and a whole
//   document with article lines that is on a trip has stock rows;
// - each trip's stored totals equal the sums over its linked documents;
// - an annulled trip has no links and zero totals;
// - the window's counters and zone list equal the database.
// The sums are worked out here, row by row from each document's own header
// in exact ten-thousandths, never with the joins the program uses: a link
// that names no document, or the same document twice, shows up as a
// difference instead of vanishing from both sides.

#include "platform/ado/base_embebida.h"
#include "platform/vb/locale.h"
#include "platform/vb/moneda.h"
#include "support/base_prueba.h"
#include "trips/frm_reparto.h"
#include "trips/lista_documentos.h"

#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cmath>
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

// ---------------------------------------------------------------- exact figures

// A figure in ten-thousandths of a unit, the precision the database keeps.
using Cifra = qint64;

// A number as the database prints it ("." decimals); empty or NULL is 0.
inline Cifra CifraDe(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || t == QLatin1String("NULL"))
        return 0;
    return std::llround(t.toDouble() * 10000.0);
}

// The figure as plain text, as the database prints an amount: "350", "1.4",
// "-0.455".
inline QString TextoCifra(Cifra c) { return ado::TextoPlano(vb::Variant(vb::Moneda::fromRaw(c))); }

// A figure the window shows, in the workstation's separators ("3.150,00",
// "1,400", "-50,50"); `decimales` receives how many it shows. Empty reads 0.
inline Cifra CifraEnPantalla(const QString& texto, int* decimales = nullptr)
{
    QString t = texto.trimmed();
    t.remove(vb::locale().separadorMiles);
    const qsizetype coma = t.indexOf(vb::locale().separadorDecimal);
    if (decimales)
        *decimales = coma < 0 ? 0 : int(t.size() - coma - 1);
    t.replace(vb::locale().separadorDecimal, QLatin1Char('.'));
    return CifraDe(t);
}

// The figure rounded (halves away from zero) to the decimals shown.
inline Cifra Redondea(Cifra c, int decimales)
{
    if (decimales >= 4)
        return c;
    qint64 paso = 1;
    for (int i = decimales; i < 4; ++i)
        paso *= 10;
    const qint64 a = c < 0 ? -c : c;
    const qint64 r = (a + paso / 2) / paso * paso;
    return c < 0 ? -r : r;
}

// What a set of documents adds up to.
struct Carga {
    long documentos = 0;
    Cifra kilos = 0;
    Cifra bultos = 0;
    Cifra metros = 0;
    Cifra importe = 0;
};

// One document's own figures: its header row of that complement (a partial
// delivery without a header of its own carries nothing), read by its key
// among the sales documents, else among the purchase ones. Credit notes take
// their amount off; "RMC" and "FCC" count as documents only. False when no
// such document exists.
inline bool SumaDocumento(BasePrueba& base, const QString& tc, const QString& id, const QString& complemento,
                          Carga& carga)
{
    QStringList filas;
    bool existe = false;
    for (const char* tabla : {"V_MV_CPTE", "C_MV_CPTE"}) {
        filas = base.filas(QStringLiteral("SELECT KG, BL, M3, IMPORTE FROM %1 WHERE TC = '%2' AND IDCOMPROBANTE = '%3' "
                                          "AND IDCOMPLEMENTO = %4")
                               .arg(QLatin1String(tabla), tc, id,
                                    complemento.isEmpty() ? QStringLiteral("0") : complemento));
        existe = !filas.isEmpty()
                 || !base.filas(QStringLiteral("SELECT 1 FROM %1 WHERE TC = '%2' AND IDCOMPROBANTE = '%3'")
                                    .arg(QLatin1String(tabla), tc, id))
                         .isEmpty();
        if (existe)
            break;
    }
    if (!existe)
        return false;
    ++carga.documentos;
    if (filas.isEmpty() || tc.compare(QLatin1String("RMC"), Qt::CaseInsensitive) == 0
        || tc.compare(QLatin1String("FCC"), Qt::CaseInsensitive) == 0)
        return true;
    const QStringList c = filas.first().split(QLatin1Char('\t'));
    carga.kilos += CifraDe(c.value(0));
    carga.bultos += CifraDe(c.value(1));
    carga.metros += CifraDe(c.value(2));
    const bool credito = tc.compare(QLatin1String("NC"), Qt::CaseInsensitive) == 0
                         || tc.compare(QLatin1String("NCFP"), Qt::CaseInsensitive) == 0;
    carga.importe += credito ? -CifraDe(c.value(3)) : CifraDe(c.value(3));
    return true;
}

// The link rows of a trip: type, document id, complement.
inline QStringList EnlacesDe(BasePrueba& base, const QString& viaje)
{
    return base.filas(QStringLiteral("SELECT TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, ISNULL(IDCOMPLEMENTO_ORIGEN, '0') FROM "
                                     "MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '%1' ORDER BY ID")
                          .arg(viaje));
}

// The trips document `id` is linked to, comma-separated ("" none).
inline QString EnQueViaje(BasePrueba& base, const QString& id)
{
    return base.filas(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE_ORIGEN = "
                                     "'%1'")
                          .arg(id))
        .join(QLatin1Char(','));
}

// The trip state a document stores: -1 waiting in the pool, -2 on a trip.
inline QString EstadoReparto(BasePrueba& base, const QString& id)
{
    return base.valor(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE IDCOMPROBANTE = '%1'").arg(id)).toString();
}

// The load of a trip's linked documents, each link on its own.
inline Carga CargaDelViaje(BasePrueba& base, const QString& viaje)
{
    Carga carga;
    for (const QString& enlace : EnlacesDe(base, viaje)) {
        const QStringList e = enlace.split(QLatin1Char('\t'));
        SumaDocumento(base, e.value(0).trimmed(), e.value(1).trimmed(), e.value(2).trimmed(), carga);
    }
    return carga;
}

// The trip's stored kilos, packages and cubic metres, and the sums over its
// linked documents, as "kg bl m3".
inline QString TotalesGuardados(BasePrueba& base, const QString& viaje)
{
    const QStringList filas = base.filas(QStringLiteral("SELECT Total_kilos, Total_bultos, Total_m3 FROM MV_VIAJES WHERE "
                                                        "TC = 'VJ' AND IDCOMPROBANTE = '%1'")
                                             .arg(viaje));
    if (filas.isEmpty())
        return QString();
    const QStringList c = filas.first().split(QLatin1Char('\t'));
    return TextoCifra(CifraDe(c.value(0))) + QLatin1Char(' ') + TextoCifra(CifraDe(c.value(1))) + QLatin1Char(' ')
           + TextoCifra(CifraDe(c.value(2)));
}

// Whether the settings hold an empty "UNIDADDEMEDIDA_BL": the pool's panel,
// and so the save, then counts no packages.
inline bool SinBultos(BasePrueba& base)
{
    const QStringList valores = base.filas(QStringLiteral("SELECT ISNULL(VALOR, '') FROM TA_CONFIGURACION WHERE CLAVE = "
                                                          "'UNIDADDEMEDIDA_BL'"));
    return !valores.isEmpty() && valores.first().trimmed().isEmpty();
}

// What a trip's stored totals must be: its linked documents' figures, and
// no packages when the settings count none.
inline QString TotalesDeSusDocumentos(BasePrueba& base, const QString& viaje)
{
    const Carga carga = CargaDelViaje(base, viaje);
    return TextoCifra(carga.kilos) + QLatin1Char(' ') + TextoCifra(SinBultos(base) ? 0 : carga.bultos)
           + QLatin1Char(' ') + TextoCifra(carga.metros);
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

// ---------------------------------------------------------------- the whole database

// Every breach of the trip invariants over all rows, one readable line
// each; empty when they all hold.
inline QStringList Infracciones(BasePrueba& base)
{
    QStringList fallas;
    const auto igual = [](const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; };

    // The trips: key -> annulled.
    QMap<QString, bool> anulado;
    for (const QString& fila : base.filas(QStringLiteral("SELECT IDCOMPROBANTE, ISNULL(ANULADO, 0) FROM MV_VIAJES WHERE TC = 'VJ'"))) {
        const QStringList c = fila.split(QLatin1Char('\t'));
        const QString clave = c.value(0).trimmed();
        if (anulado.contains(clave))
            fallas << QStringLiteral("viaje %1 guardado dos veces").arg(clave);
        anulado.insert(clave, c.value(1).trimmed() != QLatin1String("0"));
    }

    // The links: document "TC id complemento" -> its trips.
    QMap<QString, QStringList> viajesDe;
    const QStringList enlaces = base.filas(
        QStringLiteral("SELECT IDCOMPROBANTE, SUCURSAL + NUMERO + LETRA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, "
                       "SUCURSAL_ORIGEN + NUMERO_ORIGEN + LETRA_ORIGEN, ISNULL(IDCOMPLEMENTO_ORIGEN, '0') FROM "
                       "MV_APLICACION WHERE TC = 'VJ' ORDER BY ID"));
    for (const QString& fila : enlaces) {
        const QStringList c = fila.split(QLatin1Char('\t'));
        const QString viaje = c.value(0).trimmed();
        const QString tc = c.value(2).trimmed();
        const QString id = c.value(3).trimmed();
        const QString complemento = c.value(5).trimmed();
        const QString documento = tc + QLatin1Char(' ') + id + QLatin1Char(' ') + complemento;
        if (c.value(1).trimmed() != viaje)
            fallas << QStringLiteral("el enlace de %1 nombra el viaje %2 y sus partes %3").arg(documento, viaje, c.value(1));
        if (c.value(4).trimmed() != id)
            fallas << QStringLiteral("el enlace de %1 nombra el documento por partes como %2").arg(documento, c.value(4));
        if (!anulado.contains(viaje))
            fallas << QStringLiteral("%1 enlazado al viaje inexistente %2").arg(documento, viaje);
        else if (anulado.value(viaje))
            fallas << QStringLiteral("%1 enlazado al viaje anulado %2").arg(documento, viaje);
        Carga nada;
        if (!SumaDocumento(base, tc, id, complemento, nada))
            fallas << QStringLiteral("el viaje %1 enlaza %2, que no existe").arg(viaje, documento);
        viajesDe[documento] << viaje;
    }
    for (auto it = viajesDe.cbegin(); it != viajesDe.cend(); ++it)
        if (it.value().size() > 1)
            fallas << QStringLiteral("%1 en los viajes %2").arg(it.key(), it.value().join(QStringLiteral(", ")));

    // The documents' states.
    for (const QString& fila : base.filas(QStringLiteral("SELECT TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDREPARTO FROM V_MV_CPTE"))) {
        const QStringList c = fila.split(QLatin1Char('\t'));
        const QString documento = c.value(0).trimmed() + QLatin1Char(' ') + c.value(1).trimmed() + QLatin1Char(' ')
                                  + c.value(2).trimmed();
        const bool enViaje = c.value(3).trimmed() == QLatin1String("-2");
        const QStringList viajes = viajesDe.value(documento);
        if (enViaje && viajes.size() != 1)
            fallas << QStringLiteral("%1 esta en -2 con %2 enlaces").arg(documento).arg(viajes.size());
        if (!viajes.isEmpty() && !enViaje)
            fallas << QStringLiteral("%1 enlazado al viaje %2 esta en %3").arg(documento, viajes.first(), c.value(3));
    }

    // The stock rows: tied only to the trip their document is on, and tied
    // when it is.
    QSet<QString> conStock;
    for (const QString& fila : base.filas(QStringLiteral("SELECT TC, IdComprobante, IdComplemento, ISNULL(ControladoPor, ''), "
                                                         "Secuencia FROM V_MV_STOCK"))) {
        const QStringList c = fila.split(QLatin1Char('\t'));
        const QString documento = c.value(0).trimmed() + QLatin1Char(' ') + c.value(1).trimmed() + QLatin1Char(' ')
                                  + c.value(2).trimmed();
        conStock.insert(documento);
        const QString marca = c.value(3).trimmed();
        const QStringList viajes = viajesDe.value(documento);
        const QString atado = marca.startsWith(QLatin1String("VJ ")) ? marca.mid(3).trimmed() : QString();
        const QString esperado = viajes.value(0);
        if (atado != esperado)
            fallas << QStringLiteral("el stock %1 (secuencia %2) esta atado a '%3' y su documento en el viaje '%4'")
                          .arg(documento, c.value(4), atado, esperado);
    }
    // A whole document on a trip with article lines has had its stock moved.
    for (const QString& fila : base.filas(QStringLiteral("SELECT DISTINCT TC, IDCOMPROBANTE FROM V_MV_CPTEINSUMOS WHERE "
                                                         "IDCOMPLEMENTO = 0"))) {
        const QStringList c = fila.split(QLatin1Char('\t'));
        const QString tc = c.value(0).trimmed();
        const QString documento = tc + QLatin1Char(' ') + c.value(1).trimmed() + QStringLiteral(" 0");
        if (viajesDe.contains(documento) && !igual(tc, "NP") && !conStock.contains(documento))
            fallas << QStringLiteral("%1 esta en el viaje %2 con articulos y sin stock").arg(documento, viajesDe.value(documento).first());
    }

    // The trips' stored totals.
    for (auto it = anulado.cbegin(); it != anulado.cend(); ++it) {
        const QString guardados = TotalesGuardados(base, it.key());
        const QString esperados = it.value() ? QStringLiteral("0 0 0") : TotalesDeSusDocumentos(base, it.key());
        if (guardados != esperados)
            fallas << QStringLiteral("el viaje %1 guarda %2 y sus documentos suman %3").arg(it.key(), guardados, esperados);
    }
    return fallas;
}

// ---------------------------------------------------------------- the window

// The zone list as the database has it: the documents waiting for delivery,
// of the types a trip takes, not annulled, counted by their zone.
inline QStringList ZonasEsperadas(BasePrueba& base)
{
    static const QStringList tipos{"RM", "FC", "ND", "FP", "TK", "TKFC", "NC", "NCFP"};
    QMap<QString, long> cuenta;
    for (const QString& fila : base.filas(QStringLiteral("SELECT TC, IDREPARTO, ISNULL(ANULADA, 0), ISNULL(IDPALM, '') FROM V_MV_CPTE"))) {
        const QStringList c = fila.split(QLatin1Char('\t'));
        const QString zona = c.value(3) == QLatin1String("NULL") ? QString() : c.value(3);
        if (c.value(1).trimmed() == QLatin1String("-1") && c.value(2).trimmed() == QLatin1String("0") && !zona.isEmpty()
            && tipos.contains(c.value(0).trimmed().toUpper()))
            ++cuenta[zona];
    }
    QStringList zonas;
    for (auto it = cuenta.cbegin(); it != cuenta.cend(); ++it)
        zonas << QStringLiteral("%1  (%2)").arg(it.key()).arg(it.value());
    return zonas;
}

// What the window's counters and zone list say against the database: the
// load of the stored trip on screen, else of the ticked rows of its list,
// and what is left of the vehicle's capacity.
inline QStringList InfraccionesPantalla(frmReparto& v, BasePrueba& base)
{
    QStringList fallas;
    QStringList zonas;
    for (int i = 0; i < v.LstZonaPendiente->count(); ++i)
        zonas << v.LstZonaPendiente->item(i)->text();
    zonas.sort();
    if (zonas != ZonasEsperadas(base))
        fallas << QStringLiteral("zonas [%1] y en la base [%2]")
                      .arg(zonas.join(QStringLiteral(", ")), ZonasEsperadas(base).join(QStringLiteral(", ")));

    Carga carga;
    const bool viajeGuardado = v.EsViajeExistente && !v.ClaveMostrada.isEmpty();
    if (viajeGuardado) {
        carga = CargaDelViaje(base, v.ClaveMostrada);
    } else {
        QSet<QString> vistos;
        auto filas = v.ListView1->ListItems();
        for (long i = 1; i <= filas.Count(); ++i) {
            const ElementoLista fila = filas(i);
            // A partial-delivery row names no document: it adds nothing.
            if (fila.Checked() && !vistos.contains(fila.SubItems(1) + QLatin1Char(' ') + fila.SubItems(2))) {
                vistos.insert(fila.SubItems(1) + QLatin1Char(' ') + fila.SubItems(2));
                SumaDocumento(base, fila.SubItems(1), fila.SubItems(2), QStringLiteral("0"), carga);
            }
        }
    }
    const auto compara = [&](const char* nombre, QLabel* etiqueta, Cifra esperada) {
        int decimales = 0;
        const Cifra mostrada = CifraEnPantalla(etiqueta->text(), &decimales);
        if (mostrada != Redondea(esperada, decimales))
            fallas << QStringLiteral("%1 muestra '%2' y la base %3").arg(QLatin1String(nombre), etiqueta->text(), TextoCifra(esperada));
    };
    compara("Comprobantes", v.LblCpteSeleccionados, Cifra(carga.documentos) * 10000);
    compara("Kilos", v.LblKilosSeleccionados, carga.kilos);
    compara("Bultos", v.LblBultosSeleccionados, carga.bultos);
    compara("M3", v.LblM3Seleccionados, carga.metros);
    compara("Importe", v.lbltotalimporte, carga.importe);

    // A stored trip shows its vehicle's capacity; what is left is the
    // capacity shown less the load.
    if (viajeGuardado) {
        const QStringList vehiculo = base.filas(QStringLiteral("SELECT M.cap_kilos, M.cap_m3 FROM MV_VIAJES V INNER JOIN "
                                                               "MA_VEHICULOS M ON LTRIM(RTRIM(M.PATENTE)) = "
                                                               "LTRIM(RTRIM(V.vehiculo)) WHERE V.TC = 'VJ' AND "
                                                               "V.IDCOMPROBANTE = '%1'")
                                                    .arg(v.ClaveMostrada));
        compara("Cap. Kg", v.lblCapKG, CifraDe(vehiculo.value(0).section(QLatin1Char('\t'), 0, 0)));
        compara("Cap. M3", v.lblCapM3, CifraDe(vehiculo.value(0).section(QLatin1Char('\t'), 1, 1)));
    }
    compara("Dif. Kg", v.lblDifKg, CifraEnPantalla(v.lblCapKG->text()) - carga.kilos);
    compara("Dif. M3", v.lblDifM3, CifraEnPantalla(v.lblCapM3->text()) - carga.metros);
    return fallas;
}

} // namespace invariantes_viaje
