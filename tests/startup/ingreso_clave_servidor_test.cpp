// A site on a database server whose login password is kept enciphered in
// the installation's settings: with the key missing, the open would run with
// an empty password and the operator would read the server's refusal, not
// the file that is missing. Every sign-in needs the key, so its absence is
// told before anything is opened.

#include "../data/entorno_datos.h"
#include "data/ajustes_instalacion.h"
#include "startup/verifica_conexion.h"
#include "support/variable_entorno.h"

#include "platform/vexanor/cls_funciones.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

class IngresoClaveServidor : public PruebaDatos {
protected:
    void TearDown() override
    {
        mensajes.verificaSinPendientes();
        PruebaDatos::TearDown();
    }
};

} // namespace

TEST_F(IngresoClaveServidor, SinClaveSeNombraElArchivoAntesDeAbrirLaBase)
{
    QTemporaryDir carpeta;
    const VariableEntorno home("REPARTO_HOME", QFile::encodeName(carpeta.path()));
    ASSERT_TRUE(clsFunciones::CreaClave());
    ASSERT_TRUE(GrabaClaveInstalacion(QStringLiteral("ClaveBD"), QStringLiteral("clave-del-servidor")));
    const QByteArray clave = QFile::encodeName(clsFunciones::ArchivoClave());
    ASSERT_EQ(std::rename(clave.constData(), (clave + ".aparte").constData()), 0);

    struct Caso {
        const char* nombre;
        QString linea;
    };
    const Caso casos[] = {
        {"servidor de la red",
         QStringLiteral("@Server=SERVIDOR-QUE-NO-EXISTE;@DbName=EMPRESA;@usuario=EMPRESA;@UsuarioLogeado=ADMIN;"
                        "@Password=admin;")},
        {"sin servidor: la apertura pediria los datos", QStringLiteral("@DbName=EMPRESA;@UsuarioLogeado=ADMIN;")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        LiberaInstanciasDB();
        mensajes.reinicia();
        mensajes.esperaMensajes(1);
        finesDePrograma = 0;
        dialogosVistos.clear();

        QString cadena;
        VerificaConexion(false, c.linea, cadena, 3);

        EXPECT_EQ(finesDePrograma, 1);
        EXPECT_FALSE(gDB->gOpenFlag);
        EXPECT_TRUE(dialogosVistos.empty());
        ASSERT_EQ(mensajes.mensajes().size(), 1) << mensajes.textos().join(u'|').toStdString();
        const auto& visto = mensajes.mensajes().front();
        EXPECT_TRUE(visto.texto.contains(clsFunciones::ArchivoClave())) << visto.texto.toStdString();
        EXPECT_TRUE(visto.texto.contains(QStringLiteral("reparto-bd clave-nueva"))) << visto.texto.toStdString();
        EXPECT_EQ(visto.titulo, QStringLiteral("Atencion!"));
        EXPECT_FALSE(QFileInfo::exists(clsFunciones::ArchivoClave()));
    }
    ASSERT_EQ(std::rename((clave + ".aparte").constData(), clave.constData()), 0);
}
