// The totals window's load: rates from the settings, locks and visibility
// by sale or purchase, the saved initial amounts, the first recomputation,
// the starting tab, the receipt box, the currency banner and the ten quick
// payment buttons. Also the Activate event.
#include "totals/frm_mv_ventas_totales.h"
#include "totals/frm_mv_ventas_totales_calculo.h"
#include "totals/frm_mv_ventas_totales_interno.h"

#include "common/formatos.h"
#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/vb/conversion.h"
#include "platform/vb/numero_ajuste.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"
#include "startup/configuracion_precargada.h"
#include "startup/estilo_formulario.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace totales_ventana;

namespace {

// The fifteen remembered texts, in the order the load takes them.
struct Recordado {
    const char* campo;
    QString FrmMvVentasTotales::*texto;
};
const Recordado kRecordados[] = {
    {"PorcentDescuento", &FrmMvVentasTotales::mAnteriorPorcentDescuento},
    {"PorcentDescuento1", &FrmMvVentasTotales::mAnteriorPorcentDescuento1},
    {"PorcentDescuento2", &FrmMvVentasTotales::mAnteriorPorcentDescuento2},
    {"PorcentDescuento3", &FrmMvVentasTotales::mAnteriorPorcentDescuento3},
    {"AlicIva", &FrmMvVentasTotales::mAnteriorAlicIva},
    {"ImporteIVA", &FrmMvVentasTotales::mTextoImporteIVA},
    {"ImpIVARec", &FrmMvVentasTotales::mTextoImpIVARec},
    {"ImpIVA2", &FrmMvVentasTotales::mTextoImpIVA2},
    {"ImpIVA3", &FrmMvVentasTotales::mTextoImpIVA3},
    {"ImpuestoInt", &FrmMvVentasTotales::mAnteriorImpuestoInt},
    {"PercepIVA", &FrmMvVentasTotales::mAnteriorPercepIVA},
    {"PercepIb", &FrmMvVentasTotales::mAnteriorPercepIB},
    {"AlicIvaRec", &FrmMvVentasTotales::mAnteriorAlicIvaRec},
    {"AlicIVA2", &FrmMvVentasTotales::mAnteriorAlicIva2},
    {"AlicIVA3", &FrmMvVentasTotales::mAnteriorAlicIva3},
};

QLabel* RotuloPorDataField(const QList<QLabel*>& rotulos, const QString& dataField)
{
    for (QLabel* l : rotulos)
        if (l->property("DataField").toString().compare(dataField, Qt::CaseInsensitive) == 0)
            return l;
    return nullptr;
}

void Visible(QWidget* w, bool visible)
{
    if (w)
        w->setVisible(visible);
}

} // namespace

qint16 FrmMvVentasTotales::ErrorCarga(const vb::ErrorVB& error)
{
    // An invalid call (a control that cannot take the focus yet) is passed over.
    if (error.Number == vb::errores::LlamadaNoValida)
        return 5;
    return gDB->TratamientoErrores(error, std::nullopt, QStringLiteral("Form_Load"));
}

