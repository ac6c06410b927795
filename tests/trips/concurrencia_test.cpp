// Two workstations saving trips at the same moment on one database file,
// each through the load guide's own save (new trip, "Marcar", "GRABAR"),
// with stock accounting entries on: no trip number twice, no document on two
// trips, no entry number twice, and every ticked document handed over once.

#include "../data/entorno_datos.h"
#include "invariantes_viaje.h"

#include "common/frm_impresion.h"
#include "controls/utildex.h"
#include "platform/ado/base_embebida.h"
#include "startup/configuracion.h"
#include "startup/configuracion_precargada.h"
#include "support/mensajes_guionados.h"
#include "trips/frm_reparto.h"
#include "trips/lista_documentos.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using namespace invariantes_viaje;

const char* const kVariableHijo = "REPARTO_VIAJES_HIJO";
constexpr int kEstaciones = 2;

// A workstation answers every message with OK and writes it down: what it
// is told depends on which of the two got there first.
class MensajesDeEstacion : public MensajesGuionados {
public:
    int Mensaje(const QString& texto, int, const QString&) override
    {
        textos << texto;
        return vb::vbOK;
    }
    QStringList textos;
};

void Escribe(const QString& ruta, const QString& texto)
{
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    archivo.write(texto.toUtf8());
}

QString Lee(const QString& ruta)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(archivo.readAll()) : QString();
}

class GrabarEnDosEstaciones : public PruebaDatos {
protected:
    void TearDown() override
    {
        ventana_.reset();
        RestableceConfiguracion();
        PruebaDatos::TearDown();
        base_.reset();
    }

    // One workstation: the window on the shared file, a new trip with every
    // pending document of its share ticked, and the save started when the barrier file
    // appears. It writes what it ticked and when its save ran.
    void Estacion(const QString& ruta, const QString& barrera, int estacion)
    {
        MensajesDeEstacion avisos;
        ui::ServicioMensajes* anterior = ui::instalaServicio(&avisos);
        RestableceConfiguracion();
        ApuntaA(*gDB, QStringLiteral("REPARTO"));
        gDB->OpenServerADODB(false, 3, ado::CadenaBaseEmbebida(ruta), false, true);
        ASSERT_TRUE(gDB->gOpenFlag);
        gUnidadNegocio = QStringLiteral("   1");
        gPeriodo = 2026;
        const auto conexion = frmReparto::fijaConexion([] {});
        const auto impresion = frmReparto::fijaMuestraImpresion([](FrmImpresion&) {});

        ventana_ = std::make_unique<frmReparto>();
        frmReparto& v = *ventana_;
        v.Form_Load();
        v.UtilDex1_click(QStringLiteral("NUEVO"));
        QLineEdit* numero = v.CampoPorDataField(QStringLiteral("NUMERO"));
        v.CampoValida(numero);
        v.CmTodos->click();
        // Each workstation keeps every other document, and both keep every
        // third one: most saves run side by side, some documents are
        // wanted by both.
        auto filas = v.ListView1->ListItems();
        for (long i = 1; i <= filas.Count(); ++i)
            if (i % kEstaciones != estacion && i % 3 != 0)
                filas(i).setChecked(false);
        v.ObtenerSeleccionados(v.ListView1);
        QStringList marcados;
        for (const Marcado& m : Marcados(v))
            marcados << m.tc + QLatin1Char('\t') + m.id + QLatin1Char('\t') + m.complemento;
        ASSERT_FALSE(marcados.isEmpty());

        const QString propia = barrera + QLatin1Char('.') + QString::number(QCoreApplication::applicationPid());
        Escribe(propia + QStringLiteral(".marcados"), marcados.join(QLatin1Char('\n')));
        Escribe(propia + QStringLiteral(".lista"), QString());
        for (int i = 0; !QFile::exists(barrera); ++i) {
            ASSERT_LT(i, 60000) << "sin senal de partida";
            QThread::msleep(1);
        }
        const qint64 desde = QDateTime::currentMSecsSinceEpoch();
        v.UtilDex1_click(QStringLiteral("GRABAR"));
        const qint64 hasta = QDateTime::currentMSecsSinceEpoch();
        Escribe(propia + QStringLiteral(".tiempos"), QString::number(desde) + QLatin1Char(' ') + QString::number(hasta));
        Escribe(propia + QStringLiteral(".mensajes"), avisos.textos.join(QLatin1Char('\n')));

        ventana_.reset();
        frmReparto::fijaMuestraImpresion(impresion);
        frmReparto::fijaConexion(conexion);
        ui::instalaServicio(anterior);
    }

    std::unique_ptr<BasePrueba> base_;
    std::unique_ptr<frmReparto> ventana_;
};

