// The trip and the consumption of its kits (PE) take their numbers from
// their books through one numbering, whatever state the books are in:
// overlapping books, a number held by a used-number row with no trip, the
// numbering aliases ("NUM_PE", "NUM_VJ"), a business unit's own book over a
// shared one, another workstation storing a trip between the ticking and
// GRABAR. Every save stores its ticked documents under a number inside a
// book, no number twice, the counter of the book each number came from past
// it, and no box says "Comprobante ya cargado", a rule of the database or
// used-up books while a book has numbers. The oracle reads the tables with
// plain SQL.

#include "invariantes_viaje.h"
#include "marca_pozo.h"
#include "otra_estacion.h"
#include "prueba_ventana.h"

#include "support/claves_numeradas.h"
#include "support/mensajes_guionados.h"
#include "trips/lista_documentos.h"

#include <QTest>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using namespace invariantes_viaje;

const QStringList kKits = {QStringLiteral("000100000101A"), QStringLiteral("000100000102B")};

// Another workstation stores trip `clave` as this program's save does: the
// trip, its used-number row and the counter of book `talonario` past it,
// on the test's own connection.
void OtraEstacionGrabaViaje(BasePrueba& base, const QString& clave, int talonario)
{
    base.ejecuta(QStringLiteral("INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, fecha, vehiculo, ANULADO, Total_kilos, "
                                "Total_bultos, Total_m3) VALUES ('VJ', '%1', GETDATE(), 'AB123CD', 0, 0, 0, 0)")
                     .arg(clave));
    base.ejecuta(QStringLiteral("INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('VJ', '%1', '%2', '%3')")
                     .arg(clave.left(4), clave.mid(4, 8), clave.right(1)));
    base.ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = %1 WHERE CODIGO = 'VJ' AND TALONARIO = %2 AND "
                                "X_ULTIMO_NRO <= %3")
                     .arg(clave.mid(4, 8).toLong() + 1)
                     .arg(talonario)
                     .arg(clave.mid(4, 8).toLong()));
}

struct EstadoDeLosLibros {
    const char* nombre;
    const char* alias;           // the setting NUM_PE ("" none)
    const char* preparacion;     // statements run on the demo before the window opens
    bool kits;                   // each save ticks one kit document (else the pool's first one)
    const char* ajeno;           // a trip another workstation stores before the first GRABAR ("" none)
    int libroAjeno;              // the book whose counter that workstation moves
    const char* viajes;          // the keys the two saves store, in order
    const char* contadoresVJ;    // X counters of the VJ books after both saves
    const char* contadoresPE;    // X counters of the books that number PE after both saves
    const char* aliasVJ = "";    // the setting NUM_VJ ("" none); contadoresVJ are then its books'
};
void PrintTo(const EstadoDeLosLibros& e, std::ostream* os) { *os << e.nombre; }

