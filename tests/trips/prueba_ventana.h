#pragma once
// The load guide loaded on a fresh demo database: gDB open on it, the
// sign-in replaced by nothing (the connection is already there), and the
// end of the program counted instead of ending the test program.

#include "../data/entorno_datos.h"
#include "common/frm_impresion.h"
#include "controls/utildex.h"
#include "lookup/lib_clscons3.h"
#include "lookup/lib_frmcons3.h"
#include "platform/ado/base_embebida.h"
#include "startup/configuracion.h"
#include "startup/configuracion_precargada.h"
#include "support/mensajes_que_aceptan.h"
#include "trips/frm_reparto.h"
#include "trips/lista_documentos.h"

#include <QLineEdit>
#include <QPushButton>
#include <memory>

class PruebaVentana : public PruebaDatos {
protected:
    void SetUp() override
    {
        PruebaDatos::SetUp();
        RestableceConfiguracion();
        base_ = AbreDemoEnGDB(QStringLiteral("REPARTO"));
        conexionAnterior_ = frmReparto::fijaConexion([] {});
    }
    void TearDown() override
    {
        ventana_.reset();
        frmReparto::fijaConexion(conexionAnterior_);
        RestableceConfiguracion();
        PruebaDatos::TearDown();
        base_.reset();
    }

    // A setting of group DATOS, before the window loads.
    void Configura(const QString& clave, const QString& valor)
    {
        base_->ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) "
                                      "VALUES ('%1', 'DATOS', '%2', '', 0)")
                           .arg(clave, valor));
    }

    frmReparto& Carga()
    {
        ventana_ = std::make_unique<frmReparto>();
        ventana_->Form_Load();
        return *ventana_;
    }

    // A new trip, numbered 50 as the operator types it.
    frmReparto& Nuevo()
    {
        frmReparto& v = Carga();
        v.UtilDex1_click(QStringLiteral("NUEVO"));
        Valida("NUMERO", QStringLiteral("50"));
        return v;
    }

    QLineEdit* Campo(const char* dataField) { return ventana_->CampoPorDataField(QLatin1String(dataField)); }

    // gDB opened again on the same file (the window first closed): a file
    // layer put in place since, a disk that fills up, is the one it writes
    // through.
    void ReabreGDB()
    {
        ventana_.reset();
        LiberaInstanciasDB();
        RestableceConfiguracion();
        ApuntaA(*gDB, QStringLiteral("REPARTO"));
        gDB->OpenServerADODB(false, 3, ado::CadenaBaseEmbebida(base_->ruta()), false, true);
        ASSERT_TRUE(gDB->gOpenFlag);
        gUnidadNegocio = QStringLiteral("   1");
    }

    // Types a text into a field and confirms it as Enter does.
    void Valida(const char* dataField, const QString& texto)
    {
        QLineEdit* campo = Campo(dataField);
        campo->setText(texto);
        ventana_->CampoValida(campo);
    }

    // The stored trip `numero` typed into the number box and shown.
    frmReparto& Muestra(const QString& numero)
    {
        frmReparto& v = Carga();
        Valida("NUMERO", numero);
        EXPECT_TRUE(v.EsViajeExistente);
        return v;
    }

    // Scans document `id` (branch, number and letter in one) of type `tc`
    // from the search boxes.
    void Escanea(const QString& tc, const QString& id)
    {
        Campo("BTC")->setText(tc);
        Campo("BSUCURSAL")->setText(id.left(4));
        Campo("BNUMERO")->setText(id.mid(4, 8));
        Campo("BLETRA")->setText(id.mid(12, 1));
        ventana_->CmdBuscar->click();
    }

    // The list's row of document `id` selected, and no other; false when
    // the list shows no such row.
    bool SeleccionaFila(const QString& id)
    {
        bool hallada = false;
        for (long i = 1; i <= ventana_->ListView1->ListItems().Count(); ++i) {
            ElementoLista fila = ventana_->ListView1->ListItems(i);
            fila.setSelected(fila.SubItems(2) == id);
            hallada = hallada || fila.SubItems(2) == id;
        }
        return hallada;
    }

    // The enabled state of the toolbar items, "NUEVO=1 BORRAR=0 ...".
    QString Barra()
    {
        QStringList estado;
        for (const char* tag : {"NUEVO", "BORRAR", "REPORTE", "CANCELAR", "GRABAR", "CERRAR"})
            estado << QStringLiteral("%1=%2").arg(QLatin1String(tag)).arg(ventana_->UtilDex1->ItemEnabled(QLatin1String(tag)) ? 1 : 0);
        return estado.join(QLatin1Char(' '));
    }

    std::unique_ptr<BasePrueba> base_;
    std::unique_ptr<frmReparto> ventana_;

private:
    frmReparto::Conexion conexionAnterior_;
};

