// Every window of the program, loaded on the demo database at its own size,
// shows each caption and each heading of its lists and grids whole (tab by
// tab): a text wider than its control's room is drawn in a smaller letter,
// never cut. Each text is measured in the letter it is drawn with against the
// room the style gives it.

#include "../data/entorno_datos.h"
#include "support/textos_cortados.h"

#include "articles/frm_art_alta.h"
#include "articles/frm_img_new.h"
#include "common/frm_carga_percepciones.h"
#include "common/dll_display.h"
#include "common/frm_impresion.h"
#include "common/frm_msg.h"
#include "common/frm_msgbox.h"
#include "data/frm_reconectar.h"
#include "documents/frm_carga_lotesy_series.h"
#include "documents/frm_lotey_posicion.h"
#include "lookup/frm_cons_comprobantes.h"
#include "lookup/lib_frmcons3.h"
#include "lookup/lib_frmcons3tree.h"
#include "startup/configuracion.h"
#include "startup/frm_acceso.h"
#include "totals/frm_cotiz.h"
#include "totals/frm_cuotas.h"
#include "totals/frm_datos_tarjeta.h"
#include "trips/frm_reparto.h"

#include <QCoreApplication>
#include <QTabWidget>
#include <functional>
#include <memory>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

class TextosEnterosVentanas : public PruebaDatos {
protected:
    void SetUp() override
    {
        PruebaDatos::SetUp();
        RestableceConfiguracion();
        base_ = AbreDemoEnGDB(QStringLiteral("VENTANAS"));
        conexionAnterior_ = frmReparto::fijaConexion([] {});
    }
    void TearDown() override
    {
        frmReparto::fijaConexion(conexionAnterior_);
        RestableceConfiguracion();
        PruebaDatos::TearDown();
        base_.reset();
    }

    // The cut texts of `ventana`, on each page of each of its tab sets.
    static QStringList Cortados(QWidget* ventana)
    {
        QStringList cortados = TextosCortados(ventana);
        for (QTabWidget* solapas : ventana->findChildren<QTabWidget*>()) {
            const int actual = solapas->currentIndex();
            for (int i = 0; i < solapas->count(); ++i) {
                if (i == actual || !solapas->isTabVisible(i))
                    continue;
                solapas->setCurrentIndex(i);
                for (const QString& c : TextosCortados(ventana))
                    if (!cortados.contains(c))
                        cortados << c;
            }
            solapas->setCurrentIndex(actual);
        }
        return cortados;
    }

    std::unique_ptr<BasePrueba> base_;

private:
    frmReparto::Conexion conexionAnterior_;
};

TEST_F(TextosEnterosVentanas, CadaVentanaMuestraSusRotulosYCabecerasEnteros)
{
    struct Caso {
        const char* nombre;
        std::function<QStringList()> mide;
    };
    // Each window made and loaded as its callers do, then measured.
    const auto mide = [](auto&& crea) {
        return [crea] {
            auto ventana = crea();
            // Shown, so that its layouts (a status bar's panels) give their room.
            ventana->show();
            QCoreApplication::processEvents();
            return Cortados(ventana.get());
        };
    };
    const Caso casos[] = {
        {"frmReparto", mide([] {
             auto v = std::make_unique<frmReparto>();
             v->Form_Load();
             return v;
         })},
        {"FrmImpresion", mide([] {
             auto v = std::make_unique<FrmImpresion>();
             v->show();  // its load
             return v;
         })},
        {"FrmCargaPercepciones", mide([] {
             auto v = std::make_unique<FrmCargaPercepciones>();
             v->show();  // its load
             return v;
         })},
        {"frmReconectar", mide([] {
             auto v = std::make_unique<frmReconectar>();
             v->show();  // its load
             return v;
         })},
        {"frmAcceso", mide([] {
             auto v = std::make_unique<frmAcceso>();
             v->show();  // its load
             return v;
         })},
        {"FrmConsComprobantes", mide([] {
             auto v = std::make_unique<FrmConsComprobantes>();
             v->Form_Load();
             return v;
         })},
        {"Lib_FrmCons3", mide([] {
             auto v = std::make_unique<Lib_FrmCons3>();
             v->sql = QStringLiteral("SELECT CODIGO, APELLIDO,NOMBRES, VEHICULO FROM MA_CHOFERES ORDER BY APELLIDO, "
                                     "NOMBRES");
             v->CampoDevuelto = QStringLiteral("CODIGO");
             v->Carga();
             return v;
         })},
        {"FrmArtAlta", mide([] {
             auto v = std::make_unique<FrmArtAlta>();
             v->Carga();
             return v;
         })},
        {"FrmCargaLotesySeries", mide([] {
             auto v = std::make_unique<FrmCargaLotesySeries>();
             v->CargaDatos();
             return v;
         })},
        {"FrmLoteyPosicion", mide([] {
             auto v = std::make_unique<FrmLoteyPosicion>();
             v->CargaDatos();
             return v;
         })},
        {"FrmImgNew", mide([] {
             auto v = std::make_unique<FrmImgNew>();
             v->Form_Load();
             return v;
         })},
        {"Lbf_CtrlDisplay", mide([] { return std::make_unique<Lbf_CtrlDisplay>(); })},
        {"FrmMsg", mide([] {
             auto v = std::make_unique<FrmMsg>();
             v->show();  // its load
             return v;
         })},
        {"FrmNotificacionRecepcioon", mide([] {
             auto v = std::make_unique<FrmNotificacionRecepcioon>();
             v->show();  // its load
             return v;
         })},
        {"Lib_FrmCons3Tree", mide([] {
             auto v = std::make_unique<Lib_FrmCons3Tree>();
             v->sql = QStringLiteral("SELECT * FROM V_TA_FAMILIAS");
             v->Carga();
             return v;
         })},
        {"FrmCotiz", mide([] {
             auto v = std::make_unique<FrmCotiz>();
             v->Carga();
             return v;
         })},
        {"FrmCuotas", mide([] {
             auto v = std::make_unique<FrmCuotas>();
             v->Carga();
             return v;
         })},
        {"FrmDatosTarjeta", mide([] {
             auto v = std::make_unique<FrmDatosTarjeta>();
             v->Carga();
             return v;
         })},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(c.mide().join(u'\n').toStdString(), "");
    }
}

} // namespace
