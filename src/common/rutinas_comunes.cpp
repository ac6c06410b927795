#include "common/rutinas_comunes.h"

#include "common/dll_display.h"
#include "common/formatos.h"
#include "data/campos_valores.h"
#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "data/tratamiento_errores.h"
#include "platform/errors/rutina.h"
#include "platform/reportes/dll_print.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/conversion.h"
#include "platform/vb/fechas.h"
#include "platform/vb/format.h"
#include "platform/vexanor/cls_controles.h"
#include "platform/vexanor/cls_funciones.h"
#include "platform/vexanor/cls_ini.h"
#include "platform/vexanor/cls_sistema.h"
#include "startup/acceso_usuario.h"

std::vector<ItemTotalizador> gTotalizador;

namespace {

const QString kNull = QStringLiteral("NULL");
const QString kTexto = QStringLiteral("'");
const QString kNumero = QStringLiteral("@");

// The rate in the current row of an open recordset; Null reads 0.
vb::Moneda Tasa(const ado::Recordset& rs, const QString& columna)
{
    const vb::Variant valor = rs[columna].Value();
    return valor.isNull() ? vb::Moneda() : vb::CCur(valor);
}

} // namespace

vb::Moneda ObtieneCotizacion(QString& Moneda, QString& FechaHora)
{
    Moneda = Moneda.trimmed();
    if (Moneda.isEmpty())
        return vb::Moneda(1);
    if (FechaHora.trimmed().isEmpty())
        FechaHora = vb::Format(vb::Variant::Fecha(vb::Date_()), QStringLiteral("Short Date"));

    vb::Moneda cotizacion;
    errores::Rutina rutina = errores::Rutina::silenciosa();
    ado::Recordset rs;
    // The date may come as typed, so it is escaped like any text.
    const QString fecha = gFunciones->TextoSQL(FechaHora);
    QString sql = QStringLiteral("select * from ta_cotizacion  with(nolock)  where fecha_hora = '") + fecha
                  + QStringLiteral("'");
    bool exacta = false;
    rutina.paso([&] { gDB->AbrirRecordset(sql, rs); });
    rutina.paso([&] { exacta = ado::HayFila(rs); });
    if (exacta) {
        // At exactly that moment the code is compared as written.
        rutina.paso([&] {
            if (Moneda == QStringLiteral("2"))
                cotizacion = Tasa(rs, QStringLiteral("Moneda2"));
            else if (Moneda == QStringLiteral("3"))
                cotizacion = Tasa(rs, QStringLiteral("moneda3"));
            else if (Moneda == QStringLiteral("4"))
                cotizacion = Tasa(rs, QStringLiteral("moneda4"));
            else if (Moneda == QStringLiteral("5"))
                cotizacion = Tasa(rs, QStringLiteral("moneda5"));
            else
                cotizacion = vb::Moneda(1);
        });
    } else {
        rutina.paso([&] { gDB->CierraRecordset(rs); });
        sql = QStringLiteral("select top 1 * from ta_cotizacion  with(nolock)  where fecha_hora < '") + fecha
              + QStringLiteral("' order by fecha_hora desc");
        bool anterior = false;
        rutina.paso([&] { gDB->AbrirRecordset(sql, rs); });
        rutina.paso([&] { anterior = ado::HayFila(rs); });
        if (!anterior) {
            cotizacion = vb::Moneda(1);
        } else {
            // An earlier rate: the code's leading number names the column.
            rutina.paso([&] {
                static const char* const columnas[] = {"Moneda1", "Moneda2", "moneda3", "moneda4", "moneda5"};
                const double codigo = vb::Val(Moneda);
                for (int i = 1; i <= 5; ++i)
                    if (codigo == i)
                        cotizacion = Tasa(rs, QString::fromLatin1(columnas[i - 1]));
            });
        }
    }
    rutina.paso([&] { gDB->CierraRecordset(rs); });
    return cotizacion;
}

QStringList ModulosMantenimientoTecnicosPorDefecto()
{
    return {};
}

QStringList& ModulosMantenimientoTecnicos()
{
    static QStringList modulos = ModulosMantenimientoTecnicosPorDefecto();
    return modulos;
}

void AgregaCampoSegunTipo(const ado::Recordset& Registro, QString& Campo, QString& Valor, bool Nueva)
{
    Campo.remove(u'[').remove(u']');
    if (CorreEnPrograma(ModulosMantenimientoTecnicos())
        && Campo.compare(QStringLiteral("RutaImagen"), Qt::CaseInsensitive) == 0)
        Campo = QStringLiteral("Fotografia");

    const ado::Field campo = Registro[Campo];
    const vb::Variant tipo = qint32(campo.Type());
    DB_Dll& db = *gDB;
    if (db.ADOText(tipo)) {
        if (Valor.trimmed().isEmpty())
            AgregaCampoValor(Campo, kNull, kTexto, Nueva);
        else if (campo.DefinedSize() < 30)
            AgregaCampoValor(Campo, gFunciones->TextoSQL(Valor, int(campo.DefinedSize())), kTexto, Nueva);
        else
            AgregaCampoValor(Campo, Valor.trimmed(), kTexto, Nueva);
    } else if (db.ADONumeric(tipo) || db.ADOCurrency(tipo)) {
        AgregaCampoValor(Campo, Valor, kNumero, Nueva);
    } else if (db.ADOBoolean(tipo)) {
        const bool si = ValorBooleano(Valor, true);
        AgregaCampoValor(Campo, si ? QStringLiteral("1") : QStringLiteral("0"), kTexto, Nueva);
    } else if (db.adodate(tipo)) {
        AgregaCampoValor(Campo, vb::IsDate(Valor) ? Valor : kNull, kTexto, Nueva);
    } else {
        AgregaCampoValor(Campo, Valor, kTexto, Nueva);
    }
}

