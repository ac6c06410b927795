// A year written with two digits names the same year to the program's date
// readings and to the embedded database: 00-49 are 2000-2049, 50-99 are
// 1950-1999, as SQL Server reads them.

#include "../sql/base_prueba.h"

#include "platform/vb/fechas.h"
#include "platform/vb/variant.h"

#include <gtest/gtest.h>

namespace {

QString Texto(int dosCifras)
{
    return QStringLiteral("15/03/%1").arg(dosCifras, 2, 10, QLatin1Char('0'));
}

TEST(AnioDosCifras, LosBordesDeLaVentana)
{
    const struct {
        int dosCifras;
        int anio;
    } casos[] = {{0, 2000}, {29, 2029}, {30, 2030}, {49, 2049}, {50, 1950}, {99, 1999}};
    prueba::BaseSqlite base;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dosCifras);
        const QString texto = Texto(c.dosCifras);
        EXPECT_EQ(vb::Year(vb::CDate(vb::Variant(texto))), c.anio);
        EXPECT_EQ(vb::Year(vb::DateSerial(c.dosCifras, 3, 15)), c.anio);
        EXPECT_EQ(base.Valor(QStringLiteral("SELECT YEAR(CAST('%1' AS datetime))").arg(texto)), QString::number(c.anio));
    }
}

TEST(AnioDosCifras, ElProgramaYLaBaseLeenIgualCadaAnio)
{
    prueba::BaseSqlite base;
    for (int dosCifras = 0; dosCifras <= 99; ++dosCifras) {
        const QString texto = Texto(dosCifras);
        const double serial = vb::CDate(vb::Variant(texto));
        EXPECT_EQ(base.Valor(QStringLiteral("SELECT CONVERT(varchar(10), CAST('%1' AS datetime), 112)").arg(texto)),
                  vb::FechaHoraDesde(serial).date().toString(QStringLiteral("yyyyMMdd")))
            << texto.toStdString();
    }
}

TEST(AnioDosCifras, UnDiaSinAnioTomaElDelRelojDelPrograma)
{
    const vb::Reloj anterior = vb::EstableceReloj([] { return QDateTime(QDate(2030, 3, 15), QTime(10, 0)); });
    const double leida = vb::CDate(vb::Variant(QStringLiteral("16/12")));
    vb::EstableceReloj(anterior);
    EXPECT_EQ(vb::FechaHoraDesde(leida).date(), QDate(2030, 12, 16));
}

} // namespace
