// The annulment of a trip of 300 documents, and "Mover" of one of them to
// another trip, killed (kill -9) at moments drawn at random over their run,
// and the annulment stopped by a disk that fills up: whatever point they
// stopped at, the file is sound and every trip invariant holds over every
// row (each document on one trip or in the pool, never on neither nor on an
// annulled trip; every trip's stored totals those of its documents), the
// operator is told once how far the annulment got, and annulling again
// finishes it.

#include "crece_demo.h"
#include "disco_lleno.h"
#include "estacion_hija.h"
#include "invariantes_viaje.h"
#include "marca_pozo.h"
#include "otra_estacion.h"
#include "prueba_ventana.h"

#include "lookup/lib_clscons3.h"
#include "lookup/lib_frmcons3.h"
#include "platform/ado/base_embebida.h"
#include "support/mensajes_guionados.h"
#include "support/mensajes_que_aceptan.h"
#include "trips/lista_documentos.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <csignal>
#include <random>
#include <sqlite3.h>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using namespace invariantes_viaje;
using namespace estacion_hija;

const char* const kVariableHijo = "REPARTO_CORTADOS_HIJO";
constexpr int kDocumentos = 300;
const QString kViaje = QStringLiteral("000100000050X");
const QString kDestino = QStringLiteral("000100000070X");

