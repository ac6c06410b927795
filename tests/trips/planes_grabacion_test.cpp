// The trip save on a database of a few thousand waiting documents: every
// statement it runs (the document's load, its stock posting, the links and
// the log) reaches its rows through an index, so that a document costs the
// same whatever the size of the database; and the trip still holds every
// invariant.

#include "prueba_ventana.h"

#include "crece_demo.h"
#include "documents/lecturas_retenidas.h"
#include "invariantes_viaje.h"
#include "planes_consulta.h"
#include "trips/lista_documentos.h"

#include <QPushButton>

namespace {

using namespace planes_consulta;

class PlanesGrabacion : public PruebaGrabacion {
protected:
    static constexpr int kDocumentos = 3000;
    static constexpr int kViaje = 40;

    void SetUp() override
    {
        PruebaGrabacion::SetUp();
        crece_demo::CreceArchivo(base_->ruta(), kDocumentos);
    }

    QStringList Recorridos(const QStringList& sentencias) { return planes_consulta::Recorridos(base_->ruta(), sentencias); }

    // Saves the ticked documents with every statement captured: the trip
    // holds them and every invariant.
    void GrabaCapturando(frmReparto& v)
    {
        v.ObtenerSeleccionados(v.ListView1);
        const auto marcados = invariantes_viaje::Marcados(v);
        capturadas.clear();
        capturando = true;
        v.GrabarViaje(true);
        capturando = false;
        ASSERT_FALSE(v.HuboError);
        invariantes_viaje::CompruebaEntregados(*base_, marcados, v.ClaveViaje());
        EXPECT_EQ(invariantes_viaje::Infracciones(*base_), QStringList());
    }
};

TEST_F(PlanesGrabacion, CadaSentenciaDeLaGrabacionLlegaASusFilasPorUnIndice)
{
    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    Valida("NUMERO", QStringLiteral("50"));
    auto filas = v.ListView1->ListItems();
    ASSERT_GE(filas.Count(), kViaje);
    // Every kind of document the pool offers, then the first of the rest.
    for (long i = 1; i <= kViaje; ++i)
        filas(i * (filas.Count() / kViaje)).setChecked(true);
    ASSERT_NO_FATAL_FAILURE(GrabaCapturando(v));
    ASSERT_GT(capturadas.size(), kViaje * 5);
    EXPECT_EQ(Recorridos(capturadas), QStringList());
}

// The same with invoices whose first line is the kit 5001: each document
// consumes its components, and the lots of each component are read for that
// component alone, through the article's index; with the demo's settings,
// with the stock discharged by the trip and with the stock's accounting
// entries.
struct AjusteKits {
    const char* nombre;
    const char* sentencia;  // run on the grown demo before the window opens
};
void PrintTo(const AjusteKits& a, std::ostream* os) { *os << a.nombre; }

const AjusteKits kAjustesKits[] = {
    {"Demo", ""},
    {"DescargaStockxReparto",
     "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('DescargaStockxReparto', "
     "'DATOS', 'SI', '', 0)"},
    {"AsientosXStock", "UPDATE TA_CONFIGURACION SET VALOR = 'SI' WHERE CLAVE = 'AsientosXStock'"},
};

class PlanesGrabacionConKits : public PlanesGrabacion, public ::testing::WithParamInterface<AjusteKits> {};

TEST_P(PlanesGrabacionConKits, CadaSentenciaDeLaGrabacionLlegaASusFilasPorUnIndice)
{
    if (*GetParam().sentencia)
        base_->ejecuta(QString::fromLatin1(GetParam().sentencia));
    base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTEINSUMOS SET IdArticulo = '5001', Descripcion = 'COMBO MATE' WHERE "
                                  "TC = 'FC' AND Secuencia = 1 AND ISNULL(Nro_Lote, '') = '' AND ISNULL(Nro_Serie, '') = ''"));
    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    Valida("NUMERO", QStringLiteral("50"));
    auto filas = v.ListView1->ListItems();
    long marcadas = 0;
    for (long i = 1; i <= filas.Count() && marcadas < kViaje; ++i) {
        ElementoLista fila = filas(i);
        if (fila.SubItems(1).trimmed() != QLatin1String("FC") || frmReparto::EsFilaParcial(fila, v.ListView1))
            continue;
        fila.setChecked(true);
        ++marcadas;
    }
    ASSERT_EQ(marcadas, kViaje);
    ASSERT_NO_FATAL_FAILURE(GrabaCapturando(v));
    const long kits = base_->valor(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION A WHERE A.TC = 'VJ' AND "
                                                  "A.IDCOMPROBANTE = '%1' AND EXISTS (SELECT 1 FROM V_MV_CPTEINSUMOS I "
                                                  "WHERE I.TC = A.TCO_ORIGEN AND I.IDCOMPROBANTE = A.IDCOMPROBANTE_ORIGEN "
                                                  "AND I.IdArticulo = '5001')")
                                      .arg(v.ClaveViaje()))
                          .toLong();
    EXPECT_GE(kits, kViaje / 2);
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK S JOIN MV_APLICACION A ON A.TC = 'VJ' AND "
                                          "A.IDCOMPROBANTE = '%1' AND S.TC = 'PE' AND S.IdComprobante_Origen = "
                                          "A.IDCOMPROBANTE_ORIGEN")
                              .arg(v.ClaveViaje()))
                  .toLong(),
              2 * kits);
    EXPECT_EQ(Recorridos(capturadas), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Ajustes, PlanesGrabacionConKits, ::testing::ValuesIn(kAjustesKits),
                         [](const auto& c) { return std::string(c.param.nombre); });

} // namespace

