#include "platform/vexanor/cls_controles.h"

#include "platform/ado/recordset.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

vexanor::Compartida<clsControles> gControles;

int clsControles::IndiceDataField(const QString& DataField, const QList<QWidget*>& arreglo) const
{
    for (const QWidget* elemento : arreglo) {
        if (elemento && elemento->property("DataField").toString().compare(DataField, Qt::CaseInsensitive) == 0)
            return elemento->property("Index").toInt();
    }
    return -1;
}

bool clsControles::EsTeclaAceptar(int KeyCode) const
{
    return KeyCode == 13;
}

void clsControles::PasaFoco(QWidget* control, int) const
{
    if (!control)
        return;
    // The next widget of the tab chain that can take the focus.
    QWidget* siguiente = control->nextInFocusChain();
    while (siguiente && siguiente != control
           && !(siguiente->isEnabled() && siguiente->isVisibleTo(control->window())
                && (siguiente->focusPolicy() & Qt::TabFocus)))
        siguiente = siguiente->nextInFocusChain();
    if (siguiente && siguiente != control)
        siguiente->setFocus(Qt::TabFocusReason);
}

int clsControles::FiltraTecla(QWidget*, int KeyAscii) const
{
    return KeyAscii;
}

void clsControles::CargaDesdeRecordset(const QList<QWidget*>& arreglo, const ado::Recordset& rs) const
{
    const ado::Fields campos = rs.Fields();
    for (long i = 0; i < campos.Count(); ++i) {
        const ado::Field campo = campos.Item(i);
        const QString nombre = campo.Name();
        for (QWidget* elemento : arreglo) {
            if (!elemento || elemento->property("DataField").toString().compare(nombre, Qt::CaseInsensitive) != 0)
                continue;
            const vb::Variant valor = campo.Value();
            const QString texto = valor.isNull() || valor.isEmpty() ? QString() : valor.toString();
            if (auto* caja = qobject_cast<QLineEdit*>(elemento))
                caja->setText(texto);
        }
    }
}

void clsControles::LimpiaFormulario(QWidget* ventana) const
{
    if (!ventana)
        return;
    auto conDataField = [](const QWidget* w) { return w->property("DataField").isValid(); };
    for (QLineEdit* caja : ventana->findChildren<QLineEdit*>())
        if (conDataField(caja))
            caja->clear();
    for (QCheckBox* marca : ventana->findChildren<QCheckBox*>())
        if (conDataField(marca))
            marca->setCheckState(Qt::Unchecked);
}

void clsControles::SeleccionaTexto(QWidget* control) const
{
    if (auto* caja = qobject_cast<QLineEdit*>(control))
        caja->selectAll();
}
