#include "common/estado_formulario.h"

#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "support/base_prueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A small window: a text box, a check box, a list and a combo box.
struct Ventana {
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    QLineEdit* texto = nullptr;
    QCheckBox* check = nullptr;
    QListWidget* lista = nullptr;
    QComboBox* combo = nullptr;

    explicit Ventana(const QString& nombre = QStringLiteral("FrmPrueba"))
    {
        form->setObjectName(nombre);
        auto* capa = new QVBoxLayout(form.get());
        texto = Agrega<QLineEdit>(capa, "TxtNombre");
        texto->setProperty("DataField", QStringLiteral("Nombre"));
        check = Agrega<QCheckBox>(capa, "ChkOrdenDP");
        check->setProperty("DataField", QStringLiteral("Orden"));
        lista = Agrega<QListWidget>(capa, "LstDepositos");
        lista->setSelectionMode(QAbstractItemView::MultiSelection);
        lista->addItems({QStringLiteral("Central"), QStringLiteral("Norte"), QStringLiteral("Sur")});
        combo = Agrega<QComboBox>(capa, "CboOrden");
        combo->addItems({"A", "B", "C", "D", "E"});
        form->move(20, 30);
        form->resize(400, 300);
    }
    template <typename W>
    W* Agrega(QVBoxLayout* capa, const char* nombre)
    {
        auto* w = new W(form.get());
        w->setObjectName(QString::fromLatin1(nombre));
        capa->addWidget(w);
        return w;
    }
};

class EstadoFormularioPrueba : public ::testing::Test {
protected:
    void SetUp() override
    {
        base_ = std::make_unique<BasePrueba>(BasePrueba::Datos::Demo, QStringLiteral("FORMS"));
        gDB.Instala(std::make_unique<DB_Dll>());
        gDB->gServidor = QStringLiteral("SQLITE");
        gDB->gDBName = gDB->gUsuario = gDB->gUserPassWord = base_->nombre();
        gDB->OpenServerADODB(false, 3, {}, false, true);
        ASSERT_TRUE(gDB->gOpenFlag);
        gDB->gEsAdmin = true;
        gUsuarioLogeado = QStringLiteral("OPERADOR");
    }
    void TearDown() override
    {
        gDB.Libera();
        base_.reset();
        RestableceEstadoInicio();
    }
    // The rows of the table, in the order they were written.
    QStringList Filas(const QString& columnas = QStringLiteral("FORMULARIO, USUARIO, TIPOOBJETO, NOMBRE, PROPIEDAD, DATAFIELD, VALOR"),
                      const QString& condicion = QStringLiteral("1=1"))
    {
        return base_->filas(QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM TA_CONFIG_FORM WHERE ")
                            + condicion + QStringLiteral(" ORDER BY id"));
    }

    std::unique_ptr<BasePrueba> base_;
};

TEST_F(EstadoFormularioPrueba, LaVentanaVuelveComoSeLaDejo)
{
    {
        Ventana v;
        v.texto->setText(QStringLiteral("  D'Angelo "));
        v.check->setChecked(true);
        v.lista->item(1)->setSelected(true);
        v.combo->setCurrentIndex(3);
        v.form->move(120, 90);
        v.form->resize(520, 410);
        GrabaUltimosValoresDB(*v.form, {}, {}, true);
        v.form->close();
    }
    EXPECT_EQ(Filas(), QStringList({
        "FrmPrueba\tOPERADOR\tTextBox\tTxtNombre\tText\tNombre\t  D'Angelo ",
        "FrmPrueba\tOPERADOR\tCheckBox\tChkOrdenDP\tValue\tOrden\t1",
        "FrmPrueba\tOPERADOR\tListBox\tLstDepositos\tList\t\tCentral",
        "FrmPrueba\tOPERADOR\tListBox\tLstDepositos\tSelected\t\tFalse",
        "FrmPrueba\tOPERADOR\tListBox\tLstDepositos\tList\t\tNorte",
        "FrmPrueba\tOPERADOR\tListBox\tLstDepositos\tSelected\t\tTrue",
        "FrmPrueba\tOPERADOR\tListBox\tLstDepositos\tList\t\tSur",
        "FrmPrueba\tOPERADOR\tListBox\tLstDepositos\tSelected\t\tFalse",
        "FrmPrueba\tOPERADOR\tComboBox\tCboOrden\tListIndex\t\t3",
        "FrmPrueba\tOPERADOR\tFrmPrueba\tFrmPrueba\tTop\t\t1350",
        "FrmPrueba\tOPERADOR\tFrmPrueba\tFrmPrueba\tLeft\t\t1800",
        "FrmPrueba\tOPERADOR\tFrmPrueba\tFrmPrueba\tWidth\t\t7800",
        "FrmPrueba\tOPERADOR\tFrmPrueba\tFrmPrueba\tHeight\t\t6150",
    }));

    Ventana otra;
    RecuperaUltimosValoresDB(*otra.form);
    EXPECT_EQ(otra.texto->text(), QStringLiteral("D'Angelo"));
    EXPECT_TRUE(otra.check->isChecked());
    EXPECT_EQ(otra.combo->currentIndex(), 3);
    EXPECT_EQ(otra.form->pos(), QPoint(120, 90));
    EXPECT_EQ(otra.form->size(), QSize(520, 410));
    // The list is saved for the suite's other programs, never restored.
    EXPECT_EQ(otra.lista->selectedItems().size(), 0);

    // Saving again replaces the user's rows; another user's state stays apart.
    GrabaUltimosValoresDB(*otra.form);
    EXPECT_EQ(Filas(QStringLiteral("count(*)")), QStringList({"7"}));
    gUsuarioLogeado = QStringLiteral("ADMIN");
    Ventana deAdmin;
    RecuperaUltimosValoresDB(*deAdmin.form);
    EXPECT_EQ(deAdmin.texto->text(), QString());
    EXPECT_EQ(deAdmin.combo->currentIndex(), 0);
}

