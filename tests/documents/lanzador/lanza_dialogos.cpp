// lanza-dialogos: opens the small modal dialogs that the suite's document
// windows show (perceptions per province, serials and lots of a line, print
// options, the totals with their payments, and the currency window with its
// keypad), so that they can be walked on a display. It signs in with the
// parameter string of its command line (as `reparto` does) and shows a
// caller window with one button per dialog; after each use it writes what
// the caller reads back on its label and on standard output.
//
//   lanza-dialogos "@Server=SQLITE;@DbName=DEMO;@UsuarioLogeado=ADMIN;@Password=admin;"
//
// The lot dialogs ask for the demo article 3001 (cheese by the kilo), which
// has lots in stock in the default deposit.

#include "app/idioma_qt.h"
#include "app/servicios_programa.h"
#include "common/frm_carga_percepciones.h"
#include "common/frm_impresion.h"
#include "common/rutinas_comunes.h"
#include "data/db_dll.h"
#include "documents/clscmncptes.h"
#include "documents/grilla_texto.h"
#include "platform/vb/forma_fija.h"
#include "startup/verifica_conexion.h"
#include "totals/frm_cotiz.h"
#include "totals/frm_mv_ventas_totales.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

QString Si(bool valor) { return valor ? QStringLiteral("True") : QStringLiteral("False"); }

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    forma_fija::FijaFormaDelProceso();
    PreparaAplicacion(app);
    InstalaServiciosPrograma();
    QString cadena;
    VerificaConexion(false, QString(), cadena, 3);
    if (!gDB->gOpenFlag)
        return 1;

    QWidget llamador;
    llamador.setWindowTitle(QStringLiteral("Llamador de dialogos"));
    auto* columna = new QVBoxLayout(&llamador);
    auto* resultado = new QLabel(QStringLiteral("..."), &llamador);
    resultado->setObjectName(QStringLiteral("Resultado"));
    const auto informa = [resultado](const QString& texto) {
        resultado->setText(texto);
        std::printf("%s\n", texto.toUtf8().constData());
        std::fflush(stdout);
    };
    const auto boton = [&](const QString& texto, std::function<void()> accion) {
        auto* b = new QPushButton(texto, &llamador);
        columna->addWidget(b);
        QObject::connect(b, &QPushButton::clicked, &llamador, std::move(accion));
    };

    // The totals dialog keeps its perceptions window loaded between uses.
    std::unique_ptr<FrmCargaPercepciones> percepciones;
    boton(QStringLiteral("Abrir Percepciones"), [&] {
        if (!percepciones)
            percepciones = std::make_unique<FrmCargaPercepciones>();
        percepciones->exec();
        informa(QStringLiteral("pAcepto=%1 pTotalPercepciones=%2")
                    .arg(Si(percepciones->pAcepto), percepciones->pTotalPercepciones.toString()));
    });

    ClsCmnCptes cptes;
    QString serieLinea, loteLinea;
    boton(QStringLiteral("Abrir Lotes Entrada"), [&] {
        QString serie, lote;
        cptes.PideSerieLote(QStringLiteral("3001"), 3, serieLinea, loteLinea, false, true, false, serie, lote);
        serieLinea = serie;
        loteLinea = lote;
        informa(QStringLiteral("Series=[%1] Lotes=[%2]").arg(serie, lote));
    });
    QString lotesSalida, cantidadesSalida;
    boton(QStringLiteral("Abrir Lotes Salida"), [&] {
        GrillaTexto grilla(QStringLiteral("Grilla"), 2, 30);
        double cantidad = 7;
        QString deposito;
        QString lotes, cantidades;
        cptes.PideSerieLote_Salidas(grilla, QStringLiteral("3001"), QStringLiteral("QUESO CREMOSO X KG"), cantidad,
                                    deposito, lotesSalida, cantidadesSalida, true, false, false, true, lotes,
                                    cantidades);
        lotesSalida = lotes;
        cantidadesSalida = cantidades;
        lotes.replace(QChar(255), QLatin1Char('^'));
        informa(QStringLiteral("Cantidad=%1 Deposito=[%2] Lotes=[%3] Cantidades=[%4]")
                    .arg(cantidad)
                    .arg(deposito, lotes, cantidades));
    });

    boton(QStringLiteral("Abrir Impresion"), [&] {
        auto dialogo = std::make_unique<FrmImpresion>();
        dialogo->exec();
        QString elegidos;
        for (int i = 0; i < 3; ++i)
            elegidos += QStringLiteral(" Tipo%1=%2").arg(i).arg(FrmImpresion::Marcada(dialogo->ChkTipo(i)) ? 1 : 0);
        for (int i = 0; i < 3; ++i)
            if (dialogo->OptDestino(i)->isChecked())
                elegidos += QStringLiteral(" Destino=%1").arg(i);
        for (int i = 0; i < 3; ++i)
            if (dialogo->OptDestinoCons(i)->isChecked())
                elegidos += QStringLiteral(" DestinoCons=%1").arg(i);
        for (int i = 0; i < 2; ++i)
            if (dialogo->OptDestinoCtaCte(i)->isChecked())
                elegidos += QStringLiteral(" DestinoCtaCte=%1").arg(i);
        elegidos += QStringLiteral(" NoIncluir=%1 Formato=%2")
                        .arg(FrmImpresion::Marcada(dialogo->ChkNoIncluir) ? 1 : 0)
                        .arg(FrmImpresion::Marcada(dialogo->ChkFormato) ? 1 : 0);
        dialogo->Form_Unload();
        informa(QStringLiteral("Aceptar=%1").arg(Si(dialogo->Aceptar)) + elegidos);
    });

    // A cash sale of 1210 (1000 and its VAT at 21%), as a sales window
    // hands it over: the window opens on its payments.
    boton(QStringLiteral("Abrir Totales"), [&] {
        FrmMvVentasTotales totales;
        totales.pParcial = 1000;
        totales.pNetoGravado = 1000;
        totales.pSubtotal = 1000;
        totales.pAlicIVA = QStringLiteral("21");
        totales.pImporteIVA = 210;
        totales.pTotal = 1210;
        totales.pCondicionIVA = QStringLiteral("1");
        totales.pEsFacturaContado = true;
        totales.Show(1);
        informa(QStringLiteral("pAcepto=%1 pTotal=%2").arg(Si(totales.pAcepto), totales.pTotal.toString()));
    });
    boton(QStringLiteral("Abrir Cotizacion"), [&] {
        FrmCotiz cotizacion;
        cotizacion.Carga();
        cotizacion.exec();
        informa(QStringLiteral("Cancelar=%1 Moneda=[%2] Cotizacion=%3")
                    .arg(Si(cotizacion.Cancelar), cotizacion.Moneda, cotizacion.Cotizacion.toString()));
    });

    columna->addWidget(resultado);
    llamador.resize(420, 200);
    llamador.show();
    const int fin = QApplication::exec();
    percepciones.reset();
    FinalizaSistema();
    return fin;
}
