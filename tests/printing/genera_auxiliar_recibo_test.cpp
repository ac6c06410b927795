// A receipt's print rows: applied documents on the left, cash lines and
// retention totals on the right, and the station's rows replaced.

#include "printing/genera_auxiliar_recibo.h"

#include "entorno_impresion.h"

#include "data/estado_inicio.h"
#include "support/mensajes_guionados.h"

#include <gtest/gtest.h>

namespace {

const QString kRecibo = QStringLiteral("000100000010X");

class Recibo : public PruebaImpresion {
protected:
    void SetUp() override
    {
        PruebaImpresion::SetUp();
        claveAnterior_ = gClaveEstacion;
        gClaveEstacion = QStringLiteral("caja1|juan");
        base_->ejecuta(QStringLiteral(
            "INSERT INTO MA_CUENTAS (Codigo, Descripcion, MedioDePago) VALUES "
            "('T_CLI', 'Cliente prueba', NULL), ('T_EF', 'Caja pesos', 'EF'), ('T_RI', 'Ret IVA', 'RI'), "
            "('T_RO', 'Ret otra', 'RO'), ('T_RB', 'Ret IIBB', 'RB'), ('T''X', 'Ret rara', 'RG')"));
        base_->ejecuta(QStringLiteral(
            "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, IMPORTE, CUENTA, ANULADA) VALUES "
            "('FC', '000900000901A', '2026-03-01', 1000, 'T_CLI', 0), "
            "('FC', '000900000902A', '2026-03-02', 800, 'T_CLI', 0)"));
    }
    void TearDown() override
    {
        gClaveEstacion = claveAnterior_;
        MensajesGuionados::instancia().verificaSinPendientes();
        PruebaImpresion::TearDown();
    }
    void Aplica(const QString& tc, const QString& factura, const char* importe)
    {
        base_->ejecuta(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, TC_PRINT, IDCOMPROBANTE_PRINT, "
                                      "TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, "
                                      "IDCOMPROBANTE_ORIGEN, IMPORTE) VALUES ('T_CLI', '%1', '%1', '%2', 'FC', "
                                      "'%3', '%4', '%5', '%6', %7)")
                           .arg(tc, kRecibo, factura.left(4), factura.mid(4, 8), factura.mid(12, 1), factura,
                                QLatin1String(importe)));
    }
    void Asiento(const QString& tc, const char* cuenta, const char* lado, const char* importe,
                 const char* moneda = "   1", const char* cotizacion = "1", const char* detalle = "")
    {
        base_->ejecuta(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Cuenta, [DEBE-HABER], "
                                      "Importe, Moneda, Cotizacion, Detalle) VALUES ('%1', '0001', '00000010', "
                                      "'X', '%2', '%3', %4, '%5', %6, '%7')")
                           .arg(tc, QLatin1String(cuenta), QLatin1String(lado), QLatin1String(importe),
                                QLatin1String(moneda), QLatin1String(cotizacion), QLatin1String(detalle)));
    }
    void Configura(const QString& clave, const QString& valor)
    {
        base_->ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(clave));
        base_->ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, "
                                      "PoliticaNegocio) VALUES ('%1', 'DATOS', '%2', '', 0)")
                           .arg(clave, valor));
    }
    ReciboPagoCobranza Genera(const QString& tc, const QString& cuenta = QString())
    {
        ReciboPagoCobranza recibo;
        recibo.TC = tc;
        recibo.Sucursal = kRecibo.left(4);
        recibo.Numero = kRecibo.mid(4, 8);
        recibo.Letra = kRecibo.right(1);
        recibo.Cuenta = cuenta;
        recibo.Genera(formulas_, 1, -1);
        return recibo;
    }
    // This station's rows: the left column, then the values columns.
    QStringList Filas()
    {
        return base_->filas(QStringLiteral(
            "SELECT TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO, ISNULL(COLUMNA1, 'NULL'), ISNULL(COLUMNA2, 'NULL'), "
            "ISNULL(COLUMNA3, 'NULL'), ISNULL(COLUMNA9, 'NULL'), ISNULL(COLUMNA11, 'NULL'), "
            "ISNULL(COLUMNA4, 'NULL'), ISNULL(COLUMNA6, 'NULL'), ISNULL(COLUMNA8, 'NULL'), "
            "ISNULL(COLUMNA10, 'NULL'), ISNULL(COLUMNA12, 'NULL'), ISNULL(COLUMNA13, 'NULL') "
            "FROM AUX_MV_CPTE WHERE USUARIO = 'caja1|juan' ORDER BY ID"));
    }
    QStringList formulas_{QStringLiteral("cero")};
    QString claveAnterior_;
};

