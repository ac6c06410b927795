/*
 * Checks the gSistema, gIni and clsDialogos objects with the outside world replaced where it would
 * get in the way. The opener of URLs is swapped for a recorder, and the file and printer dialogs
 * take answers queued in MensajesGuionados, so an answer has to be queued before the call that
 * uses it up. The ini test works on a real file in the program folder and removes it at the end.
 */
#include "platform/vexanor/vexanor.h"
#include "support/mensajes_guionados.h"

#include "platform/files/archivos.h"

#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Vexanor, NombresDelEquipoYDelUsuario)
{
    EXPECT_EQ(gSistema->NombrePC(), QSysInfo::machineHostName());
    EXPECT_FALSE(gSistema->UsuarioWindows().isEmpty());
    EXPECT_EQ(gSistema->CarpetaTemporal(), archivos::CarpetaTemporal());
}

// Collects the URLs that would have been opened. The recorder holds a pointer to the fixture, so
// TearDown must put the previous opener back before the fixture is destroyed.
class EjecutaArchivo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // fijaAbridor returns the opener it replaces, which is kept for TearDown. The recorder
        // returns true, so the caller sees a successful opening.
        anterior = clsSistema::fijaAbridor([this](const QUrl& url) {
            abiertas << url;
            return true;
        });
    }
    void TearDown() override { clsSistema::fijaAbridor(anterior); }
    QList<QUrl> abiertas;
    clsSistema::Abridor anterior;
};

TEST_F(EjecutaArchivo, ArchivoEntreComillasConBlancos)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("mi informe.pdf"));
    ASSERT_TRUE(archivos::EscribeTexto(ruta, QStringLiteral("x")));
    // Results above 32 mean success and the rest mean failure, as with ShellExecute. The quotes
    // are stripped and the blank in the name does not split the path.
    EXPECT_GT(gSistema->EjecutaArchivo(0, {}, u'"' + ruta + u'"', {}, {}, 6), 32);
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas[0], QUrl::fromLocalFile(ruta));
}

TEST_F(EjecutaArchivo, Direcciones)
{
    EXPECT_GT(gSistema->EjecutaArchivo(0, QStringLiteral("open"), QStringLiteral("https://www.google.com/search?q=yerba+mate")), 32);
    EXPECT_GT(gSistema->EjecutaArchivo(0, {}, QStringLiteral("www.ejemplo.com.ar")), 32);
    ASSERT_EQ(abiertas.size(), 2);
    EXPECT_EQ(abiertas[0].toString(), QStringLiteral("https://www.google.com/search?q=yerba+mate"));
    EXPECT_EQ(abiertas[1].toString(), QStringLiteral("http://www.ejemplo.com.ar"));
}

TEST_F(EjecutaArchivo, ArchivoQueNoEstaNoSeAbre)
{
    // The failure code alone would not show that nothing was launched; the empty list does.
    EXPECT_LE(gSistema->EjecutaArchivo(0, {}, QStringLiteral("/no/existe.pdf; rm -rf ~")), 32);
    EXPECT_TRUE(abiertas.isEmpty());
}

TEST(Vexanor, IniPorNombreDesnudoEnLaCarpetaDelPrograma)
{
    ASSERT_TRUE(gIni->GrabarIni(QStringLiteral("tb417mw.ini"), QStringLiteral("PC|U LimpiarPantallaDeArticulos"),
                                QStringLiteral("Valor"), QStringLiteral("1")));
    // File, section and key are asked for in another case than they were written in, and the value
    // "1" is still found instead of the default "0".
    EXPECT_EQ(gIni->LeerIni(QStringLiteral("TB417mw.INI"), QStringLiteral("pc|u limpiarpantalladearticulos"),
                            QStringLiteral("VALOR"), QStringLiteral("0")),
              QStringLiteral("1"));
    // A section that was never written gives back the default passed by the caller.
    EXPECT_EQ(gIni->LeerIni(QStringLiteral("tb417mw.ini"), QStringLiteral("VexaGestion"), QStringLiteral("AplicarSkinMDI"),
                            QStringLiteral("NO")),
              QStringLiteral("NO"));
    QFile::remove(archivos::CarpetaPrograma() + QStringLiteral("/tb417mw.ini"));
}

TEST(Vexanor, DialogoAbrirArchivo)
{
    MensajesGuionados::instancia().respondeArchivo(QStringLiteral("/datos/EMPRESA.MDB"));
    clsDialogos d;
    d.Titulo = QStringLiteral("Buscar Base de Datos");
    d.Filtro = QStringLiteral("Base de Datos de Microsoft Access |*.MDB");
    d.MostrarAbrir();
    EXPECT_TRUE(d.Aceptado);
    EXPECT_EQ(d.NombreArchivo, QStringLiteral("/datos/EMPRESA.MDB"));
    EXPECT_EQ(MensajesGuionados::instancia().ultimoDialogoArchivo().filtro, d.Filtro);
    EXPECT_EQ(MensajesGuionados::instancia().dialogos(), QStringList{QStringLiteral("Abrir: Buscar Base de Datos")});
}

TEST(Vexanor, DialogoCanceladoConErrorAlCancelar)
{
    // One empty answer, meaning a cancel, for each of the two MostrarAbrir calls below.
    MensajesGuionados::instancia().respondeArchivo(std::nullopt);
    MensajesGuionados::instancia().respondeArchivo(std::nullopt);
    clsDialogos d;
    d.MostrarAbrir();
    EXPECT_FALSE(d.Aceptado);
    EXPECT_TRUE(d.NombreArchivo.isEmpty());
    d.ErrorAlCancelar = true;
    try {
        // With ErrorAlCancelar set, a cancel is thrown as error 32755, the cancel code of the VB
        // common dialog. The failure on the next line is reached if nothing is thrown.
        d.MostrarAbrir();
        ADD_FAILURE() << "sin error";
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.Number, 32755);
    }
}

TEST(Vexanor, DialogoImpresora)
{
    MensajesGuionados::instancia().respondeImpresora(ui::DialogoImpresora{QStringLiteral("Deposito"), 3});
    MensajesGuionados::instancia().respondeImpresora(std::nullopt);
    clsDialogos d;
    d.MostrarImpresora();
    EXPECT_TRUE(d.Aceptado);
    EXPECT_EQ(d.Copias, 3);
    EXPECT_EQ(d.Impresora, QStringLiteral("Deposito"));
    d.MostrarImpresora();
    EXPECT_FALSE(d.Aceptado);
    // The second answer is a cancel, and the 3 copies from the first one stay in place.
    EXPECT_EQ(d.Copias, 3);
}

} // namespace
