// A quantity the operator types into a grid cell is read one way: at the
// cell's check, in the sums and in what the dialog hands back. Each text of
// the table goes into the quantity cell of the serial and lot dialog, of the
// position and lot dialog and of a document grid, and is left by Enter or by
// the dialog's accept (a click elsewhere for the grid): either the cell, the
// total and the lists handed back hold the same number, or the field's
// message is shown and the cell keeps what it had.

#include "entorno_grillas.h"
#include "../support/mensajes_guionados.h"
#include "documents/editor_celda_dialogo.h"
#include "documents/frm_carga_lotesy_series.h"
#include "documents/frm_lotey_posicion.h"
#include "documents/grilla_texto.h"
#include "platform/vb/numero_tecleado.h"

#include <QDialog>
#include <functional>
#include <optional>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kVeinticinco = QStringLiteral("1234567890123456789012345");

// The texts that are no number in any quantity cell.
const QStringList kNoNumeros = {"1210.50", "1.210,50", "1,210.50", "1e5", "12abc", "1.5",
                                "121.05",  "(12)",     "$12",      "+12", "12-",   "1 210"};

const QString kNoEsNumero = QStringLiteral("La Cantidad Informada no es un Numero Valido");
const QString kNegativa = QStringLiteral("La Cantidad no puede ser Menor a Cero");
// Beyond what a quantity column holds (fourteen whole digits, four decimals).
const QString kExcede = QStringLiteral("La Cantidad Informada excede el maximo permitido");

// What a text leaves: the message that refuses it, or the quantity it is.
struct Esperado {
    QString mensaje;
    double cantidad = 0;
};

struct Caso {
    QString texto;
    Esperado esperado;
};

QList<Caso> ConNoNumeros(QList<Caso> casos, const QString& mensaje)
{
    for (const QString& t : kNoNumeros)
        casos << Caso{t, {mensaje, 0}};
    return casos;
}

class CantidadesTecleadas : public PruebaGrillas {
protected:
    MensajesGuionados& mensajes_ = MensajesGuionados::instancia();

    // Types the case into row 3's cell of column `col`, Enter or not, then
    // the dialog's accept. A refused text is told at Enter and again at the
    // accept, the cell keeping its 0 and the box open; a number taken makes
    // the total larger, and the accept asks whether the line takes it.
    // True when the text was refused.
    template <class Dialogo>
    bool TecleaYAcepta(Dialogo& f, long col, const Caso& c, bool conEnter)
    {
        EXPECT_TRUE(f.SeleccionaCelda(3, col));
        f.MsflexGridEdt(' ');
        f.Editor().SetText(c.texto);
        const bool rehusado = !c.esperado.mensaje.isEmpty();
        if (conEnter) {
            if (rehusado)
                mensajes_.responde(vb::vbOK);
            f.TeclaEditor(13);
        }
        mensajes_.responde(rehusado ? vb::vbOK : vb::vbYes);
        f.CmdAceptar_Click();
        if (rehusado) {
            EXPECT_EQ(mensajes_.mensajes().size(), conEnter ? 2 : 1);
            for (const auto& m : mensajes_.mensajes())
                EXPECT_EQ(m.texto, c.esperado.mensaje);
            EXPECT_EQ(f.Grilla().TextMatrix(3, col), QStringLiteral("0"));
            EXPECT_TRUE(f.Editor().Visible());
        }
        return rehusado;
    }
};

