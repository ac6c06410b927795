// The list lookup window's choice: accept, cancel, tick all, the list's
// keys, quantities, the stock-shortage report and the new entry.

#include "lookup/lib_frmcons3.h"

#include "lookup/controles_consulta.h"
#include "lookup/modelo_consulta.h"

#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "data/tratamiento_errores.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/conversion.h"
#include "platform/vb/format.h"
#include "platform/vb/locale.h"
#include "platform/vb/numero_tecleado.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/lanzador.h"

#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>

namespace {

// Turns what the operator does in the list into the lookup's outputs. Key presses come in through
// eventFilter, which offers them to the window first, then to the list or the search box
// concerned; the list's keys accept, change quantities or pass typed text to a search box.
// Accepting copies the ticked rows or the selected one into the output variables and hides the
// window for the caller to read them. Quantities live as text in the cells of the column named
// here, so what the keys write there is what an accept returns.
const QString kColumnaCantidad = QStringLiteral("**Cantidad");

bool Igual(const QString& a, const QString& b)
{
    return vb::StrComp(a, b, vb::vbTextCompare) == 0;
}

// The sibling module that registers new rows of a table, and its parameter.
struct ModuloAlta {
    QString programa;
    QString parametro;
};

// Chosen by table name, trimmed and ignoring case. Customers and suppliers open the same program
// and differ only in the parameter, "1" or "0"; a table not listed goes to the general program
// with its own name as parameter.
ModuloAlta ModuloDeAlta(const QString& tablaConsulta)
{
    const QString tabla = vb::Trim(tablaConsulta);
    const auto es = [&](std::initializer_list<const char*> nombres) {
        for (const char* n : nombres)
            if (Igual(tabla, QString::fromLatin1(n)))
                return true;
        return false;
    };
    if (es({"VT_CLIENTES"}))
        return {QStringLiteral("CLIENTES"), QStringLiteral("1")};
    if (es({"VT_PROVEEDORES"}))
        return {QStringLiteral("CLIENTES"), QStringLiteral("0")};
    if (es({"V_TA_Tecnicos"}))
        return {QStringLiteral("TECNICOS"), QString()};
    if (es({"V_TA_VENDEDORES"}))
        return {QStringLiteral("VENDEDORES"), QString()};
    if (es({"V_MA_ARTICULOS", "VT_MA_ARTICULOS"}))
        return {QStringLiteral("ARTICULOS"), QString()};
    // V_TA_RUBROS, V_TA_UNIDAD and every other table: the code tables.
    return {QStringLiteral("TABLAS"), tablaConsulta};
}

} // namespace

QString Lib_FrmCons3::TextoEnColumna(long fila, const QString& columna) const
{
    const int k = IndiceColumna(columna);
    return k > 0 ? Lista->Texto(int(fila), k) : QString();
}

int Lib_FrmCons3::ColumnaCantidad() const
{
    const int k = IndiceColumna(kColumnaCantidad);
    // Column 0 means no such header; raising stops the quantity keys before they read or write a
    // cell that does not exist.
    if (k == 0)
        vb::Raise(35600, QStringLiteral("Index out of bounds"));
    return k;
}

double Lib_FrmCons3::CantidadEnCelda(long fila, int columna) const
{
    // The cell was written with the regional decimal sign (or "0.00").
    QString texto = vb::Trim(Lista->Texto(int(fila), columna));
    // The number is parsed with a point as decimal sign: where the region uses a comma, "2,50"
    // becomes "2.50" and gives 2.5.
    texto.replace(vb::locale().separadorDecimal, QLatin1Char('.'));
    return vb::Val(texto);
}

