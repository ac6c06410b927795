#include "platform/vexanor/cls_funciones.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class Cifrado : public ::testing::TestWithParam<QString> {};

TEST_P(Cifrado, IdaYVuelta)
{
    const QString claro = GetParam();
    const QString cifrado = gFunciones->Encripta(claro);
    EXPECT_NE(cifrado, claro);
    EXPECT_FALSE(cifrado.contains(u'|'));
    EXPECT_FALSE(cifrado.contains(u'\n'));
    EXPECT_EQ(gFunciones->Desencripta(cifrado), claro);
}

INSTANTIATE_TEST_SUITE_P(Vexanor, Cifrado,
                         ::testing::Values(QStringLiteral("Sorvani"), QStringLiteral("pelmazo"),
                                           QStringLiteral("contraseña con blancos y °"), QString(1000, u'x')));

TEST(Vexanor, ArchivoDeClaveSoloDelUsuario)
{
    gFunciones->Encripta(QStringLiteral("x"));
    const QString archivo = clsFunciones::ArchivoClave();
    EXPECT_TRUE(archivo.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(archivo).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
}

TEST(Vexanor, CadaCifradoEsDistinto)
{
    EXPECT_NE(gFunciones->Encripta(QStringLiteral("a")), gFunciones->Encripta(QStringLiteral("a")));
}

TEST(Vexanor, TextoAjenoNoSeDescifra)
{
    const QString bueno = gFunciones->Encripta(QStringLiteral("secreto"));
    QString alterado = bueno;
    alterado[alterado.size() - 2] = alterado[alterado.size() - 2] == u'A' ? u'B' : u'A';
    for (const QString& t : {QString(), QStringLiteral("Sorvani"), QStringLiteral("@@@@"), QStringLiteral("QUJD"), alterado,
                             bueno.left(10)})
        EXPECT_EQ(gFunciones->Desencripta(t), QString()) << t.toStdString();
    EXPECT_EQ(gFunciones->Encripta(QString()), QString());
}

} // namespace
