// The next number of a document type: the book's proposal, moved past the
// numbers already stored in the table of the type's family.

#include "documents/numeracion.h"

#include "data/db_dll.h"
#include "documents/numeracion_interno.h"
#include "platform/ado/recordset.h"
#include "platform/vb/vb.h"
#include "platform/vexanor/cls_funciones.h"

#include <QSet>
#include <vector>

using namespace numeracion;

namespace {

bool EsMovimientoStock(const QString& TC)
{
    return gFunciones->EstaEnLista(TC.trimmed(), {QStringLiteral("AJP"), QStringLiteral("AJN"), QStringLiteral("VS"),
                                                  QStringLiteral("IR"), QStringLiteral("TR")});
}

// Types whose proposal stands without any search.
bool SinBusqueda(const QString& TC)
{
    return gFunciones->EstaEnLista(
        TC.trimmed(), {QStringLiteral("OPG"), QStringLiteral("PG"), QStringLiteral("FC"), QStringLiteral("NC"),
                       QStringLiteral("ND"), QStringLiteral("NP"), QStringLiteral("GF"), QStringLiteral("PR"),
                       QStringLiteral("RM"), QStringLiteral("TK"), QStringLiteral("TKFC"), QStringLiteral("FP"),
                       QStringLiteral("EEFC"), QStringLiteral("EEND"), QStringLiteral("EENC"), QStringLiteral("SI"),
                       QStringLiteral("TRP")});
}

// A short key of a type without books ("1", "1") written as stored keys are.
void CompletaCeros(QString& Sucursal, QString& Numero)
{
    if (!Sucursal.isEmpty() && Sucursal.size() < 4 && vb::IsNumeric(vb::Variant(Sucursal)))
        Sucursal = ConCeros(gFunciones->ValorDoble(Sucursal), QStringLiteral("0000"));
    if (!Numero.isEmpty() && Numero.size() < 8 && vb::IsNumeric(vb::Variant(Numero)))
        Numero = ConCeros(gFunciones->ValorDoble(Numero), QStringLiteral("00000000"));
}

QString Texto(const QString& valor)
{
    return gFunciones->TextoSQL(valor);
}

} // namespace

QString NumeroLibreDelTalonario(const QString& TC, const QString& Sucursal, const QString& Letra, const QString& Tabla,
                                bool PasaControlados)
{
    const QString letra = Letra.trimmed().toUpper();
    if (!EsLetraComprobante(letra))
        return {};
    const QString tipoLibros = ObtieneTCNumeracion(TC).trimmed();
    const double sucursal = gFunciones->ValorDoble(Sucursal);
    struct Tramo {
        qint64 desde, hasta;
    };
    std::vector<Tramo> tramos;
    ado::Recordset rs;
    QString sql = QStringLiteral("SELECT * FROM V_TA_CPTE WHERE CODIGO = '") + Texto(tipoLibros.left(4)) +
                  QStringLiteral("' ORDER BY TALONARIO");
    gDB->AbrirRecordset(sql, rs);
    for (; ado::HayFila(rs) && !rs.EOF_(); rs.MoveNext()) {
        const double desde = Numero(rs, letra + QStringLiteral("_NRO_DESDE"));
        const double hasta = Numero(rs, letra + QStringLiteral("_NRO_HASTA"));
        const vb::Variant ultimo = Campo(rs, letra + QStringLiteral("_ULTIMO_NRO"));
        const vb::Variant letras = Campo(rs, QStringLiteral("LETRAS"));
        const QString lista = letras.isNull() ? QString() : gFunciones->ValorCampo(letras).toString();
        if (letras.isNull() ? !(hasta > 0) : !lista.contains(letra, Qt::CaseInsensitive))
            continue;
        const vb::Variant suya = Campo(rs, letra + QStringLiteral("_SUC_DEFAULT"));
        if (suya.isNull() || gFunciones->ValorDoble(gFunciones->ValorCampo(suya)) != sucursal || ultimo.isNull())
            continue;
        const double siguiente = qMax(1.0, qMax(gFunciones->ValorDoble(ultimo), desde));
        if (siguiente <= hasta)
            tramos.push_back({qint64(siguiente), qint64(hasta)});
    }
    gDB->CierraRecordset(rs);
    const QString sucursalTexto = ConCeros(sucursal, QStringLiteral("0000"));
    for (const Tramo& t : tramos) {
        if (Tabla.isEmpty())
            return ConCeros(double(t.desde), QStringLiteral("00000000"));
        // The keys of one branch sort as their numbers do: the stored ones of
        // the stretch come in one statement.
        QSet<qint64> tomados;
        sql = QStringLiteral("SELECT IDCOMPROBANTE FROM ") + Tabla + QStringLiteral(" WHERE TC = '") + Texto(TC.trimmed()) +
              QStringLiteral("' AND IDCOMPROBANTE >= '") + sucursalTexto +
              ConCeros(double(t.desde), QStringLiteral("00000000")) + QStringLiteral("' AND IDCOMPROBANTE <= '") +
              sucursalTexto + ConCeros(double(t.hasta), QStringLiteral("00000000")) + QStringLiteral("Z'");
        gDB->AbrirRecordset(sql, rs);
        for (; ado::HayFila(rs) && !rs.EOF_(); rs.MoveNext()) {
            const QString clave = gFunciones->ValorCampo(Campo(rs, QStringLiteral("IDCOMPROBANTE"))).toString().trimmed();
            if (clave.size() == 13 && clave.right(1).compare(letra, Qt::CaseInsensitive) == 0)
                tomados.insert(clave.mid(4, 8).toLongLong());
        }
        gDB->CierraRecordset(rs);
        if (PasaControlados) {
            sql = QStringLiteral("SELECT NUMERO FROM V_MV_CTROL_CPTE WHERE TC = '") + Texto(TC.trimmed()) +
                  QStringLiteral("' AND SUCURSAL = '") + sucursalTexto + QStringLiteral("' AND LETRA = '") + Texto(letra) +
                  QStringLiteral("' AND NUMERO >= '") + ConCeros(double(t.desde), QStringLiteral("00000000")) +
                  QStringLiteral("' AND NUMERO <= '") + ConCeros(double(t.hasta), QStringLiteral("00000000")) +
                  QStringLiteral("'");
            gDB->AbrirRecordset(sql, rs);
            for (; ado::HayFila(rs) && !rs.EOF_(); rs.MoveNext())
                tomados.insert(gFunciones->ValorCampo(Campo(rs, QStringLiteral("NUMERO"))).toString().trimmed().toLongLong());
            gDB->CierraRecordset(rs);
        }
        for (qint64 n = t.desde; n <= t.hasta; ++n)
            if (!tomados.contains(n))
                return ConCeros(double(n), QStringLiteral("00000000"));
    }
    return {};
}

