/*
 * Holds the book remembered for each document type and the small helpers the numbering code
 * shares: reading recordset fields, formatting numbers, testing types and letters, and building
 * queries. The remembered book lives in one global, so whatever Fija stored last for a type is
 * what later reads of that type see. ConsultaMayorAsiento and SiguienteDelMayor work as a pair:
 * the first builds the query, the second turns its opened recordset into the next number.
 */
#include "documents/numeracion.h"
#include "documents/lecturas_retenidas.h"

#include "common/formatos.h"
#include "data/db_dll.h"
#include "documents/numeracion_interno.h"
#include "platform/vb/vb.h"
#include "platform/vexanor/cls_funciones.h"

TalonarioPorTipo gTalonario;

namespace {

// Reads and writes both pass through this key, so " oc " and "OC" share one entry.
QString ClaveTipo(const QString& TC)
{
    return TC.trimmed().toUpper();
}

} // namespace

long TalonarioPorTipo::operator[](const QString& TC) const
{
    return talonarios_.value(ClaveTipo(TC), 0);
}

void TalonarioPorTipo::Fija(const QString& TC, long Talonario)
{
    talonarios_.insert(ClaveTipo(TC), Talonario);
}

void TalonarioPorTipo::Reinicia()
{
    talonarios_.clear();
}

QStringList ProgramasModuloStockPorDefecto()
{
    return {QStringLiteral("STOCK")};
}

QStringList& ProgramasModuloStock()
{
    // One list for the whole process, filled on first use; a change made through the reference is
    // seen by later callers.
    static QStringList programas = ProgramasModuloStockPorDefecto();
    return programas;
}

// Blanks are not trimmed: " A" is false, so callers trim first.
bool EsLetraComprobante(const QString& Letra)
{
    // The letter names columns of the book (X_ULTIMO_NRO...): only a single
    // known letter may stand there.
    return Letra.size() == 1 &&
           QString::fromLatin1(kLetrasComprobante).split(u',').contains(Letra, Qt::CaseInsensitive);
}

namespace numeracion {

errores::Rutina RutinaConDialogo(const QString& nombre)
{
    // The name is captured by copy because the handler outlives this call.
    return errores::Rutina([nombre](const vb::ErrorVB& error) {
        return int(gDB->TratamientoErrores(error, std::nullopt, nombre));
    });
}

vb::Variant Campo(const ado::Recordset& rs, const QString& nombre)
{
    return rs[nombre].Value();
}

double Numero(const ado::Recordset& rs, const QString& nombre)
{
    return gFunciones->ValorDoble(gFunciones->ValorCampo(Campo(rs, nombre)));
}

bool Booleano(const vb::Variant& valor)
{
    // Empty and Null count as false before CBool sees them.
    if (valor.tipo() == vb::Variant::Tipo::Empty || valor.isNull())
        return false;
    return vb::CBool(valor);
}

QString NumeroSQL(const vb::Variant& valor)
{
    return gDB->SQLValue(vb::Variant(gFunciones->ValorMoneda(valor)), QStringLiteral("@")).toString();
}

QString ConCeros(double valor, const QString& patron)
{
    return vb::Format(vb::Variant(valor), patron);
}

bool EsTipo(const QString& TC, const char* tipo)
{
    return TC.trimmed().compare(QLatin1String(tipo), Qt::CaseInsensitive) == 0;
}

QString ConsultaMayorAsiento(const QString& TC, const QString& Sucursal, const QString& Letra)
{
    return QStringLiteral("SELECT MAX(NUMERO) AS ULTIMO From MV_ASIENTOS with(nolock) WHERE TC = '") +
           gFunciones->TextoSQL(TC) + QStringLiteral("' AND SUCURSAL= '") + gFunciones->TextoSQL(Sucursal) +
           QStringLiteral("' AND LETRA = '") + gFunciones->TextoSQL(Letra) + QStringLiteral("'");
}

QString SiguienteDelMayor(const ado::Recordset& rs)
{
    // MAX over no rows still returns one row, holding Null, so both no row and Null start at
    // 00000001; a highest number of 41 gives 00000042.
    const vb::Variant ultimo = ado::HayFila(rs) ? Campo(rs, QStringLiteral("ULTIMO")) : vb::Variant::Null();
    return ultimo.isNull() ? QStringLiteral("00000001")
                           : ConCeros(gFunciones->ValorDoble(ultimo) + 1, QStringLiteral("00000000"));
}

bool EsTipoExterno(const QString& TC)
{
    // While a LecturasRetenidas lives, the answer is kept, so repeated checks of a type cost one
    // read.
    const QString externo = cptes::DatosTablaRetenido(QStringLiteral("V_TA_CPTE"), gFunciones->TextoSQL(TC.trimmed(), 4),
                                                      QStringLiteral("EXTERNO"), QStringLiteral("CODIGO"))
                                .toString();
    return !externo.isEmpty() && ValorBooleano(externo, true);
}

} // namespace numeracion
