// The next number of a document type: the book's proposal, moved past the
// numbers already stored in the table of the type's family.

#include "documents/numeracion.h"

#include "data/db_dll.h"
#include "documents/numeracion_interno.h"
#include "platform/ado/recordset.h"
#include "platform/vb/vb.h"
#include "platform/vexanor/cls_funciones.h"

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

namespace {

// The numbers a book has left for a letter: from its next one (never below
// its range's start, nor below 1) to its range's end.
struct Tramo {
    long talonario;
    qint64 desde, hasta;
};

// The stretches of the books of `tipoLibros` (the alias already) that issue
// the letter for the branch, in the order the book choice walks them: with
// a business unit, its own books first, then the shared ones (every book
// when neither exists), each group by TALONARIO. Read without "nolock":
// what another transaction has not committed is no book yet.
std::vector<Tramo> TramosDeLosLibros(const QString& tipoLibros, double sucursal, const QString& letra,
                                     const QString& UnidadNegocio)
{
    const QString tipoSQL = Texto(tipoLibros.left(4));
    const QString todos = QStringLiteral("SELECT * FROM V_TA_CPTE WHERE CODIGO = '") + tipoSQL +
                          QStringLiteral("' ORDER BY TALONARIO");
    ado::Recordset rs;
    if (UnidadNegocio.isEmpty()) {
        QString sql = todos;
        gDB->AbrirRecordset(sql, rs);
    } else {
        QString sql = QStringLiteral("SELECT * FROM V_TA_CPTE WHERE CODIGO = '") + tipoSQL +
                      QStringLiteral("' AND (UNEGOCIO = '") + gFunciones->TextoSQL(UnidadNegocio, 4) +
                      QStringLiteral("' OR (UNEGOCIO = '' OR UNEGOCIO is null)) ORDER BY UNEGOCIO DESC, TALONARIO");
        gDB->AbrirRecordset(sql, rs);
        if (!ado::HayFila(rs)) {
            gDB->CierraRecordset(rs);
            sql = todos;
            gDB->AbrirRecordset(sql, rs);
        }
    }
    std::vector<Tramo> tramos;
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
            tramos.push_back({long(gFunciones->ValorEntero(Campo(rs, QStringLiteral("TALONARIO")))), qint64(siguiente),
                              qint64(hasta)});
    }
    gDB->CierraRecordset(rs);
    return tramos;
}

// The first number of the stretch whose key (branch, number, letter) is
// neither stored in `Tabla` under `TC` nor recorded as used under
// `tipoControl`; 0 when every one is. One statement that answers the usual
// states of a book from a few index seeks and counts: its next number free;
// every number of the stretch recorded as used (a used-up book, however far
// its counter lags behind); or the numbers from the next one up to the
// highest used one all recorded, none stored past them (the first free one
// follows them). Only a book with a gap, or with numbers stored and not
// recorded as used, has its used numbers read one by one.
qint64 PrimerNumeroLibre(const QString& TC, const QString& tipoControl, const QString& sucursal, const QString& letra,
                         const QString& Tabla, const Tramo& t)
{
    const QString desde = ConCeros(double(t.desde), QStringLiteral("00000000"));
    const QString hasta = ConCeros(double(t.hasta), QStringLiteral("00000000"));
    const QString d = QString::number(t.desde);
    const QString h = QString::number(t.hasta);
    const QString tipo = Texto(TC.trimmed());
    const QString control = Texto(tipoControl.trimmed().left(4));
    const QString letraSQL = Texto(letra);
    const QString guardados = Tabla + QStringLiteral(" WHERE TC = '") + tipo + QStringLiteral("' AND IDCOMPROBANTE >= '") +
                              sucursal + desde + QStringLiteral("' AND IDCOMPROBANTE <= '") + sucursal + hasta +
                              QStringLiteral("Z' AND SUBSTRING(IDCOMPROBANTE, 13, 1) = '") + letraSQL + QStringLiteral("'");
    const QString registrados = QStringLiteral("V_MV_CTROL_CPTE WHERE TC = '") + control +
                                QStringLiteral("' AND SUCURSAL = '") + sucursal + QStringLiteral("' AND LETRA = '") +
                                letraSQL + QStringLiteral("' AND NUMERO >= '") + desde +
                                QStringLiteral("' AND NUMERO <= '") + hasta + QStringLiteral("'");
    const QString mayorGuardado = QStringLiteral("ISNULL((SELECT TOP 1 CAST(SUBSTRING(IDCOMPROBANTE, 5, 8) AS INT) FROM ") +
                                  guardados + QStringLiteral(" ORDER BY IDCOMPROBANTE DESC), 0)");
    const QString mayorRegistrado = QStringLiteral("ISNULL((SELECT TOP 1 CAST(NUMERO AS INT) FROM ") + registrados +
                                    QStringLiteral(" ORDER BY NUMERO DESC), 0)");
    const QString cuantosRegistrados = QStringLiteral("(SELECT COUNT(*) FROM ") + registrados + QStringLiteral(")");
    const QString usados = QStringLiteral("SELECT CAST(SUBSTRING(IDCOMPROBANTE, 5, 8) AS INT) AS N FROM ") + guardados +
                           QStringLiteral(" UNION SELECT CAST(NUMERO AS INT) AS N FROM ") + registrados;
    QString sql =
        QStringLiteral("SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM ") + Tabla + QStringLiteral(" WHERE TC = '") + tipo +
        QStringLiteral("' AND IDCOMPROBANTE = '") + sucursal + desde + letraSQL +
        QStringLiteral("') AND NOT EXISTS (SELECT 1 FROM V_MV_CTROL_CPTE WHERE TC = '") + control +
        QStringLiteral("' AND SUCURSAL = '") + sucursal + QStringLiteral("' AND NUMERO = '") + desde +
        QStringLiteral("' AND LETRA = '") + letraSQL + QStringLiteral("') THEN ") + d + QStringLiteral(" WHEN ") +
        cuantosRegistrados + QStringLiteral(" >= ") + QString::number(t.hasta - t.desde + 1) +
        QStringLiteral(" THEN NULL WHEN ") + mayorRegistrado + QStringLiteral(" >= ") + d + QStringLiteral(" AND ") +
        mayorGuardado + QStringLiteral(" <= ") + mayorRegistrado + QStringLiteral(" AND ") + cuantosRegistrados +
        QStringLiteral(" >= ") + mayorRegistrado + QStringLiteral(" - ") + QString::number(t.desde - 1) +
        QStringLiteral(" THEN ") + mayorRegistrado + QStringLiteral(" + 1 ELSE (SELECT MIN(C.N) FROM (SELECT ") + d +
        QStringLiteral(" AS N UNION SELECT U.N + 1 AS N FROM (") + usados + QStringLiteral(") U) C WHERE C.N <= ") + h +
        QStringLiteral(" AND C.N NOT IN (") + usados + QStringLiteral(")) END AS LIBRE");
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs);
    // A statement that could not run leaves the recordset closed: reading it
    // raises into the caller's handler instead of calling a number free.
    const vb::Variant libre = rs.BOF() ? vb::Variant::Null() : Campo(rs, QStringLiteral("LIBRE"));
    gDB->CierraRecordset(rs);
    return libre.isNull() ? 0 : qint64(gFunciones->ValorDoble(libre));
}

} // namespace

