// The code-search box's own connection, its two switches, its error dialog
// and its small helpers (code format, field text, the date mask).

#include "controls/busquedacodigo.h"

#include "platform/ado/command.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/conversion.h"
#include "platform/vb/doevents.h"
#include "platform/vb/fechas.h"
#include "platform/vb/texto.h"

#include <QLineEdit>

namespace {

// The database named in a connection string: what follows the "=" of its
// first "database" entry, up to the next ";" or the end. Nothing when the
// string names none.
std::optional<QString> BaseDeLaCadena(const QString& cadena)
{
    // The search ignores case and InStr counts from 1, with 0 for no match.
    // "Server=x;Database=Ventas;Uid=y" leaves "Database=Ventas;Uid=y" after Mid, "Database=Ventas"
    // after the cut, and "Ventas" as the result.
    const long p = vb::InStr(1, cadena, QStringLiteral("database"), vb::vbTextCompare);
    if (p == 0)
        return std::nullopt;
    QString entrada = vb::Mid(cadena, p);
    const qsizetype fin = entrada.indexOf(QLatin1Char(';'));
    if (fin >= 0)
        entrada.truncate(fin);
    const qsizetype igual = entrada.indexOf(QLatin1Char('='));
    // An entry without "=" names no database, while "Database=" gives an empty text, which still
    // counts as a value for the caller.
    if (igual < 0)
        return std::nullopt;
    return entrada.mid(igual + 1);
}

// The whole text must be "SI", in any case; nothing is trimmed, so the single space sp_Cfg answers
// for a missing row reads as no.
bool EsSi(const QString& valor) { return valor.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0; }

} // namespace

// Each step goes to the Rutina separately, with TratamientoErrores as the handler of its errors.
// The two switches are read last because sp_Cfg runs its command on this same connection.
void BusquedaCodigo::AbrirConexion()
{
    // A blank connection string only lowers the flag; both switches keep the values they had.
    if (vb::Trim(gConnString_).isEmpty()) {
        ConexionAbierta = false;
        return;
    }
    errores::Rutina r([this](const vb::ErrorVB& e) { return TratamientoErrores(e); });
    std::optional<QString> base;
    r.paso([&] { base = BaseDeLaCadena(gConnString_); });
    r.paso([&] {
        // A connection that is already open is kept, but the steps below still run, so a repeated
        // call reads the switches again.
        if (Conexion.State() != ado::adStateOpen)
            Conexion.Open(gConnString_, QString(), QString(), -1);
    });
    // True only while the connection is really open: after an open that
    // failed and was passed over, the next set-up tries again.
    ConexionAbierta = Conexion.State() == ado::adStateOpen;
    if (!ConexionAbierta)
        return;
    r.paso([&] {
        if (base)
            Conexion.setDefaultDatabase(*base);
    });
    r.paso([&] { Conexion.setCommandTimeout(60); });
    // The second value is of no use here and goes into a throwaway. A read that sp_Cfg abandons
    // comes back empty, which EsSi turns into false.
    r.paso([&] {
        QString aux;
        DeshabilitarBCArticulos = EsSi(sp_Cfg(QStringLiteral("DeshabilitaBusquedaCodigoArt"), aux));
    });
    r.paso([&] {
        QString aux;
        DeshabilitarBCTodos = EsSi(sp_Cfg(QStringLiteral("DeshabilitaBusquedaCodigo"), aux));
    });
}

// Runs sp1_getCfg for Campo and returns its Valor column, with the ValorAux column in the output
// argument. ValorAux is written only in the step that reads the row, so a call abandoned before it
// leaves the caller's text as it was.
QString BusquedaCodigo::sp_Cfg(const QString& Campo, QString& ValorAux)
{
    // Ignore goes on; any other answer, Retry included, ends with an empty text.
    errores::Rutina r([this](const vb::ErrorVB& e) {
        return TratamientoErrores(e, std::nullopt, QStringLiteral("sp_Cfg")) == vb::vbIgnore ? vb::vbIgnore : vb::vbAbort;
    });
    QString resultado;
    ado::Command cmd;
    ado::Recordset rs;
    r.paso([&] {
        cmd.setCommandType(ado::adCmdStoredProc);
        cmd.setCommandText(QStringLiteral("sp1_getCfg"));
        cmd.setActiveConnection(Conexion);
    });
    r.paso([&] {
        cmd.Parameters().push_back(
            cmd.CreateParameter(QStringLiteral("@Campo"), ado::adChar, ado::adParamInput, 50, vb::Variant(Campo)));
    });
    // Pending events run here, so other handlers of the program can execute in the middle of this
    // call.
    r.paso([&] { vb::DoEvents(); });
    r.paso([&] { rs = cmd.Execute(nullptr, -1); });
    r.paso([&] {
        // No row gives one space instead of an empty text, so a caller can tell it from a row
        // whose Valor is empty.
        if (!ado::HayFila(rs)) {
            resultado = QStringLiteral(" ");
            ValorAux.clear();
        } else {
            resultado = FieldVal(rs["Valor"].Value()).toString();
            ValorAux = FieldVal(rs["ValorAux"].Value()).toString();
        }
    });
    r.paso([&] {
        // For these five names an empty Valor is replaced by ValorAux: Valor "" with ValorAux
        // "Hola" returns "Hola". For other names the empty text stands.
        const bool mensaje = Campo.compare(QLatin1String("Mensaje_Respuesta"), Qt::CaseInsensitive) == 0 ||
                             Campo.compare(QLatin1String("Mensaje_Recibido"), Qt::CaseInsensitive) == 0 ||
                             Campo.compare(QLatin1String("Mensaje_Bienvenida"), Qt::CaseInsensitive) == 0 ||
                             Campo.compare(QLatin1String("Mensaje_FueraHorario"), Qt::CaseInsensitive) == 0 ||
                             Campo.compare(QLatin1String("Mensaje_ContactosIgnorados"), Qt::CaseInsensitive) == 0;
        if (mensaje && resultado.isEmpty() && !ValorAux.isEmpty())
            resultado = ValorAux;
    });
    return r.activa() ? resultado : QString();
}

