#pragma once
// Outside programs the report tests read their outputs with: pdftotext for
// a PDF's text, python3 for the cells of a spreadsheet.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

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
