#include "entorno_impresion.h"

#include "data/estado_inicio.h"
#include "platform/reportes/dll_print.h"
#include "printing/impresion_comprobante.h"

namespace {

class ImpresionComprobante : public PruebaImpresion {
protected:
    void Configuracion(const QString& usuario, const QString& impresora, const QString& copias, const QString& destino)
    {
        base_->ejecuta(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, Impresora, CantCopias, "
                                      "CantLineas, DestinoDefault) VALUES ('FC', 'A', ")
                       + (usuario.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + usuario + QLatin1Char('\''))
                       + QStringLiteral(", '") + impresora + QStringLiteral("', '") + copias + QStringLiteral("', 40, '")
                       + destino + QStringLiteral("')"));
    }
    struct Lectura {
        QString impresora;
        qint16 copias = -1, lineas = -1;
        QString destino = QStringLiteral("sin tocar");
        QString usuario;
    };
    Lectura Lee(const QString& tc = QStringLiteral("FC"), const QString& usuario = {})
    {
        Lectura l;
        l.usuario = usuario;
        ObtieneImpresoraComprobante(tc, QStringLiteral("A"), l.impresora, l.copias, l.lineas, l.destino, l.usuario);
        return l;
    }
};

} // namespace

TEST_F(ImpresionComprobante, LaFilaDeLaEstacionGanaALaDeTodas)
{
    // From a table without rows.
    base_->ejecuta(QStringLiteral("DELETE TA_CONFIG_IMP_CPTE"));
    Lectura l = Lee();
    EXPECT_EQ(l.impresora, QString());
    EXPECT_EQ(l.copias, 0);
    EXPECT_EQ(l.lineas, -1);
    EXPECT_EQ(l.destino, QStringLiteral("sin tocar"));
    EXPECT_EQ(l.usuario, QStringLiteral("caja1|juan"));

    Configuracion(QString(), QStringLiteral(" LASER2|USB1 "), QStringLiteral("3"), QStringLiteral(" Impresora "));
    l = Lee();
    EXPECT_EQ(l.impresora, QStringLiteral("LASER2|USB1"));
    EXPECT_EQ(l.copias, 3);
    EXPECT_EQ(l.lineas, 40);
    EXPECT_EQ(l.destino, QStringLiteral("Impresora"));

    Configuracion(QStringLiteral("caja1|juan"), QStringLiteral("EPSON|LPT1"), QStringLiteral("2.5"),
                  QStringLiteral("Pantalla"));
    l = Lee();
    EXPECT_EQ(l.impresora, QStringLiteral("EPSON|LPT1"));
    EXPECT_EQ(l.copias, 2);
    EXPECT_EQ(l.destino, QStringLiteral("Pantalla"));

    // Another key given finds only the rows for every workstation.
    l = Lee(QStringLiteral("FC"), QStringLiteral("otra|ana"));
    EXPECT_EQ(l.impresora, QStringLiteral("LASER2|USB1"));
    EXPECT_EQ(l.usuario, QStringLiteral("otra|ana"));

    // A type with an apostrophe is only a type without rows.
    l = Lee(QStringLiteral("F'C"));
    EXPECT_EQ(l.copias, 0);
}

namespace {

class MediosDePago : public PruebaImpresion {
protected:
    void Cuenta(const char* codigo, const char* descripcion, const char* medio)
    {
        base_->ejecuta(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion, MedioDePago) VALUES ('")
                       + QLatin1String(codigo) + "', '" + QLatin1String(descripcion) + "', "
                       + (medio ? QStringLiteral("'") + QLatin1String(medio) + "'" : QStringLiteral("NULL")) + ")");
    }
    void Linea(const char* cuenta, const char* importe, const char* debeHaber)
    {
        base_->ejecuta(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Cuenta, Importe, "
                                      "[DEBE-HABER]) VALUES ('CBCT', '0001', '00000900', 'X', '")
                       + QLatin1String(cuenta) + "', " + QLatin1String(importe) + ", '" + QLatin1String(debeHaber) + "')");
    }
    void SetUp() override
    {
        PruebaImpresion::SetUp();
        base_->ejecuta(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, "
                                      "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE) VALUES ('F001', 'CBCT', "
                                      "'0001', '00000900', 'X', 'FC', '0001', '00000123', 'A', 100)"));
        Cuenta("T.CAJA", "CAJA", "ef");
        Cuenta("T.BANCO", "BANCO", "EF");
        Cuenta("T.VISA", "VISA", "TJ");
        Cuenta("T.CHQ", "CHEQUES", "CH");
        Cuenta("T.VALE", "VALES", "VA");
        Cuenta("T.VENTAS", "VENTAS", nullptr);
    }
    struct Medios {
        vb::Moneda efectivo, tarjeta, otros, cheque;
        QString dEfectivo, dTarjeta, dOtros, dCheque;
    };
    Medios Lee(const QString& tc = QStringLiteral("FC"))
    {
        Medios m;
        ObtieneMediosDePagoRecibo(tc, QStringLiteral("000100000123A"), m.efectivo, m.tarjeta, m.dEfectivo, m.dTarjeta,
                                  m.dOtros, m.otros, m.dCheque, m.cheque);
        return m;
    }
};

} // namespace

