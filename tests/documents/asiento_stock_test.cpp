// The stock accounting entry on the demo database: delivery notes' motive
// "   1" on account 510101001, articles 1001 and 1002 on 110501001, 2001 on
// 110501002, delivery notes in sub-journal "STK".

#include "entorno_grillas.h"

#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "documents/asiento_stock.h"
#include "documents/columnas_grillas.h"
#include "data/transaccion_bd.h"
#include "platform/ui/mensajes.h"
#include "startup/configuracion_precargada.h"

#include <gtest/gtest.h>

namespace {

struct Renglon {
    QString articulo;
    QString cantidad;
    QString costo;
};

// One stored line: side, account and amount.
struct LineaEsperada {
    QString lado;
    QString cuenta;
    QString importe;
};

class AsientoStock : public PruebaGrillas {
protected:
    void SetUp() override
    {
        PruebaGrillas::SetUp();
        // Only the lines the entry writes: the demo's own entries go.
        base_->ejecuta(QStringLiteral("DELETE FROM MV_ASIENTOS"));
        Configura(QStringLiteral("AsientosXStock"), QStringLiteral("SI"));
        gPeriodo = 2026;
        gUsuarioLogeado = QStringLiteral("ADMIN");
        gCaja = QStringLiteral("1");
        gUnidadNegocio = QStringLiteral("   1");
        cptes_ = std::make_unique<ClsCmnCptes>();
    }
    void TearDown() override
    {
        mensajes.verificaSinPendientes();
        PruebaGrillas::TearDown();
    }

    GrillaTexto Grilla(const QList<Renglon>& renglones, const QString& nombre = QStringLiteral("MSFlexGrid2"))
    {
        GrillaTexto g(nombre, renglones.size() + 2, ColArticulos::NumeroColumnas);
        long fila = 1;
        for (const Renglon& r : renglones) {
            g.SetTextMatrix(fila, ColArticulos::IdArticulo, r.articulo);
            g.SetTextMatrix(fila, ColArticulos::Cantidad, r.cantidad);
            g.SetTextMatrix(fila, ColArticulos::Costo, r.costo);
            ++fila;
        }
        return g;
    }

    // The entry of delivery note 0001 `numero` X.
    QString Genera(GrillaTexto& g, const QString& numero, QString tc = QStringLiteral("RM"), qint16 tipo = 1,
                   qint32 soloRegistro = 0, QString motivo = QStringLiteral("   2"))
    {
        QString suc = QStringLiteral("0001"), nro = numero, letra = QStringLiteral("X");
        return cptes_->GeneraAsientoStock(&g, motivo, tc, suc, nro, letra, QStringLiteral("14/12/2026"), esDebito,
                                  tipo, soloRegistro, secuencia);
    }

    // Runs the statements of an entry text.
    void Graba(const QString& texto)
    {
        for (const QString& sentencia : texto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            base_->ejecuta(sentencia);
    }

    QList<LineaEsperada> Lineas(const QString& numero)
    {
        QList<LineaEsperada> r;
        for (const QString& fila : base_->filas(QStringLiteral("SELECT [DEBE-HABER], Cuenta, Importe FROM MV_ASIENTOS "
                                                               "WHERE NUMERO = '%1' ORDER BY Secuencia")
                                                    .arg(numero))) {
            const QStringList c = fila.split(u'\t');
            r.append({c[0], c[1], c[2]});
        }
        return r;
    }
    QString NumeroAsiento(const QString& numero)
    {
        return base_->valor(QStringLiteral("SELECT DISTINCT [NUMERO ASIENTO] FROM MV_ASIENTOS WHERE NUMERO = '%1'")
                                .arg(numero))
            .toString();
    }

    std::unique_ptr<ClsCmnCptes> cptes_;
    bool esDebito = false;
    qint16 secuencia = 1;
};

bool operator==(const LineaEsperada& a, const LineaEsperada& b)
{
    return a.lado == b.lado && a.cuenta == b.cuenta && a.importe == b.importe;
}

void PrintTo(const LineaEsperada& l, std::ostream* os)
{
    *os << l.lado.toStdString() << " " << l.cuenta.toStdString() << " " << l.importe.toStdString();
}

TEST_F(AsientoStock, DosRenglonesDeUnArticuloDanLaLineaDelMotivoYLaDeSuCuenta)
{
    GrillaTexto g = Grilla({{"1001", "2", "10"}, {"1001", "3", "10"}});
    const QString texto = Genera(g, QStringLiteral("00000101"));
    ASSERT_TRUE(texto.startsWith(QStringLiteral("\r\nINSERT INTO MV_ASIENTOS (Cuenta,Secuencia,Mes_Operativo,"
                                                 "[Numero Asiento],Fecha,FechaSubDiario,Detalle,TC,SUCURSAL,NUMERO,"
                                                 "LETRA,PERIODO,Tipo_Reg,[DEBE-HABER],FechaHora_Grabacion,"
                                                 "USUARIO_LOGEADO,Importe,Moneda,Cotizacion,CABImporte,CABCuenta,"
                                                 "CABNombre,Unegocio,IdCajas) VALUES ('510101001','1','12','1',"
                                                 "'14/12/2026','14/12/2026','MOVIMIENTO DE MERCADERIA','RM','0001',"
                                                 "'00000101','X','2026','STK','D',")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral(",'ADMIN',50,'   1',1,50,'510101001','   1','   1','   1')")))
        << texto.toStdString();
    // Two lines and the claim of the entry's number.
    EXPECT_EQ(texto.count(QStringLiteral("\r\n")), 3);
    EXPECT_TRUE(esDebito);
    EXPECT_EQ(secuencia, 3);

    Graba(texto);
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT [DEBE-HABER], Secuencia, Cuenta, Importe, CABImporte, TIPO_REG, "
                                          "MES_OPERATIVO, PERIODO FROM MV_ASIENTOS ORDER BY Secuencia")),
              (QStringList{QStringLiteral("D\t1\t510101001\t50\t50\tSTK\t12\t2026"),
                           QStringLiteral("H\t2\t110501001\t50\t50\tSTK\t12\t2026")}));
    // The stored date is the movement's.
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE Fecha = '2026-12-14'")).toString(),
              "2");
}

