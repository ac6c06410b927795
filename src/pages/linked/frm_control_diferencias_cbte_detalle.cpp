#include "pages/linked/frm_control_diferencias_cbte_detalle.h"

#include "pages/detail/secciones_documento.h"
#include "pages/detail/secciones_relacionadas.h"
#include "pages/kit/bloque_titulo.h"
#include "pages/linked/rutas_enlace.h"
#include "pages/partes_pagina.h"

#include "common/pagina_html.h"
#include "platform/errors/rutina.h"

FrmControlDiferenciasCBTEDetalle::FrmControlDiferenciasCBTEDetalle(QWidget* parent) : VentanaVinculada(parent)
{
    setObjectName(QStringLiteral("FrmControlDiferenciasCBTEDetalle"));
}

void FrmControlDiferenciasCBTEDetalle::Mostrar(const QString& iTc, const QString& iSucursal, const QString& iNumero,
                                               const QString& iLetra, bool EsVenta, const QString& Cuenta)
{
    Prepara(NombrePagina(), iTc, iSucursal, iNumero, iLetra);
    Generar(RutaPagina, iTc, iSucursal, iNumero, iLetra, EsVenta, Cuenta);
    errores::Rutina::silenciosa().paso([&] { NavegarPagina(RutaPagina); });
}

void FrmControlDiferenciasCBTEDetalle::Generar(const QString& Ruta, const QString& iTc, const QString& iSucursal,
                                               const QString& iNumero, const QString& iLetra, bool EsVenta,
                                               const QString& Cuenta)
{
    const FormaPagina v = FormaPagina::Vinculada;
    ArchivoPagina pagina;
    // The file stays open while the dialog is answered.
    errores::Rutina rutina = RutinaGenerar();
    ConstruccionDetalle c{pagina, rutina, iTc, iSucursal, iNumero, iLetra, EsVenta, Cuenta, {}, {}};
    auto corre = [&](const std::function<void()>& seccion) {
        if (rutina.activa())
            seccion();
    };

    rutina.paso([&] { pagina.Abre(Ruta); });
    rutina.paso([&] { pagina.Linea(Kit().getCabeceraHTML(QStringLiteral("BSC001CBTEdetalle"), false)); });
    EscribeBloqueTitulo(pagina, rutina, OrigenDescripcion::V_TA_CPTE, TituloSinDescripcion::CierraTabla, iTc,
                        iSucursal, iNumero, iLetra);
    corre([&] { ConsultaCabeceraDocumento(c, v); });
    // A failed test goes on into the sections it guards.
    bool hayCabecera = true;
    rutina.paso([&] { hayCabecera = !c.FilaCabecera.BOF(); });
    if (hayCabecera) {
        corre([&] { EscribeCabeceraDocumento(c, v); });
        corre([&] { EscribeInsumos(c, v); });
        corre([&] { EscribeTareas(c, v); });
        corre([&] { EscribeObservaciones(c, v); });
        corre([&] { EscribeTotales(c, v); });
        corre([&] { EscribeAplicados(c, v); });
        corre([&] { EscribeAplicantes(c, v); });
        if (iTc.compare(QLatin1String("OC"), Qt::CaseInsensitive) == 0)
            corre([&] { EscribeInformesRecepcion(c); });
        corre([&] { EscribeHistorial(c, v); });
        corre([&] { EscribeUnidadNegocio(c); });
    }
    TerminaPaginaDocumento(c, v);
}

bool FrmControlDiferenciasCBTEDetalle::AceptaNavegacion(const QUrl& destino)
{
    return AtiendeNavegacion(*this, destino, OrigenEnlace::Vinculada);
}
