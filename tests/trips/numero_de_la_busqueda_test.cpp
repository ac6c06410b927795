// The search strip's number box ("BNUMERO") is read as every typed number
// is, as a count: a whole number written only with digits finds the
// document; any other text is refused with the box's message, at Enter and
// by the search button, and nothing is searched, moved or linked for it.

#include "prueba_ventana.h"

#include "support/mensajes_guionados.h"

#include <QPushButton>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

QString NoEsNumero(const QString& texto)
{
    return QStringLiteral("El Numero informado (") + texto.trimmed()
           + QStringLiteral(") no es valido: debe ser un numero entero de 1 a 99999999, escrito solo con digitos.");
}

class NumeroDeLaBusqueda : public PruebaGrabacion {
protected:
    // Every link of a document to a trip, as stored.
    QStringList Enlaces()
    {
        return base_->filas(QStringLiteral("SELECT IDCOMPROBANTE + ' ' + TCO_ORIGEN + ' ' + IDCOMPROBANTE_ORIGEN FROM "
                                           "MV_APLICACION WHERE TC = 'VJ' ORDER BY 1"));
    }
    void Busca(frmReparto& v, const QString& numero)
    {
        Campo("BTC")->setText(QStringLiteral("FC"));
        Campo("BSUCURSAL")->setText(QStringLiteral("0001"));
        Campo("BLETRA")->setText(QStringLiteral("A"));
        Campo("BNUMERO")->setText(numero);
        v.CmdBuscar->click();
    }
};

TEST_F(NumeroDeLaBusqueda, ElNumeroSeLeeComoCuentaOSeRechazaSinBuscarNada)
{
    frmReparto& v = Muestra(QStringLiteral("1"));
    const QStringList antes = Enlaces();
    for (const char* texto : {"30.3", "303,4", "302,5", "3.03", "0.303", "9e1", "+303", "(12)", "-5"}) {
        const QString t = QString::fromLatin1(texto);
        SCOPED_TRACE(t.toStdString());
        mensajes.reinicia();
        mensajes.esperaMensajes(1);
        Valida("BNUMERO", t);
        EXPECT_TRUE(v.HuboError);
        EXPECT_EQ(mensajes.textos(), QStringList{NoEsNumero(t)});
        EXPECT_EQ(Campo("BNUMERO")->text(), t);

        mensajes.reinicia();
        mensajes.esperaMensajes(1);
        Busca(v, t);
        EXPECT_EQ(mensajes.textos(), QStringList{NoEsNumero(t)});
        EXPECT_EQ(Campo("BNUMERO")->text(), t);
        EXPECT_EQ(Enlaces(), antes);
    }
    // Written only with digits, blanks around them or not: the document is
    // found and joins the trip on screen, with no box.
    struct Caso {
        const char* texto;
        const char* id;
    };
    for (const Caso& c : {Caso{"303", "000100000303A"}, Caso{" 101 ", "000100000101A"}}) {
        SCOPED_TRACE(c.texto);
        mensajes.reinicia();
        Valida("BNUMERO", QString::fromLatin1(c.texto));
        EXPECT_FALSE(v.HuboError);
        Busca(v, QString::fromLatin1(c.texto));
        EXPECT_EQ(mensajes.textos(), QStringList());
        EXPECT_EQ(base_->filas(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'VJ' AND TCO_ORIGEN = "
                                              "'FC' AND IDCOMPROBANTE_ORIGEN = '%1'")
                                   .arg(QLatin1String(c.id))),
                  QStringList{QStringLiteral("000100000001X")});
    }
    mensajes.reinicia();
}

} // namespace
