// Trip printing: the trip's reports through gPrint (screen, printer, or a
// spreadsheet file in the program folder's "VIAJES"), and the launcher of a
// report file through the window's report control.

#include "trips/frm_reparto.h"

#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "data/fechas_base.h"
#include "platform/errors/rutina.h"
#include "platform/files/archivos.h"
#include "platform/reportes/dll_print.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/fechas.h"
#include "platform/vb/format.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/vexanor.h"
#include "startup/configuracion.h"
#include "trips/clave_viaje.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <optional>

namespace {

QString CampoTexto(const frmReparto& ventana, const char* dataField)
{
    return ventana.CampoPorDataField(QLatin1String(dataField))->text();
}

} // namespace

QString frmReparto::ClaveViaje() const
{
    QString mensaje;
    if (const auto clave = clave_viaje::Lee(CampoTexto(*this, "sucursal"), CampoTexto(*this, "numero"),
                                            CampoTexto(*this, "letra"), mensaje))
        return clave->Texto();
    // Boxes that name no trip: their texts as they stand, which no stored
    // trip has.
    return vb::Right(QStringLiteral("0000") + CampoTexto(*this, "sucursal"), 4)
           + vb::Right(QStringLiteral("00000000") + CampoTexto(*this, "numero"), 8) + CampoTexto(*this, "letra");
}

void frmReparto::ImprimirViaje(const QString& Tipo, int Destino, bool Excluir)
{
    const QString carpeta = archivos::RutaLocal(gFunciones->AgregaBarra(archivos::CarpetaPrograma()) + QStringLiteral("VIAJES"));
    if (!QFileInfo(carpeta).isDir() && !QDir().mkpath(carpeta))
        vb::Raise(75, QStringLiteral("No se pudo crear la carpeta ") + carpeta, QStringLiteral("ImprimirViaje"));

    DLL_Print& print = *gPrint;
    print.ElegirImpresora = false;
    print.Destino = Destino;

    const QString clave = ClaveViaje();
    if (Destino == print.DestinoImpresora()) {
        clsDialogos dialogo;
        dialogo.MostrarImpresora();
        if (!dialogo.Aceptado) {
            // A cancelled print dialog previews the report instead.
            print.Destino = print.DestinoPantalla();
        } else {
            print.Destino = print.DestinoImpresora();
            print.Copias = dialogo.Copias;
            // The rest of the operator's choice too: a PDF file in place of
            // the printer, the pages, the sides, the colour.
            print.Eleccion = dialogo.Eleccion;
        }
    } else if (Destino == print.DestinoArchivo()) {
        print.Destino = print.DestinoArchivo();
        // Named for what it holds (an Excel 2007 workbook): a reader refuses,
        // or warns about, a workbook under the old format's ".xls".
        const QString archivo = carpeta + u'/' + Tipo + u'_' + clave + QStringLiteral(".xlsx");
        print.PropiedadReporte(QStringLiteral("PrintFileName"), vb::Variant(archivo));
        print.PropiedadReporte(QStringLiteral("PrintFileType"), vb::Variant(QStringLiteral("25")));
    }

    const QStringList orden{QString()};
    QStringList formulas(5);
    QString aux;
    const QString empresa = QStringLiteral("NombreEmpresa = '") + Cfg(QStringLiteral("NOMBRE"), aux) + u'\'';
    const QString direccion = QStringLiteral("Direccion = '") + Cfg(QStringLiteral("CALLE"), aux) + u' '
                              + Cfg(QStringLiteral("NUMERO"), aux) + u' ' + Cfg(QStringLiteral("PISO"), aux) + u'\'';
    const QString localidad = QStringLiteral("Localidad = '") + Cfg(QStringLiteral("LOCALIDAD"), aux) + u'\'';
    const QString telefono = QStringLiteral("Telefono = '") + Cfg(QStringLiteral("Telefono"), aux) + u'\'';

    QString seleccion;
    if (Tipo.compare(QLatin1String("CtaCTe"), Qt::CaseInsensitive) == 0) {
        NombreReporteViaje = QStringLiteral("V_MV_VIAJE_MODCTACTE");
        seleccion = QStringLiteral("{VT_VIAJESCTA.NRO_VIAJE} = '") + gFunciones->TextoSQL(clave) + u'\'';
        if (Excluir) {
            // The trip's day as the save reads it, so the statement leaves out
            // the day the trip and its documents were stored with.
            const std::optional<double> dia = LeeFechaAlmacenable(CampoTexto(*this, "Fecha"));
            if (!dia)
                vb::Raise(vb::errores::TiposNoCoinciden);
            const QString fecha = vb::Format(vb::Variant::Fecha(std::trunc(*dia)), QStringLiteral("Short Date"));
            seleccion = QStringLiteral(" {VE_CPTES_SALDOS_TODOS_MONEDA.FECHA}<> cdate('") + fecha
                        + QStringLiteral("') AND  ") + seleccion;
        }
    } else {
        seleccion = QStringLiteral("{mv_viajes.Idcomprobante} =") + gDB->SQLValue(vb::Variant(clave)).toString();
        formulas[0] = QStringLiteral("parametros= '") + Tipo + u' ' + LblAnulado->text() + u'\'';
    }

    print.CargaFormulas(formulas, 5);
    print.Reporte(NombreReporteViaje, orden, seleccion, gConexionReportes, vb::Variant(empresa),
                  vb::Variant(direccion), vb::Variant(localidad), vb::Variant(telefono), std::nullopt, QString(),
                  QString(), QString());

    // The desktop shows the folder of the export (there is no portable way
    // to have the file browser select the file itself).
    if (print.Destino == print.DestinoArchivo())
        gSistema->EjecutaArchivo(0, QStringLiteral("open"), carpeta);
}

