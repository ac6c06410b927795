// Every lookup the trip window opens (its fields' lookups, the order
// variant's "Insertar", "Mover" and the zone of "Mover a Zona") answers an
// F5 search in every column it shows: the first row's own text lists that
// row, with no message box.

#include "prueba_ventana.h"

#include "common/frm_impresion.h"
#include "lookup/def_qconsulta.h"
#include "lookup/lib_clscons3.h"
#include "lookup/lib_frmcons3.h"
#include "support/mensajes_guionados.h"
#include "support/sonda_busquedas.h"
#include "trips/lista_documentos.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <iostream>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

// The fields whose lookup the window builds itself, not from a table's name.
bool DeLaVentana(const QString& tag)
{
    for (const char* p : {"NUMERO_DOC", "zona", "TC"})
        if (tag.compare(QLatin1String(p), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

class BusquedaEnLasConsultasDelViaje : public PruebaGrabacion {
protected:
    void SetUp() override
    {
        PruebaGrabacion::SetUp();
        impresion_ = frmReparto::fijaMuestraImpresion([](FrmImpresion&) {});
        consulta_ = Lib_ClsCons3::EstablecePresentacion([this](Lib_FrmCons3& w) { sonda_.Sondea(w); });
    }
    void TearDown() override
    {
        Lib_ClsCons3::EstablecePresentacion(consulta_);
        frmReparto::fijaMuestraImpresion(impresion_);
        PruebaGrabacion::TearDown();
    }

    SondaBusquedas sonda_;

private:
    frmReparto::MuestraModal impresion_;
    Lib_ClsCons3::Presentacion consulta_;
};

TEST_F(BusquedaEnLasConsultasDelViaje, CadaColumnaDeCadaConsultaListaLaFilaBuscada)
{
    for (const char* variante : {"NO", "SI"}) {
        SCOPED_TRACE(variante);
        base_->ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'TransporteCombustibles'"));
        Configura(QStringLiteral("TransporteCombustibles"), QLatin1String(variante));
        frmReparto& v = Muestra(QStringLiteral("1"));
        // The header's and the filters' lookups, each field with a source.
        for (int i = 0; i <= 36; ++i) {
            QLineEdit* campo = v.txtfields(i);
            if (!campo)
                continue;
            const QString tag = campo->property("Tag").toString().trimmed();
            if (tag.isEmpty() || tag.compare(QStringLiteral("fecha"), Qt::CaseInsensitive) == 0)
                continue;
            const QString antes = campo->text();
            const qsizetype mensajes = MensajesGuionados::instancia().mensajes().size();
            const int vistas = int(sonda_.sentencias.size());
            if (!DeLaVentana(tag))
                SondaBusquedas::AntesDe(tag, base_->ruta());
            v.IndiceCampoActual = i;
            v.ConsultarCampo();
            sonda_.SinLista(tag, mensajes, vistas, base_->ruta());
            campo->setText(antes);
        }
        if (QLatin1String(variante) == QLatin1String("SI")) {
            // The orders lookup of "Insertar".
            ASSERT_EQ(v.CmTodos->text().remove(QLatin1Char('&')), QStringLiteral("Insertar"));
            v.CmTodos->click();
        }
        // "Mover" and "Mover a Zona", with a document of the trip selected.
        ListaDocumentos* lista = v.ListView1;
        ASSERT_GT(lista->ListItems().Count(), 0);
        lista->ListItems(1).setSelected(true);
        v.CmdMover->click();
        v.CmdMoverZona->click();
    }
    const QStringList& vistas = sonda_.sentencias;
    EXPECT_TRUE(std::any_of(vistas.begin(), vistas.end(), [](const QString& s) { return s.contains(QStringLiteral("V_NP_Pendientes")); }))
        << vistas.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(std::any_of(vistas.begin(), vistas.end(), [](const QString& s) { return s.contains(QStringLiteral("NroViaje")); }))
        << vistas.join(QStringLiteral("\n")).toStdString();
    // The fields' tables no name rule covers open their lists too, and so do
    // those whose codes are stored right-aligned (driver, state, deposit).
    for (const char* tabla : {"from VT_TA_CPTE", "from VT_CLIENTES", "FROM MA_CHOFERES", "from TA_ESTADOS", "from V_TA_DEPOSITO"})
        EXPECT_TRUE(std::any_of(vistas.begin(), vistas.end(), [&](const QString& s) { return s.contains(QLatin1String(tabla)); }))
            << tabla;
    EXPECT_EQ(sonda_.sinTabla, 6);
    EXPECT_GE(vistas.size(), 10) << vistas.join(QStringLiteral("\n")).toStdString();
    EXPECT_GT(sonda_.busquedas, 40);
    // Codes stored with blanks before them were searched as the list shows them.
    EXPECT_GT(sonda_.sinBlancos, 0);
    EXPECT_EQ(sonda_.fallas, QStringList());
    std::cout << "sin tabla: " << sonda_.sinTabla << "\nno ofrecidas: "
              << sonda_.noOfrecidas.join(QStringLiteral("; ")).toStdString() << "\nvacias: " << sonda_.vacias.size()
              << "\nsin blancos: " << sonda_.sinBlancos << std::endl;
}

} // namespace
