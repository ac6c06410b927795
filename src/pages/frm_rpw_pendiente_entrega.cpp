#include "pages/frm_rpw_pendiente_entrega.h"

#include "common/estilo_css.h"
#include "common/pagina_html.h"
#include "platform/errors/rutina.h"
#include "platform/vexanor/cls_funciones.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QScreen>
#include <QIcon>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>

namespace {

struct Boton {
    const char* clave;
    const char* ayuda;
    const char* imagen;
    const char* tema;
    QStyle::StandardPixmap reserva;
};

// The buttons in their order: key, tool tip, picture key and picture.
const Boton kBotones[] = {
    {"BUSCAR_TEXTO", "Buscar Texto", "IMG1", "edit-find", QStyle::SP_FileDialogContentsView},
    {"VISTA_PRELIMINAR", "Vista Preliminar", "IMG2", "document-print-preview", QStyle::SP_FileDialogDetailedView},
    {"IMPRIMIR", "Imprimir", "IMG3", "document-print", QStyle::SP_DialogSaveButton},
    {"IMPR_CFG", "Configurar Impresora", "IMG4", "document-page-setup", QStyle::SP_FileDialogInfoView},
    {"MAIL", "Enviar Via Mail", "IMG7", "mail-send", QStyle::SP_ArrowRight},
    {"CONSULTAR", "Consultar", "IMG5", "system-search", QStyle::SP_FileDialogContentsView},
    {"SALIR", "Salir", "IMG6", "application-exit", QStyle::SP_DialogCloseButton},
};

// The desktop's icon of that name; where no desktop theme is in force, the
// packaged Adwaita picture; else the style's own.
QIcon Icono(const QString& nombre, QStyle::StandardPixmap reserva, const QStyle* estilo)
{
    QIcon icono = QIcon::fromTheme(nombre);
    if (!icono.isNull())
        return icono;
    for (int lado : {16, 24, 32, 48}) {
        const QString ruta = QStringLiteral("/usr/share/icons/Adwaita/%1x%1/legacy/%2.png").arg(lado).arg(nombre);
        if (QFileInfo::exists(ruta))
            icono.addFile(ruta, QSize(lado, lado));
    }
    return icono.isNull() ? estilo->standardIcon(reserva) : icono;
}

} // namespace

FrmRPW_PendienteEntrega::FrmRPW_PendienteEntrega(QWidget* parent) : VentanaPagina(parent)
{
    setObjectName(QStringLiteral("FrmRPW_PendienteEntrega"));
    setWindowTitle(QStringLiteral("Detalle del Comprobante"));

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Toolbar1->setIconSize(QSize(24, 24));
    for (const Boton& b : kBotones) {
        const QString clave = QLatin1String(b.clave);
        auto* accion = new QAction(Icono(QLatin1String(b.tema), b.reserva, style()), QString(), Toolbar1);
        accion->setObjectName(clave);
        accion->setProperty("Key", clave);
        accion->setProperty("Image", QLatin1String(b.imagen));
        accion->setToolTip(QLatin1String(b.ayuda));
        if (clave == QLatin1String("MAIL"))
            accion->setEnabled(static_cast<bool>(envioMail()));
        connect(accion, &QAction::triggered, this, [this, clave] { Toolbar1_ButtonClick(clave); });
        Toolbar1->addAction(accion);
    }
    addToolBar(Qt::TopToolBarArea, Toolbar1);

    // Ctrl+Break (VB's Cancel key) hides the window; Esc does nothing.
    for (const QKeySequence& tecla : {QKeySequence(Qt::CTRL | Qt::Key_Pause), QKeySequence(Qt::Key_Cancel)}) {
        auto* atajo = new QShortcut(tecla, this);
        atajo->setContext(Qt::WindowShortcut);
        connect(atajo, &QShortcut::activated, this, [this] { Form_KeyDown(3, 0); });
    }

    // Load: above the other windows while open; set up before it shows.
    ColocarEnTop(true);
    errores::Rutina::silenciosa().paso([&] { gFunciones->InicializaFormulario(this); });
    // Maximised; the whole screen also where no window manager maximises.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        setGeometry(pantalla->availableGeometry());
    setWindowState(Qt::WindowMaximized);
}