struct CasoAsiento {
    const char* nombre;
    QList<Renglon> renglones;
    QString grilla;
    QList<LineaEsperada> lineas;
};

void PrintTo(const CasoAsiento& caso, std::ostream* os)
{
    *os << caso.nombre;
}

class LadosDelAsiento : public AsientoStock, public ::testing::WithParamInterface<CasoAsiento> {};

const CasoAsiento kCasosAsiento[] = {
    {"remito", {{"1001", "2", "10"}, {"2001", "1", "7,5"}}, "MSFlexGrid2",
     {{"D", "510101001", "27.5"}, {"H", "110501001", "20"}, {"H", "110501002", "7.5"}}},
    // A grid of differences keeps the caller's motive and swaps the sides.
    {"grilla_de_diferencias", {{"1001", "2", "10"}, {"1001", "3", "10"}}, "MSFlexGridDif",
     {{"H", "510101001", "50"}, {"D", "110501001", "50"}}},
    {"cuenta_negativa", {{"1001", "-5", "10"}}, "MSFlexGrid2", {{"H", "510101001", "50"}, {"D", "110501001", "50"}}},
    {"una_cuenta_positiva_y_otra_negativa", {{"1001", "3", "10"}, {"2001", "-8", "10"}}, "MSFlexGrid2",
     {{"H", "510101001", "50"}, {"H", "110501001", "30"}, {"D", "110501002", "80"}}},
    {"cuentas_que_se_anulan", {{"1001", "3", "10"}, {"2001", "-3", "10"}}, "MSFlexGrid2",
     {{"H", "110501001", "30"}, {"D", "110501002", "30"}}},
    // An article without an account takes part in no line.
    {"articulo_sin_cuenta", {{"1001", "1", "10"}, {"9999", "4", "10"}}, "MSFlexGrid2",
     {{"D", "510101001", "10"}, {"H", "110501001", "10"}}},
};

TEST_P(LadosDelAsiento, LosDebitosIgualanLosCreditos)
{
    const CasoAsiento& caso = GetParam();
    GrillaTexto g = Grilla(caso.renglones, caso.grilla);
    Graba(Genera(g, QStringLiteral("00000101")));
    const QList<LineaEsperada> lineas = Lineas(QStringLiteral("00000101"));
    EXPECT_EQ(lineas, caso.lineas);
    double debe = 0, haber = 0;
    for (const LineaEsperada& l : lineas)
        (l.lado == QLatin1String("D") ? debe : haber) += l.importe.toDouble();
    EXPECT_DOUBLE_EQ(debe, haber);
    if (caso.grilla == QLatin1String("MSFlexGridDif")) {
        EXPECT_EQ(base_->valor(QStringLiteral("SELECT DISTINCT CABNombre FROM MV_ASIENTOS")).toString(), "   2");
    }
}

INSTANTIATE_TEST_SUITE_P(AsientoStock, LadosDelAsiento, ::testing::ValuesIn(kCasosAsiento),
                         [](const auto& prueba) { return std::string(prueba.param.nombre); });

