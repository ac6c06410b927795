#include "pages/linked/ventana_vinculada.h"

#include "platform/errors/rutina.h"
#include "platform/vexanor/cls_funciones.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QTimer>

VentanaVinculada::VentanaVinculada(PaginaVinculada pagina, const QString& nombrePagina, QWidget* parent)
    : VentanaPagina(parent), pagina_(pagina), nombrePagina_(nombrePagina)
{
    CreaToolbar1();
}

VentanaVinculada::~VentanaVinculada() = default;

clsDivaZere_HTM& VentanaVinculada::Kit()
{
    if (!kit_)
        kit_ = std::make_unique<clsDivaZere_HTM>();
    return *kit_;
}

void VentanaVinculada::Form_Load()
{
    if (cargada_)
        return;
    cargada_ = true;
    CargaConVerificacion();
}

void VentanaVinculada::showEvent(QShowEvent* event)
{
    Form_Load();
    VentanaPagina::showEvent(event);
}

void VentanaVinculada::Construye(const QString& titulo, const std::function<void(const QString& Ruta)>& generar)
{
    auto construye = [this, titulo, generar] {
        // The window's own folder in the private temporary folder: two
        // windows never write one page or one sheet.
        CarpetaTrabajo = gFunciones->AgregaBarra(CarpetaPropia());
        RutaPagina = CarpetaTrabajo + nombrePagina_;
        Form_Load();
        setWindowTitle(titulo);
        Kit().writeStyleCSS(CarpetaTrabajo);
        generar(RutaPagina);
        errores::Rutina::silenciosa().paso([&] { NavegarPagina(RutaPagina); });
    };
    // The data layer lets events run during a build: a request that arrives
    // then waits, so that two builds never write the one page file.
    if (construyendo_) {
        pendiente_ = construye;
        return;
    }
    construyendo_ = true;
    struct Fin {
        bool& bandera;
        ~Fin() { bandera = false; }
    } fin{construyendo_};
    construye();
    while (pendiente_) {
        const std::function<void()> siguiente = std::move(pendiente_);
        pendiente_ = nullptr;
        siguiente();
    }
}

bool VentanaVinculada::AceptaNavegacion(const QUrl& destino)
{
    const DecisionEnlace d = RutaEnlace(destino, PaginaPropia(), pagina_);
    if (d.accion == DecisionEnlace::Accion::Seguir)
        return true;
    // The view gets its answer first; no window opens inside its callback.
    if (d.accion != DecisionEnlace::Accion::Rechazar && d.accion != DecisionEnlace::Accion::Nada)
        QTimer::singleShot(0, [d] { CumpleDecision(d); });
    return false;
}

void VentanaVinculada::Form_KeyDown(int KeyCode, int /*Shift*/)
{
    if (KeyCode == 3)
        Form_Unload();
}

void VentanaVinculada::Form_Unload()
{
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] { hide(); });
    r.paso([&] { SueltaCompartida(); });
}

void VentanaVinculada::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
    deleteLater();
}
