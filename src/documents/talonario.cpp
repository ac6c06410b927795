// Numbering books: the choice of a book for a new document, the check of a
// number against the books of a branch, and the check of a branch.

#include "documents/numeracion.h"

#include "common/formatos.h"
#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "documents/numeracion_interno.h"
#include "platform/ado/recordset.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/vb.h"
#include "platform/vexanor/cls_funciones.h"

#include <utility>

using namespace numeracion;

namespace {

// Tells whether this program is one of the stock module's, without regard to case. Both notices
// about books without numbers stay silent when it is.
bool CorreEnModuloStock()
{
    return ProgramasModuloStock().contains(NombrePrograma().trimmed(), Qt::CaseInsensitive);
}

// A proposal inside a save that tells the operator itself (SinAvisoDeTalonariosAgotados).
bool avisoAgotadosSilenciado = false;

// The next number of a letter of a book: its counter, but never below the
// start of its range (a counter of 0, or one set below a range that begins
// further on, proposes the range's first number), and never below 1.
double SiguienteDelLibro(double ultimo, double desde)
{
    // The counter column already holds the next number to give, so no 1 is added. With a range
    // from 501, a counter of 0 gives 501 and a counter of 620 gives 620; with both at 0 the result
    // is 1.
    return qMax(1.0, qMax(ultimo, desde));
}

// A letter's column of the book, read as a number.
double ColumnaLetra(const ado::Recordset& rs, const QString& letra, const QString& sufijo)
{
    // Builds the column name from the letter, so "A" and "_NRO_DESDE" read A_NRO_DESDE. Callers
    // check the letter first, because one without columns would name a field the view does not
    // have.
    return numeracion::Numero(rs, letra + sufijo);
}

} // namespace