void FrmMvVentasTotales::Form_Load()
{
    errores::Rutina r([this](const vb::ErrorVB& e) { return int(ErrorCarga(e)); });
    bool dtoPorSolapa = false;

    r.paso([&] { AsignaIconoYEstiloBarra(this); });
    r.paso([&] { gFunciones->InicializaFormulario(this, 0); });
    r.paso([&] { mIntentosMediosPago = 0; });
    r.paso([&] {
        // Read as its box will read it: a rate that is none takes the setting's.
        if (totales_calculo::Lee(pAlicIVA) == vb::Moneda())
            pAlicIVA = Cfg(QStringLiteral("PIVA"));
    });
    r.paso([&] { pAlicIVARec = Cfg(QStringLiteral("PIVARec")); });
    r.paso([&] {
        if (gCondIvaEmpresa == 5 || gCondIvaEmpresa == 7) {
            pAlicIVA = QStringLiteral("0");
            pAlicIVARec = QStringLiteral("0");
        }
    });
    r.paso([&] { gEnviarMailAlAceptar = false; });
    r.paso([&] { mMedioDePagoContado = Cfg(QStringLiteral("MedioDePagoContado")); });
    r.paso([&] { dtoPorSolapa = CfgSi(QStringLiteral("UsaDescuentoDiferencialPorSolapa")); });
    r.paso([&] { mAceptando = false; });
    r.paso([&] { YaPaso = false; });
    r.paso([&] {
        const QString condicion = pCondicionIVA.trimmed();
        if (condicion != QLatin1String("2") && condicion != QLatin1String("6"))
            pAlicIVARec = QStringLiteral("0");
    });
    r.paso([&] { c_.CmdCargaPercepciones->hide(); });
    if (pEsProveedores) {
        r.paso([&] { c_.CmdCargaPercepciones->show(); });
        r.paso([&] {
            mParcialInicial = pParcial;
            mNetoGravadoInicial = pNetoGravado;
            mNetoGravado1Inicial = pNetoGravado1;
            mNetoGravado2Inicial = pNetoGravado2;
            mNetoGravado3Inicial = pNetoGravado3;
            mNetoNoGravadoInicial = pNetoNoGravado;
        });
        r.paso([&] {
            c_.ChkNoPasarACosto->show();
            c_.ChkNoPasarACosto->setCheckState(Qt::Unchecked);
        });
    } else {
        r.paso([&] {
            const bool segunda = pImporteIVA2 > vb::Moneda();
            Visible(Campo(QStringLiteral("AlicIVA2")), segunda);
            Visible(Campo(QStringLiteral("ImpIVA2")), segunda);
            Visible(RotuloPorDataField(c_.lblTotales, QStringLiteral("ALICIVA2")), segunda);
        });
        r.paso([&] {
            const bool tercera = pImporteIVA3 > vb::Moneda();
            Visible(Campo(QStringLiteral("AlicIVA3")), tercera);
            Visible(Campo(QStringLiteral("ImpIVA3")), tercera);
            Visible(RotuloPorDataField(c_.lblTotales, QStringLiteral("ALICIVA3")), tercera);
        });
    }
    r.paso([&] {
        mParcialInicial = pParcial;
        mServiciosSinIVAInicial = pServiciosSinIVA;
        mRepuestosSinIVAInicial = pRepuestosSinIVA;
        mOtrosSinIVAInicial = pOtrosSinIVA;
        mRecalcularIVA = true;
        mRecalcularIVA2 = true;
    });
    r.paso([&] { CalcularTotales(true, true); });
    r.paso([&] {
        const auto titulo = [](const char* clave) {
            return vb::StrConv(Cfg(QString::fromLatin1(clave)).trimmed(), vb::vbProperCase);
        };
        c_.lbldescServicios->setText(titulo("SolapaServicios"));
        c_.lbldescArticulos->setText(titulo("SolapaArticulos"));
        c_.LblOtrosConceptos->setText(titulo("SolapaOConceptos"));
    });
    r.paso([&] { c_.SSTab1->setTabVisible(1, !pNoHabilitarMediosDePago); });
    const auto pagosVisibles = [this] { return c_.SSTab1->isTabVisible(1); };
    const auto preparaEntradaRapida = [this] {
        PintaFondo(c_.lblVuelto, kNegro);
        PintaTexto(c_.lblVuelto, kBlanco);
        setTabOrder(c_.TxtAux1, c_.TxtAux2);
    };
    r.paso([&] {
        if (pagosVisibles() && pEsFacturaContado) {
            c_.SSTab1->setCurrentIndex(1);
            preparaEntradaRapida();
        } else if (pagosVisibles()) {
            c_.SSTab1->setCurrentIndex(1);
        }
    });
    r.paso([&] { InicializaGrids(); });
    r.paso([&] { SSTab1_Click(pagosVisibles() && pEsFacturaContado ? 1 : 0); });
    r.paso([&] { pCargoMediosDePago = false; });
    r.paso([&] {
        Visible(Campo(QStringLiteral("AlicIVA")), !pTieneTasaIVADiferencial);
        Visible(Campo(QStringLiteral("AlicIVARec")), !pTieneTasaIVADiferencial);
    });
    r.paso([&] {
        for (const char* campo : {"ImporteIVA", "ImpIVARec", "ImpIVA2", "ImpuestoInt", "NetoGravado", "NetoNoGravado",
                                  "PercepIVA", "PercepIB", "SubServicios", "SubArticulos", "SubOtrosConceptos"})
            Campo(QString::fromLatin1(campo))->setReadOnly(!pEsProveedores);
    });
    r.paso([&] {
        const bool visibles = !pEsProveedores && dtoPorSolapa;
        for (int k = 1; k <= 3; ++k) {
            Visible(Campo(QStringLiteral("PorcentDescuento%1").arg(k)), visibles);
            Visible(Campo(QStringLiteral("ImpDescuento%1").arg(k)), visibles);
            Visible(c_.lblPorcDto[k - 1], visibles);
        }
    });
    for (const Recordado& rec : kRecordados)
        r.paso([&] { this->*rec.texto = Campo(QString::fromLatin1(rec.campo))->text(); });
    r.paso([&] { Campo(QStringLiteral("Parcial"))->setEnabled(pEsProveedores); });
    r.paso([&] {
        if (pEsProveedores)
            c_.lblVuelto->hide();
    });
    r.paso([&] { c_.LBLTOTAL->setText(TextoTotal(Campo(QStringLiteral("total"))->text())); });
    r.paso([&] {
        if (pagosVisibles() || pEsFacturaContado) {
            MediosPagoDefault();
            preparaEntradaRapida();
            c_.TxtAux1->setFocus();
        }
    });
    r.paso([&] { RecalculaPercepcion(false); });
    r.paso([&] {
        if (gAceptarTotalesAlCargar)
            QApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier));
    });
    r.paso([&] {
        if (pCotizacion > vb::Moneda(1)) {
            c_.Label2->setText(QStringLiteral("Medios de Pago - Cotizacion Moneda: ") + pCotizacion.toString());
            PintaFondo(c_.Label2, kRojo);
        } else {
            c_.Label2->setText(QStringLiteral("Medios de Pago"));
            PintaFondo(c_.Label2, kCian);
        }
    });
    r.paso([&] { MarcaImprimeRecibo(); });
    if (r.activa())
        BotonesRapidos();
}

