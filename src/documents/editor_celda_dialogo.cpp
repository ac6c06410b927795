#include "documents/editor_celda_dialogo.h"

#include "data/db_dll.h"
#include "documents/cantidad_maxima.h"
#include "documents/clscmncptes.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/error.h"
#include "platform/vb/numero_tecleado.h"

namespace {

constexpr long kLargoTexto = 25;

// The quantity cells of a line: the quantity and its equivalent in another unit.
bool EsCantidad(const QString& dataField)
{
    return dataField.compare(QLatin1String("Cantidad"), Qt::CaseInsensitive) == 0
        || dataField.compare(QLatin1String("CantidadEquiv"), Qt::CaseInsensitive) == 0;
}

// A move to a fixed column or one past the last: the grid's own refusal.
void MueveColumna(GrillaTexto& grilla, long columna)
{
    if (columna < grilla.FixedCols() || columna >= grilla.Cols())
        vb::Raise(EditorCeldaDialogo::kColumnaNoValida);
    grilla.SetCol(columna);
}

} // namespace

EditorCeldaDialogo::EditorCeldaDialogo(AjustesEditorCelda ajustes, AnfitrionEditorCelda& anfitrion)
    : ajustes_(std::move(ajustes)), anfitrion_(anfitrion)
{
}

void EditorCeldaDialogo::Text_Propiedades(const GrillaTexto& grilla, CajaEdicion& editor, long columna) const
{
    if (ajustes_.propiedades) {
        ajustes_.propiedades(editor, columna);
        return;
    }
    const bool cantidad = ajustes_.cantidad(grilla, columna);
    editor.SetDataField(cantidad ? QStringLiteral("Cantidad") : QString());
    editor.SetMaxLength(cantidad ? 0 : kLargoTexto);
    editor.SetTag(QString());
}

long EditorCeldaDialogo::UltimaEditable(const GrillaTexto& grilla) const
{
    if (grilla.Name().trimmed().compare(QLatin1String("msflexgrid1"), Qt::CaseInsensitive) != 0)
        return 0;
    return ajustes_.ultimaEditable(grilla);
}

void EditorCeldaDialogo::MsflexGridEdt(GrillaTexto& grilla, CajaEdicion& editor, int KeyAscii, int* cursor)
{
    const long columna = grilla.Col();
    Text_Propiedades(grilla, editor, columna);
    if (!ajustes_.editable(grilla, columna) || grilla.Row() < grilla.FixedRows())
        return;
    if (ajustes_.celdaDePaso && ajustes_.celdaDePaso(grilla, columna))
        return;
    int caret = 0;
    if (KeyAscii >= 0 && KeyAscii <= 32) {
        editor.SetText(grilla.TextMatrix(grilla.Row(), columna));
        caret = int(editor.Text().size());
    } else {
        editor.SetText(QString(QChar(KeyAscii)));
        caret = 1;
    }
    if (cursor)
        *cursor = caret;
    editor.SetVisible(true);
    anfitrion_.ColocaEditor();
    anfitrion_.MuestraCeldaActual();
}

bool EditorCeldaDialogo::TeclaEditor(GrillaTexto& grilla, CajaEdicion& editor, int KeyCode)
{
    switch (KeyCode) {
    case kTeclaEnter:
        if (!anfitrion_.CampoValida(editor) || !NumeroAceptado(grilla, editor))
            return true;
        Escribe(grilla, editor);
        EditKeyCode(grilla, editor, KeyCode, 0);
        return true;
    case kTeclaArriba:
    case kTeclaAbajo:
        // The row changes: what the box holds must pass like any other leave.
        if (!Confirma(grilla, editor))
            return true;
        EditKeyCode(grilla, editor, KeyCode, 0);
        return true;
    case kTeclaEsc:
        EditKeyCode(grilla, editor, KeyCode, 0);
        return true;
    default:
        return false;
    }
}

