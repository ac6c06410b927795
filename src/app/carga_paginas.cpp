#include "app/carga_paginas.h"

#include "common/pagina_html.h"
#include "platform/dinamica/biblioteca.h"
#include "platform/reportes/servicios_reportes.h"
#include "platform/ui/mensajes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QOpenGLContext>

// Qt WebEngine draws through a GL context shared with the whole program. Qt
// makes that context while the application starts only when it is asked
// before the application exists, and making it costs more than the rest of
// the start-up; so the program makes it here, just before the browser's
// libraries are first loaded, through the same call Qt itself uses.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

QString& carpetaModulo()
{
    static QString carpeta;
    return carpeta;
}

void PreparaContextoCompartido()
{
    if (QOpenGLContext::globalShareContext())
        return;
    // Lives as long as the program: the browser keeps using it until exit.
    auto* contexto = new QOpenGLContext;
    contexto->create();
    qt_gl_set_global_share_context(contexto);
}

// Until the module is loaded, a report sent by mail loads it and goes to
// the sending window the module installs in its place.
class CorreoADemanda : public reportes::CorreoReportes {
public:
    void Envia(const QString& archivoPdf, const QString& titulo) override
    {
        if (!CargaModuloPaginas())
            return;
        reportes::CorreoReportes* real = reportes::correo();
        if (real && real != this)
            real->Envia(archivoPdf, titulo);
    }
};

} // namespace

QString ArchivoModuloPaginas()
{
    const QString carpeta =
        carpetaModulo().isEmpty() ? QCoreApplication::applicationDirPath() : carpetaModulo();
    return QDir(carpeta).filePath(QStringLiteral("reparto-paginas.so"));
}

void FijaCarpetaModuloPaginas(const QString& carpeta)
{
    carpetaModulo() = carpeta;
}

QString InstalaModuloPaginas(const QString& archivo)
{
    QString motivo;
    if (!dinamica::ArchivoEntero(archivo, motivo))
        return motivo;
    PreparaContextoCompartido();
    // Every symbol resolved now, so that a module that does not match the
    // program fails here with a message rather than later inside a window.
    void* modulo = dinamica::Abre(archivo, motivo);
    void (*instala)() = nullptr;
    if (!modulo
        || !dinamica::Resuelve(modulo, "reparto_instala_paginas", instala, QFileInfo(archivo).fileName(), motivo))
        return motivo;
    instala();
    return {};
}

bool CargaModuloPaginas()
{
    static bool cargado = false;
    if (cargado)
        return true;
    const QString archivo = ArchivoModuloPaginas();
    const QString falla = InstalaModuloPaginas(archivo);
    if (!falla.isEmpty()) {
        vb::MsgBox(QStringLiteral("No se pudo cargar ") + archivo + QStringLiteral(".\r\n") + falla
                       + QStringLiteral("\r\nCopielo junto al programa o comuniquese con su proveedor de sistemas."),
                   vb::vbCritical, QStringLiteral("Atencion"));
        return false;
    }
    cargado = true;
    return true;
}

// The stand-ins capture nothing: the module replaces the very hook that is
// running, and the call goes on through the hook it installed.
void InstalaPaginasADemanda()
{
    ServiciosPaginas& s = serviciosPaginas();
    s.detalleComprobante = [](const QString& iTc, const QString& iSucursal, const QString& iNumero,
                              const QString& iLetra, bool EsVenta, const QString& Cuenta) {
        if (CargaModuloPaginas() && serviciosPaginas().detalleComprobante)
            serviciosPaginas().detalleComprobante(iTc, iSucursal, iNumero, iLetra, EsVenta, Cuenta);
    };
    s.ordenEntrega = [](const QString& iTc, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                        bool EsPendientes, const QString& IdComplemento) {
        if (CargaModuloPaginas() && serviciosPaginas().ordenEntrega)
            serviciosPaginas().ordenEntrega(iTc, iSucursal, iNumero, iLetra, EsPendientes, IdComplemento);
    };
    static CorreoADemanda correo;
    reportes::instalaCorreo(&correo);
}
