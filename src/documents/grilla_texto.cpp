#include "documents/grilla_texto.h"

#include <QStringList>

#include "platform/vb/error.h"

#include <QStringLiteral>

namespace {

// What the flexible grid raises for a row or column it does not have.
constexpr long kSubindiceFueraDeRango = 381;
// And for a count it cannot take.
constexpr long kValorNoValido = 380;

[[noreturn]] void FueraDeRango()
{
    vb::Raise(kSubindiceFueraDeRango, QStringLiteral("Subscript out of range"), QStringLiteral("MSFlexGrid"));
}

[[noreturn]] void ValorNoValido()
{
    vb::Raise(kValorNoValido, QStringLiteral("Invalid property value"), QStringLiteral("MSFlexGrid"));
}

} // namespace

GrillaTexto::GrillaTexto(const QString& nombre, long filas, long columnas) : nombre_(nombre)
{
    Redimensiona(filas, columnas);
}

void GrillaTexto::Redimensiona(long filas, long columnas)
{
    QVector<Celda> nuevas(filas * columnas);
    const long filasQuedan = qMin(filas, filas_);
    const long columnasQuedan = qMin(columnas, columnas_);
    for (long f = 0; f < filasQuedan; ++f)
        for (long c = 0; c < columnasQuedan; ++c)
            nuevas[f * columnas + c] = celdas_[f * columnas_ + c];
    celdas_ = std::move(nuevas);
    anchos_.resize(columnas);
    alineaciones_.resize(columnas);
    for (long c = columnas_; c < columnas; ++c) {
        anchos_[c] = -1;
        alineaciones_[c] = General;
    }
    filas_ = filas;
    columnas_ = columnas;
    fila_ = qBound(0L, fila_, qMax(0L, filas_ - 1));
    columna_ = qBound(0L, columna_, qMax(0L, columnas_ - 1));
}

void GrillaTexto::AddItem(const QString& texto, long fila)
{
    if (fila == -1)
        fila = filas_;
    if (fila < 0 || fila > filas_)
        CompruebaFila(fila);
    QVector<Celda> nuevas(columnas_);
    const QStringList partes = texto.split(QLatin1Char('\t'));
    for (long c = 0; c < columnas_ && c < partes.size(); ++c)
        nuevas[c].texto = partes[c];
    celdas_.insert(fila * columnas_, columnas_, Celda());
    for (long c = 0; c < columnas_; ++c)
        celdas_[fila * columnas_ + c] = nuevas[c];
    ++filas_;
    Avisa(CambioEstructura | CambioCeldas);
}

void GrillaTexto::SetRows(long filas)
{
    if (filas < 0 || filas < filasFijas_)
        ValorNoValido();
    if (filas == filas_)
        return;
    Redimensiona(filas, columnas_);
    Avisa(CambioEstructura);
}

void GrillaTexto::RemoveItem(long fila)
{
    CompruebaFila(fila);
    if (fila < filasFijas_ || filas_ - 1 < filasFijas_)
        ValorNoValido();
    celdas_.remove(fila * columnas_, columnas_);
    --filas_;
    fila_ = qBound(0L, fila_, qMax(0L, filas_ - 1));
    Avisa(CambioEstructura | CambioCeldas);
}

void GrillaTexto::SetCols(long columnas)
{
    if (columnas < 0 || columnas < columnasFijas_)
        ValorNoValido();
    if (columnas == columnas_)
        return;
    Redimensiona(filas_, columnas);
    Avisa(CambioEstructura);
}

void GrillaTexto::SetFixedRows(long filas)
{
    if (filas < 0 || filas > filas_)
        ValorNoValido();
    filasFijas_ = filas;
    Avisa(CambioEstructura);
}

void GrillaTexto::SetFixedCols(long columnas)
{
    if (columnas < 0 || columnas > columnas_)
        ValorNoValido();
    columnasFijas_ = columnas;
    Avisa(CambioEstructura);
}

void GrillaTexto::CompruebaFila(long fila) const
{
    if (fila < 0 || fila >= filas_)
        FueraDeRango();
}

void GrillaTexto::CompruebaColumna(long columna) const
{
    if (columna < 0 || columna >= columnas_)
        FueraDeRango();
}

QString GrillaTexto::TextMatrix(long fila, long columna) const
{
    CompruebaFila(fila);
    CompruebaColumna(columna);
    return celdas_[fila * columnas_ + columna].texto;
}

void GrillaTexto::SetTextMatrix(long fila, long columna, const QString& texto)
{
    CompruebaFila(fila);
    CompruebaColumna(columna);
    celdas_[fila * columnas_ + columna].texto = texto;
    Avisa(CambioCeldas);
}

QString GrillaTexto::TextArray(long indice) const
{
    if (indice < 0 || indice >= celdas_.size())
        FueraDeRango();
    return celdas_[indice].texto;
}