void Obtener_Nro_Comprobante(const QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                             bool& ModificaNumeracion, bool VerificaExistencia, const QString& /*Reservado*/,
                             const QString& UnidadNegocio, bool SinAlias)
{
    if (TC.isEmpty())
        return;
    auto rutina = RutinaConDialogo(QStringLiteral("Obtener_Nro_Comprobante"));
    QString tipoLibros = TC;
    rutina.paso([&] {
        if (!SinAlias)
            tipoLibros = ObtieneTCNumeracion(TC);
    });
    rutina.paso([&] {
        QString nroHasta = QStringLiteral("99999999");
        Obtener_Nro_Comprobante_Contable(tipoLibros, Sucursal, Numero, Letra, ModificaNumeracion, QString(),
                                         UnidadNegocio, nroHasta);
        CompletaCeros(Sucursal, Numero);
    });
    if (!VerificaExistencia || !rutina.activa())
        return;

    // From here on every statement names the caller's type, never the alias.
    const QString tipo = Texto(TC);
    ado::Recordset rs;
    auto abre = [&](QString sql) {
        gDB->CierraRecordset(rs);
        gDB->AbrirRecordset(sql, rs);
    };
    // Whether the proposed key already stands in the family's table.
    auto tomado = [&](const QString& tabla) {
        bool hay = false;
        rutina.paso([&] {
            abre(QStringLiteral("SELECT * From ") + tabla + QStringLiteral("  with(nolock)  WHERE TC = '") + tipo +
                 QStringLiteral("' AND IDCOMPROBANTE = '") + Texto(Sucursal + Numero + Letra) + QStringLiteral("'"));
        });
        // A query that could not run leaves the recordset closed: reading it
        // raises into the routine's own dialog instead of calling the
        // number free.
        rutina.paso([&] { hay = !rs.BOF(); });
        return hay;
    };
    auto mayorGuardado = [&](const QString& tabla) {
        return QStringLiteral("SELECT MAX(idcomprobante) AS ULTIMO From ") + tabla + QStringLiteral(" WHERE TC = '") + tipo +
               QStringLiteral("' AND SUBSTRING(IDCOMPROBANTE,1,4)= '") + Texto(Sucursal) +
               QStringLiteral("' AND SUBSTRING(IDCOMPROBANTE,13,1) = '") + Texto(Letra) + QStringLiteral("'");
    };
    // The proposal moves once: past the highest stored number, when it is
    // not above it already.
    auto pasaDelMayor = [&](const ado::Recordset& rsMayor) {
        if (!ado::HayFila(rsMayor))
            return;
        const vb::Variant ultimo = Campo(rsMayor, QStringLiteral("ULTIMO"));
        if (ultimo.isNull())
            return;
        const double mayor = gFunciones->ValorDoble(vb::Mid(ultimo.toString(), 5, 8));
        if (gFunciones->ValorDoble(Numero) <= mayor)
            Numero = ConCeros(mayor + 1, QStringLiteral("00000000"));
    };

    const bool esViaje = EsTipo(TC, "VJ");
    if (esViaje || EsMovimientoStock(TC)) {
        const QString tabla = esViaje ? QStringLiteral("MV_VIAJES") : QStringLiteral("V_MV_STOCK");
        if (tomado(tabla)) {
            QString mensaje;
            bool enLibro = false;
            const QString propuesto = Numero;
            if (esViaje)
                rutina.paso([&] { enLibro = NumeroEnTalonario(TC, Sucursal, Numero, Letra, mensaje); });
            rutina.paso([&] { abre(mayorGuardado(tabla)); });
            rutina.paso([&] { pasaDelMayor(rs); });
            // A trip's number stays inside a book of its branch and letter:
            // past the highest stored while that is in one, else the first
            // free one of the books, else the books are used up.
            if (esViaje) {
                rutina.paso([&] {
                    if (NumeroEnTalonario(TC, Sucursal, Numero, Letra, mensaje))
                        return;
                    const QString libre = NumeroLibreDelTalonario(TC, Sucursal, Letra, tabla);
                    Numero = libre.isEmpty() ? propuesto : libre;
                    if (libre.isEmpty() && enLibro)
                        AvisaTalonariosAgotados(tipoLibros);
                });
            }
        }
    } else {
        bool conAsiento = false;
        rutina.paso([&] {
            QString texto;
            conAsiento = ObtieneAsientoComprobante(TC, Sucursal, Numero, Letra, texto, {}, vb::Variant(true));
        });
        if (conAsiento) {
            rutina.paso([&] { abre(ConsultaMayorAsiento(TC, Sucursal, Letra)); });
            rutina.paso([&] { Numero = SiguienteDelMayor(rs); });
            if (EsTipo(TC, "CBFP")) {
                rutina.paso([&] { abre(mayorGuardado(QStringLiteral("V_MV_CPTE"))); });
                rutina.paso([&] { pasaDelMayor(rs); });
            }
        } else if (SinBusqueda(TC)) {
            // The book's proposal stands.
        } else if (EsTipo(TC, "OC")) {
            if (tomado(QStringLiteral("C_MV_CPTE"))) {
                rutina.paso([&] {
                    abre(QStringLiteral("SELECT MAX(NUMERO) AS ULTIMO From C_MV_CPTE  with(nolock) WHERE TC = '") + tipo +
                         QStringLiteral("' AND SUCURSAL = '") + Texto(Sucursal) + QStringLiteral("' AND NUMERO < '") +
                         QStringLiteral("99999999") + QStringLiteral("' AND LETRA = '") + Texto(Letra) + QStringLiteral("' "));
                });
                rutina.paso([&] { Numero = SiguienteDelMayor(rs); });
            }
        }
        // A proposal writes nothing: the used-number control row of a number
        // proposed again stays, since it is what keeps two workstations from
        // saving one number.

    }
    gDB->CierraRecordset(rs);
}

