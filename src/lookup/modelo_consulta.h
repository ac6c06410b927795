#pragma once
// The rows of a lookup list: texts by column, a tick, a text colour and a
// bold mark per row, and the list's own sort. A list view shows it; the
// lookup code reads and writes it through the list-view members it was
// written against (1-based rows and columns, column 1 being the item text).
// Rows arrive in one insertion per fill, never one at a time.

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <vector>

class ModeloConsulta : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Fila {
        QStringList textos;  // column 1 (the item text), then the sub-items
        bool marcada = false;
        qint32 color = -1;   // VB colour number; -1 leaves the list's own
        bool negrita = false;
    };

    explicit ModeloConsulta(QObject* parent = nullptr);

    // --- Columns ---------------------------------------------------------------
    void QuitaColumnas();
    void AgregaColumna(const QString& encabezado);
    int CantidadColumnas() const { return int(encabezados_.size()); }
    // Header text of column k, from 1.
    QString Encabezado(int columna) const;

    // --- Rows ------------------------------------------------------------------
    void QuitaFilas();
    // Appends the rows in one insertion (sorted in when the own sort is on).
    void AgregaFilas(std::vector<Fila>&& filas);
    int Cantidad() const { return int(filas_.size()); }
    // Row r and column k, both from 1; a column beyond the row's texts is empty.
    QString Texto(int fila, int columna) const;
    void PonTexto(int fila, int columna, const QString& texto);
    bool Marcada(int fila) const;
    // A tick set by code raises no tick event.
    void Marca(int fila, bool marcada);
    const Fila& FilaEn(int fila) const { return filas_.at(std::size_t(fila - 1)); }

    // --- Check boxes and the own sort --------------------------------------------
    bool CheckBoxes() const { return casillas_; }
    void setCheckBoxes(bool casillas);
    // Sorted: rows kept in the order of SortKey (a column from 0) and SortOrder.
    bool Sorted() const { return ordenada_; }
    void setSorted(bool ordenada);
    int SortKey() const { return columnaOrden_; }
    void setSortKey(int columna);
    Qt::SortOrder SortOrder() const { return sentido_; }
    void setSortOrder(Qt::SortOrder sentido);
    // All three at once, sorting (when on) only once.
    void setOrden(bool ordenada, int columna, Qt::SortOrder sentido);

    // --- QAbstractTableModel ----------------------------------------------------
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void Ordena();

    QStringList encabezados_;
    std::vector<Fila> filas_;
    bool casillas_ = false;
    bool ordenada_ = false;
    int columnaOrden_ = 0;
    Qt::SortOrder sentido_ = Qt::AscendingOrder;
};

// A VB colour number (&HBBGGRR) as a Qt colour.
QColor ColorVB(qint32 color);