// Walks the books of the type in order and takes the first one whose letter, range, expiry and
// branch all fit. Sucursal and Letra are both input and output: a leading "*" asks to restrict the
// books and is stripped on the way, and the chosen book then overwrites them. The book taken is
// also left in gTalonario, where ValidaTalonario looks it up later.
void Obtener_Nro_Comprobante_Contable(const QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                                      bool& ModificaNumeracion, const QString& FechaCpte,
                                      const QString& UnidadNegocio, QString& NroHasta)
{
    auto rutina = RutinaConDialogo(QStringLiteral("Obtener_Nro_Comprobante_Contable"));
    const QString tipoSQL = gFunciones->TextoSQL(TC.trimmed(), 4);
    ado::Recordset rs;
    QString filtro;
    bool agotado = false;
    bool sinLibros = false;
    QString sucursalTentativa;
    QString numeroTentativo;

    // The user's own branch and letter for work orders and invoices.
    if ((EsTipo(TC, "OT") || EsTipo(TC, "FC") || EsTipo(TC, "NC") || EsTipo(TC, "ND")) && Sucursal.isEmpty()) {
        // Runs when the caller gave no branch. The "*" put before the user's branch makes the
        // later step treat it as a restriction: "0003" becomes "*0003", is stripped again and ends
        // up as a filter on A_SUC_DEFAULT. A branch that is empty or "0000" counts as none, and
        // then the user's letter is not taken either.
        rutina.paso([&] {
            QString sql = QStringLiteral("SELECT * FROM TA_USUARIOS  with(nolock)  WHERE NOMBRE = '") +
                          gFunciones->TextoSQL(gUsuarioLogeado) + QStringLiteral("'");
            gDB->AbrirRecordset(sql, rs);
            if (!ado::HayFila(rs))
                return;
            const QString sucot = gFunciones->ValorCampo(Campo(rs, QStringLiteral("sucot"))).toString();
            if (!sucot.isEmpty() && sucot != QLatin1String("0000")) {
                Sucursal = QStringLiteral("*") + sucot;
                const QString letot = gFunciones->ValorCampo(Campo(rs, QStringLiteral("letot"))).toString();
                if (!letot.trimmed().isEmpty())
                    Letra = letot;
            }
        });
        // A step of its own, because the one above returns early when the user has no row and the
        // recordset still has to be closed before its next use.
        rutina.paso([&] { gDB->CierraRecordset(rs); });
    }
    rutina.paso([&] {
        if (Letra.trimmed().isEmpty())
            Letra = QStringLiteral("X");
        // "*" and letters: only books that issue them.
        if (Letra.trimmed().size() > 1 && Letra.trimmed().startsWith(u'*')) {
            // "*B" becomes "B" plus a filter on the books' letter list. A lone "*" is too short to
            // enter here; it is dealt with as an ordinary letter in the loop.
            Letra = Letra.trimmed().mid(1);
            filtro = QStringLiteral(" AND (LETRAs LIKE('%") + gFunciones->TextoSQL(Letra) + QStringLiteral("%')) ");
        }
    });
    // "*" and a branch: only the books of that branch, when it has any.
    if (Sucursal.trimmed().size() > 1 && Sucursal.trimmed().startsWith(u'*')) {
        rutina.paso([&] {
            Sucursal = Sucursal.trimmed().mid(1);
            // Replaces a letter filter set just before instead of adding to it. The loop still
            // compares the letter with each book's list.
            filtro = QStringLiteral(" AND A_SUC_DEFAULT = '") + gFunciones->TextoSQL(Sucursal) + QStringLiteral("'");
            // A trial read with the same filter: if the branch has no book of this type the filter
            // is dropped, so the main query still finds the books of other branches. Sucursal
            // keeps its value without the "*" and still counts in the loop's branch check.
            QString sql = QStringLiteral("SELECT * FROM V_TA_CPTE  WHERE CODIGO = '") + tipoSQL + QStringLiteral("' ") + filtro;
            gDB->AbrirRecordset(sql, rs);
            if (!ado::HayFila(rs))
                filtro.clear();
        });
        rutina.paso([&] { gDB->CierraRecordset(rs); });
    }
    rutina.paso([&] {
        QString sql;
        if (UnidadNegocio.isEmpty()) {
            sql = QStringLiteral("SELECT * FROM V_TA_CPTE   WHERE CODIGO = '") + tipoSQL + QStringLiteral("'") + filtro +
                  QStringLiteral(" ORDER BY TALONARIO");
        } else {
            // The unit's own books first, then the shared ones.
            sql = QStringLiteral("SELECT * FROM V_TA_CPTE WHERE  CODIGO = '") + tipoSQL +
                  QStringLiteral("' AND (UNEGOCIO = '") + gFunciones->TextoSQL(UnidadNegocio, 4) +
                  QStringLiteral("' OR (UNEGOCIO = '' OR UNEGOCIO is null) ) ") + filtro +
                  QStringLiteral("  ORDER BY UNEGOCIO DESC, TALONARIO");
        }
        gDB->AbrirRecordset(sql, rs);
    });
    // The unit has neither books of its own nor shared ones that pass the filter. The second read
    // drops both the unit and the filter, so a book of another unit or branch can be proposed.
    if (!UnidadNegocio.isEmpty()) {
        rutina.paso([&] {
            if (ado::HayFila(rs))
                return;
            gDB->CierraRecordset(rs);
            QString sql = QStringLiteral("SELECT * FROM V_TA_CPTE  WHERE CODIGO = '") + tipoSQL +
                          QStringLiteral("' ORDER BY TALONARIO");
            gDB->AbrirRecordset(sql, rs);
        });
    }
    rutina.paso([&] {
        if (ado::HayFila(rs))
            return;
        // With no book of the type at all, the proposal is branch 1, number 1, letter X. The loop
        // is skipped, so NroHasta, ModificaNumeracion and gTalonario stay as they were.
        sinLibros = true;
        Sucursal = QStringLiteral("1");
        Numero = QStringLiteral("1");
        Letra = QStringLiteral("X");
    });
    if (!sinLibros && rutina.activa()) {
        bool fin = false;
        // Each turn either takes the current book and sets `fin`, or moves to the next row. A new
        // reason to skip a book must call MoveNext before it returns, or the loop stays on the
        // same row.
        while (!fin && rutina.activa()) {
            rutina.paso([&] {
                if (rs.EOF_()) {
                    fin = true;
                    return;
                }
                // A book whose letter list is NULL puts no condition on the letter, which goes on
                // unchanged to the column check.
                const vb::Variant letras = Campo(rs, QStringLiteral("LETRAS"));
                if (!letras.isNull()) {
                    const QString lista = letras.toString();
                    // A letter the book does not issue, or one that names no
                    // column of the book, becomes the book's first letter.
                    if ((!lista.contains(Letra, Qt::CaseInsensitive) || !EsLetraComprobante(Letra.trimmed())) &&
                        !EsTipo(TC, "OT"))
                        Letra = lista.left(1);
                    // An empty letter list leaves nothing to take a first letter from, so X stands
                    // in.
                    if (Letra.isEmpty())
                        Letra = QStringLiteral("X");
                }
                const QString letra = Letra.trimmed();
                // A work order keeps its letter even when the book does not list it, so a letter
                // without columns can still get this far. The book is skipped before that letter
                // is used in a column name.
                if (!EsLetraComprobante(letra)) {
                    rs.MoveNext();
                    return;
                }
                const vb::Variant ultimo = Campo(rs, letra + QStringLiteral("_ULTIMO_NRO"));
                const vb::Variant hasta = Campo(rs, letra + QStringLiteral("_NRO_HASTA"));
                // Both ends of the range are issued: the letter has room while
                // its next number is within it.
                const double siguiente =
                    SiguienteDelLibro(gFunciones->ValorDoble(ultimo), ColumnaLetra(rs, letra, QStringLiteral("_NRO_DESDE")));
                // With a range ending at 100, a counter of 100 still gives number 100, while 101
                // marks the book as used up. A NULL counter or range end counts as used up too,
                // since there is nothing to number from.
                if (ultimo.isNull() || hasta.isNull() || siguiente > gFunciones->ValorDoble(hasta)) {
                    // Stays set while later books are tried and is cleared when one is taken. The
                    // notice at the end therefore appears when some book was used up and no other
                    // could replace it.
                    agotado = true;
                    rs.MoveNext();
                    return;
                }
                const QString vence = gFunciones->ValorCampo(Campo(rs, letra + QStringLiteral("Vence"))).toString().trimmed();
                if (!FechaCpte.isEmpty() && !vence.isEmpty() && FechaCpte > vence) {
                    rs.MoveNext();
                    return;
                }
                const double sucursalLibro = ColumnaLetra(rs, letra, QStringLiteral("_SUC_DEFAULT"));
                // Kept before the branch is compared, so that a book turned down for its branch
                // alone can still supply a proposal if no book fits. The last such book wins.
                sucursalTentativa = ConCeros(sucursalLibro, QStringLiteral("0000"));
                numeroTentativo = ConCeros(siguiente, QStringLiteral("00000000"));
                const bool porSucursal = gFunciones->EstaEnLista(
                    TC.trimmed(), {QStringLiteral("FP"), QStringLiteral("FC"), QStringLiteral("NC"), QStringLiteral("ND"),
                                   QStringLiteral("OT"), QStringLiteral("PR")});
                // For the listed types a branch already given is binding: asking for branch 2
                // skips a book of branch 1. The comparison is numeric, so "2" and "0002" are the
                // same branch. Other types accept the book and take over its branch.
                if (porSucursal && !Sucursal.isEmpty() && sucursalLibro != gFunciones->ValorDoble(Sucursal)) {
                    rs.MoveNext();
                    return;
                }
                Sucursal = sucursalTentativa;
                Numero = numeroTentativo;
                NroHasta = ConCeros(gFunciones->ValorDoble(hasta), QStringLiteral("00000000"));
                // Remembers the book under the document type. ValidaTalonario reads this entry
                // when no book of its own search holds the number.
                gTalonario.Fija(TC, gFunciones->ValorEntero(Campo(rs, QStringLiteral("TALONARIO"))));
                ModificaNumeracion =
                    ValorBooleano(gFunciones->ValorCampo(Campo(rs, QStringLiteral("Modificanumeracion"))).toString(), true);
                agotado = false;
                fin = true;
            });
        }
        rutina.paso([&] {
            Letra = Letra.trimmed();
            // No book was taken and the caller brought no number, so the last tentative branch and
            // number are proposed. A number the caller did bring is kept. Both tentative texts are
            // empty if no book got as far as the branch check.
            if (Numero.isEmpty()) {
                Numero = numeroTentativo;
                Sucursal = sucursalTentativa;
            }
        });
    }
    rutina.paso([&] {
        if (agotado)
            numeracion::AvisaTalonariosAgotados(TC);
    });
    gDB->CierraRecordset(rs);
}

