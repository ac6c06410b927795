#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/vb/error.h"
#include "platform/vb/fechas.h"
#include "support/base_prueba.h"

#include <gtest/gtest.h>

using namespace ado;

namespace {

template <typename F> long NumeroLanzado(F&& accion)
{
    try {
        accion();
    } catch (const vb::ErrorVB& e) {
        return e.Number;
    }
    return 0;
}

class AdoRecordset : public ::testing::Test {
protected:
    void SetUp() override
    {
        base.ejecuta(QStringLiteral(
            "INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('1', 'UNO')\nGO\n"
            "INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('2', NULL)\nGO\n"
            "INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('3', 'TRES')"));
        base.conexion().setCursorLocation(adUseClient);
    }
    BasePrueba base;
};

} // namespace

TEST_F(AdoRecordset, LeeLasFilasEnMemoriaYSeRecorre)
{
    Recordset rs;
    rs.Open(QStringLiteral("SELECT IdCajas, Descripcion FROM V_TA_CAJAS ORDER BY IdCajas"), base.conexion(),
            adOpenForwardOnly, adLockReadOnly);
    EXPECT_EQ(rs.State(), adStateOpen);
    EXPECT_EQ(rs.CursorType(), adOpenStatic);  // a client-side cursor is static
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_FALSE(rs.BOF());
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    rs.MoveLast();
    EXPECT_EQ(rs.Fields(QStringLiteral("idcajas")).Value().toString(), QStringLiteral("3"));
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF_());
    EXPECT_EQ(rs.AbsolutePosition(), adPosEOF);
    EXPECT_EQ(NumeroLanzado([&] { rs.Fields(0).Value(); }), errores::SinRegistroActual);
    EXPECT_EQ(NumeroLanzado([&] { rs.MoveNext(); }), errores::SinRegistroActual);
    rs.MovePrevious();
    rs.MovePrevious();
    EXPECT_EQ(rs.Fields(0).Value().toString(), QStringLiteral("2"));
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_TRUE(rs.BOF());
    EXPECT_EQ(NumeroLanzado([&] { rs.MovePrevious(); }), errores::SinRegistroActual);
    rs.Close();
    EXPECT_EQ(rs.State(), adStateClosed);
    EXPECT_EQ(NumeroLanzado([&] { rs.EOF_(); }), errores::ObjetoCerrado);
    EXPECT_EQ(NumeroLanzado([&] { rs.Close(); }), errores::ObjetoCerrado);

    // The same variable opens again; an open one refuses a second open.
    rs.Open(QStringLiteral("SELECT * FROM V_TA_CAJAS WHERE IdCajas = 'NO'"), base.conexion());
    EXPECT_TRUE(rs.BOF());
    EXPECT_TRUE(rs.EOF_());
    EXPECT_EQ(NumeroLanzado([&] { rs.Open(QStringLiteral("SELECT 1"), base.conexion()); }), errores::ObjetoAbierto);
}

TEST_F(AdoRecordset, CamposPorNombreSinMayusculasYPorPosicion)
{
    Recordset rs;
    rs.Open(QStringLiteral("SELECT IdCajas, Descripcion AS Texto FROM V_TA_CAJAS WHERE IdCajas = '1'"), base.conexion());
    for (const char* nombre : {"TEXTO", "texto", "Texto", " tExTo "})
        EXPECT_EQ(rs.Fields(QString::fromUtf8(nombre)).Value().toString(), QStringLiteral("UNO")) << nombre;
    EXPECT_EQ(rs[QStringLiteral("IDCAJAS")].Value().toString(), QStringLiteral("1"));
    EXPECT_EQ(rs.Fields(1).Name(), QStringLiteral("Texto"));
    EXPECT_EQ(rs.Fields().Count(), 2);
    EXPECT_EQ(NumeroLanzado([&] { rs.Fields(QStringLiteral("NoEsta")); }), errores::ElementoNoEncontrado);
    EXPECT_EQ(NumeroLanzado([&] { rs.Fields(2); }), errores::ElementoNoEncontrado);
}