bool ExisteValorEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                        ado::Recordset* LRCS, const vb::Variant& Tipodato, const QString& Condicion,
                        bool SoloLectura)
{
    bool existe = false;
    errores::Rutina rutina([](const vb::ErrorVB& error) {
        return vb::MsgBox(error.Description, vb::vbAbortRetryIgnore + vb::vbCritical,
                          QStringLiteral("Aviso al Operador"));
    });
    QString sql;
    rutina.paso([&] {
        const QString cabeza = QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral("  with(nolock)  WHERE ");
        if (!Condicion.isEmpty()) {
            sql = QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)  ")
                  + (Condicion.contains(QStringLiteral(" WHERE "), Qt::CaseInsensitive) ? QStringLiteral(" ")
                                                                                         : QStringLiteral(" WHERE "))
                  + Condicion;
            return;
        }
        switch (Tipodato.esNumerico() ? Tipodato.toLong() : -1) {
        case 8:
            sql = cabeza + QStringLiteral("LTRIM(RTRIM(") + Campo + QStringLiteral(")) ='")
                  + gFunciones->TextoSQL(ValorBuscado) + QStringLiteral("'");
            break;
        case 7:
            sql = cabeza + Campo + QStringLiteral(" = ") + ValorBuscado.trimmed() + QStringLiteral(" ");
            break;
        case 3: case 4: case 5:
            // A decimal point whatever the locale: a comma would split the number in SQL.
            sql = cabeza + Campo + QStringLiteral(" = ")
                  + vb::TextoDouble(vb::Val(ValorBuscado)).trimmed().replace(u',', u'.');
            break;
        default:
            sql = cabeza + Campo + QStringLiteral(" = ") + ValorBuscado;
        }
    });
    rutina.paso([&] { sql = gDB->SS_TSinonimos(sql); });
    ado::Connection& conexion = gDB->gCnn;
    if (LRCS) {
        rutina.paso([&] {
            if (LRCS->State() != ado::adStateClosed)
                LRCS->Close();
        });
        rutina.paso([&] {
            if (SoloLectura)
                LRCS->Open(sql, conexion, ado::adOpenForwardOnly, ado::adLockReadOnly);
            else
                LRCS->Open(sql, conexion, LRCS->CursorType(), LRCS->LockType());
        });
        rutina.paso([&] { existe = !LRCS->BOF(); });
        return existe;
    }
    ado::Recordset rs;
    rutina.paso([&] { rs.Open(sql, conexion, ado::adOpenForwardOnly, ado::adLockReadOnly, -1); });
    rutina.paso([&] { existe = !rs.BOF(); });
    rutina.paso([&] { rs.Close(); });
    return existe;
}

bool ExisteValorEnTabla(const QString& Tabla, const TextoSQLSeguro& ValorBuscado, const QString& Campo,
                        ado::Recordset* LRCS, const vb::Variant& Tipodato, const QString& Condicion,
                        bool SoloLectura)
{
    // Back to the text as typed, so that it is escaped exactly once.
    return ExisteValorEnTabla(Tabla, ValorBuscado.tecleado(), Campo, LRCS, Tipodato, Condicion, SoloLectura);
}

bool PuedeModificarImporte(const QString& IdTarea)
{
    bool puede = false;
    errores::Rutina rutina([](const vb::ErrorVB& error) {
        return TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("PuedeModificarImporte"));
    });
    ado::Recordset rs;
    QString sql = QStringLiteral("SELECT * FROM V_TA_TAREAS  with(nolock)  WHERE IDTAREA = '")
                  + gFunciones->TextoSQL(IdTarea.trimmed(), 4) + QStringLiteral("'");
    rutina.paso([&] { gDB->AbrirRecordset(sql, rs, &gDB->gCnn); });
    rutina.paso([&] {
        if (ado::HayFila(rs)) {
            // A task whose flag was never set cannot have its amount changed.
            const vb::Variant flag = rs[QStringLiteral("modificavalor")].Value();
            puede = !flag.isNull() && vb::CBool(flag);
        }
    });
    rutina.paso([&] { gDB->CierraRecordset(rs); });
    return puede;
}

void FinalizaSistema()
{
    RegistraEgresoTarea();
    gIni.Libera();
    gFunciones.Libera();
    gDisplay.Libera();
    gControles.Libera();
    gDB.Libera();
    gSistema.Libera();
    gPrint.Libera();
}

qint32 BuscaClaveTotalizador(const QString& Clave)
{
    if (gTotalizador.empty())
        vb::Raise(vb::errores::FueraDeRango);
    const QString buscada = Clave.trimmed();
    for (std::size_t i = 0; i < gTotalizador.size(); ++i) {
        const QString clave =
            gFunciones->QuitaCaracteres(gTotalizador[i].Clave, {QString(QChar(255)), QString(QChar(0))}).trimmed();
        if (clave.compare(buscada, Qt::CaseInsensitive) == 0)
            return qint32(i);
    }
    return -1;
}

QString LimpiaTextoFijo(const vb::Variant& Texto)
{
    return gFunciones->QuitaCaracteres(vb::CStr(Texto),
                                       {QString(QChar(0)), QString(QChar(255)), QString(QChar(10))})
        .trimmed();
}

void RecuperaColorDB(QWidget&, const QString&)
{
}
