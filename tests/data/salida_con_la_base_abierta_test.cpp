// A process that returns from main with the data layer's connections still
// open (a tool, a harness of the data layer) ends with its own status: what
// the connections use on their way out (the embedded database's locks, what
// the translation knows of the tables, Qt's list of ODBC connections) is
// still there when they close.

#include "support/base_prueba.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

TEST(SalidaConLaBaseAbierta, VolverDeMainConLasCincoInstanciasAbiertasTerminaConEstadoCero)
{
    BasePrueba base(BasePrueba::Datos::Demo, QStringLiteral("SALIDA"));
    const QString usuarios = base.valor(QStringLiteral("SELECT COUNT(*) FROM TA_USUARIOS")).toString();
    ASSERT_FALSE(usuarios.isEmpty());

    QProcess proceso;
    proceso.setProcessChannelMode(QProcess::MergedChannels);
    proceso.start(QStringLiteral(REPARTO_SALE_CON_BASE), {base.nombre()});
    ASSERT_TRUE(proceso.waitForFinished(60000));
    const QString salida = QString::fromLocal8Bit(proceso.readAll());
    EXPECT_EQ(proceso.exitStatus(), QProcess::NormalExit) << salida.toStdString();
    EXPECT_EQ(proceso.exitCode(), 0) << salida.toStdString();
    // Each of the five connections read the database before the end.
    EXPECT_EQ(salida.count(QStringLiteral("usuarios: ") + usuarios + QLatin1Char('\n')), 5) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("tabla alterada\n"))) << salida.toStdString();
    // The transaction it left open went back at its end.
    EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT name FROM pragma_table_info('TA_CONFIGURACION') "
                                                      "WHERE name = 'SALIDA_PRUEBA'")),
              QStringList());
}

} // namespace