// Returns whether the number may be used and, when a book refuses it, explains why in Mensaje. It
// works in two passes: the first searches the branch's books for the one that holds the number and
// stores it in gTalonario, the second reads that book again and checks expiry and range.
bool ValidaTalonario(const QString& TC, const QString& Sucursal, const QString& Numero, QString& Letra,
                     QString& Mensaje, const QString& FechaCpte)
{
    const double numero = gFunciones->ValorDoble(Numero);
    bool valido = numero > 0;
    Mensaje.clear();
    const QString letras = QString::fromLatin1(kLetrasComprobante);
    if (!Letra.trimmed().isEmpty() && !EsLetraComprobante(Letra.trimmed())) {
        Mensaje = QStringLiteral(" La letra Informada no es Valida, la misma debe ser ") + letras;
        return false;
    }
    // Written back to the caller: a blank letter leaves this function as X.
    if (Letra.trimmed().isEmpty())
        Letra = QStringLiteral("X");
    const QString letra = Letra.trimmed();
    const QString tipoSQL = gFunciones->TextoSQL(TC.trimmed(), 4);

    if (EsTipoExterno(TC)) {
        // For types numbered outside, no book is read and the number itself is not looked at. What
        // is refused is a purchase document (FCC, NDC, NCC) with letter R or X.
        const bool compraInterna = gFunciones->EstaEnLista(TC.trimmed(), {QStringLiteral("FCC"), QStringLiteral("NDC"),
                                                                          QStringLiteral("NCC")}) &&
                                   gFunciones->EstaEnLista(letra, {QStringLiteral("R"), QStringLiteral("X")});
        valido = !compraInterna;
    } else {
        ado::Recordset rs;
        // The letter becomes part of a column name in the query, which is why an unknown letter
        // had to be turned away before this point.
        QString sql = QStringLiteral("Select * from v_ta_cpte  with(nolock)  where codigo = '") + tipoSQL +
                      QStringLiteral("' and ") + letra + QStringLiteral("_SUC_DEFAULT = ") + NumeroSQL(Sucursal) +
                      QStringLiteral(" ORDER BY TALONARIO");
        gDB->AbrirRecordset(sql, rs);
        bool libre = false;
        // Of overlapping books, the number came from the first whose next
        // number had not passed it: that book's counter is the one to move.
        bool deSuLibro = false;
        while (ado::HayFila(rs) && !rs.EOF_()) {
            const vb::Variant externo = Campo(rs, QStringLiteral("Externo"));
            const double desde = ColumnaLetra(rs, letra, QStringLiteral("_NRO_DESDE"));
            const double hasta = ColumnaLetra(rs, letra, QStringLiteral("_NRO_HASTA"));
            // A book numbers freely when it is external, or when its number may be edited and its
            // range is 0 to 0. One such book in the branch is enough, so the search stops without
            // touching gTalonario.
            if ((!externo.isNull() && ValorBooleano(externo.toString(), true)) ||
                (Booleano(Campo(rs, QStringLiteral("Modificanumeracion"))) && desde == 0 && hasta == 0)) {
                libre = true;
                break;
            }
            // Say book 1 runs from 1 to 100 with counter 80 and book 2 from 50 to 200 with counter
            // 60. Number 70 lies in both; book 1 is stored first, but its next number 80 has
            // passed 70, so the search goes on, and book 2 replaces it because 60 has not. If no
            // book qualifies this way, the last one that contains the number stays stored.
            if (numero >= desde && numero <= hasta && !deSuLibro) {
                gTalonario.Fija(TC, gFunciones->ValorEntero(Campo(rs, QStringLiteral("TALONARIO"))));
                const vb::Variant ultimo = Campo(rs, letra + QStringLiteral("_ULTIMO_NRO"));
                deSuLibro = !ultimo.isNull() && SiguienteDelLibro(gFunciones->ValorDoble(ultimo), desde) <= numero;
            }
            rs.MoveNext();
        }
        gDB->CierraRecordset(rs);

        // When the search stored nothing, this is still the book left by an earlier call, such as
        // the one Obtener_Nro_Comprobante_Contable chose.
        const QString talonario = QString::number(gTalonario[TC]);
        sql = QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = '") + tipoSQL +
              QStringLiteral("' and Talonario = ") + talonario;
        gDB->AbrirRecordset(sql, rs);
        // Reached when the stored number matches no book of the type. The recordset has to be
        // closed here because this path leaves before the common close.
        if (!ado::HayFila(rs)) {
            Mensaje = QStringLiteral("Debe configurar la numeracioN de Comprobantes");
            gDB->CierraRecordset(rs);
            return false;
        }
        const double desde = ColumnaLetra(rs, letra, QStringLiteral("_NRO_DESDE"));
        const double hasta = ColumnaLetra(rs, letra, QStringLiteral("_NRO_HASTA"));
        if (libre || (Booleano(Campo(rs, QStringLiteral("Modificanumeracion"))) && desde == 0 && hasta == 0)) {
            valido = true;
        } else {
            const QString vence = gFunciones->ValorCampo(Campo(rs, letra + QStringLiteral("Vence"))).toString().trimmed();
            // Compared as dates, and strictly: a document dated on the expiry day itself still
            // passes. An empty date on either side skips the check.
            if (!FechaCpte.isEmpty() && !vence.isEmpty() && vb::CDate(vb::Variant(vence)) < vb::CDate(vb::Variant(FechaCpte))) {
                valido = false;
                Mensaje = QStringLiteral("El rango de numeracion del comprobante ") + TC + QStringLiteral(" Control nro: ") +
                          talonario +
                          QStringLiteral(" se encuenta vencida...! Debe dar de alta un nuevo talonario para el comprobante ") + TC;
            }
            // Shared by both ends of the range. The tests that call it require `valido`, so an
            // expired book or a failed lower limit keeps a second reason from being added.
            auto fueraDeRango = [&](const QString& parametro, double limite) {
                valido = false;
                Mensaje += QStringLiteral("\r") + QStringLiteral("El Nomero de comprobante (") + Numero +
                           QStringLiteral(") no respeta el parametro ") + parametro + QStringLiteral(" del comprobante (") +
                           QString::number(limite, 'f', 0) + QStringLiteral(") , Nro de Control: ") + talonario;
            };
            if (valido && numero < desde)
                fueraDeRango(QStringLiteral("NRO DESDE"), desde);
            if (valido && numero > hasta)
                fueraDeRango(QStringLiteral("NRO HASTA"), hasta);
            // Added whatever the checks found; for a valid number the clear at the end removes it.
            // A number of 0 or less skips both range tests, so without an expiry problem this
            // advice is its whole message.
            Mensaje += QStringLiteral("\r\r") + QStringLiteral("Verifique los datos desde la TABLA DE COMPROBANTES y vuelta a Intentarlo");
        }
        gDB->CierraRecordset(rs);
    }
    if (valido)
        Mensaje.clear();
    return valido;
}

