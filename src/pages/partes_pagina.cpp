#include "pages/partes_pagina.h"

#include "common/pagina_html.h"
#include "platform/vb/fechas.h"
#include "platform/vb/format.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

errores::Rutina RutinaGenerar()
{
    return errores::Rutina([](const vb::ErrorVB& e) {
        return gFunciones->TrataError(e, std::nullopt, QStringLiteral("Generar"));
    });
}

void IniciaPagina(ArchivoPagina& pagina, const QString& Archivo)
{
    pagina.Abre(Archivo);
    pagina.Linea(getCabeceraHTML(QStringLiteral("BSC001CBTEdetalle"), false));
}

void AbreLectura(QString sql, ado::Recordset& rs)
{
    gDB->AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
}

QString TextoCampo(const ado::Recordset& rs, const QString& nombre)
{
    return gFunciones->ValorCampo(rs[nombre].Value()).toString();
}

QString TablaAncha()
{
    return QStringLiteral("<TABLE ALIGN=BLEEDLEFT WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=0>");
}