const EstadoDeLosLibros kEstados[] = {
    // Book 1 (1..5, next 5) and book 2 (1..20, next 1) of branch 1; number
    // 4 held by a used-number row with no trip; trip 5 stored by another
    // workstation between the ticking and GRABAR. The save takes 6 of book
    // 2, the next one 7.
    {"LibrosSuperpuestosYUnViajeDeOtraEstacion", "",
     "UPDATE V_TA_CPTE SET X_NRO_DESDE = 1, X_NRO_HASTA = 5, X_ULTIMO_NRO = 5 WHERE CODIGO = 'VJ';"
     "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Descripcion, Sistema, LETRAS, EXTERNO, Modificanumeracion, "
     "X_SUC_DEFAULT, X_ULTIMO_NRO, X_NRO_DESDE, X_NRO_HASTA) VALUES ('VJ', 2, 'VIAJE 2', 'VENTAS', 'X', 0, 0, 1, 1, 1, 20);"
     "INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('VJ', '0001', '00000004', 'X')",
     false, "000100000005X", 1, "000100000006X 000100000007X", "1:6 2:8", "1:1"},
    // The demo's book (1..99999999, next 4) and a second VJ book over the
    // same numbers (1..100, next 50): the numbers come from book 1, the
    // first the choice walks, and it is book 1's counter that moves.
    {"DosTalonariosDelViajeSobreLosMismosNumeros", "",
     "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Descripcion, Sistema, LETRAS, EXTERNO, Modificanumeracion, "
     "X_SUC_DEFAULT, X_ULTIMO_NRO, X_NRO_DESDE, X_NRO_HASTA) VALUES ('VJ', 2, 'VIAJE 2', 'VENTAS', 'X', 0, 0, 1, 50, 1, 100)",
     false, "", 0, "000100000004X 000100000005X", "1:6 2:50", "1:1"},
    // The demo's one book (next 4) with a used-number row at 4.
    {"UnTalonarioConSuSiguienteNumeroUsado", "",
     "INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('VJ', '0001', '00000004', 'X')", false, "", 0,
     "000100000005X 000100000006X", "1:7", "1:1"},
    // PE numbered by the books of PEX (1..999, next 1), whose number 1 is
    // held by a PEX used-number row; the demo's PE book is left alone.
    {"AliasDelConsumoConSuSiguienteNumeroUsado", "PEX",
     "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Descripcion, Sistema, ES, LETRAS, EXTERNO, Modificanumeracion, "
     "A_SUC_DEFAULT, X_SUC_DEFAULT, X_ULTIMO_NRO, X_NRO_DESDE, X_NRO_HASTA) VALUES ('PEX', 1, 'CONSUMO X', 'STOCK', "
     "'S', 'X', 0, 0, 1, 1, 1, 1, 999);"
     "INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('PEX', '0001', '00000001', 'X')",
     true, "", 0, "000100000004X 000100000005X", "1:6", "1:4"},
    // The trip numbered by the books of VJA (1..999, next 1), whose number
    // 4 is held by a VJA used-number row; trips 1..3 stand (as VJ). The
    // saves take 5 and 6, VJA's counter moves, the demo's VJ book is left
    // alone.
    {"AliasDelViajeConUnNumeroUsado", "",
     "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Descripcion, Sistema, LETRAS, EXTERNO, Modificanumeracion, "
     "X_SUC_DEFAULT, X_ULTIMO_NRO, X_NRO_DESDE, X_NRO_HASTA) VALUES ('VJA', 1, 'VIAJE A', 'VENTAS', 'X', 0, 0, 1, 1, 1, "
     "999);"
     "INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('VJA', '0001', '00000004', 'X')",
     false, "", 0, "000100000005X 000100000006X", "1:7", "1:1", "VJA"},
    // The shared PE book (1..100, next 10) and the business unit's own book
    // over the same numbers (next 50): the unit's numbers, its counter.
    {"LibroDeLaUnidadSobreUnoCompartido", "",
     "UPDATE V_TA_CPTE SET X_NRO_HASTA = 100, X_ULTIMO_NRO = 10 WHERE CODIGO = 'PE';"
     "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Descripcion, Sistema, ES, LETRAS, EXTERNO, Modificanumeracion, "
     "UNEGOCIO, A_SUC_DEFAULT, X_SUC_DEFAULT, X_ULTIMO_NRO, X_NRO_DESDE, X_NRO_HASTA) VALUES ('PE', 2, 'CONSUMO 2', "
     "'STOCK', 'S', 'X', 0, 0, '   1', 1, 1, 50, 1, 100)",
     true, "", 0, "000100000004X 000100000005X", "1:6", "1:10 2:52"},
};

class NumeracionDeViajesYConsumos : public PruebaGrabacionAtendida,
                                    public ::testing::WithParamInterface<EstadoDeLosLibros> {
protected:
    void TearDown() override
    {
        MensajesGuionados::vetaTextosDeLaBase(false);
        PruebaGrabacionAtendida::TearDown();
    }
    QStringList Viajes() { return base_->filas(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_VIAJES ORDER BY IDCOMPROBANTE")); }
    std::string Dichos() const { return mensajes_.textos.join(QStringLiteral("\n---\n")).toStdString(); }
    // NUEVO, the pool listed, and one document ticked: the kit `id`, or the
    // pool's first row.
    std::vector<Marcado> NuevoConUno(frmReparto& v, const QString& id)
    {
        v.UtilDex1_click(QStringLiteral("NUEVO"));
        v.CmdCargarCptes->click();
        MarcaLasFilas(
            v,
            [&](const ElementoLista& f) {
                return id.isEmpty() || (f.SubItems(1).trimmed() == QLatin1String("FC") && f.SubItems(2).trimmed() == id);
            },
            1);
        v.ObtenerSeleccionados(v.ListView1);
        return Marcados(v);
    }
    // Every PE key stored since `antes`: in a book of `tipoLibros` of its
    // branch, some such book's counter past it, its used-number row written
    // under `tipoLibros`, the rows of one document.
    QStringList FaltasPE(const QStringList& antes, const QString& tipoLibros)
    {
        QStringList faltas = FaltasContraLosLibrosPE(*base_, antes, tipoLibros);
        for (const QString& clave : ClavesPE(*base_)) {
            const std::optional<ClaveNumerada> c = LeeClave(clave);
            if (antes.contains(clave) || !c)
                continue;
            if (base_->valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CTROL_CPTE WHERE TC = '%1' AND SUCURSAL = '%2' "
                                            "AND NUMERO = '%3' AND LETRA = '%4'")
                                 .arg(tipoLibros, c->sucursal, c->numero, c->letra))
                    .toInt()
                != 1)
                faltas << clave + QStringLiteral(": sin su fila de control");
            if (base_->valor(QStringLiteral("SELECT COUNT(DISTINCT IdComprobante_Origen) FROM V_MV_STOCK WHERE TC = 'PE' "
                                            "AND IdComprobante = '%1'")
                                 .arg(clave))
                    .toInt()
                != 1)
                faltas << clave + QStringLiteral(": de mas de un documento");
        }
        return faltas;
    }
};

