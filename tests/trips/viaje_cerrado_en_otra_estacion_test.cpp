// A stored trip on screen that another workstation finalises or annuls
// while the operator works on it (before a click, or while a question of the
// command is on screen): nothing leaves it, joins it or closes it again, the
// operator is told why, and every trip invariant holds over the database.

#include "invariantes_viaje.h"
#include "prueba_ventana.h"

#include "lookup/lib_clscons3.h"
#include "lookup/lib_frmcons3.h"
#include "support/mensajes_guionados.h"
#include "trips/lista_documentos.h"

#include <QLineEdit>
#include <QPushButton>
#include <functional>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

const QString kViaje1 = QStringLiteral("000100000001X");
const QString kFinalizado =
    QStringLiteral("El reparto informado se encuentra finalizado, no podrá realizar modificaciones sobre él.");
const QString kAnulado =
    QStringLiteral("El reparto informado se encuentra anulado, no podrá realizar modificaciones sobre él.");

// The scripted messages, with the other workstation's work done the moment a
// message whose text starts with `cuando` is shown.
class MensajesConOtraEstacion : public ui::ServicioMensajes {
public:
    QString cuando;
    std::function<void()> otraEstacion;

    int Mensaje(const QString& texto, int estilo, const QString& titulo) override
    {
        if (otraEstacion && !cuando.isEmpty() && texto.startsWith(cuando)) {
            otraEstacion();
            otraEstacion = nullptr;
        }
        return guion().Mensaje(texto, estilo, titulo);
    }
    std::optional<QString> Entrada(const QString& p, const QString& t, const QString& d) override
    {
        return guion().Entrada(p, t, d);
    }
    std::optional<QString> AbrirArchivo(const ui::DialogoArchivo& d) override { return guion().AbrirArchivo(d); }
    std::optional<QString> GuardarArchivo(const ui::DialogoArchivo& d) override { return guion().GuardarArchivo(d); }
    std::optional<ui::DialogoImpresora> EligeImpresora(const ui::DialogoImpresora& i) override
    {
        return guion().EligeImpresora(i);
    }
    std::optional<QString> EligeCarpeta(const QString& t, const QString& i) override { return guion().EligeCarpeta(t, i); }

private:
    static MensajesGuionados& guion() { return MensajesGuionados::instancia(); }
};

class ViajeCerradoEnOtraEstacion : public PruebaGrabacion {
protected:
    void SetUp() override
    {
        PruebaGrabacion::SetUp();
        anterior_ = ui::instalaServicio(&mensajes_);
        consulta_ = Lib_ClsCons3::EstablecePresentacion([this](Lib_FrmCons3& w) { w.ValorDevuelto = elegido_; });
        // An open trip to move documents into.
        base_->ejecuta(QStringLiteral("INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, fecha, vehiculo, ANULADO, Total_kilos, "
                                      "Total_bultos, Total_m3) VALUES ('VJ', '000100000007X', '2026-12-14', 'AC456EF', "
                                      "0, 0, 0, 0)"));
    }
    void TearDown() override
    {
        Lib_ClsCons3::EstablecePresentacion(consulta_);
        ui::instalaServicio(anterior_);
        PruebaGrabacion::TearDown();
    }

    frmReparto& Muestra(const QString& numero)
    {
        frmReparto& v = Carga();
        Valida("NUMERO", numero);
        return v;
    }
    void Selecciona(frmReparto&, const QString& id)
    {
        EXPECT_TRUE(SeleccionaFila(id)) << id.toStdString();
    }
    // What another workstation does to trip 1: its finalisation, or its
    // whole annulment (documents released, totals zero).
    void Finaliza()
    {
        base_->ejecuta(QStringLiteral("UPDATE MV_VIAJES SET FECHA_FINALIZACION = '15/12/2026' WHERE TC = 'VJ' AND "
                                      "IDCOMPROBANTE = '%1'").arg(kViaje1));
    }
    void Anula()
    {
        base_->ejecuta(QStringLiteral("UPDATE V_MV_STOCK SET ControladoPor = '' WHERE ControladoPor = 'VJ %1'").arg(kViaje1));
        base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET IDREPARTO = -1 WHERE IDREPARTO = -2 AND EXISTS (SELECT 1 FROM "
                                      "MV_APLICACION A WHERE A.TC = 'VJ' AND A.IDCOMPROBANTE = '%1' AND A.TCO_ORIGEN = "
                                      "V_MV_CPTE.TC AND A.IDCOMPROBANTE_ORIGEN = V_MV_CPTE.IDCOMPROBANTE)").arg(kViaje1));
        base_->ejecuta(QStringLiteral("DELETE FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '%1'").arg(kViaje1));
        base_->ejecuta(QStringLiteral("UPDATE MV_VIAJES SET ANULADO = 1, Total_kilos = 0, Total_bultos = 0, Total_m3 = 0 "
                                      "WHERE TC = 'VJ' AND IDCOMPROBANTE = '%1'").arg(kViaje1));
    }
    QStringList EnlacesDelViaje1()
    {
        QStringList enlaces = base_->filas(QStringLiteral("SELECT TCO_ORIGEN + ' ' + IDCOMPROBANTE_ORIGEN FROM "
                                                          "MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '%1'")
                                               .arg(kViaje1));
        enlaces.sort();
        return enlaces;
    }
    // The last message shown; none: an empty one.
    MensajesGuionados::Visto Ultimo()
    {
        const auto& vistos = MensajesGuionados::instancia().mensajes();
        return vistos.isEmpty() ? MensajesGuionados::Visto{} : vistos.last();
    }

    MensajesConOtraEstacion mensajes_;
    QString elegido_;

