// Documents a command cannot treat as the list shows them:
// - one another program deleted between the command's read and its change
//   ("Insertar" of an order, the scan into a stored trip): nothing links to
//   it, and the operator is told once;
// - in the order variant, a row standing for the document of the trip it
//   was made from: when that one is no order (a delivery note the invoice
//   was made from), the commands take that document off the trip.

#include "antes_del_cambio.h"
#include "invariantes_viaje.h"
#include "otra_estacion.h"
#include "prueba_ventana.h"

#include "trips/lista_documentos.h"

#include <QPushButton>
#include <optional>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using namespace invariantes_viaje;

const QString kViaje1 = QStringLiteral("000100000001X");
const QString kViaje7 = QStringLiteral("000100000007X");
const QString kViaje70 = QStringLiteral("000100000070X");

class DocumentosQueNoEstan : public PruebaGrabacionAtendida {
protected:
    void SetUp() override
    {
        PruebaGrabacionAtendida::SetUp();
        otra_estacion::Graba(*base_, kViaje7);
        otra_estacion::Graba(*base_, kViaje70);
    }
    // Another program deletes the document, every row of it.
    void Borra(const QString& tc, const QString& id)
    {
        for (const char* t : {"V_MV_CPTE", "V_MV_CPTEINSUMOS", "V_MV_STOCK", "V_MV_RESERVAS"})
            base_->ejecuta(
                QStringLiteral("DELETE FROM %1 WHERE TC = '%2' AND IDCOMPROBANTE = '%3'").arg(QLatin1String(t), tc, id));
    }
    // Every trip link whose document has no row, read straight from the
    // tables.
    QStringList EnlacesSinDocumento()
    {
        return base_->filas(QStringLiteral(
            "SELECT A.IDCOMPROBANTE + ' ' + A.TCO_ORIGEN + ' ' + A.IDCOMPROBANTE_ORIGEN FROM MV_APLICACION A WHERE A.TC = "
            "'VJ' AND NOT EXISTS (SELECT 1 FROM V_MV_CPTE C WHERE C.TC = A.TCO_ORIGEN AND C.IDCOMPROBANTE = "
            "A.IDCOMPROBANTE_ORIGEN) AND NOT EXISTS (SELECT 1 FROM C_MV_CPTE C WHERE C.TC = A.TCO_ORIGEN AND "
            "C.IDCOMPROBANTE = A.IDCOMPROBANTE_ORIGEN)"));
    }
    QStringList Enlaces(const QString& viaje)
    {
        QStringList e = base_->filas(
            QStringLiteral("SELECT TCO_ORIGEN + ' ' + IDCOMPROBANTE_ORIGEN FROM MV_APLICACION WHERE TC = 'VJ' AND "
                           "IDCOMPROBANTE = '%1'")
                .arg(viaje));
        e.sort();
        return e;
    }
    std::string Dichos() { return mensajes_.textos.join(QStringLiteral("\n---\n")).toStdString(); }
};

// ---------------------------------------------------------------- deleted between the read and the change

// Order variant: "Insertar" of a waiting order another program deletes
// between the lookup and the change. No link, one box that says so.
TEST_F(DocumentosQueNoEstan, InsertarUnPedidoBorradoNoLoEnlazaYLoDiceUnaVez)
{
    Configura(QStringLiteral("TransporteCombustibles"), QStringLiteral("SI"));
    frmReparto& v = Muestra(QStringLiteral("70"));
    const QStringList antes = Enlaces(kViaje70);
    elegido_ = QStringLiteral("000100000501X");
    AntesDelCambio entre(1, [&] { Borra(QStringLiteral("NP"), QStringLiteral("000100000501X")); });
    mensajes_.reinicia();
    v.CmTodos->click();
    ASSERT_TRUE(entre.entro);
    EXPECT_EQ(EnlacesSinDocumento(), QStringList());
    EXPECT_EQ(Enlaces(kViaje70), antes);
    ASSERT_EQ(mensajes_.textos.size(), 1) << Dichos();
    EXPECT_TRUE(mensajes_.textos[0].contains(QStringLiteral("NP 000100000501X ya no existe"))) << Dichos();
    EXPECT_EQ(Infracciones(*base_), QStringList());
}