// Two saves, each of one ticked document, through the window's GRABAR.
TEST_P(NumeracionDeViajesYConsumos, CadaGrabacionTomaUnNumeroDeSuTalonarioSinAvisoDeNumeroTomado)
{
    const EstadoDeLosLibros& e = GetParam();
    const QString tipoPE = *e.alias ? QLatin1String(e.alias) : QStringLiteral("PE");
    const QString tipoVJ = *e.aliasVJ ? QLatin1String(e.aliasVJ) : QStringLiteral("VJ");
    if (*e.alias)
        Configura(QStringLiteral("NUM_PE"), QLatin1String(e.alias));
    if (*e.aliasVJ)
        Configura(QStringLiteral("NUM_VJ"), tipoVJ);
    for (const QString& s : QString::fromLatin1(e.preparacion).split(u';', Qt::SkipEmptyParts))
        base_->ejecuta(s);
    if (e.kits)
        base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTEINSUMOS SET IdArticulo = '5001', Descripcion = 'COMBO MATE' WHERE "
                                      "TC = 'FC' AND IDCOMPROBANTE IN ('000100000101A', '000100000102B') AND Secuencia = 1"));
    const QStringList demo = Viajes();
    const QStringList pe = ClavesPE(*base_);
    const QString librosVJ = ContadoresX(*base_, QStringLiteral("VJ"));
    MensajesGuionados::vetaTextosDeLaBase(true);
    frmReparto& v = Carga();
    QStringList guardados;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const std::vector<Marcado> marcados = NuevoConUno(v, e.kits ? kKits[i] : QString());
        ASSERT_EQ(marcados.size(), 1u);
        if (i == 0 && *e.ajeno)
            OtraEstacionGrabaViaje(*base_, QLatin1String(e.ajeno), e.libroAjeno);
        const QStringList antes = Viajes();
        mensajes_.textos.clear();
        v.UtilDex1_click(QStringLiteral("GRABAR"));
        // At most the number taken in place of one another workstation took.
        for (const QString& texto : mensajes_.textos)
            EXPECT_TRUE(texto.startsWith(QStringLiteral("El numero asignado es: "))) << Dichos();
        EXPECT_FALSE(v.HuboError) << Dichos();
        QStringList nuevos = Viajes();
        for (const QString& viaje : antes)
            nuevos.removeOne(viaje);
        ASSERT_EQ(nuevos.size(), 1) << nuevos.join(u' ').toStdString() << "\n" << Dichos();
        guardados << nuevos.first();
        CompruebaEntregados(*base_, marcados, nuevos.first());
        if (e.kits)
            EXPECT_EQ(Numero(*base_, QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = 'PE' AND "
                                                    "IdComprobante_Origen = '%1'")
                                         .arg(kKits[i])),
                      2);
    }
    EXPECT_EQ(guardados.join(u' '), QLatin1String(e.viajes));
    // Every trip against the books that number VJ, each with its
    // used-number row under their name.
    EXPECT_EQ(FaltasContraLosTalonarios(*base_, tipoVJ, Viajes()), QStringList());
    for (const QString& clave : guardados)
        EXPECT_EQ(Numero(*base_, QStringLiteral("SELECT COUNT(*) FROM V_MV_CTROL_CPTE WHERE TC = '%1' AND SUCURSAL = '%2' "
                                                "AND NUMERO = '%3' AND LETRA = '%4'")
                                     .arg(tipoVJ, clave.left(4), clave.mid(4, 8), clave.right(1))),
                  1)
            << clave.toStdString();
    EXPECT_EQ(FaltasPE(pe, tipoPE), QStringList());
    EXPECT_EQ(ContadoresX(*base_, tipoVJ), QLatin1String(e.contadoresVJ));
    if (*e.aliasVJ)
        EXPECT_EQ(ContadoresX(*base_, QStringLiteral("VJ")), librosVJ);
    EXPECT_EQ(ContadoresX(*base_, tipoPE), QLatin1String(e.contadoresPE));
    EXPECT_EQ(Infracciones(*base_), QStringList());
    EXPECT_EQ(Viajes().size(), demo.size() + 2 + (*e.ajeno ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Estados, NumeracionDeViajesYConsumos, ::testing::ValuesIn(kEstados),
                         [](const auto& c) { return std::string(c.param.nombre); });

// ---------------------------------------------------------------- a number used with no trip stored under it

// The demo's book (next 4) with number 4 recorded as used and no trip 4 (a
// trip stored and taken out again): what is told about it names the number
// and never calls it a trip.
class NumeroUsadoSinViaje : public PruebaGrabacionAtendida {
protected:
    void SetUp() override
    {
        PruebaGrabacionAtendida::SetUp();
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('VJ', '0001', "
                                      "'00000004', 'X')"));
    }
    std::string Dichos() const { return mensajes_.textos.join(QStringLiteral("\n---\n")).toStdString(); }
    const QString kUsado = QStringLiteral("El numero 000100000004X del comprobante VJ ya fue utilizado.");
};

