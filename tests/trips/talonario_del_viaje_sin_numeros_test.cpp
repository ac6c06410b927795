// The VJ books with no number left, or none at all, before the window
// opens: opening, NUEVO and GRABAR each tell the books' own reason once; the
// number box is left without a number (never a stored trip's), and nothing
// is stored; a scan into the new trip stores nothing either. A save whose
// next proposal finds the books used up tells that before the number it
// assigned.

#include "otra_estacion.h"
#include "prueba_ventana.h"

#include "support/mensajes_guionados.h"
#include "trips/lista_documentos.h"

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

const QString kAgotados = QStringLiteral(
    "Todos los talonarios del comprobante VJ se encuentran utilizados, debe dar de alta un nuevo talonario para el "
    "comprobante VJ");
const QString kSinTalonario =
    QStringLiteral("Error en grabacion del Comprobante, no se ha encontrado el comprobante configurado");

struct Estado {
    const char* nombre;
    const char* preparacion;
    int guardados;  // trips 4..guardados stored by another program
    bool sinTalonario;
};
void PrintTo(const Estado& e, std::ostream* os) { *os << e.nombre; }

const Estado kEstados[] = {
    {"UnoAgotado", "UPDATE V_TA_CPTE SET X_NRO_HASTA = 3, X_ULTIMO_NRO = 4 WHERE CODIGO = 'VJ'", 0, false},
    {"ContadorNulo", "UPDATE V_TA_CPTE SET X_ULTIMO_NRO = NULL WHERE CODIGO = 'VJ'", 0, false},
    // Books 1..6 (next 7) and 1..6 (next 4), trips up to 6 stored.
    {"SuperpuestosAgotados",
     "UPDATE V_TA_CPTE SET X_NRO_HASTA = 6, X_ULTIMO_NRO = 7 WHERE CODIGO = 'VJ';"
     "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Descripcion, Sistema, LETRAS, EXTERNO, Modificanumeracion, "
     "X_SUC_DEFAULT, X_ULTIMO_NRO, X_NRO_DESDE, X_NRO_HASTA) VALUES ('VJ', 2, 'VIAJE 2', 'VENTAS', 'X', 0, 0, 1, 4, 1, 6)",
     6, false},
    {"SinTalonario", "DELETE FROM V_TA_CPTE WHERE CODIGO = 'VJ'", 0, true},
};

