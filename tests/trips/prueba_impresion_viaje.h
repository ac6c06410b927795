#pragma once
// What the trip-printing tests share: a report component that records what
// it is handed, a report control that records what is set on it, the window
// on the demo database, and the demo trip's reports run to PDF.

#include "prueba_ventana.h"

#include "../platform/reportes/salida_grabada.h"
#include "data/estado_inicio.h"
#include "platform/files/archivos.h"
#include "platform/reportes/dll_print.h"
#include "platform/vb/error.h"
#include "platform/vexanor/cls_sistema.h"
#include "../platform/reportes/herramientas_prueba.h"
#include "common/frm_impresion.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>

namespace impresion_viaje {

const QString kReportes = QStringLiteral(REPARTO_SOURCE_DIR "/reportes");
inline const QString kClave = QStringLiteral("000100000001X");
inline const QString kConexion = QStringLiteral("DSN=REPARTO; UID=ADMIN; PWD=admin");

// Records what a report run is handed, and runs nothing.
class PrintGrabado : public DLL_Print {
public:
    struct Corrida {
        QString nombre;
        QStringList orden;
        QString seleccion;
        QString conexion;
        QStringList titulos;  // "-" where none was given
        QStringList subreportes;
        int destino = 0;
        int copias = 0;
        bool elegirImpresora = true;
        QStringList formulas;  // loaded before the run
        int cantidadFormulas = 0;
        std::optional<ui::DialogoImpresora> eleccion;  // the print dialog's whole answer
    };
    std::vector<Corrida> corridas;
    QStringList propiedades;  // "name=value" in the order set
    QStringList formulas;
    int cantidadFormulas = 0;