// Typed into the number box with Enter: refused with the number named.
TEST_F(NumeroUsadoSinViaje, LaCajaDelNumeroLoRechazaNombrandoElNumero)
{
    frmReparto& v = Carga();
    EXPECT_EQ(Campo("NUMERO")->text(), QStringLiteral("00000005"));
    mensajes_.textos.clear();
    Valida("NUMERO", QStringLiteral("4"));
    EXPECT_TRUE(v.HuboError);
    EXPECT_EQ(mensajes_.textos, QStringList{kUsado});
    EXPECT_EQ(Campo("NUMERO")->text(), QStringLiteral("4"));
    EXPECT_TRUE(v.EsViajeNuevo);
}

// Typed without Enter, two documents ticked, and both saved by another
// workstation on its trip 5 before GRABAR: the save is renumbered to 6,
// puts neither on its trip and takes it out again. Its one box names 4 as a
// used number, not as a trip, and the number 6 it took.
TEST_F(NumeroUsadoSinViaje, LaGrabacionRenumeradaQueNoPusoNingunoNombraAmbosNumeros)
{
    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    v.CmdCargarCptes->click();
    MarcaLasFilas(
        v,
        [&](const ElementoLista& f) {
            return f.SubItems(1).trimmed() == QLatin1String("FC") && !frmReparto::EsFilaParcial(f, v.ListView1);
        },
        2);
    v.ObtenerSeleccionados(v.ListView1);
    const std::vector<Marcado> marcados = Marcados(v);
    ASSERT_EQ(marcados.size(), 2u);
    Campo("NUMERO")->setText(QStringLiteral("4"));
    OtraEstacionGrabaViaje(*base_, QStringLiteral("000100000005X"), 1);
    for (const Marcado& m : marcados)
        otra_estacion::Escanea(*base_, m.tc, m.id, QStringLiteral("000100000005X"));
    const int viajes = Numero(*base_, QStringLiteral("SELECT COUNT(*) FROM MV_VIAJES"));
    mensajes_.textos.clear();
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    ASSERT_EQ(mensajes_.textos.size(), 1) << Dichos();
    EXPECT_TRUE(mensajes_.textos.first().startsWith(
        kUsado + QStringLiteral("\r\nSe tomo el numero 000100000006X: ninguno de los 2 comprobantes marcados pudo "
                                "asignarse al viaje.\r\nEl viaje 000100000006X no se grabo: no se grabo nada.")))
        << Dichos();
    EXPECT_FALSE(mensajes_.textos.first().contains(QStringLiteral("viaje grabado con el numero 000100000004X"))) << Dichos();
    EXPECT_EQ(Numero(*base_, QStringLiteral("SELECT COUNT(*) FROM MV_VIAJES")), viajes);
    EXPECT_EQ(Infracciones(*base_), QStringList());
}

} // namespace
