// The master data a document's load and stock posting keep for themselves
// (article costs among them) are kept for that one document, never for the
// whole save: another workstation that changes an article's cost between two
// documents of the same save has the later document post the new cost.
// Inside one document nothing can change what was read: its reads and writes
// are one transaction, which no other connection writes through.

#include "prueba_ventana.h"

#include "documento_llano.h"
#include "antes_del_cambio.h"
#include "invariantes_viaje.h"
#include "trips/filas_stock_directas.h"
#include "trips/lista_documentos.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using namespace invariantes_viaje;

// The data layer that notes the document whose closing log row the save
// writes first; another workstation (a connection of its own) changes an
// article before the save's next document begins (AntesDelCambio).
class OtraEstacionCambiaCosto : public DB_Dll {
public:
    QString primero;  // the document whose closing row came first

protected:
    void EjecutaEnConexion(const QString& texto, long& registros, ado::Recordset* LRCS) override
    {
        static const QRegularExpression cierre(QStringLiteral("V_MV_CPTEACCIONES.*VALUES \\('([^']*)','([^']*)'.*'Asignado A "),
                                               QRegularExpression::CaseInsensitiveOption
                                                   | QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch m = cierre.match(texto);
        if (m.hasMatch() && primero.isEmpty()) {
            primero = m.captured(1).trimmed() + QLatin1Char(' ') + m.captured(2).trimmed();
        }
        DB_Dll::EjecutaEnConexion(texto, registros, LRCS);
    }
};

class LecturasPorDocumento : public VentanaConOtraEstacion<OtraEstacionCambiaCosto> {
protected:
    frmReparto& Carga()
    {
        ventana_ = std::make_unique<frmReparto>();
        ventana_->Form_Load();
        return *ventana_;
    }

    void Valida(const char* dataField, const QString& texto)
    {
        QLineEdit* campo = ventana_->CampoPorDataField(QLatin1String(dataField));
        campo->setText(texto);
        ventana_->CampoValida(campo);
    }

    struct Documento {
        QString tc, id;
        long fila = 0;
    };

    // Two whole documents of the pool, without stock yet, that sell the same
    // article (both plain when `llanos`): that article's code, empty when the
    // demo has none.
    QString DosConUnArticulo(frmReparto& v, Documento& a, Documento& b, bool llanos = false)
    {
        std::vector<Documento> candidatos;
        auto filas = v.ListView1->ListItems();
        for (long i = 1; i <= filas.Count(); ++i) {
            const ElementoLista fila = filas(i);
            const QString tc = fila.SubItems(1).trimmed();
            const QString id = frmReparto::IdCpteFila(fila);
            if (frmReparto::EsFilaParcial(fila, v.ListView1) || tc.compare(QStringLiteral("NP"), Qt::CaseInsensitive) == 0)
                continue;
            if (base_->valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = '%1' AND IDCOMPROBANTE = '%2'")
                                 .arg(tc, id))
                    .toInt()
                != 0)
                continue;
            if (llanos && !DocumentoLlano(*base_, tc, id))
                continue;
            candidatos.push_back({tc, id, i});
        }
        QString articulo;
        for (std::size_t i = 0; i < candidatos.size() && articulo.isEmpty(); ++i)
            for (std::size_t j = i + 1; j < candidatos.size() && articulo.isEmpty(); ++j) {
                const QString comun = base_->valor(
                    QStringLiteral("SELECT COALESCE(MIN(X.IDARTICULO), '') FROM V_MV_CPTEINSUMOS X JOIN V_MV_CPTEINSUMOS Y ON Y.IDARTICULO = "
                                   "X.IDARTICULO WHERE X.TC = '%1' AND X.IDCOMPROBANTE = '%2' AND X.IDCOMPLEMENTO = 0 AND "
                                   "Y.TC = '%3' AND Y.IDCOMPROBANTE = '%4' AND Y.IDCOMPLEMENTO = 0 AND X.CANTIDAD > 0 AND "
                                   "Y.CANTIDAD > 0")
                        .arg(candidatos[i].tc, candidatos[i].id, candidatos[j].tc, candidatos[j].id))
                                         .toString();
                if (!comun.isEmpty()) {
                    articulo = comun;
                    a = candidatos[i];
                    b = candidatos[j];
                }
            }
        return articulo;
    }
};

