// Banks, cheques, cheque books and the accounts of receipts. No routine here
// traps errors except CuentaIVADF; every text reaches the SQL through the
// literal helpers, so an apostrophe in a code cannot break a query.
#include "documents/bancos.h"

#include "data/db_dll.h"
#include "documents/plan_cuentas.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/conversion.h"
#include "platform/vb/format.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kAtencion = QStringLiteral("Atencion!");

// The row must be current. Values pass through ValorCampo before becoming text, so the text
// columns read in the routines below share one conversion.
QString Campo(const ado::Recordset& rs, const char* nombre)
{
    return gFunciones->ValorCampo(rs[nombre].Value()).toString();
}

// Opens the query forward-only and read-only, with the Oracle conversion.
void Abre(QString sql, ado::Recordset& rs)
{
    gDB->AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
}

// The recordset ends with the call, so this serves only yes/no questions; a caller that needs
// columns opens its own with Abre.
bool HayFilas(QString sql)
{
    ado::Recordset rs;
    Abre(std::move(sql), rs);
    return ado::HayFila(rs);
}

// The cheque books that name the account as bank or deferred account.
QString ChequerasDeCuenta(const QString& cuenta, const char* formato)
{
    // One literal fills both places. The two-argument form of arg replaces them in a single pass,
    // so a "%2" inside the account code stays as text.
    const QString literal = gFunciones->TextoSQL(cuenta);
    return QString::fromLatin1(formato).arg(literal, literal);
}

} // namespace

QString ObtieneIdBanco(const vb::Variant& Cuenta, const vb::Variant&, const vb::Variant&)
{
    const QString titulo = Cfg(QStringLiteral("TituloBancos"));
    const long digitos = DigitosNivelInferior(titulo.size());
    const QString texto = Cuenta.toString();
    const QString recortado = texto.trimmed();
    // The length test uses the trimmed code, but a code that is too short comes back as it was
    // passed, blanks included, and without a query.
    if (recortado.size() < digitos)
        return texto;
    // The trimmed length leaves trailing blanks out of the count. With 4 digits, "111020007" has 9
    // characters, so the cut starts at position 5 and gives "0007"; the loop below then leaves
    // "7". A code ending in "0000" leaves an empty id.
    QString banco = texto.mid(recortado.size() - digitos, digitos);
    while (banco.startsWith(QLatin1Char('0')))
        banco.remove(0, 1);
    ado::Recordset rs;
    Abre(ChequerasDeCuenta(texto, "Select * from V_TA_CTRL_CHEQUERAS Where CuentaBanco = '%1' or "
                                  "CuentaBancoDiferido =  '%2'"),
         rs);
    // A cheque book that names the account as either of its two accounts takes precedence over the
    // digits cut from the code; the first row decides.
    if (ado::HayFila(rs))
        return Campo(rs, "IdBanco");
    return banco;
}

QString ObtieneCuentaBanco(const QString& IdBanco, bool Diferido, bool EsCuenta)
{
    QString titulo = Cfg(QStringLiteral("TituloBancos"));
    // Length tells an id from an account code. With a title of 5 characters, "0007" goes on as an
    // id, while "111020007" is looked up as an account and returned unchanged if a book names it.
    if (EsCuenta || IdBanco.trimmed().size() > titulo.trimmed().size()) {
        const bool hay = HayFilas(ChequerasDeCuenta(IdBanco, "Select * from V_TA_CTRL_CHEQUERAS  with(nolock)  Where "
                                                             "CuentaBanco  = '%1' or CuentaBancoDiferido  = '%2' "));
        return hay ? IdBanco : QString();
    }
    // The title changes only after the length test, so that test uses TituloBancos for both kinds
    // of account, while the padding width below follows the title that will be prefixed.
    if (Diferido)
        titulo = Cfg(QStringLiteral("TITULOBANCOSDIFERIDO"));
    const long digitos = DigitosNivelInferior(titulo.size());
    QString relleno;
    // With 4 digits, "AB" becomes "00AB" and "ABCDE" keeps only its right part, "BCDE". A numeric
    // id is formatted instead: "7" gives "0007", and "12345" keeps its five digits.
    if (gFunciones->EsNoNumerico(vb::Variant(IdBanco)))
        relleno = (QString(digitos, QLatin1Char('0')) + IdBanco.trimmed()).right(digitos);
    else
        relleno = vb::Format(vb::Variant(vb::Val(IdBanco)), QString(digitos, QLatin1Char('0')));
    ado::Recordset rs;
    Abre(QStringLiteral("Select * from V_TA_CTRL_CHEQUERAS  with(nolock)  Where IdBanco  = '") +
             gFunciones->TextoSQL(IdBanco, 4) + QStringLiteral("'"),
         rs);
    // The padded id is used only when no book has this bank id. A row found here decides the
    // answer even if its account column is blank.
    if (ado::HayFila(rs))
        return Campo(rs, Diferido ? "CuentaBancoDiferido" : "CuentaBanco");
    return titulo + relleno;
}