TEST_F(MediosDePago, SumaPorGrupoConLaDescripcionDeLaCuenta)
{
    Linea("T.CAJA", "1000.5", "D");
    Linea("T.CAJA", "500", "d");
    Linea("T.VISA", "200", "D");
    Linea("T.VISA", "50", "H");
    Linea("T.CHQ", "300", "D");
    Linea("T.VALE", "10", "H");
    Linea("T.VENTAS", "999", "H");
    Medios m = Lee();
    EXPECT_EQ(m.efectivo, vb::Moneda::fromRaw(15005000));
    EXPECT_EQ(m.dEfectivo, QStringLiteral("CAJA"));
    EXPECT_EQ(m.tarjeta, vb::Moneda(150));
    EXPECT_EQ(m.dTarjeta, QStringLiteral("VISA"));
    EXPECT_EQ(m.cheque, vb::Moneda(300));
    EXPECT_EQ(m.dCheque, QStringLiteral("CHEQUES"));
    EXPECT_EQ(m.otros, vb::Moneda(-10));
    EXPECT_EQ(m.dOtros, QStringLiteral("VALES"));

    // Cash on two accounts is named by its group; back on the first, by it.
    Linea("T.BANCO", "1", "D");
    EXPECT_EQ(Lee().dEfectivo, QStringLiteral("EFECTIVO"));
    Linea("T.CAJA", "1", "D");
    EXPECT_EQ(Lee().dEfectivo, QStringLiteral("CAJA"));

    // A pro-forma looks for a receipt of its own type: none here.
    m = Lee(QStringLiteral("FP"));
    EXPECT_EQ(m.efectivo, vb::Moneda(0));
    EXPECT_TRUE(m.dEfectivo.isEmpty());
}

namespace {

// Records each run's selection and destination and runs nothing.
class PrintGrabado : public DLL_Print {
public:
    std::vector<std::pair<QString, int>> corridas;
    void Reporte(const QString& NombreRep, const QStringList&, const QString& Formula, const QString&,
                 const std::optional<vb::Variant>&, const std::optional<vb::Variant>&,
                 const std::optional<vb::Variant>&, const std::optional<vb::Variant>&,
                 const std::optional<vb::Variant>&, const QString&, const QString&, const QString&,
                 const QString&) override
    {
        corridas.emplace_back(NombreRep + QStringLiteral(": ") + Formula, Destino);
    }
};

} // namespace

TEST_F(PruebaImpresion, CadaAsientoDelDiaSeMuestraEnPantalla)
{
    auto grabado = std::make_unique<PrintGrabado>();
    PrintGrabado* print = grabado.get();
    auto anterior = gPrint.Sustituye(std::move(grabado));
    const QString fila = QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Fecha, Cuenta, Importe, "
                                        "[DEBE-HABER], PERIODO, MES_OPERATIVO, [NUMERO ASIENTO]) VALUES ('NCPE', '0001', "
                                        "'00000044', 'X', '2026-01-05', '1.1.01', 10, 'D', 2026, 1, ");
    base_->ejecuta(fila + QStringLiteral("71)"));
    base_->ejecuta(fila + QStringLiteral("71)"));
    base_->ejecuta(fila + QStringLiteral("72)"));
    ImprimeAsientosComprobante(QStringLiteral("NCPE"), QStringLiteral("000100000044X"), QStringLiteral("05/01/2026"),
                               false);
    // The double stays alive while its runs are read.
    std::unique_ptr<DLL_Print> devuelto = gPrint.Sustituye(std::move(anterior));
    ASSERT_EQ(print->corridas.size(), 2u);
    for (const auto& [corrida, destino] : print->corridas)
        EXPECT_EQ(destino, DLL_Print::kPantalla) << corrida.toStdString();
    EXPECT_TRUE(print->corridas[0].first.contains(QStringLiteral("71"))) << print->corridas[0].first.toStdString();
    EXPECT_TRUE(print->corridas[1].first.contains(QStringLiteral("72"))) << print->corridas[1].first.toStdString();
}