TEST_F(LecturasPorDocumento, UnCostoCambiadoEntreDosDocumentosLlegaAlSegundo)
{
    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    Valida("NUMERO", QStringLiteral("50"));

    Documento a, b;
    const QString articulo = DosConUnArticulo(v, a, b);
    ASSERT_FALSE(articulo.isEmpty()) << "the demo has no two waiting documents selling the same article";
    const QString antes = base_->valor(QStringLiteral("SELECT Costo FROM V_MA_ARTICULOS WHERE IdArticulo = '%1'")
                                           .arg(articulo)).toString();
    ASSERT_NE(antes.toDouble(), 0.0);
    // Their lines of it carry no cost, so the posting takes the article's.
    for (const Documento& d : {a, b})
        base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTEINSUMOS SET Costo = 0 WHERE TC = '%1' AND IDCOMPROBANTE = '%2' "
                                      "AND IDARTICULO = '%3'")
                           .arg(d.tc, d.id, articulo));
    auto filas = v.ListView1->ListItems();
    for (long i = 1; i <= filas.Count(); ++i)
        filas(i).setChecked(i == a.fila || i == b.fila);
    v.ObtenerSeleccionados(v.ListView1);
    const auto marcados = Marcados(v);
    ASSERT_EQ(marcados.size(), 2u);

    const QString nuevo = QString::number(antes.toDouble() + 777.5, 'f', 4);
    AntesDelCambio cambio(2, [&] {
        base_->ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET Costo = %1 WHERE IdArticulo = '%2'").arg(nuevo, articulo));
    });
    v.GrabarViaje(true);
    ASSERT_FALSE(v.HuboError);
    ASSERT_FALSE(estacion_->primero.isEmpty());
    ASSERT_TRUE(cambio.entro);

    // The first document posted the cost it read; the second, the one the
    // other workstation wrote before it began.
    auto costos = [&](const Documento& d) {
        std::vector<double> leidos;
        for (const QString& c : base_->filas(QStringLiteral("SELECT DISTINCT Costo FROM V_MV_STOCK WHERE TC = '%1' AND IDCOMPROBANTE = '%2' "
                                           "AND IDARTICULO = '%3'")
                                .arg(d.tc, d.id, articulo)))
            leidos.push_back(c.toDouble());
        return leidos;
    };
    const bool aPrimero = estacion_->primero == a.tc + QLatin1Char(' ') + a.id;
    const Documento& primero = aPrimero ? a : b;
    const Documento& segundo = aPrimero ? b : a;
    EXPECT_EQ(costos(primero), std::vector<double>{antes.toDouble()});
    EXPECT_EQ(costos(segundo), std::vector<double>{nuevo.toDouble()});
    CompruebaEntregados(*base_, marcados, v.ClaveViaje());
    EXPECT_EQ(Infracciones(*base_), QStringList());
}

// An article another workstation sets to ask for serial numbers between two
// documents: the later one is no longer plain, so its stock rows go through
// the engine's load, which reads the article again.
TEST_F(LecturasPorDocumento, UnArticuloQuePasaAPedirSeriesEntreDosDocumentosLlevaAlSegundoPorLasGrillas)
{
    std::map<QString, filas_stock::Via> vias;
    const filas_stock::Testigo anterior = filas_stock::fijaTestigo(
        [&](const QString& tc, const QString& id, filas_stock::Via via, const QString&, const std::function<QString()>&) {
            vias[tc + QLatin1Char(' ') + id] = via;
        });
    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    Valida("NUMERO", QStringLiteral("50"));
    Documento a, b;
    const QString articulo = DosConUnArticulo(v, a, b, true);
    ASSERT_FALSE(articulo.isEmpty()) << "the demo has no two plain waiting documents selling the same article";
    auto filas = v.ListView1->ListItems();
    for (long i = 1; i <= filas.Count(); ++i)
        filas(i).setChecked(i == a.fila || i == b.fila);
    v.ObtenerSeleccionados(v.ListView1);
    ASSERT_EQ(Marcados(v).size(), 2u);
    AntesDelCambio cambio(2, [&] {
        base_->ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET UsaSerie = 1 WHERE IdArticulo = '%1'").arg(articulo));
    });
    v.GrabarViaje(true);
    filas_stock::fijaTestigo(anterior);
    ASSERT_FALSE(v.HuboError);
    ASSERT_FALSE(estacion_->primero.isEmpty());
    ASSERT_TRUE(cambio.entro);
    const bool aPrimero = estacion_->primero == a.tc + QLatin1Char(' ') + a.id;
    const Documento& primero = aPrimero ? a : b;
    const Documento& segundo = aPrimero ? b : a;
    EXPECT_EQ(vias[primero.tc + QLatin1Char(' ') + primero.id], filas_stock::Via::Directa);
    EXPECT_EQ(vias[segundo.tc + QLatin1Char(' ') + segundo.id], filas_stock::Via::Grillas);
    EXPECT_EQ(Infracciones(*base_), QStringList());
}

} // namespace
