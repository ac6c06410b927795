// The dialogs' floating cell editor without a window: how it opens, where
// Enter moves the current cell, and which grid errors pass in silence.

#include "entorno_grillas.h"
#include "../support/mensajes_guionados.h"
#include "documents/editor_celda_dialogo.h"
#include "documents/grilla_texto.h"
#include "platform/vb/error.h"

// Lives at global scope beside QString itself, so GoogleTest finds it by argument-dependent lookup
// and a failed comparison prints quoted text.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A host that accepts every text and whose grid focus may fail.
class AnfitrionPrueba : public AnfitrionEditorCelda {
public:
    // Zero lets FocoGrilla return normally; any other value is raised there as the VB error
    // number.
    long errorFoco = 0;
    // Counts the calls to CampoValida, which lets a test tell a key that validates from one that
    // does not.
    int validaciones = 0;
    bool CampoValida(CajaEdicion&) override
    {
        ++validaciones;
        return true;
    }
    void FocoGrilla() override
    {
        if (errorFoco)
            vb::Raise(errorFoco);
    }
};

// The entries grid of the serial dialog: a hidden fixed column and the data column.
AjustesEditorCelda AjustesEntradas()
{
    // The values are positional and must keep the order of the struct's fields. With one fixed
    // column the first lambda refuses column 0 and accepts column 1, the fourth hands the column
    // back unchanged, and the inner list names the two errors that pass without a message.
    return AjustesEditorCelda{
        [](const GrillaTexto& g, long c) { return c >= g.FixedCols(); },
        [](const GrillaTexto&, long) { return false; },
        [](const GrillaTexto&) -> long { return 1; },
        [](const GrillaTexto&, long c, bool) { return c; },
        false,
        {EditorCeldaDialogo::kLlamadaNoValida, EditorCeldaDialogo::kColumnaNoValida}, {}, {}, false};
}

class EditorCelda : public PruebaGrillas {
protected:
    void SetUp() override
    {
        PruebaGrillas::SetUp();
        grilla_.SetFixedCols(1);
        grilla_.SetTextMatrix(1, 1, QStringLiteral("S10"));
        grilla_.SetRow(1);
        grilla_.SetCol(1);
        // CajaPrueba starts out visible, so without this the checks that the editor stayed closed
        // would fail.
        caja_.SetVisible(false);
    }
    // Four rows and two columns: row 0 is the header, rows 1 to 3 take entries, and column 0
    // becomes the fixed one in SetUp.
    GrillaTexto grilla_{QStringLiteral("MSFlexGrid1"), 4, 2};
    CajaPrueba caja_{QStringLiteral("TxtEdit")};
    AnfitrionPrueba anfitrion_;
    // Declared after anfitrion_ because members are built in declaration order and destroyed in
    // reverse, so the host exists for the editor's whole life.
    EditorCeldaDialogo editor_{AjustesEntradas(), anfitrion_};
};

TEST_F(EditorCelda, UnaTeclaDeControlAbreConElTextoYOtraConElCaracterSolo)
{
    // Starts at a value no caret can have, so the later checks prove that opening the editor wrote
    // it.
    int cursor = -1;
    // A space opens the box on the existing text with the caret behind it: "S10" has three
    // characters, hence 3.
    editor_.MsflexGridEdt(grilla_, caja_, ' ', &cursor);
    EXPECT_EQ(caja_.Text(), QStringLiteral("S10"));
    EXPECT_EQ(cursor, 3);
    // The box began with the data field "sin tocar" and length 99, so an empty field and 25 show
    // that opening set both.
    EXPECT_EQ(caja_.DataField(), QString());
    EXPECT_EQ(caja_.MaxLength(), 25);
    // A printable key replaces the text instead of extending it, which leaves one character and
    // the caret at 1.
    editor_.MsflexGridEdt(grilla_, caja_, 'x', &cursor);
    EXPECT_EQ(caja_.Text(), QStringLiteral("x"));
    EXPECT_EQ(cursor, 1);
}