void frmReparto::CmdCtaCTe_Click()
{
    Evento("CmdCtaCTe_Click", [this] { ImprimirViaje(QStringLiteral("CtaCTe"), 0, false); });
}

void frmReparto::Reporte(const QString& NombreRep, const QStringList& Orden, const QString& Formula,
                         const QString& gConnString, const std::optional<vb::Variant>& TituloParametro,
                         const std::optional<vb::Variant>& TituloParametro1,
                         const std::optional<vb::Variant>& TituloParametro2,
                         const std::optional<vb::Variant>& TituloParametro3,
                         const std::optional<vb::Variant>& TituloParametro4, const QString& SR1, const QString& SR2,
                         const QString& SR3, const QString& SR4)
{
    errores::Rutina r([](const vb::ErrorVB& e) {
        return vb::MsgBox(QStringLiteral("Ha ocurrido el siguiente error: ") + QString::number(e.Number) + u' '
                              + e.Description + QStringLiteral(" ContErr% = 0"),
                          vb::vbAbortRetryIgnore + vb::vbCritical, QStringLiteral("Aviso al operador"));
    });
    ControlReporte& control = *CrystalReport1;

    QString ruta;
    bool sinCarpeta = false;
    r.paso([&] {
        ruta = gPrint->pPathSistema;
        sinCarpeta = ruta.trimmed().isEmpty();
    });
    if (sinCarpeta) {
        vb::MsgBox(QStringLiteral("Se debe informar la Variable pPathSistema$ del Control DLL_Print"),
                   vb::vbOKOnly + vb::vbCritical, QStringLiteral("Aviso al operador"));
        return;
    }
    r.paso([&] {
        if (!ruta.endsWith(u'\\') && !ruta.endsWith(u'/'))
            ruta += u'\\';
    });

    // The connection text "DSN=...; UID=...; PWD=..." cut into its parts by
    // position; each member takes its part in a step of its own.
    const auto en = [&](const char* buscado) {
        return vb::InStr(1, gConnString, QLatin1String(buscado), vb::vbTextCompare);
    };
    const auto logon = [&] {
        r.paso([&] { control.Establece(ControlReporte::kConexion, vb::Variant(gConnString)); });
        r.paso([&] { control.Establece(ControlReporte::kOrigenDatos, vb::Variant(vb::Mid(gConnString, 5, en(";") - 5))); });
        r.paso([&] {
            control.Establece(ControlReporte::kUsuario,
                              vb::Variant(vb::Mid(gConnString, en("; uid=") + 6, en("pwd") - en("uid") - 6)));
        });
        r.paso([&] { control.Establece(ControlReporte::kClave, vb::Variant(vb::Mid(gConnString, en("; pwd=") + 6))); });
    };

    if (!gConnString.trimmed().isEmpty())
        logon();
    r.paso([&] {
        const bool conRuta = NombreRep.contains(u'\\') || NombreRep.contains(u'/');
        control.Establece(ControlReporte::kArchivo, vb::Variant(conRuta ? NombreRep
                                                                  : archivos::RutaLocal(ruta + NombreRep + QStringLiteral(".rpt"))));
    });
    r.paso([&] { control.Establece(ControlReporte::kSeleccion, vb::Variant(Formula)); });
    const std::optional<vb::Variant>* titulos[] = {&TituloParametro, &TituloParametro1, &TituloParametro2,
                                                   &TituloParametro3, &TituloParametro4};
    for (int k = 0; k < 5; ++k)
        if (titulos[k]->has_value())
            r.paso([&] { control.Establece(ControlReporte::kFormulas, vb::Variant((*titulos[k])->toString()), k); });
    // An empty sort list sets no sort field.
    for (int i = 0; i < Orden.size(); ++i)
        r.paso([&] { control.Establece(ControlReporte::kOrden, vb::Variant(Orden[i]), i); });

    for (const QString* sr : {&SR1, &SR2, &SR3}) {
        if (sr->trimmed().isEmpty())
            continue;
        r.paso([&] { control.Establece(ControlReporte::kSubreporte, vb::Variant(*sr)); });
        logon();
    }
    if (!SR4.trimmed().isEmpty()) {
        const long barra = vb::InStr(1, SR4, QStringLiteral("|"), vb::vbTextCompare);
        if (barra > 0) {
            r.paso([&] { control.Establece(ControlReporte::kSubreporte, vb::Variant(vb::Left(SR4, barra - 1))); });
            r.paso([&] { control.Establece(ControlReporte::kSeleccion, vb::Variant(vb::Mid(SR4, barra + 1))); });
        } else {
            r.paso([&] { control.Establece(ControlReporte::kSubreporte, vb::Variant(SR4)); });
        }
        logon();
    }

    r.paso([&] { control.Establece(ControlReporte::kSubreporte, vb::Variant(QString())); });
    r.paso([&] { control.Establece(ControlReporte::kPreparacion124, vb::Variant(true)); });
    r.paso([&] { control.Establece(ControlReporte::kPreparacion67, vb::Variant(2)); });
    r.paso([&] { control.Establece(ControlReporte::kPreparacion17, vb::Variant(1)); });
    r.paso([&] { control.Establece(ControlReporte::kEjecutar, vb::Variant()); });
}
