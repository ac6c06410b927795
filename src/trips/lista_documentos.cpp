#include "trips/lista_documentos.h"

#include "common/formatos.h"
#include "common/texto_entero.h"
#include "platform/vb/conversion.h"
#include "platform/vb/error.h"
#include "trips/delegado_lista.h"
#include "trips/ventana_vb.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSet>
#include <QStyle>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

using namespace ventana_vb;

namespace lista_detalle {

struct Fila {
    QStringList celdas;        // 0: the row's text, k: sub-item k
    std::vector<int> colores;  // per column; -1 until set
    bool marcada = false;
    QString clave;
    QVariant etiqueta;
    long posicion = -1;        // in the shown rows, or in the waiting ones
    bool pendiente = false;    // waiting for the end of a load
    bool enLista = true;

    QString celda(int columna) const { return columna < celdas.size() ? celdas.at(columna) : QString(); }
    void ponCelda(int columna, const QString& texto)
    {
        while (celdas.size() <= columna)
            celdas.append(QString());
        celdas[columna] = texto;
    }
    int color(int columna) const
    {
        return columna < int(colores.size()) ? colores[std::size_t(columna)] : -1;
    }
    void ponColor(int columna, int valor)
    {
        if (int(colores.size()) <= columna)
            colores.resize(std::size_t(columna) + 1, -1);
        colores[std::size_t(columna)] = valor;
    }
};

} // namespace lista_detalle

using lista_detalle::Fila;

QString TextoImporte(const QString& importe)
{
    return FmtMoneda(importe, kDecimalesConfig, true);
}

namespace {

constexpr long kValorInvalido = 380;
constexpr long kIndiceFuera = 35600;
constexpr long kClaveRepetida = 35602;

struct Encabezado {
    QString texto;
    int ancho = 0;  // twips
};

} // namespace

// The rows and headers the view shows; the list adds, removes and sorts
// through it.
class ModeloLista : public QAbstractTableModel
{
public:
    explicit ModeloLista(ListaDocumentos* lista) : QAbstractTableModel(lista), lista_(lista) {}

    int rowCount(const QModelIndex& padre = {}) const override
    {
        return padre.isValid() ? 0 : int(filas.size());
    }
    int columnCount(const QModelIndex& padre = {}) const override
    {
        return padre.isValid() ? 0 : int(encabezados.size());
    }

