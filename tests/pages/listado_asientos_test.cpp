// The unreconciled entries listing of the linked pages' kit: its conditions
// and its golden pages on the demo's two NCPE entries.

#include "entorno_paginas.h"

#include "pages/clsdivazere_htm.h"
#include "platform/vb/error.h"

#include <QTemporaryDir>

namespace {

// The condition without filters. Each expected text below is this one plus what the filter adds,
// spaces included.
const QString kBase = QStringLiteral(" where mv_asientos.tc='NCPE' AND mv_asientos.SECUENCIA=1 and (conciliado = 0)");

class ListadoAsientos : public PruebaPaginas {
protected:
    void SetUp() override
    {
        // Must precede the base setup, which creates the database from this value.
        datos_ = BasePrueba::Datos::Demo;
        PruebaPaginas::SetUp();
        ASSERT_TRUE(carpeta_.isValid());
    }
    void TearDown() override
    {
        mensajes.verificaSinPendientes();
        PruebaPaginas::TearDown();
    }
    QString Ruta() const { return carpeta_.filePath(QStringLiteral("asientos.htm")); }
    // Writes with a new kit each time and reads the file back, so the test sees what reached the
    // disk.
    QByteArray Listado(const FiltrosListadoAsientos& f)
    {
        clsDivaZere_HTM kit;
        kit.writeHTML(Ruta(), QStringLiteral("Asientos <pendientes>"), f);
        return Bytes(Ruta());
    }
    QTemporaryDir carpeta_;
};

} // namespace

// Compares the condition as text, which pins the order of the filters and their quoting without
// running a query.
TEST_F(ListadoAsientos, LaCondicionSumaCadaFiltroEnSuOrden)
{
    struct Caso {
        const char* nombre;
        FiltrosListadoAsientos filtros;
        QString esperada;
    };
    // Builds a filter by changing a default one, so each table row names only the fields that
    // matter to it.
    auto con = [](auto fija) {
        FiltrosListadoAsientos f;
        fija(f);
        return f;
    };
    // A lower account alone gets fifteen nines as its upper end, on both account columns, while an
    // upper account alone adds nothing. An asterisk turns into % with "like"; a name without one
    // is compared with "=". The state " 2" loses its blank, and several states are joined with OR.
    const Caso casos[] = {
        {"sin filtros", {}, kBase},
        {"fechas", con([](auto& f) { f.Fecha_Desde = "20240301"; f.Fecha_Hasta = "20240331"; }),
         kBase + " AND mv_asientos.FECHA>='20240301' AND mv_asientos.FECHA<='20240331'"},
        {"cuenta desde sola", con([](auto& f) { f.Cuenta_Desde = "1"; }),
         kBase + " AND ((mv_asientos.cabCUENTA>='1' AND mv_asientos.cabCUENTA<='999999999999999') OR "
                 "(mv_asientos.CUENTA>='1' AND mv_asientos.CUENTA<='999999999999999'))"},
        {"cuenta hasta sola", con([](auto& f) { f.Cuenta_Hasta = "9"; }), kBase},
        {"nombre con asterisco", con([](auto& f) { f.NombreLike = "PEREZ*"; }),
         kBase + " AND mv_asientos.cabnombre like 'PEREZ%'"},
        {"nombre exacto con apostrofe", con([](auto& f) { f.NombreLike = "O'HARA"; }),
         kBase + " AND mv_asientos.cabnombre = 'O''HARA'"},
        {"origen", con([](auto& f) { f.Tc_Origen = "FC"; f.Suc_Origen = "0001"; f.Numero_Origen = "00000055"; f.Letra_Origen = "A"; }),
         kBase + " AND  mv_asientos.tc_origen='FC' AND  substring(mv_asientos.cpte_origen,1,4)='0001' AND  "
                 "substring(mv_asientos.cpte_origen,5,8)='00000055' AND  substring(mv_asientos.cpte_origen,13,1)='A'"},
        {"estados", con([](auto& f) { f.Estados = {"0", " 2"}; }),
         kBase + " AND ( ISNULL(mv_asientos.estado,0)=0 OR  ISNULL(mv_asientos.estado,0)=2)"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CondicionListadoAsientos(c.filtros), c.esperada) << c.nombre;
    FiltrosListadoAsientos malo;
    // States go into the condition as unquoted numbers, so text that is not a number must raise an
    // error instead of becoming part of the SQL.
    malo.Estados = {QStringLiteral("1 OR 1=1")};
    EXPECT_THROW(CondicionListadoAsientos(malo), vb::ErrorVB);
}

TEST_F(ListadoAsientos, CadaListadoDaSuPagina)
{
    FiltrosListadoAsientos todos;
    FiltrosListadoAsientos sinEstado;
    // The condition uses ISNULL(estado,0), so asking for 0 also takes entries that have no state.
    sinEstado.Estados = {QStringLiteral("0")};
    FiltrosListadoAsientos nadie;
    nadie.NombreLike = QStringLiteral("PEREZ*");
    struct Caso {
        const char* nombre;
        // A reference, so the filters are declared before the table and must outlive it.
        const FiltrosListadoAsientos& filtros;
        const char* esperado;
    };
    const Caso casos[] = {
        {"todos, el mas nuevo primero", todos, "asientos_pendientes.htm"},
        {"estado 0 toma el que no tiene", sinEstado, "asientos_sin_estado.htm"},
        {"nadie", nadie, "asientos_ninguno.htm"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Listado(c.filtros), Esperado(c.esperado)) << c.nombre;
    FiltrosListadoAsientos ambos;
    // Between them, states 0 and 2 cover both demo entries, so the page must equal the unfiltered
    // one.
    ambos.Estados = {QStringLiteral("0"), QStringLiteral("2")};
    EXPECT_EQ(Listado(ambos), Esperado("asientos_pendientes.htm"));
}

TEST_F(ListadoAsientos, LosValoresSeEscapan)
{
    // The name is printed twice, in its cell and within the _CabNombre_ text, and both places need
    // the escaping.
    base_->ejecuta(QStringLiteral("UPDATE MV_ASIENTOS SET CABNombre = '<b>' WHERE TC = 'NCPE' AND NUMERO = '00000002'"));
    const QByteArray pagina = Listado({});
    EXPECT_TRUE(pagina.contains("<TD CLASS=TableRow>&lt;b&gt;</TD>"));
    EXPECT_TRUE(pagina.contains("_CabNombre_&lt;b&gt;><font color=white>"));
    EXPECT_FALSE(pagina.contains("<b>"));
}

TEST_F(ListadoAsientos, UnEstadoQueNoEsNumeroNoConsulta)
{
    FiltrosListadoAsientos malo;
    malo.Estados = {QStringLiteral("1 OR 1=1")};
    // One answer is enough, since the rejected state raises a single dialog. After Ignore the page
    // is still closed properly but has no data rows.
    mensajes.responde(vb::vbIgnore);
    const QByteArray pagina = Listado(malo);
    EXPECT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_FALSE(pagina.contains("<TR>\r\n<TD"));
    EXPECT_TRUE(pagina.endsWith("</TR>\r\n</body></html>\r\n"));
}
