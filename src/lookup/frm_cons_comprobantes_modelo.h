#pragma once
// The rows of the document picker's list: a table model that takes the rows
// of a query in blocks (one insertion per block), with the list-view members
// the picker uses: 1-based rows and columns, ticks, bold and coloured cells,
// and sorting by one column.

#include "lookup/consulta_cptes_filas.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QVector>

class ModeloComprobantes : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloComprobantes(QObject* parent = nullptr);

    // Columns: their headers; rows are emptied.
    void FijaColumnas(const QStringList& encabezados);
    void QuitaColumnas();
    void AgregaColumna(const QString& encabezado);
    QStringList Encabezados() const { return encabezados_; }

    // Empties the list.
    void Limpia();
    // Appends a block of rows at the end, in one insertion.
    void AgregaFilas(QVector<consulta_cptes::Fila>&& filas);

    // Whether the rows carry a tick box (in column 1).
    void FijaCasillas(bool casillas);
    bool Casillas() const { return casillas_; }

    int Cantidad() const { return int(filas_.size()); }
    // Row `fila` (from 1), column `columna` (from 1; 1 is the row's own text).
    QString Texto(int fila, int columna) const;
    const consulta_cptes::Celda* CeldaEn(int fila, int columna) const;
    bool Marcada(int fila) const;
    void FijaMarcada(int fila, bool marcada);

    // Sorts the rows by column `columna` (from 1), increasing or decreasing.
    // Date columns sort by date, amount columns by value, others as text
    // (case ignored); rows that tie keep their order.
    void Ordena(int columna, bool creciente);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QStringList encabezados_;
    QVector<consulta_cptes::Fila> filas_;
    bool casillas_ = false;
};