namespace {

class ConfiguracionDeLaGrabacion : public PruebaGrabacion {};

// The settings the save needs are read from the store once for the whole
// save, not once per document; after the save the store is read afresh.
TEST_F(ConfiguracionDeLaGrabacion, CadaAjusteSeLeeUnaVezPorGrabacionYDespuesSeReleeDeLaTabla)
{
    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    Valida("NUMERO", QStringLiteral("50"));
    v.CmTodos->click();
    ASSERT_GE(v.ListView1->ListItems().Count(), 3);

    capturadas.clear();
    capturando = true;
    v.GrabarViaje(true);
    capturando = false;
    ASSERT_FALSE(v.HuboError);

    QMap<QString, int> lecturas;
    for (const QString& sql : capturadas)
        if (sql.contains(QLatin1String("TA_CONFIGURACION"), Qt::CaseInsensitive)
            && sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
            ++lecturas[sql.simplified()];
    ASSERT_FALSE(lecturas.isEmpty());
    for (auto it = lecturas.cbegin(); it != lecturas.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    EXPECT_EQ(invariantes_viaje::Infracciones(*base_), QStringList());

    // Nor does the save leave the lookups it keeps per document behind: an
    // article changed after the save is read as it now is.
    EXPECT_FALSE(LecturasRetenidas::Activas());
    base_->ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET Descripcion = 'DESPUES DEL VIAJE' WHERE IdArticulo = '1001'"));
    EXPECT_EQ(cptes::DatosTablaRetenido(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("1001"),
                                        QStringLiteral("Descripcion"), QStringLiteral("IdArticulo"))
                  .toString(),
              QStringLiteral("DESPUES DEL VIAJE"));

    // A setting changed after the save is what the next read gives.
    const QString antes = Cfg(QStringLiteral("DEPOSITODEFAULT"));
    base_->ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'DEPOSITODEFAULT'"));
    base_->ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) "
                                  "VALUES ('DEPOSITODEFAULT', 'DATOS', '   7', '', 0)"));
    EXPECT_EQ(Cfg(QStringLiteral("DEPOSITODEFAULT")), QStringLiteral("   7")) << antes.toStdString();
}

} // namespace