bool ExisteChequeEnCartera(const QString& IdBanco, const vb::Variant& Numero, ado::Recordset& Rs,
                           vb::Moneda Importe)
{
    Abre(QStringLiteral("SELECT * FROM V_ChequesEnCartera Where IdBanco = '") + gFunciones->TextoSQL(IdBanco, 4) +
             QStringLiteral("' and NroComprobanteBancario = '") +
             gFunciones->TextoSQL(Numero.toString().trimmed()) + QStringLiteral("'"),
         Rs);
    if (!ado::HayFila(Rs))
        return false;
    // The amount only chooses which row is current; it never changes the answer. A single row
    // whose amount differs still counts as found.
    if (Importe > vb::Moneda(0) && Rs.RecordCount() > 1) {
        Rs.MoveFirst();
        while (!Rs.EOF_()) {
            if (gFunciones->ValorMoneda(Rs["Importe"].Value()) == Importe)
                break;
            Rs.MoveNext();
        }
        // Reaching the end means that no row had the amount. Going back leaves the caller on a
        // readable row.
        if (Rs.EOF_())
            Rs.MoveFirst();
    }
    return true;
}

bool ExisteChequeFirmado(const QString& Cuenta, const vb::Variant& Numero)
{
    // The key is the account, not the bank id that ExisteChequeEnCartera takes. Both values are
    // trimmed before they are compared.
    return HayFilas(QStringLiteral("SELECT * FROM V_ChequesFirmados  with(nolock)  Where CUENTA = '") +
                    gFunciones->TextoSQL(Cuenta.trimmed()) + QStringLiteral("' and NroComprobanteBancario = '") +
                    gFunciones->TextoSQL(Numero.toString().trimmed()) + QStringLiteral("'"));
}