// The pages of one database file copied over another (SQLite's backup), so
// that each cut starts from the same trips.
void Copia(const QString& origen, const QString& destino)
{
    sqlite3* de = nullptr;
    sqlite3* a = nullptr;
    ASSERT_EQ(sqlite3_open_v2(origen.toUtf8().constData(), &de, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_open_v2(destino.toUtf8().constData(), &a, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_backup* copia = sqlite3_backup_init(a, "main", de, "main");
    ASSERT_NE(copia, nullptr) << sqlite3_errmsg(a);
    EXPECT_EQ(sqlite3_backup_step(copia, -1), SQLITE_DONE);
    sqlite3_backup_finish(copia);
    sqlite3_close(a);
    sqlite3_close(de);
}

class AccionesCortadas : public PruebaDatos {
protected:
    void SetUp() override
    {
        PruebaDatos::SetUp();
        impresion_ = frmReparto::fijaMuestraImpresion([](FrmImpresion&) {});
        conexion_ = frmReparto::fijaConexion([] {});
        consulta_ = Lib_ClsCons3::EstablecePresentacion([](Lib_FrmCons3& w) { w.ValorDevuelto = kDestino; });
    }
    void TearDown() override
    {
        ventana_.reset();
        Lib_ClsCons3::EstablecePresentacion(consulta_);
        frmReparto::fijaConexion(conexion_);
        frmReparto::fijaMuestraImpresion(impresion_);
        RestableceConfiguracion();
        PruebaDatos::TearDown();
        base_.reset();
        modelo_.reset();
    }

    // gDB and a window on the file.
    frmReparto& Abre(const QString& ruta)
    {
        ventana_.reset();
        LiberaInstanciasDB();
        RestableceConfiguracion();
        ApuntaA(*gDB, QStringLiteral("REPARTO"));
        gDB->OpenServerADODB(false, 3, ado::CadenaBaseEmbebida(ruta), false, true);
        EXPECT_TRUE(gDB->gOpenFlag);
        gUnidadNegocio = QStringLiteral("   1");
        ventana_ = std::make_unique<frmReparto>();
        ventana_->Form_Load();
        return *ventana_;
    }
    void Valida(frmReparto& v, const char* dataField, const QString& texto)
    {
        QLineEdit* campo = v.CampoPorDataField(QLatin1String(dataField));
        campo->setText(texto);
        v.CampoValida(campo);
    }

    // The model: the demo grown, a trip of 300 documents of the pool saved
    // through the window, and an empty open trip to move them to.
    void PreparaModelo()
    {
        modelo_ = std::make_unique<BasePrueba>(BasePrueba::Datos::Demo, QStringLiteral("MODELO"));
        crece_demo::CreceArchivo(modelo_->ruta(), kDocumentos * 3 / 2);
        MensajesQueAceptan avisos;
        ui::ServicioMensajes* anterior = ui::instalaServicio(&avisos);
        frmReparto& v = Abre(modelo_->ruta());
        v.UtilDex1_click(QStringLiteral("NUEVO"));
        Valida(v, "NUMERO", QStringLiteral("50"));
        ASSERT_EQ(MarcaDelPozo(v, kDocumentos), kDocumentos);
        v.GrabarViaje(true);
        ASSERT_FALSE(v.HuboError);
        ventana_.reset();
        LiberaInstanciasDB();
        ui::instalaServicio(anterior);
        otra_estacion::Graba(*modelo_, kDestino);
        ASSERT_EQ(Enlaces(*modelo_, kViaje), kDocumentos);
        ASSERT_EQ(Infracciones(*modelo_), QStringList());
    }

    static long Enlaces(BasePrueba& base, const QString& viaje)
    {
        return Numero(base, QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '%1'")
                                .arg(viaje));
    }

    // The child: the trip shown, then the command, until the parent kills it.
    void Estacion(const QString& ruta, const QString& carpeta, const QString& accion)
    {
        MensajesQueAceptan avisos;
        ui::ServicioMensajes* anterior = ui::instalaServicio(&avisos);
        frmReparto& v = Abre(ruta);
        Valida(v, "NUMERO", QStringLiteral("50"));
        ASSERT_EQ(v.ListView1->ListItems().Count(), kDocumentos);
        // The list selects one row at a time: the one "Mover" takes.
        v.ListView1->ListItems(v.ListView1->ListItems().Count()).setSelected(true);
        Escribe(QDir(carpeta).filePath(QStringLiteral("listo")), QString());
        if (accion == QLatin1String("anula"))
            v.UtilDex1_click(QStringLiteral("BORRAR"));
        else
            v.CmdMover->click();
        Escribe(QDir(carpeta).filePath(QStringLiteral("hecho")), avisos.textos.join(QLatin1Char('\n')));
        ventana_.reset();
        ui::instalaServicio(anterior);
    }

    // One run of the command in a child on a fresh copy of the model,
    // killed `corte` ms after it began (negative: never).
    Corte Corre(const char* accion, const QString& nombre, qint64 corte)
    {
        base_ = std::make_unique<BasePrueba>(BasePrueba::Datos::Demo, nombre);
        Copia(modelo_->ruta(), base_->ruta());
        QTemporaryDir carpeta;
        EXPECT_TRUE(carpeta.isValid());
        std::unique_ptr<QProcess> proceso = Inicia(
            kVariableHijo, base_->ruta() + QLatin1Char('|') + carpeta.path() + QLatin1Char('|') + QLatin1String(accion));
        EsperaArchivo(carpeta.filePath(QStringLiteral("listo")), "la estacion no mostro el viaje");
        return CortaA(*proceso, carpeta.filePath(QStringLiteral("hecho")), corte);
    }

    // What must hold of the file after any stop.
    void CompruebaArchivo()
    {
        EXPECT_EQ(Integridad(base_->ruta()), QStringLiteral("ok"));
        EXPECT_EQ(Infracciones(*base_), QStringList());
    }

    // Each cut: the uncut run's time, then moments at random over it (the
    // seed is shown); `despues` checks the file after each.
    void CortaAlAzar(const char* accion, int cortes, const std::function<void(const Corte&)>& despues)
    {
        PreparaModelo();
        const Corte entera = Corre(accion, QStringLiteral("ENTERA"), -1);
        ASSERT_FALSE(entera.cortada);
        CompruebaArchivo();
        despues(entera);
        base_.reset();
        const unsigned semilla = std::random_device{}();
        SCOPED_TRACE(QStringLiteral("semilla %1").arg(semilla).toStdString());
        std::mt19937 azar(semilla);
        std::uniform_int_distribution<qint64> momento(0, qMax<qint64>(1, entera.ms));
        for (int k = 0; k < cortes; ++k) {
            const qint64 corte = momento(azar);
            SCOPED_TRACE(QStringLiteral("corte a los %1 ms de %2").arg(corte).arg(entera.ms).toStdString());
            const Corte r = Corre(accion, QStringLiteral("CORTE%1").arg(k), corte);
            CompruebaArchivo();
            despues(r);
            base_.reset();
        }
    }

    std::unique_ptr<BasePrueba> modelo_;
    std::unique_ptr<BasePrueba> base_;
    std::unique_ptr<frmReparto> ventana_;

private:
    frmReparto::MuestraModal impresion_;
    frmReparto::Conexion conexion_;
    Lib_ClsCons3::Presentacion consulta_;
};

TEST_F(AccionesCortadas, UnaAnulacionCortadaDejaLaBaseEnteraYAnularDeNuevoLaTermina)
{
    const QString hijo = qEnvironmentVariable(kVariableHijo);
    if (!hijo.isEmpty()) {
        Estacion(hijo.section(QLatin1Char('|'), 0, 0), hijo.section(QLatin1Char('|'), 1, 1),
                 hijo.section(QLatin1Char('|'), 2, 2));
        return;
    }
    CortaAlAzar("anula", 6, [&](const Corte& r) {
        const long quedan = Enlaces(*base_, kViaje);
        const bool anulado = base_->valor(QStringLiteral("SELECT ANULADO FROM MV_VIAJES WHERE IDCOMPROBANTE = '%1'")
                                              .arg(kViaje))
                                 .toInt()
                             == 1;
        // Annulled with nothing on it, or (cut) open with what is left.
        EXPECT_TRUE(anulado || r.cortada);
        if (anulado) {
            EXPECT_EQ(quedan, 0);
        }
        if (!r.cortada || anulado)
            return;
        // Annulling again, on this workstation, finishes it.
        MensajesQueAceptan avisos;
        ui::ServicioMensajes* anterior = ui::instalaServicio(&avisos);
        frmReparto& v = Abre(base_->ruta());
        Valida(v, "NUMERO", QStringLiteral("50"));
        EXPECT_EQ(v.ListView1->ListItems().Count(), quedan);
        v.UtilDex1_click(QStringLiteral("BORRAR"));
        ventana_.reset();
        LiberaInstanciasDB();
        ui::instalaServicio(anterior);
        EXPECT_EQ(avisos.textos, QStringList{QStringLiteral("Confirma la baja de este Viaje?")});
        EXPECT_EQ(base_->valor(QStringLiteral("SELECT ANULADO FROM MV_VIAJES WHERE IDCOMPROBANTE = '%1'").arg(kViaje)).toInt(),
                  1);
        EXPECT_EQ(Enlaces(*base_, kViaje), 0);
        CompruebaArchivo();
    });
}

TEST_F(AccionesCortadas, UnMoverCortadoDejaCadaDocumentoEnUnoDeLosDosViajes)
{
    const QString hijo = qEnvironmentVariable(kVariableHijo);
    if (!hijo.isEmpty()) {
        Estacion(hijo.section(QLatin1Char('|'), 0, 0), hijo.section(QLatin1Char('|'), 1, 1),
                 hijo.section(QLatin1Char('|'), 2, 2));
        return;
    }
    CortaAlAzar("mueve", 10, [&](const Corte& r) {
        const long origen = Enlaces(*base_, kViaje);
        const long destino = Enlaces(*base_, kDestino);
        EXPECT_EQ(origen + destino, kDocumentos);
        EXPECT_LE(destino, 1);
        if (!r.cortada) {
            EXPECT_EQ(destino, 1);
        }
    });
}

TEST_F(AccionesCortadas, UnDiscoLlenoDetieneLaAnulacionConUnMensajeYAnularDeNuevoLaTermina)
{
    PreparaModelo();
    base_ = std::make_unique<BasePrueba>(BasePrueba::Datos::Demo, QStringLiteral("LLENO"));
    Copia(modelo_->ruta(), base_->ruta());
    disco_lleno::Disco disco;
    MensajesQueAceptan avisos;
    ui::ServicioMensajes* anterior = ui::instalaServicio(&avisos);
    frmReparto& v = Abre(base_->ruta());
    Valida(v, "NUMERO", QStringLiteral("50"));
    ASSERT_EQ(v.ListView1->ListItems().Count(), kDocumentos);
    // The disk fills up once a stretch or two of the annulment is written.
    ASSERT_EQ(disco_lleno::Disco::VaciaBitacora(base_->ruta().toUtf8().constData()), SQLITE_OK);
    disco.QuedanLibres(400 * 1024);
    avisos.textos.clear();
    v.UtilDex1_click(QStringLiteral("BORRAR"));
    disco.QuedanLibres(-1);

    const long quedan = Enlaces(*base_, kViaje);
    EXPECT_GT(quedan, 0);
    EXPECT_LT(quedan, kDocumentos);
    // The question, then one message: why it stopped, how many went back to
    // the pool, and that annulling again finishes it.
    ASSERT_EQ(avisos.textos.size(), 2) << avisos.textos.join(QStringLiteral("\n---\n")).toStdString();
    const QString texto = avisos.textos[1];
    EXPECT_TRUE(texto.startsWith(QStringLiteral("La anulacion del viaje %1 se detuvo: No queda lugar en el disco").arg(kViaje)))
        << texto.toStdString();
    EXPECT_TRUE(texto.endsWith(QStringLiteral("Se liberaron %1 de %2 comprobantes del viaje %3, que no fue anulado. Anule "
                                              "el viaje nuevamente para terminar.")
                                   .arg(kDocumentos - quedan)
                                   .arg(kDocumentos)
                                   .arg(kViaje)))
        << texto.toStdString();
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT ANULADO FROM MV_VIAJES WHERE IDCOMPROBANTE = '%1'").arg(kViaje)).toInt(), 0);
    // The window shows what is left on the trip.
    EXPECT_EQ(v.ListView1->ListItems().Count(), quedan);
    CompruebaArchivo();

    avisos.textos.clear();
    v.UtilDex1_click(QStringLiteral("BORRAR"));
    EXPECT_EQ(avisos.textos, QStringList{QStringLiteral("Confirma la baja de este Viaje?")});
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT ANULADO FROM MV_VIAJES WHERE IDCOMPROBANTE = '%1'").arg(kViaje)).toInt(), 1);
    EXPECT_EQ(Enlaces(*base_, kViaje), 0);
    ventana_.reset();
    LiberaInstanciasDB();
    ui::instalaServicio(anterior);
    CompruebaArchivo();
}

} // namespace
