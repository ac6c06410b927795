// A save of 50 documents, one unit each: after every unit the trip's stored
// kilos, packages and cubic metres equal what its linked documents add up,
// summed by one plain query over the links and the documents' rows (none of
// this system's code), also when, between two units, the
// trip's links or its documents change without its totals: another
// workstation that links one more document to it and takes another off it
// (as many links as before), another program that changes the figures of a
// document on it, or this workstation writing outside the save's units.

#include "prueba_ventana.h"

#include "antes_del_cambio.h"
#include "crece_demo.h"
#include "invariantes_viaje.h"
#include "marca_pozo.h"
#include "otra_estacion.h"
#include "platform/ado/base_embebida.h"
#include "platform/ado/connection.h"
#include "trips/lista_documentos.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using namespace invariantes_viaje;

constexpr int kDocumentos = 50;
// The other writer acts just before this unit begins.
constexpr int kUnidad = 21;

// Three figures of a row read back, "kg bl m3" to the documents' three
// decimals; "NULL" (a sum over no rows) is 0.
QString Cifras(const QStringList& filas)
{
    if (filas.size() != 1)
        return QStringLiteral("%1 filas").arg(filas.size());
    QStringList cifras;
    for (const QString& valor : filas.first().split(QLatin1Char('\t'))) {
        bool ok = valor == QLatin1String("NULL");
        const double v = ok ? 0 : valor.toDouble(&ok);
        cifras << (ok ? QString::number(v, 'f', 3) : QStringLiteral("'%1'").arg(valor));
    }
    return cifras.join(QLatin1Char(' '));
}

// The trip's stored totals.
QString Guardados(BasePrueba& base, const QString& viaje)
{
    return Cifras(base.filas(QStringLiteral("SELECT Total_kilos, Total_bultos, Total_m3 FROM MV_VIAJES WHERE TC = 'VJ' "
                                            "AND IDCOMPROBANTE = '%1'")
                                 .arg(viaje)));
}

// The sums over the trip's links, in one plain query over the links and
// the documents' rows: purchase delivery notes and invoices carry no load;
// a partial delivery's link counts its complement's header.
QString Sumados(BasePrueba& base, const QString& viaje)
{
    return Cifras(base.filas(QStringLiteral("SELECT SUM(C.KG), SUM(C.BL), SUM(C.M3) FROM MV_APLICACION A INNER JOIN "
                                            "V_MV_CPTE C ON C.TC = A.TCO_ORIGEN AND C.IDCOMPROBANTE = "
                                            "A.IDCOMPROBANTE_ORIGEN AND C.IDCOMPLEMENTO = "
                                            "CAST(ISNULL(A.IDCOMPLEMENTO_ORIGEN, '0') AS int) WHERE A.TC = 'VJ' AND "
                                            "A.IDCOMPROBANTE = '%1' AND UPPER(C.TC) NOT IN ('RMC', 'FCC')")
                                 .arg(viaje)));
}

// Three figures read, not a failure.
bool SonCifras(const QString& fila)
{
    static const QRegularExpression cifras(QStringLiteral("^-?\\d+\\.\\d{3} -?\\d+\\.\\d{3} -?\\d+\\.\\d{3}$"));
    return cifras.match(fila).hasMatch();
}

long Enlaces(BasePrueba& base, const QString& viaje)
{
    return Numero(base, QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '%1'")
                            .arg(viaje));
}

// What changes between two units, and the totals it leaves behind (the
// trip's, as they were).
struct Intruso {
    const char* nombre;
    std::function<void(BasePrueba& base, const QString& viaje, const QStringList& unidos, const QString& libre)> haz;
};

void PrintTo(const Intruso& i, std::ostream* os) { *os << i.nombre; }

