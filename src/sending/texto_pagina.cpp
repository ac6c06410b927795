#include "sending/texto_pagina.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace envio {

namespace {

// A block's text on one line: its breaks and no-break spaces as blanks,
// pictures (object characters) left out.
QString Linea(const QTextBlock& bloque)
{
    QString texto = bloque.text();
    texto.replace(QChar::LineSeparator, u' ').replace(QChar::ParagraphSeparator, u' ').replace(QChar::Nbsp, u' ');
    texto.remove(QChar::ObjectReplacementCharacter);
    return texto.simplified();
}

// A block's lines: its breaks end lines.
QStringList Lineas(const QTextBlock& bloque)
{
    QString texto = bloque.text();
    texto.replace(QChar::ParagraphSeparator, QChar::LineSeparator).replace(QChar::Nbsp, u' ');
    texto.remove(QChar::ObjectReplacementCharacter);
    QStringList lineas;
    for (const QString& l : texto.split(QChar::LineSeparator))
        lineas << l.simplified();
    return lineas;
}

void Agrega(QTextFrame::iterator desde, QTextFrame::iterator hasta, QStringList& lineas);

// Whether a cell holds a frame of its own (a table inside the cell).
bool TieneMarcos(const QTextTableCell& celda)
{
    for (auto it = celda.begin(); !it.atEnd(); ++it)
        if (it.currentFrame())
            return true;
    return false;
}

// A cell's text on one line: its blocks joined by a blank.
QString TextoCelda(const QTextTableCell& celda)
{
    QStringList partes;
    for (auto it = celda.begin(); !it.atEnd(); ++it)
        if (const QString l = Linea(it.currentBlock()); !l.isEmpty())
            partes << l;
    return partes.join(u' ');
}

void AgregaTabla(const QTextTable& tabla, QStringList& lineas)
{
    for (int fila = 0; fila < tabla.rows(); ++fila) {
        QList<QTextTableCell> celdas;
        bool anidada = false;
        for (int col = 0; col < tabla.columns(); ++col) {
            const QTextTableCell celda = tabla.cellAt(fila, col);
            // A cell spanning rows or columns is taken where it begins.
            if (!celda.isValid() || celda.row() != fila || celda.column() != col)
                continue;
            celdas << celda;
            anidada = anidada || TieneMarcos(celda);
        }
        if (anidada) {
            // A layout row: what its cells hold, each on its own lines.
            for (const QTextTableCell& celda : celdas)
                Agrega(celda.begin(), celda.end(), lineas);
            continue;
        }
        // Empty cells between others keep their place, so that a value
        // stands under its heading; those at the ends go.
        QStringList textos;
        for (const QTextTableCell& celda : celdas)
            textos << TextoCelda(celda);
        while (!textos.isEmpty() && textos.first().isEmpty())
            textos.removeFirst();
        while (!textos.isEmpty() && textos.last().isEmpty())
            textos.removeLast();
        lineas << textos.join(u'\t');
    }
}

void Agrega(QTextFrame::iterator desde, QTextFrame::iterator hasta, QStringList& lineas)
{
    for (auto it = desde; it != hasta && !it.atEnd(); ++it) {
        if (QTextFrame* marco = it.currentFrame()) {
            if (const auto* tabla = qobject_cast<QTextTable*>(marco))
                AgregaTabla(*tabla, lineas);
            else
                Agrega(marco->begin(), marco->end(), lineas);
        } else if (it.currentBlock().isValid()) {
            lineas << Lineas(it.currentBlock());
        }
    }
}

} // namespace

QString TextoDePagina(const QString& html)
{
    QTextDocument documento;
    documento.setHtml(html);
    QStringList lineas;
    QTextFrame* raiz = documento.rootFrame();
    Agrega(raiz->begin(), raiz->end(), lineas);
    QStringList resultado;
    for (const QString& l : lineas) {
        if (l.isEmpty() && (resultado.isEmpty() || resultado.last().isEmpty()))
            continue;
        resultado << l;
    }
    while (!resultado.isEmpty() && resultado.last().isEmpty())
        resultado.removeLast();
    return resultado.join(QStringLiteral("\r\n"));
}

} // namespace envio
