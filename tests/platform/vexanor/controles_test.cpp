#include "platform/ado/recordset.h"
#include "platform/vexanor/cls_controles.h"
#include "support/base_prueba.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// An element of a control array: name, index and DataField as the windows set them.
template <typename T>
T* Elemento(QWidget* padre, const char* arreglo, int indice, const char* dataField)
{
    auto* w = new T(padre);
    w->setObjectName(QString::fromLatin1(arreglo));
    w->setProperty("Index", indice);
    if (dataField)
        w->setProperty("DataField", QString::fromLatin1(dataField));
    return w;
}

} // namespace

TEST(ClsControles, CargaDesdeRecordsetPoneCadaColumnaEnSuCaja)
{
    BasePrueba base;
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT 'ACEITE' AS descripcion, NULL AS Precio, 5 AS Otra, 7 AS Costo"), base.conexion());
    QWidget ventana;
    auto* descripcion = Elemento<QLineEdit>(&ventana, "txtFields", 0, "Descripcion");
    auto* precio = Elemento<QLineEdit>(&ventana, "txtFields", 1, "Precio");
    auto* sinColumna = Elemento<QLineEdit>(&ventana, "txtFields", 2, "Utl_P1");
    auto* fuera = Elemento<QLineEdit>(&ventana, "txtFields", 3, "Costo");
    precio->setText(QStringLiteral("99"));
    sinColumna->setText(QStringLiteral("30"));

    gControles->CargaDesdeRecordset({descripcion, precio, sinColumna}, rs);

    EXPECT_EQ(descripcion->text(), "ACEITE");
    EXPECT_EQ(precio->text(), "");       // Null empties the box
    EXPECT_EQ(sinColumna->text(), "30"); // no column: as it was
    EXPECT_EQ(fuera->text(), "");        // not an element of the array given
}

TEST(ClsControles, LimpiaFormularioVaciaSoloLosControlesDeDatos)
{
    QWidget ventana;
    auto* caja = Elemento<QLineEdit>(&ventana, "txtFields", 0, "IdArticulo");
    auto* descripcion = Elemento<QLineEdit>(&ventana, "TxtDesc", 0, "IdRubro");
    auto* libre = new QLineEdit(&ventana);
    auto* marca = Elemento<QCheckBox>(&ventana, "ChkFields", 0, "Exento");
    auto* opcion = Elemento<QCheckBox>(&ventana, "ChkLimpiar", 0, nullptr);
    for (QLineEdit* c : {caja, descripcion, libre})
        c->setText(QStringLiteral("x"));
    marca->setChecked(true);
    opcion->setChecked(true);

    gControles->LimpiaFormulario(&ventana);

    EXPECT_EQ(caja->text(), "");
    EXPECT_EQ(descripcion->text(), "");
    EXPECT_EQ(libre->text(), "x");
    EXPECT_FALSE(marca->isChecked());
    EXPECT_TRUE(opcion->isChecked());
}

TEST(ClsControles, SeleccionaTextoMarcaTodoElTexto)
{
    QLineEdit caja(QStringLiteral("7790001000011"));
    caja.setCursorPosition(3);
    gControles->SeleccionaTexto(&caja);
    EXPECT_EQ(caja.selectedText(), "7790001000011");
}
