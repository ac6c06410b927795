/*
 * Exercises the lookups around a document's number: its letter, the type its numbering follows,
 * its ledger entry, its sub-journal and the next entry number. Each test adds what rows it needs
 * through Ejecuta, calls the routine and compares what comes back. Some also inspect db_->vistas,
 * which holds the text of statements issued, so the wording of those queries is pinned too. Rows
 * left out on purpose matter as much as those inserted, since several expectations are fallbacks.
 */
#include "entorno_numeracion.h"

#include <gtest/gtest.h>

namespace {

using Referencias = PruebaNumeracion;

// The arguments are the company's VAT condition, then the customer's. With a company of condition
// 1, customer code 5 gives B on 2021-06-30 and A on 2021-07-01, so the day of the change already
// follows the new rule. A missing customer condition falls to B, a missing company condition to C.
TEST_F(Referencias, LaLetraSaleDeLasCondicionesDeIVA)
{
    struct Caso {
        const char* nombre;
        QString empresa;
        QString cliente;
        QString fecha;
        QString letra;
    };
    const Caso casos[] = {
        {"inscripto a inscripto", "1", "1", "2026-01-02", "A"},
        {"codigo 5 antes de julio de 2021", "1", "5", "2021-06-30", "B"},
        {"codigo 5 desde julio de 2021", "1", "5", "2021-07-01", "A"},
        {"consumidor final", "1", "7", "2026-01-02", "B"},
        {"cliente sin condicion", "1", "", "2026-01-02", "B"},
        {"empresa no inscripta", "6", "1", "2026-01-02", "C"},
        {"empresa sin condicion", "", "1", "2026-01-02", "C"},
    };
    for (const Caso& caso : casos) {
        // The routine takes no date, so the case's day reaches it through the server date, which
        // must be set before the call.
        db_->fechaServidor = caso.fecha;
        EXPECT_EQ(ObtieneLetraComprobante(caso.empresa, caso.cliente), caso.letra) << caso.nombre;
    }
}

TEST_F(Referencias, ElAliasDeNumeracionEsElAjusteNumDelTipo)
{
    // Stored with blanks around it: the alias must come back trimmed, as RX.
    Ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('NUM_RM', 'DATOS', ' RX ')");
    // A value of blanks counts as no alias, so FC numbers as itself, just like VJ, for which the
    // test stores none.
    Ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('NUM_FC', 'DATOS', '  ')");
    EXPECT_EQ(ObtieneTCNumeracion("RM"), "RX");
    EXPECT_EQ(ObtieneTCNumeracion(" RM "), "RX");
    EXPECT_EQ(ObtieneTCNumeracion("FC"), "FC");
    EXPECT_EQ(ObtieneTCNumeracion("VJ"), "VJ");
}

TEST_F(Referencias, ElAsientoDeUnComprobante)
{
    Ejecuta("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Cuenta, MES_OPERATIVO, [NUMERO ASIENTO]) "
            "VALUES ('FC', '0001', '00000010', 'A', '1.1.01', 3, 125)");
    // An OC row that would match exists, so the false expected for OC can't come from missing
    // data.
    Ejecuta("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Cuenta, MES_OPERATIVO, [NUMERO ASIENTO]) "
            "VALUES ('OC', '0001', '00000010', 'A', '1.1.01', 3, 126)");
    struct Caso {
        const char* nombre;
        QString tc;
        QString numero;
        QString cuenta;
        bool sinBloqueo;
        bool esperado;
        QString texto;
    };
    const Caso casos[] = {
        {"con asiento", "FC", "00000010", "", true, true, "03 - 000125"},
        {"con bloqueo", "FC", "00000010", "", false, true, "03 - 000125"},
        {"de esa cuenta", "FC", "00000010", "1.1.01", true, true, "03 - 000125"},
        {"de otra cuenta", "FC", "00000010", "4.1.01", true, false, "sin tocar"},
        {"otro numero", "FC", "00000011", "", true, false, "sin tocar"},
        {"una orden de compra nunca", "OC", "00000010", "", true, false, "sin tocar"},
        {"un apostrofo queda en su literal", "FC", "0000'010", "", true, false, "sin tocar"},
    };
    for (const Caso& caso : casos) {
        // A marker value: on a false result the output text must stay as the caller left it.
        QString texto = QStringLiteral("sin tocar");
        EXPECT_EQ(ObtieneAsientoComprobante(caso.tc, "0001", caso.numero, "A", texto, caso.cuenta, vb::Variant(caso.sinBloqueo)),
                  caso.esperado)
            << caso.nombre;
        EXPECT_EQ(texto, caso.texto) << caso.nombre;
    }
    // The lock-free query and the plain one, as written.
    EXPECT_TRUE(db_->vistas.contains("SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE TC = 'FC' AND SUCURSAL = '0001' "
                                     "AND NUMERO = '00000010' AND LETRA = 'A' AND CUENTA = '1.1.01'"));
    EXPECT_TRUE(db_->vistas.contains(
        "SELECT * FROM MV_ASIENTOS WHERE TC = 'FC' AND SUCURSAL = '0001' AND NUMERO = '00000010' AND LETRA = 'A'"));
    // An order is turned away without a query: no statement names 'OC'.
    EXPECT_TRUE(db_->Nombran("'OC'").isEmpty());
}

TEST_F(Referencias, ElTipoDeRegistracionEsElSubdiarioDelTipo)
{
    Ejecuta("INSERT INTO MA_SUBDIARIOS (CODIGO, Descripcion) VALUES ('VTA', 'VENTAS')");
    Ejecuta("INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('FC', 'VTA')");
    Ejecuta("INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('NC', 'CMP')");
    EXPECT_EQ(ObtieneTipoRegCont("FC"), "VTA");
    EXPECT_EQ(ObtieneTipoRegCont(" FC "), "VTA");
    EXPECT_EQ(ObtieneTipoRegCont("NC"), "    ");  // its sub-journal does not exist
    EXPECT_EQ(ObtieneTipoRegCont("VJ"), "    ");  // no row
    EXPECT_EQ(ObtieneTipoRegCont("RM"), "STK");   // the demo's delivery notes
}

TEST_F(Referencias, ElProximoNumeroDeAsiento)
{
    // Rows with this marker in TIPO_REG are counted together with those where it is empty.
    const QString vacio = QChar(0xFF) + QStringLiteral("RS");
    // Nothing stored: 1.
    EXPECT_EQ(ObtieneProximoNroAsiento(3, 2026), 1);
    EXPECT_TRUE(db_->vistas.contains(
        "SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOS WITH(NOLOCK) WHERE MES_OPERATIVO = 3 "
        "AND (TIPO_REG = '" + vacio + "' OR TIPO_REG = '') AND PERIODO = 2026"));

    Ejecuta("INSERT INTO MV_ASIENTOS (MES_OPERATIVO, PERIODO, TIPO_REG, [NUMERO ASIENTO]) VALUES (3, 2026, '', 4)");
    Ejecuta("INSERT INTO MV_ASIENTOS (MES_OPERATIVO, PERIODO, TIPO_REG, [NUMERO ASIENTO]) VALUES (3, 2026, '" + vacio + "', 5)");
    Ejecuta("INSERT INTO MV_ASIENTOS (MES_OPERATIVO, PERIODO, TIPO_REG, [NUMERO ASIENTO]) VALUES (3, 2026, 'VTA', 9)");
    // Another year here and another month in the next row, both with higher numbers: 40 and 50
    // must not leak into month 3 of 2026.
    Ejecuta("INSERT INTO MV_ASIENTOS (MES_OPERATIVO, PERIODO, TIPO_REG, [NUMERO ASIENTO]) VALUES (3, 2025, '', 40)");
    Ejecuta("INSERT INTO MV_ASIENTOS (MES_OPERATIVO, PERIODO, TIPO_REG, [NUMERO ASIENTO]) VALUES (4, 2026, '', 50)");
    // The larger of 4 and 5, plus one. The 9 belongs to VTA and counts when that type is asked
    // for, giving 10.
    EXPECT_EQ(ObtieneProximoNroAsiento(3, 2026), 6);
    EXPECT_EQ(ObtieneProximoNroAsiento("3", "2026"), 6);
    EXPECT_EQ(ObtieneProximoNroAsiento(3, 2026, " VTA "), 10);
    EXPECT_EQ(ObtieneProximoNroAsiento(3, 2026, "CMP"), 1);
}

TEST_F(Referencias, ElProximoNumeroDeAsientoPasaLosDeCentrosDeCosto)
{
    // The cost-centre lines already hold 1 and go up to 7: the result is 8.
    for (int n : {1, 3, 7})
        Ejecuta(QStringLiteral("INSERT INTO MV_ASIENTOSCCOSTO (MES_OPERATIVO, PERIODO, TIPO_REG, [NUMERO ASIENTO]) "
                               "VALUES (3, 2026, '', %1)")
                    .arg(n));
    // MV_ASIENTOS has no row for the month, so the candidate is 1. As it is held, the number jumps
    // past the largest, 7 + 1, and not to the free 2.
    EXPECT_EQ(ObtieneProximoNroAsiento(3, 2026), 8);
    // The cost-centre lines do not use the next entry number: they are not looked at further.
    Ejecuta("INSERT INTO MV_ASIENTOS (MES_OPERATIVO, PERIODO, TIPO_REG, [NUMERO ASIENTO]) VALUES (3, 2026, '', 1)");
    // The candidate is now 1 + 1 = 2, which 1, 3 and 7 leave free, so it stands although 7 is
    // higher.
    EXPECT_EQ(ObtieneProximoNroAsiento(3, 2026), 2);
}

} // namespace