TEST_F(AsientoStock, SinAsientoDevuelveVacioYNoTocaLaSecuencia)
{
    struct Caso {
        const char* nombre;
        QString tc;
        qint16 tipo;
        bool activo;
    };
    const Caso casos[] = {
        {"ajuste_apagado", "RM", 1, false},
        {"venta_sin_costo_de_mercaderia", "FC", 1, true},
        {"compra", "FCC", 99, true},
        {"compra_de_otra_clase", "NCC", 1, true},
    };
    for (const Caso& caso : casos) {
        Configura(QStringLiteral("AsientosXStock"), caso.activo ? QStringLiteral("si") : QStringLiteral("NO"));
        cptes_ = std::make_unique<ClsCmnCptes>();
        GrillaTexto g = Grilla({{"1001", "2", "10"}});
        secuencia = 4;
        EXPECT_EQ(Genera(g, QStringLiteral("00000101"), caso.tc, caso.tipo), QString()) << caso.nombre;
        EXPECT_EQ(secuencia, 4) << caso.nombre;
    }
}

struct CasoNumeros {
    const char* nombre;
    bool otroPuesto;    // another workstation stores entry 2 between the two
    QString segundo;    // the second entry's number
};

void PrintTo(const CasoNumeros& caso, std::ostream* os)
{
    *os << caso.nombre;
}

class NumerosDeAsiento : public AsientoStock, public ::testing::WithParamInterface<CasoNumeros> {};

const CasoNumeros kCasosNumeros[] = {
    {"seguidos_en_una_instancia", false, "2"},
    {"otro_puesto_grabo_el_siguiente", true, "3"},
};

TEST_P(NumerosDeAsiento, DosAsientosDeUnaInstanciaSinRepetirNumero)
{
    const CasoNumeros& caso = GetParam();
    GrillaTexto g = Grilla({{"1001", "2", "10"}});
    const QString primero = Genera(g, QStringLiteral("00000101"));
    // The other workstation writes on its own connection.
    if (caso.otroPuesto)
        base_->ejecuta(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, MES_OPERATIVO, PERIODO, "
                                      "TIPO_REG, [NUMERO ASIENTO], Cuenta) VALUES ('RM', '0001', '00000900', 'X', 12, "
                                      "2026, 'STK', 2, '510101001')"));
    secuencia = 1;
    const QString segundo = Genera(g, QStringLiteral("00000102"));
    Graba(primero);
    Graba(segundo);
    EXPECT_EQ(NumeroAsiento(QStringLiteral("00000101")), "1");
    EXPECT_EQ(NumeroAsiento(QStringLiteral("00000102")), caso.segundo);
}

INSTANTIATE_TEST_SUITE_P(AsientoStock, NumerosDeAsiento, ::testing::ValuesIn(kCasosNumeros),
                         [](const auto& prueba) { return std::string(prueba.param.nombre); });

TEST_F(AsientoStock, OtroMesTomaSuPropioNumero)
{
    GrillaTexto g = Grilla({{"1001", "2", "10"}});
    Graba(Genera(g, QStringLiteral("00000101")));
    secuencia = 1;
    QString tc = QStringLiteral("RM"), suc = QStringLiteral("0001"), nro = QStringLiteral("00000102"),
            letra = QStringLiteral("X"), motivo;
    Graba(cptes_->GeneraAsientoStock(&g, motivo, tc, suc, nro, letra, QStringLiteral("02/01/2027"), esDebito, 1, 0,
                             secuencia));
    EXPECT_EQ(NumeroAsiento(QStringLiteral("00000101")), "1");
    EXPECT_EQ(NumeroAsiento(QStringLiteral("00000102")), "1");
}

TEST_F(AsientoStock, UnComprobanteConAsientoNoSeVuelveACargar)
{
    base_->ejecuta(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, MES_OPERATIVO, "
                                  "[NUMERO ASIENTO]) VALUES ('RM', '0001', '00000101', 'X', 3, 125)"));
    GrillaTexto g = Grilla({{"1001", "2", "10"}});
    mensajes.responde(vb::vbOK);
    EXPECT_EQ(Genera(g, QStringLiteral("00000101")), QString());
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes().front().texto, QStringLiteral("El comprobante ya ha Sido Cargado. Asiento 03 - 000125"));
    EXPECT_EQ(secuencia, 1);
}

