// The list lookup window's search: search as the operator types, the F5
// re-query, the new search and ordering by a column.

#include "lookup/lib_frmcons3.h"

#include "lookup/controles_consulta.h"
#include "lookup/modelo_consulta.h"

#include "platform/errors/rutina.h"
#include "platform/sql/busqueda_en_columnas.h"
#include "platform/sql/texto_propio.h"
#include "platform/ui/mensajes.h"
#include "data/db_dll.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>

namespace {

bool Contiene(const QString& texto, const QString& buscado)
{
    return vb::InStr(1, texto, buscado, vb::vbTextCompare) > 0;
}

// A search box's back colour (VB colour number).
void PonFondo(QComboBox* caja, qint32 color)
{
    QPalette p = caja->palette();
    p.setColor(QPalette::Base, ColorVB(color));
    caja->setPalette(p);
    caja->lineEdit()->setPalette(p);
}

} // namespace

int Lib_FrmCons3::IndiceColumna(const QString& Columna) const
{
    const QString buscada = vb::Trim(Columna);
    for (int k = 1; k <= Lista->CantidadColumnas(); ++k)
        if (vb::StrComp(vb::Trim(Lista->Encabezado(k)), buscada, vb::vbTextCompare) == 0)
            return k;
    return 0;
}

long Lib_FrmCons3::Busqueda(long Clave, const QString& QueValor)
{
    const QString valor = vb::Trim(QueValor);
    const int columna = Clave <= 0 ? 1 : int(Clave) + 1;
    const qsizetype largo = valor.size();
    for (int fila = 1; fila <= Lista->Cantidad(); ++fila) {
        const QString texto = vb::Trim(Lista->Texto(fila, columna)).left(largo);
        if (texto.compare(valor, Qt::CaseInsensitive) == 0)
            return fila;
    }
    return 0;
}

void Lib_FrmCons3::CmbSearch_Change(int Index)
{
    errores::Rutina r = errores::Rutina::silenciosa();
    QString valor;
    long fila = 0;
    r.paso([&] { valor = vb::Trim(CmbSearch.at(Index)->currentText()); });
    r.paso([&] { fila = Busqueda(Index, valor); });
    r.paso([&] {
        // A text that matches no row leaves no row to take: the row found
        // for an earlier text is not what the operator is looking for now.
        SeleccionaFila(fila);
        MuestraCoincidencia(fila != 0);
    });
}

void Lib_FrmCons3::MuestraCoincidencia(bool hay)
{
    sinCoincidencias_ = !hay;
    Label1->setText(hay ? QStringLiteral("CONSULTA") : QStringLiteral("NINGUNA FILA COINCIDE"));
}

void Lib_FrmCons3::CmbSearch_GotFocus(int Index)
{
    indiceComboActivo_ = Index;
    if (Index >= 0 && Index < CmbSearch.size())
        PonFondo(CmbSearch.at(Index), 0xFFFF00);
}

void Lib_FrmCons3::CmbSearch_LostFocus(int Index)
{
    if (Index >= 0 && Index < CmbSearch.size())
        PonFondo(CmbSearch.at(Index), 0xFFFFFF);
}

