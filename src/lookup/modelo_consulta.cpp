/*
 * Keeps the list's rows in a vector and serves them both to Qt's views, which count from 0, and to
 * lookup code, which counts from 1. Sorting rearranges the vector itself, so a row number is good
 * only until the next sort. AgregaFilas and the sort setters all go through Ordena, which also
 * moves the views' persistent indexes along with their rows. Columns are only header texts, held
 * apart from the rows, so either can be emptied without touching the other.
 */
#include "lookup/modelo_consulta.h"

#include <QColor>
#include <QFont>
#include <algorithm>
#include <numeric>

QColor ColorVB(qint32 color)
{
    // VB keeps red in the lowest byte, the reverse of the usual RGB order: &H0080FF gives red 255,
    // green 128, blue 0. Bits above the third byte are ignored.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

ModeloConsulta::ModeloConsulta(QObject* parent) : QAbstractTableModel(parent) {}

void ModeloConsulta::QuitaColumnas()
{
    // With no columns the range announced below would end at -1, which Qt does not allow.
    if (encabezados_.isEmpty())
        return;
    beginRemoveColumns({}, 0, int(encabezados_.size()) - 1);
    encabezados_.clear();
    endRemoveColumns();
}

void ModeloConsulta::AgregaColumna(const QString& encabezado)
{
    const int n = int(encabezados_.size());
    beginInsertColumns({}, n, n);
    encabezados_.append(encabezado);
    endInsertColumns();
}

QString ModeloConsulta::Encabezado(int columna) const
{
    return columna >= 1 && columna <= encabezados_.size() ? encabezados_.at(columna - 1) : QString();
}

void ModeloConsulta::QuitaFilas()
{
    if (filas_.empty())
        return;
    beginResetModel();
    filas_.clear();
    endResetModel();
}

void ModeloConsulta::AgregaFilas(std::vector<Fila>&& filas)
{
    if (filas.empty())
        return;
    // Only an empty, unsorted list can take the plain insertion below. Here the reset is closed
    // before Ordena runs, because Ordena sends layout notices of its own that must not fall inside
    // a reset.
    if (ordenada_ || !filas_.empty()) {
        // Rare: rows added to a list that already has some, or sorted in.
        beginResetModel();
        filas_.insert(filas_.end(), std::make_move_iterator(filas.begin()), std::make_move_iterator(filas.end()));
        endResetModel();
        if (ordenada_)
            Ordena();
        return;
    }
    // The last row is inclusive: three new rows are announced as 0 to 2.
    beginInsertRows({}, 0, int(filas.size()) - 1);
    filas_ = std::move(filas);
    endInsertRows();
}

QString ModeloConsulta::Texto(int fila, int columna) const
{
    // A row out of range throws std::out_of_range, row 0 too since it wraps to a huge position,
    // whereas a column out of range merely reads as empty.
    const QStringList& t = filas_.at(std::size_t(fila - 1)).textos;
    return columna >= 1 && columna <= t.size() ? t.at(columna - 1) : QString();
}

void ModeloConsulta::PonTexto(int fila, int columna, const QString& texto)
{
    QStringList& t = filas_.at(std::size_t(fila - 1)).textos;
    // A short row is filled up first: writing column 4 of a row with two texts appends two empty
    // ones, and the last takes the text. The column must be 1 or more.
    while (t.size() < columna)
        t.append(QString());
    t[columna - 1] = texto;
    const QModelIndex i = index(fila - 1, columna - 1);
    emit dataChanged(i, i, {Qt::DisplayRole});
}

bool ModeloConsulta::Marcada(int fila) const
{
    return filas_.at(std::size_t(fila - 1)).marcada;
}

void ModeloConsulta::Marca(int fila, bool marcada)
{
    Fila& f = filas_.at(std::size_t(fila - 1));
    if (f.marcada == marcada)
        return;
    f.marcada = marcada;
    const QModelIndex i = index(fila - 1, 0);
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

void ModeloConsulta::setCheckBoxes(bool casillas)
{
    if (casillas_ == casillas)
        return;
    beginResetModel();
    casillas_ = casillas;
    endResetModel();
}

void ModeloConsulta::setSorted(bool ordenada)
{
    // Switching the sort off leaves the rows in their present order; the order of arrival is not
    // kept anywhere.
    ordenada_ = ordenada;
    if (ordenada_)
        Ordena();
}

void ModeloConsulta::setSortKey(int columna)
{
    columnaOrden_ = columna;
    if (ordenada_)
        Ordena();
}

void ModeloConsulta::setSortOrder(Qt::SortOrder sentido)
{
    sentido_ = sentido;
    if (ordenada_)
        Ordena();
}

void ModeloConsulta::setOrden(bool ordenada, int columna, Qt::SortOrder sentido)
{
    // All three are stored before sorting; through the separate setters an active sort would run
    // after each change.
    ordenada_ = ordenada;
    columnaOrden_ = columna;
    sentido_ = sentido;
    if (ordenada_)
        Ordena();
}

void ModeloConsulta::Ordena()
{
    if (filas_.size() < 2)
        return;
    // Must come before the rows move and before the persistent indexes are read, since views may
    // create such indexes in answer to it.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> orden(filas_.size());
    std::iota(orden.begin(), orden.end(), 0);
    const int k = columnaOrden_;
    const auto texto = [&](int r) -> const QString& {
        // Gives the comparison something to refer to when a row has no text in the sort column, so
        // such rows come first in ascending order.
        static const QString vacio;
        const QStringList& t = filas_[std::size_t(r)].textos;
        return k >= 0 && k < t.size() ? t.at(k) : vacio;
    };
    // Row numbers are sorted rather than rows. Being stable, the sort keeps rows of equal text in
    // their previous order, in both directions because the comparison is turned round and not the
    // result. Values compare as text, so "10" comes before "9".
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
        const int c = QString::compare(texto(a), texto(b), Qt::CaseInsensitive);
        return sentido_ == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    std::vector<Fila> nuevas;
    nuevas.reserve(filas_.size());
    std::vector<int> nuevoLugar(filas_.size());
    for (std::size_t i = 0; i < orden.size(); ++i) {
        // The inverse of `orden`, from old row to new. For rows C, A, B the order is 1, 2, 0, so
        // old row 0 goes to place 2, row 1 to 0 and row 2 to 1.
        nuevoLugar[std::size_t(orden[i])] = int(i);
        nuevas.push_back(std::move(filas_[std::size_t(orden[i])]));
    }
    filas_ = std::move(nuevas);
    // Selections and the current item are held as persistent indexes; remapped this way they stay
    // with their row instead of their position.
    QModelIndexList antes = persistentIndexList();
    QModelIndexList despues;
    despues.reserve(antes.size());
    for (const QModelIndex& i : antes)
        despues.append(index(nuevoLugar[std::size_t(i.row())], i.column()));
    changePersistentIndexList(antes, despues);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int ModeloConsulta::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(filas_.size());
}

int ModeloConsulta::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(encabezados_.size());
}

QVariant ModeloConsulta::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || std::size_t(index.row()) >= filas_.size())
        return {};
    const Fila& f = filas_[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        // Rows may hold fewer texts than there are columns; the missing cells show as empty.
        return index.column() < f.textos.size() ? f.textos.at(index.column()) : QString();
    case Qt::CheckStateRole:
        if (casillas_ && index.column() == 0)
            return f.marcada ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ForegroundRole:
        // A negative colour returns no value, which leaves the view its own text colour.
        if (f.color >= 0)
            return ColorVB(f.color);
        return {};
    default:
        return {};
    }
}

bool ModeloConsulta::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !casillas_ || index.column() != 0 || !index.isValid())
        return false;
    // Stored directly, so dataChanged goes out even when the state is the same, which Marca would
    // suppress.
    filas_[std::size_t(index.row())].marcada = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags ModeloConsulta::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (casillas_ && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ModeloConsulta::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < encabezados_.size())
        return encabezados_.at(section);
    // Other requests fall to Qt's defaults, which number the rows from 1 in a vertical header.
    return QAbstractTableModel::headerData(section, orientation, role);
}
