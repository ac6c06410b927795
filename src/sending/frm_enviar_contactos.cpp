// The contacts of the sending window: the two lookups, the contact boxes
// under the recipient, the contact save before a mail and the contact id of
// the budget link.

#include "sending/frm_enviar.h"

#include "sending/frm_enviar_interno.h"

#include "common/guion_transaccion.h"
#include "data/campos_valores.h"
#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "data/tratamiento_errores.h"
#include "lookup/lib_clscons3.h"
#include "platform/correo/zu_email.h"
#include "platform/errors/rutina.h"
#include "platform/vexanor/cls_funciones.h"

#include <QApplication>
#include <QLineEdit>

namespace {

// Stands in the "Para" box for several ticked contacts. EnviarZuMail compares the box with a
// constant of its own and then takes the addresses from gDestinatarios, so both texts must stay
// equal.
const QString kSeleccionMultiple = QStringLiteral("Seleccion Multiple");

// The prompt is also the mark of an empty box: PromptFoco and GrabarContacto compare a box's text
// with it. A box that is neither the name nor the position gets the phone prompt.
QString Prompt(const QLineEdit* caja, const FrmEnviar& v)
{
    if (caja == v.TxtNombre)
        return QStringLiteral("Ingrese el Nombre");
    if (caja == v.TxtCargo)
        return QStringLiteral("Ingrese el Cargo");
    return QStringLiteral("Ingrese el Celular");
}

// Grey for a prompt, the window-text colour for real content.
void Colorea(QLineEdit* caja, bool gris)
{
    // Works on a copy of the box's palette and changes the text colour alone, for all its states;
    // the rest of the box's look is kept.
    QPalette p = caja->palette();
    p.setColor(QPalette::Text, gris ? QApplication::palette().color(QPalette::Disabled, QPalette::Text)
                                    : QApplication::palette().color(QPalette::Active, QPalette::Text));
    caja->setPalette(p);
    caja->setProperty("MuestraPrompt", gris);
}

void MuestraPrompt(QLineEdit* caja, const QString& prompt)
{
    caja->setText(prompt);
    Colorea(caja, true);
}

void MuestraValor(QLineEdit* caja, const QString& valor)
{
    caja->setText(valor);
    Colorea(caja, false);
}

// The condition "email = 'a' or email = 'b'" over the non-empty values
// only: an empty value would match every contact without an address.
QString CondicionEmail(const QStringList& valores)
{
    // Values are trimmed and quoted: {" a ", ""} gives "email = 'a'". When all are blank the
    // result is an empty string, which a caller must rule out before putting it after a "where".
    QStringList partes;
    for (const QString& v : valores)
        if (!v.trimmed().isEmpty())
            partes << QStringLiteral("email = ") + gDB->SQLValue(v.trimmed(), QStringLiteral("'")).toString();
    return partes.join(QStringLiteral(" or "));
}

} // namespace

// On entry the box is cleared only if it still holds its prompt, in any letter case, so real
// content is never lost. On leaving, only a truly empty box gets the prompt back; spaces count as
// content.
void FrmEnviar::PromptFoco(QLineEdit* caja, bool entra)
{
    const QString prompt = Prompt(caja, *this);
    if (entra) {
        if (caja->text().compare(prompt, Qt::CaseInsensitive) == 0) {
            caja->clear();
            Colorea(caja, false);
        }
    } else if (caja->text().isEmpty()) {
        MuestraPrompt(caja, prompt);
    }
}

void FrmEnviar::CmdConsultar_Click()
{
    AseguraCarga();
    // gConsulta is shared with the phone lookup, which turns Checks off and asks for another
    // column, so both are set again before each search.
    gConsulta->Checks = true;
    gConsulta->CampoDevuelto = QStringLiteral("email");
    vb::RefColeccion extras;
    QString campoBusqueda;
    QString donde;
    gConsulta->ConsultaSearch(QStringLiteral("Select * from vt_e_mail order by razonsocial"), extras, QString(),
                              campoBusqueda, donde, QString(), false, QString());
    const vb::RefColeccion valores = gConsulta->Valores;
    QString texto;
    if (valores && valores->Count() >= 1) {
        // The list starts afresh with an empty element at position 0; the addresses begin at 1,
        // and EnviarZuMail skips the first with mid(1).
        gDestinatarios = QStringList{QString()};
        for (const vb::Variant& v : valores->Items()) {
            gDestinatarios << v.toString();
            // One ticked contact shows its own address. With "a" and "b", the first pass puts "a"
            // and the second replaces it with the marker, while gDestinatarios keeps both.
            if (texto.isEmpty())
                texto = v.toString();
            else
                texto = kSeleccionMultiple;
        }
    }
    PonCampo(QStringLiteral("Para"), texto);
}

