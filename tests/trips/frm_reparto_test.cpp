#include "prueba_ventana.h"

#include "support/mensajes_guionados.h"

#include "platform/vexanor/vexanor.h"
#include "startup/configuracion_precargada.h"
#include "trips/lista_documentos.h"
#include "trips/ventana_vb.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

using ventana_vb::Fondo;

namespace {

const QString kAviso = QStringLiteral("Aviso al operador...");

QStringList Items(const QListWidget* lista)
{
    QStringList textos;
    for (int i = 0; i < lista->count(); ++i)
        textos << lista->item(i)->text();
    return textos;
}

QStringList CamposHabilitados(frmReparto& v)
{
    QStringList nombres;
    for (QWidget* w : v.ElementosTxtfields()) {
        // The field's own Enabled, whatever its frame or tab.
        if (!w->testAttribute(Qt::WA_ForceDisabled))
            nombres << w->property("DataField").toString();
    }
    return nombres;
}

} // namespace

class VentanaReparto : public PruebaVentana {
protected:
    void SetUp() override
    {
        PruebaVentana::SetUp();
        gUnidadNegocio = QStringLiteral("   1");
    }
};

TEST_F(VentanaReparto, AlCargarQuedaEnElViajeNuevoConLasZonasPendientes)
{
    frmReparto& v = Carga();

    EXPECT_EQ(v.windowTitle(), QStringLiteral("Guia de Carga"));
    EXPECT_TRUE(v.EsViajeNuevo);
    EXPECT_FALSE(v.EsViajeExistente);
    EXPECT_FALSE(v.EsAnulacion);
    EXPECT_EQ(v.SSTab1->currentIndex(), 0);
    EXPECT_EQ(v.SSTab1->tabText(0), QStringLiteral("Comprobantes Pendientes"));
    for (int solapa = 0; solapa < 5; ++solapa)
        EXPECT_EQ(v.SSTab1->isTabVisible(solapa), solapa == 0) << solapa;
    EXPECT_EQ(Items(v.LstZonaPendiente), (QStringList{QStringLiteral("CENTRO  (13)"), QStringLiteral("NORTE  (4)"),
                                                      QStringLiteral("OESTE  (10)"), QStringLiteral("SUR  (14)")}));
    EXPECT_EQ(Barra(), QStringLiteral("NUEVO=1 BORRAR=0 REPORTE=0 CANCELAR=0 GRABAR=0 CERRAR=1"));
    EXPECT_EQ(Campo("LETRA")->text(), QStringLiteral("X"));
    EXPECT_EQ(Campo("UNegocio")->text(), QStringLiteral("   1"));
    EXPECT_EQ(v.LblDescVehiculo->text(), QStringLiteral("..."));
    for (QLabel* l : {v.lblCapKG, v.lblDifKg})
        EXPECT_EQ(l->text(), QStringLiteral("0,00"));
    for (QLabel* l : {v.lblCapM3, v.lblDifM3})
        EXPECT_EQ(l->text(), QStringLiteral("0,000"));
    // Only the number, the date, the pool filters and the search strip can be typed.
    QStringList habilitados = CamposHabilitados(v);
    habilitados.sort(Qt::CaseInsensitive);
    EXPECT_EQ(habilitados.join(QLatin1Char(',')),
              QStringLiteral("BLETRA,BNUMERO,BSUCURSAL,BTC,CHOFER_Desde,Fecha,Fecha,Fecha_desde,Fecha_Hasta,NUMERO,"
                             "UNegocio,Zona_Desde"));
    EXPECT_FALSE(v.cboTCs->isVisibleTo(&v));
    EXPECT_EQ(v.cboTCs->currentText(), QStringLiteral("Notas de Pedido"));
    EXPECT_FALSE(v.FrmHelp->isVisibleTo(&v));
    EXPECT_FALSE(v.cmdFinalizar->isVisibleTo(&v));
}

TEST_F(VentanaReparto, LaVarianteDePedidosMuestraLeyendaYComboYLaEntregaParcialSuEtiqueta)
{
    Configura(QStringLiteral("TransporteCombustibles"), QStringLiteral("si"));
    Configura(QStringLiteral("IncluirEntregaParcialEnReparto"), QStringLiteral("SI"));
    frmReparto& v = Carga();

    EXPECT_TRUE(v.UsaPedidos);
    EXPECT_TRUE(v.IncluyeEntregaParcial);
    EXPECT_TRUE(v.FrmHelp->isVisibleTo(&v));
    EXPECT_TRUE(v.cboTCs->isVisibleTo(&v));
    EXPECT_TRUE(v.cmdFinalizar->isVisibleTo(&v));
    EXPECT_TRUE(v.lblincluyependientesdeentrega->isVisibleTo(&v));
}

