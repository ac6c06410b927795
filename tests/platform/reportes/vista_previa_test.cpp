// The report preview window: Esc closes it as its "Cerrar" does.

#include "platform/reportes/composicion_reporte.h"
#include "platform/reportes/vista_previa_reporte.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

TEST(VistaPreviaReporte, EscCierraLaVistaPrevia)
{
    auto reporte = std::make_shared<reportes::ReporteCompuesto>();
    reporte->titulo = QStringLiteral("Guia de Carga");
    reporte->paginas.resize(1);
    QPointer<reportes::VistaPreviaReporte> vista = new reportes::VistaPreviaReporte(reporte);
    vista->show();
    QApplication::setActiveWindow(vista);
    ASSERT_TRUE(QTest::qWaitForWindowActive(vista));

    QTest::keyClick(vista.data(), Qt::Key_Escape);
    QApplication::processEvents();
    // It closes and, being deleted on close, goes away.
    QTest::qWait(0);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vista.isNull());
}
