// Trip printing of the load guide: what ImprimirViaje hands the report
// component for each report and destination, and what the toolbar's
// "REPORTE" runs after the print-options window.

#include "prueba_impresion_viaje.h"

#include <functional>

using namespace impresion_viaje;

// An empty type prints the guide. The test pins down the whole set of values handed over,
// including the entries left empty, so a change in their number or order shows up here.
TEST_F(ImpresionViaje, LaGuiaEnPantallaLlevaSeleccionTitulosYParametros)
{
    frmReparto& v = Viaje();
    v.NombreReporteViaje = QStringLiteral("V_MV_Viaje");
    v.ImprimirViaje(QString(), print_->DestinoPantalla(), false);

    const auto& c = UnicaCorrida();
    EXPECT_EQ(c.nombre, QStringLiteral("V_MV_Viaje"));
    EXPECT_EQ(c.orden, QStringList{QString()});
    // Branch 1 padded to four digits, number 1 padded to eight and the letter X make 0001 +
    // 00000001 + X.
    EXPECT_EQ(c.seleccion, QStringLiteral("{mv_viajes.Idcomprobante} ='000100000001X'"));
    EXPECT_EQ(c.conexion, kConexion);
    EXPECT_EQ(c.titulos, (QStringList{QStringLiteral("NombreEmpresa = 'DISTRIBUIDORA DEL SUR S.A.'"),
                                      QStringLiteral("Direccion = 'AV. SAN MARTIN 1450 '"),
                                      QStringLiteral("Localidad = 'BAHIA BLANCA'"),
                                      QStringLiteral("Telefono = '(0291) 455-1200'"), QStringLiteral("-")}));
    EXPECT_EQ(c.subreportes, (QStringList{QString(), QString(), QString(), QString()}));
    EXPECT_EQ(c.destino, DLL_Print::kPantalla);
    EXPECT_FALSE(c.elegirImpresora);
    // The parameter text is the type, a blank and the cancelled label. With both texts empty the
    // blank alone remains.
    EXPECT_EQ(c.formulas, (QStringList{QStringLiteral("parametros= ' '"), QString(), QString(), QString(), QString()}));
    EXPECT_EQ(c.cantidadFormulas, 5);
    EXPECT_TRUE(print_->propiedades.isEmpty());
    // Printing to the screen still creates the trips folder, as the next check shows, but must not
    // open it.
    EXPECT_TRUE(abiertos_.isEmpty());
    EXPECT_TRUE(QFileInfo(Carpeta()).isDir());
}

