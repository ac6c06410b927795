#include "platform/vexanor/cls_funciones.h"

#include "platform/vb/fechas.h"
#include "platform/vb/partes_fecha.h"
#include "platform/vb/variant.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>

namespace {

QString CalendarioModal(const QString& inicial)
{
    QDialog dialogo(QApplication::activeWindow());
    dialogo.setWindowTitle(QStringLiteral("Fecha"));
    auto* calendario = new QCalendarWidget(&dialogo);
    calendario->setGridVisible(true);
    // The initial date read as every date text is, two-digit years included.
    const vb::Variant valor(inicial.trimmed());
    if (vb::IsDate(valor) && std::trunc(vb::CDate(valor)) != 0)
        calendario->setSelectedDate(vb::PartesDeSerial(vb::CDate(valor)).fecha);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
    QObject::connect(botones, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    QObject::connect(calendario, &QCalendarWidget::activated, &dialogo, &QDialog::accept);
    auto* capa = new QVBoxLayout(&dialogo);
    capa->addWidget(calendario);
    capa->addWidget(botones);
    if (dialogo.exec() != QDialog::Accepted)
        return {};
    return calendario->selectedDate().toString(QStringLiteral("dd/MM/yyyy"));
}

clsFunciones::SelectorFecha& selectorFecha()
{
    static clsFunciones::SelectorFecha selector;
    return selector;
}

} // namespace

void clsFunciones::InicializaFormulario(QWidget* ventana, int) const
{
    // A window already on screen stays where the operator left it.
    if (!ventana || ventana->isVisible() || ventana->isMaximized() || (ventana->windowState() & Qt::WindowMaximized))
        return;
    const QScreen* pantalla = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    QRect marco = ventana->frameGeometry();
    marco.moveCenter(pantalla->availableGeometry().center());
    ventana->move(marco.topLeft());
}

void clsFunciones::PunteroEspera(bool espera) const
{
    if (espera) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

QString clsFunciones::SeleccionaFecha(const QString& inicial) const
{
    if (selectorFecha())
        return selectorFecha()(inicial);
    return CalendarioModal(inicial);
}

clsFunciones::SelectorFecha clsFunciones::fijaSelectorFecha(SelectorFecha nuevo)
{
    return std::exchange(selectorFecha(), std::move(nuevo));
}
