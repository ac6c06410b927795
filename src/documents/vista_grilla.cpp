/*
 * Shows a GrillaTexto in a Qt table and keeps the two in step. The grid owns the contents: the
 * model copies no cells and reads text, colours and alignment from it whenever Qt asks. Changes
 * arrive through the grid's observer as a set of flags, which the view passes first to the model
 * and then to widths, headings and current cell. A selection made in the view travels the other
 * way, into the grid's row and column, and `sincronizando_` keeps it from echoing. Widths are
 * twips in the grid and pixels in Qt.
 */
#include "documents/vista_grilla.h"

#include "common/texto_entero.h"

#include "platform/vb/conversion.h"
#include "platform/vb/variant.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPalette>
#include <QResizeEvent>

namespace {

long PixelesATwips(long pixeles)
{
    return pixeles * GrillaTexto::kTwipsPorPixel;
}

int TwipsAPixeles(long twips)
{
    // Adding half a pixel's worth of twips rounds to the nearest pixel, where plain division would
    // cut the fraction off.
    return int((twips + GrillaTexto::kTwipsPorPixel / 2) / GrillaTexto::kTwipsPorPixel);
}

} // namespace

// ---------------------------------------------------------------- the model

ModeloGrilla::ModeloGrilla(GrillaTexto& grilla, QObject* padre) : QAbstractTableModel(padre), grilla_(grilla)
{
    TomaDimensiones();
}

void ModeloGrilla::TomaDimensiones()
{
    // At most one fixed row becomes the Qt header; further fixed rows stay in the body. With 10
    // rows, 2 of them fixed, the header takes 1 and the model has 9. The counts are stored because
    // Qt needs them to stay the same between resets.
    cabecera_ = grilla_.FixedRows() > 0 && grilla_.Rows() > 0 ? 1 : 0;
    filas_ = int(grilla_.Rows() - cabecera_);
    columnas_ = int(grilla_.Cols());
}

int ModeloGrilla::rowCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : filas_;
}

int ModeloGrilla::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : columnas_;
}

QVariant ModeloGrilla::data(const QModelIndex& indice, int rol) const
{
    if (!indice.isValid())
        return {};
    const long fila = indice.row() + cabecera_;
    const long columna = indice.column();
    // Tested against the live grid, which may already have shrunk while the stored counts still
    // await their reset.
    if (fila >= grilla_.Rows() || columna >= grilla_.Cols())
        return {};
    const bool fija = fila < grilla_.FixedRows() || columna < grilla_.FixedCols();
    switch (rol) {
    case Qt::DisplayRole:
        return grilla_.TextMatrix(fila, columna);
    case Qt::TextAlignmentRole:
        return int(VistaGrilla::AlineacionQt(grilla_.AlineacionCelda(fila, columna),
                                             grilla_.TextMatrix(fila, columna)));
    case Qt::ForegroundRole:
        if (grilla_.TieneColorTexto(fila, columna))
            return VistaGrilla::ColorVB(grilla_.ColorTexto(fila, columna));
        return {};
    case Qt::BackgroundRole:
        if (grilla_.TieneColorFondo(fila, columna))
            return VistaGrilla::ColorVB(grilla_.ColorFondo(fila, columna));
        // Fixed cells left in the body take the button colour, unless the grid gives them one of
        // their own.
        if (fija)
            return QPalette().color(QPalette::Button);
        return {};
    default:
        return {};
    }
}

QVariant ModeloGrilla::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    // Without a heading row in the grid, Qt's own header data is used.
    if (orientacion != Qt::Horizontal || cabecera_ == 0 || seccion < 0 || seccion >= columnas_ ||
        seccion >= grilla_.Cols() || grilla_.Rows() == 0)
        return QAbstractTableModel::headerData(seccion, orientacion, rol);
    if (rol == Qt::DisplayRole)
        return grilla_.TextMatrix(0, seccion);
    if (rol == Qt::FontRole)
        return letrasCabecera_.contains(seccion) ? QVariant(letrasCabecera_.value(seccion)) : QVariant();
    return {};
}

bool ModeloGrilla::setHeaderData(int seccion, Qt::Orientation orientacion, const QVariant& valor, int rol)
{
    if (orientacion != Qt::Horizontal || rol != Qt::FontRole || seccion < 0)
        return false;
    // An invalid value removes the section's font, and the header goes back to its default one.
    if (valor.isValid())
        letrasCabecera_.insert(seccion, valor.value<QFont>());
    else
        letrasCabecera_.remove(seccion);
    emit headerDataChanged(orientacion, seccion, seccion);
    return true;
}

void ModeloGrilla::Actualiza(int cambios)
{
    if (cambios & GrillaTexto::CambioEstructura) {
        // The counts may change only between the begin and end of the reset. After it the view
        // reads everything again, so the other flags need no signal of their own.
        beginResetModel();
        TomaDimensiones();
        endResetModel();
        return;
    }
    if (cambios & (GrillaTexto::CambioCeldas | GrillaTexto::CambioColumnas)) {
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        if (columnCount() > 0)
            emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
}

// ----------------------------------------------------------------- the view

VistaGrilla::VistaGrilla(const QString& nombre, QWidget* padre)
    : QTableView(padre), grilla_(nombre), modelo_(grilla_)
{
    setObjectName(nombre);
    setModel(&modelo_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int seccion) { MuestraCabeceraEntera(horizontalHeader(), seccion); });
    // The observer captures `this`, so the destructor has to remove it. Nothing was reported
    // before this point, hence the explicit width and column set-up that follows.
    grilla_.SetObservador([this](int cambios) { Cambio(cambios); });
    grilla_.SetWidth(PixelesATwips(width()));
    AplicaAnchos();
}

