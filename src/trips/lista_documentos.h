#pragma once
// ListaDocumentos: a document list of the load guide, the list view with
// check boxes whose rows the window's routines read and write by position.
// It is a QTreeView over a flat model of its own (no widget item per row)
// and carries the list-view members those routines use: ListItems (from 1)
// with Count, Add, Remove and Clear; per row Text, SubItems (from 1),
// Checked, Selected and the text colour of the row and of each sub-item;
// ColumnHeaders with widths in twips (0 hides a column); CheckBoxes;
// Sorted, SortKey and SortOrder (by a column's text); BackColor. Colours
// are VB colour numbers (&HBBGGRR).
//
// A tick by the operator raises ItemCheck; a tick set by code raises
// nothing. Rows added between IniciaCarga and TerminaCarga reach the view in
// one insertion when the load ends, so a long fill repaints once.

#include <QFont>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QTreeView>
#include <QVariant>
#include <memory>
#include <vector>

class ListaDocumentos;
class ModeloLista;

// Every amount the trip window shows: the configured decimals and the
// locale's decimal and thousands separators.
QString TextoImporte(const QString& importe);

namespace lista_detalle {
struct Fila;
}

// One row of a list. The handle follows its row when the list is sorted;
// after the row is removed or the list cleared it reads empty and writes
// nothing.
class ElementoLista {
public:
    ElementoLista() = default;

    bool valido() const;
    // Position in the list, from 1; 0 once the row left the list.
    long Index() const;
    QString Key() const;

    QString Text() const;
    void setText(const QString& texto);
    // Sub-items run from 1 to the column count - 1; others raise 380.
    QString SubItems(int indice) const;
    void setSubItems(int indice, const QString& texto);

    bool Checked() const;
    // Sets the tick without raising ItemCheck.
    void setChecked(bool marcada);
    bool Selected() const;
    void setSelected(bool seleccionada);

    // Text colour of the row's own text (column 0) and of a sub-item; 0
    // (black) until set.
    int ForeColor() const;
    void setForeColor(int color);
    int SubItemForeColor(int indice) const;
    void setSubItemForeColor(int indice, int color);

    // A value of the caller's own carried by the row (the list item's Tag);
    // never shown.
    QVariant Tag() const;
    void setTag(const QVariant& valor);

    bool operator==(const ElementoLista& otro) const { return fila_ == otro.fila_; }

private:
    friend class ListaDocumentos;
    friend class ModeloLista;
    ElementoLista(ListaDocumentos* lista, std::shared_ptr<lista_detalle::Fila> fila)
        : lista_(lista), fila_(std::move(fila))
    {
    }
    void CambioCelda(int columna) const;
    void ValidaSubItem(int indice) const;

    QPointer<ListaDocumentos> lista_;
    std::shared_ptr<lista_detalle::Fila> fila_;
};

class ListaDocumentos : public QTreeView
{
    Q_OBJECT
    Q_PROPERTY(bool CheckBoxes READ CheckBoxes WRITE setCheckBoxes)

public:
    explicit ListaDocumentos(QWidget* parent = nullptr);
    ~ListaDocumentos() override;

    // The rows, as the list view's ListItems collection.
    class Filas {
    public:
        long Count() const;
        // A new row at the end (with Sorted, in its sorted place). A key that
        // another row already has raises 35602.
        ElementoLista Add(const QString& Text = {}, const QString& Key = {});
        // A new row at the end with its texts (0: the row's text, k:
        // sub-item k) and their colours (-1: not set) at once, without a
        // key: what a long fill adds row by row.
        ElementoLista Add(QStringList celdas, std::vector<int> colores, bool marcada);
        // Row `indice` (from 1); raises 35600 outside 1 .. Count.
        ElementoLista Item(long indice) const;
        ElementoLista operator()(long indice) const { return Item(indice); }
        void Remove(long indice);
        void Clear();

    private:
        friend class ListaDocumentos;
        explicit Filas(ListaDocumentos* lista) : lista_(lista) {}
        ListaDocumentos* lista_;
    };
    Filas ListItems() { return Filas(this); }
    ElementoLista ListItems(long indice) { return Filas(this).Item(indice); }