TEST_F(EstadoFormularioPrueba, ClavesDeCadaControl)
{
    QWidget form;
    form.setObjectName(QStringLiteral("FrmClaves"));
    struct Texto {
        const char* nombre;
        int indice; // -1: not in an array
        const char* campo;
    };
    const Texto textos[] = {
        {"Txtfields", 0, "Codigo"}, {"Txtfields", 0, "cuenta"}, {"Txtfields", 0, "IDArticulo"},
        {"Txtfields", 0, "Descripcion"}, {"Txtfields", 1, "Codigo"}, {"TxtOtro", -1, "Codigo"},
    };
    for (const Texto& t : textos) {
        auto* w = new QLineEdit(QString::fromLatin1(t.campo), &form);
        w->setObjectName(QString::fromLatin1(t.nombre));
        w->setProperty("DataField", QString::fromLatin1(t.campo));
        if (t.indice >= 0)
            w->setProperty("Index", t.indice);
    }
    auto* check = new QCheckBox(&form);
    check->setObjectName(QStringLiteral("ChkOpcion"));
    check->setProperty("Index", 2);
    check->setProperty("DataField", QStringLiteral("Ignorado"));
    check->setCheckState(Qt::Unchecked);
    auto* radio = new QRadioButton(&form);
    radio->setObjectName(QStringLiteral("OptTodos"));
    radio->setChecked(true);

    GrabaUltimosValoresDB(form, QStringLiteral("Ctas"));
    EXPECT_EQ(Filas(QStringLiteral("FORMULARIO, TIPOOBJETO, NOMBRE, PROPIEDAD, DATAFIELD, VALOR")), QStringList({
        "FrmClavesCtas\tTextBox\tTxtfields\tText\tDescripcion\tDescripcion",
        "FrmClavesCtas\tTextBox\tTxtfields\tText\tCodigo\tCodigo",
        "FrmClavesCtas\tTextBox\tTxtOtro\tText\tCodigo\tCodigo",
        "FrmClavesCtas\tCheckBox\tChkOpcion\tValue\t2\t0",
        "FrmClavesCtas\tOptionButton\tOptTodos\tValue\tOptTodos\tTrue",
    }));
}

TEST_F(EstadoFormularioPrueba, EstadoCompartidoYSinPosicion)
{
    Ventana v;
    v.texto->setText(QStringLiteral("compartido"));
    GrabaUltimosValoresDB(*v.form, QStringLiteral("@Lista"));
    EXPECT_EQ(Filas(QStringLiteral("FORMULARIO, USUARIO, PROPIEDAD")), QStringList({
        "FrmPrueba@Lista\t\tText", "FrmPrueba@Lista\t\tValue", "FrmPrueba@Lista\t\tListIndex",
    }));

    gUsuarioLogeado = QStringLiteral("ADMIN");
    Ventana otra;
    otra.form->move(700, 550);
    otra.form->resize(100, 100);
    RecuperaUltimosValoresDB(*otra.form, QStringLiteral("@Lista"));
    EXPECT_EQ(otra.texto->text(), QStringLiteral("compartido"));
    // No placement rows and no clamps.
    EXPECT_EQ(otra.form->pos(), QPoint(700, 550));
    EXPECT_EQ(otra.form->size(), QSize(100, 100));
}