TEST_F(AsientoStock, UnTipoSinTipoDeRegistroNoGeneraAsiento)
{
    base_->ejecuta(QStringLiteral("UPDATE MA_SUBDIARIOS SET CODIGO = '' WHERE CODIGO = 'STK'"));
    base_->ejecuta(QStringLiteral("UPDATE MA_SUBDIARIOSCOMPROBANTES SET Subdiario = '' WHERE TC = 'RM'"));
    GrillaTexto g = Grilla({{"1001", "2", "10"}});
    mensajes.responde(vb::vbOK);
    EXPECT_EQ(Genera(g, QStringLiteral("00000101")), QString());
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes().front().texto,
              QStringLiteral("No se ha informado El Tipo de Registro que generara el Asiento, corrija esto desde "
                             "configuracion y vuelva a intentarlo"));
}

TEST_F(AsientoStock, RenglonPorRenglonSeSumaALasLineasGrabadas)
{
    GrillaTexto g = Grilla({{"1001", "2", "10"}, {"1001", "3", "10"}});
    Graba(Genera(g, QStringLiteral("00000101"), QStringLiteral("RM"), 1, 1));
    secuencia = 1;
    const QString segundo = Genera(g, QStringLiteral("00000101"), QStringLiteral("RM"), 1, 2);
    EXPECT_EQ(segundo, QStringLiteral("\r\nUPDATE MV_ASIENTOS SET IMPORTE = IMPORTE + 30 WHERE TC = 'RM' AND "
                                      "SUCURSAL = '0001' AND NUMERO = '00000101' AND LETRA = 'X' AND CUENTA = "
                                      "'510101001' AND [DEBE-HABER] = 'D'"
                                      "\r\nUPDATE MV_ASIENTOS SET IMPORTE = IMPORTE + 30 WHERE TC = 'RM' AND "
                                      "SUCURSAL = '0001' AND NUMERO = '00000101' AND LETRA = 'X' AND CUENTA = "
                                      "'110501001' AND [DEBE-HABER] = 'H'"));
    Graba(segundo);
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT [DEBE-HABER], Importe, CABImporte FROM MV_ASIENTOS ORDER BY "
                                          "Secuencia")),
              (QStringList{QStringLiteral("D\t50\t20"), QStringLiteral("H\t50\t20")}));
}

class CostoMercaderia : public AsientoStock {
protected:
    void SetUp() override
    {
        AsientoStock::SetUp();
        base_->ejecuta(QStringLiteral("INSERT INTO V_TA_MotivoVta (IDMotivoVta, DESCRIPCION) VALUES ('   1', "
                                      "'VENTA DE MERCADERIA')"));
        base_->ejecuta(QStringLiteral("INSERT INTO V_TA_Input_Ventas (IdMotivoVta, CondIva, COSTO_MERCADERIA) "
                                      "VALUES ('   1', '1', '510101001')"));
    }
    QString Genera99(GrillaTexto& g, const QString& tcVenta)
    {
        tc = tcVenta;
        motivo = QStringLiteral("1");
        return cptes_->GeneraAsientoStock(&g, motivo, tc, suc, nro, letra, QStringLiteral("14/12/2026"), esDebito,
                                  99, 0, secuencia);
    }
    QString tc, motivo, suc = QStringLiteral("0001"), nro = QStringLiteral("00000090"), letra = QStringLiteral("A");
};

TEST_F(CostoMercaderia, UnaVentaSeAsientaComoCMVConSuOrigen)
{
    GrillaTexto g = Grilla({{"1001", "2", "10"}});
    Graba(Genera99(g, QStringLiteral("FC")));
    EXPECT_EQ(tc, "CMV");
    EXPECT_TRUE(esDebito);
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT TC, [DEBE-HABER], Cuenta, Importe, Detalle, TC_ORIGEN, CPTE_ORIGEN, "
                                          "SUCURSAL + NUMERO + LETRA FROM MV_ASIENTOS ORDER BY Secuencia")),
              (QStringList{QStringLiteral("CMV\tD\t510101001\t20\tVENTA DE MERCADERIA\tFC\t000100000090A\t") + suc +
                               nro + letra,
                           QStringLiteral("CMV\tH\t110501001\t20\tVENTA DE MERCADERIA\tFC\t000100000090A\t") + suc +
                               nro + letra}));
}

TEST_F(CostoMercaderia, UnaNotaDeCreditoAcreditaElCosto)
{
    GrillaTexto g = Grilla({{"1001", "2", "10"}});
    Graba(Genera99(g, QStringLiteral("NC")));
    EXPECT_FALSE(esDebito);
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT [DEBE-HABER], Cuenta FROM MV_ASIENTOS ORDER BY Secuencia")),
              (QStringList{QStringLiteral("H\t510101001"), QStringLiteral("D\t110501001")}));
}