void FrmEnviar::cmdConsultarContacto_Click()
{
    AseguraCarga();
    gConsulta->Checks = false;
    gConsulta->CampoDevuelto = QStringLiteral("celular");
    if (!gConsulta->CmpsDevueltos)
        gConsulta->CmpsDevueltos = vb::NuevaColeccion();
    // The search returns more than one column here, so that a contact without a mobile number can
    // still give its telephone.
    gConsulta->CmpsDevueltos->Add(vb::Variant(QStringLiteral("celular")));
    gConsulta->CmpsDevueltos->Add(vb::Variant(QStringLiteral("telefono")));
    // Only the contacts of the window's account are offered. Cuenta must be set before this, as
    // VerificaeMail does, and goes through SQLValue to be quoted.
    const QString sql = QStringLiteral("select nombre_y_apellido,celular,telefono From vt_ma_cuentas_contactos where cuenta=")
                        + gDB->SQLValue(Cuenta, QStringLiteral("'")).toString()
                        + QStringLiteral(" order by nombre_y_apellido ");
    QString campoBusqueda;
    QString donde;
    gConsulta->ConsultaSearch(sql, gConsulta->CmpsDevueltos, QString(), campoBusqueda, donde, QString(), false,
                              QString());
    QString numero = gConsulta->ValorDevuelto.toString();
    const vb::RefColeccion valores = gConsulta->Valores;
    if (valores && valores->Count() >= 1) {
        // Item counts from 1. The first value wins unless it is blank, and then the second is
        // used: "" and "555" give "555". With no values at all, ValorDevuelto stands.
        numero = valores->Item(1).toString();
        if (numero.trimmed().isEmpty() && valores->Count() >= 2)
            numero = valores->Item(2).toString();
    }
    txtParaWhatsapp->setText(numero);
}

// Fills the name, position and phone boxes from the contact whose address is in "Para". It uses
// the silent form of the error routine, unlike GrabarContacto, which reports through
// TratamientoErroresGlobal.
void FrmEnviar::VerificarContacto()
{
    AseguraCarga();
    errores::Rutina r = errores::Rutina::silenciosa();
    // Kept outside the step, so that a blank recipient, a search without rows and a query that
    // fails before any row is seen all end in the same "not found" boxes below.
    bool encontrado = false;
    r.paso([&] {
        const QString para = TextoCampo(QStringLiteral("Para")).trimmed();
        if (para.isEmpty())
            return;
        // The whole text of the box is compared as one address, so a ";" list matches only a
        // contact stored with that same list.
        QString sql = QStringLiteral("select Contacto as Nombre_y_Apellido, Cargo, Telefono, email  from vt_e_mail where email = ")
                      + gDB->SQLValue(para, QStringLiteral("'")).toString();
        ado::Recordset rs;
        gDB->AbrirRecordset(sql, rs);
        if (!rs.EOF_()) {
            encontrado = true;
            rs.MoveFirst();
            const std::pair<QLineEdit*, const char*> cajas[] = {
                {TxtNombre, "Nombre_y_Apellido"}, {TxtCargo, "Cargo"}, {TxtTelefono, "Telefono"}};
            for (const auto& [caja, columna] : cajas) {
                const vb::Variant v = rs.Fields(QString::fromLatin1(columna)).Value();
                // Null and empty both show the prompt, which GrabarContacto later reads back as an
                // empty value.
                if (v.isNull() || v.toString().isEmpty())
                    MuestraPrompt(caja, Prompt(caja, *this));
                else
                    MuestraValor(caja, v.toString());
            }
        }
        gDB->CierraRecordset(rs);
    });
    if (!encontrado) {
        // The name gets an empty text and not its prompt because the focus goes there next, ready
        // for typing. If it is left empty, PromptFoco puts the prompt in.
        r.paso([&] { MuestraValor(TxtNombre, QString()); });
        r.paso([&] { MuestraPrompt(TxtCargo, QStringLiteral("Ingrese el Cargo")); });
        r.paso([&] { MuestraPrompt(TxtTelefono, QStringLiteral("Ingrese el Celular")); });
        r.paso([&] { TxtNombre->setFocus(); });
    }
    r.paso([&] {
        // Compared as text: any letter case.
        if (gParametroAdicional.compare(QStringLiteral("Email_Prueba"), Qt::CaseInsensitive) == 0) {
            PonCampo(QStringLiteral("Asunto"), QStringLiteral("MENSAJE DE PRUEBA VEXA NOR"));
            PonCampo(QStringLiteral("Mensaje"),
                     QStringLiteral("Este es un mensaje de prueba para ajustar el envio de e-mail, si lo recibe le agradecira responder. \r\n"
                                    "Muchas gracias\r\n"
                                    "\r\n"
                                    "Equipo de soporte\r\n"
                                    "Progracion Vexa Nor"));
        }
    });
}

