// The trip number's proposal while another workstation stores a trip under
// the number it is about to propose: before each of the proposal's reads in
// turn, that workstation stores the trip (with its book's counter moved and
// its used-number row, or the trip alone). The proposal is then the next
// free number of the book, never the taken one, and nothing tells the
// operator the books are used up.

#include "prueba_ventana.h"

#include "support/mensajes_guionados.h"

#include <functional>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

// The data layer of the workstation under test: while armed, it counts the
// statements it is asked to run and calls `antes` with each one's number
// (from 1) just before it runs.
class CuentaSentencias : public DB_Dll {
public:
    std::function<void(int)> antes;
    int contadas = 0;

protected:
    QString SS_TSinonimos(const QString& sql) override
    {
        Cuenta();
        return DB_Dll::SS_TSinonimos(sql);
    }
    void EjecutaEnConexion(const QString& texto, long& registros, ado::Recordset* LRCS) override
    {
        Cuenta();
        DB_Dll::EjecutaEnConexion(texto, registros, LRCS);
    }

private:
    void Cuenta()
    {
        if (!antes)
            return;
        ++contadas;
        antes(contadas);
    }
};

class PropuestaDelNumeroEntreEstaciones : public VentanaConOtraEstacion<CuentaSentencias>,
                                          public ::testing::WithParamInterface<bool> {
protected:
    // The trip `clave` stored by another workstation on the test's own
    // connection; with `conContador` as a save stores it: its used-number
    // row and the book's counter past it.
    void OtraEstacionGraba(const QString& clave, bool conContador)
    {
        base_->ejecuta(QStringLiteral("INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, fecha, vehiculo, ANULADO, Total_kilos, "
                                      "Total_bultos, Total_m3) VALUES ('VJ', '%1', GETDATE(), 'AB123CD', 0, 0, 0, 0)")
                           .arg(clave));
        if (!conContador)
            return;
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('VJ', '%1', "
                                      "'%2', 'X')")
                           .arg(clave.left(4), clave.mid(4, 8)));
        base_->ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = %1 WHERE CODIGO = 'VJ'")
                           .arg(clave.mid(4, 8).toLong() + 1));
    }
    // The book and the tables as the demo has them: next number 4, free.
    void DeshaceOtraEstacion()
    {
        base_->ejecuta(QStringLiteral("DELETE FROM MV_VIAJES WHERE IDCOMPROBANTE = '000100000004X'"));
        base_->ejecuta(QStringLiteral("DELETE FROM V_MV_CTROL_CPTE WHERE TC = 'VJ' AND NUMERO = '00000004'"));
        base_->ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 4 WHERE CODIGO = 'VJ'"));
    }
    QString Propuesto()
    {
        return ventana_->CampoPorDataField(QStringLiteral("SUCURSAL"))->text()
               + ventana_->CampoPorDataField(QStringLiteral("NUMERO"))->text();
    }
};

TEST_P(PropuestaDelNumeroEntreEstaciones, LaPropuestaEsElSiguienteNumeroLibreYNuncaTalonariosAgotados)
{
    const bool conContador = GetParam();
    ventana_ = std::make_unique<frmReparto>();
    frmReparto& v = *ventana_;
    v.Form_Load();
    auto& m = MensajesGuionados::instancia();
    ASSERT_EQ(Propuesto(), QStringLiteral("000100000004"));

    // The proposal's statements, counted once with nobody else writing.
    estacion_->antes = [](int) {};
    estacion_->contadas = 0;
    v.AsignarNumeroComprobante();
    const int lecturas = estacion_->contadas;
    estacion_->antes = nullptr;
    ASSERT_GT(lecturas, 0);
    ASSERT_EQ(Propuesto(), QStringLiteral("000100000004"));

    for (int k = 1; k <= lecturas; ++k) {
        SCOPED_TRACE(k);
        DeshaceOtraEstacion();
        bool grabo = false;
        estacion_->contadas = 0;
        estacion_->antes = [&](int n) {
            if (n != k)
                return;
            OtraEstacionGraba(QStringLiteral("000100000004X"), conContador);
            grabo = true;
        };
        m.reinicia();
        v.AsignarNumeroComprobante();
        estacion_->antes = nullptr;
        ASSERT_TRUE(grabo);
        EXPECT_EQ(m.textos(), QStringList());
        EXPECT_EQ(Propuesto(), QStringLiteral("000100000005"));
        EXPECT_EQ(v.CampoPorDataField(QStringLiteral("LETRA"))->text(), QStringLiteral("X"));
    }
    m.reinicia();
}

INSTANTIATE_TEST_SUITE_P(Estaciones, PropuestaDelNumeroEntreEstaciones, ::testing::Bool(),
                         [](const auto& c) { return c.param ? std::string("ConSuContador") : std::string("SoloElViaje"); });

} // namespace
