// The input fields of the load guide: their events, the check of a field
// confirmed with Enter, the lookup behind "CONSULTAR" and the warning for a
// driver already on an open trip.

#include "trips/frm_reparto.h"

#include "controls/utildex.h"
#include "common/formatos.h"
#include "data/db_dll.h"
#include "data/fechas_base.h"
#include "documents/numeracion.h"
#include "lookup/def_qconsulta.h"
#include "lookup/lib_clscons3.h"
#include "platform/files/archivos.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/conversion.h"
#include "platform/vb/fechas.h"
#include "platform/vb/format.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/vexanor.h"
#include "trips/cifras_carga.h"
#include "trips/clave_viaje.h"
#include "trips/lista_documentos.h"
#include "trips/sentencias_viaje.h"
#include "trips/ventana_vb.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QValidator>

using namespace ventana_vb;
using sentencias_viaje::EstadoViaje;
using sentencias_viaje::MensajeViajeCerrado;

namespace {

const QString kTituloAviso = QStringLiteral("Aviso al operador...");
const QString kFechaComprometidaInvalida = QStringLiteral("Debe informar una Fecha Comprometida Valida");

// A committed-date filter holds nothing or a date read as the trip's date is:
// "31/02/2026" would silently find no document, "16/12" none the database reads.
bool FechaFiltroAceptable(const QString& texto)
{
    return texto.trimmed().isEmpty() || LeeFechaAlmacenable(texto.trimmed()).has_value();
}

bool Es(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

QString TagDe(const QLineEdit* campo)
{
    return campo->property("Tag").toString().trimmed();
}

// A typed text as an SQL text literal, apostrophes included.
QString Literal(const QString& texto)
{
    return gDB->SQLValue(vb::Variant(texto), QStringLiteral("'")).toString();
}

// Opens `rs` on the first row of `Tabla` whose trimmed `Columna` equals the
// typed text; true when there is one.
bool BuscaFila(const char* Tabla, const char* CampoDevuelto, const char* Columna, const QString& texto,
               ado::Recordset& rs)
{
    const QString condicion = QStringLiteral(" WHERE lTRIM(rTRIM(%1)) = ").arg(QLatin1String(Columna)) + Literal(texto);
    return gDB->ExisteEnTabla(QLatin1String(Tabla), texto, QLatin1String(CampoDevuelto), &rs, 8, condicion, true);
}

QString Columna(const ado::Recordset& rs, const char* nombre)
{
    return gFunciones->ValorCampo(rs[nombre].Value()).toString();
}

// The trip key a number typed into the header opens: the header's branch and
// letter around it, read as the save reads them; their texts padded as they
// stand when they name no trip.
QString ClaveConNumero(const frmReparto& v, const QString& numero)
{
    const QString sucursal = v.CampoPorDataField(QStringLiteral("SUCURSAL"))->text();
    const QString letra = v.CampoPorDataField(QStringLiteral("LETRA"))->text();
    QString mensaje;
    if (const auto clave = clave_viaje::Lee(sucursal, numero, letra, mensaje))
        return clave->Texto();
    return vb::Right(QStringLiteral("0000") + sucursal, 4) + vb::Right(QStringLiteral("00000000") + numero, 8) + letra;
}

// The header's branch, in its four digits as the trip key takes it.
QString SucursalDeClave(const frmReparto& v)
{
    return ClaveConNumero(v, QStringLiteral("1")).left(4);
}

} // namespace

// ---------------------------------------------------------------- events

void frmReparto::txtfields_GotFocus(int Index)
{
    QLineEdit* campo = txtfields(Index);
    PintaFondo(campo, kColorCian);
    campo->setSelection(0, int(campo->text().trimmed().size()));
    IndiceCampoActual = Index;
    UtilDex1->SetConsultaEnabled(!TagDe(campo).isEmpty());
}

void frmReparto::txtfields_KeyDown(int Index, int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    QLineEdit* campo = txtfields(Index);
    if (gControles->EsTeclaAceptar(KeyCode)) {
        CampoValida(campo);
        if (!HuboError)
            gControles->PasaFoco(campo, KeyCode);
    }
    // The lookup follows the field that has the focus now: the one Enter
    // moved it to (its GotFocus already ran), else this one.
    UtilDex1->SetConsultaEnabled(!TagDe(txtfields(IndiceCampoActual)).isEmpty());
}

void frmReparto::txtfields_KeyPress(int Index, int& KeyAscii)
{
    if (KeyAscii == 27)
        return;
    KeyAscii = gControles->FiltraTecla(txtfields(Index), KeyAscii);
}

void frmReparto::txtfields_LostFocus(int Index)
{
    PintaFondo(txtfields(Index), kColorBlanco);
}

// ---------------------------------------------------------------- checks

void frmReparto::CampoValida(QLineEdit* Campo)
{
    QString Mensaje;
    auto pasoMensaje = [&] {
        vb::MsgBox(Mensaje, vb::vbInformation, kTituloAviso);
        Mensaje.clear();
        Campo->setFocus();
    };
    auto rechaza = [&](const QString& texto) {
        HuboError = true;
        Mensaje = texto;
    };

    try {
        HuboError = false;
        const QString texto = Campo->text().trimmed();
        const QString dato = Campo->property("DataField").toString();

        if (Es(dato, "BTC") || Es(dato, "BSUCURSAL") || Es(dato, "BNUMERO") || Es(dato, "BLETRA")) {
            // A scanned document code: type, branch, number and letter by position.
            if (texto.size() == 15) {
                CampoPorDataField(QStringLiteral("BTC"))->setText(vb::Mid(texto, 1, 2));
                CampoPorDataField(QStringLiteral("BSUCURSAL"))->setText(vb::Mid(texto, 3, 4));
                CampoPorDataField(QStringLiteral("BNUMERO"))->setText(vb::Mid(texto, 7, 8));
                CampoPorDataField(QStringLiteral("BLETRA"))->setText(vb::Mid(texto, 15, 1));
                // A trip save that failed inside the search leaves HuboError
                // for the message step below.
                CmdBuscar_Click();
            } else if (Es(dato, "BSUCURSAL") && !texto.isEmpty() && !LeeSucursalViaje(texto, Mensaje)) {
                // A branch is read as the header's is; the box keeps what was typed.
                HuboError = true;
            } else if (Es(dato, "BNUMERO") && !texto.isEmpty() && !clave_viaje::LeeNumero(texto, Mensaje)) {
                // So is the number, as a count.
                HuboError = true;
            }
        } else if (Es(dato, "VEHICULO")) {
            lblCapKG->setText(TextoKilos(vb::Moneda()));
            lblCapM3->setText(TextoMetros(vb::Moneda()));
            if (!texto.isEmpty()) {
                ado::Recordset rs;
                if (!BuscaFila("MA_VEHICULOS", "Codigo", "PATENTE", texto, rs)) {
                    LblDescVehiculo->setText(QStringLiteral("..."));
                    rechaza(QStringLiteral("La Patente Informada no Existe"));
                } else {
                    LblDescVehiculo->setText(Columna(rs, "PATENTE"));
                    lblCapKG->setText(TextoKilos(Columna(rs, "cap_kilos")));
                    lblCapM3->setText(TextoMetros(Columna(rs, "cap_m3")));
                }
                gDB->CierraRecordset(rs);
            } else {
                // No vehicle, no description: a trip shown before leaves none.
                LblDescVehiculo->setText(QStringLiteral("..."));
            }
        } else if (Es(dato, "CHOFER_Desde")) {
            if (!texto.isEmpty()) {
                ado::Recordset rs;
                if (!BuscaFila("MA_CHOFERES", "Apellido", "CODIGO", texto, rs)) {
                    lblDescChofer->setText(QStringLiteral("..."));
                    rechaza(QStringLiteral("El Chofer Informado no Existe"));
                } else if (!EsViajeExistente) {
                    lblDescChofer->setText(Columna(rs, "APELLIDO"));
                }
                gDB->CierraRecordset(rs);
            }
        } else if (Es(dato, "NUMERO")) {
            std::optional<QString> numero;
            if (texto.isEmpty()) {
                rechaza(QStringLiteral(" Debe informar el Numero!"));
            } else if (GrabandoViaje) {
                // A save running has read the number already.
            } else if (!(numero = LeeNumeroViaje(texto, Mensaje))) {
                HuboError = true;
            } else {
                const QString clave = ClaveConNumero(*this, *numero);
                QString fueraDeTalonario;
                bool rechazado = false;
                if (gDB->ExisteEnTabla(QStringLiteral("MV_VIAJES"), clave, QStringLiteral("IDCOMPROBANTE"), &RsGeneral,
                                       8, QString(), true)) {
                    EsViajeNuevo = false;
                    EsViajeExistente = true;
                    const vb::Variant finalizacion = RsGeneral[QStringLiteral("fecha_finalizacion")].Value();
                    // An annulled trip takes no change either: shown with
                    // its mark, its commands off as a finalised one's.
                    const bool anulado = vb::Val(Columna(RsGeneral, "ANULADO")) != 0;
                    const bool finalizado = anulado || (!finalizacion.isNull() && vb::IsDate(finalizacion));
                    if (finalizado) {
                        if (!anulado && !cierreAvisado_)
                            vb::MsgBox(MensajeViajeCerrado(EstadoViaje::Finalizado), vb::vbInformation,
                                       QStringLiteral("Aviso al Usuario"));
                        for (QPushButton* b : {CmTodos, CmdBorrar, cmdFinalizar, CmdMover, CmdPendiente, CmdMoverZona})
                            b->setEnabled(false);
                    } else {
                        // A finalised trip shown before disabled them all.
                        for (QPushButton* b :
                             {CmTodos, CmdBorrar, cmdFinalizar, CmdBuscar, CmdMover, CmdPendiente, CmdMoverZona})
                            b->setEnabled(true);
                        UtilDex1->SetBorrarEnabled(false);
                    }
                    MostrarViaje();
                    DetalleOn(false);
                    ListView1->setCheckBoxes(false);
                    CmdCargarCptes->setEnabled(false);
                    UtilDex1->SetCancelarEnabled(true);
                    SSTab1->setTabText(0, QStringLiteral("Comprobantes Aplicados"));
                    if (finalizado) {
                        UtilDex1->SetBorrarEnabled(false);
                        for (QPushButton* b : {CmdBorrar, CmdBuscar, CmdMover, CmdPendiente, CmdMoverZona})
                            b->setEnabled(false);
                    }
                    Campo->setFocus();
                    ListView1->setBackColor(kColorBlanco);
                } else if (!NumeroEnTalonario(QStringLiteral("VJ"), SucursalDeClave(*this), *numero,
                                              CampoPorDataField(QStringLiteral("LETRA"))->text(), fueraDeTalonario)) {
                    // A new trip takes a number of its book, or none.
                    rechazado = true;
                    rechaza(fueraDeTalonario);
                } else if (NumeroRegistradoComoUsado(QStringLiteral("VJ"), SucursalDeClave(*this), *numero,
                                                     CampoPorDataField(QStringLiteral("LETRA"))->text())) {
                    // Nor one recorded as used (a trip stored and taken out
                    // again): its save would be refused.
                    rechazado = true;
                    rechaza(MotivoNumeroTomado(clave));
                } else {
                    ListView1->setBackColor(kColorCian);
                    CmTodos->setEnabled(true);
                    CmdBorrar->setEnabled(true);
                    CmdMover->setVisible(true);
                    CmdPendiente->setVisible(true);
                    cmdFinalizar->setEnabled(true);
                    for (QPushButton* b : {CmdBuscar, CmdMover, CmdPendiente, CmdMoverZona})
                        b->setEnabled(true);
                    ListView1->setCheckBoxes(true);
                    EsViajeNuevo = true;
                    EsViajeExistente = false;
                    ClaveMostrada.clear();
                    InicializaDetalle();
                    CmdCargarCptes_Click();
                    DetalleOn(true);
                    CmdCargarCptes->setEnabled(true);
                    SSTab1->setTabText(0, QStringLiteral("Comprobantes Pendientes"));
                    LblAnulado->setText(QString());
                    LblAnulado->setVisible(false);
                }
                if (!rechazado)
                    Campo->setText(*numero);
            }
        } else if (Es(dato, "Fecha_desde") || Es(dato, "Fecha_Hasta")) {
            if (!FechaFiltroAceptable(texto))
                rechaza(kFechaComprometidaInvalida);
        } else if (Es(dato, "SUCURSAL")) {
            ValidaSucursal(Campo, texto, Mensaje);
        } else if (Es(dato, "LETRA")) {
            // Read as the save reads it, against the books of the header's
            // branch: a letter Enter takes is one the save stores.
            QString mensaje;
            const std::optional<QString> letra = clave_viaje::LeeLetra(texto, mensaje);
            if (!letra)
                rechaza(mensaje);
            else if (!LetraEnTalonario(QStringLiteral("VJ"), SucursalDeClave(*this), *letra, mensaje))
                rechaza(mensaje);
            else
                Campo->setText(*letra);
        } else if (Es(dato, "CHOFER")) {
            if (!texto.isEmpty()) {
                ado::Recordset rs;
                QLineEdit* nombre = CampoPorDataField(QStringLiteral("NOMBRE_CHOFER"));
                if (!BuscaFila("MA_CHOFERES", "Apellido", "CODIGO", texto, rs)) {
                    nombre->setText(QString());
                    rechaza(QStringLiteral("El Chofer Informado no Existe"));
                } else if (!EsViajeExistente) {
                    nombre->setText(Columna(rs, "APELLIDO"));
                    VerificaChoferEnViaje();
                }
                gDB->CierraRecordset(rs);
            }
        }
        if (HuboError)
            pasoMensaje();
    } catch (const vb::ErrorVB&) {
        pasoMensaje();
    }
}

QLineEdit* frmReparto::EncabezadoRechazado()
{
    struct Regla {
        const char* dato;
        const char* tabla;
        const char* devuelto;
        const char* columna;
        const char* mensaje;
    };
    static const Regla reglas[] = {
        {"VEHICULO", "MA_VEHICULOS", "Codigo", "PATENTE", "La Patente Informada no Existe"},
        {"CHOFER", "MA_CHOFERES", "Apellido", "CODIGO", "El Chofer Informado no Existe"},
    };
    // The trip keeps the name of the driver it names, whatever the code
    // typed last without Enter.
    QLineEdit* nombreChofer = CampoPorDataField(QStringLiteral("NOMBRE_CHOFER"));
    for (const Regla& regla : reglas) {
        QLineEdit* campo = CampoPorDataField(QLatin1String(regla.dato));
        const QString texto = campo->text().trimmed();
        const bool esChofer = qstrcmp(regla.dato, "CHOFER") == 0;
        if (texto.isEmpty()) {
            if (esChofer)
                nombreChofer->clear();
            continue;
        }
        ado::Recordset rs;
        const bool existe = BuscaFila(regla.tabla, regla.devuelto, regla.columna, texto, rs);
        if (existe && esChofer)
            nombreChofer->setText(Columna(rs, "APELLIDO"));
        gDB->CierraRecordset(rs);
        if (!existe) {
            vb::MsgBox(QLatin1String(regla.mensaje), vb::vbInformation, kTituloAviso);
            campo->setFocus();
            return campo;
        }
    }
    return nullptr;
}

bool frmReparto::FechasFiltroValidas()
{
    for (const char* dato : {"Fecha_desde", "Fecha_Hasta"}) {
        QLineEdit* campo = CampoPorDataField(QLatin1String(dato));
        if (FechaFiltroAceptable(campo->text()))
            continue;
        vb::MsgBox(kFechaComprometidaInvalida, vb::vbInformation, kTituloAviso);
        campo->setFocus();
        return false;
    }
    return true;
}

void frmReparto::VerificaChoferEnViaje()
{
    if (!UsaPedidos)
        return;
    const TextoSQLSeguro chofer = gFunciones->TextoSQL(CampoPorDataField(QStringLiteral("chofer"))->text(), 4);
    const QString clave = ClaveViaje();
    QString sql = QStringLiteral("SELECT * from MV_VIAJES WHERE CHOFER='") + chofer
        + QStringLiteral("' AND TC='VJ' AND IDCOMPROBANTE<>") + Literal(clave)
        // An annulled trip can never be finalised: it keeps no driver.
        + QStringLiteral(" AND FECHA_FINALIZACION IS NULL AND ISNULL(ANULADO, 0) = 0 order by id desc");
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs, &gDB->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    if (ado::HayFila(rs)) {
        vb::MsgBox(QStringLiteral("El chofer informado se encuentra en el reparto Nro ")
                       + Columna(rs, "IdComprobante")
                       + QStringLiteral(" que no se encuentra finalizado!!!"),
                   vb::vbInformation, QStringLiteral("Aviso al Usuario"));
    }
    gDB->CierraRecordset(rs);
}

// ---------------------------------------------------------------- lookups

namespace {

QString MensajeNoCabe(const QString& valor, int largo)
{
    return QStringLiteral("El valor elegido \"%1\" tiene %2 caracteres y este campo admite %3: "
                          "el campo queda como estaba.")
        .arg(valor)
        .arg(valor.size())
        .arg(largo);
}

QString MensajeOtroViaje(const QString& clave, const frmReparto& v)
{
    return QStringLiteral("El viaje elegido \"%1\" no es de la sucursal %2 y la letra %3 del encabezado: "
                          "el campo queda como estaba.")
        .arg(clave.trimmed(), SucursalDeClave(v), v.CampoPorDataField(QStringLiteral("LETRA"))->text().trimmed());
}

} // namespace

void frmReparto::RechazaCodigoCortado(QLineEdit* campo)
{
    // The box reports an insert it could not take whole after taking what
    // fits: the text before it is the one its last change left.
    connect(campo, &QLineEdit::textChanged, campo,
            [campo](const QString& texto) { campo->setProperty("TextoAnterior", texto); });
    connect(campo, &QLineEdit::inputRejected, this, [this, campo] {
        const QString antes = campo->property("TextoAnterior").toString();
        // Only an insert cut at the box's end: a key past a full box changes
        // nothing, and a text the box's digits check refuses is undone by
        // the box itself.
        const QString cortado = campo->text();
        if (cortado == antes || cortado.size() != campo->maxLength())
            return;
        if (const QValidator* validador = campo->validator()) {
            QString texto = cortado;
            int posicion = 0;
            if (validador->validate(texto, posicion) == QValidator::Invalid)
                return;
        }
        QMetaObject::invokeMethod(
            this,
            [this, campo, antes] {
                campo->setText(antes);
                vb::MsgBox(QStringLiteral("El texto pegado tiene mas caracteres de los que admite este campo (%1): "
                                          "el campo queda como estaba.")
                               .arg(campo->maxLength()),
                           vb::vbInformation, kTituloAviso);
                campo->setFocus();
            },
            Qt::QueuedConnection);
    });
}

void frmReparto::ConsultarCampo()
{
    QLineEdit* campo = txtfields(IndiceCampoActual);
    const QString tag = TagDe(campo);
    if (tag.isEmpty())
        return;
    gConsulta->gUsarMascarasConsultas = true;
    gConsulta->gRutaMascaraConsultas =
        gFunciones->AgregaBarra(archivos::CarpetaPrograma()) + QStringLiteral("CONSULTAS.QZV");

    // A list lookup: the chosen row's value of `columna`, empty when cancelled.
    auto lista = [](const QString& sql, const QString& columna) {
        gConsulta->CampoDevuelto = columna;
        gConsulta->ConsultaSearch(sql, nullptr, QString(), QString(), QString(), QString(), false, QString());
        return gFunciones->ValorCampo(gConsulta->ValorDevuelto).toString();
    };
    QString valor;
    if (Es(tag, "FECHA")) {
        valor = gFunciones->SeleccionaFecha();
    } else if (Es(tag, "TC") || Es(tag, "SUCURSAL") || Es(tag, "NUMERO") || Es(tag, "LETRA")) {
        valor = lista(QStringLiteral("select DESCRIPCION,CODIGO from VT_TA_CPTE"), QStringLiteral("CODIGO")).trimmed();
    } else if (Es(tag, "NUMERO_DOC")) {
        const QString clave = lista(QStringLiteral("select IDCOMPROBANTE from MV_VIAJES where anulado=0 and "
                                                   "fecha_finalizacion is null"),
                                    QStringLiteral("IDCOMPROBANTE"));
        if (clave.isEmpty())
            return;
        valor = vb::Mid(clave, 5, 8).trimmed();
        // The list holds the trips of every branch and letter, the box only
        // the number: a trip the header's branch and letter would not turn
        // that number back into is refused, never another trip opened.
        if (ClaveConNumero(*this, valor).trimmed().compare(clave.trimmed(), Qt::CaseInsensitive) != 0) {
            vb::MsgBox(MensajeOtroViaje(clave, *this), vb::vbInformation, kTituloAviso);
            campo->setFocus();
            return;
        }
    } else if (Es(tag, "zona")) {
        valor = lista(QStringLiteral("select zona from ma_cuentasadic group by zona"), QStringLiteral("zona")).trimmed();
    } else if (Es(tag, "MA_CHOFERES")) {
        valor = lista(QStringLiteral("SELECT CODIGO, APELLIDO,NOMBRES, VEHICULO FROM MA_CHOFERES ORDER BY APELLIDO, "
                                     "NOMBRES"),
                      QStringLiteral("CODIGO"))
                    .trimmed();
    } else if (Es(tag, "MA_VEHICULOS")) {
        valor = lista(QStringLiteral("SELECT PATENTE, TIPO_VEHICULO, MARCA_VEHICULO, MODELO FROM MA_VEHICULOS ORDER BY "
                                     "PATENTE"),
                      QStringLiteral("PATENTE"))
                    .trimmed();
    } else {
        QString descripcion, clave, extra;
        ConsultaTabla(tag, descripcion, clave, extra, true, QString());
        valor = clave.trimmed();
    }
    // A value longer than the box would be cut by it into another code (the
    // driver 12345 into 1234, someone else): it is refused whole and the box
    // keeps what it had.
    if (valor.size() > campo->maxLength()) {
        vb::MsgBox(MensajeNoCabe(valor, campo->maxLength()), vb::vbInformation, kTituloAviso);
        campo->setFocus();
        return;
    }
    campo->setText(valor);
    // Validated as if Enter had been pressed in it.
    int codigo = 13;
    txtfields_KeyDown(IndiceCampoActual, codigo, 0);
}
