#pragma once
// The trip window with its lookups answered as an operator answers them:
// the search typed into the box over column `columnaBusqueda_` (and, with
// `conF5_`, searched in the database with F5) and the row found taken with
// Enter; `elegido_` is what the lookup returned.

#include "prueba_ventana.h"

#include "lookup/lib_clscons3.h"
#include "lookup/lib_frmcons3.h"
#include "lookup/modelo_consulta.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

class PruebaConsultaTecleada : public PruebaGrabacion {
protected:
    void SetUp() override
    {
        PruebaGrabacion::SetUp();
        gConsulta.Libera();
        gLib_FrmCons3.Libera();
        anterior_ = Lib_ClsCons3::EstablecePresentacion([this](Lib_FrmCons3& w) { Elige(w); });
    }
    void TearDown() override
    {
        Lib_ClsCons3::EstablecePresentacion(anterior_);
        gLib_FrmCons3.Libera();
        gConsulta.Libera();
        PruebaGrabacion::TearDown();
    }

    int columnaBusqueda_ = 0;
    QString busqueda_;
    bool conF5_ = false;
    // The rows the list held after F5.
    long filasTrasF5_ = -1;
    QString elegido_;

private:
    void Elige(Lib_FrmCons3& w)
    {
        w.Carga();
        w.show();
        QLineEdit* busqueda = w.CmbSearch.at(columnaBusqueda_)->lineEdit();
        QTest::keyClicks(busqueda, busqueda_);
        if (conF5_) {
            QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
            QCoreApplication::sendEvent(w.CmbSearch.at(columnaBusqueda_), &f5);
            filasTrasF5_ = w.Lista->Cantidad();
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(w.CmbSearch.at(columnaBusqueda_), &enter);
        elegido_ = w.ValorDevuelto.toString();
    }

    Lib_ClsCons3::Presentacion anterior_;
};