void Lib_FrmCons3::CmdAceptar_Click()
{
    errores::Rutina r([](const vb::ErrorVB& e) { return TratamientoErroresGlobal(e, {}, QStringLiteral("HScroll1_Change")); });
    r.paso([&] {
        // Collections already in place are added to, not replaced; new ones are made only where
        // there is none, so the Add calls below have a target.
        if (!Valores)
            Valores = vb::NuevaColeccion();
        if (!Cantidades)
            Cantidades = vb::NuevaColeccion();
    });
    const int cantidad = IndiceColumna(kColumnaCantidad);
    if (CheckBoxes) {
        r.paso([&] {
            // With no column asked for, the first one is returned. The name stays in CampoDevuelto
            // after the accept.
            if (CampoDevuelto.isEmpty())
                CampoDevuelto = Lista->Encabezado(1);
        });
        r.paso([&] {
            const int k = IndiceColumna(CampoDevuelto);
            for (int fila = 1; fila <= Lista->Cantidad(); ++fila) {
                if (!Lista->Marcada(fila))
                    continue;
                // Every ticked row adds one entry, an empty text when the column does not exist.
                // The quantity is added in the same pass, so entry n of Cantidades belongs to
                // entry n of Valores. The selected row plays no part here.
                Valores->Add(k > 0 ? Lista->Texto(fila, k) : QString());
                if (cantidad > 0)
                    Cantidades->Add(CantidadEnCelda(fila, cantidad));
            }
        });
        r.paso([&] { hide(); });
        return;
    }
    const long fila = FilaSeleccionada();
    if (fila == 0 && sinCoincidencias_) {
        // Nothing matches what was typed: nothing is taken, and the operator
        // mends the search or cancels.
        QComboBox* caja = CmbSearch.value(indiceComboActivo_);
        if (caja) {
            caja->setFocus();
            caja->lineEdit()->selectAll();
        }
        return;
    }
    // No row and no failed search: the window closes with ValorDevuelto untouched and nothing
    // added to the collections.
    if (fila == 0) {
        hide();
        return;
    }
    QString ultimo;
    r.paso([&] {
        if (!CmpsDevueltos)
            return;
        for (const vb::Variant& nombre : CmpsDevueltos->Items()) {
            const int k = IndiceColumna(nombre.toString());
            if (k > 0)
                ultimo = Lista->Texto(int(fila), k);
            // One entry is added per requested name, so positions in Valores match those in
            // CmpsDevueltos. A name without a column repeats the value before it: if the first
            // name gives "12" and the second is unknown, both entries are "12".
            Valores->Add(ultimo);
        }
    });
    r.paso([&] {
        // A blank or unknown CampoDevuelto falls back on the last value read for CmpsDevueltos,
        // which is empty when that list gave none.
        const int k = vb::Trim(CampoDevuelto).isEmpty() ? 0 : IndiceColumna(CampoDevuelto);
        ValorDevuelto = k > 0 ? Lista->Texto(int(fila), k) : ultimo;
    });
    r.paso([&] {
        if (cantidad > 0)
            Cantidades->Add(CantidadEnCelda(fila, cantidad));
    });
    r.paso([&] { hide(); });
}

void Lib_FrmCons3::CmdCancelar_Click()
{
    controles_consulta::Cancela(*this);
}

void Lib_FrmCons3::CmdTodos_Click()
{
    // Inverts each row's tick, so rows already ticked lose theirs; two clicks bring back the
    // starting state.
    for (int fila = 1; fila <= Lista->Cantidad(); ++fila)
        Lista->Marca(fila, !Lista->Marcada(fila));
}

void Lib_FrmCons3::CmdNuevo_Click()
{
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] {
        const ModuloAlta modulo = ModuloDeAlta(tablaConsulta_);
        QString programa = QStringLiteral("SHELL:") + modulo.programa;
        QString parametro = modulo.parametro;
        qint32 tarea = 0;
        MenuExes(programa, parametro, tarea);
    });
}

bool Lib_FrmCons3::ListView1_KeyDown(int KeyCode, int Shift, const QString& texto)
{
    errores::Rutina r([](const vb::ErrorVB& e) { return TratamientoErroresGlobal(e, {}, QStringLiteral("ListView1_KeyDown")); });
    // Must come before the typed-text test below, whose codes include the space; otherwise the
    // space would go to a search box and no row could be ticked with it.
    if (KeyCode == 32 && CheckBoxes)
        return false;  // the list ticks the row itself
    if (KeyCode == 13) {
        r.paso([&] { CmdAceptar_Click(); });
        return true;
    }
    // Called inside the guarded steps, so a quantity key pressed with no row selected ends in this
    // routine's error handler and changes no cell.
    const auto fila = [&] {
        const long f = FilaSeleccionada();
        if (f == 0)
            vb::Raise(91, QStringLiteral("Object variable or With block variable not set"));
        return f;
    };
    if (KeyCode == 45 && Shift == 1 && UsaCantidades) {
        r.paso([&] { CantidadTecleada(fila()); });
        return true;
    }
    if (KeyCode == 45 && Shift == 0 && UsaCantidades) {
        r.paso([&] { CantidadMasUno(fila(), 1); });
        return true;
    }
    if (KeyCode == 46 && Shift == 0 && UsaCantidades) {
        r.paso([&] { CantidadMasUno(fila(), -1); });
        return true;
    }
    // The ranges go by key code and take in function keys as well as letters and digits. F5 (116)
    // types no text, so from the list it only moves the focus to the box.
    if ((KeyCode >= 47 && KeyCode <= 93) || (KeyCode >= 97 && KeyCode <= 125) || KeyCode == 8 || KeyCode == 32) {
        // What the key types goes to the search box that last had the focus.
        r.paso([&] {
            QComboBox* caja = CmbSearch.at(indiceComboActivo_);
            caja->setEditText(caja->currentText() + (KeyCode == 8 ? QString(QChar(8)) : texto));
            caja->setFocus();
        });
        return true;
    }
    return false;
}

void Lib_FrmCons3::CantidadTecleada(long fila)
{
    // Looked up before the question, so a statement without a quantity column raises before the
    // operator is asked anything.
    const int k = ColumnaCantidad();
    const QString respuesta = vb::InputBox(QStringLiteral("Ingrese la Cantidad del Articulo..."),
                                           QStringLiteral("Carga de Datos"), Lista->Texto(int(fila), k));
    // An empty, zero or unreadable answer is written as zero, as the other
    // quantity keys do; the answer is read as every typed quantity is, so
    // "1.5" is unreadable, never 15.
    const double cantidad = vb::LeeCantidadTecleada(respuesta).value_or(0);
    Lista->PonTexto(int(fila), k,
                    cantidad != 0 ? vb::Format(vb::Variant(cantidad), QStringLiteral("########0.00"))
                                  : QStringLiteral("0.00"));
    // The row is ticked whatever was answered, zero included.
    Lista->Marca(int(fila), true);
}

