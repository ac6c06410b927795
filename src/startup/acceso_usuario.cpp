#include "startup/acceso_usuario.h"

#include "data/ajustes_instalacion.h"
#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/fechas.h"
#include "platform/vb/format.h"
#include "platform/vexanor/cls_funciones.h"
#include "platform/vexanor/cls_sistema.h"

qint32 gIdControlAcceso = 0;

namespace {

EjecutorGuion& Ejecutor()
{
    static EjecutorGuion ejecutor;
    return ejecutor;
}

bool MismoTexto(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString Citado(const QString& texto)
{
    return QLatin1Char('\'') + gFunciones->TextoSQL(texto) + QLatin1Char('\'');
}

QString FechaHoraActual()
{
    const vb::Variant ahora = vb::Variant::Fecha(vb::Now());
    // The "dd/mm/yy hh:mm" form the database converts.
    return vb::Format(ahora, QStringLiteral("dd/mm/yy hh:mm"));
}

} // namespace

QList<ProgramaHermano>& ProgramasHermanos()
{
    static QList<ProgramaHermano> lista;
    return lista;
}

EjecutorGuion EstableceEjecutorGuion(EjecutorGuion ejecutor)
{
    EjecutorGuion anterior = std::move(Ejecutor());
    Ejecutor() = std::move(ejecutor);
    return anterior;
}

bool UsuarioValido(QString& Usuario, QString& Password)
{
    // Nobody is an administrator until a check has passed.
    gDB->gEsAdmin = false;
    // The owner login (a user named like the database) has no row: it
    // passes only with the owner password the installation's settings
    // hold, and is refused while none is set.
    if (MismoTexto(Usuario, gDB->gDBName)) {
        const QString dueno = ClaveDuenoInstalacion();
        if (dueno.isEmpty() || !MismoTexto(dueno, Password))
            return false;
        gUsuarioLogeado = Usuario;
        return true;
    }
    const QString sistema = MismoTexto(NombrePrograma(), QStringLiteral("PELVAR"))
        ? QStringLiteral("SISTEMA = 'PELVAR'")
        : QStringLiteral("(SISTEMA = 'tb417mw' OR SISTEMA = 'VEXA')");
    QString sql = QStringLiteral("SELECT * FROM TA_USUARIOS WHERE NOMBRE = ") + Citado(Usuario.trimmed())
        + QStringLiteral(" AND ") + sistema;
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs, &gDB->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    bool valido = false;
    if (ado::HayFila(rs)) {
        gUsuarioLogeado = Usuario;
        const QString guardada = gFunciones->ValorCampo(rs[QStringLiteral("Password")].Value()).toString();
        // A stored password that does not decipher with this installation's
        // key (or is empty) matches nothing, the empty text included.
        const QString clara = gFunciones->Desencripta(guardada);
        valido = !clara.isEmpty() && MismoTexto(clara, Password);
        if (valido) {
            const vb::Variant admin = rs[QStringLiteral("Administrador")].Value();
            gDB->gEsAdmin = !admin.isNull() && !admin.isEmpty() && admin.toBool();
        }
    }
    gDB->CierraRecordset(rs);
    return valido;
}

bool RegistraIngresoTarea(const QString& Formulario)
{
    errores::Rutina rutina = errores::Rutina::silenciosa();
    QString nombre;
    QString clave;
    QString tarea;
    bool consultaTareas = true;
    bool registra = true;
    rutina.paso([&] {
        nombre = Formulario.isEmpty() ? NombrePrograma() : Formulario;
        if (gUsuarioLogeado.isEmpty())
            gUsuarioLogeado = gDB->gUsuario;
    });
    rutina.paso([&] {
        clave = nombre;
        for (const ProgramaHermano& hermano : ProgramasHermanos()) {
            if (!MismoTexto(hermano.ejecutable, nombre))
                continue;
            if (hermano.efecto == ProgramaHermano::Efecto::Clave)
                clave = hermano.clave;
            else if (hermano.efecto == ProgramaHermano::Efecto::SinTarea)
                consultaTareas = false;
            else
                registra = false;
            break;
        }
    });
    if (!registra)
        return true;
    if (consultaTareas) {
        ado::Recordset rs;
        rutina.paso([&] {
            QString sql = QStringLiteral("SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave , TA_MENU.Nombre ")
                + QStringLiteral(" FROM TA_TAREAS  with(nolock) INNER JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave ")
                + QStringLiteral(" WHERE (TA_TAREAS.USUARIO = '") + gFunciones->TextoSQL(gUsuarioLogeado)
                + QStringLiteral(" ') AND (TA_MENU.Proceso LIKE '%") + gFunciones->TextoSQL(clave)
                + QStringLiteral("%')");
            gDB->AbrirRecordset(sql, rs, &gDB->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly);
        });
        rutina.paso([&] {
            if (ado::HayFila(rs))
                tarea = gFunciones->ValorCampo(rs[QStringLiteral("Nombre")].Value()).toString();
            else if (MismoTexto(gDB->gUsuario, gDB->gDBName)
                     || MismoTexto(gDB->gUsuario, QStringLiteral("SUBGERENTE CENTRAL KX")))
                tarea = NombrePrograma();
        });
        rutina.paso([&] { gDB->CierraRecordset(rs); });
    }
    // The suite's main program keeps no access record.
    if (MismoTexto(NombrePrograma(), QStringLiteral("TB417MW")))
        return true;

    bool huboError = false;
    bool escrita = false;
    rutina.paso([&] {
        const QString sql = QStringLiteral("INSERT INTO Control_Acceso (Maquina,Usuario,Formulario,Tarea,Ingreso,"
                                           "NombreUsuario) VALUES (")
            + Citado(gSistema->NombrePC().trimmed().toUpper()) + QLatin1Char(',')
            + Citado(gUsuarioLogeado.trimmed().toUpper()) + QLatin1Char(',') + Citado(clave.trimmed().toUpper())
            + QLatin1Char(',') + Citado(tarea.trimmed().toUpper()) + QLatin1Char(',') + Citado(FechaHoraActual())
            + QLatin1Char(',') + Citado(gUsuarioLogeado) + QLatin1Char(')');
        if (Ejecutor()) {
            qint32 nativo = 0;
            QString script;
            QString texto;
            Ejecutor()({sql}, huboError, nativo, false, false, script, texto, true);
        } else {
            QString sentencia = sql;
            gDB->gCnn.Errors().Clear();
            gDB->EjecutaConsultaSQL(sentencia);
            huboError = gDB->gCnn.Errors().Count() > 0;
        }
        escrita = !huboError;
    });
    rutina.paso([&] {
        if (huboError)
            return;
        QString sql = QStringLiteral("SELECT @@IDENTITY AS ID");
        ado::Recordset rs;
        gDB->AbrirRecordset(sql, rs, &gDB->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly);
        if (ado::HayFila(rs))
            gIdControlAcceso = rs[QStringLiteral("ID")].Value().toLong();
        gDB->CierraRecordset(rs);
    });
    return escrita;
}

void RegistraEgresoTarea()
{
    try {
        QString sql = QStringLiteral("UPDATE CONTROL_ACCESO ") + QStringLiteral(" SET EGRESO = '")
            + FechaHoraActual() + QStringLiteral("'") + QStringLiteral(" WHERE EGRESO IS NULL AND ")
            + QStringLiteral(" ID = ") + QString::number(gIdControlAcceso);
        gDB->EjecutaConsultaSQL(sql);
    } catch (const vb::ErrorVB& error) {
        vb::MsgBox(error.Description);
    }
}
