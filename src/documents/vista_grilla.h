#pragma once
// VistaGrilla: a window's view of one GrillaTexto, in place of the flexible
// grid control. Row 0 of the grid is the view's column header; widths come
// in twips (15 to the pixel at 96 dpi) and a width of 0 hides the column;
// alignments and cell colours show; a heading wider than its column is
// drawn in a smaller letter, and one the smallest letter does not show whole
// widens its column on screen; the current cell follows the grid's
// Row and Col and the grid follows the operator's clicks. Cells are not
// typed into here: the host window's edit box does that.

#include "documents/grilla_texto.h"
#include "documents/medidor_texto.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTableView>

// The grid as a Qt table model: rows below the header row.
class ModeloGrilla : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloGrilla(GrillaTexto& grilla, QObject* padre = nullptr);

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;
    // Takes a heading's letter (FontRole); the texts stay the grid's.
    bool setHeaderData(int seccion, Qt::Orientation orientacion, const QVariant& valor,
                       int rol = Qt::EditRole) override;

    // The grid rows shown as the header: 1 when the grid has fixed rows.
    long FilasCabecera() const { return cabecera_; }
    // Tells the view what changed in the grid.
    void Actualiza(int cambios);

private:
    // The sizes the view was last told of: a grid drawn with Redraw off
    // changes before its view hears of it.
    void TomaDimensiones();

    GrillaTexto& grilla_;
    QHash<int, QFont> letrasCabecera_;
    long cabecera_ = 0;
    int filas_ = 0;
    int columnas_ = 0;
};

class VistaGrilla : public QTableView {
    Q_OBJECT
public:
    // The view owns its grid, named as the view.
    explicit VistaGrilla(const QString& nombre, QWidget* padre = nullptr);
    ~VistaGrilla() override;

    GrillaTexto& grilla() { return grilla_; }
    const GrillaTexto& grilla() const { return grilla_; }

    // A VB colour number (&HBBGGRR) as a Qt colour.
    static QColor ColorVB(long color);
    // A VB alignment number as Qt's; General depends on the text.
    static Qt::Alignment AlineacionQt(qint16 alineacion, const QString& texto);

protected:
    void currentChanged(const QModelIndex& actual, const QModelIndex& anterior) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void Cambio(int cambios);
    void AplicaAnchos();
    // Each heading whole in its column (a smaller letter where it is wider).
    void AjustaCabeceras();
    void AplicaActual();

    GrillaTexto grilla_;
    ModeloGrilla modelo_;
    bool sincronizando_ = false;
    // The headings and letter AjustaCabeceras last measured.
    QStringList cabecerasMedidas_;
    QFont letraMedida_;
};

// Measures texts in a widget's font, in twips.
class MedidorFuente : public MedidorTexto {
public:
    explicit MedidorFuente(const QWidget* ventana);
    long TextWidth(const QString& texto) const override;

private:
    QPointer<const QWidget> ventana_;
};
