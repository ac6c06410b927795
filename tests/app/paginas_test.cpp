#include "../data/entorno_datos.h"
#include "app/carga_paginas.h"
#include "app/servicios_programa.h"
#include "common/pagina_html.h"
#include "support/base_prueba.h"

#include "platform/files/archivos.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <dlfcn.h>

namespace {

// The program's hooks as it installs them: the page windows are not linked
// in, they come from the module the first page asked for loads.
class PaginasADemanda : public PruebaDatos {
protected:
    void SetUp() override
    {
        PruebaDatos::SetUp();
        InstalaServiciosPrograma();
        FijaCarpetaModuloPaginas(QStringLiteral(REPARTO_MODULO_PAGINAS_DIR));
        base_ = AbreDemoEnGDB();
        base_->agregaUsuario(QStringLiteral("PEPE"), QStringLiteral("clave"));
        gUsuarioLogeado = QStringLiteral("PEPE");
        gPasswordUsuario = QStringLiteral("clave");
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("VentanaPagina"))
                delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FijaCarpetaModuloPaginas(QString());
        base_.reset();
        PruebaDatos::TearDown();
    }

    static QWidget* Ventana(const char* clase)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits(clase) && w->isVisible())
                return w;
        return nullptr;
    }

    std::unique_ptr<BasePrueba> base_;
};

} // namespace

TEST_F(PaginasADemanda, ElDetalleDeUnComprobanteCargaElModuloYMuestraSuPagina)
{
    ASSERT_TRUE(serviciosPaginas().detalleComprobante);
    serviciosPaginas().detalleComprobante(QStringLiteral("FC"), QStringLiteral("0001"), QStringLiteral("00000090"),
                                          QStringLiteral("A"), true, QString());

    QWidget* detalle = Ventana("FrmConsCpteVtasDetalle");
    ASSERT_NE(detalle, nullptr);
    EXPECT_EQ(detalle->windowTitle(), QStringLiteral("Detalle del Comprobante FC 000100000090A"));
    // The module's windows share the program's globals: the page was read
    // through the program's open connection.
    QStringList paginas;
    for (QDirIterator it(archivos::CarpetaTemporal(), {QStringLiteral("FrmConsCpteVtasDetalle.htm")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        paginas << it.next();
    ASSERT_EQ(paginas.size(), 1);
    QFile pagina(paginas.front());
    ASSERT_TRUE(pagina.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pagina.readAll().contains("<U>FACTURA - 000100000090 A</U>"));
    EXPECT_TRUE(CargaModuloPaginas());

    // The delivery window of a document comes from the same module.
    serviciosPaginas().ordenEntrega(QStringLiteral("FC"), QStringLiteral("0001"), QStringLiteral("00000090"),
                                    QStringLiteral("A"), false, QStringLiteral("0"));
    EXPECT_NE(Ventana("FrmRPW_PendienteEntrega"), nullptr);
}

// A module that cannot be used is a reason for the operator, never a stop of
// the program: missing, not a module, cut short (a copy still being made),
// or a library without the installer.
TEST(CargaDelModuloDePaginas, UnArchivoQueFaltaNoEsUnModuloOEstaIncompletoDaLaRazon)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString falta = carpeta.filePath(QStringLiteral("reparto-paginas.so"));
    EXPECT_TRUE(InstalaModuloPaginas(falta).contains(falta)) << qPrintable(InstalaModuloPaginas(falta));

    const QString texto = carpeta.filePath(QStringLiteral("texto.so"));
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no es un modulo\n");
    f.close();
    EXPECT_TRUE(InstalaModuloPaginas(texto).contains(QStringLiteral("texto.so")));

    QFile modulo(QStringLiteral(REPARTO_MODULO_PAGINAS_DIR "/reparto-paginas.so"));
    ASSERT_TRUE(modulo.open(QIODevice::ReadOnly));
    const QString cortado = carpeta.filePath(QStringLiteral("cortado.so"));
    QFile c(cortado);
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    c.write(modulo.read(100000));
    c.close();
    const QString razon = InstalaModuloPaginas(cortado);
    EXPECT_TRUE(razon.contains(QStringLiteral("incompleto"))) << qPrintable(razon);

    // A whole library of another kind: Qt's own core.
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&qVersion), &info), 0);
    const QString qt = QString::fromLocal8Bit(info.dli_fname);
    EXPECT_EQ(InstalaModuloPaginas(qt), QFileInfo(qt).fileName() + QStringLiteral(" no tiene reparto_instala_paginas"));
}