void Lib_FrmCons3::CantidadMasUno(long fila, double cambio)
{
    const int k = ColumnaCantidad();
    // From "0.00", adding one writes 1 and ticks the row. From 3, taking one away leaves 2 and the
    // tick as it was. From 1 it reaches 0, which unticks the row and writes "0.00"; a result below
    // zero is also written as zero.
    const double nueva = CantidadEnCelda(fila, k) + cambio;
    Lista->PonTexto(int(fila), k, vb::Format(vb::Variant(nueva), QStringLiteral("########0.0")));
    if (cambio > 0) {
        Lista->Marca(int(fila), true);
    } else if (nueva <= 0) {
        Lista->Marca(int(fila), false);
        Lista->PonTexto(int(fila), k, QStringLiteral("0.00"));
    }
}

bool Lib_FrmCons3::Form_KeyDown(int KeyCode, int)
{
    // F12 (123) counts only in an article lookup with a row selected; otherwise false lets the key
    // go on to the control that has the focus.
    if (KeyCode != 123 || !esConsultaArticulos_ || FilaSeleccionada() == 0)
        return false;
    InformaFaltante();
    return true;
}

void Lib_FrmCons3::InformaFaltante()
{
    const long fila = FilaSeleccionada();
    const QString codigo = TextoEnColumna(fila, QStringLiteral("idarticulo"));
    const QString descripcion = TextoEnColumna(fila, QStringLiteral("Descripcion"));
    if (vb::MsgBox(QStringLiteral("Desea informar el articulo ") + vb::Trim(codigo) + QLatin1Char(' ') + vb::Trim(descripcion)
                       + QStringLiteral("\r\ncomo un faltante de stock?"),
                   vb::vbQuestion + vb::vbYesNo, QStringLiteral("Atención!"))
        != vb::vbYes)
        return;
    // The shortage is recorded under the logged-in user, or under the connection's user when
    // nobody is logged in.
    const QString usuario = gUsuarioLogeado.isEmpty() ? gDB->gUsuario : gUsuarioLogeado;
    // Values go in as literals; the time in the form every server reads alike.
    QString sentencia = QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora,IdArticulo,Descripcion,Usuario) values('")
                        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd HH:mm:ss")) + QStringLiteral("',")
                        + gDB->SQLValue(gFunciones->TextoSQL(codigo, 25)).toString() + QLatin1Char(',')
                        + gDB->SQLValue(vb::Variant(vb::Trim(descripcion))).toString() + QLatin1Char(',')
                        + gDB->SQLValue(vb::Variant(usuario)).toString() + QLatin1Char(')');
    gDB->EjecutaConsultaSQL(sentencia);
}

void Lib_FrmCons3::keyPressEvent(QKeyEvent* event)
{
    int shift = 0;
    const int codigo = CodigoTeclaVB(event, &shift);
    // Takes the keys that reach the dialog itself. Those it does not use go to QDialog, whose
    // handling of Esc ends in reject() below.
    if (Form_KeyDown(codigo, shift)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool Lib_FrmCons3::eventFilter(QObject* objeto, QEvent* event)
{
    // Gives the box's position in CmbSearch, or -1 when the event belongs to another object, which
    // the cases below then leave alone.
    const auto indiceCaja = [&]() -> int {
        for (int i = 0; i < CmbSearch.size(); ++i)
            if (CmbSearch.at(i) == objeto)
                return i;
        return -1;
    };
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* tecla = static_cast<QKeyEvent*>(event);
        int shift = 0;
        const int codigo = CodigoTeclaVB(tecla, &shift);
        // The window sees every key before its controls.
        if (Form_KeyDown(codigo, shift))
            return true;
        // The list's answer is final: true stops the key here, false lets the view act on it, as
        // with the arrows or the space that ticks a row.
        if (objeto == ListView1)
            return ListView1_KeyDown(codigo, shift, tecla->text());
        const int i = indiceCaja();
        if (i < 0)
            break;
        if (controles_consulta::TeclaDeCaja(*this, i, codigo, shift))
            return true;
        break;
    }
    case QEvent::FocusIn: {
        const int i = indiceCaja();
        // Records the box as the active one, which later receives text typed over the list and the
        // focus when an accept finds no match. The event still goes on, so the control handles its
        // focus as usual.
        if (i >= 0)
            CmbSearch_GotFocus(i);
        break;
    }
    case QEvent::FocusOut: {
        const int i = indiceCaja();
        if (i >= 0)
            CmbSearch_LostFocus(i);
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(objeto, event);
}

void Lib_FrmCons3::reject()
{
    // Takes the Cancel button's path and does not call QDialog's own reject, so every way of
    // leaving without a choice ends alike.
    CmdCancelar_Click();
}