// Says whether the branch has a book for the type and, as a side effect, proposes a number in
// Numero. The steps build on each other: the ledger check works on the number proposed before it,
// and the unit check can withdraw a branch already accepted.
bool ValidaPuntoVentaCpte(const QString& TC, const QString& Sucursal, const QString& Letra, QString& Numero,
                          bool ConsultaAsientos, const QString& UnidadNegocio)
{
    bool valido = false;
    auto rutina = errores::Rutina::silenciosa();
    ado::Recordset rs;
    const QString tipoSQL = gFunciones->TextoSQL(TC);
    const QString letra = Letra.trimmed();
    rutina.paso([&] {
        // Accepted without needing a book. The later steps still run, so if this branch does have
        // books a number is proposed and the unit check applies.
        if (Sucursal.trimmed() == QLatin1String("9900"))
            valido = true;
    });
    bool externo = false;
    rutina.paso([&] { externo = EsTipoExterno(TC); });
    // Leaves before any book is read, so Numero is returned as it came.
    if (externo)
        return true;
    bool hayLibro = false;
    rutina.paso([&] {
        hayLibro = gDB->ExisteEnTabla(QStringLiteral("V_TA_CPTE"), gFunciones->TextoSQL(TC), QStringLiteral("CODIGO"));
    });
    // Used twice: as it stands for the branch's books, and with a unit condition added further
    // down. It must therefore end inside its WHERE clause, without an ORDER BY.
    const QString consultaSucursal = QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = '") + tipoSQL +
                                     QStringLiteral("' and a_suc_default =") + NumeroSQL(Sucursal);
    bool hayFilas = false;
    if (hayLibro) {
        rutina.paso([&] {
            QString sql = consultaSucursal;
            gDB->AbrirRecordset(sql, rs);
        });
        rutina.paso([&] { hayFilas = ado::HayFila(rs); });
    }
    if (hayFilas) {
        rutina.paso([&] { valido = true; });
        rutina.paso([&] {
            // Without a letter there are no columns to number from, so Numero keeps the caller's
            // value.
            if (letra.isEmpty())
                return;
            // As a new document's proposal: the book of the branch and letter
            // that has numbers left; the branch's first book when none has.
            Numero = NumeroLibreDelTalonario(TC, Sucursal, letra);
            // `rs` is still on the first book of the branch here, so it must not be moved or
            // closed before this step.
            if (Numero.isEmpty())
                Numero = ConCeros(SiguienteDelLibro(ColumnaLetra(rs, letra, QStringLiteral("_ULTIMO_NRO")),
                                                    ColumnaLetra(rs, letra, QStringLiteral("_NRO_DESDE"))),
                                  QStringLiteral("00000000"));
        });
        rutina.paso([&] {
            QString texto;
            // Asked about the number just proposed. When an entry is found for it, the number is
            // replaced by the one SiguienteDelMayor derives from the ledger query.
            if (!ConsultaAsientos ||
                !ObtieneAsientoComprobante(TC, Sucursal, Numero, Letra, texto, {}, vb::Variant(true)))
                return;
            ado::Recordset rsAsientos;
            QString sql = ConsultaMayorAsiento(TC, Sucursal, Letra);
            gDB->AbrirRecordset(sql, rsAsientos);
            Numero = SiguienteDelMayor(rsAsientos);
            gDB->CierraRecordset(rsAsientos);
        });
        rutina.paso([&] {
            if (UnidadNegocio.trimmed().isEmpty())
                return;
            ado::Recordset rsUnidad;
            QString sql = consultaSucursal + QStringLiteral(" and (unegocio = '") +
                          gFunciones->TextoSQL(UnidadNegocio.trimmed(), 4) + QStringLiteral("' or unegocio is null)");
            // Looks for a book of the branch that belongs to the unit or has a NULL unit. If there
            // is none the operator is told and the branch is refused, although Numero already
            // carries the proposal.
            gDB->AbrirRecordset(sql, rsUnidad);
            if (!ado::HayFila(rsUnidad)) {
                vb::MsgBox(QStringLiteral("La unidad de negocio actual es distinta al punto de venta utilizado"),
                           vb::vbInformation, QStringLiteral("Aviso al operador"));
                valido = false;
            }
            gDB->CierraRecordset(rsUnidad);
        });
    }
    gDB->CierraRecordset(rs);
    return valido;
}