TEST_F(Recibo, CobranzaDeDosFacturasEnEfectivo)
{
    base_->ejecuta(QStringLiteral("INSERT INTO AUX_MV_CPTE (USUARIO, TC) VALUES ('caja1|juan', 'VIEJ'), "
                                  "('caja2|ana', 'OTRA')"));
    Aplica(QStringLiteral("CB"), QStringLiteral("000900000901A"), "1000");
    Aplica(QStringLiteral("CB"), QStringLiteral("000900000902A"), "500");
    Asiento(QStringLiteral("CB"), "T_CLI", "H", "1500");
    Asiento(QStringLiteral("CB"), "T_EF", "D", "1500");
    const ReciboPagoCobranza r = Genera(QStringLiteral("CB"));
    const QStringList filas = Filas();
    ASSERT_EQ(filas.size(), 2) << qPrintable(filas.join('\n'));
    EXPECT_TRUE(filas[0].startsWith(QStringLiteral("CB\t000100000010X\t0\t1\t")));
    EXPECT_TRUE(filas[0].contains(QStringLiteral("\tFC-000900000901A\t1000,00\t1000,00\t0,00\t")))
        << qPrintable(filas[0]);
    EXPECT_TRUE(filas[0].endsWith(QStringLiteral("\tCaja pesos\tNULL\t1500,00\t   1\t1\tNULL"))) << qPrintable(filas[0]);
    EXPECT_TRUE(filas[1].contains(QStringLiteral("\tFC-000900000902A\t500,00\t800,00\t300,00\t")))
        << qPrintable(filas[1]);
    EXPECT_TRUE(filas[1].endsWith(QStringLiteral("\tNULL\tNULL\tNULL\tNULL\tNULL\tNULL"))) << qPrintable(filas[1]);
    EXPECT_EQ(r.TotalMediosPago, vb::Moneda(1500));
    EXPECT_EQ(r.TotalAplicado, vb::Moneda(1500));
    EXPECT_EQ(r.TotalComprobantes, vb::Moneda(1800));
    EXPECT_EQ(r.TotalSaldo, vb::Moneda(300));
    EXPECT_FALSE(r.LideranAsientos);
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE USUARIO = 'caja2|ana'")).toInt(), 1);
    EXPECT_EQ(formulas_, QStringList{QStringLiteral("cero")});
}

TEST_F(Recibo, MandanLosAsientosConMonedaExtranjeraYRetenciones)
{
    Configura(QStringLiteral("CTA_RET_OTRA_T_RO"), QStringLiteral("su"));
    Aplica(QStringLiteral("CB"), QStringLiteral("000900000901A"), "1000");
    Asiento(QStringLiteral("CB"), "T_EF", "D", "7000", "   2", "350", "  Pago de marzo ");
    Asiento(QStringLiteral("CB"), "T_RI", "D", "150");
    Asiento(QStringLiteral("CB"), "T_RO", "D", "-20");
    Asiento(QStringLiteral("CB"), "T_RB", "D", "30");
    const ReciboPagoCobranza r = Genera(QStringLiteral("cb"));
    const QStringList filas = Filas();
    ASSERT_EQ(filas.size(), 4) << qPrintable(filas.join('\n'));
    EXPECT_TRUE(filas[0].startsWith(QStringLiteral("cb\t")));
    EXPECT_TRUE(filas[0].endsWith(QStringLiteral("\tCaja pesos\tCotiz: 350 Cant: 20\t7000,00\t   2\t350\t20")))
        << qPrintable(filas[0]);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(filas[i], QStringLiteral("cb\t000100000010X\t0\t1\tNULL\tNULL\tNULL\tNULL\tNULL\tNULL\tNULL\tNULL\t"
                                           "NULL\tNULL\tNULL"));
    EXPECT_TRUE(r.LideranAsientos);
    EXPECT_EQ(r.TotalRetIVA, vb::Moneda(150));
    EXPECT_EQ(r.TotalRetSUSS, vb::Moneda(-20));
    EXPECT_EQ(r.TotalRetOtras, vb::Moneda(0));
    EXPECT_EQ(r.TotalRetIBrtos, vb::Moneda(30));
    EXPECT_EQ(r.TotalMediosPago, vb::Moneda(7000));
    EXPECT_EQ(r.Concepto, QStringLiteral("Pago de marzo"));
}

TEST_F(Recibo, OtraRetencionSinSUVaAOtras)
{
    Configura(QStringLiteral("CTA_RET_OTRA_T_RO"), QStringLiteral(" SU"));
    Asiento(QStringLiteral("PG"), "T_RO", "H", "40");
    const ReciboPagoCobranza r = Genera(QStringLiteral("PG"));
    EXPECT_EQ(r.TotalRetOtras, vb::Moneda(40));
    EXPECT_EQ(r.TotalRetSUSS, vb::Moneda(0));
}