// The trip's totals written back as they were before `cambio`: a writer
// that keeps no totals.
void SinTocarTotales(BasePrueba& base, const QString& viaje, const std::function<void()>& cambio)
{
    const QStringList antes = base.filas(QStringLiteral("SELECT Total_kilos, Total_bultos, Total_m3 FROM MV_VIAJES "
                                                        "WHERE TC = 'VJ' AND IDCOMPROBANTE = '%1'")
                                             .arg(viaje))
                                  .value(0)
                                  .split(QLatin1Char('\t'));
    cambio();
    base.ejecuta(QStringLiteral("UPDATE MV_VIAJES SET Total_kilos = %1, Total_bultos = %2, Total_m3 = %3 WHERE TC = "
                                "'VJ' AND IDCOMPROBANTE = '%4'")
                     .arg(antes.value(0), antes.value(1), antes.value(2), viaje));
}

class TotalesTrasCadaUnidad : public PruebaGrabacion, public ::testing::WithParamInterface<Intruso> {};

TEST_P(TotalesTrasCadaUnidad, LosTotalesGuardadosSonLaSumaDeSusDocumentosTrasCadaUnidad)
{
    crece_demo::CreceArchivo(base_->ruta(), kDocumentos * 3);
    frmReparto& v = Nuevo();
    ASSERT_EQ(MarcaDelPozo(v, kDocumentos), kDocumentos);
    const QString viaje = v.ClaveViaje();
    // The ticked documents, and a waiting one of the pool left unticked.
    QStringList marcados;
    QString libre;
    for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i) {
        ElementoLista fila = v.ListView1->ListItems(i);
        const QString documento = fila.SubItems(1).trimmed() + QLatin1Char(' ') + frmReparto::IdCpteFila(fila);
        if (fila.Checked())
            marcados << documento;
        else if (libre.isEmpty() && !frmReparto::EsFilaParcial(fila, v.ListView1)
                 && fila.SubItems(1).trimmed() != QLatin1String("NP"))
            libre = documento;
    }
    ASSERT_EQ(marcados.size(), kDocumentos);
    ASSERT_FALSE(libre.isEmpty());

    // Before every unit, what the one before it committed (the first:
    // the trip's header).
    QStringList fallas;
    int unidades = 0;
    long enlacesAntes = -1, enlacesDespues = -1;
    const auto anterior = sentencias_viaje::CambioDeViajes::fijaAntes([&] {
        ++unidades;
        const QString guardados = Guardados(*base_, viaje);
        const QString sumados = Sumados(*base_, viaje);
        if (guardados != sumados || !SonCifras(guardados))
            fallas << QStringLiteral("antes de la unidad %1: guarda %2, sus documentos suman %3")
                          .arg(unidades)
                          .arg(guardados, sumados);
        if (unidades == kUnidad) {
            enlacesAntes = Enlaces(*base_, viaje);
            GetParam().haz(*base_, viaje, marcados.mid(0, kUnidad - 1), libre);
            enlacesDespues = Enlaces(*base_, viaje);
        }
    });
    v.GrabarViaje(true);
    sentencias_viaje::CambioDeViajes::fijaAntes(anterior);

    EXPECT_FALSE(v.HuboError);
    EXPECT_EQ(unidades, kDocumentos);
    EXPECT_EQ(fallas, QStringList());
    // And after the last.
    EXPECT_TRUE(SonCifras(Guardados(*base_, viaje))) << Guardados(*base_, viaje).toStdString();
    EXPECT_EQ(Guardados(*base_, viaje), Sumados(*base_, viaje));
    EXPECT_NE(Guardados(*base_, viaje), QStringLiteral("0.000 0.000 0.000"));
    if (QLatin1String(GetParam().nombre) == QLatin1String("OtraEstacionPoneUnEnlaceYQuitaOtro")) {
        // As many links as before: their count does not tell the change.
        EXPECT_EQ(enlacesDespues, enlacesAntes);
        EXPECT_EQ(Enlaces(*base_, viaje), kDocumentos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EntreDosUnidades, TotalesTrasCadaUnidad,
    ::testing::Values(
        // Another workstation of an older version, which keeps no totals,
        // links a waiting document to the trip and takes off it one the save
        // had put on it.
        Intruso{"OtraEstacionPoneUnEnlaceYQuitaOtro",
                [](BasePrueba& base, const QString& viaje, const QStringList& unidos, const QString& libre) {
                    SinTocarTotales(base, viaje, [&] {
                        otra_estacion::Pone(base, libre.section(QLatin1Char(' '), 0, 0),
                                            libre.section(QLatin1Char(' '), 1), viaje);
                        otra_estacion::Quita(base, unidos.value(2).section(QLatin1Char(' '), 0, 0),
                                             unidos.value(2).section(QLatin1Char(' '), 1), viaje);
                    });
                }},
        // Another program changes the figures of a document on the trip.
        Intruso{"OtroProgramaCambiaUnDocumentoDelViaje",
                [](BasePrueba& base, const QString&, const QStringList& unidos, const QString&) {
                    otra_estacion::CambiaCabecera(base, unidos.value(4).section(QLatin1Char(' '), 0, 0),
                                                  unidos.value(4).section(QLatin1Char(' '), 1), QStringLiteral("7777.5"),
                                                  QStringLiteral("55"), QStringLiteral("3.25"));
                }},
        // This workstation, on the save's own connection but outside its
        // units, changes the figures of a document on the trip.
        Intruso{"EstaEstacionFueraDeLasUnidades",
                [](BasePrueba&, const QString&, const QStringList& unidos, const QString&) {
                    gDB->gCnn.Execute(QStringLiteral("UPDATE V_MV_CPTE SET KG = 4321.125, BL = 9, M3 = 1.5 WHERE TC "
                                                     "= '%1' AND IDCOMPROBANTE = '%2' AND IDCOMPLEMENTO = 0")
                                          .arg(unidos.value(6).section(QLatin1Char(' '), 0, 0),
                                               unidos.value(6).section(QLatin1Char(' '), 1)));
                }},
        // This workstation, through a connection of its own to the same
        // database (not the save's), changes the figures of a document on
        // the trip.
        Intruso{"OtraConexionDeEstaEstacion",
                [](BasePrueba& base, const QString&, const QStringList& unidos, const QString&) {
                    ado::Connection otra;
                    otra.Open(ado::CadenaBaseEmbebida(base.ruta()));
                    otra.Execute(QStringLiteral("UPDATE V_MV_CPTE SET KG = 1234.5, BL = 3, M3 = 0.75 WHERE TC = '%1' "
                                                "AND IDCOMPROBANTE = '%2' AND IDCOMPLEMENTO = 0")
                                     .arg(unidos.value(8).section(QLatin1Char(' '), 0, 0),
                                          unidos.value(8).section(QLatin1Char(' '), 1)));
                    otra.Close();
                }},
        // Another workstation takes a document off the trip and puts it back
        // (the same links as before, the document's figures changed while
        // it was off).
        Intruso{"OtraEstacionQuitaYVuelveAPonerUnDocumento",
                [](BasePrueba& base, const QString& viaje, const QStringList& unidos, const QString&) {
                    const QString tc = unidos.value(10).section(QLatin1Char(' '), 0, 0);
                    const QString id = unidos.value(10).section(QLatin1Char(' '), 1);
                    SinTocarTotales(base, viaje, [&] {
                        otra_estacion::Quita(base, tc, id, viaje);
                        otra_estacion::CambiaCabecera(base, tc, id, QStringLiteral("0.125"), QStringLiteral("1"),
                                                      QStringLiteral("0.001"));
                        otra_estacion::Pone(base, tc, id, viaje);
                    });
                }},
        // Nothing between the units: every unit adds its own document.
        Intruso{"NadieEntreLasUnidades", [](BasePrueba&, const QString&, const QStringList&, const QString&) {}}),
    [](const ::testing::TestParamInfo<Intruso>& info) { return std::string(info.param.nombre); });

// Figures whose one-by-one sum drifts from one sum over the links (tenths,
// thousandths, a figure past a billion): after every unit of a 50-document
// save the stored totals are within half a thousandth (the documents' last
// digit) of the plain sum over the trip's links.
TEST_F(PruebaGrabacion, LosTotalesDeCifrasQueDerivanSonLaSumaDeSusDocumentosTrasCadaUnidad)
{
    crece_demo::CreceArchivo(base_->ruta(), kDocumentos * 3);
    base_->ejecuta(QStringLiteral(
        "UPDATE V_MV_CPTE SET KG = CASE ABS(CAST(SUBSTRING(IDCOMPROBANTE, 5, 8) AS int)) % 5 WHEN 0 THEN 0.1 WHEN 1 "
        "THEN 0.2 WHEN 2 THEN 0.001 WHEN 3 THEN 987654321.123 ELSE 0.3 END, M3 = CASE "
        "ABS(CAST(SUBSTRING(IDCOMPROBANTE, 5, 8) AS int)) % 3 WHEN 0 THEN 0.1 WHEN 1 THEN 0.7 ELSE 0.003 END"));
    frmReparto& v = Nuevo();
    ASSERT_EQ(MarcaDelPozo(v, kDocumentos), kDocumentos);
    const QString viaje = v.ClaveViaje();
    const auto diferencia = [&] {
        return base_->filas(QStringLiteral("SELECT ABS(V.Total_kilos - ISNULL(T.KG, 0)), ABS(V.Total_m3 - ISNULL(T.M3, "
                                           "0)) FROM MV_VIAJES V INNER JOIN (SELECT SUM(C.KG) AS KG, SUM(C.M3) AS M3 "
                                           "FROM MV_APLICACION A INNER JOIN V_MV_CPTE C ON C.TC = A.TCO_ORIGEN AND "
                                           "C.IDCOMPROBANTE = A.IDCOMPROBANTE_ORIGEN AND C.IDCOMPLEMENTO = "
                                           "CAST(ISNULL(A.IDCOMPLEMENTO_ORIGEN, '0') AS int) WHERE A.TC = 'VJ' AND "
                                           "A.IDCOMPROBANTE = '%1' AND UPPER(C.TC) NOT IN ('RMC', 'FCC')) T ON 1 = 1 "
                                           "WHERE V.TC = 'VJ' AND V.IDCOMPROBANTE = '%1'")
                                .arg(viaje))
            .value(0);
    };
    QStringList fallas;
    int unidades = 0;
    const auto fuera = [](const QString& fila) {
        const QStringList d = fila.split(QLatin1Char('\t'));
        bool a = false, b = false;
        return d.size() != 2 || d[0].toDouble(&a) >= 0.0005 || d[1].toDouble(&b) >= 0.0005 || !a || !b;
    };
    const auto anterior = sentencias_viaje::CambioDeViajes::fijaAntes([&] {
        ++unidades;
        const QString d = diferencia();
        if (fuera(d))
            fallas << QStringLiteral("antes de la unidad %1: %2").arg(unidades).arg(d);
    });
    v.GrabarViaje(true);
    sentencias_viaje::CambioDeViajes::fijaAntes(anterior);
    EXPECT_FALSE(v.HuboError);
    EXPECT_EQ(unidades, kDocumentos);
    EXPECT_EQ(fallas, QStringList());
    EXPECT_FALSE(fuera(diferencia())) << diferencia().toStdString();
    // The figure past a billion is on the trip.
    EXPECT_EQ(Numero(*base_, QStringLiteral("SELECT COUNT(*) FROM MV_VIAJES WHERE TC = 'VJ' AND IDCOMPROBANTE = '%1' "
                                            "AND Total_kilos > 1000000000")
                                 .arg(viaje)),
              1L);
}

// One save puts two partial deliveries of one invoice on the trip, each with
// a header of its own, after a whole document: after every unit, and after
// the save, the stored totals equal what the trip's links add up counted
// row by row, each partial delivery's header once.
TEST_F(PruebaGrabacion, DosEntregasParcialesDeUnDocumentoCuentanCadaUnaUnaVezTrasCadaUnidad)
{
    Configura(QStringLiteral("IncluirEntregaParcialEnReparto"), QStringLiteral("SI"));
    const QString documento = QStringLiteral("000100000101A");
    const char* const cifras[] = {"12.5, 2, 0.125", "7.25, 1, 0.05"};
    for (int complemento : {1, 2}) {
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, "
                                      "FECHA, CUENTA, NOMBRE, IDPALM, IDREPARTO, IMPORTE, KG, BL, M3) SELECT TC, "
                                      "IDCOMPROBANTE, %2, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, NOMBRE, '', 0, 10, %3 "
                                      "FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = '%1' AND IDCOMPLEMENTO = 0")
                           .arg(documento)
                           .arg(complemento)
                           .arg(QLatin1String(cifras[complemento - 1])));
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, "
                                      "IdDeposito, IdArticulo, ControladoPor, IdUnidad, Cantidad, CantidadUD) VALUES ('FC', "
                                      "'%1', %2, 1, GETDATE(), '   1', '1001', '', 'UN', -%2, -%2)")
                           .arg(documento)
                           .arg(complemento));
    }
    frmReparto& v = Nuevo();
    const QString viaje = v.ClaveViaje();
    auto filas = v.ListView1->ListItems();
    for (long i = 1; i <= filas.Count(); ++i)
        filas(i).setChecked(filas(i).SubItems(1).trimmed() == QLatin1String("FC")
                            && filas(i).SubItems(2).trimmed() == QLatin1String("000100000303A"));
    // The pool's rows of the two partial deliveries, after it.
    for (int complemento : {1, 2}) {
        ElementoLista fila = v.ListView1->ListItems().Add();
        fila.setSubItems(1, QStringLiteral("FC"));
        fila.setSubItems(2, QStringLiteral("  > %1 %2").arg(documento).arg(complemento));
        fila.setSubItems(4, QStringLiteral("A001"));
        fila.setSubItems(6, QStringLiteral("0"));
        fila.setSubItems(16, QStringLiteral("IMPAGO | Parcial %1").arg(complemento));
        fila.setChecked(true);
        ASSERT_TRUE(frmReparto::EsFilaParcial(fila, v.ListView1));
    }
    QStringList fallas;
    int unidades = 0;
    const auto compara = [&](const QString& cuando) {
        const QString guardados = TotalesGuardados(*base_, viaje);
        const QString sumados = TotalesDeSusDocumentos(*base_, viaje);
        if (guardados != sumados)
            fallas << QStringLiteral("%1: guarda %2, sus documentos suman %3").arg(cuando, guardados, sumados);
    };
    const auto anterior = sentencias_viaje::CambioDeViajes::fijaAntes([&] {
        ++unidades;
        compara(QStringLiteral("antes de la unidad %1").arg(unidades));
    });
    v.GrabarViaje(true);
    sentencias_viaje::CambioDeViajes::fijaAntes(anterior);
    compara(QStringLiteral("tras la grabacion"));

    EXPECT_FALSE(v.HuboError);
    EXPECT_EQ(unidades, 3);
    EXPECT_EQ(EnlacesDe(*base_, viaje),
              (QStringList{QStringLiteral("FC\t000100000303A\t0"), QStringLiteral("FC\t%1\t1").arg(documento),
                           QStringLiteral("FC\t%1\t2").arg(documento)}));
    EXPECT_EQ(fallas, QStringList());
    EXPECT_EQ(Infracciones(*base_), QStringList());
}

} // namespace