// Silent in the stock module's programs and while a SinAvisoDeTalonariosAgotados object is alive.
void numeracion::AvisaTalonariosAgotados(const QString& TC)
{
    if (!CorreEnModuloStock() && !avisoAgotadosSilenciado)
        vb::MsgBox(QStringLiteral("Todos los talonarios del comprobante ") + TC +
                       QStringLiteral(" se encuentran utilizados, debe dar de alta un nuevo talonario para el comprobante ") + TC,
                   vb::vbOKOnly);
}

void AvisaSinNumeroDelTalonario(const QString& Mensaje)
{
    if (!CorreEnModuloStock() && !avisoAgotadosSilenciado && !Mensaje.isEmpty())
        vb::MsgBox(Mensaje, vb::vbOKOnly);
}

// Keeps the previous value instead of assuming false, so the objects can be nested: the inner one
// saves true and restores true, and notices come back when the outer one restores false. This
// relies on them ending in the reverse order of their creation, as scoped objects do.
SinAvisoDeTalonariosAgotados::SinAvisoDeTalonariosAgotados() : antes_(std::exchange(avisoAgotadosSilenciado, true)) {}

SinAvisoDeTalonariosAgotados::~SinAvisoDeTalonariosAgotados()
{
    avisoAgotadosSilenciado = antes_;
}