private:
    ui::ServicioMensajes* anterior_ = nullptr;
    Lib_ClsCons3::Presentacion consulta_;
};

const QStringList kEnlacesViaje1{QStringLiteral("FC 000100000090A"), QStringLiteral("FC 000100000091A"),
                                 QStringLiteral("RM 000100000190R")};

// "Mover a Pendiente" clicked after the other workstation finalised the
// trip; "Mover a Zona" and "Mover" with the trip finalised while their
// question is on screen.
TEST_F(ViajeCerradoEnOtraEstacion, NingunaOrdenSacaDocumentosDeUnViajeQueOtraEstacionFinalizo)
{
    enum class Orden { Pendiente, Zona, Mover };
    struct Caso {
        const char* nombre;
        Orden orden;
    };
    for (const Caso& c : {Caso{"Pendiente", Orden::Pendiente}, Caso{"Mover Zona", Orden::Zona},
                          Caso{"Mover", Orden::Mover}}) {
        SCOPED_TRACE(c.nombre);
        base_->ejecuta(QStringLiteral("UPDATE MV_VIAJES SET FECHA_FINALIZACION = NULL WHERE IDCOMPROBANTE = '%1'").arg(kViaje1));
        MensajesGuionados::instancia().reinicia();
        frmReparto& v = Muestra(QStringLiteral("1"));
        Selecciona(v, QStringLiteral("000100000090A"));
        switch (c.orden) {
        case Orden::Pendiente:
            Finaliza();
            MensajesGuionados::instancia().esperaMensajes(1);
            v.CmdPendiente->click();
            break;
        case Orden::Zona:
            elegido_ = QStringLiteral("OESTE");
            mensajes_.cuando = QStringLiteral("Mover  los Comprobantes");
            mensajes_.otraEstacion = [this] { Finaliza(); };
            MensajesGuionados::instancia().responde(vb::vbYes);
            MensajesGuionados::instancia().esperaMensajes(1);
            v.CmdMoverZona->click();
            break;
        case Orden::Mover:
            elegido_ = QStringLiteral("000100000007X");
            mensajes_.cuando = QStringLiteral("Confirma quitar del reparto");
            mensajes_.otraEstacion = [this] { Finaliza(); };
            MensajesGuionados::instancia().responde(vb::vbYes);
            MensajesGuionados::instancia().esperaMensajes(1);
            v.CmdMover->click();
            break;
        }
        EXPECT_EQ(Ultimo().texto, kFinalizado);
        EXPECT_EQ(Ultimo().titulo, QStringLiteral("Aviso al Usuario"));
        EXPECT_EQ(EnlacesDelViaje1(), kEnlacesViaje1);
        EXPECT_EQ(base_->filas(QStringLiteral("SELECT IDREPARTO, IDPALM FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE "
                                              "= '000100000090A'")),
                  QStringList{QStringLiteral("-2\tNORTE")});
        EXPECT_EQ(invariantes_viaje::Infracciones(*base_), QStringList());
        // The trip stays on screen as it is, its commands off.
        EXPECT_EQ(v.ClaveMostrada, kViaje1);
        EXPECT_EQ(v.ListView1->ListItems().Count(), 3);
        for (QPushButton* b : {v.CmdPendiente, v.CmdMoverZona, v.CmdMover, v.CmdBuscar, v.CmdBorrar})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }
}