struct CasoVehiculo {
    const char* nombre;
    const char* patente;
    bool rechazada;
    const char* descripcion;
    const char* kilos;
    const char* m3;
};

void PrintTo(const CasoVehiculo& c, std::ostream* os)
{
    *os << c.nombre;
}

class ValidaVehiculo : public VentanaReparto, public ::testing::WithParamInterface<CasoVehiculo> {};

TEST_P(ValidaVehiculo, MuestraLaPatenteYLaCapacidadORechaza)
{
    const CasoVehiculo& c = GetParam();
    frmReparto& v = Carga();
    v.lblCapKG->setText(QStringLiteral("9"));
    if (c.rechazada)
        mensajes.responde(vb::vbOK);

    Valida("VEHICULO", QString::fromUtf8(c.patente));

    EXPECT_EQ(v.HuboError, c.rechazada);
    EXPECT_EQ(v.LblDescVehiculo->text(), QString::fromUtf8(c.descripcion));
    EXPECT_EQ(v.lblCapKG->text(), QString::fromUtf8(c.kilos));
    EXPECT_EQ(v.lblCapM3->text(), QString::fromUtf8(c.m3));
    if (c.rechazada) {
        ASSERT_EQ(mensajes.mensajes().size(), 1);
        EXPECT_EQ(mensajes.mensajes()[0].texto, QStringLiteral("La Patente Informada no Existe"));
        EXPECT_EQ(mensajes.mensajes()[0].estilo, vb::vbInformation);
        EXPECT_EQ(mensajes.mensajes()[0].titulo, kAviso);
    }
    EXPECT_EQ(gDB->gCnn.Errors().Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ValidaVehiculo,
    ::testing::Values(CasoVehiculo{"inexistente", "ZZ999ZZ", true, "...", "0,00", "0,000"},
                      CasoVehiculo{"con_apostrofo", "O'HARA", true, "...", "0,00", "0,000"},
                      CasoVehiculo{"existente", "AB123CD", false, "AB123CD", "3.500,00", "18,000"},
                      CasoVehiculo{"con_blancos_y_decimales", "  AC456EF ", false, "AC456EF", "1.500,00", "10,500"},
                      CasoVehiculo{"vacia", "", false, "...", "0,00", "0,000"}),
    [](const ::testing::TestParamInfo<CasoVehiculo>& i) { return std::string(i.param.nombre); });

struct CasoCampo {
    const char* nombre;
    const char* dataField;
    const char* texto;
    const char* mensaje;  // empty: accepted
};

void PrintTo(const CasoCampo& c, std::ostream* os)
{
    *os << c.nombre;
}

class ValidaCampo : public VentanaReparto, public ::testing::WithParamInterface<CasoCampo> {};

TEST_P(ValidaCampo, AceptaORechazaConSuMensaje)
{
    const CasoCampo& c = GetParam();
    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    const bool rechaza = *c.mensaje != 0;
    if (rechaza)
        mensajes.responde(vb::vbOK);

    Valida(c.dataField, QString::fromUtf8(c.texto));

    EXPECT_EQ(v.HuboError, rechaza);
    EXPECT_EQ(mensajes.textos(), rechaza ? QStringList{QString::fromUtf8(c.mensaje)} : QStringList());
    if (rechaza) {
        EXPECT_EQ(mensajes.mensajes()[0].titulo, kAviso);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ValidaCampo,
    ::testing::Values(CasoCampo{"letra_otra", "LETRA", "Y", " La letra Informada no es Valida, la misma debe ser A,B,C,E,R,X,M"},
                      CasoCampo{"letra_vacia", "LETRA", " ", "Debe Informar la letra del Comprobante"},
                      CasoCampo{"letra_minuscula", "LETRA", "x", ""},
                      CasoCampo{"numero_vacio", "NUMERO", "", " Debe informar el Numero!"},
                      CasoCampo{"chofer_inexistente", "CHOFER", "9", "El Chofer Informado no Existe"},
                      CasoCampo{"chofer_con_apostrofo", "CHOFER", "1'", "El Chofer Informado no Existe"},
                      CasoCampo{"chofer_vacio", "CHOFER", "", ""},
                      CasoCampo{"filtro_chofer_inexistente", "CHOFER_Desde", "77", "El Chofer Informado no Existe"},
                      CasoCampo{"filtro_chofer_vacio", "CHOFER_Desde", "", ""},
                      CasoCampo{"observaciones", "OBSERVACIONES", "cualquier' cosa", ""}),
    [](const ::testing::TestParamInfo<CasoCampo>& i) { return std::string(i.param.nombre); });

TEST_F(VentanaReparto, ElChoferExistenteDaSuApellidoAlEncabezadoYAlFiltro)
{
    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));

    Valida("CHOFER", QStringLiteral("1"));
    EXPECT_EQ(Campo("NOMBRE_CHOFER")->text(), QStringLiteral("GOMEZ"));
    Valida("CHOFER_Desde", QStringLiteral(" 2"));
    EXPECT_EQ(v.lblDescChofer->text(), QStringLiteral("PEREZ"));

    mensajes.responde(vb::vbOK);
    Valida("CHOFER", QStringLiteral("8"));
    EXPECT_EQ(Campo("NOMBRE_CHOFER")->text(), QString());
    mensajes.responde(vb::vbOK);
    Valida("CHOFER_Desde", QStringLiteral("8"));
    EXPECT_EQ(v.lblDescChofer->text(), QStringLiteral("..."));
}

