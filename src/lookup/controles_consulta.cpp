#include "lookup/controles_consulta.h"

#include "lookup/medidas_ventana.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace controles_consulta {

void Coloca(QWidget* control, double x, double y, double ancho, double alto)
{
    control->setGeometry(medidas::Px(x), medidas::Px(y), medidas::Px(ancho), medidas::Px(alto));
}

QComboBox* CajaDeBusqueda(QWidget* padre, int indice, QObject* filtro)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(QStringLiteral("CmbSearch"));
    c->setProperty("Index", indice);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
    c->setProperty("BuscableConF5", true);
    // The box takes the keys and the focus itself and hands them to its text field.
    c->installEventFilter(filtro);
    return c;
}

QLabel* EtiquetaDeCampo(QWidget* padre)
{
    auto* etiqueta = new QLabel(padre);
    etiqueta->setObjectName(QStringLiteral("lblFieldName"));
    etiqueta->setProperty("Index", 0);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    etiqueta->setFont(tahoma);
    etiqueta->hide();
    Coloca(etiqueta, 0, 60, 1572, 252);
    return etiqueta;
}

Botones BotonesDeConsulta(QWidget* ventana, double x, double y, double ancho, double alto, const double (&izquierdas)[3],
                          double anchoBoton, double altoBoton)
{
    Botones b;
    b.Frame1 = new QFrame(ventana);
    b.Frame1->setObjectName(QStringLiteral("Frame1"));
    b.Frame1->setFrameShape(QFrame::NoFrame);
    Coloca(b.Frame1, x, y, ancho, alto);
    const auto boton = [&](const char* nombre, const char* texto, double izquierda) {
        auto* p = new QPushButton(QString::fromLatin1(texto), b.Frame1);
        p->setObjectName(QString::fromLatin1(nombre));
        p->setAutoDefault(false);
        Coloca(p, izquierda, 0, anchoBoton, altoBoton);
        return p;
    };
    b.CmdAceptar = boton("CmdAceptar", "&Aceptar", izquierdas[0]);
    b.CmdAceptar->setDefault(true);
    b.CmdCancelar = boton("CmdCancelar", "&Cancelar", izquierdas[1]);
    b.CmdNueva = boton("CmdNueva", "&Nueva Busqueda", izquierdas[2]);
    return b;
}

Menu MenuEmergente(QWidget* ventana)
{
    Menu m;
    m.MNU_Emergente = new QMenu(ventana);
    m.MNU_Emergente->setObjectName(QStringLiteral("MNU_Emergente"));
    m.MNU_Llena = m.MNU_Emergente->addAction(QStringLiteral("Llenar Con Posibles Valores"));
    m.MNU_Llena->setObjectName(QStringLiteral("MNU_Llena"));
    m.MNU_Separador = m.MNU_Emergente->addSeparator();
    m.MNU_Separador->setObjectName(QStringLiteral("MNU_Separador"));
    m.MNU_Cancelar = m.MNU_Emergente->addAction(QStringLiteral("Cancelar"));
    m.MNU_Cancelar->setObjectName(QStringLiteral("MNU_Cancelar"));
    return m;
}

} // namespace controles_consulta