    // The column headers, from 1 as the list view counts them.
    class Columnas {
    public:
        long Count() const;
        // A header at the end, `Width` in twips (0 hides the column).
        void Add(const QString& Text, int Width);
        void Clear();
        QString Text(long indice) const;
        int Width(long indice) const;
        void setWidth(long indice, int Width);

    private:
        friend class ListaDocumentos;
        explicit Columnas(ListaDocumentos* lista) : lista_(lista) {}
        ListaDocumentos* lista_;
    };
    Columnas ColumnHeaders() { return Columnas(this); }

    bool CheckBoxes() const;
    void setCheckBoxes(bool conCasillas);

    // Sorting by the text of column SortKey (0: the row's text, k: sub-item
    // k), ascending with SortOrder 0 and descending with 1, ignoring case.
    // While Sorted is on the rows stay in that order, also as rows are
    // added or their sorting column changes.
    bool Sorted() const { return ordenada_; }
    void setSorted(bool ordenada);
    int SortKey() const { return claveOrden_; }
    void setSortKey(int clave);
    int SortOrder() const { return sentidoOrden_; }
    void setSortOrder(int sentido);

    int BackColor() const;
    void setBackColor(int color);

    // Ticks or unticks every row (also rows waiting in a load) in one pass,
    // with one notification to the view; like a tick set by code it raises
    // no ItemCheck.
    void MarcaTodas(bool marcada);

    // While one of these lives, the operator's ticks are refused (a save
    // is handing the ticked rows over); ticks set by code still go.
    class MarcasRetenidas {
    public:
        explicit MarcasRetenidas(ListaDocumentos* lista);
        ~MarcasRetenidas();
        MarcasRetenidas(const MarcasRetenidas&) = delete;
        MarcasRetenidas& operator=(const MarcasRetenidas&) = delete;

    private:
        QPointer<ListaDocumentos> lista_;
    };
    bool MarcasDelOperadorRetenidas() const;

    // The selected row; an invalid handle when none is.
    ElementoLista SelectedItem() const;

    // Between these two calls added rows wait out of the view; the second
    // hands them to it at once. A load that is not ended keeps its rows
    // waiting (the destructor drops them).
    void IniciaCarga();
    void TerminaCarga();
    bool Cargando() const { return cargando_; }
    // A load as a scope: its rows reach the view in one insertion when it
    // ends, also when an error ends it early.
    class Carga {
    public:
        explicit Carga(ListaDocumentos* lista) : lista_(lista) { lista_->IniciaCarga(); }
        ~Carga() { lista_->TerminaCarga(); }
        Carga(const Carga&) = delete;
        Carga& operator=(const Carga&) = delete;

    private:
        ListaDocumentos* lista_;
    };

signals:
    // The operator ticked or unticked the row.
    void ItemCheck(const ElementoLista& Item);
    // The operator clicked a column header (from 1).
    void ColumnClick(int Index);

private:
    friend class ElementoLista;
    friend class ModeloLista;

    long Cantidad() const;
    std::shared_ptr<lista_detalle::Fila> FilaEn(long indice) const;
    // Puts a new row at the end (waiting, during a load).
    ElementoLista Incorpora(std::shared_ptr<lista_detalle::Fila> fila);
    void Ordena();
    void AplicaAnchos();
    // A column grows (never shrinks) to show every text of the given rows
    // whole: a date, a name or an address is not cut.
    void EnsanchaPara(int desde, int hasta);
    // A text's width in the list's letter, measured once: reloading the
    // same documents measures none of their texts again.
    int Medida(const QString& texto);

protected:
    void changeEvent(QEvent* evento) override;

private:

    ModeloLista* modelo_ = nullptr;
    std::vector<std::shared_ptr<lista_detalle::Fila>> pendientes_;
    bool cargando_ = false;
    bool ordenada_ = false;
    QHash<QString, int> medidas_;
    QFont fuenteMedida_;
    int claveOrden_ = 0;
    int sentidoOrden_ = 0;
};