TEST_F(VentanaReparto, UnCodigoLeidoDeQuinceCaracteresSeRepartePorPosicion)
{
    Carga();
    // The split code is then searched: this number is no document.
    MensajesGuionados::instancia().esperaMensajes(1);
    Valida("BNUMERO", QStringLiteral("FC000100009999A"));
    EXPECT_EQ(MensajesGuionados::instancia().textos(),
              QStringList{QStringLiteral("El comprobante inexistente o no disponible para reparto!")});
    EXPECT_EQ(Campo("BTC")->text(), QStringLiteral("FC"));
    EXPECT_EQ(Campo("BSUCURSAL")->text(), QStringLiteral("0001"));
    EXPECT_EQ(Campo("BNUMERO")->text(), QStringLiteral("00009999"));
    EXPECT_EQ(Campo("BLETRA")->text(), QStringLiteral("A"));

    // 14 or 16 characters stay in their field, refused there as no branch.
    for (const QString& texto : {QStringLiteral("FC000100000101"), QStringLiteral("FC000100000101AB")}) {
        Campo("BTC")->setText(QStringLiteral("RM"));
        MensajesGuionados::instancia().esperaMensajes(1);
        Valida("BSUCURSAL", texto);
        EXPECT_EQ(MensajesGuionados::instancia().textos().constLast(),
                  QStringLiteral("La Sucursal informada (") + texto
                      + QStringLiteral(") no es valida: debe ser un numero entero de 0 a 9999, escrito solo con digitos."));
        EXPECT_EQ(Campo("BSUCURSAL")->text(), texto);
        EXPECT_EQ(Campo("BTC")->text(), QStringLiteral("RM"));
    }
}

TEST_F(VentanaReparto, NuevoDesbloqueaElEncabezadoYCancelarLoVuelveABloquear)
{
    frmReparto& v = Carga();
    Campo("Zona_Desde")->setText(QStringLiteral("NORTE"));
    Campo("CHOFER_Desde")->setText(QStringLiteral("1"));

    Campo("NUMERO")->setText(QStringLiteral("2"));
    v.Form_KeyDown(114, 0);  // F3
    EXPECT_TRUE(v.EsViajeNuevo);
    EXPECT_EQ(Campo("NUMERO")->text(), QStringLiteral("00000004"));
    EXPECT_TRUE(Campo("VEHICULO")->isEnabled());
    EXPECT_TRUE(Campo("CHOFER")->isEnabled());
    EXPECT_EQ(Campo("Zona_Desde")->text(), QString());
    EXPECT_EQ(Campo("CHOFER_Desde")->text(), QStringLiteral("1"));
    EXPECT_EQ(Barra(), QStringLiteral("NUEVO=0 BORRAR=0 REPORTE=0 CANCELAR=1 GRABAR=1 CERRAR=0"));

    Campo("VEHICULO")->setText(QStringLiteral("AB123CD"));
    v.Form_KeyDown(27, 0);  // Esc: "CANCELAR"
    EXPECT_EQ(finesDePrograma, 0);
    EXPECT_EQ(Campo("NUMERO")->text(), QStringLiteral("00000004"));
    EXPECT_FALSE(Campo("VEHICULO")->isEnabled());
    EXPECT_EQ(Campo("VEHICULO")->text(), QString());
    EXPECT_EQ(Barra(), QStringLiteral("NUEVO=1 BORRAR=1 REPORTE=1 CANCELAR=0 GRABAR=0 CERRAR=1"));

    v.Form_KeyDown(27, 0);  // Esc again: "CERRAR"
    EXPECT_EQ(finesDePrograma, 1);
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT CLAVE, GRUPO, VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'SENC_TC'")),
              QStringList{QStringLiteral("SENC_TC\tDATOS\t")});
}

TEST_F(VentanaReparto, ElCierreGuardaLosTiposElegidosYTerminaElPrograma)
{
    frmReparto& v = Carga();
    v.LstCpte->addItems({QStringLiteral("Factura      FC"), QStringLiteral("Remito       RM")});
    v.LstCpte->item(0)->setSelected(true);
    v.LstCpte->item(1)->setSelected(true);

    v.close();

    EXPECT_EQ(finesDePrograma, 1);
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'SENC_TC'")),
              QStringList{QStringLiteral("('FC','RM')")});
}