namespace {

// NumeroEnTalonario's reading of the books; with no `Numero`, any book of
// the branch that issues the letter will do.
bool RevisaTalonarios(const QString& TC, const QString& Sucursal, const QString* Numero, const QString& Letra,
                      QString& Mensaje)
{
    // Looks for one book of the branch that accepts the number and returns at once when it finds
    // it. Meanwhile it notes how far the other books got, and the message is chosen from those
    // notes if none accepts.
    Mensaje.clear();
    const QString tipo = ObtieneTCNumeracion(TC).trimmed();
    const QString letra = Letra.trimmed().isEmpty() ? QStringLiteral("X") : Letra.trimmed().toUpper();
    if (!EsLetraComprobante(letra)) {
        Mensaje = QStringLiteral(" La letra Informada no es Valida, la misma debe ser ") + QString::fromLatin1(kLetrasComprobante);
        return false;
    }
    // Externally numbered types pass without a book being read, and Mensaje stays empty.
    if (EsTipoExterno(tipo))
        return true;
    const double numero = Numero ? gFunciones->ValorDoble(*Numero) : 0;
    const double sucursal = gFunciones->ValorDoble(Sucursal);
    // Every book of the type: one of the branch may hold the number; the
    // others tell whether any book has a number left at all. Read without
    // "nolock": what another transaction has not committed is no book yet.
    ado::Recordset rs;
    QString sql = QStringLiteral("SELECT * FROM V_TA_CPTE WHERE CODIGO = '") + gFunciones->TextoSQL(tipo, 4) +
                  QStringLiteral("' ORDER BY TALONARIO");
    gDB->AbrirRecordset(sql, rs);
    bool hayLibros = false;
    bool conLetra = false;
    bool conLugar = false;
    QStringList rangos;
    QStringList letrasDeLibros;
    // The advance is in the loop header, so each `continue` below still moves to the next book.
    for (; ado::HayFila(rs) && !rs.EOF_(); rs.MoveNext()) {
        hayLibros = true;
        const vb::Variant externo = Campo(rs, QStringLiteral("Externo"));
        const double desde = ColumnaLetra(rs, letra, QStringLiteral("_NRO_DESDE"));
        const double hasta = ColumnaLetra(rs, letra, QStringLiteral("_NRO_HASTA"));
        const vb::Variant ultimo = Campo(rs, letra + QStringLiteral("_ULTIMO_NRO"));
        // The same rule for free numbering as in ValidaTalonario; the two have to agree on which
        // books accept a number without a range.
        const bool libre = (!externo.isNull() && ValorBooleano(externo.toString(), true)) ||
                           (Booleano(Campo(rs, QStringLiteral("Modificanumeracion"))) && desde == 0 && hasta == 0);
        // A book issues the letters it lists; one that lists none, those it
        // has a range or free numbering for.
        const vb::Variant letras = Campo(rs, QStringLiteral("LETRAS"));
        const QString lista = letras.isNull() ? QString() : gFunciones->ValorCampo(letras).toString();
        // Gathers the letters of all the type's books, of whatever branch, once each and in
        // capitals. They serve just for the message that no book has the letter.
        for (const QString& suya : lista.split(u',', Qt::SkipEmptyParts))
            if (!letrasDeLibros.contains(suya.trimmed().toUpper()) && !suya.trimmed().isEmpty())
                letrasDeLibros << suya.trimmed().toUpper();
        if (letras.isNull() ? !(libre || hasta > 0) : !lista.contains(letra, Qt::CaseInsensitive))
            continue;
        // This flag and the next are set before the branch is compared, so they speak for every
        // branch. Moving the branch test up would change which message is given.
        conLetra = true;
        // A number left: its next one within its range.
        if (libre || (!ultimo.isNull() && SiguienteDelLibro(gFunciones->ValorDoble(ultimo), desde) <= hasta))
            conLugar = true;
        const vb::Variant suya = Campo(rs, letra + QStringLiteral("_SUC_DEFAULT"));
        if (suya.isNull() || gFunciones->ValorDoble(gFunciones->ValorCampo(suya)) != sucursal)
            continue;
        // Without a number, the first book of the branch with the letter is enough, even if it is
        // used up. With one, it must be at least 1 even where numbering is free, and otherwise lie
        // within the range, both ends included.
        if (!Numero || (numero >= 1 && (libre || (numero >= desde && numero <= hasta)))) {
            gDB->CierraRecordset(rs);
            return true;
        }
        // A range that starts at 0 is shown from 1, since 0 is not accepted: 0 to 500 reads "del
        // 00000001 al 00000500".
        rangos << QStringLiteral("del ") + ConCeros(qMax(1.0, desde), QStringLiteral("00000000")) + QStringLiteral(" al ") +
                      ConCeros(hasta, QStringLiteral("00000000"));
    }
    gDB->CierraRecordset(rs);
    const QString sucursalTexto = ConCeros(sucursal, QStringLiteral("0000"));
    // The causes go from the widest to the narrowest, and each message assumes the ones before it
    // do not apply. When all books are used up that is said first, even if the number was also out
    // of range. `rangos` has entries only when a number was given, because without one the loop
    // returns at the first book of the branch; that is what allows Numero to be dereferenced
    // there.
    if (!hayLibros)
        Mensaje = QStringLiteral("Error en grabacion del Comprobante, no se ha encontrado el comprobante configurado");
    else if (!conLetra)
        Mensaje = QStringLiteral("Ningun talonario del comprobante ") + tipo + QStringLiteral(" tiene la letra ") + letra
                  + (letrasDeLibros.isEmpty() ? QStringLiteral(".")
                                              : QStringLiteral(" (sus talonarios tienen la letra ")
                                                    + letrasDeLibros.join(QStringLiteral(", ")) + QStringLiteral(")."));
    else if (!conLugar)
        Mensaje = QStringLiteral("Todos los talonarios del comprobante ") + tipo +
                  QStringLiteral(" se encuentran utilizados, debe dar de alta un nuevo talonario para el comprobante ") + tipo;
    else if (!rangos.isEmpty())
        Mensaje = QStringLiteral("El numero ") + Numero->trimmed() + QStringLiteral(" no esta en los talonarios del comprobante ") +
                  tipo + QStringLiteral(" de la sucursal ") + sucursalTexto + QStringLiteral(" y la letra ") + letra +
                  QStringLiteral(" (") + rangos.join(QStringLiteral(", ")) + QStringLiteral(").");
    else
        Mensaje = QStringLiteral("La sucursal ") + sucursalTexto + QStringLiteral(" no tiene talonario del comprobante ") + tipo +
                  QStringLiteral(" para la letra ") + letra + QStringLiteral(".");
    return false;
}

} // namespace