bool ValidaNumeroChequera(const QString& IdBanco, const QString& Serie, double Numero, bool MuestraMensaje)
{
    const QString banco = gFunciones->TextoSQL(IdBanco.trimmed(), 4);
    ado::Recordset rs;
    Abre(QStringLiteral("SELECT * FROM V_TA_CTRL_CHEQUERAS  with(nolock)  Where IDBANCO = '") + banco +
             QStringLiteral("' and SERIE = '") + gFunciones->TextoSQL(Serie.trimmed()) + QStringLiteral("'"),
         rs);
    // The series has at least one book, so the answer is decided in this block and the bank-wide
    // list below is not reached.
    if (ado::HayFila(rs)) {
        QString desde;
        QString hasta;
        for (; !rs.EOF_(); rs.MoveNext()) {
            desde = Campo(rs, "Numero_Desde");
            hasta = Campo(rs, "Numero_Hasta");
            // Both ends belong to the range: a book from 1 to 50 accepts 1 and 50 but not 51. The
            // first book that holds the number ends the search, so ranges may have gaps between
            // books.
            if (gFunciones->ValorDoble(rs["Numero_Desde"].Value()) <= Numero &&
                Numero <= gFunciones->ValorDoble(rs["Numero_Hasta"].Value()))
                return true;
        }
        if (MuestraMensaje)
            vb::MsgBox(QStringLiteral("Rangos Habilitados: ") + kCrLf + QStringLiteral("Serie: ") + Serie +
                           QStringLiteral(" Desde: ") + desde + QStringLiteral(" Hasta: ") + hasta,
                       vb::vbInformation, kAtencion);
        return false;
    }
    // This second query drops the series, to tell a bank without books from a bank whose books
    // belong to other series. The answer is false in both cases; only the message differs.
    ado::Recordset libros;
    Abre(QStringLiteral("SELECT * FROM V_TA_CTRL_CHEQUERAS  with(nolock)  Where IDBANCO = '") + banco +
             QStringLiteral("'"),
         libros);
    if (!ado::HayFila(libros)) {
        vb::MsgBox(QStringLiteral("No hay Chequeras Habilitadas "), vb::vbInformation, kAtencion);
        return false;
    }
    QString lineas;
    // Each line goes in front of the earlier ones, so the operator sees the books in the reverse
    // of the order in which the rows arrive.
    for (; !libros.EOF_(); libros.MoveNext())
        lineas = QStringLiteral("Serie: ") + Campo(libros, "Serie") + QStringLiteral(" Desde: ") +
                 Campo(libros, "Numero_Desde") + QStringLiteral(" Hasta: ") + Campo(libros, "Numero_Hasta") + kCrLf +
                 lineas;
    vb::MsgBox(QStringLiteral("Chequeras Habilitadas:") + kCrLf + lineas, vb::vbInformation, kAtencion);
    return false;
}

void CuentaIVADF(QString& CuentaIVA, QString& CuentaIB, QString& CuentaGanancias, QString& CuentaDescuento,
                 bool Cobranza)
{
    errores::Rutina r([](const vb::ErrorVB& e) {
        return gDB->TratamientoErrores(e, std::nullopt, QStringLiteral("CuentaIVADF"));
    });
    ado::Recordset rs;
    bool hay = false;
    r.paso([&] { Abre(QStringLiteral("SELECT * FROM TA_CUENTASIVA with(nolock)  "), rs); });
    r.paso([&] { hay = ado::HayFila(rs); });
    // If an error made the routine end, the four accounts keep the values the caller passed in.
    if (!r.activa())
        return;
    // Each receipt falls back to its own discount setting, with or without a
    // row: collections grant discounts, payments obtain them.
    const QString ajusteDescuento =
        Cobranza ? QStringLiteral("CuentaDesCuentosOtorgados") : QStringLiteral("CuentaDesCuentosObtenidos");
    if (!hay) {
        // Each assignment is a step of its own, so an error that is passed over in one account
        // does not stop the next from being set.
        r.paso([&] { CuentaIVA.clear(); });
        r.paso([&] { CuentaIB.clear(); });
        r.paso([&] { CuentaGanancias.clear(); });
        r.paso([&] { CuentaDescuento = Cfg(ajusteDescuento); });
        return;
    }
    // A column holding only blanks counts as empty. For a collection with CB_RETIVA blank, the VAT
    // account comes from CFI_RETPERC, also trimmed; if both are blank the result is empty.
    const auto conRespaldo = [&](const char* propia, const char* comun) {
        const QString valor = Campo(rs, propia).trimmed();
        return valor.isEmpty() ? Campo(rs, comun).trimmed() : valor;
    };
    const char* const iva = Cobranza ? "CB_RETIVA" : "PG_RETIVA";
    const char* const ganancias = Cobranza ? "CB_RETGAN" : "PG_RETGAN";
    const char* const ib = Cobranza ? "CB_RETIB" : "PG_RETIB";
    const char* const descuento = Cobranza ? "CB_DESCUENTO" : "PG_DESCUENTO";
    r.paso([&] { CuentaIVA = conRespaldo(iva, "CFI_RETPERC"); });
    r.paso([&] { CuentaGanancias = conRespaldo(ganancias, "CFI_RETIGAN"); });
    r.paso([&] { CuentaIB = conRespaldo(ib, "CFI_RETIBTOS"); });
    // The discount has no shared column in the table, so its fallback is the same setting that is
    // used when there is no row.
    r.paso([&] {
        CuentaDescuento = Campo(rs, descuento).trimmed();
        if (CuentaDescuento.isEmpty())
            CuentaDescuento = Cfg(ajusteDescuento);
    });
}