TEST_F(VentanaReparto, MayusculasEnterPasaALaSolapaSiguienteYVuelveALaPrimera)
{
    frmReparto& v = Carga();
    struct Paso {
        int desde, shift, hasta;
    };
    for (const Paso& p : {Paso{0, 1, 1}, Paso{1, 1, 2}, Paso{2, 1, 0}, Paso{3, 1, 0}, Paso{0, 3, 0}, Paso{0, 0, 0}}) {
        v.SSTab1->setCurrentIndex(p.desde);
        v.Form_KeyDown(13, p.shift);
        EXPECT_EQ(v.SSTab1->currentIndex(), p.hasta) << p.desde << " shift " << p.shift;
    }
    int ascii = 13;
    v.Form_KeyPress(ascii);
    EXPECT_EQ(ascii, 0);
    ascii = 'a';
    v.Form_KeyPress(ascii);
    EXPECT_EQ(ascii, int('a'));
}

TEST_F(VentanaReparto, AlCambiarDeTamanoElMarcoDeContadoresQuedaAbajoYLaListaMasCortaQueLasSolapas)
{
    frmReparto& v = Carga();
    v.resize(1000, 700);
    v.Form_Resize();

    const int H = 700 * 15;
    EXPECT_EQ(v.Frame3->y(), (H - 1600) / 15);
    EXPECT_EQ(v.SSTab1->width(), 1000);
    EXPECT_EQ(v.ListView1->width(), (1000 * 15 - 100) / 15);
    // The strip and the list follow the window, but never run under the
    // counters nor out of their page.
    const int tiras = (v.UtilDex1->height() + v.Frame2->height() + v.frmRepartoMarco->height() + v.Frame3->height()) * 15;
    EXPECT_LE(v.SSTab1->height(), (H - tiras - 700) / 15);
    EXPECT_EQ(v.SSTab1->y() + v.SSTab1->height(), v.Frame3->y());
    EXPECT_LE(v.ListView1->height(), (v.SSTab1->height() * 15 - 600) / 15);
    EXPECT_LE(v.SSTab1->tabBar()->sizeHint().height() + v.ListView1->y() + v.ListView1->height(), v.SSTab1->height());
    EXPECT_GT(v.ListView1->height(), v.SSTab1->height() / 2);
}

TEST_F(VentanaReparto, InicializaDetalleConservaNumeroSucursalLetraYFiltrosDeChoferYFecha)
{
    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    for (QWidget* w : v.ElementosTxtfields())
        static_cast<QLineEdit*>(w)->setText(QStringLiteral("x"));
    v.LblDescVehiculo->setText(QStringLiteral("AB123CD"));
    v.ListView1->ListItems().Add(QStringLiteral("fila"));

    v.InicializaDetalle();

    QStringList conTexto;
    for (QWidget* w : v.ElementosTxtfields()) {
        if (!static_cast<QLineEdit*>(w)->text().isEmpty())
            conTexto << w->property("DataField").toString();
    }
    EXPECT_EQ(conTexto.join(QLatin1Char(',')),
              QStringLiteral("NUMERO,Fecha_desde,Fecha_Hasta,SUCURSAL,LETRA,CHOFER_Desde,UNegocio"));
    EXPECT_EQ(Campo("UNegocio")->text(), QStringLiteral("   1"));
    EXPECT_EQ(v.LblDescVehiculo->text(), QStringLiteral("..."));
    EXPECT_EQ(v.ListView1->ListItems().Count(), 0);
}

TEST_F(VentanaReparto, ConRazonSocialPorUnidadElFiltroDeUnidadQuedaVacio)
{
    Configura(QStringLiteral("RazonSocialPorUneg"), QStringLiteral("si"));
    Carga();
    EXPECT_EQ(Campo("UNegocio")->text(), QString());
}

TEST_F(VentanaReparto, ElFocoPintaElCampoYHabilitaConsultarSegunSuOrigen)
{
    frmReparto& v = Carga();
    const int vehiculo = Campo("VEHICULO")->property("Index").toInt();
    const int precinto = Campo("PRECINTO")->property("Index").toInt();

    v.txtfields_GotFocus(vehiculo);
    EXPECT_EQ(Fondo(Campo("VEHICULO")), kColorCian);
    EXPECT_EQ(v.IndiceCampoActual, 7);
    EXPECT_TRUE(v.UtilDex1->ItemEnabled(QStringLiteral("CONSULTAR")));
    v.txtfields_LostFocus(vehiculo);
    EXPECT_EQ(Fondo(Campo("VEHICULO")), kColorBlanco);

    v.txtfields_GotFocus(precinto);
    EXPECT_EQ(v.IndiceCampoActual, 15);
    EXPECT_FALSE(v.UtilDex1->ItemEnabled(QStringLiteral("CONSULTAR")));
}

