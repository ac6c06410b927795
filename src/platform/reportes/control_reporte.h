#pragma once
// The report control a window hosts (CrystalReport1): set up by member
// number, then run to the screen by the same engine as DLL_Print.
//
//   control.Establece(ControlReporte::kConexion, conexion);
//   control.Establece(ControlReporte::kArchivo, ruta);
//   control.Establece(ControlReporte::kSeleccion, "{T.C} = 'X'");
//   control.Establece(ControlReporte::kFormulas, "Titulo = 'Ventas'", 0);
//   control.Establece(ControlReporte::kSubreporte, "detalle");   // later settings: the sub-report
//   control.Establece(ControlReporte::kSeleccion, "{D.TC} = 'FC'");
//   control.Establece(ControlReporte::kSubreporte, "");          // back to the main report
//   control.Ejecuta();
//
// An unknown member number raises 438.

#include "platform/vb/variant.h"

#include <QMap>
#include <QString>
#include <QStringList>

class ControlReporte {
public:
    static constexpr int kArchivo = 3;         // report file
    static constexpr int kSeleccion = 13;      // selection of the report being set up
    static constexpr int kPreparacion17 = 17;  // fixed settings, kept for the callers
    static constexpr int kConexion = 20;       // connection of the report being set up
    static constexpr int kFormulas = 29;       // formula texts, index 0 to 4
    static constexpr int kOrden = 30;          // sort entries, index 0 to n
    static constexpr int kPreparacion67 = 67;
    static constexpr int kOrigenDatos = 94;    // logon: data source
    static constexpr int kUsuario = 95;        // logon: user
    static constexpr int kClave = 96;          // logon: password
    static constexpr int kSubreporte = 108;    // the sub-report later settings apply to ("" the main one)
    static constexpr int kPreparacion124 = 124;
    static constexpr int kEjecutar = 112;      // runs the report

    virtual ~ControlReporte() = default;
    // Sets one member; a recording double may override it.
    virtual void Establece(int miembro, const vb::Variant& valor, int indice = 0);
    // Runs the report (member 112) to the screen.
    void Ejecuta();

private:
    struct Logon {
        QString conexion, origen, usuario, clave;
        QString texto() const;
    };
    QString archivo_;
    QString subreporteActual_;
    QString seleccion_;
    Logon logon_;
    QMap<int, QString> formulas_;
    QMap<int, QString> orden_;
    QMap<QString, QString> seleccionSubreportes_;  // sub-report name -> selection
    QMap<QString, Logon> logonSubreportes_;
    QMap<int, vb::Variant> fijos_;
};