VistaGrilla::~VistaGrilla()
{
    grilla_.SetObservador({});
}

QColor VistaGrilla::ColorVB(long color)
{
    // Red is in the lowest byte and blue in the highest of the three: 0x0000FF is red and 0xFF0000
    // is blue.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

Qt::Alignment VistaGrilla::AlineacionQt(qint16 alineacion, const QString& texto)
{
    if (alineacion == GrillaTexto::General) {
        const bool numero = !texto.trimmed().isEmpty() && vb::IsNumeric(vb::Variant(texto));
        return (numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    if (alineacion < 0 || alineacion > GrillaTexto::DerechaAbajo)
        return Qt::AlignLeft | Qt::AlignVCenter;
    // The codes run down each column of positions, three at a time: 4 gives 4 / 3 = 1 and 4 % 3 =
    // 1, centred both ways, and 2 gives left and bottom.
    return horizontal[alineacion / 3] | vertical[alineacion % 3];
}

void VistaGrilla::Cambio(int cambios)
{
    // The model goes first, because the widths and the current cell below need its new row and
    // column counts. A reset also loses the view's current cell, so a structure change sets it
    // again at the end.
    modelo_.Actualiza(cambios);
    if (cambios & GrillaTexto::CambioFuente) {
        QFont fuente = font();
        fuente.setPointSizeF(grilla_.FontSize());
        setFont(fuente);
    }
    if (cambios & (GrillaTexto::CambioEstructura | GrillaTexto::CambioColumnas))
        AplicaAnchos();
    if (cambios & (GrillaTexto::CambioEstructura | GrillaTexto::CambioColumnas | GrillaTexto::CambioCeldas
                   | GrillaTexto::CambioFuente))
        AjustaCabeceras();
    if (cambios & (GrillaTexto::CambioEstructura | GrillaTexto::CambioActual))
        AplicaActual();
}

void VistaGrilla::AplicaAnchos()
{
    for (long c = 0; c < grilla_.Cols(); ++c) {
        const long ancho = grilla_.ColWidth(c);
        // A width of 0 hides the column. Any other value shows it again, since it may have been
        // hidden by an earlier 0.
        setColumnHidden(int(c), ancho == 0);
        if (ancho > 0)
            setColumnWidth(int(c), TwipsAPixeles(ancho));
    }
}

void VistaGrilla::AjustaCabeceras()
{
    // A change of cells is measured only when it changed a heading.
    QStringList cabeceras;
    if (modelo_.FilasCabecera() > 0)
        for (long c = 0; c < grilla_.Cols(); ++c)
            cabeceras << grilla_.TextMatrix(0, c);
    if (cabeceras == cabecerasMedidas_ && font() == letraMedida_)
        return;
    cabecerasMedidas_ = cabeceras;
    letraMedida_ = font();
    MuestraCabecerasEnteras(horizontalHeader());
}

void VistaGrilla::AplicaActual()
{
    const long fila = grilla_.Row() - modelo_.FilasCabecera();
    // The grid's current cell may be in the heading row, which gives -1 here and has no
    // counterpart in the body; the view then keeps its own.
    if (fila < 0 || fila >= modelo_.rowCount() || grilla_.Col() >= modelo_.columnCount())
        return;
    sincronizando_ = true;
    setCurrentIndex(modelo_.index(int(fila), int(grilla_.Col())));
    sincronizando_ = false;
}

void VistaGrilla::currentChanged(const QModelIndex& actual, const QModelIndex& anterior)
{
    QTableView::currentChanged(actual, anterior);
    // A move started by AplicaActual came from the grid, so it is not written back.
    if (sincronizando_ || !actual.isValid())
        return;
    sincronizando_ = true;
    grilla_.SetRow(actual.row() + modelo_.FilasCabecera());
    grilla_.SetCol(actual.column());
    sincronizando_ = false;
}

void VistaGrilla::resizeEvent(QResizeEvent* evento)
{
    QTableView::resizeEvent(evento);
    // The event tells the visible area's size; the layout reads the whole width.
    grilla_.SetWidth(PixelesATwips(width()));
}

// ------------------------------------------------------------ the measurer

MedidorFuente::MedidorFuente(const QWidget* ventana) : ventana_(ventana) {}

long MedidorFuente::TextWidth(const QString& texto) const
{
    if (!ventana_)
        return 0;
    const QFontMetrics medidas(ventana_->font());
    const int dpi = qMax(1, ventana_->logicalDpiX());
    // A twip is 1/1440 inch: 50 pixels at 96 dpi are 50 * 1440 / 96 = 750. Multiplying before
    // dividing keeps the precision, and the minimum of 1 dpi avoids a division by zero.
    return long(medidas.horizontalAdvance(texto)) * 1440 / dpi;
}
