// What the operator reads around the load guide is read whole: the print
// choice's captions (the trip's date in them included), the legend of the
// order variant inside its frame and in its colours, every text of the
// document lists, and the save's progress bar out of the way of a dialog.

#include "prueba_ventana.h"

#include "common/frm_impresion.h"
#include "support/mensajes_guionados.h"
#include "trips/lista_documentos.h"
#include "trips/ventana_vb.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTimer>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

class TextosEnteros : public PruebaVentana {
protected:
    void SetUp() override
    {
        PruebaVentana::SetUp();
        anterior_ = frmReparto::fijaMuestraImpresion([](FrmImpresion&) {});
    }
    void TearDown() override
    {
        frmReparto::fijaMuestraImpresion(anterior_);
        PruebaVentana::TearDown();
    }
    // The print choice as the operator sees it, handed to `revisa` while shown.
    void AlMostrarImpresion(std::function<void(FrmImpresion&)> revisa)
    {
        frmReparto::fijaMuestraImpresion([revisa](FrmImpresion& dialogo) {
            dialogo.show();
            QApplication::processEvents();
            revisa(dialogo);
            dialogo.hide();
        });
    }

private:
    frmReparto::MuestraModal anterior_;
};

TEST_F(TextosEnteros, LaEleccionDeImpresionMuestraCadaTextoEntero)
{
    int revisados = 0;
    AlMostrarImpresion([&](FrmImpresion& d) {
        ++revisados;
        EXPECT_TRUE(d.ChkNoIncluir->text().startsWith(QStringLiteral("No incluir comprobantes con fecha ")));
        QList<QAbstractButton*> controles;
        for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
            if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
                controles << b;
        ASSERT_GE(controles.size(), 12);
        // The band a control's caption takes: its text's height, centred.
        const auto banda = [&d](QAbstractButton* b) {
            const int alto = b->fontMetrics().height();
            return QRect(b->mapTo(&d, QPoint(0, (b->height() - alto) / 2)), QSize(b->sizeHint().width(), alto));
        };
        for (QAbstractButton* b : controles) {
            SCOPED_TRACE(b->text().toStdString());
            // The whole caption fits in the control, and the control in the
            // window.
            EXPECT_GE(b->width(), b->sizeHint().width());
            EXPECT_TRUE(d.rect().contains(QRect(b->mapTo(&d, QPoint(0, 0)), b->size())));
            // No caption runs into another of its page.
            for (QAbstractButton* otro : controles)
                if (otro != b && otro->isVisibleTo(&d) && b->isVisibleTo(&d)) {
                    EXPECT_FALSE(banda(b).intersects(banda(otro))) << otro->text().toStdString();
                }
        }
    });
    frmReparto& v = Carga();
    Valida("NUMERO", QStringLiteral("1"));
    v.UtilDex1_click(QStringLiteral("REPORTE"));
    EXPECT_EQ(revisados, 1);
}

TEST_F(TextosEnteros, LaBarraDeAvanceSeApartaMientrasUnDialogoEsperaRespuesta)
{
    frmReparto& v = Carga();
    v.show();
    v.PicMsg->show();
    bool visibleDuranteElDialogo = true;
    QDialog dialogo(&v);
    QTimer::singleShot(0, &dialogo, [&] {
        visibleDuranteElDialogo = v.PicMsg->isVisible();
        dialogo.accept();
    });
    dialogo.exec();
    EXPECT_FALSE(visibleDuranteElDialogo);
    // Free again, the window shows the bar where it was.
    EXPECT_TRUE(v.PicMsg->isVisible());
}

TEST_F(TextosEnteros, LaLeyendaDeLaVarianteDePedidosQuedaDentroDeSuMarcoYEnSusColores)
{
    Configura(QStringLiteral("TransporteCombustibles"), QStringLiteral("SI"));
    frmReparto& v = Carga();
    ASSERT_TRUE(v.FrmHelp->isVisibleTo(&v));
    // Inside the frame's border, below its caption.
    QGroupBox* marco = v.frmRepartoMarco;
    QStyleOptionGroupBox opcion;
    opcion.initFrom(marco);
    opcion.text = marco->title();
    opcion.lineWidth = 1;
    opcion.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect dentro = marco->style()->subControlRect(QStyle::CC_GroupBox, &opcion, QStyle::SC_GroupBoxContents, marco);
    EXPECT_TRUE(dentro.contains(v.FrmHelp->geometry()))
        << v.FrmHelp->geometry().top() << "-" << v.FrmHelp->geometry().bottom() << " en " << dentro.top() << "-"
        << dentro.bottom();
    QStringList colores;
    for (QLabel* l : v.FrmHelp->findChildren<QLabel*>()) {
        EXPECT_TRUE(v.FrmHelp->rect().contains(l->geometry())) << l->text().toStdString();
        if (l->text().isEmpty())
            colores << QStringLiteral("cuadro=") + QString::number(ventana_vb::Fondo(l), 16);
        else if (l->text().startsWith(QStringLiteral("Cptes")))
            colores << l->text() + QLatin1Char('=')
                           + QString::number(ventana_vb::ColorDeQt(l->palette().color(QPalette::WindowText)), 16);
    }
    colores.sort();
    EXPECT_EQ(colores, (QStringList{QStringLiteral("Cptes con Aplicaci\u00f3n=8000"),
                                    QStringLiteral("Cptes de Compras=ff0000"), QStringLiteral("Cptes sin Aplicaci\u00f3n=0"),
                                    QStringLiteral("cuadro=ffff00")}));
}

// Every text of a list is shown whole, whatever its column's designed width;
// a stored trip's partial-delivery mark in the amount column too.
TEST_F(TextosEnteros, LasListasMuestranCadaTextoEntero)
{
    // A partial delivery of another invoice on the finalised trip.
    base_->ejecuta(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, "
                                  "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, "
                                  "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) VALUES ('A001', 'VJ', '0001', '00000002', "
                                  "'X', 'FC', '0001', '00000101', 'A', 0, '000100000002X', '000100000101A', '3')"));
    MensajesGuionados::instancia().esperaMensajes(1);  // the trip is finalised
    frmReparto& v = Carga();
    Valida("NUMERO", QStringLiteral("2"));
    ListaDocumentos* lista = v.ListView1;
    ASSERT_GE(lista->ListItems().Count(), 3);
    const QFontMetrics medida(lista->font());
    QAbstractItemModel* modelo = lista->model();
    bool parcial = false;
    for (int fila = 0; fila < modelo->rowCount(); ++fila)
        for (int columna = 1; columna < modelo->columnCount(); ++columna) {
            if (lista->isColumnHidden(columna))
                continue;
            const QString texto = modelo->index(fila, columna).data().toString();
            parcial = parcial || texto.contains(QStringLiteral("Parcial"));
            EXPECT_GT(lista->columnWidth(columna), medida.horizontalAdvance(texto)) << texto.toStdString();
        }
    EXPECT_TRUE(parcial);
}

} // namespace