TEST_F(ImpresionViaje, LaClaveDelViajeSaleDeSucursalNumeroYLetra)
{
    struct Caso {
        const char* nombre;
        QString sucursal, numero, letra, clave;
    };
    // Short values are filled with zeros on the left and long ones keep their rightmost digits:
    // 12345 gives 2345 and 123456789 gives 23456789, hence 234523456789X.
    const Caso casos[] = {
        {"cortos", QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("X"), QStringLiteral("000100000012X")},
        {"largos: los ultimos 4 y 8", QStringLiteral("12345"), QStringLiteral("123456789"), QStringLiteral("X"),
         QStringLiteral("234523456789X")},
        {"llenos", QStringLiteral("0002"), QStringLiteral("00000045"), QStringLiteral("B"), QStringLiteral("000200000045B")},
        // The letter read as the save reads it: the key printed is the one stored.
        {"letra minuscula, la del talonario", QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("x"),
         QStringLiteral("000100000001X")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        frmReparto& v = Carga();
        // Texts longer than the fields take when typed.
        for (const char* dataField : {"sucursal", "numero", "letra"})
            Campo(dataField)->setMaxLength(20);
        // The texts are set without validating the fields, so ClaveViaje has to do the padding,
        // cutting and upper-casing itself.
        Campo("sucursal")->setText(caso.sucursal);
        Campo("numero")->setText(caso.numero);
        Campo("letra")->setText(caso.letra);
        EXPECT_EQ(v.ClaveViaje(), caso.clave);
    }
}

TEST_F(ImpresionViaje, ParametrosYEmpresaSeEscribenComoEstan)
{
    // The doubled quote is SQL escaping, so the stored name is L'ESQUINA. It reaches the title
    // with its single quote as it is, not doubled again for the formula.
    base_->ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'L''ESQUINA' WHERE CLAVE = 'NOMBRE'"));
    frmReparto& v = Viaje();
    // A cancelled trip is marked through this label, whose text follows the type: 'Consolidado
    // ANULADO'.
    v.LblAnulado->setText(QStringLiteral("ANULADO"));
    v.NombreReporteViaje = QStringLiteral("V_MV_Viaje_consolidado");
    v.ImprimirViaje(QStringLiteral("Consolidado"), print_->DestinoPantalla(), false);

    const auto& c = UnicaCorrida();
    EXPECT_EQ(c.nombre, QStringLiteral("V_MV_Viaje_consolidado"));
    EXPECT_EQ(c.titulos.first(), QStringLiteral("NombreEmpresa = 'L'ESQUINA'"));
    EXPECT_EQ(c.formulas.first(), QStringLiteral("parametros= 'Consolidado ANULADO'"));
}

TEST_F(ImpresionViaje, ElConsolidadoAArchivoVaALaCarpetaViajesQueSeAbre)
{
    // The folder must be missing at the start, or finding it after the print would not prove that
    // ImprimirViaje creates it.
    ASSERT_FALSE(QFileInfo::exists(Carpeta()));
    frmReparto& v = Viaje();
    v.NombreReporteViaje = QStringLiteral("V_MV_Viaje_consolidado");
    v.ImprimirViaje(QStringLiteral("Consolidado"), print_->DestinoArchivo(), false);

    const auto& c = UnicaCorrida();
    EXPECT_EQ(c.destino, DLL_Print::kArchivo);
    // The file name is the type, an underscore, the trip key and .xlsx. Both properties are
    // compared as a list, so their order counts too.
    EXPECT_EQ(print_->propiedades,
              (QStringList{QStringLiteral("PrintFileName=") + Carpeta() + QStringLiteral("/Consolidado_000100000001X.xlsx"),
                           QStringLiteral("PrintFileType=25")}));
    EXPECT_TRUE(QFileInfo(Carpeta()).isDir());
    EXPECT_EQ(abiertos_, QStringList{QFileInfo(Carpeta()).absoluteFilePath()});

    // The guide's file has no kind before its key.
    v.NombreReporteViaje = QStringLiteral("V_MV_Viaje");
    // The same window prints again, now with an empty type, so the name begins with the
    // underscore. The property is read by name because the list still holds the values of the
    // first run.
    v.ImprimirViaje(QString(), print_->DestinoArchivo(), false);
    EXPECT_EQ(print_->PropiedadReporte(QStringLiteral("PrintFileName")).toString(),
              Carpeta() + QStringLiteral("/_000100000001X.xlsx"));
}

TEST_F(ImpresionViaje, LaCuentaCorrienteALaImpresora)
{
    struct Caso {
        const char* nombre;
        std::optional<ui::DialogoImpresora> dialogo;
        int destino, copias;
    };
    // "Print to file" with pages, sides and colour: the whole choice goes on.
    ui::DialogoImpresora aArchivo;
    aArchivo.archivo = QStringLiteral("/tmp/cuenta.pdf");
    aArchivo.copias = 2;
    aArchivo.desde = 1;
    aArchivo.hasta = 2;
    aArchivo.caras = ui::DialogoImpresora::Caras::LadoLargo;
    aArchivo.color = false;
    // Cancelling the dialog does not cancel the print: it falls back to a preview with one copy.
    // Accepting it keeps the printer destination, even when the user chose a file in the dialog,
    // because that file travels inside the choice.
    const Caso casos[] = {
        {"dialogo cancelado: vista previa", std::nullopt, DLL_Print::kPantalla, 1},
        {"dialogo aceptado: sus copias", ui::DialogoImpresora{QStringLiteral("LASER2"), 3}, DLL_Print::kImpresora, 3},
        {"dialogo aceptado a un archivo: toda la eleccion", aArchivo, DLL_Print::kImpresora, 2},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        print_->corridas.clear();
        frmReparto& v = Viaje();
        v.NombreReporteViaje = QStringLiteral("CtaCTe");
        // The answer must be in place before ImprimirViaje runs, since the printer dialog is asked
        // for within that call.
        mensajes_.respondeImpresora(caso.dialogo);
        v.ImprimirViaje(QStringLiteral("CtaCTe"), print_->DestinoImpresora(), false);

        const auto& c = UnicaCorrida();
        EXPECT_EQ(c.destino, caso.destino);
        EXPECT_EQ(c.copias, caso.copias);
        EXPECT_EQ(c.nombre, QStringLiteral("V_MV_VIAJE_MODCTACTE"));
        // ImprimirViaje also replaces the window's report name, CtaCTe, with the real one. That is
        // why the loop sets CtaCTe again for the next case.
        EXPECT_EQ(v.NombreReporteViaje, QStringLiteral("V_MV_VIAJE_MODCTACTE"));
        EXPECT_EQ(c.seleccion, QStringLiteral("{VT_VIAJESCTA.NRO_VIAJE} = '000100000001X'"));
        // Five empty strings: unlike the guide, the statement sends no parameter text.
        EXPECT_EQ(c.formulas, QStringList(5));
        EXPECT_EQ(c.titulos.size(), 5);
        // Fatal on purpose, because the checks below read through the recorded choice and it must
        // exist whenever the dialog was accepted.
        ASSERT_EQ(c.eleccion.has_value(), caso.dialogo.has_value());
        if (caso.dialogo) {
            EXPECT_EQ(c.eleccion->archivo, caso.dialogo->archivo);
            EXPECT_EQ(c.eleccion->impresora, caso.dialogo->impresora);
            EXPECT_EQ(c.eleccion->desde, caso.dialogo->desde);
            EXPECT_EQ(c.eleccion->hasta, caso.dialogo->hasta);
            EXPECT_EQ(c.eleccion->caras, caso.dialogo->caras);
            EXPECT_EQ(c.eleccion->color, caso.dialogo->color);
        }
        // The component is shared by all the cases. Without this reset the 3 copies and the
        // printer choice of one case would still be set when the next one starts.
        print_->Copias = 1;
        print_->Eleccion.reset();
    }
    // One dialog per case, the cancelled one included; the fallback to the preview must not ask
    // again.
    EXPECT_EQ(mensajes_.dialogos().size(), 3);
}

TEST_F(ImpresionViaje, LaCuentaCorrientePuedeDejarFueraLaFechaDelViaje)
{
    struct Caso {
        const char* nombre;
        QString tipo, fecha;
        bool excluir;
        QString seleccion;
    };
    // The excluded day goes in front of the trip condition, and the texts are compared blank by
    // blank. The date is always written with four year digits, so 05/01/27 becomes 05/01/2027.
    const Caso casos[] = {
        {"sin excluir", QStringLiteral("CtaCTe"), QStringLiteral("14/12/2026"), false,
         QStringLiteral("{VT_VIAJESCTA.NRO_VIAJE} = '000100000001X'")},
        {"excluyendo", QStringLiteral("CtaCTe"), QStringLiteral("14/12/2026"), true,
         QStringLiteral(" {VE_CPTES_SALDOS_TODOS_MONEDA.FECHA}<> cdate('14/12/2026') AND  "
                        "{VT_VIAJESCTA.NRO_VIAJE} = '000100000001X'")},
        {"fecha de dos cifras y tipo en minusculas", QStringLiteral("ctacte"), QStringLiteral("05/01/27"), true,
         QStringLiteral(" {VE_CPTES_SALDOS_TODOS_MONEDA.FECHA}<> cdate('05/01/2027') AND  "
                        "{VT_VIAJESCTA.NRO_VIAJE} = '000100000001X'")},
        // Two digits name the year the trip was stored with: 00-49 this
        // century, 50-99 the last.
        {"dos cifras del 2030", QStringLiteral("CtaCTe"), QStringLiteral("15/03/30"), true,
         QStringLiteral(" {VE_CPTES_SALDOS_TODOS_MONEDA.FECHA}<> cdate('15/03/2030') AND  "
                        "{VT_VIAJESCTA.NRO_VIAJE} = '000100000001X'")},
        {"dos cifras del 2049", QStringLiteral("CtaCTe"), QStringLiteral("31/12/49"), true,
         QStringLiteral(" {VE_CPTES_SALDOS_TODOS_MONEDA.FECHA}<> cdate('31/12/2049') AND  "
                        "{VT_VIAJESCTA.NRO_VIAJE} = '000100000001X'")},
        {"dos cifras del 1950", QStringLiteral("CtaCTe"), QStringLiteral("01/01/50"), true,
         QStringLiteral(" {VE_CPTES_SALDOS_TODOS_MONEDA.FECHA}<> cdate('01/01/1950') AND  "
                        "{VT_VIAJESCTA.NRO_VIAJE} = '000100000001X'")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        print_->corridas.clear();
        frmReparto& v = Viaje();
        Campo("Fecha")->setText(caso.fecha);
        // NombreReporteViaje is not set here: the type alone selects the statement report, in
        // upper or lower case.
        v.ImprimirViaje(caso.tipo, print_->DestinoPantalla(), caso.excluir);
        const auto& c = UnicaCorrida();
        EXPECT_EQ(c.nombre, QStringLiteral("V_MV_VIAJE_MODCTACTE"));
        EXPECT_EQ(c.seleccion, caso.seleccion);
    }
}

// A stored trip's date, shown in its field, reads back as the day it was
// stored with: two digits where they name it, four where two would name
// another century (a trip typed with "15/03/2051"); the statement leaves out
// that day.
TEST_F(ImpresionViaje, LaFechaDeUnViajeGuardadoSeMuestraComoElDiaQueGuardaLaBase)
{
    struct Caso {
        const char* guardada;  // as the database stores it
        const char* mostrada;  // as the field shows it
        const char* excluida;  // the day the statement leaves out
    };
    // The dates sit on both edges of the two-digit range. 31/12/49 and 01/01/50 are the last and
    // first days that two digits can name, for 2049 and 1950, while 01/01/2050 and 31/12/1949 lie
    // just outside and need four.
    const Caso casos[] = {
        {"20300315", "15/03/30", "15/03/2030"}, {"20491231", "31/12/49", "31/12/2049"},
        {"19500101", "01/01/50", "01/01/1950"}, {"19991231", "31/12/99", "31/12/1999"},
        {"20500101", "01/01/2050", "01/01/2050"}, {"20510315", "15/03/2051", "15/03/2051"},
        {"19491231", "31/12/1949", "31/12/1949"}, {"18991231", "31/12/1899", "31/12/1899"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.guardada);
        // The row is changed before the window loads the trip, so the field shows the date of this
        // case.
        base_->ejecuta(QStringLiteral("UPDATE MV_VIAJES SET fecha = '%1' WHERE IDCOMPROBANTE = '000100000001X'")
                           .arg(QLatin1String(caso.guardada)));
        print_->corridas.clear();
        frmReparto& v = Carga();
        Valida("NUMERO", QStringLiteral("1"));
        // Stops the test if the trip did not load; the field would then show some other date and
        // the checks below would mean nothing.
        ASSERT_EQ(v.ClaveMostrada, QStringLiteral("000100000001X"));
        EXPECT_EQ(Campo("Fecha")->text(), QLatin1String(caso.mostrada));
        // Prints from the text just shown, which closes the circle: stored day, shown text,
        // excluded day. For 20510315 a two-digit text would have excluded a day in 1951.
        v.ImprimirViaje(QStringLiteral("CtaCTe"), print_->DestinoPantalla(), true);
        EXPECT_EQ(UnicaCorrida().seleccion,
                  QStringLiteral(" {VE_CPTES_SALDOS_TODOS_MONEDA.FECHA}<> cdate('%1') AND  "
                                 "{VT_VIAJESCTA.NRO_VIAJE} = '000100000001X'")
                      .arg(QLatin1String(caso.excluida)));
    }
}

TEST_F(ImpresionViaje, ElBotonOcultoDeCuentaCorrienteNoSeMuestraYPrevisualiza)
{
    frmReparto& v = Viaje();
    EXPECT_FALSE(v.CmdCtaCTe->isEnabled());
    EXPECT_TRUE(v.CmdCtaCTe->isHidden());
    // The handler is called directly because a disabled Qt button ignores click().
    v.CmdCtaCTe_Click();
    const auto& c = UnicaCorrida();
    EXPECT_EQ(c.destino, 0);
    EXPECT_EQ(c.nombre, QStringLiteral("V_MV_VIAJE_MODCTACTE"));
    EXPECT_TRUE(print_->propiedades.isEmpty());
}

TEST_F(ImpresionViaje, UnErrorDelComponenteLlegaAlLlamador)
{
    frmReparto& v = Viaje();
    // Puts the real component in place of the recording one, so that the error comes from an
    // actual attempt to print. The replaced component is kept in real, since it has to go back at
    // the end.
    auto real = gPrint.Sustituye(std::make_unique<DLL_Print>());
    gPrint->pPathSistema = kReportes;
    v.NombreReporteViaje = QStringLiteral("NO_EXISTE");
    try {
        v.ImprimirViaje(QString(), DLL_Print::kPantalla, false);
        // Not FAIL(), which would return from the test at once and skip the line that puts the
        // recording component back.
        ADD_FAILURE() << "sin error";
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.Number, 53);
    }
    gPrint.Sustituye(std::move(real));
}

// ---------------------------------------------------------------- the toolbar's "REPORTE"

// ---------------------------------------------------------------- the toolbar's "REPORTE"

namespace {

// What the print-options window is given and how it is answered.
struct Eleccion {
    QString noIncluir;   // the caption it was shown with
    // Starts as true so that a later false proves the window was really shown and read.
    bool cuentaMarcada = true;
    // Makes the choices in the window and must finish by pressing accept or cancel, as the user
    // would.
    std::function<void(FrmImpresion&)> elige;
    int veces = 0;
};

} // namespace

// Runs the toolbar's report with the print-options window answered by code. The hook stands in for
// the modal display, notes how the window was presented and then lets the test's elige act on it;
// Corridas tells what was printed as a result.
class ReporteViaje : public ImpresionViaje {
protected:
    void SetUp() override
    {
        ImpresionViaje::SetUp();
        // The hook is set on the class and not on one window, and it captures this fixture. The
        // previous one is kept so that TearDown can put it back before the fixture goes away.
        anteriorMuestra_ = frmReparto::fijaMuestraImpresion([this](FrmImpresion& f) {
            ++eleccion_.veces;
            // Caption and mark are read before elige runs, so they show the state in which the
            // window was offered and not the test's own choices.
            eleccion_.noIncluir = f.ChkNoIncluir->text();
            eleccion_.cuentaMarcada = FrmImpresion::Marcada(f.ChkTipo(2));
            if (eleccion_.elige)
                eleccion_.elige(f);
        });
    }
    void TearDown() override
    {
        frmReparto::fijaMuestraImpresion(anteriorMuestra_);
        ImpresionViaje::TearDown();
    }
    // Trip 000100000001X typed and confirmed.
    frmReparto& Mostrado()
    {
        frmReparto& v = Carga();
        // Branch and letter go in first, because validating the number looks the trip up and the
        // key needs all three parts.
        Campo("SUCURSAL")->setText(QStringLiteral("1"));
        Campo("LETRA")->setText(QStringLiteral("X"));
        Valida("NUMERO", QStringLiteral("1"));
        EXPECT_TRUE(v.EsViajeExistente);
        return v;
    }
    // One text per run, report name and destination number, in the order printed. Comparing the
    // list therefore checks the order and that nothing extra was printed.
    QStringList Corridas() const
    {
        QStringList corridas;
        for (const auto& c : print_->corridas)
            corridas << QStringLiteral("%1 %2").arg(c.nombre).arg(c.destino);
        return corridas;
    }

    Eleccion eleccion_;

private:
    frmReparto::MuestraModal anteriorMuestra_;
};

TEST_F(ReporteViaje, GuiaAExcelYConsolidadoAPantallaLaGuiaPrimero)
{
    frmReparto& v = Mostrado();
    // The destinations differ on purpose, the guide to a file and the consolidated report to the
    // screen, so a mix-up between the two option groups would show.
    eleccion_.elige = [](FrmImpresion& f) {
        f.ChkTipo(0)->setCheckState(Qt::Checked);
        f.OptDestino(2)->setChecked(true);
        f.ChkTipo(1)->setCheckState(Qt::Checked);
        f.OptDestinoCons(0)->setChecked(true);
        f.CmdAceptar->click();
    };
    v.Form_KeyDown(115, 0);  // F4

    EXPECT_EQ(eleccion_.veces, 1);
    EXPECT_EQ(eleccion_.noIncluir, QStringLiteral("No incluir comprobantes con fecha ") + Campo("Fecha")->text());
    EXPECT_FALSE(eleccion_.cuentaMarcada);
    EXPECT_EQ(Corridas(), QStringList({QStringLiteral("V_MV_Viaje %1").arg(DLL_Print::kArchivo),
                                       QStringLiteral("V_MV_Viaje_consolidado %1").arg(DLL_Print::kPantalla)}));
    // The first property comes from the guide's run, the one sent to a file, and its name has
    // nothing before the underscore because the guide is printed with an empty type.
    EXPECT_EQ(print_->propiedades.first(),
              QStringLiteral("PrintFileName=") + Carpeta() + QStringLiteral("/_000100000001X.xlsx"));
    // Both reports share this field, so after the two runs it holds the name of the last.
    EXPECT_EQ(v.NombreReporteViaje, QStringLiteral("V_MV_Viaje_consolidado"));
}

TEST_F(ReporteViaje, CadaPapelConSuNombreYSuDestino)
{
    struct Caso {
        const char* nombre;
        bool pedidos;
        std::function<void(FrmImpresion&)> elige;
        QStringList corridas;
    };
    const QString pantalla = QString::number(DLL_Print::kPantalla);
    const QString impresora = QString::number(DLL_Print::kImpresora);
    // The alternative format adds _Mod1 to the guide and to the consolidated report. With orders
    // in use the consolidated report is the NP one, even though the alternative format is ticked
    // as well. A paper ticked without a destination goes to the screen.
    const Caso casos[] = {
        {"formato alternativo", false,
         [](FrmImpresion& f) {
             f.ChkFormato->setCheckState(Qt::Checked);
             f.ChkTipo(0)->setCheckState(Qt::Checked);
             f.OptDestino(0)->setChecked(true);
             f.ChkTipo(1)->setCheckState(Qt::Checked);
         },
         {"V_MV_Viaje_Mod1 " + pantalla, "V_MV_Viaje_consolidado_Mod1 " + pantalla}},
        {"pedidos: su consolidado siempre", true,
         [](FrmImpresion& f) {
             f.ChkFormato->setCheckState(Qt::Checked);
             f.ChkTipo(1)->setCheckState(Qt::Checked);
         },
         {"V_MV_Viaje_consolidadoNP " + pantalla}},
        // Nothing chosen yet: the guide goes to the screen rather than nowhere.
        {"la guia sin eleccion va a pantalla", false, [](FrmImpresion& f) { f.ChkTipo(0)->setCheckState(Qt::Checked); },
         {"V_MV_Viaje " + pantalla}},
        {"la cuenta corriente a la impresora junto a la guia", false,
         [](FrmImpresion& f) {
             f.ChkTipo(0)->setCheckState(Qt::Checked);
             f.OptDestino(0)->setChecked(true);
             f.ChkTipo(2)->setCheckState(Qt::Checked);
             f.OptDestinoCtaCte(1)->setChecked(true);
         },
         {"V_MV_Viaje " + pantalla, "V_MV_VIAJE_MODCTACTE " + impresora}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        print_->corridas.clear();
        // Each case starts from the window's design values, not the last case's choices.
        base_->ejecuta(QStringLiteral("DELETE FROM TA_CONFIG_FORM"));
        frmReparto& v = Mostrado();
        v.UsaPedidos = c.pedidos;
        // The case is captured by reference, which holds because the window is answered within
        // this same pass of the loop.
        eleccion_.elige = [&c](FrmImpresion& f) {
            c.elige(f);
            f.CmdAceptar->click();
        };
        // The printer dialog appears just for the statement sent to the printer, so an answer is
        // prepared in that case alone.
        if (c.corridas.join(u' ').contains(QLatin1String("MODCTACTE")))
            mensajes_.respondeImpresora(ui::DialogoImpresora{QStringLiteral("LASER1"), 1});
        // The button key is given in lower case here and in upper case in the next test; both must
        // work.
        v.UtilDex1_click(QStringLiteral("reporte"));
        EXPECT_EQ(Corridas(), c.corridas);
    }
}

TEST_F(ReporteViaje, CanceladoOFueraDeLaPrimeraSolapaNoImprime)
{
    frmReparto& v = Mostrado();
    // Valid choices are made before cancelling, so an empty list of runs shows that cancel
    // discards them and not that there was nothing to print.
    eleccion_.elige = [](FrmImpresion& f) {
        f.ChkTipo(0)->setCheckState(Qt::Checked);
        f.OptDestino(0)->setChecked(true);
        f.CmdCancelar->click();
    };
    v.UtilDex1_click(QStringLiteral("REPORTE"));
    EXPECT_EQ(eleccion_.veces, 1);
    EXPECT_TRUE(print_->corridas.empty());

    // Away from the first tab the button must not even open the options window. The count staying
    // at 1 proves it, since the empty list of runs alone would look the same after another cancel.
    v.SSTab1->setCurrentIndex(2);
    v.UtilDex1_click(QStringLiteral("REPORTE"));
    EXPECT_EQ(eleccion_.veces, 1);
    EXPECT_TRUE(print_->corridas.empty());
}