// "Mover": the destination is finalised on another workstation while the
// question whether to take the document off the trip on screen is shown;
// the document stays where it was instead of going back to the pool.
TEST_F(ViajeCerradoEnOtraEstacion, MoverNoDejaElDocumentoFueraDeLosDosViajesSiElDestinoSeFinalizo)
{
    frmReparto& v = Muestra(QStringLiteral("1"));
    Selecciona(v, QStringLiteral("000100000090A"));
    elegido_ = QStringLiteral("000100000007X");
    mensajes_.cuando = QStringLiteral("Confirma quitar del reparto");
    mensajes_.otraEstacion = [this] {
        base_->ejecuta(QStringLiteral("UPDATE MV_VIAJES SET FECHA_FINALIZACION = '15/12/2026' WHERE TC = 'VJ' AND "
                                      "IDCOMPROBANTE = '000100000007X'"));
    };
    MensajesGuionados::instancia().responde(vb::vbYes);
    MensajesGuionados::instancia().esperaMensajes(1);
    v.CmdMover->click();

    // The destination is named: it is not the trip on screen.
    EXPECT_EQ(Ultimo().texto, QString(kFinalizado).replace(QStringLiteral("informado"), QStringLiteral("000100000007X")));
    EXPECT_EQ(EnlacesDelViaje1(), kEnlacesViaje1);
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = "
                                          "'000100000090A'")).toString(),
              QStringLiteral("-2"));
    EXPECT_EQ(invariantes_viaje::Infracciones(*base_), QStringList());
    EXPECT_EQ(v.ClaveMostrada, kViaje1);
}

TEST_F(ViajeCerradoEnOtraEstacion, BorrarNoAnulaUnViajeQueOtraEstacionFinalizoMientrasPreguntaba)
{
    frmReparto& v = Muestra(QStringLiteral("1"));
    mensajes_.cuando = QStringLiteral("Confirma la baja de este Viaje?");
    mensajes_.otraEstacion = [this] { Finaliza(); };
    MensajesGuionados::instancia().responde(vb::vbYes);
    MensajesGuionados::instancia().esperaMensajes(1);
    v.UtilDex1_click(QStringLiteral("BORRAR"));

    EXPECT_EQ(Ultimo().texto, kFinalizado);
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT ANULADO FROM MV_VIAJES WHERE IDCOMPROBANTE = '%1'").arg(kViaje1)).toString(),
              QStringLiteral("0"));
    EXPECT_EQ(EnlacesDelViaje1(), kEnlacesViaje1);
    EXPECT_EQ(invariantes_viaje::Infracciones(*base_), QStringList());
}

TEST_F(ViajeCerradoEnOtraEstacion, FinalizarNoCierraUnViajeQueOtraEstacionAnuloMientrasPreguntaba)
{
    frmReparto& v = Muestra(QStringLiteral("1"));
    mensajes_.cuando = QStringLiteral("¿Está seguro de querer finalizar");
    mensajes_.otraEstacion = [this] { Anula(); };
    MensajesGuionados::instancia().responde(vb::vbYes);
    MensajesGuionados::instancia().esperaMensajes(1);
    v.cmdFinalizar_Click();

    EXPECT_EQ(Ultimo().texto, kAnulado);
    EXPECT_FALSE(MensajesGuionados::instancia().textos().join(QLatin1Char('|')).contains(QStringLiteral("con éxito")));
    EXPECT_TRUE(base_->valor(QStringLiteral("SELECT FECHA_FINALIZACION FROM MV_VIAJES WHERE IDCOMPROBANTE = '%1'")
                                 .arg(kViaje1))
                    .isNull());
    EXPECT_EQ(invariantes_viaje::Infracciones(*base_), QStringList());
}

