#include "articles/frm_art_alta.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The element of a control array with that index.
template <typename T>
T* Elemento(const QWidget& ventana, const char* arreglo, int indice)
{
    for (T* w : ventana.findChildren<T*>(QString::fromLatin1(arreglo)))
        if (w->property("Index").isValid() && w->property("Index").toInt() == indice)
            return w;
    return nullptr;
}

// The caption standing beside a box.
QString TituloDe(const QWidget& ventana, const QWidget* caja)
{
    for (const QLabel* l : ventana.findChildren<QLabel*>())
        if (l->buddy() == caja)
            return l->text();
    return QStringLiteral("(sin titulo)");
}

} // namespace

TEST(FrmArtAlta, CajasDeEntradaConColumnaFuenteLargoYTitulo)
{
    FrmArtAlta ventana;
    struct Caso {
        int indice;
        QString dataField;
        QString tag;
        int largo;  // 32767: none
        QString titulo;
        bool visible;
    };
    const Caso casos[] = {
        {8, "Codigo", "V_MA_ARTICULOS", 25, "Codigo de Barras", true},
        {1, "Descripcion", "", 150, "Descripción", true},
        {9, "TasaIVA", "", 32767, "Alicuota de IVA......", true},
        {7, "Costo", "", 32767, "Costo......................", true},
        {10, "Utl_P1", "", 32767, "Utilidad", true},
        {2, "Precio", "", 32767, "Precio de venta....", true},
        {0, "IdArticulo", "v_ma_articulos", 25, "Codigo :", true},
        {3, "IdUnidad", "V_ta_unidad", 4, "Unidad Medida:", true},
        {4, "IdRubro", "v_ta_rubros", 4, "Rubro:", true},
        {5, "IdTipo", "v_ta_tipoArticulo", 4, "Marca", true},
        {6, "IdFamilia", "v_ta_familias", 4, "Familia ( ** NO **)", false},
        {12, "CuentaProveedor", "vt_proveedores", 15, "Codigo Proveedor", true},
        {11, "CodigoArtProveedor", " ", 25, "Artículo Proveedor", true},
        {13, "RutaImagen", " ", 150, "(sin titulo)", false},
    };
    ventana.show();
    for (const Caso& c : casos) {
        const auto* caja = Elemento<QLineEdit>(ventana, "txtFields", c.indice);
        ASSERT_NE(caja, nullptr) << c.indice;
        EXPECT_EQ(caja, ventana.txtFields[c.indice]);
        EXPECT_EQ(caja->property("DataField").toString(), c.dataField) << c.indice;
        EXPECT_EQ(caja->property("Tag").toString(), c.tag) << c.indice;
        EXPECT_EQ(caja->maxLength(), c.largo) << c.indice;
        EXPECT_EQ(TituloDe(ventana, caja), c.titulo) << c.indice;
        EXPECT_EQ(caja->isVisible(), c.visible) << c.indice;
    }
    EXPECT_FALSE(ventana.txtFields[6]->isEnabled());
    EXPECT_EQ(ventana.txtFields[11]->toolTip(), "Este es el codigo de articulo que utiliza el proveedor");
    EXPECT_TRUE(ventana.Label9->font().bold());
    EXPECT_EQ(ventana.Label9->objectName(), "Label9");
    EXPECT_TRUE(ventana.txtFields[9]->alignment() & Qt::AlignRight);
}

TEST(FrmArtAlta, DescripcionesRotulosYMarcas)
{
    FrmArtAlta ventana;
    ventana.show();
    struct Desc {
        int indice;
        QString dataField;
        QString toolTip;
        bool visible;
    };
    const Desc descripciones[] = {
        {2, "IdUnidad", "Ingrese la descripcion de la Unidad de Medida", true},
        {0, "IdRubro", "Ingrese la descripcion del rubro", true},
        {1, "idTipo", "Ingrese la descripcion de la Marca", true},
        {3, "idFamilia", "", false},
    };
    for (const Desc& d : descripciones) {
        const auto* caja = Elemento<QLineEdit>(ventana, "TxtDesc", d.indice);
        ASSERT_NE(caja, nullptr) << d.indice;
        EXPECT_EQ(caja->property("DataField").toString(), d.dataField);
        EXPECT_EQ(caja->property("Tag").toString(), "Descripcion");
        EXPECT_EQ(caja->toolTip(), d.toolTip);
        EXPECT_EQ(caja->isVisible(), d.visible);
    }
    struct Rotulo {
        int indice;
        QString dataField;
        QString tag;
        bool visible;
    };
    const Rotulo rotulos[] = {
        {0, "IdRubro", "Descripcion", false},   {1, "idTipo", "Descripcion", false},
        {2, "IdUnidad", "descripcion", false},  {3, "idFamilia", "Descripcion", false},
        {4, "CuentaProveedor", "RazonSocial", true},
    };
    for (const Rotulo& r : rotulos) {
        const auto* l = Elemento<QLabel>(ventana, "lblDesc", r.indice);
        ASSERT_NE(l, nullptr) << r.indice;
        EXPECT_EQ(l->property("DataField").toString(), r.dataField);
        EXPECT_EQ(l->property("Tag").toString(), r.tag);
        EXPECT_EQ(l->text(), "...");
        EXPECT_EQ(l->isVisible(), r.visible);
    }
    EXPECT_FALSE(Elemento<QLabel>(ventana, "lblDesc", 4)->isEnabled());
    const auto* exento = Elemento<QCheckBox>(ventana, "ChkFields", 0);
    const auto* balanza = Elemento<QCheckBox>(ventana, "ChkFields", 1);
    ASSERT_TRUE(exento && balanza);
    EXPECT_EQ(exento->text(), "Exento de IVA");
    EXPECT_EQ(exento->property("DataField").toString(), "Exento");
    EXPECT_EQ(balanza->text(), "Producto para Balanza");
    EXPECT_EQ(balanza->property("DataField").toString(), "Pesable");
}

