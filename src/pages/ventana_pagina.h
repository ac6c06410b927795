#pragma once
// The browser window every page window derives from: one generated page in
// an embedded browser with scripts off that follows no navigation but to its
// own page (a derived window may route its own link forms), a folder of its
// own for the page and its companions, and the find, preview, print and page
// set-up commands.

#include <QMainWindow>
#include <QPrinter>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QLineEdit;
class QWebEngineView;
class QWidget;

class VentanaPagina : public QMainWindow
{
    Q_OBJECT

public:
    explicit VentanaPagina(QWidget* parent = nullptr);
    ~VentanaPagina() override;

    QWebEngineView* wbExplorer = nullptr;

    // The window's own folder in the private temporary folder, made at the
    // first call and left in place when the window closes; ends in "/".
    QString CarpetaPropia();

    // Loads the page file; it becomes the only address the view follows.
    // Errors are ignored.
    void NavegarPagina(const QString& Ruta);
    QUrl PaginaPropia() const { return paginaPropia_; }

    // Whether the view may go to `destino`: only the window's own page. A
    // derived window answers for the link forms of its pages.
    virtual bool AceptaNavegacion(const QUrl& destino);

    // The commands of the page's toolbar.
    void BuscarTexto();       // the find box over the page
    void Imprimir();          // printer dialog, then the page to the printer
    void VistaPreliminar();   // print preview
    void ConfigurarPagina();  // page set-up for the next print or preview

    // Who receives the page to send by mail (the sending window, set by its
    // library at start-up); unset, the mail command is disabled.
    using EnvioMail = std::function<void(QString& Cuenta, QString& Arch)>;
    static EnvioMail fijaEnvioMail(EnvioMail nuevo);
    static const EnvioMail& envioMail();

    // The find box (hidden until BuscarTexto).
    QWidget* BarraBuscar = nullptr;
    QLineEdit* txtBuscar = nullptr;

protected:
    // The area below the toolbar where the page and its find box stand.
    QWidget* areaPagina() const { return area_; }

private:
    void BuscaSiguiente(bool haciaAtras);
    // The view's content on the printer; waits for the engine to finish.
    bool ImprimeEn(QPrinter* impresora);

    QWidget* area_ = nullptr;
    QString carpeta_;
    QUrl paginaPropia_;
    QPrinter impresora_;
};