// Exits of cheese 3001 (L001: 10, L002: 5), 12 asked: the proposal is 10,
// 2 and 0 on the row without lot, where the text is typed.
TEST_F(CantidadesTecleadas, EnElDialogoDeLotesYSeriesUnaCantidadEsUnNumeroEnteroParaTodoONinguno)
{
    const QList<Caso> casos =
        ConNoNumeros({{" 12 ", {{}, 12}},
                      {"3", {{}, 3}},
                      {"1210,5", {QStringLiteral("No Puede Informase Cantidades que no Sean Enteras"), 0}},
                      {"0,5", {QStringLiteral("No Puede Informase Cantidades que no Sean Enteras"), 0}},
                      {"-0", {kNegativa, 0}},
                      {kVeinticinco, {kExcede, 0}},
                      // Fifteen whole digits: more than a quantity column holds.
                      {"100000000000000", {kExcede, 0}}},
                     kNoEsNumero);
    for (const Caso& c : casos)
        for (bool conEnter : {true, false}) {
            SCOPED_TRACE((c.texto + (conEnter ? QStringLiteral(" Enter") : QStringLiteral(" Aceptar"))).toStdString());
            mensajes_.reinicia();
            FrmCargaLotesySeries f;
            f.Cantidad = 12;
            f.EsConsultaDeSerieLote = true;
            f.EsLote = true;
            f.MostrarForm = true;
            f.Articulo = QStringLiteral("3001");
            f.Deposito = QStringLiteral("   1");
            f.CargaDatos();
            ASSERT_EQ(f.Grilla().Rows(), 4);
            ASSERT_EQ(f.Grilla().TextMatrix(3, 3), QStringLiteral("0"));
            // A larger total is taken as the line's new quantity.
            if (TecleaYAcepta(f, 3, c, conEnter)) {
                EXPECT_NE(f.result(), QDialog::Accepted);
                EXPECT_EQ(f.Cantidad, 12);
                continue;
            }
            // The cell, the total taken and the quantity list agree.
            EXPECT_EQ(vb::LeeCantidadTecleada(f.Grilla().TextMatrix(3, 3)), c.esperado.cantidad);
            EXPECT_EQ(f.result(), QDialog::Accepted);
            EXPECT_EQ(f.Cantidad, 12 + c.esperado.cantidad);
            const QStringList entradas = f.Series.split(QLatin1Char('|'), Qt::SkipEmptyParts);
            ASSERT_EQ(entradas.size(), 3);
            EXPECT_EQ(vb::LeeCantidadTecleada(entradas[2]), c.esperado.cantidad);
            double suma = 0;
            for (const QString& e : entradas)
                suma += vb::LeeCantidadTecleada(e).value_or(-1e9);
            EXPECT_EQ(suma, f.Cantidad);
        }
}

// Oil 1001 in the central deposit (P01 120, P02 100, 20 without a
// position), 150 asked: the proposal is 120, 30 and 0 on the row without a
// position, where the text is typed.
TEST_F(CantidadesTecleadas, EnElDialogoDePosicionesUnaCantidadEsUnNumeroParaTodoONinguno)
{
    const QString sinDisponible = QStringLiteral("No hay disponible para esa posicion");
    const QList<Caso> casos = ConNoNumeros({{" 12 ", {{}, 12}},
                                            {"0,5", {{}, 0.5}},
                                            {"1210,5", {sinDisponible, 0}},
                                            {"-0", {kNegativa, 0}},
                                            {kVeinticinco, {kExcede, 0}},
                                            {"100000000000000", {kExcede, 0}},
                                            {"99999999999999,99995", {kExcede, 0}}},
                                           kNoEsNumero);
    for (const Caso& c : casos)
        for (bool conEnter : {true, false}) {
            SCOPED_TRACE((c.texto + (conEnter ? QStringLiteral(" Enter") : QStringLiteral(" Aceptar"))).toStdString());
            mensajes_.reinicia();
            FrmLoteyPosicion f;
            f.Cantidad1 = 150;
            f.EsPosicion = true;
            f.IUNIDAD = QStringLiteral("UN");
            f.Articulo = QStringLiteral("1001");
            f.Deposito = QStringLiteral("   1");
            f.CargaDatos();
            ASSERT_EQ(f.Grilla().Rows(), 4);
            ASSERT_EQ(f.Grilla().TextMatrix(3, 4), QStringLiteral("0"));
            if (TecleaYAcepta(f, 4, c, conEnter)) {
                EXPECT_FALSE(f.Aceptada());
                EXPECT_EQ(f.Cantidad1, 150);
                continue;
            }
            EXPECT_EQ(vb::LeeCantidadTecleada(f.Grilla().TextMatrix(3, 4)), c.esperado.cantidad);
            EXPECT_TRUE(f.Aceptada());
            EXPECT_EQ(f.Cantidad1, 150 + c.esperado.cantidad);
            // The list handed back: position * quantity, the row without a
            // position last with an empty code.
            const QStringList entradas = f.Posiciones.split(QLatin1Char('|'), Qt::SkipEmptyParts);
            ASSERT_EQ(entradas.size(), 3);
            EXPECT_TRUE(entradas[2].startsWith(QLatin1Char('*')));
            EXPECT_EQ(vb::LeeCantidadTecleada(entradas[2].mid(1)), c.esperado.cantidad);
            double suma = 0;
            for (const QString& e : entradas)
                suma += vb::LeeCantidadTecleada(e.section(QLatin1Char('*'), 1)).value_or(-1e9);
            EXPECT_EQ(suma, f.Cantidad1);
        }
}