    using DLL_Print::PropiedadReporte;
    void PropiedadReporte(const QString& Nombre, const vb::Variant& Valor) override
    {
        propiedades << Nombre + u'=' + Valor.toString();
        DLL_Print::PropiedadReporte(Nombre, Valor);
    }
    void CargaFormulas(const QStringList& Formulas, int Cantidad) override
    {
        formulas = Formulas;
        cantidadFormulas = Cantidad;
    }
    void Reporte(const QString& NombreRep, const QStringList& Orden, const QString& Formula,
                 const QString& gConnString, const std::optional<vb::Variant>& T0,
                 const std::optional<vb::Variant>& T1, const std::optional<vb::Variant>& T2,
                 const std::optional<vb::Variant>& T3, const std::optional<vb::Variant>& T4, const QString& SR1,
                 const QString& SR2, const QString& SR3, const QString& SR4) override
    {
        Corrida c{NombreRep, Orden, Formula, gConnString, {}, {SR1, SR2, SR3, SR4}, Destino, Copias,
                  ElegirImpresora, formulas, cantidadFormulas, Eleccion};
        for (const auto* t : {&T0, &T1, &T2, &T3, &T4})
            c.titulos << (t->has_value() ? (*t)->toString() : QStringLiteral("-"));
        corridas.push_back(c);
    }
};

// Records every member set on the report control, "member[index]=value".
class ControlGrabado : public ControlReporte {
public:
    QStringList miembros;
    void Establece(int miembro, const vb::Variant& valor, int indice) override
    {
        if (miembro == kFormulas || miembro == kOrden)
            miembros << QStringLiteral("%1[%2]=%3").arg(miembro).arg(indice).arg(valor.toString());
        else if (miembro == kEjecutar)
            miembros << QStringLiteral("112");
        else
            miembros << QStringLiteral("%1=%2").arg(miembro).arg(valor.toString());
    }
};

inline QString TextoPdf(const QString& pdf)
{
    return EjecutaPrograma(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// The lines of a text with their runs of blanks made one.
inline QStringList Renglones(const QString& texto)
{
    QStringList r;
    for (QString l : texto.split(u'\n')) {
        l = l.simplified();
        if (!l.isEmpty())
            r << l;
    }
    return r;
}

class ImpresionViaje : public PruebaVentana {
protected:
    void SetUp() override
    {
        PruebaVentana::SetUp();
        // The program folder outlives a test: an earlier export's folder goes.
        QDir(Carpeta()).removeRecursively();
        gConexionReportes = kConexion;
        auto grabado = std::make_unique<PrintGrabado>();
        print_ = grabado.get();
        anterior_ = gPrint.Sustituye(std::move(grabado));
        abridorAnterior_ = clsSistema::fijaAbridor([this](const QUrl& url) {
            abiertos_ << url.toLocalFile();
            return true;
        });
    }
    void TearDown() override
    {
        clsSistema::fijaAbridor(abridorAnterior_);
        gPrint.Sustituye(std::move(anterior_));
        PruebaVentana::TearDown();
    }

    // The window on the demo database showing the trip's key in its header.
    frmReparto& Viaje(const QString& sucursal = QStringLiteral("1"), const QString& numero = QStringLiteral("1"),
                      const QString& letra = QStringLiteral("X"))
    {
        frmReparto& v = Carga();
        Campo("sucursal")->setText(sucursal);
        Campo("numero")->setText(numero);
        Campo("letra")->setText(letra);
        return v;
    }

    const PrintGrabado::Corrida& UnicaCorrida()
    {
        EXPECT_EQ(print_->corridas.size(), 1u);
        return print_->corridas.back();
    }

    QString Carpeta() const { return QDir(archivos::CarpetaPrograma()).filePath(QStringLiteral("VIAJES")); }

    PrintGrabado* print_ = nullptr;
    QStringList abiertos_;
    MensajesGuionados& mensajes_ = MensajesGuionados::instancia();

private:
    std::unique_ptr<DLL_Print> anterior_;
    clsSistema::Abridor abridorAnterior_;
};

// The demo trip's reports run by the real component.
class ReportesDelViaje : public ImpresionViaje {
protected:
    void SetUp() override
    {
        ImpresionViaje::SetUp();
        real_ = gPrint.Sustituye(std::make_unique<DLL_Print>());
        gPrint->pPathSistema = kReportes;
        datos_ = std::make_unique<DatosDePrueba>(base_->conexion());
        ASSERT_TRUE(salidas_.isValid());
    }
    void TearDown() override
    {
        datos_.reset();
        gPrint.Sustituye(std::move(real_));
        ImpresionViaje::TearDown();
    }

    // The report run by the real component into `ruta`, of file type `tipo`
    // ("31" PDF, "25" spreadsheet), with its formula "parametros" and the
    // company's name as titles, and its address lines too when `conDomicilio`.
    void AArchivo(const QString& reporte, const QString& seleccion, const QString& ruta, const QString& tipo,
                  const QString& parametros, bool conDomicilio)
    {
        gPrint->Destino = gPrint->DestinoArchivo();
        gPrint->PropiedadReporte(QStringLiteral("PrintFileName"), vb::Variant(ruta));
        gPrint->PropiedadReporte(QStringLiteral("PrintFileType"), vb::Variant(tipo));
        gPrint->CargaFormulas({QStringLiteral("parametros= '") + parametros + u'\''}, 5);
        const vb::Variant empresa(QStringLiteral("NombreEmpresa = 'DISTRIBUIDORA DEL SUR S.A.'"));
        if (conDomicilio)
            gPrint->Reporte(reporte, {QString()}, seleccion, kConexion, empresa,
                            vb::Variant(QStringLiteral("Direccion = 'AV. SAN MARTIN 1450 '")),
                            vb::Variant(QStringLiteral("Localidad = 'BAHIA BLANCA'")),
                            vb::Variant(QStringLiteral("Telefono = '(0291) 455-1200'")));
        else
            gPrint->Reporte(reporte, {QString()}, seleccion, kConexion, empresa);
    }

    // The report run to a PDF with the company titles, read back as text lines.
    QStringList APdf(const QString& reporte, const QString& seleccion, const QString& parametros = QStringLiteral(" "))
    {
        const QString pdf = salidas_.filePath(reporte + QStringLiteral(".pdf"));
        AArchivo(reporte, seleccion, pdf, QStringLiteral("31"), parametros, true);
        return Renglones(TextoPdf(pdf));
    }

    // The report run to a spreadsheet, its cells read back with their formats.
    std::vector<CeldaHoja> AHoja(const QString& reporte, const QString& seleccion, bool conDomicilio)
    {
        const QString hoja = salidas_.filePath(reporte + QStringLiteral(".xlsx"));
        AArchivo(reporte, seleccion, hoja, QStringLiteral("25"), QStringLiteral(" "), conDomicilio);
        return CeldasConFormato(hoja);
    }

    // The `cuantos` lines after the line `marca`; none when it is missing.
    static QStringList Despues(const QStringList& renglones, const QString& marca, qsizetype cuantos)
    {
        const qsizetype i = renglones.indexOf(marca);
        EXPECT_GE(i, 0) << marca.toStdString();
        return i < 0 ? QStringList() : renglones.mid(i + 1, cuantos);
    }

    static QStringList Con(const QStringList& renglones, const QString& parte)
    {
        return renglones.filter(parte);
    }

    QString Hoy() const { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }

    std::unique_ptr<DLL_Print> real_;
    std::unique_ptr<DatosDePrueba> datos_;
    QTemporaryDir salidas_;
};

inline const QString kSeleccionViaje = QStringLiteral("{mv_viajes.Idcomprobante} ='000100000001X'");
inline const QString kSeleccionCuenta = QStringLiteral("{VT_VIAJESCTA.NRO_VIAJE} = '000100000001X'");

} // namespace impresion_viaje
