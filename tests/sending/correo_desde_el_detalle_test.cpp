// A document's page mailed from its detail window, as the operator does it:
// "Ver", "Enviar Via Mail", recipient and subject, "Enviar". The last
// message the window remembers as the next one's proposal is kept only
// when the setting holds it whole; a longer one is not remembered, quietly.

#include "entorno_correo.h"

#include "common/pagina_html.h"
#include "pages/detail/frm_cons_cpte_vtas_detalle.h"
#include "pages/detail/secciones_detalle.h"
#include "pages/detail/secciones_documento.h"
#include "pages/detail/secciones_relacionadas.h"
#include "pages/ventana_pagina.h"
#include "platform/vexanor/cls_funciones.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace {

const QString kClaveUltimoMensaje = QStringLiteral("UM_ADMINreparto");

class CorreoDesdeElDetalle : public CorreoPrueba {
protected:
    void SetUp() override
    {
        CorreoPrueba::SetUp();
        // Every load of a page window checks the signed-in user again.
        base_->ejecuta(QStringLiteral("UPDATE TA_USUARIOS SET Password = '") + gFunciones->Encripta(QStringLiteral("admin"))
                       + QStringLiteral("' WHERE NOMBRE = 'ADMIN'"));
        gPasswordUsuario = QStringLiteral("admin");
        seccionesDetalle() = SeccionesDetalle();
        InstalaSeccionesDocumento(seccionesDetalle());
        InstalaSeccionesRelacionadas(seccionesDetalle());
        InstalaDetalleComprobante();
        // The page's MAIL opens the sending window, as the program sets it.
        VentanaPagina::fijaEnvioMail([](QString& cuenta, QString& archivo) {
            FrmEnviarCompartida().EnviarMail_Especial(cuenta, archivo);
        });
    }
    void TearDown() override
    {
        VentanaPagina::fijaEnvioMail(nullptr);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<FrmConsCpteVtasDetalle*>(w))
                delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        seccionesDetalle() = SeccionesDetalle();
        CorreoPrueba::TearDown();
    }
    // What the settings table remembers as the last message.
    QStringList Recordado()
    {
        return base_->filas(QStringLiteral("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = '%1'")
                                .arg(kClaveUltimoMensaje));
    }
    // The width of the column that remembers it, as the database declares it.
    int AnchoRecordado()
    {
        const QString sql = base_->valor(QStringLiteral(
            "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'TA_CONFIGURACION'")).toString();
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("VALORAUX\\W+varchar\\((\\d+)\\)"), QRegularExpression::CaseInsensitiveOption)
                .match(sql);
        EXPECT_TRUE(m.hasMatch()) << sql.toStdString();
        return m.captured(1).toInt();
    }
};

} // namespace

// "Ver" on the demo's invoice, MAIL, recipient and subject, the toolbar's
// "Enviar": no box, the mail arrives with the page, the log row reads "OK",
// and the message the operator typed before stays the proposal.
TEST_F(CorreoDesdeElDetalle, UnaPaginaSeEnviaSinAvisosLlegaYQuedaRegistradaComoOK)
{
    ServidorLocal& s = Servidor();
    Ajuste(kClaveUltimoMensaje, "", QStringLiteral("Saludos cordiales"));
    serviciosPaginas().detalleComprobante(QStringLiteral("FC"), QStringLiteral("0001"), QStringLiteral("00000090"),
                                          QStringLiteral("A"), true, QString());
    FrmConsCpteVtasDetalle* detalle = FrmConsCpteVtasDetalle::CompartidaActual();
    ASSERT_NE(detalle, nullptr);
    detalle->Toolbar1_ButtonClick(QStringLiteral("MAIL"));

    FrmEnviar& v = FrmEnviarCompartida();
    ASSERT_TRUE(v.isVisible());
    const QString pagina = v.TextoCampo(QStringLiteral("Mensaje"));
    ASSERT_GT(pagina.trimmed().size(), AnchoRecordado()) << "la pagina entra en el ajuste: no prueba nada";
    v.PonCampo(QStringLiteral("Para"), QStringLiteral("c@example.com"));
    v.PonCampo(QStringLiteral("Asunto"), QStringLiteral("Factura 90"));
    v.UtilDex1_click(QStringLiteral("Enviar"));

    // The scripted message service fails the test on any box nobody expected.
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(QStringLiteral(" | ")).toStdString();
    const QJsonObject m = s.LeeJson();
    EXPECT_EQ(Textos(m["para"].toArray()), QStringList{"c@example.com"});
    EXPECT_EQ(m["asunto"].toString(), QStringLiteral("Factura 90"));
    EXPECT_TRUE(m["texto"].toString().contains(QStringLiteral("FACTURA - 000100000090 A"))) << m["texto"].toString().toStdString();
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT Para, Asunto, status FROM v_ma_emailmov")),
              QStringList{QStringLiteral("c@example.com\tFactura 90\tOK")});
    EXPECT_EQ(Recordado(), QStringList{QStringLiteral("Saludos cordiales")});
    EXPECT_FALSE(v.Cargada());
}

// A message is remembered when the column takes it as the settings store
// writes it (trimmed): up to its declared width, blanks around it not
// counted; one character more, and the earlier proposal stays.
TEST_F(CorreoDesdeElDetalle, ElUltimoMensajeSeRecuerdaSoloSiElAjusteLoGuardaEntero)
{
    ServidorLocal& s = Servidor();
    const int ancho = AnchoRecordado();
    const QString justo = QString(ancho - 1, u'x') + QStringLiteral("y");
    const struct {
        const char* nombre;
        QString mensaje;
        QString recordado;
    } casos[] = {
        {"corto", QStringLiteral("Adjunto la factura"), QStringLiteral("Adjunto la factura")},
        {"del ancho justo", justo, justo},
        {"del ancho con blancos alrededor", QStringLiteral("\r\n  ") + justo + QStringLiteral("  \r\n"), justo},
        {"un caracter de mas", justo + QStringLiteral("z"), QStringLiteral("Anterior")},
        {"letras fuera del plano basico", QString(ancho / 2 + 1, u' ').replace(u' ', QString::fromUtf8("😀")),
         QStringLiteral("Anterior")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ajuste(kClaveUltimoMensaje, "", QStringLiteral("Anterior"));
        FrmEnviar& v = Ventana(QStringLiteral("c@example.com"));
        v.PonCampo(QStringLiteral("Mensaje"), c.mensaje);
        v.txtAttach->clear();
        v.UtilDex1_click(QStringLiteral("Enviar"));
        EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(QStringLiteral(" | ")).toStdString();
        s.LeeJson();
        EXPECT_EQ(Recordado(), QStringList{c.recordado});
    }
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT DISTINCT status FROM v_ma_emailmov")), QStringList{"OK"});
}