TEST_F(VentanaReparto, EnterEnUnCampoLoValidaYSoloAvanzaSiLoAcepta)
{
    frmReparto& v = Carga();
    v.show();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    QLineEdit* vehiculo = Campo("VEHICULO");
    vehiculo->setText(QStringLiteral("AB123CD"));
    int codigo = 13;
    v.txtfields_KeyDown(7, codigo, 0);
    EXPECT_FALSE(v.HuboError);
    EXPECT_EQ(v.lblCapKG->text(), QStringLiteral("3.500,00"));

    mensajes.responde(vb::vbOK);
    vehiculo->setText(QStringLiteral("ZZ"));
    v.txtfields_KeyDown(7, codigo, 0);
    EXPECT_TRUE(v.HuboError);
    EXPECT_EQ(mensajes.textos(), QStringList{QStringLiteral("La Patente Informada no Existe")});
}

TEST_F(VentanaReparto, ElDobleClicEnUnaZonaLlevaLaZonaAlFiltroYALasObservaciones)
{
    frmReparto& v = Carga();
    v.LstZonaPendiente->addItem(QStringLiteral("ZONA  (1)  (150)"));
    v.LstZonaPendiente->setCurrentRow(4);
    v.LstZonaPendiente_DblClick();
    EXPECT_EQ(Campo("Zona_Desde")->text(), QStringLiteral("ZONA  (1)"));
    EXPECT_EQ(Campo("OBSERVACIONES")->text(), QStringLiteral("ZONA  (1)"));

    v.LstZonaPendiente->setCurrentRow(3);
    v.LstZonaPendiente_DblClick();
    EXPECT_EQ(Campo("Zona_Desde")->text(), QStringLiteral("SUR"));
    EXPECT_EQ(Campo("OBSERVACIONES")->text(), QStringLiteral("SUR"));
}