// Looks for a contact by the "Para" box or by EMail, whichever are not blank, and returns 0 when
// there is no address or no row. It has no error routine of its own: a failure passes to the step
// of GrabarContacto that called it.
long FrmEnviar::ObtenerIdContacto(QString& EMail)
{
    const QString condicion = CondicionEmail({TextoCampo(QStringLiteral("Para")), EMail});
    if (condicion.isEmpty())
        return 0;
    QString sql = QStringLiteral("SELECT TOP 1 * FROM MA_CONTACTOS where ") + condicion;
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs, &gDB->gCnn, ado::adOpenDynamic, ado::adLockOptimistic);
    long id = 0;
    if (!rs.EOF_())
        id = long(rs.Fields(QStringLiteral("IdContacto")).Value().toDouble());
    gDB->CierraRecordset(rs);
    return id;
}

// Saves the recipient as a contact and, when an account is given, ties the two together. It first
// discards what is no single contact, then inserts or updates MA_CONTACTOS, then does the same in
// MA_CONTACTOS_CUENTAS. EnviarZuMail calls it before each mail with three empty texts, so there it
// can only add a new contact: existing ones are left alone and no account is linked.
void FrmEnviar::GrabarContacto(QString& EMail, QString& CuentaContacto, QString& NombreCuenta)
{
    errores::Rutina r([](const vb::ErrorVB& e) { return int(TratamientoErroresGlobal(e, {}, QStringLiteral("GrabarContacto"))); });
    QString para;
    bool seguir = true;
    r.paso([&] {
        para = TextoCampo(QStringLiteral("Para")).trimmed();
        // The marker stands for several contacts that were picked from the stored ones; it is not
        // an address.
        if (para.compare(kSeleccionMultiple, Qt::CaseInsensitive) == 0)
            seguir = false;
    });
    // The recipient is the address to save when the caller gives none; with
    // neither there is nothing to save.
    r.paso([&] {
        // EMail is the caller's variable, so the recipient taken from the window is seen there
        // after the call.
        if (EMail.trimmed().isEmpty())
            EMail = para;
        if (EMail.trimmed().isEmpty())
            seguir = false;
    });
    // Only an address is a contact: a text the mail would refuse as a
    // recipient (a name with it, a "," list, letters beyond ASCII before
    // the "@", a line break) is kept for no one.
    r.paso([&] {
        // Each piece of a ";" list is checked, and one that is no address stops the whole save. A
        // list that passes is still stored as one text: "a;b" is checked as "a" and "b" but kept
        // as "a;b".
        const QStringList direcciones = envio::Destinatarios(EMail);
        if (direcciones.isEmpty())
            seguir = false;
        for (const QString& d : direcciones)
            if (!ZuEmail::EsDestinatario(d))
                seguir = false;
    });
    if (!seguir || !r.activa())
        return;
    // A list longer than the contact's address column is no one contact:
    // cut, it would store an address that is nobody's. The mail goes all
    // the same.
    r.paso([&] {
        ado::Recordset rs;
        QString sql = QStringLiteral("select top 1 email from MA_CONTACTOS");
        gDB->AbrirRecordset(sql, rs);
        // The width comes from the column's definition, so it does not depend on the table having
        // rows. A width of 50 lets 50 characters through and stops 51; zero or less is taken as no
        // limit.
        const long ancho = rs.Fields(QStringLiteral("email")).DefinedSize();
        gDB->CierraRecordset(rs);
        if (ancho > 0 && EMail.size() > ancho)
            seguir = false;
    });
    if (!seguir || !r.activa())
        return;
    // Decides the kind of save below: empty inserts a new contact, a number updates that one.
    QString id;
    r.paso([&] {
        // EMail is not blank by now, so the condition always has at least one comparison and the
        // "where" is never left bare.
        QString sql = QStringLiteral("select Contacto as Nombre_y_Apellido, Cargo, Telefono, email  from vt_e_mail where ")
                      + CondicionEmail({para, EMail});
        ado::Recordset rs;
        gDB->AbrirRecordset(sql, rs);
        if (!rs.EOF_())
            id = QString::number(ObtenerIdContacto(EMail));
        gDB->CierraRecordset(rs);
    });
    if (!r.activa())
        return;
    // A known contact is rewritten only when the caller gives an account name; otherwise its
    // stored data stays as it is.
    if (!id.isEmpty() && NombreCuenta.isEmpty())
        return;
    QString nombre;
    QString cargo;
    QString telefono;
    r.paso([&] {
        // A box that still shows its prompt counts as empty, so that "Ingrese el Cargo" is never
        // saved as someone's position.
        const auto valor = [this](const QLineEdit* caja) {
            return caja->text().compare(Prompt(caja, *this), Qt::CaseInsensitive) == 0 ? QString() : caja->text();
        };
        nombre = valor(TxtNombre);
        cargo = valor(TxtCargo);
        telefono = valor(TxtTelefono);
        if (nombre.isEmpty())
            nombre = NombreCuenta;
    });
    r.paso([&] {
        const QString q = QStringLiteral("'");
        // The fields gather in the shared gCamposValores, which AgregaSentenciaGrabacion then
        // turns into a statement. Only the first field of each set passes true, here and in the
        // account link below, so keep that field first.
        AgregaCampoValor(QStringLiteral("Nombre_y_Apellido"), nombre, q, true);
        AgregaCampoValor(QStringLiteral("Cargo"), cargo, q, false);
        AgregaCampoValor(QStringLiteral("CELULAR"), telefono, q, false);
        AgregaCampoValor(QStringLiteral("email"), EMail, q, false);
        QStringList sentencias{QString()};
        // With an empty id this condition is incomplete; the flag passed with it is then false,
        // since there is no row to update.
        QString condicion = QStringLiteral(" where idcontacto = ") + id;
        AgregaSentenciaGrabacion(gCamposValores, sentencias, QStringLiteral("MA_CONTACTOS"), !id.isEmpty(), condicion,
                                 false);
        bool error = false;
        qint32 nativo = 0;
        QString script;
        QString texto;
        GActualizarDatoScript(sentencias, error, nativo, false, false, script, texto, true);
    });
    // A second list, run apart from the first: the link needs the contact's id, which for a new
    // contact exists only once the save above has run.
    QStringList sentencias{QString()};
    r.paso([&] {
        if (CuentaContacto.trimmed().isEmpty())
            return;
        // The id is read again from the table instead of reusing the one above, which is empty for
        // a contact just inserted.
        const QString idContacto = QString::number(ObtenerIdContacto(EMail));
        const QString cuenta = gDB->SQLValue(CuentaContacto.trimmed(), QStringLiteral("'")).toString();
        QString sql = QStringLiteral("SELECT * FROM MA_CONTACTOS_CUENTAS WHERE IDCONTACTO = ") + idContacto
                      + QStringLiteral(" AND CUENTA = ") + cuenta;
        ado::Recordset rs;
        gDB->AbrirRecordset(sql, rs);
        // An existing link is updated and not inserted again, so repeating the save does not add a
        // second row for the same contact and account.
        const bool existe = !rs.EOF_();
        gDB->CierraRecordset(rs);
        AgregaCampoValor(QStringLiteral("IDCONTACTO"), idContacto, QStringLiteral("@"), true);
        AgregaCampoValor(QStringLiteral("CUENTA"), CuentaContacto.trimmed(), QStringLiteral("'"), false);
        QString condicion = QStringLiteral("where IDCONTACTO = ") + idContacto + QStringLiteral(" AND CUENTA = ") + cuenta;
        AgregaSentenciaGrabacion(gCamposValores, sentencias, QStringLiteral("MA_CONTACTOS_CUENTAS"), existe, condicion,
                                 false);
    });
    // With a blank account the step above adds nothing, and this one runs with only the empty
    // first element.
    r.paso([&] {
        bool error = false;
        qint32 nativo = 0;
        QString script;
        QString texto;
        GActualizarDatoScript(sentencias, error, nativo, false, false, script, texto, true);
    });
}