TEST_F(EditorCelda, EscNoEscribeYEnterEscribeYBajaHastaLaUltimaFila)
{
    editor_.MsflexGridEdt(grilla_, caja_, 'Z');
    editor_.TeclaEditor(grilla_, caja_, EditorCeldaDialogo::kTeclaEsc);
    EXPECT_EQ(grilla_.TextMatrix(1, 1), QStringLiteral("S10"));
    EXPECT_FALSE(caja_.Visible());
    // The loop never sets the row itself and relies on Enter moving it: the passes write rows 1, 2
    // and 3, and the third finds no row below.
    for (long fila = 1; fila <= 3; ++fila) {
        editor_.MsflexGridEdt(grilla_, caja_, 'A');
        editor_.TeclaEditor(grilla_, caja_, EditorCeldaDialogo::kTeclaEnter);
    }
    EXPECT_EQ(grilla_.TextMatrix(3, 1), QStringLiteral("A"));
    EXPECT_EQ(grilla_.Row(), 3);  // the last row keeps the current cell
    EXPECT_EQ(grilla_.Col(), 1);
    // Three Enters and one Esc give 3, not 4, so Esc closes without asking the host.
    EXPECT_EQ(anfitrion_.validaciones, 3);
}

TEST_F(EditorCelda, ElEditorNoAbreSobreLaColumnaFija)
{
    grilla_.SetCol(0);
    editor_.MsflexGridEdt(grilla_, caja_, 'A');
    EXPECT_FALSE(caja_.Visible());
}

TEST(EditorCeldaDePaso, UnaCeldaDePasoMueveElCursorYNoAbre)
{
    // A plain TEST, without the fixture: it needs no database, and it must change the settings
    // before an editor is built from them.
    AjustesEditorCelda ajustes = AjustesEntradas();
    // A true result means the cell was stepped over and the cursor already moved. Row 1 holds
    // "PASO", so the first key only moves to row 2; that row's column 0 is empty, so the second
    // key gets false and opens the box.
    ajustes.celdaDePaso = [](GrillaTexto& g, long c) {
        if (g.TextMatrix(g.Row(), 0) != QLatin1String("PASO") || c != 1)
            return false;
        g.SetRow(g.Row() + 1);
        return true;
    };
    AnfitrionPrueba anfitrion;
    EditorCeldaDialogo editor(ajustes, anfitrion);
    GrillaTexto grilla(QStringLiteral("MSFlexGrid1"), 4, 2);
    grilla.SetFixedCols(1);
    grilla.SetTextMatrix(1, 0, QStringLiteral("PASO"));
    grilla.SetRow(1);
    grilla.SetCol(1);
    CajaPrueba caja(QStringLiteral("TxtEdit"));
    caja.SetVisible(false);
    editor.MsflexGridEdt(grilla, caja, 'A');
    EXPECT_FALSE(caja.Visible());
    EXPECT_EQ(grilla.Row(), 2);
    editor.MsflexGridEdt(grilla, caja, 'A');
    EXPECT_TRUE(caja.Visible());
    EXPECT_EQ(caja.Text(), QStringLiteral("A"));
}

// One error number and how many messages it should produce; nombre becomes part of the test's
// name, so it must be unique and limited to letters, digits and underscores.
struct CasoError {
    const char* nombre;
    long numero;
    int mensajes;
};
void PrintTo(const CasoError& c, std::ostream* os) { *os << c.nombre; }

// Reuses the grid, box and host of EditorCelda and adds GetParam for the error under test.
class ErroresDeGrilla : public EditorCelda, public ::testing::WithParamInterface<CasoError> {};

TEST_P(ErroresDeGrilla, SoloLosDeLaTablaPasanSinMensaje)
{
    auto& guion = MensajesGuionados::instancia();
    anfitrion_.errorFoco = GetParam().numero;
    // The expected count and the Ignore answer must be scripted before the key is sent, since the
    // message would appear during that call.
    guion.esperaMensajes(GetParam().mensajes, vb::vbIgnore);
    // The down key starts on row 1 and meets the failing focus call on the way; the row must still
    // end at 2.
    editor_.EditKeyCode(grilla_, caja_, EditorCeldaDialogo::kTeclaAbajo, 0);
    ASSERT_EQ(guion.mensajes().size(), GetParam().mensajes);
    for (const auto& visto : guion.mensajes())
        EXPECT_TRUE(visto.titulo.contains(QStringLiteral("EditKeyCode")) ||
                    visto.texto.contains(QStringLiteral("EditKeyCode")));
    EXPECT_EQ(grilla_.Row(), 2);  // the next step ran
}

// Errors 5 and 30010 expect no message, while 13 is absent from the list in AjustesEntradas and
// expects one.
INSTANTIATE_TEST_SUITE_P(Numeros, ErroresDeGrilla,
                         ::testing::Values(CasoError{"llamada_no_valida", 5, 0},
                                           CasoError{"columna_no_valida", 30010, 0},
                                           CasoError{"otro_error", 13, 1}),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

} // namespace
