#include "platform/curl/libcurl.h"
#include "platform/http/http.h"
#include "platform/vb/error.h"
#include "support/sin_libcurl.h"

#include <gtest/gtest.h>

TEST(Libcurl, SeCargaYDaLasMismasFuncionesCadaVez)
{
    const libcurl::Funciones* f = libcurl::Carga();
    ASSERT_NE(f, nullptr) << libcurl::Motivo().toStdString();
    EXPECT_EQ(libcurl::Carga(), f);
    EXPECT_EQ(&libcurl::Api(), f);
    EXPECT_STREQ(f->easy_strerror(CURLE_OK), "No error");
}

TEST(Libcurl, SinLaBibliotecaLaCargaFallaConElMensajeDelCargador)
{
    {
        SinLibcurl sin;
        EXPECT_EQ(libcurl::Carga(), nullptr);
        EXPECT_TRUE(libcurl::Motivo().contains(SinLibcurl::kArchivo)) << libcurl::Motivo().toStdString();
    }
    EXPECT_NE(libcurl::Carga(), nullptr) << libcurl::Motivo().toStdString();
}

TEST(Libcurl, SinLaBibliotecaUnaSolicitudHttpDaElErrorDelLlamador)
{
    SinLibcurl sin;
    try {
        http::Get(QStringLiteral("http://127.0.0.1:1/"));
        ADD_FAILURE() << "no dio error";
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.Number, vb::errores::LlamadaNoValida);
        EXPECT_TRUE(e.Description.startsWith(QStringLiteral("libcurl no se pudo iniciar: "))) << e.Description.toStdString();
        EXPECT_TRUE(e.Description.contains(SinLibcurl::kArchivo)) << e.Description.toStdString();
    }
}
