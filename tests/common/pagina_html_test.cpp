#include "common/pagina_html.h"
#include "platform/vb/error.h"
#include "platform/vexanor/cls_sistema.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CabeceraPagina : public ::testing::Test {
protected:
    void SetUp() override
    {
        nombre_ = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("reparto"));
        fuentesPagina().hoy = [] { return QDate(2024, 3, 5); };
    }
    void TearDown() override
    {
        fuentesPagina().hoy = nullptr;
        QCoreApplication::setApplicationName(nombre_);
    }
    QString nombre_;
};

} // namespace

TEST_F(CabeceraPagina, SinMarcosTerminaEnBody)
{
    EXPECT_EQ(getCabeceraHTML(QStringLiteral("BSC001CBTEdetalle"), false),
              QStringLiteral("<HTML><HEAD><META NAME=\"\"; GENERATOR; \"\"; CONTENT = \"\"reparto\"\" > "
                             "<META HTTP-EQUIV=\"\"Content-Type\"\"; CONTENT = \"\"; Text / html; Charset = iso - 8859 - 1; \"\" > "
                             "<!-- Generado por Zirarav uz Izuvozezivi - 05-03-2024-->"
                             "<TITLE> BSC001CBTEdetalle</TITLE>"
                             "<LINK REL ='stylesheet' TYPE='text/css' HREF='Style_DivaZERE.css' TITLE='Style'>"
                             "</HEAD><BODY>"));
}

TEST_F(CabeceraPagina, ConMarcosTerminaEnHead)
{
    EXPECT_TRUE(getCabeceraHTML(QStringLiteral("X"), true).endsWith(QStringLiteral("TITLE='Style'></HEAD>")));
}

TEST(EscapaHTML, CadaSignoDeMarcadoSeEscribeComoEntidad)
{
    struct Caso {
        const char* nombre;
        const char* texto;
        const char* esperado;
    };
    const Caso casos[] = {
        {"texto llano", "ACEITE 1.5 L", "ACEITE 1.5 L"},
        {"etiquetas y ampersand", "<b>A&B</b>", "&lt;b&gt;A&amp;B&lt;/b&gt;"},
        {"comillas", "O'Higgins \"Sur\"", "O&#39;Higgins &quot;Sur&quot;"},
        {"entidad ya escrita", "&amp;", "&amp;amp;"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(EscapaHTML(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado)) << c.nombre;
}

TEST(ClaveEstacionPaginas, NombreDelEquipoBarraUsuario)
{
    EXPECT_EQ(ClaveEstacionPaginas(), (gSistema->NombrePC() + QStringLiteral("|") + gSistema->UsuarioWindows()).trimmed());
}

TEST(ArchivoPagina, UnaLineaPorEscrituraEnWindows1252ConCrLf)
{
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("p.htm"));
    {
        QFile viejo(ruta);
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("contenido anterior mas largo que el nuevo");
    }
    ArchivoPagina pagina;
    pagina.Abre(ruta);
    pagina.Linea(QStringLiteral("Año"));
    pagina.Linea(QString());
    pagina.Cierra();
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("A\xF1o\r\n\r\n"));
}

TEST(ArchivoPagina, EscribirCerradoOAbrirUnaCarpetaEsErrorDeArchivo)
{
    QTemporaryDir carpeta;
    ArchivoPagina pagina;
    try {
        pagina.Abre(carpeta.path());
        FAIL() << "abrio una carpeta";
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.Number, 75);
    }
    try {
        pagina.Linea(QStringLiteral("x"));
        FAIL() << "escribio cerrado";
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.Number, 52);
    }
}