bool NumeroEnTalonario(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                       QString& Mensaje)
{
    return RevisaTalonarios(TC, Sucursal, &Numero, Letra, Mensaje);
}

bool LetraEnTalonario(const QString& TC, const QString& Sucursal, const QString& Letra, QString& Mensaje)
{
    // The null number asks just for a book of the branch with this letter, whether or not it has
    // numbers left.
    return RevisaTalonarios(TC, Sucursal, nullptr, Letra, Mensaje);
}

QString numeracion::MotivoSinNumeroLibre(const QString& TC, const QString& Sucursal, const QString& Letra)
{
    // No number is in a range: what is missing is told as it is; a branch
    // whose books have ranges but no free number left has them used up.
    QString mensaje;
    // Zero fails the "at least 1" test in every book, so the search cannot succeed and has to give
    // its reason. An externally numbered type is the exception: it passes with an empty message,
    // which the test below covers.
    const QString ninguno = QStringLiteral("0");
    RevisaTalonarios(TC, Sucursal, &ninguno, Letra, mensaje);
    // Recognises the out-of-range message by its opening words. If that text changes in
    // RevisaTalonarios, this comparison has to change with it, or callers will be told about
    // number 0.
    if (mensaje.isEmpty() || mensaje.startsWith(QLatin1String("El numero "))) {
        const QString tipo = ObtieneTCNumeracion(TC).trimmed();
        mensaje = QStringLiteral("Todos los talonarios del comprobante ") + tipo +
                  QStringLiteral(" se encuentran utilizados, debe dar de alta un nuevo talonario para el comprobante ") + tipo;
    }
    return mensaje;
}