// A scanned document on another open trip: the other trip is finalised
// while the question whether to move it is on screen; it stays there.
TEST_F(ViajeCerradoEnOtraEstacion, UnEscaneoNoSacaElDocumentoDeOtroViajeQueSeFinalizoMientrasPreguntaba)
{
    Muestra(QStringLiteral("7"));
    Campo("BTC")->setText(QStringLiteral("FC"));
    Campo("BSUCURSAL")->setText(QStringLiteral("1"));
    Campo("BNUMERO")->setText(QStringLiteral("90"));
    Campo("BLETRA")->setText(QStringLiteral("A"));
    mensajes_.cuando = QStringLiteral("El comprobante 'FC 000100000090A '  se encuentra en el reparto '000100000001X' Esta");
    mensajes_.otraEstacion = [this] { Finaliza(); };
    MensajesGuionados::instancia().responde(vb::vbYes);
    MensajesGuionados::instancia().esperaMensajes(1);
    ventana_->CmdBuscar->click();

    EXPECT_TRUE(Ultimo().texto.startsWith(QStringLiteral("El comprobante 'FC 000100000090A '  se encuentra en el reparto "
                                                         "'000100000001X' que esta  finalizado el ")))
        << Ultimo().texto.toStdString();
    EXPECT_TRUE(Ultimo().texto.endsWith(QStringLiteral(", no se puede modificar!")));
    EXPECT_EQ(EnlacesDelViaje1(), kEnlacesViaje1);
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = "
                                          "'000100000007X'")).toInt(),
              0);
    EXPECT_EQ(invariantes_viaje::Infracciones(*base_), QStringList());
}

} // namespace

namespace {

// A command that meets the trip on screen annulled by another workstation
// (Pendiente, Mover Zona, Mover, a scan into it): the operator is told,
// and the window then shows the trip as it now stands, as typed in afresh:
// marked annulled, nothing listed, its counters at zero, its commands off;
// not the documents it no longer carries.
enum class Orden { Pendiente, Zona, Mover, Escaneo };
struct OrdenSobreAnulado {
    const char* nombre;
    Orden orden;
};
void PrintTo(const OrdenSobreAnulado& o, std::ostream* os) { *os << o.nombre; }

class ViajeAnuladoEnOtraEstacion : public ViajeCerradoEnOtraEstacion,
                                   public ::testing::WithParamInterface<OrdenSobreAnulado> {};

TEST_P(ViajeAnuladoEnOtraEstacion, SeMuestraComoQuedo)
{
    frmReparto& v = Muestra(QStringLiteral("1"));
    ASSERT_EQ(v.ListView1->ListItems().Count(), 3);
    Selecciona(v, QStringLiteral("000100000090A"));
    Anula();
    // The command's question, if it asks one, and the notice.
    const bool pregunta = GetParam().orden == Orden::Zona || GetParam().orden == Orden::Mover;
    if (pregunta)
        MensajesGuionados::instancia().responde(vb::vbYes);
    MensajesGuionados::instancia().responde(vb::vbOK);
    switch (GetParam().orden) {
    case Orden::Pendiente:
        v.CmdPendiente->click();
        break;
    case Orden::Zona:
        elegido_ = QStringLiteral("OESTE");
        v.CmdMoverZona->click();
        break;
    case Orden::Mover:
        elegido_ = QStringLiteral("000100000007X");
        v.CmdMover->click();
        break;
    case Orden::Escaneo:
        Campo("BTC")->setText(QStringLiteral("FC"));
        Campo("BSUCURSAL")->setText(QStringLiteral("0001"));
        Campo("BNUMERO")->setText(QStringLiteral("00000303"));
        Campo("BLETRA")->setText(QStringLiteral("A"));
        v.CmdBuscar->click();
        break;
    }
    QStringList dichos;
    for (const auto& m : MensajesGuionados::instancia().mensajes())
        dichos << m.texto;
    EXPECT_EQ(dichos.filter(kAnulado).size(), 1) << dichos.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_EQ(v.ClaveMostrada, kViaje1);
    EXPECT_EQ(v.ListView1->ListItems().Count(), 0);
    EXPECT_FALSE(v.LblAnulado->isHidden());
    EXPECT_EQ(v.LblAnulado->text(), QStringLiteral("Anulado"));
    EXPECT_EQ(invariantes_viaje::InfraccionesPantalla(v, *base_), QStringList());
    EXPECT_EQ(invariantes_viaje::Infracciones(*base_), QStringList());
    for (QPushButton* b : {v.CmdPendiente, v.CmdMoverZona, v.CmdMover, v.CmdBuscar, v.CmdBorrar})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ordenes, ViajeAnuladoEnOtraEstacion,
                         ::testing::Values(OrdenSobreAnulado{"Pendiente", Orden::Pendiente},
                                           OrdenSobreAnulado{"MoverZona", Orden::Zona},
                                           OrdenSobreAnulado{"Mover", Orden::Mover},
                                           OrdenSobreAnulado{"Escaneo", Orden::Escaneo}),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

} // namespace
