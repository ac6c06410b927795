#include "pages/ventana_pagina.h"

#include "platform/files/archivos.h"
#include "platform/ui/mensajes.h"

#include <QDir>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// The page of a page window: every navigation asks the window first, and no
// new browser window is ever opened.
class PaginaRestringida : public QWebEnginePage {
public:
    PaginaRestringida(VentanaPagina* ventana, QObject* padre) : QWebEnginePage(padre), ventana_(ventana) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        return ventana_->AceptaNavegacion(url);
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    VentanaPagina* ventana_;
};

VentanaPagina::EnvioMail& envio()
{
    static VentanaPagina::EnvioMail hook;
    return hook;
}

QUrl SinFragmento(QUrl url)
{
    url.setFragment(QString());
    return url;
}

} // namespace

VentanaPagina::VentanaPagina(QWidget* parent) : QMainWindow(parent)
{
    area_ = new QWidget(this);
    auto* columna = new QVBoxLayout(area_);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    BarraBuscar = new QWidget(area_);
    BarraBuscar->setObjectName(QStringLiteral("BarraBuscar"));
    auto* fila = new QHBoxLayout(BarraBuscar);
    fila->setContentsMargins(4, 2, 4, 2);
    txtBuscar = new QLineEdit(BarraBuscar);
    txtBuscar->setObjectName(QStringLiteral("txtBuscar"));
    txtBuscar->setPlaceholderText(QStringLiteral("Buscar"));
    auto* anterior = new QPushButton(QStringLiteral("Anterior"), BarraBuscar);
    auto* siguiente = new QPushButton(QStringLiteral("Siguiente"), BarraBuscar);
    auto* cerrar = new QPushButton(QStringLiteral("Cerrar"), BarraBuscar);
    fila->addWidget(txtBuscar, 1);
    fila->addWidget(anterior);
    fila->addWidget(siguiente);
    fila->addWidget(cerrar);
    BarraBuscar->hide();
    connect(txtBuscar, &QLineEdit::textChanged, this, [this] { BuscaSiguiente(false); });
    connect(txtBuscar, &QLineEdit::returnPressed, this, [this] { BuscaSiguiente(false); });
    connect(anterior, &QPushButton::clicked, this, [this] { BuscaSiguiente(true); });
    connect(siguiente, &QPushButton::clicked, this, [this] { BuscaSiguiente(false); });
    connect(cerrar, &QPushButton::clicked, this, [this] {
        BarraBuscar->hide();
        wbExplorer->findText(QString());
    });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), BarraBuscar);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, cerrar, &QPushButton::click);

    wbExplorer = new QWebEngineView(area_);
    wbExplorer->setObjectName(QStringLiteral("wbExplorer"));
    auto* pagina = new PaginaRestringida(this, wbExplorer);
    QWebEngineSettings* ajustes = pagina->settings();
    ajustes->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    ajustes->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    ajustes->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    ajustes->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    ajustes->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    // The pages are written in Windows-1252 and their head names no usable
    // character set.
    ajustes->setDefaultTextEncoding(QStringLiteral("windows-1252"));
    wbExplorer->setPage(pagina);

    columna->addWidget(BarraBuscar);
    columna->addWidget(wbExplorer, 1);
    setCentralWidget(area_);
}

VentanaPagina::~VentanaPagina() = default;

QString VentanaPagina::CarpetaPropia()
{
    if (carpeta_.isEmpty()) {
        QTemporaryDir carpeta(archivos::CarpetaTemporal() + QStringLiteral("/pagina-XXXXXX"));
        carpeta.setAutoRemove(false);
        if (carpeta.isValid())
            carpeta_ = carpeta.path() + QLatin1Char('/');
    }
    return carpeta_;
}

void VentanaPagina::NavegarPagina(const QString& Ruta)
{
    paginaPropia_ = QUrl::fromLocalFile(archivos::RutaLocal(Ruta));
    wbExplorer->load(paginaPropia_);
}

bool VentanaPagina::AceptaNavegacion(const QUrl& destino)
{
    return paginaPropia_.isValid() && SinFragmento(destino) == SinFragmento(paginaPropia_);
}

void VentanaPagina::BuscarTexto()
{
    BarraBuscar->show();
    txtBuscar->setFocus();
    txtBuscar->selectAll();
}

void VentanaPagina::BuscaSiguiente(bool haciaAtras)
{
    wbExplorer->findText(txtBuscar->text(),
                         haciaAtras ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags());
}

bool VentanaPagina::ImprimeEn(QPrinter* impresora)
{
    bool resultado = false;
    QEventLoop espera;
    auto conexion = connect(wbExplorer, &QWebEngineView::printFinished, &espera, [&](bool ok) {
        resultado = ok;
        espera.quit();
    });
    wbExplorer->print(impresora);
    espera.exec();
    disconnect(conexion);
    return resultado;
}

void VentanaPagina::Imprimir()
{
    ui::DialogoImpresora inicial;
    inicial.impresora = impresora_.printerName().isEmpty() ? QPrinterInfo::defaultPrinterName()
                                                          : impresora_.printerName();
    const auto elegida = ui::servicio().EligeImpresora(inicial);
    if (!elegida)
        return;
    impresora_.setOutputFormat(QPrinter::NativeFormat);
    impresora_.setPrinterName(elegida->impresora);
    impresora_.setCopyCount(elegida->copias);
    ImprimeEn(&impresora_);
}

void VentanaPagina::VistaPreliminar()
{
    QPrintPreviewDialog vista(&impresora_, this);
    vista.setWindowTitle(QStringLiteral("Vista Preliminar"));
    connect(&vista, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* impresora) { ImprimeEn(impresora); });
    vista.exec();
}

void VentanaPagina::ConfigurarPagina()
{
    QPageSetupDialog configuracion(&impresora_, this);
    configuracion.exec();
}

VentanaPagina::EnvioMail VentanaPagina::fijaEnvioMail(EnvioMail nuevo)
{
    EnvioMail anterior = envio();
    envio() = std::move(nuevo);
    return anterior;
}

const VentanaPagina::EnvioMail& VentanaPagina::envioMail()
{
    return envio();
}
