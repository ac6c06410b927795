// The trip's book is read, its counter moved and the trip stored in one
// transaction: another workstation that narrows the book right after the
// save has read it waits for the save to end, so the trip is never stored
// under a number the changed book no longer holds.

#include "prueba_ventana.h"

#include "support/mensajes_guionados.h"
#include "trips/lista_documentos.h"

namespace {

// The data layer with another workstation beside it: right after the save
// reads the VJ books (the read that checks the trip's number), that
// workstation, on a connection of its own that waits one second for a lock,
// ends the book's range below the number the window proposed.
class EstrechaElTalonario : public DB_Dll {
public:
    bool armado = false;
    ado::Connection* otra = nullptr;
    long nativo = -1;  // what the narrowing got: 0 it ran, else the database's number

protected:
    QString SS_TSinonimos(const QString& sql) override
    {
        Despues();
        if (armado && estado_ == 0 && sql.contains(QLatin1String("FROM V_TA_CPTE WHERE CODIGO = 'VJ' ORDER BY TALONARIO")))
            estado_ = 1;
        return DB_Dll::SS_TSinonimos(sql);
    }
    bool AsegurarConexion() override
    {
        // The check's own opening asks for the connection before it reads.
        if (estado_ == 1)
            estado_ = 2;
        else
            Despues();
        return DB_Dll::AsegurarConexion();
    }
    void EjecutaEnConexion(const QString& texto, long& registros, ado::Recordset* LRCS) override
    {
        Despues();
        DB_Dll::EjecutaEnConexion(texto, registros, LRCS);
    }

private:
    void Despues()
    {
        if (estado_ != 2)
            return;
        estado_ = 3;
        nativo = Nativo(*otra, QStringLiteral("UPDATE V_TA_CPTE SET X_NRO_HASTA = 3 WHERE CODIGO = 'VJ'"));
    }
    int estado_ = 0;
};

class TalonarioLeidoEnLaGrabacion : public VentanaConOtraEstacion<EstrechaElTalonario> {};

TEST_F(TalonarioLeidoEnLaGrabacion, OtraEstacionQueAchicaElTalonarioEsperaAQueTermine)
{
    ventana_ = std::make_unique<frmReparto>();
    frmReparto& v = *ventana_;
    v.Form_Load();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    v.CmdCargarCptes->click();
    auto filas = v.ListView1->ListItems();
    for (long i = 1; i <= filas.Count(); ++i)
        filas(i).setChecked(i == 1);
    const QString numero = v.CampoPorDataField(QStringLiteral("NUMERO"))->text();
    ASSERT_EQ(numero, QStringLiteral("00000004"));

    base_->conexion().setCommandTimeout(1);
    estacion_->otra = &base_->conexion();
    estacion_->armado = true;
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    estacion_->armado = false;
    EXPECT_EQ(MensajesGuionados::instancia().textos(), QStringList());

    // The narrowing came right after the read; it could not run then.
    ASSERT_GE(estacion_->nativo, 0);
    EXPECT_NE(estacion_->nativo, 0);
    // Whatever ran, no trip lies outside the book as it stands now.
    if (estacion_->nativo != 0)
        ASSERT_EQ(Nativo(base_->conexion(), QStringLiteral("UPDATE V_TA_CPTE SET X_NRO_HASTA = 4 WHERE CODIGO = 'VJ'")), 0);
    const long hasta = base_->valor(QStringLiteral("SELECT X_NRO_HASTA FROM V_TA_CPTE WHERE CODIGO = 'VJ'")).toLong();
    for (const QString& clave : base_->filas(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_VIAJES WHERE TC = 'VJ'")))
        EXPECT_LE(clave.mid(4, 8).toLong(), hasta) << clave.toStdString();
}

} // namespace
