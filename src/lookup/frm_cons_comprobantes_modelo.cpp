/*
 * Holds the picker's rows in memory and serves them to a Qt view. The picker's side counts rows
 * and columns from 1 and Qt's side from 0; the accessors make the shift, so the stored vectors
 * stay 0-based. Changes to rows, columns or ticks go through the matching begin/end call or
 * signal, because an attached view keeps its own picture of the model. The headers also steer
 * sorting: a header's text decides whether its column compares as date, amount or text.
 */
#include "lookup/frm_cons_comprobantes_modelo.h"

#include "platform/vb/fechas.h"
#include "platform/vexanor/cls_funciones.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <algorithm>
#include <numeric>

namespace {

enum class Clase { Texto, Fecha, Importe };

// Goes by the header's text alone, so renaming a date or amount header turns that column's sorting
// into plain text order.
Clase ClaseDe(const QString& encabezado)
{
    static const QStringList fechas = {QStringLiteral("FECHA"), QStringLiteral("FH Envio"),
                                       QStringLiteral("FH Recep")};
    if (fechas.contains(encabezado, Qt::CaseInsensitive))
        return Clase::Fecha;
    if (encabezado.compare(QStringLiteral("IMPORTE"), Qt::CaseInsensitive) == 0)
        return Clase::Importe;
    return Clase::Texto;
}

// The sort value of a date or amount cell; cells that hold none come first.
double ValorOrden(const QString& texto, Clase clase, bool& hay)
{
    hay = false;
    const QString limpio = texto.trimmed();
    if (limpio.isEmpty())
        return 0;
    if (clase == Clase::Fecha) {
        // Tested before converting: text that is no date leaves `hay` false and sorts with the
        // empty cells.
        if (!vb::IsDate(vb::Variant(limpio)))
            return 0;
        hay = true;
        return vb::CDate(vb::Variant(limpio));
    }
    hay = true;
    return gFunciones->ValorDoble(vb::Variant(limpio));
}

// Red sits in the lowest byte, then green, then blue: 255 gives pure red and 65280 pure green.
QColor ColorVB(long color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

} // namespace

ModeloComprobantes::ModeloComprobantes(QObject* parent) : QAbstractTableModel(parent) {}

void ModeloComprobantes::FijaColumnas(const QStringList& encabezados)
{
    beginResetModel();
    encabezados_ = encabezados;
    filas_.clear();
    endResetModel();
}

void ModeloComprobantes::QuitaColumnas()
{
    FijaColumnas({});
}

// Rows already held are not widened; Texto and data answer empty for a cell that a row does not
// have.
void ModeloComprobantes::AgregaColumna(const QString& encabezado)
{
    const int n = int(encabezados_.size());
    beginInsertColumns({}, n, n);
    encabezados_.append(encabezado);
    endInsertColumns();
}

void ModeloComprobantes::Limpia()
{
    if (filas_.isEmpty())
        return;
    beginResetModel();
    filas_.clear();
    endResetModel();
}

void ModeloComprobantes::AgregaFilas(QVector<consulta_cptes::Fila>&& filas)
{
    // An empty block must leave here: the range below would end before it begins, which
    // beginInsertRows does not accept.
    if (filas.isEmpty())
        return;
    const int desde = int(filas_.size());
    // Both ends are inclusive: with 50 rows held, a block of 20 is announced as 50 to 69.
    beginInsertRows({}, desde, desde + int(filas.size()) - 1);
    filas_.append(std::move(filas));
    endInsertRows();
    filas.clear();
}

void ModeloComprobantes::FijaCasillas(bool casillas)
{
    if (casillas_ == casillas)
        return;
    // The reset makes the view ask again for flags and check states; the ticks stored in the rows
    // are kept.
    beginResetModel();
    casillas_ = casillas;
    endResetModel();
}

QString ModeloComprobantes::Texto(int fila, int columna) const
{
    const consulta_cptes::Celda* celda = CeldaEn(fila, columna);
    return celda ? celda->texto : QString();
}

const consulta_cptes::Celda* ModeloComprobantes::CeldaEn(int fila, int columna) const
{
    if (fila < 1 || fila > filas_.size())
        return nullptr;
    const auto& celdas = filas_[fila - 1].celdas;
    if (columna < 1 || columna > celdas.size())
        return nullptr;
    return &celdas[columna - 1];
}

bool ModeloComprobantes::Marcada(int fila) const
{
    return fila >= 1 && fila <= filas_.size() && filas_[fila - 1].marcada;
}

void ModeloComprobantes::FijaMarcada(int fila, bool marcada)
{
    if (fila < 1 || fila > filas_.size())
        return;
    filas_[fila - 1].marcada = marcada;
    const QModelIndex i = index(fila - 1, 0);
    // The box is drawn in the first column, so only that cell is announced; without the signal a
    // tick set from code would not be repainted.
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

// Works out one key per row, sorts row numbers by those keys and only then moves the rows, so no
// cell is parsed during a comparison.
void ModeloComprobantes::Ordena(int columna, bool creciente)
{
    if (filas_.size() < 2 || columna < 1)
        return;
    const Clase clase = ClaseDe(columna <= encabezados_.size() ? encabezados_[columna - 1] : QString());
    struct Clave {
        bool hay = false;
        double valor = 0;
        QString texto;
    };
    QVector<Clave> claves(filas_.size());
    for (int i = 0; i < filas_.size(); ++i) {
        const auto& celdas = filas_[i].celdas;
        const QString texto = columna <= celdas.size() ? celdas[columna - 1].texto : QString();
        if (clase == Clase::Texto)
            claves[i].texto = texto;
        else
            claves[i].valor = ValorOrden(texto, clase, claves[i].hay);
    }
    QVector<int> orden(filas_.size());
    std::iota(orden.begin(), orden.end(), 0);
    const auto menor = [&](int a, int b) {
        const Clave& x = claves[a];
        const Clave& y = claves[b];
        if (clase == Clase::Texto)
            return x.texto.compare(y.texto, Qt::CaseInsensitive) < 0;
        if (x.hay != y.hay)
            return !x.hay;
        return x.valor < y.valor;
    };
    // Decreasing order swaps the arguments instead of reversing the result, so tied rows keep
    // their order both ways. Cells without a value therefore come last when decreasing.
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) { return creciente ? menor(a, b) : menor(b, a); });
    emit layoutAboutToBeChanged();
    QVector<consulta_cptes::Fila> ordenadas;
    ordenadas.reserve(filas_.size());
    // Each row number occurs once in `orden`, so each row is moved out once. `filas_` keeps its
    // length meanwhile, which index() below needs for its range check.
    for (int i : orden)
        ordenadas.append(std::move(filas_[i]));
    const QModelIndexList antes = persistentIndexList();
    QModelIndexList despues;
    // The inverse of `orden`, from old row to new: `orden` {2, 0, 1} gives `nueva` {1, 2, 0}, so a
    // selection on old row 0 follows its document to row 1.
    QVector<int> nueva(filas_.size());
    for (int i = 0; i < orden.size(); ++i)
        nueva[orden[i]] = i;
    for (const QModelIndex& viejo : antes)
        despues.append(index(nueva[viejo.row()], viejo.column()));
    filas_ = std::move(ordenadas);
    changePersistentIndexList(antes, despues);
    emit layoutChanged();
}