QString ListaCuentasMediosDePago(QString& Lista, QString& Codigos)
{
    // Both outputs are emptied first, so a query without rows does not leave text from an earlier
    // call.
    Lista.clear();
    Codigos.clear();
    ado::Recordset rs;
    Abre(QStringLiteral("Select Codigo,CodigoOpcional,Descripcion from ma_cuentas where (MedioDePago is not null "
                        "AND MEDIODEPAGO <> '') order by CodigoOpcional"),
         rs);
    QString opcionales;
    if (!ado::HayFila(rs))
        return opcionales;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString opcional = Campo(rs, "CodigoOpcional");
        // Skipping here, before anything is added, keeps the three results in step: the nth entry
        // of each belongs to the same account.
        if (opcional.trimmed().isEmpty())
            continue;
        Lista += opcional + QStringLiteral(": ") + Campo(rs, "Descripcion") + kCrLf;
        // The separator comes before each code, the first included: optional codes 10 and 20
        // return " , 10 , 20". Codigos is built in the same way.
        opcionales += QStringLiteral(" , ") + opcional;
        Codigos += QStringLiteral(" , ") + Campo(rs, "codigo");
    }
    gDB->CierraRecordset(rs);
    return opcionales;
}

namespace {

// The account whose column equals the trimmed value, left on `rs`.
bool BuscaCuenta(const QString& valor, const char* columna, ado::Recordset& rs)
{
    return gDB->ExisteEnTabla(QStringLiteral("ma_cuentas"), gFunciones->TextoSQL(valor.trimmed()),
                              QString::fromLatin1(columna), &rs, 8, {}, true);
}

// Case is ignored but blanks are not, so callers trim the value where padding must not matter.
bool Igual(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

QString MedioDePago(const ado::Recordset& rs)
{
    return Campo(rs, "MedioDePago").trimmed();
}

// Decides what happens when both keys are blank: SiNoEstaEnBlanco answers false without a query,
// Siempre looks the blank code up anyway.
enum class SegundaClave { SiNoEstaEnBlanco, Siempre };

// The shape shared by the members keyed first by the optional code: found by
// it when it is not empty, else by the code. `prueba` gets whether the
// account was found by its code.
bool PorOpcionalOCodigo(const QString& CodigoOpcional, QString& Codigo, QString& Descripcion, SegundaClave segunda,
                        const std::function<bool(const ado::Recordset&, bool)>& prueba)
{
    ado::Recordset rs;
    bool porCodigo = false;
    bool hay = false;
    // Only a truly empty optional code gives way to Codigo. One that is not found, or that holds
    // just blanks, does not lead to a second search.
    if (!CodigoOpcional.isEmpty()) {
        hay = BuscaCuenta(CodigoOpcional, "CodigoOpcional", rs);
    } else {
        if (segunda == SegundaClave::SiNoEstaEnBlanco && Codigo.trimmed().isEmpty())
            return false;
        porCodigo = true;
        hay = BuscaCuenta(Codigo, "Codigo", rs);
    }
    // On this path Descripcion and Codigo keep what the caller had in them.
    if (!hay)
        return false;
    // The answer is kept until the outputs are filled, so a caller that gets false for an existing
    // account still receives its description and code.
    const bool resultado = prueba(rs, porCodigo);
    Descripcion = Campo(rs, "Descripcion").trimmed();
    Codigo = Campo(rs, "codigo").trimmed();
    return resultado;
}

// The shape of the members keyed first by the code: by it when it is not
// empty, else by the optional code when that is not blank.
bool PorCodigoUOpcional(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo, const char* medio)
{
    ado::Recordset rs;
    bool hay = false;
    // A code that is given but not found ends the search; the optional code is tried only when
    // Codigo is empty.
    if (!Codigo.isEmpty())
        hay = BuscaCuenta(Codigo, "Codigo", rs);
    else if (!CodigoOpcional.trimmed().isEmpty())
        hay = BuscaCuenta(CodigoOpcional, "CodigoOpcional", rs);
    if (!hay)
        return false;
    Descripcion = Campo(rs, "Descripcion").trimmed();
    return Igual(MedioDePago(rs), medio);
}

} // namespace

bool EsCuentaEfectivo(QString& CodigoA, QString& Descripcion, QString& CodigoB)
{
    // Cleared before any search, so an unknown account leaves an empty description. The two shared
    // helpers leave the caller's text in that case.
    Descripcion.clear();
    ado::Recordset rs;
    bool hay = false;
    if (!CodigoB.isEmpty()) {
        hay = BuscaCuenta(CodigoB, "Codigo", rs);
    } else {
        // The search works on a trimmed copy, so CodigoA reaches the caller unchanged.
        QString codigo = CodigoA.trimmed();
        if (codigo.isEmpty())
            return false;
        bool porOpcional = true;
        hay = ExisteCuenta(codigo, rs, true, porOpcional);
    }
    if (!hay)
        return false;
    Descripcion = Campo(rs, "Descripcion").trimmed();
    const QString medio = MedioDePago(rs);
    // Five payment-method codes count as cash here, in any case; an account with another code
    // answers false but has its description filled.
    for (const char* efectivo : {"EF", "RI", "RG", "RB", "RO"})
        if (Igual(medio, efectivo))
            return true;
    return false;
}

bool EsCuentaChequePropio(QString& CodigoOpcional, QString& Codigo, QString&, QString& Descripcion)
{
    return PorOpcionalOCodigo(CodigoOpcional, Codigo, Descripcion, SegundaClave::SiNoEstaEnBlanco,
                              [](const ado::Recordset& rs, bool) {
                                  // Both conditions are needed. An account with method CH but
                                  // another TipoVista is refused here, while EsCuentaCheque
                                  // accepts it.
                                  return Igual(Campo(rs, "TipoVista").trimmed(), "BC") && Igual(MedioDePago(rs), "CH");
                              });
}

bool EsCuentaMedioPagoDC(QString& CodigoOpcional, QString& Codigo, QString&, QString& Descripcion)
{
    return PorOpcionalOCodigo(CodigoOpcional, Codigo, Descripcion, SegundaClave::Siempre,
                              [](const ado::Recordset& rs, bool porCodigo) {
                                  const QString medio = Campo(rs, "MedioDePago");
                                  // The value is trimmed only when the account was found by its
                                  // code; when found by the optional code it is compared as Campo
                                  // returns it.
                                  return Igual(porCodigo ? medio.trimmed() : medio, "DC");
                              });
}

bool EsCuentaMedioPagoDB(QString& CodigoOpcional, QString& Codigo, QString&, QString& Descripcion)
{
    return PorOpcionalOCodigo(CodigoOpcional, Codigo, Descripcion, SegundaClave::SiNoEstaEnBlanco,
                              [](const ado::Recordset& rs, bool) { return Igual(MedioDePago(rs), "DB"); });
}

// Codigo is searched first although it is the last parameter, and it is not rewritten, unlike in
// EsCuentaChequePropio.
bool EsCuentaCheque(QString& CodigoOpcional, QString& Descripcion, QString& Codigo)
{
    return PorCodigoUOpcional(CodigoOpcional, Descripcion, Codigo, "CH");
}

bool EsCuentaTarjeta(QString& CodigoOpcional, QString& Descripcion, QString& Codigo)
{
    return PorCodigoUOpcional(CodigoOpcional, Descripcion, Codigo, "TJ");
}
