/*
 * Builds SQL text in two ways: conditions come straight from arrays of values, while INSERT and
 * UPDATE statements come from a list of column/value pairs. For a statement, AgregaCampoValor
 * turns each value into a literal and stores the pair in gCamposValores, and the caller then
 * passes a pair list to AgregaSentenciaGrabacion or ArmaSentenciaInsert, which only join what they
 * find. Quoting therefore has to be finished before a pair is stored. The first pair of each new
 * statement should come with `nuevaLista`, because leftovers of the previous statement may still
 * be in the shared list.
 */
#include "data/campos_valores.h"

#include "data/db_dll.h"
#include "platform/vb/error.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"

#include <QItemSelectionModel>
#include <QListWidget>

std::vector<CampoValor> gCamposValores;

namespace {

// The value between its quotes; apostrophes are doubled when it stands
// between apostrophes.
QString Citado(const QString& valor, const QString& comilla)
{
    // Only the apostrophe as `comilla` triggers the doubling: L'A becomes 'L''A'. With another
    // delimiter, or an empty one, the value goes in unchanged.
    const QString texto = comilla == QStringLiteral("'") ? QString(gFunciones->TextoSQL(valor)) : valor;
    return comilla + texto + comilla;
}

void ExigeElementos(const std::vector<CampoValor>& pares)
{
    // Runs before the builders touch their output, so an empty list raises without leaving half a
    // statement behind.
    if (pares.empty())
        vb::Raise(vb::errores::FueraDeRango);
}

// Choosing the member by pointer makes columns and values come from the same walk, so position n
// in one list matches position n in the other. Pairs {A,1} and {B,2} give "A,B" and "1,2".
QString Lista(const std::vector<CampoValor>& pares, QString CampoValor::*miembro)
{
    QString texto;
    for (std::size_t i = 0; i < pares.size(); ++i) {
        if (i > 0)
            texto += u',';
        texto += pares[i].*miembro;
    }
    return texto;
}

void AgregaPar(const QString& campo, const QString& valor, bool nuevaLista)
{
    // Either branch leaves a blank pair at the end, which is the one filled below. A new list
    // discards all earlier pairs.
    if (nuevaLista)
        gCamposValores.assign(1, CampoValor());
    else
        gCamposValores.emplace_back();
    CampoValor& par = gCamposValores.back();
    par.Campo = campo;
    par.Valor = valor;
}

} // namespace

qint16 SeleccionadosLista(const QListWidget& lista, QStringList& arreglo, qint16 largo, bool recorta)
{
    qint16 cantidad = 0;
    for (int i = 0; i < lista.count(); ++i)
        if (lista.item(i)->isSelected())
            ++cantidad;
    // Leaving here keeps the caller's array untouched.
    if (cantidad == 0)
        return 0;
    QStringList elegidos;
    for (int i = 0; i < lista.count(); ++i) {
        if (!lista.item(i)->isSelected())
            continue;
        const QString texto = lista.item(i)->text();
        // The cut comes before the trim, so a trimmed result can be shorter than `largo`: "Norte
        // 7" with 4 gives "   7" and then "7".
        if (largo == -1)
            elegidos << vb::Trim(texto);
        else if (recorta)
            elegidos << vb::Trim(vb::Right(texto, largo));
        else
            elegidos << vb::Right(texto, largo);
    }
    // Replaces the old contents in one assignment; nothing is appended to them.
    arreglo = elegidos;
    return cantidad;
}

void MarcaTodosLista(QListWidget& lista, bool seleccionar, qint16 indice)
{
    const int anterior = lista.currentRow();
    for (int i = 0; i < lista.count(); ++i)
        lista.item(i)->setSelected(seleccionar);
    // NoUpdate moves only the current line. The default command could change the selection just
    // made by the loop.
    lista.setCurrentRow(indice == -1 ? anterior : indice, QItemSelectionModel::NoUpdate);
}

QString ArmaCondicionLista(const QString& campo, const QString& operador, const QStringList& valores,
                           const QString& conector, const QString& comilla, bool incluyeNulos,
                           bool omiteVacios)
{
    if (valores.isEmpty())
        return QStringLiteral("1=1");
    // The first value goes in without a connector, so the loop can put one before each later test.
    // Zona, "=", {1,2} and " or " give Zona='1' or Zona='2'. No parentheses are added: a caller
    // that joins this to other tests must add its own.
    QString condicion = campo + operador + Citado(valores.at(0), comilla);
    for (qsizetype i = 1; i < valores.size(); ++i) {
        if (omiteVacios && valores.at(i).trimmed().isEmpty())
            continue;
        condicion += conector + campo + operador + Citado(valores.at(i), comilla);
    }
    if (incluyeNulos)
        condicion += conector + campo + QStringLiteral(" is null ");
    return condicion;
}

