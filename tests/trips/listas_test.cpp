// The document lists of the load guide: the partial-delivery tick rule,
// "Marcar" and "Desmarcar", sorting by a clicked column, the tab clicks, the
// pool search of a free trip number and the salesman list's menu.

#include "prueba_ventana.h"

#include "startup/configuracion_precargada.h"
#include "trips/lista_documentos.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

// Readable texts in the failure messages.
inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

const QString kParciales = QStringLiteral("Este comprobante tiene entregas parciales. Debe seleccionar las parciales.");

// "1" for each ticked row, "0" for each other, in list order.
QString Marcas(ListaDocumentos* lista)
{
    QString marcas;
    for (long i = 1; i <= lista->ListItems().Count(); ++i)
        marcas += lista->ListItems(i).Checked() ? u'1' : u'0';
    return marcas;
}

void PonMarcas(ListaDocumentos* lista, const QString& marcas)
{
    for (long i = 1; i <= lista->ListItems().Count(); ++i)
        lista->ListItems(i).setChecked(marcas.at(i - 1) == u'1');
}

// The operator's tick on a row's box.
void Tilda(ListaDocumentos* lista, long fila, bool marcar)
{
    QAbstractItemModel* modelo = lista->model();
    modelo->setData(modelo->index(int(fila - 1), 0), marcar ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

QStringList Columna(ListaDocumentos* lista, int subitem)
{
    QStringList textos;
    for (long i = 1; i <= lista->ListItems().Count(); ++i)
        textos << lista->ListItems(i).SubItems(subitem);
    return textos;
}

} // namespace

class Listas : public PruebaVentana {
protected:
    void SetUp() override
    {
        PruebaVentana::SetUp();
        gUnidadNegocio = QStringLiteral("   1");
    }

    // A document with two partial deliveries, the same id under another
    // type, and a document of its own.
    void ListaConParciales(frmReparto& v)
    {
        v.Encolumnar(v.ListView1);
        const struct {
            const char *tc, *id, *estado;
        } filas[] = {
            {"FC", "000100000101A", "IMPAGO"},
            {"FC", "  > 000100000101A 1", "IMPAGO | Parcial 1"},
            {"FC", "  > 000100000101A 2", "IMPAGO | Parcial 2"},
            {"RM", "000100000101A", "IMPAGO"},
            {"FC", "000100000102B", "IMPAGO"},
        };
        for (const auto& f : filas) {
            ElementoLista fila = v.ListView1->ListItems().Add();
            fila.setSubItems(1, QLatin1String(f.tc));
            fila.setSubItems(2, QLatin1String(f.id));
            fila.setSubItems(16, QLatin1String(f.estado));
        }
    }
    MensajesGuionados& mensajes_ = MensajesGuionados::instancia();
};

TEST_F(Listas, LaClaveDeUnaFilaEsElIdSinMarcasDeParcial)
{
    frmReparto& v = Carga();
    ListaConParciales(v);
    EXPECT_EQ(Columna(v.ListView1, 2).size(), 5);
    QStringList claves;
    for (long i = 1; i <= 5; ++i)
        claves << frmReparto::IdCpteFila(v.ListView1->ListItems(i));
    EXPECT_EQ(claves, QStringList({"000100000101A", "000100000101A", "000100000101A", "000100000101A", "000100000102B"}));
}

TEST_F(Listas, UnDocumentoConParcialesSoloSeMarcaPorSusParciales)
{
    struct Caso {
        const char* nombre;
        const char* antes;
        long fila;
        bool marcar;
        const char* despues;
        bool aviso;
    };
    const Caso casos[] = {
        {"la fila entera con parciales listadas", "00000", 1, true, "00000", true},
        {"el mismo id con otro tipo es el mismo documento", "00000", 4, true, "00000", true},
        {"una parcial desmarca las filas enteras y deja la otra parcial", "10111", 2, true, "01101", false},
        {"desmarcar una parcial tambien desmarca la fila entera", "10100", 3, false, "00000", false},
        {"un documento sin parciales se marca", "00000", 5, true, "00001", false},
        {"desmarcar una fila entera no toca nada", "10010", 1, false, "00010", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        frmReparto& v = Carga();
        ListaConParciales(v);
        PonMarcas(v.ListView1, QLatin1String(c.antes));
        if (c.aviso)
            mensajes_.responde(vb::vbOK);
        Tilda(v.ListView1, c.fila, c.marcar);
        EXPECT_EQ(Marcas(v.ListView1), QLatin1String(c.despues));
        if (c.aviso) {
            ASSERT_FALSE(mensajes_.mensajes().isEmpty());
            EXPECT_EQ(mensajes_.mensajes().last().texto, kParciales);
            EXPECT_EQ(mensajes_.mensajes().last().estilo, vb::vbInformation);
            EXPECT_EQ(mensajes_.mensajes().last().titulo, QStringLiteral("Aviso"));
        }
        mensajes_.reinicia();
    }
}

TEST_F(Listas, UnNumeroLibreCargaLosPendientesYMarcarLosCuenta)
{
    frmReparto& v = Carga();
    Valida("NUMERO", QStringLiteral("50"));
    const long filas = v.ListView1->ListItems().Count();
    EXPECT_EQ(filas, 39);
    EXPECT_EQ(Marcas(v.ListView1), QString(filas, u'0'));
    EXPECT_TRUE(Campo("BTC")->isEnabled());
    EXPECT_TRUE(v.CmdCargarCptes->isEnabled());

    v.CmTodos->click();
    EXPECT_EQ(Marcas(v.ListView1), QString(filas, u'1'));
    EXPECT_EQ(v.LblCpteSeleccionados->text(), QString::number(filas));

    // On the delivered tab the buttons still mark the pending list.
    v.SSTab1->setCurrentIndex(1);
    v.CmdBorrar->click();
    EXPECT_EQ(Marcas(v.ListView1), QString(filas, u'0'));
    EXPECT_EQ(v.LblCpteSeleccionados->text(), QStringLiteral("0"));
    v.CmTodos->click();
    EXPECT_EQ(Marcas(v.ListView1), QString(filas, u'1'));
    EXPECT_EQ(v.ListView2->ListItems().Count(), 0);
}

TEST_F(Listas, ConLosTitulosDePedidosLosBotonesNoMarcanNada)
{
    frmReparto& v = Carga();
    ListaConParciales(v);
    v.CmTodos->setText(QStringLiteral("Insertar"));
    v.CmdBorrar->setText(QStringLiteral("Quitar"));
    v.CmTodos->click();
    EXPECT_EQ(Marcas(v.ListView1), QStringLiteral("00000"));
    PonMarcas(v.ListView1, QStringLiteral("10001"));
    v.CmdBorrar->click();
    EXPECT_EQ(Marcas(v.ListView1), QStringLiteral("10001"));
}

TEST_F(Listas, UnSegundoClicEnLaColumnaInvierteElOrden)
{
    frmReparto& v = Carga();
    v.CargarCPTE();
    QStringList ids = Columna(v.ListView1, 2);
    std::sort(ids.begin(), ids.end());
    QStringList inversos = ids;
    std::reverse(inversos.begin(), inversos.end());

    emit v.ListView1->header()->sectionClicked(2);  // the id column, sub-item 2
    EXPECT_EQ(v.ListView1->SortKey(), 2);
    EXPECT_TRUE(v.ListView1->Sorted());
    EXPECT_EQ(Columna(v.ListView1, 2), inversos);
    emit v.ListView1->header()->sectionClicked(2);
    EXPECT_EQ(Columna(v.ListView1, 2), ids);
    // Another column reverses the list's order again.
    emit v.ListView1->header()->sectionClicked(3);
    EXPECT_EQ(v.ListView1->SortKey(), 3);
    EXPECT_EQ(v.ListView1->SortOrder(), 1);
}

TEST_F(Listas, LasSolapasRecuentanOApaganLaBusqueda)
{
    frmReparto& v = Carga();
    v.CargarCPTE();
    PonMarcas(v.ListView1, QStringLiteral("11") + QString(int(v.ListView1->ListItems().Count()) - 2, u'0'));
    v.SSTab1->setCurrentIndex(2);
    EXPECT_FALSE(v.CmdCargarCptes->isEnabled());
    v.SSTab1->setCurrentIndex(0);
    EXPECT_FALSE(v.CmdCargarCptes->isEnabled());
    EXPECT_EQ(v.LblCpteSeleccionados->text(), QStringLiteral("2"));
    v.SSTab1->setCurrentIndex(1);
    EXPECT_EQ(v.LblCpteSeleccionados->text(), QStringLiteral("0"));
    v.SSTab1->setCurrentIndex(3);
    EXPECT_TRUE(v.CmdCargarCptes->isEnabled());
}

TEST_F(Listas, ElMenuDeVendedoresSeleccionaYBorraTodos)
{
    frmReparto& v = Carga();
    ASSERT_GT(v.lstVendedores->count(), 1);
    EXPECT_EQ(v.men->title(), QStringLiteral("menu"));
    EXPECT_EQ(v.SelectALL->text(), QStringLiteral("Seleccionar Todos"));
    EXPECT_EQ(v.UnSelectAll->text(), QStringLiteral("Borrar Seleccion"));
    v.lstVendedores->setCurrentRow(1);
    v.SelectALL->trigger();
    EXPECT_EQ(v.lstVendedores->selectedItems().size(), v.lstVendedores->count());
    EXPECT_EQ(v.lstVendedores->currentRow(), 0);
    v.UnSelectAll->trigger();
    EXPECT_TRUE(v.lstVendedores->selectedItems().isEmpty());
}

TEST_F(Listas, ElDobleClicEnUnaZonaBuscaSusPendientes)
{
    frmReparto& v = Carga();
    QListWidgetItem* norte = nullptr;
    for (int i = 0; i < v.LstZonaPendiente->count(); ++i)
        if (v.LstZonaPendiente->item(i)->text().startsWith(QLatin1String("NORTE  (")))
            norte = v.LstZonaPendiente->item(i);
    ASSERT_NE(norte, nullptr);
    v.LstZonaPendiente->setCurrentItem(norte);
    emit v.LstZonaPendiente->itemDoubleClicked(norte);
    EXPECT_EQ(Campo("Zona_Desde")->text(), QStringLiteral("NORTE"));
    const QStringList zonas = Columna(v.ListView1, 9);
    ASSERT_FALSE(zonas.isEmpty());
    EXPECT_EQ(zonas.filter(QStringLiteral("NORTE")).size(), zonas.size());
    EXPECT_TRUE(v.CmdCargarCptes->isEnabled());
}

TEST_F(Listas, UnaMarcaDelOperadorRecuentaLaLista)
{
    frmReparto& v = Carga();
    v.CargarCPTE();
    Tilda(v.ListView1, 1, true);
    Tilda(v.ListView1, 2, true);
    EXPECT_EQ(v.LblCpteSeleccionados->text(), QStringLiteral("2"));
    Tilda(v.ListView1, 1, false);
    EXPECT_EQ(v.LblCpteSeleccionados->text(), QStringLiteral("1"));
}

TEST_F(Listas, EnterEnLosVendedoresLlevaAlBotonDeBusqueda)
{
    frmReparto& v = Carga();
    v.show();
    v.activateWindow();
    v.lstVendedores->setFocus();
    const long antes = v.ListView1->ListItems().Count();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(v.lstVendedores, &enter);
    EXPECT_EQ(v.focusWidget(), v.CmdCargarCptes);
    EXPECT_EQ(v.ListView1->ListItems().Count(), antes);
}