    QVariant data(const QModelIndex& indice, int rol) const override
    {
        if (!indice.isValid() || indice.row() >= int(filas.size()))
            return {};
        const Fila& fila = *filas[std::size_t(indice.row())];
        switch (rol) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole: {
            // The amount column is shown in the money format; its cell keeps
            // the text the routines read and sort on. A stored trip's
            // partial-delivery mark stands in that column as it is.
            const QString texto = fila.celda(indice.column());
            if (EsColumnaImporte(indice.column()) && vb::IsNumeric(vb::Variant(texto.trimmed())))
                return TextoImporte(texto.trimmed());
            return texto;
        }
        case Qt::TextAlignmentRole:
            if (EsColumnaImporte(indice.column()))
                return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        case Qt::ForegroundRole: {
            const int color = fila.color(indice.column());
            if (color >= 0)
                return QBrush(ColorVB(color));
            return {};
        }
        case Qt::CheckStateRole:
            if (indice.column() == 0 && casillas)
                return fila.marcada ? Qt::Checked : Qt::Unchecked;
            return {};
        default:
            return {};
        }
    }

    // Only the view calls it, when the operator clicks a tick box.
    bool setData(const QModelIndex& indice, const QVariant& valor, int rol) override
    {
        if (rol != Qt::CheckStateRole || !indice.isValid() || indice.column() != 0 || !casillas || retenidas > 0)
            return false;
        const std::shared_ptr<Fila> fila = filas[std::size_t(indice.row())];
        fila->marcada = valor.toInt() == Qt::Checked;
        emit dataChanged(indice, indice, {Qt::CheckStateRole});
        emit lista_->ItemCheck(ElementoLista(lista_, fila));
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& indice) const override
    {
        if (!indice.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
        if (indice.column() == 0 && casillas)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override
    {
        if (orientacion != Qt::Horizontal || seccion < 0 || seccion >= int(encabezados.size()))
            return {};
        const Encabezado& e = encabezados[std::size_t(seccion)];
        if (rol == Qt::DisplayRole)
            return e.texto;
        if (rol == Qt::FontRole)
            return FuenteQueCabe(seccion, e.texto, lista_->header()->sectionSize(seccion));
        return {};
    }

    // A header keeps its column's width: a caption wider than the room the
    // style gives it there is written in a smaller letter, down to a
    // readable size.
    QVariant FuenteQueCabe(int seccion, const QString& texto, int ancho) const
    {
        const QHeaderView* cabecera = lista_->header();
        const QFont propia = cabecera->font();
        if (propia.pointSizeF() <= 0 || ancho <= 0)
            return {};
        const QFont fuente =
            LetraQueCabe(propia, texto.trimmed(), LugarDeCabecera(cabecera, seccion, ancho, texto), cabecera);
        return fuente == propia ? QVariant() : QVariant(fuente);
    }

    bool EsColumnaImporte(int columna) const
    {
        return columna >= 0 && columna < int(encabezados.size())
               && encabezados[std::size_t(columna)].texto.trimmed().compare(QLatin1String("TOTAL"), Qt::CaseInsensitive) == 0;
    }

    void CambioFila(long fila, int desde, int hasta, const QList<int>& roles = {})
    {
        if (hasta < desde || encabezados.empty())
            return;
        hasta = std::min(hasta, int(encabezados.size()) - 1);
        if (hasta < desde)
            return;
        emit dataChanged(index(int(fila), desde), index(int(fila), hasta), roles);
    }

    void Agrega(std::vector<std::shared_ptr<Fila>>& nuevas)
    {
        if (nuevas.empty())
            return;
        const int primera = int(filas.size());
        beginInsertRows({}, primera, primera + int(nuevas.size()) - 1);
        for (auto& fila : nuevas) {
            fila->pendiente = false;
            fila->posicion = long(filas.size());
            filas.push_back(std::move(fila));
        }
        endInsertRows();
        nuevas.clear();
    }

    void Quita(long fila)
    {
        beginRemoveRows({}, int(fila), int(fila));
        filas[std::size_t(fila)]->enLista = false;
        filas[std::size_t(fila)]->posicion = -1;
        filas.erase(filas.begin() + fila);
        for (std::size_t i = std::size_t(fila); i < filas.size(); ++i)
            filas[i]->posicion = long(i);
        endRemoveRows();
    }

    void Vacia()
    {
        beginResetModel();
        for (auto& fila : filas) {
            fila->enLista = false;
            fila->posicion = -1;
        }
        filas.clear();
        endResetModel();
    }

    void AgregaColumna(const QString& texto, int ancho)
    {
        const int n = int(encabezados.size());
        beginInsertColumns({}, n, n);
        encabezados.push_back({texto, ancho});
        endInsertColumns();
    }

    void VaciaColumnas()
    {
        if (encabezados.empty())
            return;
        beginRemoveColumns({}, 0, int(encabezados.size()) - 1);
        encabezados.clear();
        endRemoveColumns();
    }

    // Sets every shown row's tick; the view hears once, over the rows
    // whose tick changed.
    void MarcaTodas(bool valor)
    {
        int primera = -1;
        int ultima = -1;
        for (std::size_t i = 0; i < filas.size(); ++i) {
            Fila& fila = *filas[i];
            if (fila.marcada == valor)
                continue;
            fila.marcada = valor;
            if (primera < 0)
                primera = int(i);
            ultima = int(i);
        }
        if (primera >= 0 && !encabezados.empty())
            emit dataChanged(index(primera, 0), index(ultima, 0), {Qt::CheckStateRole});
    }

    void CambioCasillas(bool valor)
    {
        if (casillas == valor)
            return;
        casillas = valor;
        if (!filas.empty())
            emit dataChanged(index(0, 0), index(int(filas.size()) - 1, 0), {Qt::CheckStateRole});
    }

    // Reorders the rows, keeping the view's selection and current row on
    // the same rows.
    template <typename Menor>
    void Ordena(Menor menor)
    {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QModelIndexList antes = persistentIndexList();
        std::vector<std::shared_ptr<Fila>> duenos;
        duenos.reserve(std::size_t(antes.size()));
        for (const QModelIndex& i : antes)
            duenos.push_back(filas[std::size_t(i.row())]);
        std::stable_sort(filas.begin(), filas.end(), menor);
        for (std::size_t i = 0; i < filas.size(); ++i)
            filas[i]->posicion = long(i);
        QModelIndexList despues;
        despues.reserve(antes.size());
        for (qsizetype k = 0; k < antes.size(); ++k)
            despues.append(index(int(duenos[std::size_t(k)]->posicion), antes.at(k).column()));
        changePersistentIndexList(antes, despues);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    std::vector<std::shared_ptr<Fila>> filas;
    std::vector<Encabezado> encabezados;
    bool casillas = false;
    int retenidas = 0;  // MarcasRetenidas alive

private:
    ListaDocumentos* lista_;
};

// ---------------------------------------------------------------- row handle

bool ElementoLista::valido() const { return fila_ && fila_->enLista && lista_; }

long ElementoLista::Index() const
{
    if (!valido())
        return 0;
    return fila_->pendiente ? long(lista_->modelo_->filas.size()) + fila_->posicion + 1 : fila_->posicion + 1;
}

QString ElementoLista::Key() const { return fila_ ? fila_->clave : QString(); }

QString ElementoLista::Text() const { return fila_ ? fila_->celda(0) : QString(); }

void ElementoLista::setText(const QString& texto)
{
    if (!fila_)
        return;
    fila_->ponCelda(0, texto);
    CambioCelda(0);
}

void ElementoLista::ValidaSubItem(int indice) const
{
    if (!lista_ || indice < 1 || indice >= int(lista_->modelo_->encabezados.size()))
        vb::Raise(kValorInvalido, QStringLiteral("Invalid property value"));
}

QString ElementoLista::SubItems(int indice) const
{
    ValidaSubItem(indice);
    return fila_ ? fila_->celda(indice) : QString();
}

void ElementoLista::setSubItems(int indice, const QString& texto)
{
    ValidaSubItem(indice);
    if (!fila_)
        return;
    fila_->ponCelda(indice, texto);
    CambioCelda(indice);
}

bool ElementoLista::Checked() const { return fila_ && fila_->marcada; }

void ElementoLista::setChecked(bool marcada)
{
    if (!fila_ || fila_->marcada == marcada)
        return;
    fila_->marcada = marcada;
    if (valido() && !fila_->pendiente)
        lista_->modelo_->CambioFila(fila_->posicion, 0, 0, {Qt::CheckStateRole});
}

bool ElementoLista::Selected() const
{
    if (!valido() || fila_->pendiente || !lista_->selectionModel())
        return false;
    return lista_->selectionModel()->isRowSelected(int(fila_->posicion), {});
}

void ElementoLista::setSelected(bool seleccionada)
{
    if (!valido() || fila_->pendiente || !lista_->selectionModel())
        return;
    const QModelIndex i = lista_->modelo_->index(int(fila_->posicion), 0);
    if (seleccionada)
        lista_->selectionModel()->setCurrentIndex(
            i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        lista_->selectionModel()->select(i, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}

int ElementoLista::ForeColor() const { return fila_ ? std::max(0, fila_->color(0)) : 0; }

void ElementoLista::setForeColor(int color)
{
    if (!fila_)
        return;
    fila_->ponColor(0, color);
    CambioCelda(0);
}

int ElementoLista::SubItemForeColor(int indice) const
{
    ValidaSubItem(indice);
    return fila_ ? std::max(0, fila_->color(indice)) : 0;
}

void ElementoLista::setSubItemForeColor(int indice, int color)
{
    ValidaSubItem(indice);
    if (!fila_)
        return;
    fila_->ponColor(indice, color);
    CambioCelda(indice);
}

QVariant ElementoLista::Tag() const { return fila_ ? fila_->etiqueta : QVariant(); }

void ElementoLista::setTag(const QVariant& valor)
{
    if (fila_)
        fila_->etiqueta = valor;
}

void ElementoLista::CambioCelda(int columna) const
{
    if (!valido() || fila_->pendiente)
        return;
    lista_->modelo_->CambioFila(fila_->posicion, columna, columna);
    // A sorted list keeps its order when the sorting column changes.
    if (lista_->ordenada_ && columna == lista_->claveOrden_)
        lista_->Ordena();
}

// ---------------------------------------------------------------- the list

ListaDocumentos::ListaDocumentos(QWidget* parent) : QTreeView(parent), modelo_(new ModeloLista(this))
{
    setModel(modelo_);
    setItemDelegate(new DelegadoLista(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int seccion) { emit ColumnClick(seccion + 1); });
    connect(modelo_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int desde, int hasta) { EnsanchaPara(desde, hasta); });
    connect(modelo_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& desde, const QModelIndex& hasta, const QList<int>& roles) {
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole))
                    EnsanchaPara(desde.row(), hasta.row());
            });
}