int ModeloComprobantes::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(filas_.size());
}

int ModeloComprobantes::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(encabezados_.size());
}

QVariant ModeloComprobantes::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= filas_.size())
        return {};
    const consulta_cptes::Fila& fila = filas_[index.row()];
    // Answered before the cell count is tested, so even a row without cells shows its box.
    if (role == Qt::CheckStateRole)
        return casillas_ && index.column() == 0 ? QVariant(fila.marcada ? Qt::Checked : Qt::Unchecked) : QVariant();
    if (index.column() >= fila.celdas.size())
        return {};
    const consulta_cptes::Celda& celda = fila.celdas[index.column()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return celda.texto;
    case Qt::FontRole:
        if (celda.negrita) {
            QFont negrita;
            negrita.setBold(true);
            return negrita;
        }
        return {};
    case Qt::ForegroundRole:
        // A negative colour means the cell has none of its own, and the view's default applies.
        return celda.color >= 0 ? QVariant(QBrush(ColorVB(celda.color))) : QVariant();
    default:
        return {};
    }
}

bool ModeloComprobantes::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Ticks are the only thing a view may edit, and only while the boxes are on; this matches what
    // flags offers.
    if (!casillas_ || role != Qt::CheckStateRole || !index.isValid() || index.column() != 0)
        return false;
    FijaMarcada(index.row() + 1, value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

QVariant ModeloComprobantes::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < encabezados_.size())
        return encabezados_[section];
    return {};
}

Qt::ItemFlags ModeloComprobantes::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (casillas_ && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}