TEST_F(GrabarEnDosEstaciones, GrabanALaVezSinRepetirNumerosNiDocumentos)
{
    const QString hijo = qEnvironmentVariable(kVariableHijo);
    if (!hijo.isEmpty()) {
        Estacion(hijo.section(QLatin1Char('|'), 0, 0), hijo.section(QLatin1Char('|'), 1, 1),
                 hijo.section(QLatin1Char('|'), 2, 2).toInt());
        return;
    }

    base_ = AbreDemoEnGDB(QStringLiteral("REPARTO"));
    base_->ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'SI' WHERE CLAVE = 'AsientosXStock'"));
    const long viajesAntes = base_->valor(QStringLiteral("SELECT COUNT(*) FROM MV_VIAJES")).toInt();
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString barrera = carpeta.filePath(QStringLiteral("partida"));

    // Both workstations load and tick first; the barrier file starts their
    // saves on one signal.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString nombre =
        QString::fromLatin1(info->test_suite_name()) + QLatin1Char('.') + QString::fromLatin1(info->name());
    std::vector<std::unique_ptr<QProcess>> hijos;
    for (int i = 0; i < kEstaciones; ++i) {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QString::fromLatin1(kVariableHijo),
                       base_->ruta() + QLatin1Char('|') + barrera + QLatin1Char('|') + QString::number(i));
        auto& proceso = *hijos.emplace_back(std::make_unique<QProcess>());
        proceso.setProcessEnvironment(entorno);
        proceso.setProcessChannelMode(QProcess::MergedChannels);
        proceso.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + nombre});
        ASSERT_TRUE(proceso.waitForStarted());
    }
    auto listas = [&] { return QDir(carpeta.path()).entryList({QStringLiteral("partida.*.lista")}, QDir::Files).size(); };
    for (int i = 0; listas() < kEstaciones; ++i) {
        ASSERT_LT(i, 120000) << "las estaciones no quedaron listas";
        for (auto& proceso : hijos)
            ASSERT_NE(proceso->state(), QProcess::NotRunning) << proceso->readAll().toStdString();
        QThread::msleep(1);
    }
    Escribe(barrera, QString());
    for (auto& proceso : hijos) {
        ASSERT_TRUE(proceso->waitForFinished(300000));
        EXPECT_EQ(proceso->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(proceso->exitCode(), 0) << proceso->readAll().toStdString();
    }

    // How the saves met: those whose time spans overlapped another's, and
    // how often the documents handed over switched from one trip to the
    // other.
    std::vector<std::pair<qint64, qint64>> tramos;
    QStringList marcados;
    for (const QString& archivo : QDir(carpeta.path()).entryList({QStringLiteral("partida.*.tiempos")}, QDir::Files)) {
        const QStringList t = Lee(carpeta.filePath(archivo)).split(QLatin1Char(' '));
        tramos.emplace_back(t.value(0).toLongLong(), t.value(1).toLongLong());
        const QString base = carpeta.filePath(archivo.chopped(QStringLiteral(".tiempos").size()));
        marcados << Lee(base + QStringLiteral(".marcados")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        std::cout << "[          ] mensajes de una estacion: "
                  << Lee(base + QStringLiteral(".mensajes")).replace(QLatin1Char('\n'), QStringLiteral(" / ")).toStdString()
                  << std::endl;
    }
    ASSERT_EQ(tramos.size(), size_t(kEstaciones));
    int intercaladas = 0;
    for (size_t i = 0; i < tramos.size(); ++i)
        for (size_t j = 0; j < tramos.size(); ++j)
            if (i != j && tramos[i].first < tramos[j].second && tramos[j].first < tramos[i].second) {
                ++intercaladas;
                break;
            }
    const QStringList orden = base_->filas(QStringLiteral("SELECT SYSTEMUSER FROM V_MV_CPTEACCIONES WHERE SYSTEMUSER LIKE "
                                                          "'Asignado A %' ORDER BY ID"));
    int cambios = 0;
    for (qsizetype i = 1; i < orden.size(); ++i)
        if (orden[i] != orden[i - 1])
            ++cambios;
    std::cout << "[          ] grabaciones intercaladas: " << intercaladas << " de " << kEstaciones
              << "; documentos asignados: " << orden.size() << ", alternancias entre los viajes: " << cambios
              << std::endl;

    // Two new trips, each number once.
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM MV_VIAJES")).toInt(), viajesAntes + kEstaciones);
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_VIAJES GROUP BY TC, IDCOMPROBANTE HAVING COUNT(*) > 1")),
              QStringList());
    // No document on two trips, and every document either ticked handed
    // over once, to the trip that got it first.
    EXPECT_EQ(EnDosViajes(*base_), QStringList());
    marcados.removeDuplicates();
    ASSERT_FALSE(marcados.isEmpty());
    for (const QString& fila : marcados) {
        const QStringList c = fila.split(QLatin1Char('\t'));
        Marcado m;
        m.tc = c.value(0);
        m.id = c.value(1);
        m.complemento = c.value(2);
        const QString viaje = base_->valor(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'VJ' AND "
                                                          "TCO_ORIGEN = '%1' AND IDCOMPROBANTE_ORIGEN = '%2'")
                                               .arg(m.tc, m.id))
                                  .toString();
        CompruebaEntregados(*base_, {m}, viaje);
    }
    for (const QString& viaje : base_->filas(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_VIAJES WHERE ID > (SELECT "
                                                            "MAX(ID) - %1 FROM MV_VIAJES)")
                                                 .arg(kEstaciones))) {
        EXPECT_EQ(TotalesGuardados(*base_, viaje), TotalesDeSusDocumentos(*base_, viaje)) << viaje.toStdString();
        EXPECT_EQ(StockAjeno(*base_, viaje), QStringList()) << viaje.toStdString();
    }
    // Stock entries were written, each number once.
    EXPECT_GT(base_->valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS_NUMEROS")).toInt(), 0);
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT [NUMERO ASIENTO] FROM MV_ASIENTOS WHERE [NUMERO ASIENTO] IS NOT NULL "
                                          "GROUP BY PERIODO, MES_OPERATIVO, TIPO_REG, [NUMERO ASIENTO] HAVING "
                                          "COUNT(DISTINCT TC + SUCURSAL + NUMERO + LETRA) > 1")),
              QStringList());
}

} // namespace
