#include "prueba_ventana.h"

#include "trips/cifras_carga.h"
#include "trips/lista_documentos.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <set>

// Readable texts in the failure messages.
inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

QString Clave(ListaDocumentos* lista, long i)
{
    return lista->ListItems(i).SubItems(1) + QLatin1Char(' ') + lista->ListItems(i).SubItems(2);
}

// The counters the operator reads under the lists.
QStringList Contadores(frmReparto& v)
{
    return {v.LblCpteSeleccionados->text(), v.LblBultosSeleccionados->text(), v.LblKilosSeleccionados->text(),
            v.LblM3Seleccionados->text(), v.lbltotalimporte->text()};
}

} // namespace

class MarcarTodos : public PruebaVentana {
protected:
    // The counters of a set of documents ("TC id") summed straight from the
    // stored headers.
    QStringList Esperados(const std::set<QString>& documentos)
    {
        if (documentos.empty())
            return {QStringLiteral("0"), QStringLiteral("0"), TextoKilos(QStringLiteral("0")),
                    TextoMetros(QStringLiteral("0")), TextoImporte(QStringLiteral("0"))};
        QStringList claves;
        for (const QString& d : documentos)
            claves << QLatin1Char('\'') + d + QLatin1Char('\'');
        const QStringList fila =
            base_->filas(QStringLiteral("SELECT COUNT(*), SUM(BL), SUM(KG), SUM(M3), SUM(IMPORTE) FROM V_MV_CPTE "
                                        "WHERE IDCOMPLEMENTO = 0 AND TC + ' ' + IDCOMPROBANTE IN (%1)")
                             .arg(claves.join(QLatin1Char(','))))
                .value(0)
                .split(QLatin1Char('\t'));
        return {fila.value(0), QString::number(fila.value(1).toDouble()), TextoKilos(fila.value(2)),
                TextoMetros(fila.value(3)), TextoImporte(fila.value(4))};
    }

    // The operator's click on a row's tick box.
    static void Clic(ListaDocumentos* lista, long i, bool marcar)
    {
        const QModelIndex celda = lista->model()->index(int(i - 1), 0);
        ASSERT_TRUE(lista->model()->setData(celda, marcar ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
    }

    // Every row's tick as the routines read it and as the view shows it.
    static std::set<QString> Marcadas(ListaDocumentos* lista)
    {
        std::set<QString> marcadas;
        for (long i = 1; i <= lista->ListItems().Count(); ++i) {
            const bool marcada = lista->ListItems(i).Checked();
            EXPECT_EQ(lista->model()->index(int(i - 1), 0).data(Qt::CheckStateRole).toInt(),
                      marcada ? Qt::Checked : Qt::Unchecked)
                << i;
            if (marcada)
                marcadas.insert(Clave(lista, i));
        }
        return marcadas;
    }
};

TEST_F(MarcarTodos, MarcarTodasYLuegoQuitarAlgunasCuentaLoQueDiceLaBase)
{
    frmReparto& v = Carga();
    v.CargarCPTE();
    ListaDocumentos* lista = v.ListView1;
    const long n = lista->ListItems().Count();
    ASSERT_EQ(n, 39);
    std::set<QString> todas;
    for (long i = 1; i <= n; ++i)
        todas.insert(Clave(lista, i));

    // Some ticked by the operator first: ticking all leaves them ticked.
    for (long i : {2L, 7L, 30L})
        Clic(lista, i, true);
    QSignalSpy avisos(lista, &ListaDocumentos::ItemCheck);
    QSignalSpy cambios(lista->model(), &QAbstractItemModel::dataChanged);
    v.MarcarTodos();
    EXPECT_EQ(avisos.count(), 0);
    EXPECT_EQ(cambios.count(), 1);
    EXPECT_EQ(Marcadas(lista), todas);

    v.ObtenerSeleccionados(lista);
    EXPECT_EQ(Contadores(v), Esperados(todas));
    EXPECT_EQ(Contadores(v), (QStringList{QStringLiteral("39"), QStringLiteral("426"), QStringLiteral("4.796,50"),
                                          QStringLiteral("19,985"), TextoImporte(QStringLiteral("1077471"))}));

    // Then the operator takes some out: each click recounts.
    std::set<QString> quedan = todas;
    for (long i : {1L, 5L, 9L, 39L}) {
        Clic(lista, i, false);
        quedan.erase(Clave(lista, i));
        EXPECT_EQ(Contadores(v), Esperados(quedan)) << i;
    }
    EXPECT_EQ(Marcadas(lista), quedan);

    // Ticking all again brings back exactly those; unticking all leaves none.
    cambios.clear();
    v.MarcarTodos();
    EXPECT_EQ(cambios.count(), 1);
    EXPECT_EQ(Marcadas(lista), todas);
    v.DesmarcarTodos();
    EXPECT_EQ(Marcadas(lista), std::set<QString>{});
    v.ObtenerSeleccionados(lista);
    EXPECT_EQ(Contadores(v), Esperados({}));
    // Nothing to change: the view hears nothing.
    cambios.clear();
    v.DesmarcarTodos();
    EXPECT_EQ(cambios.count(), 0);
    // Only the operator's four clicks raised the tick event.
    EXPECT_EQ(avisos.count(), 4);
}

TEST(ListaMarcarTodas, TambienLasFilasQueEsperanElFinDeUnaCarga)
{
    ListaDocumentos lista;
    lista.ColumnHeaders().Add(QString(), 300);
    lista.ColumnHeaders().Add(QStringLiteral("TC  "), 900);
    lista.setCheckBoxes(true);
    lista.ListItems().Add(QStringLiteral("a"));
    lista.IniciaCarga();
    lista.ListItems().Add(QStringList{QStringLiteral("b")}, {}, false);
    lista.ListItems().Add(QStringList{QStringLiteral("c")}, {}, true);
    lista.MarcaTodas(true);
    lista.TerminaCarga();
    ASSERT_EQ(lista.ListItems().Count(), 3);
    for (long i = 1; i <= 3; ++i) {
        EXPECT_TRUE(lista.ListItems(i).Checked()) << i;
        EXPECT_EQ(lista.model()->index(int(i - 1), 0).data(Qt::CheckStateRole).toInt(), Qt::Checked) << i;
    }
    lista.MarcaTodas(false);
    for (long i = 1; i <= 3; ++i)
        EXPECT_FALSE(lista.ListItems(i).Checked()) << i;
}