bool EditorCeldaDialogo::NumeroAceptado(const GrillaTexto& grilla, CajaEdicion& editor) const
{
    const QString texto = editor.Text();
    if (!editor.Visible() || !ClsCmnCptes::CampoNumerico(editor.DataField()) || texto.trimmed().isEmpty())
        return true;
    const std::optional<vb::Decimal> numero = vb::LeeNumeroTecleado(texto);
    QString mensaje;
    if (!numero) {
        const QString columna =
            grilla.Row() >= 0 && grilla.Col() >= 0 ? grilla.TextMatrix(0, grilla.Col()).trimmed() : QString();
        mensaje = QStringLiteral("Verifique la columna ") + columna + QStringLiteral(", debe ser un numero");
    } else if (EsCantidad(editor.DataField()) && !cantidad_maxima::CabeEnColumna(*numero)) {
        mensaje = cantidad_maxima::MensajeExcedida();
    } else {
        return true;
    }
    vb::MsgBox(mensaje, vb::vbCritical, QStringLiteral("Aviso al Operador"));
    return false;
}

void EditorCeldaDialogo::Escribe(GrillaTexto& grilla, CajaEdicion& editor)
{
    if (!editor.Visible())
        return;
    grilla.SetTextMatrix(grilla.Row(), grilla.Col(), editor.Text());
    editor.SetVisible(false);
}

bool EditorCeldaDialogo::Confirma(GrillaTexto& grilla, CajaEdicion& editor)
{
    if (!editor.Visible())
        return true;
    if (!anfitrion_.CampoValida(editor) || !NumeroAceptado(grilla, editor))
        return false;
    Escribe(grilla, editor);
    return true;
}

void EditorCeldaDialogo::EditKeyCode(GrillaTexto& grilla, CajaEdicion& editor, int KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    errores::Rutina r([this](const vb::ErrorVB& e) -> int {
        if (ajustes_.erroresPasados.contains(e.Number))
            return 5;
        return gDB->TratamientoErrores(e, std::nullopt, QStringLiteral("EditKeyCode"));
    });
    const long ultimaFila = grilla.Rows() - 1;
    switch (KeyCode) {
    case kTeclaEnter: {
        // A host that checks the box itself before this move still gets the
        // number cells read the one way.
        if (!NumeroAceptado(grilla, editor))
            return;
        r.paso([&] { anfitrion_.FocoGrilla(); });
        r.paso([&] { Escribe(grilla, editor); });
        if (ajustes_.moverTrasEnter) {
            r.paso([&] { ajustes_.moverTrasEnter(grilla); });
            break;
        }
        const long ultima = UltimaEditable(grilla);
        if (grilla.Col() == ultima) {
            bool bajo = false;
            r.paso([&] {
                if (grilla.Row() < ultimaFila) {
                    grilla.SetRow(grilla.Row() + 1);
                    bajo = true;
                } else if (ajustes_.ultimaFilaVaAlBotonAceptar) {
                    anfitrion_.FocoAceptar();
                } else {
                    MueveColumna(grilla, 1);
                }
            });
            r.paso([&] { MueveColumna(grilla, ajustes_.columnaTrasEnter(grilla, grilla.Col(), bajo)); });
        } else {
            r.paso([&] { MueveColumna(grilla, ajustes_.columnaTrasEnter(grilla, grilla.Col(), false)); });
        }
        break;
    }
    case kTeclaEsc:
        r.paso([&] { editor.SetVisible(false); });
        r.paso([&] { anfitrion_.FocoGrilla(); });
        break;
    case kTeclaArriba:
        r.paso([&] { anfitrion_.FocoGrilla(); });
        r.paso([&] {
            if (grilla.Row() > grilla.FixedRows())
                grilla.SetRow(grilla.Row() - 1);
        });
        break;
    case kTeclaAbajo:
        // The row moves down and the column stays: the leading columns are fixed.
        r.paso([&] { anfitrion_.FocoGrilla(); });
        r.paso([&] {
            if (grilla.Row() < ultimaFila) {
                grilla.SetRow(grilla.Row() + 1);
                if (ajustes_.abajoAColumnaCero)
                    grilla.SetCol(0);
            }
        });
        break;
    default:
        break;
    }
    r.paso([&] { anfitrion_.MuestraCeldaActual(); });
}
