#pragma once
// Runs an outside program (pdftotext, python3, reparto-bd) with an argument
// list and gives back what it wrote to standard output; a program that fails
// or does not end within a minute fails the test. Also the cells of a
// spreadsheet file, read by python3.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

inline QString SalidaDePrograma(const QString& programa, const QStringList& argumentos)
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
    return SalidaDePrograma(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(guion), ruta});
}
