// A document of plain lines has its stock rows made straight from its lines
// instead of through the grid engine's load: the text the save runs must be
// the engine's, byte for byte. Every document a save posts is watched: one
// built directly is built again through the engine and compared; one that
// the lines, articles or settings make need a rarer rule must go through the
// engine. Which documents are plain is worked out here from the database,
// not by the code under test.

#include "prueba_ventana.h"

#include "common/existe_articulo.h"
#include "startup/configuracion_precargada.h"
#include "crece_demo.h"
#include "documento_llano.h"
#include "data/estado_inicio.h"
#include "invariantes_viaje.h"
#include "platform/sql/traductor.h"
#include "trips/filas_stock_directas.h"
#include "trips/lista_documentos.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using filas_stock::Via;
using namespace invariantes_viaje;

// What the save built for one document.
struct Visto {
    Via via = Via::Grillas;
    QString texto;
    QString porGrillas;  // built again through the engine (direct ones only)
};

class FilasStockDirectas : public PruebaGrabacion {
protected:
    void SetUp() override
    {
        PruebaGrabacion::SetUp();
        anterior_ = filas_stock::fijaTestigo([this](const QString& tc, const QString& id, Via via, const QString& texto,
                                                    const std::function<QString()>& porGrillas) {
            Visto& v = vistos_[tc + QLatin1Char(' ') + id];
            v.via = via;
            v.texto = texto;
            v.porGrillas = via == Via::Directa ? porGrillas() : texto;
        });
    }
    void TearDown() override
    {
        filas_stock::fijaTestigo(anterior_);
        PruebaGrabacion::TearDown();
    }

    // A setting of group DATOS in place of the demo's own, if it has one.
    void Fija(const QString& clave, const QString& valor)
    {
        base_->ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE UPPER(CLAVE) = UPPER('%1')").arg(clave));
        Configura(clave, valor);
    }

    void Crece(int documentos) { crece_demo::CreceArchivo(base_->ruta(), documentos); }

    int Cuenta(const QString& sql) { return base_->filas(sql).value(0).toInt(); }

    bool Llano(const QString& tc, const QString& id) { return DocumentoLlano(*base_, tc, id); }

    // Saves a trip with the pool rows `marca` ticks.
    void Graba(frmReparto& v, const std::function<bool(const ElementoLista&, long, long)>& marca)
    {
        v.UtilDex1_click(QStringLiteral("NUEVO"));
        Valida("NUMERO", QStringLiteral("50"));
        auto filas = v.ListView1->ListItems();
        for (long i = 1; i <= filas.Count(); ++i)
            filas(i).setChecked(marca(filas(i), i, filas.Count()));
        v.ObtenerSeleccionados(v.ListView1);
        marcados_ = Marcados(v);
        v.GrabarViaje(true);
        EXPECT_FALSE(v.HuboError);
    }

    // Every document the save posted: built directly when plain and only
    // then, and the direct text the engine's to the byte. Returns how many
    // were built directly.
    int ComparaVistos()
    {
        int directas = 0;
        for (const auto& [documento, visto] : vistos_) {
            SCOPED_TRACE(documento.toStdString());
            const QString tc = documento.section(QLatin1Char(' '), 0, 0);
            const QString id = documento.section(QLatin1Char(' '), 1, 1);
            EXPECT_EQ(visto.via, Llano(tc, id) ? Via::Directa : Via::Grillas);
            if (visto.via != Via::Directa)
                continue;
            ++directas;
            EXPECT_FALSE(visto.texto.trimmed().isEmpty());
            EXPECT_EQ(visto.texto, visto.porGrillas);
        }
        return directas;
    }

    std::map<QString, Visto> vistos_;
    std::vector<Marcado> marcados_;

private:
    filas_stock::Testigo anterior_;
};

TEST_F(FilasStockDirectas, CadaDocumentoDelDemoIgualQuePorLasGrillas)
{
    frmReparto& v = Carga();
    Graba(v, [](const ElementoLista&, long, long) { return true; });
    const int directas = ComparaVistos();
    EXPECT_GE(directas, 5);
    EXPECT_LT(directas, int(vistos_.size()));
    CompruebaEntregados(*base_, marcados_, v.ClaveViaje());
    EXPECT_EQ(Infracciones(*base_), QStringList());
}

TEST_F(FilasStockDirectas, UnDemoCrecidoIgualQuePorLasGrillas)
{
    Crece(1500);
    frmReparto& v = Carga();
    Graba(v, [](const ElementoLista&, long i, long n) { return i % (n / 80) == 0; });
    const int directas = ComparaVistos();
    EXPECT_GE(directas, 20);
    CompruebaEntregados(*base_, marcados_, v.ClaveViaje());
    EXPECT_EQ(Infracciones(*base_), QStringList());
}

