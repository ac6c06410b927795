// EsNumerico: the unsigned number of the payment cells, with the
// workstation's decimal separator.
#include "platform/vb/locale.h"
#include "platform/vexanor/vexanor.h"

#include <gtest/gtest.h>

TEST(EsNumerico, UnsignedNumbersWithTheWorkstationSeparator)
{
    const struct {
        const char* texto;
        bool numero;
    } casos[] = {
        {"150", true},      {" 150 ", true},  {"12,5", true},  {",5", true},   {"5,", true},
        {"-150", false},    {"+150", false},  {"1-2", false},  {"--5", false}, {"5-", false},
        {"1,2,3", false},   {"12.5", false},  {"1.500", false}, {"", false},   {"   ", false},
        {",", false},       {"1 2", false},   {"abc", false},  {"0001", true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(gFunciones->EsNumerico(QString::fromLatin1(c.texto)), c.numero) << c.texto;
}

TEST(EsNumerico, FollowsTheSeparatorInForce)
{
    const vb::Locale antes = vb::estableceLocale(vb::Locale::InglesEstadosUnidos());
    EXPECT_TRUE(gFunciones->EsNumerico(QStringLiteral("12.5")));
    EXPECT_FALSE(gFunciones->EsNumerico(QStringLiteral("12,5")));
    vb::estableceLocale(antes);
}