TEST_F(VentanaReparto, LasZonasNoCuentanAnuladosPedidosSinZonaNiLosYaAsignados)
{
    base_->ejecuta(QStringLiteral(
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDPALM, IDREPARTO, ANULADA) VALUES ('FC', '000100000999A', 'NORTE', -1, 1)"));
    base_->ejecuta(QStringLiteral(
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDPALM, IDREPARTO, ANULADA) VALUES ('NP', '000100000998A', 'NORTE', -1, 0)"));
    base_->ejecuta(QStringLiteral(
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDPALM, IDREPARTO, ANULADA) VALUES ('FC', '000100000997A', '', -1, 0)"));
    base_->ejecuta(QStringLiteral(
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDPALM, IDREPARTO, ANULADA) VALUES ('NCFP', '000100000996A', 'OESTE', -1, 0)"));
    frmReparto& v = Carga();
    QStringList zonas = Items(v.LstZonaPendiente);
    zonas.sort();
    EXPECT_EQ(zonas, (QStringList{QStringLiteral("CENTRO  (13)"), QStringLiteral("NORTE  (4)"),
                                  QStringLiteral("OESTE  (11)"), QStringLiteral("SUR  (14)")}));
}

struct CasoTipos {
    const char* nombre;
    QStringList items;
    QList<int> elegidos;
    const char* sinComillas;  // FComprobantes(True)
    const char* conComillas;  // FComprobantes(False)
};

void PrintTo(const CasoTipos& c, std::ostream* os)
{
    *os << c.nombre;
}

class TiposIncluidos : public VentanaReparto, public ::testing::WithParamInterface<CasoTipos> {};

TEST_P(TiposIncluidos, FComprobantesArmaLaListaDeLosElegidos)
{
    const CasoTipos& c = GetParam();
    frmReparto& v = Carga();
    v.LstCpte->addItems(c.items);
    for (int i : c.elegidos)
        v.LstCpte->item(i)->setSelected(true);
    EXPECT_EQ(v.FComprobantes(true), QString::fromUtf8(c.sinComillas));
    EXPECT_EQ(v.FComprobantes(false), QString::fromUtf8(c.conComillas));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TiposIncluidos,
    ::testing::Values(
        CasoTipos{"ninguno_elegido", {QStringLiteral("Factura   FC")}, {}, "", ""},
        CasoTipos{"dos_de_tres", {QStringLiteral("Factura   FC"), QStringLiteral("Nota    NC"), QStringLiteral("Remito TKFC")},
                  {0, 2}, " ('FC,TKFC')", " ('FC','TKFC')"},
        CasoTipos{"item_corto", {QStringLiteral("NC")}, {0}, " ('NC')", " ('NC')"}),
    [](const ::testing::TestParamInfo<CasoTipos>& i) { return std::string(i.param.nombre); });

TEST_F(VentanaReparto, MarcarYDesmarcarTodosObranSobreLaListaDeLaSolapaActual)
{
    frmReparto& v = Carga();
    for (ListaDocumentos* lista : {v.ListView1, v.ListView2}) {
        for (int i = 0; i < 2; ++i)
            lista->ListItems().Add();
    }
    v.LstCpte->addItems({QStringLiteral("FC"), QStringLiteral("RM")});
    auto marcadas = [](ListaDocumentos* lista) {
        int n = 0;
        for (long i = 1; i <= lista->ListItems().Count(); ++i)
            n += lista->ListItems(i).Checked();
        return n;
    };

    v.SSTab1->setCurrentIndex(0);
    v.MarcarTodos();
    EXPECT_EQ(marcadas(v.ListView1), 2);
    EXPECT_EQ(marcadas(v.ListView2), 0);
    v.DesmarcarTodos();
    EXPECT_EQ(marcadas(v.ListView1), 0);

    v.SSTab1->setCurrentIndex(1);
    v.MarcarTodos();
    EXPECT_EQ(marcadas(v.ListView2), 2);
    mensajes.responde(vb::vbNo);
    v.DesmarcarTodos();
    EXPECT_EQ(marcadas(v.ListView2), 2);
    mensajes.responde(vb::vbYes);
    v.DesmarcarTodos();
    EXPECT_EQ(marcadas(v.ListView2), 0);
    ASSERT_EQ(mensajes.mensajes().size(), 2);
    EXPECT_EQ(mensajes.mensajes()[0].estilo, vb::vbYesNo + vb::vbQuestion);
    EXPECT_EQ(mensajes.mensajes()[0].titulo, QStringLiteral("Atención"));

    v.SSTab1->setCurrentIndex(2);
    v.MarcarTodos();
    EXPECT_EQ(v.LstCpte->selectedItems().size(), 2);
    v.DesmarcarTodos();
    EXPECT_EQ(v.LstCpte->selectedItems().size(), 0);
}

TEST_F(VentanaReparto, LosTiposDeBusquedaYLaPlanillaNoHacenNada)
{
    frmReparto& v = Carga();
    const QString antes = Barra();
    v.UtilDex1_click(QStringLiteral("PLANILLA"));
    v.UtilDex1_click(QStringLiteral("OTRA"));
    EXPECT_EQ(Barra(), antes);
    EXPECT_EQ(finesDePrograma, 0);
}

TEST_F(VentanaReparto, ConsultarEnUnaFechaPoneLaElegidaYEnUnCampoSinOrigenNoHaceNada)
{
    frmReparto& v = Carga();
    QStringList pedidas;
    QString respuesta = QStringLiteral("15/12/2026");
    const auto anterior = clsFunciones::fijaSelectorFecha([&](const QString& inicial) {
        pedidas << inicial;
        return respuesta;
    });

    v.IndiceCampoActual = 14;
    v.UtilDex1_click(QStringLiteral("CONSULTAR"));
    EXPECT_EQ(Campo("Fecha")->text(), QStringLiteral("15/12/2026"));
    EXPECT_FALSE(v.HuboError);

    // A cancelled calendar writes the empty text.
    respuesta.clear();
    v.UtilDex1_click(QStringLiteral("CONSULTAR"));
    EXPECT_EQ(Campo("Fecha")->text(), QString());

    Campo("PRECINTO")->setText(QStringLiteral("sin cambio"));
    v.IndiceCampoActual = 15;
    v.ConsultarCampo();
    EXPECT_EQ(Campo("PRECINTO")->text(), QStringLiteral("sin cambio"));
    EXPECT_EQ(pedidas.size(), 2);
    clsFunciones::fijaSelectorFecha(anterior);
}

TEST_F(VentanaReparto, AlCargarProponeElNumeroSiguienteDelTalonarioDeViajes)
{
    Carga();
    EXPECT_EQ(Campo("SUCURSAL")->text(), QStringLiteral("0001"));
    EXPECT_EQ(Campo("NUMERO")->text(), QStringLiteral("00000004"));
    EXPECT_EQ(Campo("LETRA")->text(), QStringLiteral("X"));
}

TEST_F(VentanaReparto, LaPropuestaSaltaLosNumerosYaGuardadosYDeshabilitaBorrar)
{
    frmReparto& v = Carga();
    base_->ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 2 WHERE CODIGO = 'VJ'"));
    v.UtilDex1->SetBorrarEnabled(true);
    v.AsignarNumeroComprobante();
    EXPECT_EQ(Campo("NUMERO")->text(), QStringLiteral("00000004"));
    EXPECT_FALSE(v.UtilDex1->ItemEnabled(QStringLiteral("BORRAR")));

    base_->ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 123 WHERE CODIGO = 'VJ'"));
    v.AsignarNumeroComprobante();
    EXPECT_EQ(Campo("SUCURSAL")->text(), QStringLiteral("0001"));
    EXPECT_EQ(Campo("NUMERO")->text(), QStringLiteral("00000123"));
}

TEST_F(VentanaReparto, UnViajeFinalizadoSeMuestraSinModificaciones)
{
    frmReparto& v = Carga();
    mensajes.responde(vb::vbOK);

    Valida("NUMERO", QStringLiteral("2"));

    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes()[0].texto,
              QStringLiteral("El reparto informado se encuentra finalizado, no podrá realizar "
                             "modificaciones sobre él."));
    EXPECT_EQ(mensajes.mensajes()[0].estilo, vb::vbInformation);
    EXPECT_EQ(mensajes.mensajes()[0].titulo, QStringLiteral("Aviso al Usuario"));
    EXPECT_FALSE(v.HuboError);
    EXPECT_FALSE(v.EsViajeNuevo);
    EXPECT_TRUE(v.EsViajeExistente);
    EXPECT_EQ(Campo("NUMERO")->text(), QStringLiteral("00000002"));
    EXPECT_EQ(v.SSTab1->tabText(0), QStringLiteral("Comprobantes Aplicados"));
    EXPECT_EQ(Barra(), QStringLiteral("NUEVO=1 BORRAR=0 REPORTE=1 CANCELAR=1 GRABAR=0 CERRAR=1"));
    for (QPushButton* b : {v.CmTodos, v.CmdBorrar, v.cmdFinalizar, v.CmdBuscar, v.CmdMover, v.CmdPendiente,
                           v.CmdMoverZona, v.CmdCargarCptes})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(v.ListView1->CheckBoxes());
    EXPECT_EQ(v.ListView1->BackColor(), kColorBlanco);
    EXPECT_FALSE(Campo("VEHICULO")->isEnabled());
}

TEST_F(VentanaReparto, UnViajeAbiertoSeMuestraConBorrarHabilitadoYUnoAnuladoSinNingunCambio)
{
    frmReparto& v = Carga();
    // An annulled trip, as a finalised one, takes no change: "Borrar" and
    // the list's commands are off (without the finalised trip's notice).
    struct Caso {
        const char* numero;
        bool abierto;
    };
    for (const Caso& c : {Caso{"1", true}, Caso{"00000003", false}, Caso{"1", true}}) {
        SCOPED_TRACE(c.numero);
        Valida("NUMERO", QLatin1String(c.numero));
        EXPECT_FALSE(v.HuboError);
        EXPECT_TRUE(v.EsViajeExistente);
        EXPECT_EQ(Barra(), c.abierto ? QStringLiteral("NUEVO=1 BORRAR=1 REPORTE=1 CANCELAR=1 GRABAR=0 CERRAR=1")
                                     : QStringLiteral("NUEVO=1 BORRAR=0 REPORTE=1 CANCELAR=1 GRABAR=0 CERRAR=1"));
        for (QPushButton* b : {v.CmTodos, v.CmdBorrar, v.cmdFinalizar, v.CmdBuscar, v.CmdMover, v.CmdPendiente})
            EXPECT_EQ(b->isEnabled(), c.abierto) << b->objectName().toStdString();
        EXPECT_FALSE(v.CmdCargarCptes->isEnabled());
    }
}

TEST_F(VentanaReparto, UnNumeroLibreEmpiezaUnViajeNuevoConLaListaCian)
{
    frmReparto& v = Carga();
    Campo("Zona_Desde")->setText(QStringLiteral("NORTE"));

    Valida("NUMERO", QStringLiteral("50"));

    EXPECT_FALSE(v.HuboError);
    EXPECT_TRUE(v.EsViajeNuevo);
    EXPECT_FALSE(v.EsViajeExistente);
    EXPECT_EQ(Campo("NUMERO")->text(), QStringLiteral("00000050"));
    EXPECT_EQ(Campo("Zona_Desde")->text(), QString());
    EXPECT_TRUE(Campo("VEHICULO")->isEnabled());
    // The pool search that a free number runs leaves "REPORTE" on.
    EXPECT_EQ(Barra(), QStringLiteral("NUEVO=0 BORRAR=0 REPORTE=1 CANCELAR=1 GRABAR=1 CERRAR=0"));
    EXPECT_EQ(v.ListView1->BackColor(), kColorCian);
    EXPECT_TRUE(v.ListView1->CheckBoxes());
    EXPECT_EQ(v.SSTab1->tabText(0), QStringLiteral("Comprobantes Pendientes"));
    EXPECT_TRUE(v.CmdCargarCptes->isEnabled());
}

TEST_F(VentanaReparto, LaClaveDelViajeSeArmaConSucursalNumeroYLetra)
{
    base_->ejecuta(QStringLiteral("INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, FECHA_FINALIZACION) "
                                  "VALUES ('VJ', '000100000012X', GETDATE())"));
    frmReparto& v = Carga();
    Campo("SUCURSAL")->setText(QStringLiteral("1"));
    Campo("LETRA")->setText(QStringLiteral("X"));
    mensajes.responde(vb::vbOK);  // the finalised trip found under 000100000012X

    Valida("NUMERO", QStringLiteral("12"));

    EXPECT_TRUE(v.EsViajeExistente);
    EXPECT_EQ(Campo("NUMERO")->text(), QStringLiteral("00000012"));

    // A key typed with an apostrophe is looked up as text and is free; no
    // book issues that letter, so no new trip starts on it.
    Campo("LETRA")->setText(QStringLiteral("'"));
    mensajes.responde(vb::vbOK);
    Valida("NUMERO", QStringLiteral("7"));
    EXPECT_TRUE(v.HuboError);
    EXPECT_FALSE(v.EsViajeNuevo);
    EXPECT_EQ(mensajes.mensajes().last().texto,
              QStringLiteral(" La letra Informada no es Valida, la misma debe ser A,B,C,E,R,X,M"));
    EXPECT_EQ(gDB->gCnn.Errors().Count(), 0);
}

TEST_F(VentanaReparto, LaSucursalSeEscribeEnCuatroDigitosYTraeElNumeroDelTalonario)
{
    frmReparto& v = Carga();
    Campo("NUMERO")->setText(QString());

    Valida("SUCURSAL", QStringLiteral("1"));
    EXPECT_FALSE(v.HuboError);
    EXPECT_EQ(Campo("SUCURSAL")->text(), QStringLiteral("0001"));
    EXPECT_EQ(Campo("NUMERO")->text(), QStringLiteral("00000004"));

    mensajes.responde(vb::vbOK);
    Valida("SUCURSAL", QStringLiteral("7"));
    EXPECT_TRUE(v.HuboError);
    EXPECT_EQ(Campo("SUCURSAL")->text(), QStringLiteral("0007"));
    EXPECT_EQ(mensajes.textos(),
              QStringList{QStringLiteral("El punto de venta informado no corresponde con la configuración "
                                         "del comprobante ingresado.\r\nVerifique las Tablas de Comprobantes")});
}

TEST_F(VentanaReparto, ConPedidosUnChoferEnUnViajeAbiertoSeAvisaYSeAcepta)
{
    Configura(QStringLiteral("TransporteCombustibles"), QStringLiteral("SI"));
    frmReparto& v = Carga();
    v.Form_KeyDown(114, 0);  // F3
    ASSERT_EQ(Campo("NUMERO")->text(), QStringLiteral("00000004"));
    mensajes.responde(vb::vbOK);

    Valida("CHOFER", QStringLiteral("1"));

    EXPECT_FALSE(v.HuboError);
    EXPECT_EQ(Campo("NOMBRE_CHOFER")->text(), QStringLiteral("GOMEZ"));
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes()[0].texto,
              QStringLiteral("El chofer informado se encuentra en el reparto Nro 000100000001X que no se encuentra "
                             "finalizado!!!"));
    EXPECT_EQ(mensajes.mensajes()[0].titulo, QStringLiteral("Aviso al Usuario"));

    // A driver whose only trip is finalised, or annulled (it can never be
    // finalised), or the trip itself, gives no warning.
    Valida("CHOFER", QStringLiteral("2"));
    Valida("CHOFER", QStringLiteral("3"));
    EXPECT_EQ(Campo("NOMBRE_CHOFER")->text(), QStringLiteral("SOSA"));
    Campo("NUMERO")->setText(QStringLiteral("1"));
    Valida("CHOFER", QStringLiteral("1"));
    EXPECT_EQ(mensajes.mensajes().size(), 1);
}

TEST_F(VentanaReparto, SinPedidosUnChoferEnUnViajeAbiertoNoSeAvisa)
{
    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    Valida("CHOFER", QStringLiteral("1"));
    EXPECT_FALSE(v.HuboError);
    EXPECT_EQ(Campo("NOMBRE_CHOFER")->text(), QStringLiteral("GOMEZ"));
}

TEST_F(VentanaReparto, EnterTecleadoEnElNumeroLoValida)
{
    frmReparto& v = Carga();
    v.show();
    QApplication::setActiveWindow(&v);
    QLineEdit* numero = Campo("NUMERO");
    numero->setFocus();
    numero->setText(QStringLiteral("50"));
    QTest::keyClick(numero, Qt::Key_Return);
    EXPECT_EQ(numero->text(), QStringLiteral("00000050"));
    EXPECT_TRUE(Campo("VEHICULO")->isEnabled());
}