// The demo's lines are alike; these give its waiting documents lines of
// every kind the direct rows take: units with and without a base unit,
// quantities with decimals and in units that convert to packages, kilograms
// and cubic metres, amounts with VAT for a customer of condition 1, rates of
// zero and none, exempt lines, an article exempt by law for a customer of
// condition 3, no cost (the article's then), texts with apostrophes and
// longer than the description the rows take, and articles repeated in a document.
TEST_F(FilasStockDirectas, LineasVariadasIgualQuePorLasGrillas)
{
    base_->ejecuta(QStringLiteral(
        "UPDATE V_MV_CPTEINSUMOS SET "
        "IdUnidad = CASE ID % 4 WHEN 0 THEN 'UN' WHEN 1 THEN 'BU' WHEN 2 THEN 'CJ' ELSE NULL END, "
        "IdUnidadBase = CASE WHEN ID % 4 = 0 THEN 'un' WHEN ID % 8 = 1 THEN 'BU' ELSE NULL END, "
        "Cantidad = Cantidad + (ID % 4) * 0.25 + (ID % 2) * 0.0001, "
        "CantidadUd = CASE WHEN ID % 3 = 0 THEN NULL ELSE Cantidad * 2 END, "
        "Importe = 100 + (ID % 7) * 13.37, "
        "Importe_S_IVA = CASE WHEN ID % 2 = 0 THEN 100 + (ID % 7) * 13.37 ELSE 82.6446 + (ID % 7) * 11.05 END, "
        "Costo = CASE WHEN ID % 5 = 0 THEN 0 WHEN ID % 5 = 1 THEN NULL ELSE 55.5 + (ID % 3) END, "
        "Impuestos = (ID % 3) * 1.5, iTc = (ID % 2) * 0.75, PorcDto = (ID % 4) * 2.5, "
        "AlicIVA = CASE ID % 4 WHEN 0 THEN 0 WHEN 1 THEN 10.5 WHEN 2 THEN 21 ELSE NULL END, "
        "Exento = CASE WHEN ID % 6 = 5 THEN 1 WHEN ID % 6 = 4 THEN NULL ELSE 0 END, "
        "ControladoPor = CASE WHEN ID % 4 = 1 THEN 'REF O''K' WHEN ID % 4 = 2 THEN '  ' ELSE NULL END, "
        "IdOrigen = CASE WHEN ID % 5 = 2 THEN ' 12' ELSE NULL END, "
        "Cant_BL = ID % 3, CANT_KG = (ID % 5) * 1.5, CANT_M3 = (ID % 2) * 0.5, "
        "Descripcion = CASE WHEN ID % 3 = 2 THEN 'DESCRIPCION CON '' APOSTROFO Y MAS LARGA' "
        "ELSE Descripcion END "
        // Lines split over lots keep the quantities their lots add up to.
        "WHERE IDCOMPLEMENTO = 0 AND LTRIM(ISNULL(Nro_Lote, '')) = '' AND LTRIM(ISNULL(Nro_Serie, '')) = '' AND "
        "IdArticulo NOT IN (SELECT IdArticulo FROM V_MA_ARTICULOS WHERE ISNULL(UsaLote, 0) <> 0 OR "
        "ISNULL(UsaSerie, 0) <> 0 OR ISNULL(UsaTalle, 0) <> 0)"));
    // A second line of an article already on the document.
    base_->ejecuta(QStringLiteral(
        "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, Descripcion, IdUnidad, Cantidad, "
        "Importe, Importe_S_IVA, Costo, AlicIVA) SELECT TC, IDCOMPROBANTE, 0, IdArticulo, 'OTRA VEZ', IdUnidad, 3.5, "
        "10, 10, 5, 21 FROM V_MV_CPTEINSUMOS WHERE IDCOMPLEMENTO = 0 AND ID IN (SELECT MIN(ID) FROM "
        "V_MV_CPTEINSUMOS WHERE IDCOMPLEMENTO = 0 GROUP BY TC, IDCOMPROBANTE)"));
    base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET CONDICIONIVA = CASE WHEN NUMERO LIKE '%1' THEN '1' WHEN NUMERO "
                                  "LIKE '%3' THEN '3' ELSE CONDICIONIVA END WHERE IDREPARTO = -1"));
    base_->ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET PROCEDENCIA = 'EXENTO LEY' WHERE IdArticulo = '1002'"));
    base_->ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET Costo = 77.25 WHERE IdArticulo = '2001'"));
    Fija(QStringLiteral("LenDescripcion"), QStringLiteral("20"));
    const QString bultos = gUnidadBL, kilos = gUnidadKG, metros = gUnidadM3;
    gUnidadBL = QStringLiteral("BU");
    gUnidadKG = QStringLiteral("KG");
    gUnidadM3 = QStringLiteral("M3");
    frmReparto& v = Carga();
    Graba(v, [](const ElementoLista&, long, long) { return true; });
    gUnidadBL = bultos;
    gUnidadKG = kilos;
    gUnidadM3 = metros;
    EXPECT_GE(ComparaVistos(), 10);
}

