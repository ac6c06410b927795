#pragma once
// GrillaTexto: the data of one document grid (tasks, articles, other
// concepts, summary, payments) with the members of the flexible grid that
// the document code uses. Every cell holds text; row 0 is the header row.
// It works with no window: the trip save fills grids off-screen, and a
// VistaGrilla shows one when a window does.
//
// Widths are in twips (0 hides a column) and colours are VB colour numbers
// (&HBBGGRR; 16777215 is white). A row or column out of range raises VB
// error 381, which the callers' handlers receive.

#include <QString>
#include <QVector>
#include <QtGlobal>
#include <functional>

class GrillaTexto {
public:
    // What changed since the observer was last told; several may come at once.
    enum Cambio : int {
        CambioEstructura = 1,  // the number of rows, columns or fixed rows or columns
        CambioCeldas = 2,      // cell texts, alignments or colours
        CambioColumnas = 4,    // column widths or alignments
        CambioActual = 8,      // the current row or column
        CambioFuente = 16,     // the font size
    };
    using Observador = std::function<void(int cambios)>;

    // VB's alignment numbers (flexAlignLeftTop ... flexAlignGeneral).
    enum Alineacion : qint16 {
        IzquierdaArriba = 0, IzquierdaCentro = 1, IzquierdaAbajo = 2,
        CentroArriba = 3, CentroCentro = 4, CentroAbajo = 5,
        DerechaArriba = 6, DerechaCentro = 7, DerechaAbajo = 8,
        General = 9,  // text to the left, numbers to the right
    };
    // The width of a column that nobody has set, in twips (64 pixels).
    static constexpr long kAnchoColumnaPorDefecto = 960;
    static constexpr long kTwipsPorPixel = 15;

    explicit GrillaTexto(const QString& nombre = {}, long filas = 2, long columnas = 2);

    // The name the grid's code knows it by ("MSFlexGrid2", "MSFlexGridDif").
    QString Name() const { return nombre_; }
    void SetName(const QString& nombre) { nombre_ = nombre; }

    // Setting either keeps the cells of the rows and columns that stay.
    long Rows() const { return filas_; }
    void SetRows(long filas);
    long Cols() const { return columnas_; }
    void SetCols(long columnas);
    long FixedRows() const { return filasFijas_; }
    void SetFixedRows(long filas);
    long FixedCols() const { return columnasFijas_; }
    void SetFixedCols(long columnas);

    QString TextMatrix(long fila, long columna) const;
    void SetTextMatrix(long fila, long columna, const QString& texto);
    // A cell by its flat index, fila * Cols() + columna: in row 0 the
    // index is the column.
    QString TextArray(long indice) const;
    void SetTextArray(long indice, const QString& texto);

    long ColWidth(long columna) const;
    // -1 gives the column back its default width.
    void SetColWidth(long columna, long ancho);
    qint16 ColAlignment(long columna) const;
    void SetColAlignment(long columna, qint16 alineacion);

    // The current cell.
    long Row() const { return fila_; }
    void SetRow(long fila);
    long Col() const { return columna_; }
    void SetCol(long columna);

    // Properties of the current cell. A colour never set reads 0 (the
    // grid's own colour); an alignment never set reads the column's.
    long CellForeColor() const;
    void SetCellForeColor(long color);
    long CellBackColor() const;
    void SetCellBackColor(long color);
    qint16 CellAlignment() const;
    void SetCellAlignment(qint16 alineacion);
    // Whether a cell has a colour or alignment of its own (for the view).
    bool TieneColorTexto(long fila, long columna) const;
    bool TieneColorFondo(long fila, long columna) const;
    long ColorTexto(long fila, long columna) const;
    long ColorFondo(long fila, long columna) const;
    qint16 AlineacionCelda(long fila, long columna) const;

    // 0 single, 1 repeat: kept for the callers; the cell properties above
    // always act on the current cell, which is the whole selection.
    qint16 FillStyle() const { return estiloRelleno_; }
    void SetFillStyle(qint16 estilo) { estiloRelleno_ = estilo; }
    double FontSize() const { return tamanoFuente_; }
    void SetFontSize(double tamano);

    // With Redraw off the observer is told once, when it is back on.
    bool Redraw() const { return redibuja_; }
    void SetRedraw(bool redibuja);
    // A row added at `fila` (at the end when -1), its cells taken from
    // `texto` split at tabs; VB error 381 for a place out of range.
    void AddItem(const QString& texto, long fila = -1);
    // Removes row `fila`: the rows below move up; VB error 381 for a row out
    // of range or a fixed row.
    void RemoveItem(long fila);
    // Empties every cell's text and format; rows, columns and widths stay.
    void Clear();
    // Tells the observer to show the grid again.
    void Refresh();

    // The grid's width in twips (the view keeps it up to date).
    long Width() const { return ancho_; }
    void SetWidth(long ancho) { ancho_ = ancho; }

    // The one observer (the view); an empty function removes it.
    void SetObservador(Observador observador) { observador_ = std::move(observador); }

private:
    struct Celda {
        QString texto;
        long colorTexto = -1;  // -1: the grid's own
        long colorFondo = -1;
        qint16 alineacion = -1;  // -1: the column's
    };

    void CompruebaFila(long fila) const;
    void CompruebaColumna(long columna) const;
    Celda& Actual();
    const Celda& Actual() const;
    void Redimensiona(long filas, long columnas);
    void Avisa(int cambios);

    QString nombre_;
    long filas_ = 0;
    long columnas_ = 0;
    long filasFijas_ = 1;
    long columnasFijas_ = 0;
    QVector<Celda> celdas_;  // row by row
    QVector<long> anchos_;   // -1: default
    QVector<qint16> alineaciones_;
    long fila_ = 0;
    long columna_ = 0;
    qint16 estiloRelleno_ = 0;
    double tamanoFuente_ = 8.25;
    bool redibuja_ = true;
    int pendientes_ = 0;
    long ancho_ = 12000;
    Observador observador_;
};
