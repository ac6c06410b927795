#include <gtest/gtest.h>
#include <QLocale>
TEST(Arranque, LocaleEspanolArgentina) { EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(",")); }