TEST_F(Recibo, SignoDeLaLineaDeEfectivo)
{
    struct Caso {
        const char* tc;
        const char* lado;
        bool lideranAsientos;
        const char* columna8;
    };
    const Caso casos[] = {
        {"CB", "H", false, "-100,00"},   {"CB", "H", true, "-100,00"},  {"CBFP", "H", false, "-100,00"},
        {"CBFP", "D", true, "100,00"},   {"CBCT", "H", false, "100,00"}, {"CBCT", "H", true, "100,00"},
        {"PG", "D", false, "-100,00"},   {"PG", "D", true, "100,00"},   {"OPG", "D", false, "-100,00"},
        {"PGFP", "D", false, "-100,00"}, {"PGFP", "H", false, "100,00"}, {"OPG", "H", true, "100,00"},
    };
    for (const Caso& c : casos) {
        const QString tc = QLatin1String(c.tc);
        base_->ejecuta(QStringLiteral("DELETE FROM MV_APLICACION WHERE IDCOMPROBANTE_PRINT = '%1'").arg(kRecibo));
        base_->ejecuta(QStringLiteral("DELETE FROM MV_ASIENTOS WHERE NUMERO = '00000010'"));
        Aplica(tc, QStringLiteral("000900000901A"), "100");
        if (c.lideranAsientos)
            Asiento(tc, "T_CLI", "D", "100");
        Asiento(tc, "T_EF", c.lado, "100");
        const ReciboPagoCobranza r = Genera(tc);
        EXPECT_EQ(r.LideranAsientos, c.lideranAsientos) << c.tc;
        const QStringList filas = Filas();
        ASSERT_EQ(filas.size(), 1) << c.tc;
        EXPECT_EQ(filas[0].split('\t').at(11), QLatin1String(c.columna8)) << c.tc << ' ' << c.lado;
        EXPECT_EQ(r.TotalMediosPago, vb::Moneda::fromText(QLatin1String(c.columna8))) << c.tc;
    }
}

TEST_F(Recibo, SinAplicacionesNiAsientosNoEscribeNada)
{
    base_->ejecuta(QStringLiteral("INSERT INTO AUX_MV_CPTE (USUARIO, TC) VALUES ('caja1|juan', 'VIEJ')"));
    const ReciboPagoCobranza r = Genera(QStringLiteral("CB"));
    EXPECT_TRUE(Filas().isEmpty());
    EXPECT_EQ(r.FilasEscritas, 0);
    EXPECT_EQ(formulas_, QStringList{QStringLiteral("cero")});
}

TEST_F(Recibo, CotizacionCeroNoDivide)
{
    Asiento(QStringLiteral("CB"), "T_CLI", "H", "700");
    Asiento(QStringLiteral("CB"), "T_EF", "D", "700", "   2", "0");
    Genera(QStringLiteral("CB"));
    const QStringList filas = Filas();
    ASSERT_EQ(filas.size(), 1);
    EXPECT_TRUE(filas[0].endsWith(QStringLiteral("\tCaja pesos\tNULL\t700,00\t   2\t0\tNULL"))) << qPrintable(filas[0]);
}

TEST_F(Recibo, SaldoAusenteConLosAsientosAdelanteEsCero)
{
    base_->ejecuta(QStringLiteral("DELETE FROM V_MV_CPTE WHERE IDCOMPROBANTE = '000900000901A'"));
    Aplica(QStringLiteral("CB"), QStringLiteral("000900000901A"), "100");
    Asiento(QStringLiteral("CB"), "T_CLI", "H", "100");
    Asiento(QStringLiteral("CB"), "T_EF", "D", "100");
    Genera(QStringLiteral("CB"));
    const QStringList filas = Filas();
    ASSERT_EQ(filas.size(), 1);
    // Neither header nor entry: no date, amount and balance "0".
    EXPECT_TRUE(filas[0].contains(QStringLiteral("\tNULL\tFC-000900000901A\t100,00\t0\t0\t"))) << qPrintable(filas[0]);
}

TEST_F(Recibo, UnaConsultaQueFallaLlegaAlDialogo)
{
    base_->ejecuta(QStringLiteral("DROP VIEW VE_SALDOAPLICACION"));
    Aplica(QStringLiteral("CB"), QStringLiteral("000900000901A"), "100");
    Asiento(QStringLiteral("CB"), "T_EF", "D", "100");
    MensajesGuionados::instancia().esperaMensajes(1, vb::vbAbort);
    const ReciboPagoCobranza r = Genera(QStringLiteral("CB"));
    EXPECT_EQ(MensajesGuionados::instancia().mensajes().size(), 1);
    EXPECT_EQ(r.FilasEscritas, 0);
}

TEST_F(Recibo, LasPruebasDeRetencion)
{
    struct Caso {
        QString (*prueba)(const QString&);
        const char* codigo;
        const char* esperado;
    };
    const Caso casos[] = {
        {CuentaMedioPagoRI, "T_RI", "T_RI"}, {CuentaMedioPagoRI, "T_RO", ""}, {CuentaMedioPagoRO, "T_RO", "T_RO"},
        {CuentaMedioPagoRB, "T_RB", "T_RB"}, {CuentaMedioPagoRG, "T'X", "T'X"},  {CuentaMedioPagoRG, "", ""},
        {CuentaMedioPagoRB, "NOEXISTE", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.prueba(QString::fromUtf8(c.codigo)), QString::fromUtf8(c.esperado)) << c.codigo;
}

} // namespace