TEST_F(EstadoFormularioPrueba, UnSoloControl)
{
    Ventana v;
    v.texto->setText(QStringLiteral("uno"));
    GrabaUltimosValoresDB(*v.form);
    v.texto->setText(QStringLiteral("dos"));
    v.check->setChecked(true);
    GrabaUltimosValoresDB(*v.form, {}, QStringLiteral("ChkOrdenDP"));
    EXPECT_EQ(Filas(QStringLiteral("NOMBRE, VALOR")), QStringList({
        "TxtNombre\tuno", "CboOrden\t0", "FrmPrueba\t450", "FrmPrueba\t300", "FrmPrueba\t6000",
        "FrmPrueba\t4500", "ChkOrdenDP\t1",
    }));

    Ventana otra;
    otra.form->move(-50, 40);
    RecuperaUltimosValoresDB(*otra.form, {}, QStringLiteral("ChkOrdenDP"));
    EXPECT_TRUE(otra.check->isChecked());
    EXPECT_EQ(otra.texto->text(), QString());
    EXPECT_EQ(otra.form->pos(), QPoint(20, 30));
}

TEST_F(EstadoFormularioPrueba, ValoresDeComboYErrores)
{
    QWidget form;
    form.setObjectName(QStringLiteral("FrmCombos"));
    const char* nombres[] = {"CboCero", "CboNada", "CboPlantilla", "OptMalo", "CboTres"};
    for (const char* nombre : nombres) {
        QWidget* w;
        if (QByteArray(nombre).startsWith("Opt")) {
            w = new QRadioButton(&form);
        } else {
            auto* combo = new QComboBox(&form);
            combo->addItems({"a", "b", "c", "d"});
            combo->setCurrentIndex(1);
            w = combo;
        }
        w->setObjectName(QString::fromLatin1(nombre));
    }
    const auto inserta = [&](const char* tipo, const char* nombre, const char* propiedad, const char* datafield,
                             const char* valor) {
        base_->ejecuta(QStringLiteral("INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,VALOR) "
                                      "VALUES ('FrmCombos','OPERADOR','%1','%2','%3','%4','%5')")
                           .arg(tipo, nombre, propiedad, datafield, valor));
    };
    inserta("ComboBox", "CboCero", "ListIndex", "", "0");
    inserta("ComboBox", "CboNada", "ListIndex", "", "-1");
    inserta("ComboBox", "CboPlantilla", "ListIndex", "", "3");
    inserta("OptionButton", "OptMalo", "Value", "OptMalo", "quizas");
    inserta("ComboBox", "CboTres", "ListIndex", "", "3");
    inserta("FrmCombos", "FrmCombos", "Left", "", "999999");
    inserta("FrmCombos", "FrmCombos", "Height", "", "1500");
    inserta("FrmCombos", "FrmCombos", "Width", "", "90000");

    form.move(10, 10);
    RecuperaUltimosValoresDB(form);
    const auto indice = [&](const char* nombre) {
        return form.findChild<QComboBox*>(QString::fromLatin1(nombre))->currentIndex();
    };
    EXPECT_EQ(indice("CboCero"), 1);
    EXPECT_EQ(indice("CboNada"), 1);
    EXPECT_EQ(indice("CboPlantilla"), 1);
    // The option button that fails does not stop the controls after it.
    EXPECT_EQ(indice("CboTres"), 3);
    // Left beyond the screen comes back as 0; the width is capped by the
    // screen, the height raised to 3500 twips.
    EXPECT_EQ(form.x(), 0);
    EXPECT_EQ(form.width(), form.screen()->size().width());
    EXPECT_EQ(form.height(), 234);

    // A window of fixed size keeps it.
    QWidget fijo;
    fijo.setObjectName(QStringLiteral("FrmCombos"));
    fijo.setFixedSize(300, 250);
    RecuperaUltimosValoresDB(fijo);
    EXPECT_EQ(fijo.size(), QSize(300, 250));
}

} // namespace

TEST_F(EstadoFormularioPrueba, UnaVistaDeArbolSobreCualquierModeloGuardaSusColumnas)
{
    QWidget form;
    form.setObjectName(QStringLiteral("FrmListas"));
    QStandardItemModel modelo;
    modelo.setHorizontalHeaderLabels({QStringLiteral("TC"), QStringLiteral("Comprobante")});
    auto* vista = new QTreeView(&form);
    vista->setObjectName(QStringLiteral("ListView1"));
    vista->setModel(&modelo);
    vista->setColumnWidth(0, 40);
    vista->setColumnWidth(1, 130);

    GrabaUltimosValoresDB(form, {}, {}, true);

    EXPECT_EQ(Filas(QStringLiteral("TIPOOBJETO, NOMBRE, PROPIEDAD, DATAFIELD, VALOR"),
                    QStringLiteral("PROPIEDAD IN ('ColWidth', 'ColPosition')")),
              QStringList({"ListView\tListView1\tColWidth\tTC\t600", "ListView\tListView1\tColWidth\tComprobante\t1950",
                           "ListView\tListView1\tColPosition\tTC\t0",
                           "ListView\tListView1\tColPosition\tComprobante\t1"}));
}
