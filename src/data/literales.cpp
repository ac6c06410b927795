// DB_Dll: SQL literals, classes of ADO field types and the object-name helpers.
#include "data/db_dll.h"

#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"

#include <initializer_list>

namespace {

const clsFunciones& funciones()
{
    static const clsFunciones propias;
    return propias;
}

bool EnLista(const vb::Variant& Qtype, std::initializer_list<long> codigos)
{
    if (!Qtype.esNumerico())
        return false;
    const double codigo = Qtype.toDouble();
    for (long c : codigos)
        if (codigo == double(c))
            return true;
    return false;
}

QString Comillas(const QString& texto)
{
    return QStringLiteral("'") + texto + QStringLiteral("'");
}

} // namespace

vb::Variant DB_Dll::SQLValue(const vb::Variant& valor, const QString& Tipo) const
{
    if (Tipo == QStringLiteral("@")) {
        const vb::Variant numero = valor.isNull() ? vb::Variant(0) : valor;
        const QString texto = funciones().ValorMoneda(numero).toString();
        return funciones().Reemplaza(texto, QStringLiteral(","), QStringLiteral("."));
    }
    if (valor.isNull())
        return QStringLiteral("NULL");
    if (Tipo == QStringLiteral("'")) {
        // Doubling the apostrophes keeps the text as typed and inside its literal.
        return Comillas(funciones().TextoSQL(valor.toString()));
    }
    return valor.toString();
}

vb::Variant DB_Dll::SQLValue(const TextoSQLSeguro& valor, const QString& Tipo) const
{
    if (Tipo == QStringLiteral("'"))
        return Comillas(valor);
    return SQLValue(vb::Variant(QString(valor)), Tipo);
}

vb::Variant DB_Dll::SQLValue2(const vb::Variant& valor, const QString& Tipo) const
{
    return SQLValue(valor, Tipo);
}

vb::Variant DB_Dll::SQLValue2(const TextoSQLSeguro& valor, const QString& Tipo) const
{
    return SQLValue(valor, Tipo);
}

bool DB_Dll::adodate(const vb::Variant& Qtype) const
{
    return EnLista(Qtype, {7, 64, 133, 134, 135, 137});
}

bool DB_Dll::ADOText(const vb::Variant& Qtype) const
{
    return EnLista(Qtype, {8, 129, 130, 200, 201, 202, 203});
}

bool DB_Dll::ADONumeric(const vb::Variant& Qtype) const
{
    return EnLista(Qtype, {2, 3, 4, 5, 14, 16, 17, 18, 19, 20, 21, 131});
}

bool DB_Dll::ADOCurrency(const vb::Variant& Qtype) const
{
    return EnLista(Qtype, {6});
}

bool DB_Dll::ADOBoolean(const vb::Variant& Qtype) const
{
    return EnLista(Qtype, {11});
}

QString DB_Dll::ADOComilla(const vb::Variant& Qtype) const
{
    return adodate(Qtype) || ADOText(Qtype) ? QStringLiteral("'") : QString();
}

QString DB_Dll::stSTF(QString& rsName, qint16 rnPart) const
{
    const long punto = vb::InStr(1, rsName, QStringLiteral("."), vb::vbTextCompare);
    if (punto == 0)
        return rsName;
    if (vb::InStr(punto + 1, rsName, QStringLiteral("."), vb::vbTextCompare) > 0) {
        rsName = StripOwner(rsName);
        return rsName;
    }
    return rnPart != 0 ? vb::Mid(rsName, punto + 1) : vb::Left(rsName, punto - 1);
}

QString DB_Dll::AddBrackets(const QString& rObjName) const
{
    if (vb::InStr(1, rObjName, QStringLiteral(" "), vb::vbTextCompare) > 0
        && vb::Left(rObjName, 1) != QStringLiteral("["))
        return QStringLiteral("[") + rObjName + QStringLiteral("]");
    return rObjName;
}

QString DB_Dll::StripConnect(const QString& rsTblName) const
{
    const long flecha = vb::InStr(1, rsTblName, QStringLiteral("->"), vb::vbTextCompare);
    if (flecha > 0)
        return vb::Left(rsTblName, flecha - 2);
    return rsTblName;
}

QString DB_Dll::StripBrackets(const QString& rsObjName) const
{
    if (vb::Left(rsObjName, 1) == QStringLiteral("["))
        return vb::Mid(rsObjName, 2, vb::Len(rsObjName) - 2);
    return rsObjName;
}

QString DB_Dll::StripOwner(QString& rsTblName) const
{
    const long punto = vb::InStr(1, rsTblName, QStringLiteral("."), vb::vbTextCompare);
    if (punto > 0)
        rsTblName = vb::Mid(rsTblName, punto + 1);
    return rsTblName;
}

QString DB_Dll::StripFileName(const QString& rsFileName) const
{
    for (long i = vb::Len(rsFileName); i >= 1; --i) {
        if (vb::Mid(rsFileName, i, 1) == QStringLiteral("\\"))
            return i > 1 ? vb::Left(rsFileName, i - 1) : QString();
    }
    return {};
}