// The quantity cell of a document's articles grid, edited as the trip
// window edits it: the box takes its properties from the document class,
// and the window's own check takes every text.
class AnfitrionDocumento : public AnfitrionEditorCelda {
public:
    bool CampoValida(CajaEdicion&) override { return true; }
};

TEST_F(CantidadesTecleadas, EnLaCeldaDeCantidadDeUnDocumentoUnTextoEsUnNumeroONoEntra)
{
    const QString mensaje = QStringLiteral("Verifique la columna Cant., debe ser un numero");
    const QList<Caso> casos = ConNoNumeros({{" 12 ", {{}, 12}},
                                            {"1210,5", {{}, 1210.5}},
                                            {"0,5", {{}, 0.5}},
                                            {"-0", {{}, 0}},
                                            {"99999999999999,9999", {{}, 99999999999999.9999}},
                                            {"-99999999999999", {{}, -99999999999999.0}},
                                            // Beyond what the line's quantity column holds.
                                            {kVeinticinco, {kExcede, 0}},
                                            {"100000000000000", {kExcede, 0}},
                                            {"-100000000000000", {kExcede, 0}},
                                            {"99999999999999,99995", {kExcede, 0}}},
                                           mensaje);
    ClsCmnCptes cmn;
    for (const Caso& c : casos)
        for (bool conEnter : {true, false}) {
            SCOPED_TRACE((c.texto + (conEnter ? QStringLiteral(" Enter") : QStringLiteral(" clic"))).toStdString());
            mensajes_.reinicia();
            auto g = GrillaArticulosCon({{{ColArticulos::IdArticulo, QStringLiteral("1001")},
                                          {ColArticulos::Cantidad, QStringLiteral("2")}},
                                         {{ColArticulos::IdArticulo, QStringLiteral("2001")}}});
            g->SetTextMatrix(0, ColArticulos::Cantidad, QStringLiteral("Cant."));
            CajaPrueba caja(QStringLiteral("txtEdit2"));
            AnfitrionDocumento anfitrion;
            AjustesEditorCelda a;
            a.editable = [](const GrillaTexto&, long columna) { return columna == ColArticulos::Cantidad; };
            a.cantidad = [](const GrillaTexto&, long) { return false; };
            a.ultimaEditable = [](const GrillaTexto&) -> long { return 0; };
            a.columnaTrasEnter = [](const GrillaTexto&, long columna, bool) { return columna; };
            a.propiedades = [&](CajaEdicion& e, long columna) { cmn.TextPropiedades(e, columna); };
            a.moverTrasEnter = [](GrillaTexto& grilla) { grilla.SetRow(grilla.Row() + 1); };
            EditorCeldaDialogo editor(std::move(a), anfitrion);
            g->SetRow(1);
            g->SetCol(ColArticulos::Cantidad);
            editor.MsflexGridEdt(*g, caja, ' ');
            ASSERT_TRUE(caja.Visible());
            ASSERT_EQ(caja.DataField(), QStringLiteral("Cantidad"));
            caja.SetText(c.texto);
            const bool rehusado = !c.esperado.mensaje.isEmpty();
            if (rehusado)
                mensajes_.responde(vb::vbOK);
            if (conEnter)
                editor.EditKeyCode(*g, caja, EditorCeldaDialogo::kTeclaEnter, 0);
            else
                editor.Confirma(*g, caja);
            if (rehusado) {
                ASSERT_EQ(mensajes_.textos(), QStringList{c.esperado.mensaje});
                EXPECT_EQ(g->TextMatrix(1, ColArticulos::Cantidad), QStringLiteral("2"));
                EXPECT_TRUE(caja.Visible());
                EXPECT_EQ(g->Row(), 1);
                continue;
            }
            EXPECT_TRUE(mensajes_.mensajes().isEmpty());
            EXPECT_EQ(vb::LeeCantidadTecleada(g->TextMatrix(1, ColArticulos::Cantidad)), c.esperado.cantidad);
            EXPECT_FALSE(caja.Visible());
        }
}

} // namespace
