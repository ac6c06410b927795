#include "platform/vb/error.h"
#include "platform/vb/fechas.h"
#include "platform/vb/variant.h"

#include <gtest/gtest.h>

using namespace vb;

TEST(VbFechas, SerialesComoVB)
{
    EXPECT_DOUBLE_EQ(DateSerial(1899, 12, 30), 0);
    EXPECT_DOUBLE_EQ(DateSerial(2000, 1, 1), 36526);
    EXPECT_DOUBLE_EQ(DateSerial(2024, 13, 1), DateSerial(2025, 1, 1));
    EXPECT_DOUBLE_EQ(DateSerial(2024, 3, 0), DateSerial(2024, 2, 29));
    EXPECT_DOUBLE_EQ(DateSerial(26, 3, 5), DateSerial(2026, 3, 5));
    EXPECT_DOUBLE_EQ(TimeSerial(18, 0, 0), 0.75);
    const double d = DateSerial(2026, 3, 5) + TimeSerial(9, 7, 4);
    EXPECT_EQ(Year(d), 2026);
    EXPECT_EQ(Month(d), 3);
    EXPECT_EQ(Day(d), 5);
    EXPECT_EQ(Hour(d), 9);
    EXPECT_EQ(Minute(d), 7);
    EXPECT_EQ(Second(d), 4);
    EXPECT_EQ(Weekday(d), 5);  // Thursday
    EXPECT_EQ(FechaHoraDesde(d), QDateTime(QDate(2026, 3, 5), QTime(9, 7, 4)));
    EXPECT_DOUBLE_EQ(SerialDesde(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 4))), d);
}

TEST(VbFechas, LecturaDiaPrimero)
{
    const struct {
        const char* texto;
        bool esFecha;
        double serial;
    } casos[] = {
        {"05/03/2026", true, DateSerial(2026, 3, 5)},
        {"5/3/26", true, DateSerial(2026, 3, 5)},
        {"31/12/2024 23:05", true, DateSerial(2024, 12, 31) + TimeSerial(23, 5, 0)},
        {"31/12/2024 23:05:09", true, DateSerial(2024, 12, 31) + TimeSerial(23, 5, 9)},
        {"2024-12-31", true, DateSerial(2024, 12, 31)},
        {"1:30", true, TimeSerial(1, 30, 0)},
        {"29/02/2024", true, DateSerial(2024, 2, 29)},
        {"31/02/2024", false, 0},
        {"13/13/2024", false, 0},
        {"25:00", false, 0},
        {"1.5", false, 0},
        {"abc", false, 0},
        {"", false, 0},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(IsDate(c.texto), c.esFecha) << c.texto;
        if (c.esFecha) {
            EXPECT_DOUBLE_EQ(CDate(c.texto), c.serial) << c.texto;
        }
    }
    try {
        CDate("31/02/2024");
        ADD_FAILURE() << "31/02/2024 read as a date";
    } catch (const ErrorVB& e) {
        EXPECT_EQ(e.Number, 13);
    }
}

TEST(VbFechas, DateAddYDateDiff)
{
    const double d = DateSerial(2024, 1, 31) + TimeSerial(10, 0, 0);
    EXPECT_DOUBLE_EQ(DateAdd("m", 1, d), DateSerial(2024, 2, 29) + TimeSerial(10, 0, 0));
    EXPECT_DOUBLE_EQ(DateAdd("yyyy", -1, DateSerial(2024, 2, 29)), DateSerial(2023, 2, 28));
    EXPECT_DOUBLE_EQ(DateAdd("d", 2, d), d + 2);
    EXPECT_DOUBLE_EQ(DateAdd("h", 15, d), DateSerial(2024, 2, 1) + TimeSerial(1, 0, 0));
    EXPECT_DOUBLE_EQ(DateAdd("n", -30, DateSerial(2024, 1, 1)), DateSerial(2023, 12, 31) + TimeSerial(23, 30, 0));

    const double a = DateSerial(2024, 12, 31) + TimeSerial(23, 59, 0);
    const double b = DateSerial(2025, 1, 1) + TimeSerial(0, 1, 0);
    EXPECT_EQ(DateDiff("d", a, b), 1);
    EXPECT_EQ(DateDiff("m", a, b), 1);
    EXPECT_EQ(DateDiff("yyyy", a, b), 1);
    EXPECT_EQ(DateDiff("h", a, b), 1);
    EXPECT_EQ(DateDiff("n", a, b), 2);
    EXPECT_EQ(DateDiff("s", a, b), 120);
    EXPECT_EQ(DateDiff("d", b, a), -1);
    // From Saturday 2026-03-07 to Sunday 2026-03-08: one Sunday crossed.
    EXPECT_EQ(DateDiff("ww", DateSerial(2026, 3, 7), DateSerial(2026, 3, 8)), 1);
    EXPECT_EQ(DateDiff("ww", DateSerial(2026, 3, 8), DateSerial(2026, 3, 14)), 0);
}

TEST(VbFechas, TextoDeUnaFecha)
{
    EXPECT_EQ(Variant::Fecha(DateSerial(2026, 3, 5)).toString(), QStringLiteral("05/03/2026"));
    EXPECT_EQ(Variant::Fecha(TimeSerial(9, 5, 0)).toString(), QStringLiteral("09:05:00"));
    EXPECT_EQ(Variant::Fecha(DateSerial(2026, 3, 5) + 0.5).toString(), QStringLiteral("05/03/2026 12:00:00"));
    const float t = Timer();
    EXPECT_GE(t, 0.0f);
    EXPECT_LT(t, 86400.0f);
}

TEST(VbFechas, RelojFijoEsLoQueLeenNowDateYTime)
{
    vb::Reloj anterior = vb::EstableceReloj([] { return QDateTime(QDate(2025, 3, 14), QTime(21, 5, 42)); });
    EXPECT_DOUBLE_EQ(vb::Now(), vb::DateSerial(2025, 3, 14) + vb::TimeSerial(21, 5, 42));
    EXPECT_DOUBLE_EQ(vb::Date_(), vb::DateSerial(2025, 3, 14));
    EXPECT_DOUBLE_EQ(vb::Time_(), vb::TimeSerial(21, 5, 42));
    EXPECT_FALSE(vb::EstableceReloj(anterior) == nullptr);

    // With no clock fixed, the system's.
    const QDate hoy = QDate::currentDate();
    const double ahora = vb::Now();
    EXPECT_GE(ahora, vb::SerialDesde(hoy));
    EXPECT_LT(ahora, vb::SerialDesde(hoy.addDays(2)));
}
