// A recipient list longer than the box once took goes whole: put in the box
// by the window or typed by the operator, every address reaches the local
// mail server, none cut in two, and the log row says OK naming the list,
// cut only at the end of an address with the count of the rest.

#include "entorno_correo.h"

#include <QJsonArray>
#include <QSet>
#include <QTest>

namespace {

QStringList Direcciones(int cuantas, const QString& ultima = QString())
{
    QStringList r;
    for (int i = 0; i < cuantas; ++i)
        r << QStringLiteral("cliente.numero%1@example.com").arg(i, 2, 10, QLatin1Char('0'));
    if (!ultima.isEmpty())
        r << ultima;
    return r;
}

class CorreoListaEntera : public CorreoPrueba {};

} // namespace

TEST_F(CorreoListaEntera, UnaListaLargaLlegaEnteraYElRegistroLaNombraSinCortarDirecciones)
{
    ServidorLocal& s = Servidor();
    const struct {
        const char* nombre;
        QStringList lista;
        bool tecleada;
    } casos[] = {
        {"seis y una corta puestas", Direcciones(6, QStringLiteral("pedro@example.com")), false},
        {"seis y una corta tecleadas", Direcciones(6, QStringLiteral("pedro@example.com")), true},
        {"mas de lo que toma la columna", Direcciones(25, QStringLiteral("pedro@example.com")), false},
    };
    int filas = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString para = c.lista.join(u';');
        ASSERT_GT(para.size(), 150);
        FrmEnviar& v = Ventana(c.tecleada ? QString() : para);
        if (c.tecleada) {
            auto* caja = qobject_cast<QLineEdit*>(v.Campo("Para"));
            ASSERT_NE(caja, nullptr);
            caja->setFocus();
            QTest::keyClicks(caja, para);
        }
        EXPECT_EQ(v.TextoCampo("Para"), para);
        v.txtAttach->clear();
        EXPECT_TRUE(v.EnviarZuMail());
        EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(u'|').toStdString();
        const QJsonObject m = s.LeeJson();
        EXPECT_EQ(Textos(m["para"].toArray()), c.lista);

        const QStringList registro = base_->filas("SELECT Para, status FROM v_ma_emailmov ORDER BY ID");
        ASSERT_EQ(registro.size(), ++filas);
        const QString escrito = registro.last().section(u'\t', 0, 0);
        EXPECT_EQ(registro.last().section(u'\t', 1), "OK");
        EXPECT_LE(escrito.size(), 500);
        const ListaCortada leida = LeeListaCortada(escrito);
        EXPECT_EQ(leida.nombradas, c.lista.mid(0, leida.nombradas.size())) << escrito.toStdString();
        EXPECT_EQ(leida.nombradas.size() + leida.faltan, c.lista.size()) << escrito.toStdString();
        EXPECT_EQ(leida.faltan == 0, para.size() <= 500) << escrito.toStdString();
        // A list that long is no one contact: none is stored cut.
        EXPECT_EQ(base_->filas("SELECT COUNT(*) FROM MA_CONTACTOS WHERE email LIKE 'cliente.numero%'"),
                  QStringList{"0"});
    }
}
