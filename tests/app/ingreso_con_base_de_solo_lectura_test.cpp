// The sign-in, as the program runs it, on a database file the operator's
// account may only read: one box in the program's Spanish words says that
// the database cannot be written and what to check; the database's own
// English words go to the error log; nobody gets in (exit status 1).

#include "ingreso_del_operador.h"

#include "support/archivo_solo_lectura.h"
#include "support/texto_de_los_logs.h"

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