class ViajeSinNumeros : public PruebaGrabacion, public ::testing::WithParamInterface<Estado> {
protected:
    const QList<MensajesGuionados::Visto>& Vistos() { return MensajesGuionados::instancia().mensajes(); }
    std::string Dichos() { return MensajesGuionados::instancia().textos().join(QStringLiteral("\n---\n")).toStdString(); }
    QStringList Viajes() { return base_->filas(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_VIAJES ORDER BY ID")); }
    // The books in the state of the case, and trips 4..guardados stored by
    // another program; the reason the books give.
    QString PreparaLosLibros()
    {
        const Estado& e = GetParam();
        for (const QString& s : QString::fromLatin1(e.preparacion).split(u';', Qt::SkipEmptyParts))
            base_->ejecuta(s);
        for (int n = 4; n <= e.guardados; ++n)
            otra_estacion::Graba(*base_, QStringLiteral("0001%1X").arg(n, 8, 10, QLatin1Char('0')));
        return e.sinTalonario ? kSinTalonario : kAgotados;
    }
    // The key the header shows is no stored trip's.
    void SinViajeGuardado()
    {
        const QString clave = Campo("SUCURSAL")->text() + Campo("NUMERO")->text() + Campo("LETRA")->text();
        EXPECT_EQ(Campo("NUMERO")->text(), QString());
        EXPECT_FALSE(Viajes().contains(clave)) << clave.toStdString();
    }
};

TEST_P(ViajeSinNumeros, CadaAccionDiceUnaVezPorQueNoHayNumero)
{
    const QString motivo = PreparaLosLibros();
    const QStringList antes = Viajes();
    auto& m = MensajesGuionados::instancia();

    m.esperaMensajes(1);
    frmReparto& v = Carga();
    ASSERT_EQ(Vistos().size(), 1) << Dichos();
    EXPECT_EQ(Vistos()[0].texto, motivo);
    SinViajeGuardado();

    m.reinicia();
    m.esperaMensajes(1);
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    ASSERT_EQ(Vistos().size(), 1) << Dichos();
    EXPECT_EQ(Vistos()[0].texto, motivo);
    SinViajeGuardado();

    m.reinicia();
    v.CmdCargarCptes->click();
    EXPECT_EQ(Vistos().size(), 0) << Dichos();
    SinViajeGuardado();

    // With a document ticked and with none alike.
    for (bool marcado : {true, false}) {
        SCOPED_TRACE(marcado);
        auto filas = v.ListView1->ListItems();
        for (long i = 1; i <= filas.Count(); ++i)
            filas(i).setChecked(marcado && i == 1);
        m.reinicia();
        m.esperaMensajes(1);
        v.UtilDex1_click(QStringLiteral("GRABAR"));
        ASSERT_EQ(Vistos().size(), 1) << Dichos();
        EXPECT_EQ(Vistos()[0].texto, motivo + QStringLiteral("\r\nEl viaje no se grabo: no se grabo nada."));
        EXPECT_EQ(Viajes(), antes);
        SinViajeGuardado();
    }
    m.reinicia();
}

// A document of the pool scanned into the new trip, not yet saved, that the
// books give no number: the scan saves the trip first, and that save stores
// nothing (no trip, the document still waiting, unlinked) and tells the
// books' reason in one box.
TEST_P(ViajeSinNumeros, UnEscaneoEnUnViajeNuevoSinNumeroNoGuardaNada)
{
    const QString motivo = PreparaLosLibros();
    const QStringList antes = Viajes();
    auto& m = MensajesGuionados::instancia();
    m.esperaMensajes(2);
    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    v.CmdCargarCptes->click();
    ASSERT_EQ(Vistos().size(), 2) << Dichos();
    // A whole invoice of the pool.
    QString tc, id;
    auto filas = v.ListView1->ListItems();
    for (long i = 1; i <= filas.Count() && id.isEmpty(); ++i)
        if (filas(i).SubItems(1).trimmed() == QLatin1String("FC") && !frmReparto::EsFilaParcial(filas(i), v.ListView1)) {
            tc = QStringLiteral("FC");
            id = frmReparto::IdCpteFila(filas(i));
        }
    ASSERT_FALSE(id.isEmpty());
    m.reinicia();
    m.esperaMensajes(1);
    Escanea(tc, id);
    ASSERT_EQ(Vistos().size(), 1) << Dichos();
    EXPECT_EQ(Vistos()[0].texto, motivo + QStringLiteral("\r\nEl viaje no se grabo: no se grabo nada."));
    m.reinicia();
    EXPECT_EQ(Viajes(), antes);
    EXPECT_TRUE(v.EsViajeNuevo);
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND TCO_ORIGEN = '%1' AND "
                                          "IDCOMPROBANTE_ORIGEN = '%2'")
                               .arg(tc, id))
                  .toInt(),
              0);
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = '%1' AND IDCOMPROBANTE = '%2' AND "
                                          "IDCOMPLEMENTO = 0")
                               .arg(tc, id))
                  .toString(),
              QStringLiteral("-1"));
    SinViajeGuardado();
}

INSTANTIATE_TEST_SUITE_P(Estados, ViajeSinNumeros, ::testing::ValuesIn(kEstados),
                         [](const auto& c) { return std::string(c.param.nombre); });

// Book 1..5 (next 4); another workstation stores trip 4 first: the save is
// renumbered to 5, the book's last, and the proposal after it finds the book
// used up. That is told first, then the number assigned; the box is left
// without a number.
TEST_F(ViajeSinNumeros, TrasUnaGrabacionQueAgotaElTalonarioSeDiceAntesDelNumeroAsignado)
{
    base_->ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET X_NRO_HASTA = 5 WHERE CODIGO = 'VJ'"));
    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    v.CmdCargarCptes->click();
    auto filas = v.ListView1->ListItems();
    for (long i = 1; i <= filas.Count(); ++i)
        filas(i).setChecked(i == 1);
    ASSERT_EQ(Campo("NUMERO")->text(), QStringLiteral("00000004"));
    otra_estacion::Graba(*base_, QStringLiteral("000100000004X"));
    auto& m = MensajesGuionados::instancia();
    m.esperaMensajes(2);
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    EXPECT_EQ(m.textos(), (QStringList{kAgotados, QStringLiteral("El numero asignado es: 0001 00000005X")}));
    m.reinicia();
    EXPECT_TRUE(Viajes().contains(QStringLiteral("000100000005X")));
    SinViajeGuardado();
}

} // namespace
