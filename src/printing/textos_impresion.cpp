#include "printing/textos_impresion.h"

#include "data/db_dll.h"
#include "documents/clscmncptes.h"
#include "platform/errors/rutina.h"
#include "platform/vexanor/cls_funciones.h"

namespace {

// The document class reads its lot and serial cells with the same split;
// its reader keeps no state of a document, so one instance serves all.
const ClsCmnCptes& LectorListas()
{
    static const ClsCmnCptes lector;
    return lector;
}

} // namespace

QString ReemplazaAcentosRTF(QString& Texto)
{
    static const std::pair<const char*, char16_t> codigos[] = {
        {"\\e1", u'a'}, {"\\e9", u'e'}, {"\\ed", u'i'}, {"\\f3", u'o'}, {"\\fa", u'u'}};
    for (const auto& [codigo, vocal] : codigos)
        Texto.replace(QLatin1String(codigo), QString(QChar(vocal)), Qt::CaseInsensitive);
    return Texto;
}

void Cuenta_Series_Y_Lotes(const QString& Texto, QStringList& Arreglo)
{
    LectorListas().DescomponeSerieLote(Texto, Arreglo);
}

QString Cuenta_Series_Lotes(QString& Lotes, const QString& Series)
{
    QString resultado;
    errores::Rutina r([](const vb::ErrorVB& e) {
        return gDB->TratamientoErrores(e, std::nullopt, QStringLiteral("Cuenta_Series_Lotes"));
    });
    r.paso([&] {
        Lotes = gFunciones->QuitaCaracteres(Lotes, QString(QChar(0x00FF)));
        QStringList s, l;
        Cuenta_Series_Y_Lotes(Series, s);
        Cuenta_Series_Y_Lotes(Lotes, l);
        if (Series.isEmpty() && !Lotes.isEmpty())
            s = QStringList(l.size(), QString());
        for (qsizetype i = 0; i < l.size(); ++i)
            if (i < s.size() && gFunciones->ValorMoneda(vb::Variant(s[i])) > vb::Moneda(0))
                resultado += l[i] + QLatin1Char(' ');
    });
    return resultado;
}

QString EntradasSeparadas(const QString& lista)
{
    QStringList entradas;
    Cuenta_Series_Y_Lotes(lista, entradas);
    entradas.removeAll(QString());
    return entradas.join(QLatin1Char(' '));
}