void GrillaTexto::SetTextArray(long indice, const QString& texto)
{
    if (indice < 0 || indice >= celdas_.size())
        FueraDeRango();
    celdas_[indice].texto = texto;
    Avisa(CambioCeldas);
}

long GrillaTexto::ColWidth(long columna) const
{
    CompruebaColumna(columna);
    return anchos_[columna] < 0 ? kAnchoColumnaPorDefecto : anchos_[columna];
}

void GrillaTexto::SetColWidth(long columna, long ancho)
{
    CompruebaColumna(columna);
    if (ancho < -1)
        ValorNoValido();
    anchos_[columna] = ancho;
    Avisa(CambioColumnas);
}

qint16 GrillaTexto::ColAlignment(long columna) const
{
    CompruebaColumna(columna);
    return alineaciones_[columna];
}

void GrillaTexto::SetColAlignment(long columna, qint16 alineacion)
{
    CompruebaColumna(columna);
    if (alineacion < IzquierdaArriba || alineacion > General)
        ValorNoValido();
    alineaciones_[columna] = alineacion;
    Avisa(CambioColumnas | CambioCeldas);
}

void GrillaTexto::SetRow(long fila)
{
    CompruebaFila(fila);
    if (fila == fila_)
        return;
    fila_ = fila;
    Avisa(CambioActual);
}

void GrillaTexto::SetCol(long columna)
{
    CompruebaColumna(columna);
    if (columna == columna_)
        return;
    columna_ = columna;
    Avisa(CambioActual);
}

GrillaTexto::Celda& GrillaTexto::Actual()
{
    CompruebaFila(fila_);
    CompruebaColumna(columna_);
    return celdas_[fila_ * columnas_ + columna_];
}

const GrillaTexto::Celda& GrillaTexto::Actual() const
{
    CompruebaFila(fila_);
    CompruebaColumna(columna_);
    return celdas_[fila_ * columnas_ + columna_];
}

long GrillaTexto::CellForeColor() const
{
    return qMax(0L, Actual().colorTexto);
}

void GrillaTexto::SetCellForeColor(long color)
{
    Actual().colorTexto = color;
    Avisa(CambioCeldas);
}

long GrillaTexto::CellBackColor() const
{
    return qMax(0L, Actual().colorFondo);
}

void GrillaTexto::SetCellBackColor(long color)
{
    Actual().colorFondo = color;
    Avisa(CambioCeldas);
}

qint16 GrillaTexto::CellAlignment() const
{
    const qint16 propia = Actual().alineacion;
    return propia < 0 ? alineaciones_[columna_] : propia;
}

void GrillaTexto::SetCellAlignment(qint16 alineacion)
{
    if (alineacion < IzquierdaArriba || alineacion > General)
        ValorNoValido();
    Actual().alineacion = alineacion;
    Avisa(CambioCeldas);
}

bool GrillaTexto::TieneColorTexto(long fila, long columna) const
{
    CompruebaFila(fila);
    CompruebaColumna(columna);
    return celdas_[fila * columnas_ + columna].colorTexto >= 0;
}

bool GrillaTexto::TieneColorFondo(long fila, long columna) const
{
    CompruebaFila(fila);
    CompruebaColumna(columna);
    return celdas_[fila * columnas_ + columna].colorFondo >= 0;
}

long GrillaTexto::ColorTexto(long fila, long columna) const
{
    return TieneColorTexto(fila, columna) ? celdas_[fila * columnas_ + columna].colorTexto : 0;
}

long GrillaTexto::ColorFondo(long fila, long columna) const
{
    return TieneColorFondo(fila, columna) ? celdas_[fila * columnas_ + columna].colorFondo : 0;
}

qint16 GrillaTexto::AlineacionCelda(long fila, long columna) const
{
    CompruebaFila(fila);
    CompruebaColumna(columna);
    const qint16 propia = celdas_[fila * columnas_ + columna].alineacion;
    return propia < 0 ? alineaciones_[columna] : propia;
}

void GrillaTexto::SetFontSize(double tamano)
{
    if (tamano <= 0)
        ValorNoValido();
    tamanoFuente_ = tamano;
    Avisa(CambioFuente);
}

void GrillaTexto::SetRedraw(bool redibuja)
{
    redibuja_ = redibuja;
    if (redibuja_ && pendientes_ != 0) {
        const int cambios = pendientes_;
        pendientes_ = 0;
        if (observador_)
            observador_(cambios);
    }
}

void GrillaTexto::Clear()
{
    for (Celda& celda : celdas_)
        celda = Celda();
    Avisa(CambioCeldas);
}

void GrillaTexto::Refresh()
{
    Avisa(CambioCeldas | CambioColumnas | CambioActual);
}

void GrillaTexto::Avisa(int cambios)
{
    if (!redibuja_) {
        pendientes_ |= cambios;
        return;
    }
    if (observador_)
        observador_(cambios);
}