TEST_F(CostoMercaderia, SinCuentaDeCostoAvisaYNoGeneraNada)
{
    base_->ejecuta(QStringLiteral("UPDATE V_TA_Input_Ventas SET COSTO_MERCADERIA = ' '"));
    GrillaTexto g = Grilla({{"1001", "2", "10"}});
    mensajes.responde(vb::vbOK);
    EXPECT_EQ(Genera99(g, QStringLiteral("FC")), QString());
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes().front().texto,
              QStringLiteral("No se puede generar el asiento de Costo de mercaderia!.. no esta configurada la cuenta"));
    EXPECT_EQ(mensajes.mensajes().front().titulo, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(mensajes.mensajes().front().estilo, vb::vbInformation);
}

TEST_F(CostoMercaderia, OtroTipoNoTieneCostoDeMercaderia)
{
    GrillaTexto g = Grilla({{"1001", "2", "10"}});
    EXPECT_EQ(Genera99(g, QStringLiteral("RM")), QString());
    EXPECT_EQ(tc, "RM");
}

TEST_F(AsientoStock, LosTextosConApostrofeVanEscapados)
{
    base_->ejecuta(QStringLiteral("UPDATE V_TA_MOTIVOSTOCK SET Descripcion = 'D''ARTAGNAN' WHERE IdMotivoStock = '   1'"));
    gUsuarioLogeado = QStringLiteral("O'HARA");
    GrillaTexto g = Grilla({{"1001", "2", "10"}});
    QString motivo = QStringLiteral("  '1");
    QString tc = QStringLiteral("RM"), suc = QStringLiteral("0001"), nro = QStringLiteral("00000101"),
            letra = QStringLiteral("X");
    Graba(cptes_->GeneraAsientoStock(&g, motivo, tc, suc, nro, letra, QStringLiteral("14/12/2026"), esDebito, 1, 0,
                             secuencia));
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT DISTINCT Detalle, USUARIO_LOGEADO FROM MV_ASIENTOS")),
              QStringList{QStringLiteral("D'ARTAGNAN\tO'HARA")});
}

// Two workstations that read the same next entry number before either
// writes: the second one's entry is refused whole by the number's key, and
// built again it takes the next number.
TEST_F(AsientoStock, DosEstacionesNoEscribenElMismoNumeroDeAsiento)
{
    GrillaTexto a = Grilla({{"1001", "2", "10"}});
    GrillaTexto b = Grilla({{"2001", "1", "30"}});
    const QString textoA = Genera(a, QStringLiteral("00000101"));
    ClsCmnCptes otraEstacion;
    QString motivo = QStringLiteral("   2"), tc = QStringLiteral("RM"), suc = QStringLiteral("0001"),
            nro = QStringLiteral("00000102"), letra = QStringLiteral("X");
    qint16 secuenciaB = 1;
    const QString textoB = otraEstacion.GeneraAsientoStock(&b, motivo, tc, suc, nro, letra, QStringLiteral("14/12/2026"),
                                                           esDebito, 1, 0, secuenciaB);
    ASSERT_TRUE(textoA.contains(QStringLiteral("INSERT INTO MV_ASIENTOS_NUMEROS")));

    auto graba = [](QString texto) {
        TransaccionBD transaccion(gDB->gCnn);
        gDB->gCnn.Errors().Clear();
        gDB->EjecutaConsultaSQL(texto);
        const long nativo = gDB->gCnn.Errors().Count() > 0 ? gDB->gCnn.Errors().Item(0).NativeError : 0;
        gDB->gCnn.Errors().Clear();
        if (nativo == 0)
            transaccion.Confirmar();
        return nativo;
    };
    EXPECT_EQ(graba(textoA), 0);
    EXPECT_EQ(graba(textoB), 2627);
    EXPECT_EQ(NumeroAsiento(QStringLiteral("00000102")), QString());

    const QString otraVez = otraEstacion.GeneraAsientoStock(&b, motivo, tc, suc, nro, letra, QStringLiteral("14/12/2026"),
                                                            esDebito, 1, 0, secuenciaB);
    EXPECT_EQ(graba(otraVez), 0);
    EXPECT_EQ(NumeroAsiento(QStringLiteral("00000101")), QStringLiteral("1"));
    EXPECT_EQ(NumeroAsiento(QStringLiteral("00000102")), QStringLiteral("2"));
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT [NUMERO ASIENTO], NUMERO FROM MV_ASIENTOS_NUMEROS ORDER BY 1")),
              (QStringList{QStringLiteral("1\t00000101"), QStringLiteral("2\t00000102")}));
}

} // namespace