// Returns the button the operator chose, which the error routines use to decide how to go on, or 0
// without a dialog when the error number is 0. Without Botones the dialog offers Abort, Retry and
// Ignore.
int BusquedaCodigo::TratamientoErrores(const vb::ErrorVB& CodErr, std::optional<int> Botones, const QString& Rutina)
{
    if (CodErr.Number == 0)
        return 0;
    const QString texto = QStringLiteral("Ha ocurrido el Siguiente Error (") + vb::Trim(QString::number(CodErr.Number)) +
                          QStringLiteral(") ") + vb::Trim(CodErr.Description);
    QString titulo = CodErr.Source;
    if (!Rutina.isEmpty())
        titulo += QStringLiteral(" - ") + Rutina;
    titulo += QStringLiteral(" Aviso al operador!!! ");
    return vb::MsgBox(texto, Botones.value_or(vb::vbAbortRetryIgnore + vb::vbCritical), titulo);
}

// Lines numeric codes up on the right: "123" with Largo 8 gets five spaces in front. Any other
// code is only trimmed, neither cut nor padded, whatever Largo says.
QString BusquedaCodigo::FmtLeerCodigo(const QString& codigoLeido, std::optional<long> Largo) const
{
    // Without a positive Largo the width is the length before trimming, so "123  " becomes "
    // 123".
    const long ancho = Largo && *Largo > 0 ? *Largo : vb::Len(codigoLeido);
    const QString t = vb::Trim(codigoLeido);
    if (!vb::IsNumeric(vb::Variant(codigoLeido)))
        return t;
    // A numeric code that is too long keeps its first characters: "123456" with Largo 4 gives
    // "1234".
    if (t.size() > ancho)
        return t.left(ancho);
    return t.rightJustified(ancho, QLatin1Char(' '));
}

// Makes a column value usable as text: null becomes an empty text, and a value CStr cannot convert
// becomes a default variant instead of an error.
vb::Variant BusquedaCodigo::FieldVal(const vb::Variant& recFieldVal)
{
    if (recFieldVal.isNull())
        return vb::Variant(QString());
    try {
        return vb::Variant(vb::CStr(recFieldVal));
    } catch (const vb::ErrorVB&) {
        return {};
    }
}

// Overwrites one position of a date shaped like "01/02/2024" for each key. In a FECHA field
// KeyAscii ends as 0, since the text has already been written here; in other fields nothing is
// touched.
void BusquedaCodigo::ClsDatosOk(QLineEdit* Textos, int& KeyAscii)
{
    if (Textos->property("Tag").toString().compare(QLatin1String("FECHA"), Qt::CaseInsensitive) != 0)
        return;
    // pon writes by index up to position 10, so the text needs its ten characters before anything
    // else happens.
    QString s = Funciones.LargoFijo(Textos->text(), 10);
    // Positions are 1-based in the ten characters; a caret beyond them writes the last one.
    int p = Textos->cursorPosition();
    if (p == 0)
        p = 1;
    if (p > 10)
        p = 10;
    auto pon = [&s](int posicion, QChar c) { s[posicion - 1] = c; };
    pon(3, QLatin1Char('/'));
    pon(6, QLatin1Char('/'));
    if (KeyAscii >= '0' && KeyAscii <= '9') {
        // Positions 3 and 6 hold the slashes, so a digit aimed at one goes to the next place: with
        // the caret at 3, "5" lands in position 4 and the caret moves to 5.
        if (p == 3)
            p = 4;
        else if (p == 6)
            p = 7;
        pon(p, QChar(KeyAscii));
        Textos->setText(s);
        if (p < Textos->maxLength())
            p = p + 1;
        else
            p = Textos->cursorPosition();
        Textos->setCursorPosition(p);
    } else if (KeyAscii == 8) {
        // Backspace steps over a slash the other way: at 6 it blanks position 5 and leaves the
        // caret at 4.
        if (p == 3)
            p = 2;
        else if (p == 6)
            p = 5;
        pon(p, QLatin1Char(' '));
        Textos->setText(s);
        if (p > 1)
            p = p - 1;
        else
            p = Textos->cursorPosition();
        Textos->setCursorPosition(p);
    } else if (KeyAscii == 13) {
        // Clearing s as well makes the final pass loop zero times, so the field stays empty
        // instead of getting the rejected text back.
        if (!vb::IsDate(vb::Variant(Textos->text()))) {
            Textos->setText(QString());
            s.clear();
        }
    } else {
        KeyAscii = 0;
    }
    // This pass runs after every key and blanks whatever is not a digit outside the slashes:
    // "1x/02/2024" becomes "1 /02/2024".
    for (int i = 1; i <= s.size(); ++i)
        if (i != 3 && i != 6 && !(s[i - 1] >= QLatin1Char('0') && s[i - 1] <= QLatin1Char('9')))
            pon(i, QLatin1Char(' '));
    Textos->setText(s);
    // setText moves the caret to the end, so it has to be put back afterwards.
    Textos->setCursorPosition(p);
    KeyAscii = 0;
}
