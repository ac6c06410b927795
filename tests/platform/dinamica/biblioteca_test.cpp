#include "platform/dinamica/biblioteca.h"

#include <cstring>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

// A library opened on first use gives its functions with their own types, and
// says why when the file or a function is missing.
TEST(BibliotecaDinamica, AbreResuelveYDiceQueFalta)
{
    QString motivo;
    EXPECT_EQ(dinamica::Abre(QStringLiteral("/no/existe/libnada.so.1"), motivo), nullptr);
    EXPECT_TRUE(motivo.contains(QStringLiteral("libnada.so.1"))) << motivo.toStdString();

    motivo.clear();
    void* biblioteca = dinamica::Abre(QStringLiteral("libxlsxwriter.so.4"), motivo);
    ASSERT_NE(biblioteca, nullptr) << motivo.toStdString();
    decltype(&::lxw_strerror) texto = nullptr;
    ASSERT_TRUE(dinamica::Resuelve(biblioteca, "lxw_strerror", texto, QStringLiteral("libxlsxwriter"), motivo));
    ASSERT_NE(texto(LXW_ERROR_MEMORY_MALLOC_FAILED), nullptr);
    EXPECT_GT(std::strlen(texto(LXW_ERROR_MEMORY_MALLOC_FAILED)), 0u);

    decltype(&::lxw_strerror) falta = nullptr;
    EXPECT_FALSE(dinamica::Resuelve(biblioteca, "no_hay_tal", falta, QStringLiteral("libxlsxwriter"), motivo));
    EXPECT_EQ(falta, nullptr);
    EXPECT_EQ(motivo, QStringLiteral("libxlsxwriter no tiene no_hay_tal"));
}
