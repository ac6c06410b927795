#include "common/abrir.h"

#include "support/mensajes_guionados.h"
#include "platform/vexanor/cls_sistema.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The desktop's handler is replaced by one that records what it is asked to
// open and answers as the test says.
class Abrir : public ::testing::Test {
protected:
    void SetUp() override
    {
        anterior_ = clsSistema::fijaAbridor([this](const QUrl& url) {
            abiertas_.append(url);
            return acepta_;
        });
    }
    void TearDown() override { clsSistema::fijaAbridor(anterior_); }

    QString CreaArchivo(const QString& nombre)
    {
        const QString ruta = carpeta_.filePath(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return ruta;
    }

    QTemporaryDir carpeta_;
    QList<QUrl> abiertas_;
    bool acepta_ = true;

private:
    clsSistema::Abridor anterior_;
};

TEST_F(Abrir, AbrirArchivoAbreElArchivoOLaDireccion)
{
    const QString conBlanco = CreaArchivo(QStringLiteral("lista de precios.pdf"));
    const QString sinBlanco = CreaArchivo(QStringLiteral("remito.pdf"));
    struct Caso {
        const char* nombre;
        QString ruta;
        bool minimizado;
        QUrl esperada;
    };
    const Caso casos[] = {
        {"ruta con blanco", conBlanco, true, QUrl::fromLocalFile(conBlanco)},
        {"ruta con blanco ya entre comillas", u'"' + conBlanco + u'"', false, QUrl::fromLocalFile(conBlanco)},
        {"ruta sin blanco", sinBlanco, false, QUrl::fromLocalFile(sinBlanco)},
        {"direccion web", QStringLiteral("https://www.example.com/soporte"), true,
         QUrl(QStringLiteral("https://www.example.com/soporte"))},
    };
    for (const Caso& caso : casos) {
        abiertas_.clear();
        AbrirArchivo(caso.ruta, caso.minimizado);
        EXPECT_EQ(abiertas_, QList<QUrl>({caso.esperada})) << caso.nombre;
    }
    EXPECT_TRUE(MensajesGuionados::instancia().mensajes().isEmpty());
}

TEST_F(Abrir, AbrirArchivoNoAvisaSiNoPuedeAbrir)
{
    acepta_ = false;
    AbrirArchivo(carpeta_.filePath(QStringLiteral("no existe.pdf")), false);
    AbrirArchivo(CreaArchivo(QStringLiteral("sin programa.xyz")), false);
    EXPECT_EQ(abiertas_.size(), 1);
    EXPECT_TRUE(MensajesGuionados::instancia().mensajes().isEmpty());
}

TEST_F(Abrir, AbrirURLAbreLaDireccionRecortada)
{
    AbrirURL(QStringLiteral("  https://www.example.com/kt5  "));
    EXPECT_EQ(abiertas_, QList<QUrl>({QUrl(QStringLiteral("https://www.example.com/kt5"))}));
    EXPECT_TRUE(MensajesGuionados::instancia().mensajes().isEmpty());
}

TEST_F(Abrir, AbrirURLVaciaAvisaYNoAbreNada)
{
    MensajesGuionados::instancia().esperaMensajes(1);
    AbrirURL(QStringLiteral("   "));

    EXPECT_TRUE(abiertas_.isEmpty());
    ASSERT_EQ(MensajesGuionados::instancia().mensajes().size(), 1);
    const auto& visto = MensajesGuionados::instancia().mensajes().first();
    EXPECT_EQ(visto.texto, QStringLiteral("URL vacia"));
    EXPECT_EQ(visto.estilo, 48);
    EXPECT_EQ(visto.titulo, QGuiApplication::applicationDisplayName());
}

TEST_F(Abrir, AbrirURLRechazadaMuestraLaDireccionYElCodigo)
{
    acepta_ = false;
    MensajesGuionados::instancia().esperaMensajes(1);
    AbrirURL(QStringLiteral("https://www.example.com/kt5"));

    ASSERT_EQ(MensajesGuionados::instancia().mensajes().size(), 1);
    const auto& visto = MensajesGuionados::instancia().mensajes().first();
    EXPECT_EQ(visto.texto, QStringLiteral("No se pudo abrir la URL: https://www.example.com/kt5\r\nCodigo: 31"));
    EXPECT_EQ(visto.estilo, 16);
    EXPECT_EQ(visto.titulo, QGuiApplication::applicationDisplayName());
}

} // namespace