void Lib_FrmCons3::CmbSearch_KeyDown(int Index, int KeyCode, int)
{
    if (controles_consulta::VaALaLista(KeyCode)) {
        ListView1->setFocus();
        return;
    }
    if (KeyCode != 116)
        return;
    QComboBox* caja = CmbSearch.value(Index);
    if (!caja)
        return;
    errores::Rutina r = errores::Rutina::silenciosa();
    // The search this F5 narrows: the one the list shows, else a new one
    // from the program's own statement. Nothing of it changes until the
    // database has taken the narrowed statement.
    QString inicio = sqlInicioBusqueda_;
    QList<sqlsrv::BusquedaEnColumna> busquedas = condicionesBusqueda_;
    if (busquedas.isEmpty() || sql != sqlBuscada_) {
        busquedas.clear();
        inicio = sql;
    }
    const QString campo = caja->property("DataField").toString();
    const QString noAdmite = QStringLiteral("La columna ") + campo
                             + QStringLiteral(" no admite la busqueda con F5 en esta consulta. La lista queda como estaba.");
    if (!caja->property("BuscableConF5").toBool()) {
        vb::MsgBox(noAdmite, vb::vbInformation, QStringLiteral("Aviso al operador"));
        return;
    }
    QString prueba;
    QString sinBlancos;
    r.paso([&] {
        // The typed text is a value inside the pattern's literal.
        if (CfgUsaConsultaLIKE) {
            const QString patron = QString(gFunciones->TextoSQL(caja->currentText())).replace(QLatin1Char(' '), QLatin1Char('%'));
            prueba = QStringLiteral("like '%") + patron + QStringLiteral("%' ");
        } else {
            caja->setEditText(gFunciones->Reemplaza(caja->currentText(), QStringLiteral("*"), QStringLiteral("%")));
            const QString tecleado = caja->currentText();
            prueba = QStringLiteral("like '") + gFunciones->TextoSQL(tecleado) + QStringLiteral("%' ");
            // The list shows a code without the blanks it is stored with
            // ("   1" as 1), and search as the operator types finds it so:
            // the column's text without its leading blanks begins with the
            // typed text without its own.
            if (caja->property("DeTexto").toBool()) {
                qsizetype k = 0;
                while (k < tecleado.size() && tecleado.at(k) == QLatin1Char(' '))
                    ++k;
                sinBlancos = QStringLiteral("like '") + gFunciones->TextoSQL(tecleado.mid(k)) + QStringLiteral("%' ");
            }
        }
    });
    if (!r.activa())
        return;
    busquedas.append(sqlsrv::BusquedaEnColumna{campo, prueba, sinBlancos});
    const QString nueva = sqlsrv::ConBusquedas(inicio, busquedas);
    if (nueva.isEmpty()) {
        vb::MsgBox(noAdmite, vb::vbInformation, QStringLiteral("Aviso al operador"));
        return;
    }
    // The list is loaded again only from a statement the database takes (the
    // load appends its blank); a refused one is told once and changes nothing.
    QString abierta = nueva + QLatin1Char(' ');
    ado::Recordset rs;
    vb::ErrorVB rechazo;
    DB_Dll& db = UsarUDBC ? *gDBConsultas : *gDB;
    if (!db.AbrirRecordsetSinAviso(abierta, rs, rechazo)) {
        vb::MsgBox(QStringLiteral("No se pudo buscar en la columna ") + campo
                       + QStringLiteral(": la base de datos no acepto la busqueda. La lista queda como estaba."),
                   vb::vbInformation, QStringLiteral("Aviso al operador"));
        return;
    }
    sqlInicioBusqueda_ = inicio;
    condicionesBusqueda_ = busquedas;
    sql = nueva;
    consultaAbierta_ = rs;
    sqlAbierta_ = abierta;
    hayConsultaAbierta_ = true;
    r.paso([&] { caja->setEditText(QString()); });
    r.paso([&] { sqlBase_ = sql; });
    r.paso([&] { Form_Load(); });
    hayConsultaAbierta_ = false;
    consultaAbierta_ = ado::Recordset();
    // No row has the text asked for: Accept would end the lookup with
    // nothing, which the caller writes over its field.
    r.paso([&] {
        if (Lista->Cantidad() == 0)
            MuestraCoincidencia(false);
    });
    sqlBuscada_ = sql;
}

void Lib_FrmCons3::CmdNueva_Click()
{
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] { sql = sqlOriginal_; });
    r.paso([&] { Form_Load(); });
    r.paso([&] { CmbSearch.at(0)->setFocus(); });
}

void Lib_FrmCons3::ListView1_ColumnClick(int columna)
{
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] {
        // A new list stands A to Z, so the first click sorts Z to A.
        const Qt::SortOrder sentido =
            Lista->SortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        Lista->setOrden(true, columna - 1, sentido);
        ListView1->header()->setSortIndicatorShown(true);
        ListView1->header()->setSortIndicator(columna - 1, sentido);
    });
    r.paso([&] {
        const QString encabezado = Lista->Encabezado(columna);
        if (Contiene(encabezado, QStringLiteral("fecha")) || Contiene(encabezado, QStringLiteral("VENCIMIENTO")))
            OrdenarPorFecha(encabezado);
    });
}

void Lib_FrmCons3::OrdenarPorFecha(const QString& Cual)
{
    errores::Rutina r = errores::Rutina::silenciosa();
    const QString guardada = sql;
    r.paso([&] {
        if (sqlsrv::BuscaClausulas(sql).ordena >= 0)
            return;
        Lista->setOrden(false, 0, Lista->SortOrder());
        OrdenarPorLwv = false;
        sql += QStringLiteral(" order by ") + Cual;
        if (vb::StrComp(Cual, QStringLiteral("fechahorafinromaneo"), vb::vbTextCompare) == 0)
            sql += QStringLiteral(" desc ");
    });
    r.paso([&] { Form_Load(); });
    r.paso([&] { sql = guardada; });
}
