// The cell editor of the load guide's document grids: which cells open the
// box, what it holds, and what Enter, Esc, Delete do to the grid.

#include "prueba_ventana.h"

#include "documents/vista_grilla.h"

#include <QLineEdit>

namespace {

// What a case can do to the editor. Enter and Esc go to the edit box, the other two to the grid.
enum class Accion { Tecla, Enter, Esc, Suprimir };

// The key code matters only for Tecla; the default lets the other steps be written with the action
// alone.
struct Paso {
    Accion accion;
    int tecla = 0;
};

// One row of the table below. The cases fill it by position, so a field added or moved here shifts
// the values in each of them.
struct CasoEditor {
    const char* nombre;
    int grilla;                // 1 tasks, 2 articles, 3 other concepts
    QList<QStringList> filas;  // data rows, from column 0
    // Rows count from 1 because row 0 is the heading; columns count from 0.
    long fila, columna;        // the current cell
    QList<Paso> pasos;
    bool cajaVisible;
    // Compared only when the box is expected to be visible, so the cases with a closed box leave
    // it empty.
    QString cajaTexto;
    // The row count includes the heading, so a grid with a single data row ends at 2.
    long filasFinal, filaFinal, columnaFinal;
    QList<QStringList> filasEsperadas;  // data rows after, from column 0 (as many columns as given)
};

class EditorGrillas : public PruebaVentana, public ::testing::WithParamInterface<CasoEditor> {};

TEST_P(EditorGrillas, AbreEditaYMueve)
{
    const CasoEditor& c = GetParam();
    frmReparto& v = Carga();
    VistaGrilla* vista = c.grilla == 1 ? v.MSFlexGrid1 : c.grilla == 2 ? v.MSFlexGrid2 : v.MSFlexGrid3;
    QLineEdit* caja = c.grilla == 1 ? v.TxtEdit : c.grilla == 2 ? v.txtEdit2 : v.txtEdit3;
    GrillaTexto& g = vista->grilla();
    // The size is set before any cell is written, and wide enough for the columns the cases use,
    // such as 17 in the articles grid.
    g.SetCols(c.grilla == 1 ? 24 : c.grilla == 2 ? 120 : 7);
    g.SetRows(long(c.filas.size()) + 1);
    for (int f = 0; f < c.filas.size(); ++f)
        for (int col = 0; col < c.filas[f].size(); ++col)
            g.SetTextMatrix(f + 1, col, c.filas[f][col]);
    // The current cell is placed after the filling, just before the steps that act on it.
    g.SetRow(c.fila);
    g.SetCol(c.columna);

    for (const Paso& p : c.pasos) {
        switch (p.accion) {
        case Accion::Tecla: {
            int tecla = p.tecla;
            v.MsflexGridEdt(vista, caja, tecla);
            break;
        }
        case Accion::Enter:
            // The box is named by an index from 0, while the cases number the grids from 1.
            v.Caja_KeyDown(c.grilla - 1, 13);
            break;
        case Accion::Esc:
            v.Caja_KeyDown(c.grilla - 1, 27);
            break;
        case Accion::Suprimir:
            v.MsflexKey(vista, 46);
            break;
        }
    }

    // isVisible would be false for any box while the window itself is not shown. isVisibleTo asks
    // whether the box would show along with the window.
    EXPECT_EQ(caja->isVisibleTo(&v), c.cajaVisible);
    if (c.cajaVisible) {
        EXPECT_EQ(caja->text(), c.cajaTexto);
        // The cursor must stand after the text, so that the next key typed is added to it instead
        // of going in front.
        EXPECT_EQ(caja->cursorPosition(), int(c.cajaTexto.size()));
    }
    EXPECT_EQ(g.Rows(), c.filasFinal);
    EXPECT_EQ(g.Row(), c.filaFinal);
    EXPECT_EQ(g.Col(), c.columnaFinal);
    // Only the cells a case gives are compared; an empty list leaves the contents unchecked.
    for (int f = 0; f < c.filasEsperadas.size(); ++f)
        for (int col = 0; col < c.filasEsperadas[f].size(); ++col)
            EXPECT_EQ(g.TextMatrix(f + 1, col).toStdString(), c.filasEsperadas[f][col].toStdString()) << f << "," << col;
}

const QStringList kConcepto1{"FLETE", "100", "121"};
const QStringList kConcepto2{"SEGURO", "50", "60"};

// The lambda turns each case's name into the test's name, so the names must be unique. In the two
// quantity cases Enter in column 8 goes to column 17 when the amount there is empty; with 250 in
// it, it goes to row 2, column 0. Delete removes a row only when another data row remains (3 rows
// become 2); the last one is just blanked.
INSTANTIATE_TEST_SUITE_P(
    Casos, EditorGrillas,
    ::testing::Values(
        CasoEditor{"una_letra_abre_la_caja_con_ella", 3, {kConcepto1}, 1, 0, {{Accion::Tecla, 'e'}}, true, "e", 2, 1, 0,
                   {kConcepto1}},
        CasoEditor{"el_espacio_abre_con_el_texto_de_la_celda", 3, {kConcepto1}, 1, 0, {{Accion::Tecla, 32}}, true,
                   "FLETE", 2, 1, 0, {kConcepto1}},
        CasoEditor{"la_columna_3_de_articulos_no_abre", 2, {{"1001"}}, 1, 3, {{Accion::Tecla, '5'}}, false, "", 2, 1, 3,
                   {{"1001"}}},
        CasoEditor{"la_cantidad_de_articulos_abre", 2, {{"1001"}}, 1, 8, {{Accion::Tecla, '5'}}, true, "5", 2, 1, 8,
                   {{"1001"}}},
        CasoEditor{"esc_deja_la_celda_como_estaba", 3, {kConcepto1}, 1, 0, {{Accion::Tecla, 'x'}, {Accion::Esc}}, false,
                   "", 2, 1, 0, {kConcepto1}},
        CasoEditor{"enter_escribe_y_pasa_a_la_columna_1", 3, {kConcepto1}, 1, 0, {{Accion::Tecla, 'x'}, {Accion::Enter}},
                   false, "", 2, 1, 1, {{"x", "100", "121"}}},
        CasoEditor{"enter_en_la_ultima_fila_no_agrega_filas", 3, {kConcepto1}, 1, 1,
                   {{Accion::Tecla, '9'}, {Accion::Enter}}, false, "", 2, 1, 1, {{"FLETE", "9", "121"}}},
        CasoEditor{"enter_en_cantidad_sin_importe_va_al_importe", 2, {{"1001"}, {"1002"}}, 1, 8,
                   {{Accion::Tecla, '3'}, {Accion::Enter}}, false, "", 3, 1, 17, {}},
        CasoEditor{"enter_en_cantidad_con_importe_baja_una_fila", 2,
                   {{"1001", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "250"}, {"1002"}}, 1, 8,
                   {{Accion::Tecla, '3'}, {Accion::Enter}}, false, "", 3, 2, 0, {}},
        CasoEditor{"suprimir_con_una_fila_la_vacia", 3, {kConcepto1}, 1, 1, {{Accion::Suprimir}}, false, "", 2, 1, 1,
                   {{"", "", ""}}},
        CasoEditor{"suprimir_con_dos_filas_quita_la_actual", 3, {kConcepto1, kConcepto2}, 1, 1, {{Accion::Suprimir}},
                   false, "", 2, 1, 1, {kConcepto2}}),
    [](const ::testing::TestParamInfo<CasoEditor>& caso) { return std::string(caso.param.nombre); });

} // namespace