QString NumeroLibreDelTalonario(const QString& TC, const QString& Sucursal, const QString& Letra, const QString& Tabla,
                                const QString& UnidadNegocio)
{
    const QString letra = Letra.trimmed().toUpper();
    if (!EsLetraComprobante(letra))
        return {};
    const QString tipoLibros = ObtieneTCNumeracion(TC).trimmed();
    const double sucursal = gFunciones->ValorDoble(Sucursal);
    const QString sucursalTexto = ConCeros(sucursal, QStringLiteral("0000"));
    for (const Tramo& t : TramosDeLosLibros(tipoLibros, sucursal, letra, UnidadNegocio)) {
        // The control rows are written under the name the confirmation
        // gives them: the alias.
        const qint64 libre = Tabla.isEmpty() ? t.desde : PrimerNumeroLibre(TC, tipoLibros, sucursalTexto, letra, Tabla, t);
        if (libre < 1)
            continue;
        // A number proposed for a document: the confirmation moves the
        // counter of the book it came from.
        if (!Tabla.isEmpty())
            gTalonario.Fija(tipoLibros, t.talonario);
        return ConCeros(double(libre), QStringLiteral("00000000"));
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
                    const QString libre = NumeroLibreDelTalonario(TC, Sucursal, Letra, tabla, UnidadNegocio);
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
        // The book choice gives the branch and the letter.
        Obtener_Nro_Comprobante(TC, Sucursal, numero, letra, modifica, false, QString(), UnidadNegocio, false);
    }
    letra = letra.trimmed().toUpper();
    if (Sucursal.trimmed().isEmpty() || numero.trimmed().isEmpty()) {
        Mensaje = MotivoSinNumeroLibre(TC, sucursalPedida, letra);
        return {};
    }
    // The number itself is read at once: the first one of the books of that
    // branch and letter, in the choice's order, from each book's next
    // number, neither stored nor recorded as used. There is no second read
    // that another workstation's save could contradict.
    numero = NumeroLibreDelTalonario(TC, Sucursal, letra, Tabla, UnidadNegocio);
    if (numero.isEmpty()) {
        Mensaje = MotivoSinNumeroLibre(TC, Sucursal, letra);
        return {};
    }
    Letra = letra;
    return Sucursal + numero + letra;
}

bool NumeroRegistradoComoUsado(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra)
{
    const QString tipo = ObtieneTCNumeracion(TC).trimmed();
    ado::Recordset rs;
    QString sql = QStringLiteral("SELECT TC FROM V_MV_CTROL_CPTE WHERE TC = '") + Texto(tipo.left(4)) +
                  QStringLiteral("' AND SUCURSAL = '") + ConCeros(gFunciones->ValorDoble(Sucursal), QStringLiteral("0000")) +
                  QStringLiteral("' AND NUMERO = '") + ConCeros(gFunciones->ValorDoble(Numero), QStringLiteral("00000000")) +
                  QStringLiteral("' AND LETRA = '") + Texto(Letra.trimmed().toUpper()) + QStringLiteral("'");
    gDB->AbrirRecordset(sql, rs);
    // A query that could not run raises here instead of calling the number free.
    const bool usado = !rs.BOF();
    gDB->CierraRecordset(rs);
    return usado;
}