FrmRPW_PendienteEntrega::~FrmRPW_PendienteEntrega() = default;

bool FrmRPW_PendienteEntrega::ColocarEnTop(bool fColocarEnTop)
{
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, fColocarEnTop);
    // Changing the flags hides a shown window; show it again as it was.
    if (visible && fColocarEnTop)
        show();
    return true;
}

QString FrmRPW_PendienteEntrega::getCabeceraHTML(const QString& Titulo, bool blnWithFrames) const
{
    return ::getCabeceraHTML(Titulo, blnWithFrames);
}

void FrmRPW_PendienteEntrega::Mostrar(const QString& iTc, const QString& iSucursal, const QString& iNumero,
                                      const QString& iLetra, bool EsPendientes, const QString& IdComplemento)
{
    errores::Rutina rutina([](const vb::ErrorVB& e) {
        return gFunciones->TrataError(e, std::nullopt, QStringLiteral("Mostrar"));
    });
    rutina.paso([&] {
        if (EsPendientes)
            setWindowTitle(QStringLiteral("DETALLE PENDIENTES DE ENTREGA ") + iTc + QStringLiteral(" ") + iSucursal
                           + iNumero + iLetra);
        else
            setWindowTitle(QStringLiteral("DETALLE ORDEN DE ENTREGA - ") + iTc + QStringLiteral(" ") + iSucursal
                           + iNumero + iLetra + QStringLiteral(" / ") + IdComplemento);
    });
    // The window's own folder: two windows never share a page.
    rutina.paso([&] {
        CarpetaPagina = CarpetaPropia();
        if (CarpetaPagina.isEmpty())
            vb::Raise(76);
    });
    rutina.paso([&] { ArchivoHTML = CarpetaPagina + QStringLiteral("FrmRPW_PendEntrega.htm"); });
    rutina.paso([&] { GeneraEstiloCSS(CarpetaPagina); });
    rutina.paso([&] { Generar(ArchivoHTML, iTc, iSucursal, iNumero, iLetra, EsPendientes, IdComplemento); });
    rutina.paso([&] { errores::Rutina::silenciosa().paso([&] { NavegarPagina(ArchivoHTML); }); });
}

void FrmRPW_PendienteEntrega::Toolbar1_ButtonClick(const QString& Key)
{
    const QString clave = Key.toUpper();
    if (clave == QLatin1String("IMPRIMIR")) {
        Imprimir();
    } else if (clave == QLatin1String("BUSCAR_TEXTO")) {
        errores::Rutina::silenciosa().paso([&] { BuscarTexto(); });
    } else if (clave == QLatin1String("VISTA_PRELIMINAR")) {
        VistaPreliminar();
    } else if (clave == QLatin1String("IMPR_CFG")) {
        ConfigurarPagina();
    } else if (clave == QLatin1String("MAIL")) {
        if (const EnvioMail& enviar = envioMail()) {
            QString cuenta, archivo = ArchivoHTML;
            enviar(cuenta, archivo);
        }
    } else if (clave == QLatin1String("SALIR")) {
        close();
    }
}

void FrmRPW_PendienteEntrega::Form_KeyDown(int KeyCode, int /*Shift*/)
{
    if (KeyCode == 3)
        Form_Unload();
}

void FrmRPW_PendienteEntrega::Form_Unload()
{
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] { ColocarEnTop(false); });
    r.paso([&] { hide(); });
}

void FrmRPW_PendienteEntrega::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void InstalaVentanasPagina()
{
    serviciosPaginas().ordenEntrega = [](const QString& iTc, const QString& iSucursal, const QString& iNumero,
                                         const QString& iLetra, bool EsPendientes, const QString& IdComplemento) {
        auto* ventana = new FrmRPW_PendienteEntrega;
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        ventana->Mostrar(iTc, iSucursal, iNumero, iLetra, EsPendientes, IdComplemento);
        ventana->show();
    };
}
