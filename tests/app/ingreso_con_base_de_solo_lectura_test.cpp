// The sign-in, as the program runs it, on a database file the operator's
// account may only read, or in a folder it may only read: one box in the
// program's Spanish words says that the database cannot be written and
// what to check; the database's own English words go to the error log;
// nobody gets in (exit status 1).

#include "ingreso_del_operador.h"

#include "support/archivo_solo_lectura.h"
#include "support/texto_de_los_logs.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

class IngresoConBaseDeSoloLectura : public PruebaIngreso {};

} // namespace

TEST_F(IngresoConBaseDeSoloLectura, DiceQueNoSePuedeGrabarEnLaBaseYNadieEntra)
{
    base_->conexion().Close();
    ArchivoSoloLectura soloLectura(base_->ruta());
    if (!soloLectura.listo())
        GTEST_SKIP() << soloLectura.motivo().toStdString();
    mensajes.esperaMensajes(1);

    IngresaOperador(QStringLiteral("operador"));

    ASSERT_EQ(mensajes.mensajes().size(), 1);
    const QString texto = mensajes.mensajes()[0].texto;
    for (const QString& parte :
         {QStringLiteral("No se puede grabar en la base de datos"), QStringLiteral("este usuario solo puede leerla"),
          QStringLiteral("Verifique los permisos del archivo y de su carpeta")})
        EXPECT_TRUE(texto.contains(parte)) << "falta \"" << parte.toStdString() << "\" en: " << texto.toStdString();
    EXPECT_FALSE(MensajesGuionados::TextoDeLaBase(texto)) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("8 : "))) << texto.toStdString();
    EXPECT_TRUE(TextoDeLosLogs().contains(QStringLiteral("attempt to write a readonly database"))) << TextoDeLosLogs().toStdString();
    EXPECT_EQ(estadosDeFin, std::vector<int>{kSalidaConFalla});
}

// The file may be written, its folder not: the connection's question says
// that the database may only be read, not that the connection was lost,
// nor gives advice on users, passwords and servers.
TEST_F(IngresoConBaseDeSoloLectura, EnUnaCarpetaDeSoloLecturaDiceQueNoSePuedeGrabarYNadieEntra)
{
    base_->conexion().Close();
    // The file goes to a folder of its own; its name stays, as a link.
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString enCarpeta = QDir(carpeta.path()).filePath(QStringLiteral("DEMO.db"));
    ASSERT_TRUE(QFile::copy(base_->ruta(), enCarpeta));
    ASSERT_TRUE(QFile::remove(base_->ruta()));
    ASSERT_TRUE(QFile::link(enCarpeta, base_->ruta()));
    {
        CarpetaSoloLectura soloLectura(enCarpeta);
        if (!soloLectura.listo())
            GTEST_SKIP() << soloLectura.motivo().toStdString();
        mensajes.esperaMensajes(1, vb::vbNo);

        IngresaOperador(QStringLiteral("operador"));
    }

    ASSERT_EQ(mensajes.mensajes().size(), 1);
    const QString texto = mensajes.mensajes()[0].texto;
    for (const QString& parte :
         {QStringLiteral("Codigo Nativo: 3906"), QStringLiteral("No se puede grabar en la base de datos"),
          QStringLiteral("este usuario solo puede leerla"), QStringLiteral("Verifique los permisos del archivo y de su carpeta")})
        EXPECT_TRUE(texto.contains(parte)) << "falta \"" << parte.toStdString() << "\" en: " << texto.toStdString();
    for (const QString& parte : {QStringLiteral("Se perdi"), QStringLiteral("Verifique el Usuario"), QStringLiteral("VEXANOR")})
        EXPECT_FALSE(texto.contains(parte)) << "sobra \"" << parte.toStdString() << "\" en: " << texto.toStdString();
    EXPECT_FALSE(MensajesGuionados::TextoDeLaBase(texto)) << texto.toStdString();
    EXPECT_TRUE(TextoDeLosLogs().contains(QStringLiteral("unable to open database file"))) << TextoDeLosLogs().toStdString();
    EXPECT_FALSE(gDB->gOpenFlag);
    // "No": the program ends without the database, a failure.
    EXPECT_EQ(estadosDeFin, std::vector<int>{kSalidaConFalla});
}