void FrmMvVentasTotales::MarcaImprimeRecibo()
{
    // 0 clear, 1 ticked, 2 grey; any other number leaves it clear.
    constexpr vb::RangoAjuste kEstadoCasilla{0, 2, 0};
    const qint64 valor = vb::EnteroDeAjuste(Cfg(QStringLiteral("ImprimeRecibo_") + NombrePrograma()), kEstadoCasilla);
    c_.ChkImprimeCobranza->setCheckState(valor == 1   ? Qt::Checked
                                         : valor == 2 ? Qt::PartiallyChecked
                                                      : Qt::Unchecked);
}

void FrmMvVentasTotales::BotonesRapidos()
{
    errores::Rutina r([this](const vb::ErrorVB& e) { return int(ErrorCarga(e)); });
    bool ninguno = true;
    for (int i = 0; i <= 9; ++i) {
        QString codigo;
        r.paso([&] { codigo = Cfg(QStringLiteral("MpMasUtilizados%1").arg(i)); });
        if (!codigo.trimmed().isEmpty()) {
            r.paso([&] { ninguno = false; });
            r.paso([&] { c_.ImgMP[i]->setProperty("Tag", codigo); });
            r.paso([&] { c_.LblCod[i]->setText(gFunciones->LargoFijo(codigo, 4)); });
            r.paso([&] {
                const vb::Variant descripcion =
                    gDB->DatosTabla(QStringLiteral("MA_CUENTAS"), gFunciones->TextoSQL(codigo.trimmed(), 4),
                                    QStringLiteral("DESCRIPCION"), QStringLiteral("codigoopcional"), 8, QString(),
                                    true, false);
                c_.LblMPDesc[i]->setText(vb::CStr(descripcion) + QLatin1Char(' '));
            });
        } else {
            r.paso([&] { c_.LblCod[i]->clear(); });
        }
        if (!r.activa())
            return;
    }
    if (!ninguno)
        return;
    ado::Recordset rs;
    int i = 0;
    r.paso([&] {
        QString sql = QStringLiteral("SELECT * FROM MA_CUENTAS WHERE NOT MEDIODEPAGO IS NULL AND MEDIODEPAGO <> '' "
                                     "ORDER BY DESCRIPCION ");
        gDB->AbrirRecordset(sql, rs);
    });
    bool hayFilas = false;
    r.paso([&] { hayFilas = ado::HayFila(rs); });
    while (hayFilas && r.activa()) {
        r.paso([&] {
            const QString codigo = vb::CStr(gFunciones->ValorCampo(rs["CodigoOpcional"].Value())).trimmed();
            if (codigo.isEmpty())
                return;
            c_.ImgMP[i]->setProperty("Tag", codigo);
            c_.LblCod[i]->setText(gFunciones->LargoFijo(codigo, 4));
            c_.LblMPDesc[i]->setText(vb::CStr(gFunciones->ValorCampo(rs["Descripcion"].Value())).trimmed()
                                     + QStringLiteral("  "));
            ++i;
        });
        if (i > 9)
            break;
        r.paso([&] { rs.MoveNext(); });
        r.paso([&] { hayFilas = !rs.EOF_(); });
    }
    r.paso([&] { gDB->CierraRecordset(rs); });
}

void FrmMvVentasTotales::Form_Activate()
{
    Carga();
    if (pTotalManual)
        Campo(QStringLiteral("SubArticulos"))->setFocus();
    if (gAceptarTotalesAlActivar) {
        int tecla = 113;
        Form_KeyDown(tecla, 0);
    }
}