// With the engine forced, no document is built directly.
TEST_F(FilasStockDirectas, SoloGrillasLasUsaParaTodos)
{
    const bool antes = filas_stock::fijaSoloGrillas(true);
    frmReparto& v = Carga();
    Graba(v, [](const ElementoLista&, long, long) { return true; });
    filas_stock::fijaSoloGrillas(antes);
    ASSERT_FALSE(vistos_.empty());
    for (const auto& [documento, visto] : vistos_)
        EXPECT_EQ(visto.via, Via::Grillas) << documento.toStdString();
}

// One condition that sends a plain document of the demo to the engine:
// statements run on the database before the window loads (%1 the type, %2
// the document, %3 the article of its first line), a setting, or a setting
// the program keeps from its start (on for the save).
struct Caso {
    const char* nombre;
    std::vector<const char*> sentencias;
    const char* clave = nullptr;
    const char* valor = nullptr;
    bool* deInicio = nullptr;
    Via via = Via::Grillas;
};

const Caso kCasos[] = {
    {"SinCambios", {}, nullptr, nullptr, nullptr, Via::Directa},
    {"LoteEnUnaLinea", {"UPDATE V_MV_CPTEINSUMOS SET Nro_Lote = 'L1' WHERE TC = '%1' AND IDCOMPROBANTE = '%2' AND "
                        "ID = (SELECT MIN(ID) FROM V_MV_CPTEINSUMOS WHERE TC = '%1' AND IDCOMPROBANTE = '%2')"}},
    {"SerieEnUnaLinea", {"UPDATE V_MV_CPTEINSUMOS SET Nro_Serie = 'S1' WHERE TC = '%1' AND IDCOMPROBANTE = '%2' AND "
                         "ID = (SELECT MIN(ID) FROM V_MV_CPTEINSUMOS WHERE TC = '%1' AND IDCOMPROBANTE = '%2')"}},
    {"UnidadConEquivalencia", {"UPDATE V_MV_CPTEINSUMOS SET IdUnidadBase = 'ZZ', CantidadUd = Cantidad * 2 WHERE "
                               "TC = '%1' AND IDCOMPROBANTE = '%2'"}},
    {"LineaNegativa", {"UPDATE V_MV_CPTEINSUMOS SET Cantidad = -1 WHERE TC = '%1' AND IDCOMPROBANTE = '%2' AND "
                       "ID = (SELECT MAX(ID) FROM V_MV_CPTEINSUMOS WHERE TC = '%1' AND IDCOMPROBANTE = '%2')"}},
    {"ArticuloConSeries", {"UPDATE V_MA_ARTICULOS SET UsaSerie = 1 WHERE IdArticulo = '%3'"}},
    {"ArticuloConLotes", {"UPDATE V_MA_ARTICULOS SET UsaLote = 1 WHERE IdArticulo = '%3'"}},
    {"ArticuloConTalles", {"UPDATE V_MA_ARTICULOS SET UsaTalle = 1 WHERE IdArticulo = '%3'"}},
    {"ArticuloConEquivalencias", {"UPDATE V_MA_ARTICULOS SET PIDEEQUIVALENCIA = 1 WHERE IdArticulo = '%3'"}},
    {"ArticuloPesable", {"UPDATE V_MA_ARTICULOS SET pesable = 1 WHERE IdArticulo = '%3'"}},
    {"ArticuloConComponentes",
     {"INSERT INTO V_MA_INSUMOS (IDARTICULO, IdArticuloInsumo, IdUnidadInsumo, Cantidad) VALUES ('%3', 'COMP1', "
      "'UN', 2)"}},
    {"ArticuloInexistente", {"UPDATE V_MV_CPTEINSUMOS SET IdArticulo = 'NO EXISTE' WHERE TC = '%1' AND "
                             "IDCOMPROBANTE = '%2' AND ID = (SELECT MIN(ID) FROM V_MV_CPTEINSUMOS WHERE TC = '%1' AND "
                             "IDCOMPROBANTE = '%2')"}},
    {"ArticuloDeOtraUnidadDeNegocio", {"UPDATE V_MA_ARTICULOS SET idTipo = '  99' WHERE IdArticulo = '%3'"}, nullptr,
     nullptr, &gRazonSocialPorUneg},
    {"LimiteDeLineasImpreso", {"INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CANTLINEAS) VALUES ('', '', 1)"}},
    {"OrdenaPorCodigo", {}, "OrdenaPorCodigo", "SI"},
    {"PreciosFinales", {}, "PreciosFinales", "SI"},
    {"ConfirmaUDEquiv", {}, "ConfirmaUDEquiv", "SI"},
    {"AsientosXStock", {}, "AsientosXStock", "SI"},
    {"Maderera", {}, nullptr, nullptr, &gMaderera},
    {"PideDepositoEnCptes", {}, "PideDepositoEnCptes", "SI"},
    {"PideBultosAPP", {}, "PideBultosAPP", "SI"},
    {"LoteAutomatico", {}, "AsignacionAutomaticaDeLoteING", "SI"},
};