TEST_F(AdoRecordset, LosNulosLleganComoNull)
{
    Recordset rs;
    rs.Open(QStringLiteral("SELECT Descripcion, NULL AS Nada FROM V_TA_CAJAS WHERE IdCajas = '2'"), base.conexion());
    EXPECT_TRUE(rs.Fields(QStringLiteral("Descripcion")).Value().isNull());
    EXPECT_TRUE(rs.Fields(QStringLiteral("Nada")).Value().isNull());
}

TEST_F(AdoRecordset, FechasGuardadasAMedianocheYConMilisegundos)
{
    base.ejecuta(QStringLiteral(
        "INSERT INTO TA_COTIZACION (fecha_hora, Moneda1, Moneda2) VALUES ('2026-03-05', 1, 1)\nGO\n"
        "INSERT INTO TA_COTIZACION (fecha_hora, Moneda1, Moneda2) VALUES ('2026-03-06 08:05:09.250', 1, 2)"));
    Recordset rs;
    rs.Open(QStringLiteral("SELECT fecha_hora FROM TA_COTIZACION ORDER BY Moneda2"), base.conexion());
    EXPECT_EQ(rs.Fields(QStringLiteral("fecha_hora")).Value().toDate(), vb::DateSerial(2026, 3, 5));
    rs.MoveNext();
    // The date keeps the milliseconds the database holds; VB takes it apart
    // in whole seconds.
    const vb::Variant fecha = rs.Fields(QStringLiteral("fecha_hora")).Value();
    EXPECT_EQ(fecha.toDateTime(), QDateTime(QDate(2026, 3, 6), QTime(8, 5, 9, 250)));
    EXPECT_EQ(vb::Second(fecha.toDate()), 9);
}

TEST_F(AdoRecordset, LosTiposDeclaradosDanElTipoDelValor)
{
    base.ejecuta(QStringLiteral(
        "INSERT INTO TA_COTIZACION (fecha_hora, Moneda1, Moneda2) VALUES ('2026-03-05 14:30:00', 1, 1050.25)\nGO\n"
        "INSERT INTO V_TA_TAREAS (IDTAREA, Descripcion, modificavalor) VALUES ('FLE', 'FLETE', 1)"));
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM TA_COTIZACION"), base.conexion());
    const vb::Variant fecha = rs.Fields(QStringLiteral("fecha_hora")).Value();
    EXPECT_EQ(fecha.tipo(), vb::Variant::Tipo::Date);
    EXPECT_EQ(fecha.toDateTime(), QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
    const vb::Variant moneda = rs.Fields(QStringLiteral("Moneda2")).Value();
    EXPECT_EQ(moneda.tipo(), vb::Variant::Tipo::Currency);
    EXPECT_EQ(moneda.toMoneda(), vb::Moneda::fromRaw(10502500));
    EXPECT_EQ(rs.Fields(QStringLiteral("Moneda2")).Type(), adCurrency);
    EXPECT_TRUE(rs.Fields(QStringLiteral("Moneda3")).Value().isNull());
    rs.Close();

    rs.Open(QStringLiteral("SELECT * FROM V_TA_TAREAS"), base.conexion());
    EXPECT_EQ(rs.Fields(QStringLiteral("modificavalor")).Value().tipo(), vb::Variant::Tipo::Boolean);
    EXPECT_TRUE(rs.Fields(QStringLiteral("modificavalor")).Value().toBool());
    EXPECT_EQ(rs.Fields(QStringLiteral("IDTAREA")).Type(), adVarChar);
    EXPECT_EQ(rs.Fields(QStringLiteral("IDTAREA")).DefinedSize(), 4);
}

TEST_F(AdoRecordset, AddNewYUpdateEscribenLaFilaYTraenSuIdentidad)
{
    Recordset rs;
    rs.Open(QStringLiteral("select  top 1 * from AUX_ERR  with(nolock) "), base.conexion(), adOpenDynamic, adLockOptimistic);
    EXPECT_TRUE(rs.EOF_());
    rs.AddNew();
    EXPECT_EQ(rs.EditMode(), adEditAdd);
    rs.Fields(QStringLiteral("proceso")) = vb::Variant(QStringLiteral("reparto"));
    rs.Fields(QStringLiteral("Error")) = vb::Variant(qint32(2627));
    rs.Fields(QStringLiteral("sql")) = vb::Variant(QStringLiteral("INSERT INTO X VALUES ('a')"));
    rs.Update();
    EXPECT_EQ(rs.EditMode(), adEditNone);
    EXPECT_EQ(rs.Fields(QStringLiteral("ID")).Value().toLong(), 1);
    rs.Close();
    EXPECT_EQ(base.filas(QStringLiteral("SELECT Proceso, Error, sql, PC FROM AUX_ERR")),
              QStringList{QStringLiteral("reparto\t2627\tINSERT INTO X VALUES ('a')\tNULL")});
}

TEST_F(AdoRecordset, UpdateDeUnaFilaExistenteYDelete)
{
    base.ejecuta(QStringLiteral(
        "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('UNO', 'DATOS', 'a')\nGO\n"
        "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('DOS', 'DATOS', 'b')"));
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM ta_configuracion with(nolock)  WHERE CLAVE = 'UNO'"), base.conexion(),
            adOpenDynamic, adLockOptimistic);
    ASSERT_FALSE(rs.EOF_());
    rs.Fields(QStringLiteral("VALOR")) = vb::Variant(QStringLiteral("nuevo"));
    EXPECT_EQ(rs.EditMode(), adEditInProgress);
    EXPECT_EQ(rs.Fields(QStringLiteral("VALOR")).OriginalValue().toString(), QStringLiteral("a"));
    rs.Update();
    rs.Close();
    rs.Open(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE = 'DOS'"), base.conexion(), adOpenDynamic,
            adLockOptimistic);
    rs.Delete();
    EXPECT_EQ(NumeroLanzado([&] { rs.Fields(0).Value(); }), errores::SinRegistroActual);
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF_());
    rs.Close();
    EXPECT_EQ(base.filas(QStringLiteral("SELECT CLAVE, VALOR FROM TA_CONFIGURACION")),
              QStringList{QStringLiteral("UNO\tnuevo")});
}

