// A list lookup of few narrow columns: the window is still as wide as its
// buttons and its columns, and the buttons never overlap.

#include "entorno_consulta.h"

#include "lookup/medidas_ventana.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>

namespace {

class AnchoVentana : public PruebaConsulta {};

TEST_F(AnchoVentana, ConPocasColumnasAngostasLosBotonesQuedanEnterosYSeparados)
{
    // The trip lookup's and the zone lookup's own statements.
    for (const char* sql : {"select IDCOMPROBANTE from MV_VIAJES where anulado=0 and fecha_finalizacion is null",
                            "select zona from ma_cuentasadic group by zona"}) {
        Lib_FrmCons3& w = Carga(QString::fromLatin1(sql));
        w.Form_Resize();

        int columnas = 0;
        for (int k = 0; k < w.ListView1->header()->count(); ++k)
            columnas += w.ListView1->header()->sectionSize(k);
        EXPECT_GE(w.width(), columnas) << sql;

        QList<QPushButton*> botones;
        for (QPushButton* b : {w.CmdAceptar, w.CmdCancelar, w.CmdNueva})
            if (!b->isHidden())
                botones << b;
        ASSERT_EQ(botones.size(), 3) << sql;
        for (int i = 0; i < botones.size(); ++i) {
            const QRect r = botones[i]->geometry();
            EXPECT_GE(r.left(), 0) << sql;
            EXPECT_LE(r.right(), w.Frame1->width()) << sql;
            for (int j = i + 1; j < botones.size(); ++j)
                EXPECT_FALSE(r.intersects(botones[j]->geometry()))
                    << sql << " " << botones[i]->objectName().toStdString() << "/"
                    << botones[j]->objectName().toStdString();
        }
        gLib_FrmCons3.Libera();
    }
}

} // namespace