class CondicionesDirectas : public FilasStockDirectas, public ::testing::WithParamInterface<Caso> {};

TEST_P(CondicionesDirectas, LlevaAlDocumentoPorLasGrillas)
{
    const Caso& caso = GetParam();
    // The demo's first plain invoice waiting with no stock of its own.
    QString tc;
    QString id;
    for (const QString& fila : base_->filas(QStringLiteral(
             "SELECT C.TC, C.IDCOMPROBANTE FROM V_MV_CPTE C WHERE C.IDREPARTO = -1 AND C.IDCOMPLEMENTO = 0 AND "
             "ISNULL(C.ANULADA, 0) = 0 AND C.TC = 'FC' AND NOT EXISTS (SELECT 1 FROM V_MV_STOCK S WHERE S.TC = C.TC AND "
             "S.IdComprobante = C.IDCOMPROBANTE) AND NOT EXISTS (SELECT 1 FROM V_MV_CPTE O WHERE O.TC = C.TC AND "
             "O.IDCOMPROBANTE = C.IDCOMPROBANTE AND O.IDCOMPLEMENTO <> 0) ORDER BY C.IDCOMPROBANTE"))) {
        const QStringList c = fila.split(QLatin1Char('\t'));
        if (Llano(c[0].trimmed(), c[1].trimmed())) {
            tc = c[0].trimmed();
            id = c[1].trimmed();
            break;
        }
    }
    ASSERT_FALSE(id.isEmpty());
    const QString articulo =
        base_->filas(QStringLiteral("SELECT IdArticulo FROM V_MV_CPTEINSUMOS WHERE TC = '%1' AND IDCOMPROBANTE = '%2' "
                                    "ORDER BY ID")
                         .arg(tc, id))
            .value(0)
            .trimmed();
    ASSERT_FALSE(articulo.isEmpty());
    for (const char* sentencia : caso.sentencias)
        base_->ejecuta(QString::fromLatin1(sentencia)
                           .replace(QLatin1String("%1"), tc)
                           .replace(QLatin1String("%2"), id)
                           .replace(QLatin1String("%3"), articulo));
    if (caso.clave)
        Fija(QLatin1String(caso.clave), QLatin1String(caso.valor));
    // A business unit of its own is checked only by the sales programs.
    const ProgramasArticulo programas = ProgramasExisteArticulo();
    ProgramasExisteArticulo().ventas = {NombrePrograma()};
    frmReparto& v = Carga();
    const bool antes = caso.deInicio && *caso.deInicio;
    if (caso.deInicio)
        *caso.deInicio = true;
    Graba(v, [&](const ElementoLista& fila, long, long) {
        return fila.SubItems(1).trimmed() == tc && frmReparto::IdCpteFila(fila) == id;
    });
    if (caso.deInicio)
        *caso.deInicio = antes;
    ProgramasExisteArticulo() = programas;
    ASSERT_EQ(marcados_.size(), 1u);
    const auto visto = vistos_.find(tc + QLatin1Char(' ') + id);
    ASSERT_NE(visto, vistos_.end());
    EXPECT_EQ(visto->second.via, caso.via);
    EXPECT_EQ(visto->second.texto, visto->second.porGrillas);
}

INSTANTIATE_TEST_SUITE_P(Casos, CondicionesDirectas, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& prueba) { return std::string(prueba.param.nombre); });

} // namespace
