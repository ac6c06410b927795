// A delivery split over several trips leaves the pending lists once its
// parts add up to the line, counted in the line's decimals: a line of 0.8
// taken as 0.1 + 0.7 has nothing left to deliver, one taken as 0.1 + 0.6
// still has 0.1. The document's line pool (the second list of the trip
// window, "IncluirEntregaParcialEnReparto") and the pending customer orders
// (V_NP_Pendientes) alike.

#include "prueba_ventana.h"

#include "trips/lista_documentos.h"

#include <QTabWidget>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

struct Entrega {
    const char* nombre;
    const char* segunda;    // the second trip's part of each 0.8
    const char* pendiente;  // what each line still has, "" when nothing
};

void PrintTo(const Entrega& e, std::ostream* os) { *os << e.nombre; }

const QString kDocumento = QStringLiteral("000100000410A");
const QString kPedido = QStringLiteral("000100000502X");

class EntregasParcialesExactas : public PruebaVentana, public ::testing::WithParamInterface<Entrega> {
protected:
    // Each line of the demo's invoice 410 (articles 1002 and 2001) and of
    // order 502 (article 1002) is 0.8, delivered by two trips: 0.1, then the
    // case's part.
    void Entregas()
    {
        const QString segunda = QString::fromUtf8(GetParam().segunda);
        base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTEINSUMOS SET Cantidad = 0.8 WHERE TC = 'FC' AND IDCOMPROBANTE = '%1'\n"
                                      "DELETE FROM V_MV_STOCK WHERE TC = 'FC' AND IdComprobante = '%1'")
                           .arg(kDocumento));
        int complemento = 0;
        for (const char* articulo : {"1002", "2001"})
            for (const QString& parte : {QStringLiteral("-0.1"), segunda}) {
                ++complemento;
                base_->ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, IdArticulo, "
                                              "Cantidad, ControladoPor) VALUES ('FC', '%1', %2, 1, '%3', %4, 'VJ 00010000000%2X')")
                                   .arg(kDocumento)
                                   .arg(complemento)
                                   .arg(QLatin1String(articulo), parte));
            }
        base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTEINSUMOS SET Cantidad = 0.8 WHERE TC = 'NP' AND IDCOMPROBANTE = '%1'\n"
                                      "DELETE FROM V_MV_STOCK WHERE Tc_Origen = 'NP' AND IdComprobante_Origen = '%1'")
                           .arg(kPedido));
        for (const QString& parte : {QStringLiteral("-0.1"), segunda})
            base_->ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, IdArticulo, "
                                          "Cantidad, Tc_Origen, IdComprobante_Origen) "
                                          "VALUES ('RM', '000100000999X', %1, 1, '1002', %2, 'NP', '%3')")
                               .arg(++complemento)
                               .arg(parte, kPedido));
    }
};

TEST_P(EntregasParcialesExactas, LaLineaQuedaPendienteSoloSiLeFalta)
{
    const Entrega& e = GetParam();
    const bool pendiente = *e.pendiente != '\0';
    Configura(QStringLiteral("IncluirEntregaParcialEnReparto"), QStringLiteral("SI"));
    Entregas();

    // What each line still has to deliver.
    const QStringList lineas = pendiente ? QStringList{QStringLiteral("1002\t%1").arg(QLatin1String(e.pendiente)),
                                                       QStringLiteral("2001\t%1").arg(QLatin1String(e.pendiente))}
                                         : QStringList{};
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT IdArticulo, pendiente FROM VT_V_MV_Insumos_RepartoPend "
                                          "WHERE TC = 'FC' AND IdComprobante = '%1' ORDER BY IdArticulo")
                               .arg(kDocumento)),
              lineas);
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT idcomprobante FROM V_NP_Pendientes WHERE idcomprobante = '%1'").arg(kPedido)),
              pendiente ? QStringList{kPedido} : QStringList{});

    // The trip window's second list: the invoice only while a line lacks.
    frmReparto& v = Carga();
    v.SSTab1->setTabEnabled(1, true);
    v.SSTab1->setTabVisible(1, true);
    v.SSTab1->setCurrentIndex(1);
    v.CargarCPTE();
    bool listado = false;
    for (long i = 1; i <= v.ListView2->ListItems().Count(); ++i)
        listado = listado || (v.ListView2->ListItems(i).SubItems(1) == QLatin1String("FC") &&
                              v.ListView2->ListItems(i).SubItems(2) == kDocumento);
    EXPECT_EQ(listado, pendiente);
}

INSTANTIATE_TEST_SUITE_P(Tabla, EntregasParcialesExactas,
                         ::testing::Values(Entrega{"EntregadaEnDosViajes", "-0.7", ""},
                                           Entrega{"LeFaltaUnDecimo", "-0.6", "0.1"}),
                         [](const ::testing::TestParamInfo<Entrega>& i) { return std::string(i.param.nombre); });

}  // namespace