TEST(FrmArtAlta, OpcionesBotonesEtiquetasYLista)
{
    FrmArtAlta ventana;
    ventana.show();
    EXPECT_EQ(ventana.windowTitle(), "Articulos");
    EXPECT_EQ(ventana.size(), QSize(11115 / 15, 9390 / 15));
    EXPECT_TRUE(ventana.KeyPreview);

    const struct {
        const char* nombre;
        QString titulo;
    } opciones[] = {{"ChkBaseMaestra", "Buscar en Base Maestra"},
                    {"ChkBuscarImagen", "Descargar imagen "},
                    {"ChkOrdenDP", "Descripcion y precio"},
                    {"ChkControlPrecios", "Modo control de precio. "},
                    {"ChkLimpiar", "&Mantener valores al grabar"}};
    for (const auto& o : opciones) {
        const auto* c = ventana.findChild<QCheckBox*>(QString::fromLatin1(o.nombre));
        ASSERT_NE(c, nullptr) << o.nombre;
        EXPECT_EQ(c->text(), o.titulo);
        EXPECT_EQ(c->isChecked(), QLatin1String(o.nombre) == QLatin1String("ChkLimpiar")) << o.nombre;
    }
    EXPECT_EQ(ventana.ChkControlPrecios->toolTip(), "solo pide codigo de barra");

    const struct {
        const char* nombre;
        QString titulo;
        bool visible;
    } botones[] = {{"CmdPegar", "PEGAR", true},       {"CmdBuscar1", "Buscar", true},
                   {"CmdGoogle", "Google", true},     {"CmdQuitar1", "Quitar", true},
                   {"CmdMaestro", "[F7] Obtener de Base Maestra", true},
                   {"CmdAlta", "[F2] Grabar", false}, {"CmdCancelar", "[ESC] Cancelar", false},
                   {"CmdConsultar", "[F5] Consultar", false}, {"Command1", "Command1", false}};
    for (const auto& b : botones) {
        const auto* boton = ventana.findChild<QPushButton*>(QString::fromLatin1(b.nombre));
        ASSERT_NE(boton, nullptr) << b.nombre;
        EXPECT_EQ(boton->text(), b.titulo);
        EXPECT_EQ(boton->isVisible(), b.visible) << b.nombre;
    }
    EXPECT_EQ(ventana.CmdConsultar->property("Tag").toString(), "V_MA_ARTICULOS");

    const struct {
        const char* nombre;
        QString texto;
    } etiquetas[] = {
        {"Label1", "Articulo inexistente...! - Opcion Alta Directa por Codigo de Barra"},
        {"Label3", "Pulse ESC para cerrar esta pantalla. "},
        {"LblProceso", "..."},
        {"LblLista", "LISTA:"},
        {"lblPreciosIva", "El precios de Venta informado incluye IVA"},
        {"Label5", "PRECIOS DE REFERENCIA"},
        {"lblMensaje", "..."},
        {"LblAyudaLista", "<Haga doble click en un item para abrir la oferta>"},
    };
    for (const auto& e : etiquetas) {
        const auto* l = ventana.findChild<QLabel*>(QString::fromLatin1(e.nombre));
        ASSERT_NE(l, nullptr) << e.nombre;
        EXPECT_EQ(l->text(), e.texto);
    }
    EXPECT_FALSE(ventana.lblPreciosIva->isVisible());
    EXPECT_TRUE(ventana.Label2->text().startsWith("Puede obtener los datos desde la base de codigos de barra (F7)"));

    ASSERT_NE(ventana.findChild<QTreeWidget*>("ListView1"), nullptr);
    const QStringList encabezados = {"Comencio", "Fecha", "Precio", "Cantidad Disponible", "Disponible", " URL"};
    ASSERT_EQ(ventana.ListView1->columnCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ventana.ListView1->headerItem()->text(i), encabezados[i]);
    ASSERT_NE(ventana.findChild<CajaImagen*>("PicLogo"), nullptr);
    EXPECT_EQ(ventana.PicLogo->Width(), 2775);
    EXPECT_EQ(ventana.PicLogo->Height(), 2535);
    EXPECT_NE(ventana.findChild<ImagenOculta*>("imglogo"), nullptr);
    EXPECT_NE(ventana.findChild<QWidget*>("UtilDex1"), nullptr);
}