TEST_F(AdoRecordset, CancelUpdateYCierreConEdicionPendiente)
{
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM V_TA_CAJAS ORDER BY IdCajas"), base.conexion(), adOpenDynamic, adLockOptimistic);
    rs.AddNew();
    rs.Fields(QStringLiteral("IdCajas")) = vb::Variant(QStringLiteral("9"));
    // Closing with an edit pending is refused with 3219; CancelUpdate ends it.
    EXPECT_EQ(NumeroLanzado([&] { rs.Close(); }), errores::NoPermitidoEnContexto);
    rs.CancelUpdate();
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.Fields(QStringLiteral("IdCajas")).Value().toString(), QStringLiteral("1"));
    rs.Fields(QStringLiteral("Descripcion")) = vb::Variant(QStringLiteral("CAMBIADA"));
    rs.CancelUpdate();
    EXPECT_EQ(rs.Fields(QStringLiteral("Descripcion")).Value().toString(), QStringLiteral("UNO"));
    rs.Close();
    EXPECT_EQ(base.valor(QStringLiteral("SELECT count(*) FROM V_TA_CAJAS WHERE IdCajas = '9' OR Descripcion = 'CAMBIADA'")).toLong(), 0);
}

TEST_F(AdoRecordset, UnRecordsetDeSoloLecturaNoSeActualiza)
{
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM V_TA_CAJAS"), base.conexion(), adOpenForwardOnly, adLockReadOnly);
    EXPECT_EQ(NumeroLanzado([&] { rs.AddNew(); }), errores::NoSoportado);
    EXPECT_EQ(NumeroLanzado([&] { rs.Fields(0) = vb::Variant(QStringLiteral("x")); }), errores::NoSoportado);
}

TEST_F(AdoRecordset, UnaClaveDuplicadaEnUpdateVaAErrors)
{
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM V_TA_CAJAS"), base.conexion(), adOpenDynamic, adLockOptimistic);
    rs.AddNew();
    rs.Fields(QStringLiteral("IdCajas")) = vb::Variant(QStringLiteral("1"));
    EXPECT_EQ(NumeroLanzado([&] { rs.Update(); }), errores::ViolacionIntegridad);
    EXPECT_EQ(base.conexion().Errors().Item(0).NativeError, nativos::ClaveDuplicada);
    rs.CancelUpdate();
    rs.Close();
}
