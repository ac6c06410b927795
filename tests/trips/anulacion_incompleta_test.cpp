// An annulment that stops before it has released every document of the trip
// (one of them refused): the trip stays open with what is still on it, and
// its stored totals are those of the documents still linked to it, worked
// out from their own rows.

#include "invariantes_viaje.h"
#include "prueba_ventana.h"

#include "support/espera_bloqueo.h"
#include "support/mensajes_guionados.h"

#include <sqlite3.h>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

const QString kViaje1 = QStringLiteral("000100000001X");

class AnulacionIncompleta : public PruebaGrabacion, public ::testing::WithParamInterface<const char*> {
protected:
    void Sql(const QString& sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(base_->ruta().toUtf8().constData(), &db), SQLITE_OK);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK);
    }
};

// Whichever document is refused (the first, one in the middle, the last of
// the links), the totals stay true.
TEST_P(AnulacionIncompleta, LosTotalesGuardadosSonLosDeLosDocumentosQueQuedanEnElViaje)
{
    const QString retenido = QLatin1String(GetParam());
    Sql(QStringLiteral("CREATE TRIGGER TR_RETIENE BEFORE UPDATE ON V_MV_CPTE WHEN NEW.IDCOMPROBANTE = '%1' "
                       "BEGIN SELECT RAISE(ABORT, 'Documento retenido'); END")
            .arg(retenido));
    frmReparto& v = Carga();
    Valida("NUMERO", QStringLiteral("1"));
    MensajesGuionados::instancia().responde(vb::vbYes);
    // One message: the document kept, and why.
    MensajesGuionados::instancia().esperaMensajes(1);
    v.UtilDex1_click(QStringLiteral("BORRAR"));

    EXPECT_EQ(base_->valor(QStringLiteral("SELECT ANULADO FROM MV_VIAJES WHERE IDCOMPROBANTE = '%1'").arg(kViaje1)).toString(),
              QStringLiteral("0"));
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT IDCOMPROBANTE_ORIGEN FROM MV_APLICACION WHERE TC = 'VJ' AND "
                                          "IDCOMPROBANTE = '%1'").arg(kViaje1)),
              QStringList{retenido});
    EXPECT_EQ(invariantes_viaje::TotalesGuardados(*base_, kViaje1),
              invariantes_viaje::TotalesDeSusDocumentos(*base_, kViaje1));
    EXPECT_EQ(invariantes_viaje::Infracciones(*base_), QStringList());
}

INSTANTIATE_TEST_SUITE_P(UnoRetenido, AnulacionIncompleta,
                         ::testing::Values("000100000090A", "000100000091A", "000100000190R"));

} // namespace

namespace {

class AnulacionConBaseOcupada : public PruebaGrabacion {};

// "Borrar" while another workstation holds the database past the time-out:
// the annulment waits once, stops at its first document, and says once why
// and how many documents it released, the trip not annulled. (Waiting for
// each document in turn, a trip of many would keep the operator a time-out
// per document, one message each.)
TEST_F(AnulacionConBaseOcupada, EsperaUnaVezYLoDiceUnaVezSinAnularNada)
{
    frmReparto& v = Carga();
    Valida("NUMERO", QStringLiteral("1"));
    const QString enlaces = QStringLiteral("SELECT TCO_ORIGEN + ' ' + IDCOMPROBANTE_ORIGEN FROM MV_APLICACION WHERE TC = 'VJ' "
                                           "AND IDCOMPROBANTE = '%1' ORDER BY ID")
                                .arg(kViaje1);
    const QStringList antes = base_->filas(enlaces);
    ASSERT_GT(antes.size(), 1);
    gDB->gCnn.setCommandTimeout(1);
    MiraEspera mira(&v);
    MensajesGuionados::instancia().responde(vb::vbYes);
    MensajesGuionados::instancia().esperaMensajes(1);
    {
        CerrojoAjeno cerrojo(base_->ruta());
        v.UtilDex1_click(QStringLiteral("BORRAR"));
    }

    long agotadas = 0;
    for (const auto& vista : mira.vistas)
        if (vista.espera.terminada && vista.espera.agotada)
            ++agotadas;
    EXPECT_EQ(agotadas, 1);
    // The question, then one message.
    const auto& vistos = MensajesGuionados::instancia().mensajes();
    ASSERT_EQ(vistos.size(), 2);
    const QString texto = vistos[1].texto;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("La anulacion del viaje %1 se detuvo: ").arg(kViaje1))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("se espero 1 segundos"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Se liberaron 0 de %1 comprobantes del viaje %2, que no fue anulado.")
                                   .arg(antes.size())
                                   .arg(kViaje1)))
        << texto.toStdString();
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT ANULADO FROM MV_VIAJES WHERE IDCOMPROBANTE = '%1'").arg(kViaje1)).toString(),
              QStringLiteral("0"));
    EXPECT_EQ(base_->filas(enlaces), antes);
    EXPECT_EQ(invariantes_viaje::Infracciones(*base_), QStringList());
}

} // namespace