void ListaDocumentos::EnsanchaPara(int desde, int hasta)
{
    const int margen = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 4;
    hasta = std::min(hasta, int(modelo_->filas.size()) - 1);
    if (hasta < desde)
        return;
    // Measuring a text (shaping it) is what costs, and a long load brings
    // thousands of texts per column. The sum of a text's letters measured
    // one by one, unrounded, bounds its width closely; a slack covers a
    // font whose kerning or hinting widens a pair. Only the texts whose
    // bound passes the column's width are measured, widest bound first,
    // until the column is wide enough for the rest.
    const QFontMetricsF letra(font());
    std::array<qreal, 256> letras;
    letras.fill(-1);
    auto cota = [&](const QString& texto) {
        qreal suma = 0;
        for (const QChar c : texto) {
            const char16_t u = c.unicode();
            // A tab stop, a combining mark or a script shaped by its
            // neighbours is wider than its letters: measured for real.
            if (u == u'\t' || u >= 0x0300)
                return std::numeric_limits<int>::max() / 2;
            if (u < 256) {
                qreal& a = letras[u];
                if (a < 0)
                    a = letra.horizontalAdvance(c);
                suma += a;
            } else {
                suma += letra.horizontalAdvance(c);
            }
        }
        return int(std::ceil(suma * 1.05)) + 2;
    };
    // Every visible column but the tick's, scanned row by row: a row's
    // cells lie together, a column's do not.
    struct Columna {
        int indice;
        bool importe;
        int ancho;
        std::vector<std::pair<int, QString>> candidatos;
        QSet<QString> vistos;
    };
    std::vector<Columna> columnas;
    for (int columna = 1; columna < modelo_->columnCount(); ++columna)
        if (!isColumnHidden(columna))
            columnas.push_back({columna, modelo_->EsColumnaImporte(columna), columnWidth(columna), {}, {}});
    static const QString kVacia;
    for (int fila = desde; fila <= hasta; ++fila) {
        const QStringList& celdas = modelo_->filas[std::size_t(fila)]->celdas;
        for (Columna& col : columnas) {
            const QString& celda = celdas.size() > col.indice ? celdas.at(col.indice) : kVacia;
            if (col.importe) {
                // Only this column shows another text than its cell's.
                if (col.vistos.contains(celda))
                    continue;
                col.vistos.insert(celda);
                const QString texto = modelo_->index(fila, col.indice).data().toString();
                const int c = cota(texto);
                if (c + margen > col.ancho)
                    col.candidatos.emplace_back(c, texto);
            } else {
                const int c = cota(celda);
                if (c + margen > col.ancho)
                    col.candidatos.emplace_back(c, celda);
            }
        }
    }
    for (Columna& col : columnas) {
        std::stable_sort(col.candidatos.begin(), col.candidatos.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        int ancho = col.ancho;
        QSet<QString> medidos;
        for (const auto& [c, texto] : col.candidatos) {
            if (c + margen <= ancho)
                break;
            if (medidos.contains(texto))
                continue;
            medidos.insert(texto);
            ancho = std::max(ancho, Medida(texto) + margen);
        }
        if (ancho > columnWidth(col.indice))
            setColumnWidth(col.indice, ancho);
    }
}

int ListaDocumentos::Medida(const QString& texto)
{
    if (fuenteMedida_ != font() || medidas_.size() > 200000) {
        medidas_.clear();
        fuenteMedida_ = font();
    }
    const auto it = medidas_.constFind(texto);
    if (it != medidas_.constEnd())
        return *it;
    const int ancho = QFontMetrics(fuenteMedida_).horizontalAdvance(texto);
    medidas_.insert(texto, ancho);
    return ancho;
}

void ListaDocumentos::changeEvent(QEvent* evento)
{
    // Another letter or style measures otherwise.
    if (evento->type() == QEvent::FontChange || evento->type() == QEvent::StyleChange)
        medidas_.clear();
    QTreeView::changeEvent(evento);
}

ListaDocumentos::~ListaDocumentos() = default;

long ListaDocumentos::Cantidad() const { return long(modelo_->filas.size() + pendientes_.size()); }

std::shared_ptr<Fila> ListaDocumentos::FilaEn(long indice) const
{
    if (indice < 1 || indice > Cantidad())
        vb::Raise(kIndiceFuera, QStringLiteral("Index out of bounds"));
    const auto mostradas = long(modelo_->filas.size());
    return indice <= mostradas ? modelo_->filas[std::size_t(indice - 1)]
                               : pendientes_[std::size_t(indice - mostradas - 1)];
}

long ListaDocumentos::Filas::Count() const { return lista_->Cantidad(); }

ElementoLista ListaDocumentos::Filas::Add(const QString& Text, const QString& Key)
{
    if (!Key.isEmpty()) {
        auto igual = [&](const std::shared_ptr<Fila>& f) { return f->clave == Key; };
        if (std::any_of(lista_->modelo_->filas.begin(), lista_->modelo_->filas.end(), igual)
            || std::any_of(lista_->pendientes_.begin(), lista_->pendientes_.end(), igual))
            vb::Raise(kClaveRepetida, QStringLiteral("Key is not unique in collection"));
    }
    auto fila = std::make_shared<Fila>();
    fila->celdas.append(Text);
    fila->clave = Key;
    return lista_->Incorpora(std::move(fila));
}

ElementoLista ListaDocumentos::Filas::Add(QStringList celdas, std::vector<int> colores, bool marcada)
{
    auto fila = std::make_shared<Fila>();
    if (celdas.isEmpty())
        celdas.append(QString());
    fila->celdas = std::move(celdas);
    fila->colores = std::move(colores);
    fila->marcada = marcada;
    // The row is whole when the view first hears of it.
    return lista_->Incorpora(std::move(fila));
}

ElementoLista ListaDocumentos::Incorpora(std::shared_ptr<Fila> fila)
{
    if (cargando_) {
        fila->pendiente = true;
        fila->posicion = long(pendientes_.size());
        pendientes_.push_back(fila);
    } else {
        std::vector<std::shared_ptr<Fila>> una{fila};
        modelo_->Agrega(una);
        if (ordenada_)
            Ordena();
    }
    return ElementoLista(this, std::move(fila));
}

ElementoLista ListaDocumentos::Filas::Item(long indice) const
{
    return ElementoLista(lista_, lista_->FilaEn(indice));
}

void ListaDocumentos::Filas::Remove(long indice)
{
    const std::shared_ptr<Fila> fila = lista_->FilaEn(indice);
    if (!fila->pendiente) {
        lista_->modelo_->Quita(fila->posicion);
        return;
    }
    auto& espera = lista_->pendientes_;
    fila->enLista = false;
    espera.erase(espera.begin() + fila->posicion);
    fila->posicion = -1;
    for (std::size_t i = 0; i < espera.size(); ++i)
        espera[i]->posicion = long(i);
}

void ListaDocumentos::Filas::Clear()
{
    for (auto& fila : lista_->pendientes_) {
        fila->enLista = false;
        fila->posicion = -1;
    }
    lista_->pendientes_.clear();
    lista_->modelo_->Vacia();
}

long ListaDocumentos::Columnas::Count() const { return long(lista_->modelo_->encabezados.size()); }

void ListaDocumentos::Columnas::Add(const QString& Text, int Width)
{
    lista_->modelo_->AgregaColumna(Text, Width);
    lista_->AplicaAnchos();
}

void ListaDocumentos::Columnas::Clear() { lista_->modelo_->VaciaColumnas(); }

QString ListaDocumentos::Columnas::Text(long indice) const
{
    if (indice < 1 || indice > Count())
        vb::Raise(kIndiceFuera, QStringLiteral("Index out of bounds"));
    return lista_->modelo_->encabezados[std::size_t(indice - 1)].texto;
}

int ListaDocumentos::Columnas::Width(long indice) const
{
    if (indice < 1 || indice > Count())
        vb::Raise(kIndiceFuera, QStringLiteral("Index out of bounds"));
    const int columna = int(indice - 1);
    return lista_->isColumnHidden(columna) ? 0 : Tw(lista_->columnWidth(columna));
}

void ListaDocumentos::Columnas::setWidth(long indice, int Width)
{
    if (indice < 1 || indice > Count())
        vb::Raise(kIndiceFuera, QStringLiteral("Index out of bounds"));
    lista_->modelo_->encabezados[std::size_t(indice - 1)].ancho = Width;
    lista_->AplicaAnchos();
}

void ListaDocumentos::AplicaAnchos()
{
    for (std::size_t i = 0; i < modelo_->encabezados.size(); ++i) {
        const int ancho = modelo_->encabezados[i].ancho;
        setColumnHidden(int(i), ancho <= 0);
        // Never narrower than its heading in the smallest letter.
        if (ancho > 0)
            setColumnWidth(int(i), TamanoParaCabecera(header(), int(i), modelo_->encabezados[i].texto.trimmed(), Px(ancho)));
    }
}

bool ListaDocumentos::CheckBoxes() const { return modelo_->casillas; }

void ListaDocumentos::setCheckBoxes(bool conCasillas) { modelo_->CambioCasillas(conCasillas); }

void ListaDocumentos::setSorted(bool ordenada)
{
    ordenada_ = ordenada;
    if (ordenada_)
        Ordena();
}

void ListaDocumentos::setSortKey(int clave)
{
    claveOrden_ = clave;
    if (ordenada_)
        Ordena();
}

void ListaDocumentos::setSortOrder(int sentido)
{
    sentidoOrden_ = sentido;
    if (ordenada_)
        Ordena();
}

void ListaDocumentos::Ordena()
{
    const int columna = claveOrden_;
    const bool descendente = sentidoOrden_ == 1;
    modelo_->Ordena([columna, descendente](const std::shared_ptr<Fila>& a, const std::shared_ptr<Fila>& b) {
        const int c = a->celda(columna).compare(b->celda(columna), Qt::CaseInsensitive);
        return descendente ? c > 0 : c < 0;
    });
}

int ListaDocumentos::BackColor() const { return Fondo(viewport()); }

// The colour goes to the rows' area alone. A palette set on the list itself
// passes to its header and scroll bars, and the style names the pictures it
// keeps of them after their palette: each change of colour (a new trip and a
// stored one take turns) made new names, which Qt's image cache keeps for
// good even once it drops the pictures.
void ListaDocumentos::setBackColor(int color)
{
    if (BackColor() != color)
        PintaFondo(viewport(), color);
}

ElementoLista ListaDocumentos::SelectedItem() const
{
    if (!selectionModel())
        return {};
    const QModelIndexList filas = selectionModel()->selectedRows();
    if (filas.isEmpty())
        return {};
    return ElementoLista(const_cast<ListaDocumentos*>(this), modelo_->filas[std::size_t(filas.first().row())]);
}

ListaDocumentos::MarcasRetenidas::MarcasRetenidas(ListaDocumentos* lista) : lista_(lista)
{
    ++lista_->modelo_->retenidas;
}

ListaDocumentos::MarcasRetenidas::~MarcasRetenidas()
{
    if (lista_)
        --lista_->modelo_->retenidas;
}

bool ListaDocumentos::MarcasDelOperadorRetenidas() const
{
    return modelo_->retenidas > 0;
}

void ListaDocumentos::MarcaTodas(bool marcada)
{
    for (auto& fila : pendientes_)
        fila->marcada = marcada;
    modelo_->MarcaTodas(marcada);
}

void ListaDocumentos::IniciaCarga() { cargando_ = true; }

void ListaDocumentos::TerminaCarga()
{
    cargando_ = false;
    modelo_->Agrega(pendientes_);
    if (ordenada_)
        Ordena();
}
