// The tool reparto-bd run on a workstation set to the users' locale
// (LANG and LC_ALL es_AR.UTF-8, whose C library writes "0,9"): what it
// stores, prints and writes into a spreadsheet is what it gives under C.

#include "herramienta_reparto_bd.h"
#include "../reportes/herramientas_prueba.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// This process's environment with the users' locale, reached through the
// build's copy where the machine has none of its own.
QProcessEnvironment EntornoConComa()
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    if (QFileInfo::exists(QStringLiteral(REPARTO_LOCALES_DIR "/es_AR.UTF-8/LC_NUMERIC")))
        e.insert(QStringLiteral("LOCPATH"), QStringLiteral(REPARTO_LOCALES_DIR));
    e.insert(QStringLiteral("LANG"), QStringLiteral("es_AR.UTF-8"));
    e.insert(QStringLiteral("LC_ALL"), QStringLiteral("es_AR.UTF-8"));
    return e;
}

bool HayLocaleConComa(const QProcessEnvironment& e)
{
    QProcess p;
    p.setProcessEnvironment(e);
    p.start(QStringLiteral("locale"), {QStringLiteral("decimal_point")});
    return p.waitForFinished(10000) && p.readAllStandardOutput().trimmed() == ",";
}

} // namespace

TEST(RepartoBdConComaDecimal, GuardaMuestraYExportaLosNumerosComoBajoC)
{
    const QProcessEnvironment entorno = EntornoConComa();
    if (!HayLocaleConComa(entorno))
        GTEST_SKIP() << "es_AR.UTF-8 is neither on this machine nor in " REPARTO_LOCALES_DIR;
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("DEMO.db"));
    ASSERT_EQ(CorreRepartoBd({QStringLiteral("crear"), base}, {}, entorno).codigo, 0);

    const Salida s = CorreRepartoBd(
        {QStringLiteral("sql"), base},
        QStringLiteral("CREATE TABLE T (f float NULL, d decimal(10,2) NULL, m money NULL, h datetime NULL)\n"
                       "INSERT INTO T (f, d, m, h) VALUES ('1.5', '12.34', '56.78', 45350.5)\n"
                       "SELECT f, d, m, h, CAST(f AS varchar(20)), CAST('0.25' AS float) FROM T\n"),
        entorno);
    EXPECT_EQ(s.codigo, 0) << s.errores.toStdString();
    EXPECT_EQ(s.salida, QStringLiteral("1.5\t12.34\t56.78\t2024-03-01 12:00:00\t1.5\t0.25\n"));

    // The demo trip's load guide: its number cells numbers, fractions among them.
    const QString hoja = dir.filePath(QStringLiteral("guia.xlsx"));
    const Salida r = CorreRepartoBd({QStringLiteral("reporte"), base, QStringLiteral(REPARTO_SOURCE_DIR "/reportes/V_MV_Viaje.rpt"),
                                     hoja, QStringLiteral("--seleccion"),
                                     QStringLiteral("{mv_viajes.Idcomprobante} ='000100000001X'")},
                                    {}, entorno);
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    static const QRegularExpression numero(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?([eE][-+]?[0-9]+)?$"));
    int numeros = 0, fracciones = 0;
    for (const QString& celda : CeldasHoja(hoja).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList partes = celda.split(u' ');
        if (partes.value(1) != QLatin1String("n"))
            continue;
        EXPECT_TRUE(numero.match(partes.value(2)).hasMatch()) << celda.toStdString();
        ++numeros;
        fracciones += partes.value(2).contains(u'.') ? 1 : 0;
    }
    EXPECT_GE(numeros, 10);
    EXPECT_GE(fracciones, 3);
}