// The same order deleted while the operator is in the lookup's list, after
// the list was read: the lookup hands over an order that is gone, and the
// box says so as when it goes during the change.
TEST_F(DocumentosQueNoEstan, InsertarUnPedidoBorradoMientrasSeElegiaLoDiceUnaVez)
{
    Configura(QStringLiteral("TransporteCombustibles"), QStringLiteral("SI"));
    frmReparto& v = Muestra(QStringLiteral("70"));
    const QStringList antes = Enlaces(kViaje70);
    bool borrado = false;
    const Lib_ClsCons3::Presentacion anterior = Lib_ClsCons3::EstablecePresentacion([&](Lib_FrmCons3& w) {
        w.ValorDevuelto = QStringLiteral("000100000501X");
        Borra(QStringLiteral("NP"), QStringLiteral("000100000501X"));
        borrado = true;
    });
    mensajes_.reinicia();
    v.CmTodos->click();
    Lib_ClsCons3::EstablecePresentacion(anterior);
    ASSERT_TRUE(borrado);
    EXPECT_EQ(EnlacesSinDocumento(), QStringList());
    EXPECT_EQ(Enlaces(kViaje70), antes);
    ASSERT_EQ(mensajes_.textos.size(), 1) << Dichos();
    EXPECT_EQ(mensajes_.textos[0],
              QStringLiteral("El comprobante NP 000100000501X ya no existe (otro puesto lo borro): no se agrego al viaje."))
        << Dichos();
    EXPECT_EQ(Infracciones(*base_), QStringList());
    EXPECT_TRUE(v.EsViajeExistente);
    EXPECT_EQ(InfraccionesPantalla(v, *base_), QStringList());
}

// "Mover" from a new trip's pool of a waiting invoice another program
// deletes before the command reads it, or between its read and its change:
// refused in one box, and its row leaves the pool, which then counts what
// the database holds.
struct Borrado {
    const char* nombre;
    int unidad;  // deleted before this unit of the command begins (0: before the command)
};
void PrintTo(const Borrado& c, std::ostream* os) { *os << c.nombre; }

class MoverDelPozoUnBorrado : public DocumentosQueNoEstan, public ::testing::WithParamInterface<Borrado> {};

TEST_P(MoverDelPozoUnBorrado, LoRechazaYLoSacaDelPozo)
{
    const QString id = QStringLiteral("000100000303A");
    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    Valida("NUMERO", QStringLiteral("50"));
    bool hallada = false;
    for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i) {
        ElementoLista fila = v.ListView1->ListItems(i);
        const bool es = fila.SubItems(2).trimmed() == id;
        fila.setSelected(es);
        fila.setChecked(es);
        hallada = hallada || es;
    }
    ASSERT_TRUE(hallada);
    v.ObtenerSeleccionados(v.ListView1);
    elegido_ = kViaje70;
    std::optional<AntesDelCambio> entre;
    if (GetParam().unidad == 0)
        Borra(QStringLiteral("FC"), id);
    else
        entre.emplace(GetParam().unidad, [&] { Borra(QStringLiteral("FC"), id); });
    mensajes_.reinicia();
    v.CmdMover->click();
    if (entre) {
        ASSERT_TRUE(entre->entro);
    }
    ASSERT_EQ(mensajes_.textos.size(), 1) << Dichos();
    EXPECT_EQ(Enlaces(kViaje70), QStringList());
    EXPECT_EQ(EnlacesSinDocumento(), QStringList());
    EXPECT_TRUE(v.EsViajeNuevo);
    for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i)
        EXPECT_NE(v.ListView1->ListItems(i).SubItems(2).trimmed(), id);
    EXPECT_EQ(Marcados(v).size(), 0u);
    EXPECT_EQ(Infracciones(*base_), QStringList());
    EXPECT_EQ(InfraccionesPantalla(v, *base_), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Momentos, MoverDelPozoUnBorrado,
                         ::testing::Values(Borrado{"AntesDeLaLectura", 0}, Borrado{"EntreLaLecturaYElCambio", 1}),
                         [](const auto& c) { return std::string(c.param.nombre); });