QString ArmaCondicionGrupos(const QStringList& campos, const QStringList& operadores,
                            const std::vector<QStringList>& valores, const QString& conectorCampos,
                            const QString& conectorGrupos, const QString& comilla)
{
    if (campos.isEmpty() || valores.empty())
        return QStringLiteral("1=1");
    QString condicion;
    for (std::size_t r = 0; r < valores.size(); ++r) {
        if (r > 0)
            condicion += conectorGrupos;
        condicion += QStringLiteral(" ( ");
        for (qsizetype j = 0; j < campos.size() - 1; ++j) {
            // A row too short for the fields in use discards the groups already built, so no
            // partial condition is returned. A row may lack its element for the last field.
            if (j >= operadores.size() || j >= valores[r].size())
                return QStringLiteral("1=1");
            if (j > 0)
                condicion += conectorCampos;
            condicion += campos.at(j) + operadores.at(j) + Citado(valores[r].at(j), comilla);
        }
        condicion += QStringLiteral(" )");
    }
    return condicion;
}

qint16 BuscaEnArreglo(const QStringList& arreglo, const QString& texto, qint16 inicio)
{
    // A negative start raises, while a start past the end simply finds nothing and gives -1.
    if (inicio < 0)
        vb::Raise(vb::errores::FueraDeRango);
    for (qsizetype i = inicio; i < arreglo.size(); ++i)
        if (arreglo.at(i).compare(texto, Qt::CaseInsensitive) == 0)
            return qint16(i);
    return -1;
}

void AgregaCampoValor(const QString& campo, const QString& valor, const QString& tipo, bool nuevaLista)
{
    // The comparison takes the whole text, so "null" matches but " null " with spaces goes on to
    // SQLValue.
    const QString literal = valor.toUpper() == QStringLiteral("NULL") ? QStringLiteral("Null")
                                                                      : gDB->SQLValue(valor, tipo).toString();
    AgregaPar(campo, literal, nuevaLista);
}

void AgregaCampoValor(const QString& campo, const TextoSQLSeguro& valor, const QString& tipo, bool nuevaLista)
{
    // The value keeps its own type up to SQLValue; turning it into a QString here would lose the
    // sign that it is already escaped.
    const QString literal = valor.toUpper() == QStringLiteral("NULL") ? QStringLiteral("Null")
                                                                      : gDB->SQLValue(valor, tipo).toString();
    AgregaPar(campo, literal, nuevaLista);
}

void AgregaSentenciaGrabacion(std::vector<CampoValor>& pares, QStringList& sentencias, const QString& tabla,
                              bool modifica, QString& condicion, bool mantiene)
{
    ExigeElementos(pares);
    if (sentencias.isEmpty())
        vb::Raise(vb::errores::FueraDeRango);
    QString sentencia;
    if (modifica) {
        QString lista;
        for (std::size_t i = 0; i < pares.size(); ++i) {
            lista += pares[i].Campo + QStringLiteral(" = ") + pares[i].Valor;
            if (i + 1 < pares.size())
                lista += u',';
        }
        // Writes to the caller's variable, so a second call with the same condition finds the word
        // and does not add it again. "Id = 5" becomes " WHERE Id = 5".
        if (!condicion.contains(QStringLiteral("WHERE"), Qt::CaseInsensitive))
            condicion = QStringLiteral(" WHERE ") + condicion;
        sentencia = QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + lista + QStringLiteral(" ") + condicion;
    } else {
        sentencia = QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + Lista(pares, &CampoValor::Campo)
                    + QStringLiteral(") VALUES (") + Lista(pares, &CampoValor::Valor) + QStringLiteral(")");
    }
    sentencias << sentencia << QString();
    if (!mantiene)
        pares.assign(1, CampoValor());
}

void ArmaSentenciaInsert(QString& sentencia, std::vector<CampoValor>& pares, bool borra)
{
    ExigeElementos(pares);
    // Only the tail is added, so `sentencia` must already hold the start: "INSERT INTO T " with
    // A=1 and B=2 ends as "INSERT INTO T (A,B) VALUES (1,2)".
    sentencia += QStringLiteral("(") + Lista(pares, &CampoValor::Campo) + QStringLiteral(") VALUES (")
                 + Lista(pares, &CampoValor::Valor) + QStringLiteral(")");
    if (borra)
        pares.clear();
}

bool TieneApostrofe(const QString& texto)
{
    return texto.contains(u'\'');
}
