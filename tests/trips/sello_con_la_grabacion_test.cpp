// "GRABAR" stamps the committed delivery date as part of the save: on the
// pending tab each ticked document gets it in the unit that stores it on the
// trip, on the delivered tab the unticked ones lose it with the trip's
// header. So over every document, whatever the disk did: a document has the
// stamp exactly when the save stored it, the clears exactly when the trip
// was stored; and a full disk is told in one message, "Aviso al Operador"
// with the disk-full text.

#include "antes_del_cambio.h"
#include "disco_lleno.h"
#include "invariantes_viaje.h"
#include "prueba_ventana.h"

#include "platform/vb/fechas.h"
#include "support/mensajes_guionados.h"
#include "trips/lista_documentos.h"

#include <QDateTime>
#include <QPushButton>
#include <QTabWidget>
#include <optional>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using namespace invariantes_viaje;

const QString kClave = QStringLiteral("000100000050X");
const QDateTime kAhora(QDate(2026, 12, 14), QTime(10, 30, 15));
const QString kAntes = QStringLiteral("2026-11-01 08:00:00");
const QString kHoy = QStringLiteral("2026-12-14 10:30:15");
// Delivered documents listed on the second tab, unticked.
const char* const kEntregados[] = {"000100000090A", "000100000091A"};

struct CasoSello {
    const char* nombre;
    int solapa;
    int llenoAntesDe;  // the disk fills up before this unit of the save (0: never, -1: before the save)
};
void PrintTo(const CasoSello& c, std::ostream* os) { *os << c.nombre; }

class SelloConLaGrabacion : public PruebaGrabacion, public ::testing::WithParamInterface<CasoSello> {
protected:
    void SetUp() override
    {
        PruebaGrabacion::SetUp();
        reloj_ = vb::EstableceReloj([] { return kAhora; });
        base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET fechaentcpte = '%1'").arg(kAntes));
    }
    void TearDown() override
    {
        vb::EstableceReloj(reloj_);
        PruebaGrabacion::TearDown();
    }
    // The document's committed date, "yyyy-MM-dd HH:mm:ss" or "Null".
    QString Sello(const QString& tc, const QString& id)
    {
        const vb::Variant v = base_->valor(QStringLiteral("SELECT fechaentcpte FROM V_MV_CPTE WHERE TC = '%1' AND "
                                                          "IDCOMPROBANTE = '%2' AND IDCOMPLEMENTO = 0")
                                               .arg(tc, id));
        return v.isNull() ? QStringLiteral("Null")
                          : vb::FechaHoraDesde(v.toDouble()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    bool EnElViaje(const Marcado& m)
    {
        return base_->valor(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '%1' "
                                           "AND TCO_ORIGEN = '%2' AND IDCOMPROBANTE_ORIGEN = '%3'")
                                .arg(kClave, m.tc, m.id))
                   .toInt()
               > 0;
    }

private:
    vb::Reloj reloj_;
};

TEST_P(SelloConLaGrabacion, SoloLoQueLaGrabacionGuardoQuedaSellado)
{
    const CasoSello& c = GetParam();
    disco_lleno::Disco disco;
    frmReparto& v = NuevoConTodoMarcado();
    const std::vector<Marcado> marcados = Marcados(v);
    ASSERT_GT(marcados.size(), 3u);
    for (const char* id : kEntregados) {
        ElementoLista fila = v.ListView2->ListItems().Add();
        fila.setSubItems(1, QStringLiteral("FC"));
        fila.setSubItems(2, QLatin1String(id));
    }
    v.SSTab1->setCurrentIndex(c.solapa);
    ASSERT_EQ(Marcados(v).size(), marcados.size());
    ASSERT_EQ(disco_lleno::Disco::VaciaBitacora(base_->ruta().toUtf8().constData()), SQLITE_OK);

    std::optional<AntesDelCambio> otra;
    if (c.llenoAntesDe > 0)
        otra.emplace(c.llenoAntesDe, [&] { disco.QuedanLibres(0); });
    else if (c.llenoAntesDe < 0)
        disco.QuedanLibres(0);
    const bool lleno = c.llenoAntesDe != 0;
    MensajesGuionados::instancia().esperaMensajes(lleno ? 1 : 0);
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    disco.QuedanLibres(-1);
    if (otra) {
        ASSERT_TRUE(otra->entro);
    }

    const bool grabado = base_->valor(QStringLiteral("SELECT COUNT(*) FROM MV_VIAJES WHERE IDCOMPROBANTE = '%1'").arg(kClave))
                             .toInt()
                         == 1;
    long unidos = 0;
    for (const Marcado& m : marcados) {
        SCOPED_TRACE((m.tc + QLatin1Char(' ') + m.id).toStdString());
        const bool unido = EnElViaje(m);
        unidos += unido ? 1 : 0;
        // A partial delivery's row names no document and is never stamped.
        const bool sellado = c.solapa == 0 && unido && !m.parcial;
        if (!m.parcial) {
            EXPECT_EQ(Sello(m.tc, m.id), sellado ? kHoy : kAntes);
        }
    }
    for (const char* id : kEntregados)
        EXPECT_EQ(Sello(QStringLiteral("FC"), QLatin1String(id)), c.solapa == 1 && grabado ? QStringLiteral("Null") : kAntes)
            << id;
    if (c.llenoAntesDe > 0) {
        EXPECT_EQ(unidos, c.llenoAntesDe - 1);
    } else {
        EXPECT_EQ(unidos, lleno ? 0 : long(marcados.size()));
        EXPECT_EQ(grabado, !lleno);
    }
    const auto& vistos = MensajesGuionados::instancia().mensajes();
    ASSERT_EQ(vistos.size(), lleno ? 1 : 0) << MensajesGuionados::instancia().textos().join(QStringLiteral("\n---\n")).toStdString();
    if (lleno) {
        EXPECT_EQ(vistos[0].titulo, QStringLiteral("Aviso al Operador"));
        EXPECT_EQ(vistos[0].estilo, vb::vbExclamation);
        EXPECT_TRUE(vistos[0].texto.contains(QStringLiteral("No queda lugar en el disco"))) << vistos[0].texto.toStdString();
        EXPECT_FALSE(vistos[0].texto.contains(QStringLiteral("Ha ocurrido el Siguiente Error"))) << vistos[0].texto.toStdString();
    }
    EXPECT_EQ(Infracciones(*base_), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Grabaciones, SelloConLaGrabacion,
    ::testing::Values(CasoSello{"Pendientes", 0, 0}, CasoSello{"PendientesConElDiscoLleno", 0, -1},
                      CasoSello{"PendientesConElDiscoLlenoEnMedio", 0, 3}, CasoSello{"Entregados", 1, 0},
                      CasoSello{"EntregadosConElDiscoLleno", 1, -1}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

} // namespace
