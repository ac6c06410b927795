// What the sending window keeps as a contact is an address: a recipient
// text the mail refuses is kept for no one, and a contact whose stored
// address is a list, ticked in the lookup with another, sends to every
// address of both. The local mail server is the judge of what went.

#include "entorno_correo.h"

#include <QJsonArray>
#include <QSet>

namespace {

class ContactosSoloDirecciones : public CorreoPrueba {
protected:
    QStringList Contactos() { return base_->filas(QStringLiteral("SELECT email FROM MA_CONTACTOS ORDER BY IdContacto")); }
};

QSet<QString> Conjunto(const QJsonArray& a)
{
    QSet<QString> r;
    for (const QJsonValue& v : a)
        r.insert(v.toString());
    return r;
}

} // namespace

// Every recipient text the window refuses leaves the contacts as they were,
// sent from the window or saved directly; an address, and a list of
// addresses, are kept.
TEST_F(ContactosSoloDirecciones, UnParaRechazadoNoQuedaComoContacto)
{
    ServidorLocal& s = Servidor();
    const QString rechazados[] = {
        QStringLiteral("a@example.com, b@example.com"),
        QStringLiteral("Juan Perez <juan@example.com>;b@example.com"),
        QString::fromUtf8("josé@example.com"),
        QStringLiteral("a@example.com\r\nb@example.com"),
        QStringLiteral("nuevo@example.com;sin-arroba"),
        QStringLiteral("nuevo@example.com;;c@d@example.com"),
    };
    const QStringList antes = Contactos();
    for (const QString& para : rechazados) {
        SCOPED_TRACE(para.toStdString());
        FrmEnviar& v = Ventana(para);
        v.txtAttach->clear();
        mensajes.esperaMensajes(1);
        EXPECT_FALSE(v.EnviarZuMail());
        EXPECT_EQ(Contactos(), antes);
        v.Descarga();

        FrmEnviar& w = Ventana(para);
        QString email;
        QString cuenta = QStringLiteral("A001");
        QString nombre = QStringLiteral("CLIENTE");
        w.GrabarContacto(email, cuenta, nombre);
        EXPECT_EQ(Contactos(), antes);
        w.Descarga();
    }
    EXPECT_FALSE(s.HayLinea(300));

    // The sound ones are kept: one address, and a list as the window took it.
    for (const QString& para : {QStringLiteral("nuevo@example.com"), QStringLiteral("uno@example.com;dos@example.com")}) {
        FrmEnviar& v = Ventana(para);
        v.txtAttach->clear();
        EXPECT_TRUE(v.EnviarZuMail());
    }
    EXPECT_EQ(Contactos(),
              antes + QStringList({QStringLiteral("nuevo@example.com"), QStringLiteral("uno@example.com;dos@example.com")}));
}

// A contact kept with a list of addresses, ticked in the lookup together
// with another contact (the lookup gives each ticked row's stored address),
// sends to each address of the list and to the other.
TEST_F(ContactosSoloDirecciones, UnContactoConListaMarcadoConOtroEnviaATodos)
{
    ServidorLocal& s = Servidor();
    base_->ejecuta(QStringLiteral("DELETE FROM MA_CONTACTOS_CUENTAS\nDELETE FROM MA_CONTACTOS\n"
                                  "INSERT INTO MA_CONTACTOS (Nombre_y_Apellido, email) VALUES ('LISTA', 'a@example.com;b@example.com')\n"
                                  "INSERT INTO MA_CONTACTOS (Nombre_y_Apellido, email) VALUES ('OTRO', 'c@example.com')"));
    FrmEnviar& v = Ventana(QStringLiteral("Seleccion Multiple"));
    v.txtAttach->clear();
    // What the lookup gives for the two ticked rows: each one's stored address.
    gDestinatarios = QStringList{QString()} + base_->filas(QStringLiteral("SELECT email FROM vt_e_mail ORDER BY Contacto"));
    ASSERT_EQ(gDestinatarios, (QStringList{"", "a@example.com;b@example.com", "c@example.com"}));
    EXPECT_TRUE(v.EnviarZuMail()) << mensajes.textos().join(u'|').toStdString();
    EXPECT_EQ(Conjunto(s.LeeJson()["para"].toArray()),
              (QSet<QString>{"a@example.com", "b@example.com", "c@example.com"}));
    const QStringList filas = base_->filas(QStringLiteral("SELECT Para, status FROM v_ma_emailmov"));
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0].section(u'\t', 1), "OK");
    const QStringList para = filas[0].section(u'\t', 0, 0).split(u';');
    EXPECT_EQ(QSet<QString>(para.begin(), para.end()), (QSet<QString>{"a@example.com", "b@example.com", "c@example.com"}));
}
