// The sending window and the FTP window at their own size show every caption
// and every heading of their lists whole: a text wider than its control's
// room is drawn in a smaller letter, never cut.

#include "entorno_envio.h"
#include "support/textos_cortados.h"

#include "sending/frm_enviar.h"
#include "sending/frm_main_ftp.h"

#include <QCoreApplication>

namespace {

class TextosEnterosEnvio : public PruebaEnvio {};

TEST_F(TextosEnterosEnvio, LasVentanasDeEnvioYDeFtpMuestranSusRotulosEnteros)
{
    FrmEnviar& envio = FrmEnviarCompartida();
    envio.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(TextosCortados(&envio).join(u'\n').toStdString(), "");
    envio.hide();

    frmMainFTP ftp;
    ftp.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(TextosCortados(&ftp).join(u'\n').toStdString(), "");
}

} // namespace
