#pragma once
// Outside programs the report tests read their outputs with: pdftotext for
// a PDF's text, python3 for the cells of a spreadsheet.

#include <QLocale>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

// Runs a program to its end; its standard output.
inline QString EjecutaPrograma(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    EXPECT_TRUE(p.waitForFinished(60000)) << programa.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << QString::fromUtf8(p.readAllStandardError()).toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The cells of the first sheet, one "REF tipo valor" a line (s text, n number).
inline QString CeldasHoja(const QString& ruta)
{
    static const char* guion = R"PY(
import sys, zipfile, re
z = zipfile.ZipFile(sys.argv[1])
textos = re.findall(r'<t[^>]*>([^<]*)</t>', z.read('xl/sharedStrings.xml').decode())
hoja = z.read('xl/worksheets/sheet1.xml').decode()
for ref, atributos, valor in re.findall(r'<c r="([A-Z]+[0-9]+)"([^>]*)><v>([^<]*)</v></c>', hoja):
    if 't="s"' in atributos:
        print(ref, 's', textos[int(valor)])
    else:
        print(ref, 'n', valor)
)PY";
    return EjecutaPrograma(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(guion), ruta});
}

// A number cell's value as the shortest text that reads back as the same
// double: "8.216" for the double nearest 8.216, whatever digits the file
// spells it with; a binary neighbour of it keeps its tail.
inline QString NumeroDeCelda(const QString& escrito)
{
    return QString::number(escrito.toDouble(), 'g', QLocale::FloatingPointShortest);
}

// One cell of a workbook's first sheet as a reader finds it: its place
// (from 0), its kind ("s" text, "n" number, "b" boolean), its value as
// written in the file and its number format's code ("General" when none).
struct CeldaHoja {
    int fila = 0, columna = 0;
    QString tipo, valor, formato;
};

// The cells of the first sheet, row by row, read from the file's XML (the
// sheet, its shared texts and the number formats of its cell styles).
inline std::vector<CeldaHoja> CeldasConFormato(const QString& ruta)
{
    static const char* guion = R"PY(
import sys, zipfile, re, html
z = zipfile.ZipFile(sys.argv[1])
nombres = z.namelist()
textos = []
if 'xl/sharedStrings.xml' in nombres:
    for si in re.findall(r'<si>(.*?)</si>', z.read('xl/sharedStrings.xml').decode(), re.S):
        textos.append(html.unescape(''.join(re.findall(r'<t[^>]*>([^<]*)</t>', si))))
estilos = z.read('xl/styles.xml').decode()
propios = {int(i): html.unescape(c) for i, c in re.findall(r'<numFmt numFmtId="(\d+)" formatCode="([^"]*)"', estilos)}
fijos = {0: 'General', 1: '0', 2: '0.00', 3: '#,##0', 4: '#,##0.00', 9: '0%', 10: '0.00%', 11: '0.00E+00',
         14: 'mm-dd-yy', 15: 'd-mmm-yy', 16: 'd-mmm', 17: 'mmm-yy', 18: 'h:mm AM/PM', 19: 'h:mm:ss AM/PM',
         20: 'h:mm', 21: 'h:mm:ss', 22: 'm/d/yy h:mm', 49: '@'}
xfs = re.search(r'<cellXfs[^>]*>(.*?)</cellXfs>', estilos, re.S).group(1)
formatos = []
for xf in re.findall(r'<xf [^>]*?/?>', xfs):
    m = re.search(r'numFmtId="(\d+)"', xf)
    i = int(m.group(1)) if m else 0
    formatos.append(propios.get(i, fijos.get(i, str(i))))
hoja = z.read('xl/worksheets/sheet1.xml').decode()
def columna(letras):
    n = 0
    for c in letras:
        n = n * 26 + ord(c) - 64
    return n - 1
for ref, atributos, cuerpo in re.findall(r'<c r="([A-Z]+[0-9]+)"([^>]*?)(?:/>|>(.*?)</c>)', hoja, re.S):
    letras, numero = re.match(r'([A-Z]+)([0-9]+)', ref).groups()
    t = re.search(r' t="([^"]*)"', atributos)
    t = t.group(1) if t else 'n'
    s = re.search(r' s="(\d+)"', atributos)
    formato = formatos[int(s.group(1))] if s else 'General'
    v = re.search(r'<v>([^<]*)</v>', cuerpo or '')
    if t == 'inlineStr':
        valor, t = html.unescape(''.join(re.findall(r'<t[^>]*>([^<]*)</t>', cuerpo))), 's'
    elif not v:
        continue
    elif t == 's':
        valor = textos[int(v.group(1))]
    else:
        valor = html.unescape(v.group(1))
    print('\t'.join([str(int(numero) - 1), str(columna(letras)), t, valor.replace('\t', ' ').replace('\n', ' '), formato]))
)PY";
    std::vector<CeldaHoja> r;
    const QString salida =
        EjecutaPrograma(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(guion), ruta});
    for (const QString& linea : salida.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList p = linea.split(u'\t');
        if (p.size() == 5)
            r.push_back({p[0].toInt(), p[1].toInt(), p[2], p[3], p[4]});
    }
    return r;
}