// The load guide ready to save trips: the demo's business unit, and the print
// choice that follows a save answered by nothing.
class PruebaGrabacion : public PruebaVentana {
protected:
    void SetUp() override
    {
        PruebaVentana::SetUp();
        gUnidadNegocio = QStringLiteral("   1");
        anteriorImpresion_ = frmReparto::fijaMuestraImpresion([](FrmImpresion&) {});
    }
    void TearDown() override
    {
        frmReparto::fijaMuestraImpresion(anteriorImpresion_);
        PruebaVentana::TearDown();
    }

    // A new trip with every pending document ticked, the window writing
    // through the file layer in place now (a disk that may fill up).
    frmReparto& NuevoConTodoMarcado()
    {
        ReabreGDB();
        frmReparto& v = Nuevo();
        v.CmTodos->click();
        return v;
    }

private:
    frmReparto::MuestraModal anteriorImpresion_;
};

// The load guide ready to save, its lookups answered by `elegido_` and its
// messages written down and answered yes by `mensajes_`, for tests that
// give the list's commands as an operator does.
class PruebaGrabacionAtendida : public PruebaGrabacion {
public:
    QString elegido_;
    MensajesQueAceptan mensajes_;

    // The trips document `id` of type `tc` is linked to ("" none).
    QString Viaje(const QString& tc, const QString& id)
    {
        return base_->filas(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'VJ' AND TCO_ORIGEN = '%1' "
                                           "AND IDCOMPROBANTE_ORIGEN = '%2'")
                                .arg(tc, id))
            .join(QLatin1Char(' '));
    }

protected:
    void SetUp() override
    {
        PruebaGrabacion::SetUp();
        consulta_ = Lib_ClsCons3::EstablecePresentacion([this](Lib_FrmCons3& w) { w.ValorDevuelto = elegido_; });
        anterior_ = ui::instalaServicio(&mensajes_);
    }
    void TearDown() override
    {
        // The window goes while its messages still have somewhere to go.
        ventana_.reset();
        ui::instalaServicio(anterior_);
        Lib_ClsCons3::EstablecePresentacion(consulta_);
        PruebaGrabacion::TearDown();
    }

private:
    Lib_ClsCons3::Presentacion consulta_;
    ui::ServicioMensajes* anterior_ = nullptr;
};

// The load guide on a fresh demo database whose gDB is `Estacion`, a
// connection that lets a test play another workstation writing in the
// middle of a save; the print after the save is shown to nobody.
template <class Estacion>
class VentanaConOtraEstacion : public PruebaDatos {
protected:
    void SetUp() override
    {
        PruebaDatos::SetUp();
        RestableceConfiguracion();
        auto otra = std::make_unique<Estacion>();
        estacion_ = otra.get();
        gDB.Instala(std::move(otra));
        base_ = AbreDemoEnGDB(QStringLiteral("REPARTO"));
        gUnidadNegocio = QStringLiteral("   1");
        conexion_ = frmReparto::fijaConexion([] {});
        impresion_ = frmReparto::fijaMuestraImpresion([](FrmImpresion&) {});
    }
    void TearDown() override
    {
        ventana_.reset();
        frmReparto::fijaMuestraImpresion(impresion_);
        frmReparto::fijaConexion(conexion_);
        RestableceConfiguracion();
        PruebaDatos::TearDown();
        base_.reset();
    }

    // A new trip in `ventana_` numbered `numero` (empty: the proposed one,
    // confirmed as the operator does), the pool's first `cuantos` whole
    // documents (no partial delivery, no order) ticked and taken.
    frmReparto& NuevoConEnteros(const QString& numero, int cuantos)
    {
        ventana_ = std::make_unique<frmReparto>();
        frmReparto& v = *ventana_;
        v.Form_Load();
        v.UtilDex1_click(QStringLiteral("NUEVO"));
        QLineEdit* campo = v.CampoPorDataField(QStringLiteral("NUMERO"));
        if (!numero.isEmpty())
            campo->setText(numero);
        v.CampoValida(campo);
        auto filas = v.ListView1->ListItems();
        int marcadas = 0;
        for (long i = 1; i <= filas.Count(); ++i) {
            const ElementoLista f = filas(i);
            const bool entera = !frmReparto::EsFilaParcial(f, v.ListView1)
                                && f.SubItems(1).trimmed().compare(QStringLiteral("NP"), Qt::CaseInsensitive) != 0;
            filas(i).setChecked(entera && marcadas < cuantos);
            if (entera && marcadas < cuantos)
                ++marcadas;
        }
        v.ObtenerSeleccionados(v.ListView1);
        return v;
    }

    std::unique_ptr<BasePrueba> base_;
    std::unique_ptr<frmReparto> ventana_;
    Estacion* estacion_ = nullptr;

private:
    frmReparto::Conexion conexion_;
    frmReparto::MuestraModal impresion_;
};