QString ClaveDelTalonario(const QString& TC, QString& Sucursal, QString& Letra, const QString& Tabla, QString& Mensaje,
                          const QString& UnidadNegocio)
{
    Mensaje.clear();
    const QString sucursalPedida = Sucursal;
    QString numero;
    QString letra = Letra;
    {
        // The reason is the caller's to tell, once, with what it stored.
        const SinAvisoDeTalonariosAgotados sinAviso;
        bool modifica = false;
        Obtener_Nro_Comprobante(TC, Sucursal, numero, letra, modifica, false, QString(), UnidadNegocio, false);
    }
    letra = letra.trimmed().toUpper();
    if (Sucursal.trimmed().isEmpty() || numero.trimmed().isEmpty()) {
        Mensaje = MotivoSinNumeroLibre(TC, sucursalPedida, letra);
        return {};
    }
    // The book's next number, when it is one of its branch and letter and
    // neither stored nor recorded as used; else the first free one of the
    // books of that branch and letter.
    QString fuera;
    bool libre = NumeroEnTalonario(TC, Sucursal, numero, letra, fuera);
    if (libre) {
        ado::Recordset rs;
        QString sql = QStringLiteral("SELECT TC FROM ") + Tabla + QStringLiteral(" WHERE TC = '") + Texto(TC.trimmed()) +
                      QStringLiteral("' AND IDCOMPROBANTE = '") + Texto(Sucursal + numero + letra) + QStringLiteral("'");
        gDB->AbrirRecordset(sql, rs);
        libre = !ado::HayFila(rs);
        gDB->CierraRecordset(rs);
    }
    if (libre) {
        ado::Recordset rs;
        QString sql = QStringLiteral("SELECT TC FROM V_MV_CTROL_CPTE WHERE TC = '") + Texto(TC.trimmed()) +
                      QStringLiteral("' AND SUCURSAL = '") + Texto(Sucursal) + QStringLiteral("' AND NUMERO = '") +
                      Texto(numero) + QStringLiteral("' AND LETRA = '") + Texto(letra) + QStringLiteral("'");
        gDB->AbrirRecordset(sql, rs);
        libre = !ado::HayFila(rs);
        gDB->CierraRecordset(rs);
    }
    if (!libre)
        numero = NumeroLibreDelTalonario(TC, Sucursal, letra, Tabla, true);
    if (numero.isEmpty()) {
        Mensaje = MotivoSinNumeroLibre(TC, Sucursal, letra);
        return {};
    }
    Letra = letra;
    return Sucursal + numero + letra;
}