// The scan into a stored trip of a waiting invoice another program deletes
// between the scan's read and its change.
TEST_F(DocumentosQueNoEstan, ElEscaneoDeUnDocumentoBorradoNoLoEnlazaYLoDiceUnaVez)
{
    frmReparto& v = Muestra(QStringLiteral("70"));
    const QStringList antes = Enlaces(kViaje70);
    AntesDelCambio entre(1, [&] { Borra(QStringLiteral("FC"), QStringLiteral("000100000303A")); });
    mensajes_.reinicia();
    Escanea(QStringLiteral("FC"), QStringLiteral("000100000303A"));
    ASSERT_TRUE(entre.entro);
    EXPECT_EQ(EnlacesSinDocumento(), QStringList());
    EXPECT_EQ(Enlaces(kViaje70), antes);
    ASSERT_EQ(mensajes_.textos.size(), 1) << Dichos();
    EXPECT_TRUE(mensajes_.textos[0].contains(QStringLiteral("FC 000100000303A ya no existe"))) << Dichos();
    EXPECT_EQ(Infracciones(*base_), QStringList());
    EXPECT_TRUE(v.EsViajeExistente);
}

// ---------------------------------------------------------------- a row made from a delivery note

struct Comando {
    const char* nombre;
    const char* comando;  // "Pendiente", "MoverZona", "Quitar" or "Mover"
    bool alViaje7;        // the note goes to trip 7, else back to the pool
};
void PrintTo(const Comando& c, std::ostream* os) { *os << c.nombre; }

class FilaDeUnRemito : public DocumentosQueNoEstan, public ::testing::WithParamInterface<Comando> {};

// Order variant: the delivery note RM 000100000045A (no order) is on trip 1,
// listed through the invoice made from it, FC 000100000046A. Each command
// given on that row takes the note off trip 1 (to the pool, or to trip 7
// for "Mover"), with at most one box, none of them about an order; the
// list then shows trip 1 as the database holds it.
TEST_P(FilaDeUnRemito, ElComandoActuaSobreElRemito)
{
    const Comando& c = GetParam();
    const QString comando = QLatin1String(c.comando);
    Configura(QStringLiteral("TransporteCombustibles"), QStringLiteral("SI"));
    otra_estacion::Pone(*base_, QStringLiteral("RM"), QStringLiteral("000100000045A"), kViaje1);
    frmReparto& v = Muestra(QStringLiteral("1"));
    bool hallada = false;
    for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i) {
        ElementoLista f = v.ListView1->ListItems(i);
        const bool es = f.SubItems(15) == QLatin1String("000100000045A");
        f.setSelected(es);
        if (es) {
            hallada = true;
            ASSERT_EQ(f.SubItems(1).trimmed() + ' ' + f.SubItems(2), QStringLiteral("FC 000100000046A"));
        }
    }
    ASSERT_TRUE(hallada);
    mensajes_.reinicia();
    elegido_ = comando == QLatin1String("Mover") ? kViaje7 : QStringLiteral("OESTE");
    if (comando == QLatin1String("Pendiente"))
        v.CmdPendiente->click();
    else if (comando == QLatin1String("MoverZona"))
        v.CmdMoverZona->click();
    else if (comando == QLatin1String("Quitar"))
        v.CmdBorrar->click();
    else
        v.CmdMover->click();

    EXPECT_LE(mensajes_.textos.size(), 1) << Dichos();
    for (const QString& t : mensajes_.textos)
        EXPECT_FALSE(t.contains(QStringLiteral("NP"))) << Dichos();
    EXPECT_FALSE(Enlaces(kViaje1).contains(QStringLiteral("RM 000100000045A")));
    EXPECT_EQ(Enlaces(kViaje7).contains(QStringLiteral("RM 000100000045A")), c.alViaje7);
    EXPECT_EQ(Infracciones(*base_), QStringList());
    // The rows left are trip 1's links, the note's row gone.
    QStringList filas;
    for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i) {
        const ElementoLista f = v.ListView1->ListItems(i);
        const bool derivada = !f.SubItems(14).trimmed().isEmpty();
        const QString tc = (derivada ? f.SubItems(14) : f.SubItems(1)).trimmed();
        if (!tc.isEmpty())
            filas << tc + ' ' + (derivada ? f.SubItems(15) : f.SubItems(2)).trimmed();
    }
    filas.sort();
    if (c.alViaje7)
        return;  // "Mover" shows the trip it moved to
    EXPECT_EQ(filas, Enlaces(kViaje1));
}

INSTANTIATE_TEST_SUITE_P(Comandos, FilaDeUnRemito,
                         ::testing::Values(Comando{"Pendiente", "Pendiente", false},
                                           Comando{"MoverZona", "MoverZona", false},
                                           Comando{"Quitar", "Quitar", false}, Comando{"Mover", "Mover", true}),
                         [](const auto& c) { return std::string(c.param.nombre); });

} // namespace
