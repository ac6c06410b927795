#include "common/comandera.h"

#include "platform/files/archivos.h"
#include "platform/vb/conversion.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"
#include "platform/vexanor/cls_sistema.h"

#include <QFile>

RegistroComandera gRegistroComandera;

namespace {

struct DefinicionCampo {
    QString RegistroComandera::*campo;
    int largo;
};

// The fields in file order; their widths add up to 910.
constexpr DefinicionCampo kCampos[] = {
    {&RegistroComandera::Clave, 254},
    {&RegistroComandera::Impresora, 150},
    {&RegistroComandera::Puerto, 5},
    {&RegistroComandera::Reservado1, 2},
    {&RegistroComandera::ImprimeEmpresa, 1},
    {&RegistroComandera::Empresa, 150},
    {&RegistroComandera::ImprimeDireccion, 1},
    {&RegistroComandera::Direccion, 150},
    {&RegistroComandera::ImprimeNumero, 1},
    {&RegistroComandera::ImprimeCliente, 1},
    {&RegistroComandera::ImprimePie, 1},
    {&RegistroComandera::Pie, 150},
    {&RegistroComandera::Reservado2, 1},
    {&RegistroComandera::Reservado3, 20},
    {&RegistroComandera::Reservado4, 20},
    {&RegistroComandera::ItemDosLineas, 1},
    {&RegistroComandera::Reservado5, 2},
};

QString RutaComanderas()
{
    return archivos::BuscaSinMayusculas(gFunciones->AgregaBarra(archivos::CarpetaPrograma())
                                        + QStringLiteral("Comanderas.cfg"));
}

} // namespace

RegistroComandera::RegistroComandera()
{
    for (const DefinicionCampo& c : kCampos)
        this->*c.campo = QString(c.largo, QChar(0));
}

RegistroComandera RegistroComandera::DesdeBytes(const QByteArray& bytes)
{
    QByteArray completo = bytes.left(kLargo);
    if (completo.size() < kLargo)
        completo.append(kLargo - completo.size(), '\0');
    RegistroComandera r;
    int desde = 0;
    for (const DefinicionCampo& c : kCampos) {
        r.*c.campo = archivos::Desde1252(completo.mid(desde, c.largo));
        desde += c.largo;
    }
    return r;
}

QString ValorCampoComandera(const QString& campo)
{
    return gFunciones->SinNulos(campo);
}

bool MarcaComandera(const QString& campo)
{
    return campo.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
}

qint32 PuertoComandera(const QString& campo)
{
    QString resto = campo;
    resto.remove(QStringLiteral("COM"), Qt::CaseInsensitive);
    return static_cast<qint32>(vb::Val(resto));
}

void ObtieneComandera(bool& Encontrado, const QString& Impresora)
{
    // Opening for random access creates a missing file, as it always has; a
    // file that cannot be written is still read.
    QFile archivo(RutaComanderas());
    if (!archivo.open(QIODevice::ReadWrite) && !archivo.open(QIODevice::ReadOnly))
        return;

    // The station's names whole, as the file's preparers write them: not the
    // program's workstation key, which is cut to 50 characters (a long host
    // name and user would never find their record). A key longer than the
    // record's 254 characters cannot be stored whole and finds nothing, rather
    // than the record of another station that shares its first 254.
    const QString estacion = vb::Trim(gSistema->NombrePC() + QLatin1Char('|') + gSistema->UsuarioWindows());
    const qint64 registros = archivo.size() / RegistroComandera::kLargo;
    for (qint64 n = 1; n <= registros; ++n) {
        gRegistroComandera = RegistroComandera();
        if (!archivo.seek((n - 1) * RegistroComandera::kLargo))
            continue;
        const QByteArray bytes = archivo.read(RegistroComandera::kLargo);
        if (bytes.size() != RegistroComandera::kLargo)
            continue;
        gRegistroComandera = RegistroComandera::DesdeBytes(bytes);

        if (ValorCampoComandera(gRegistroComandera.Clave).compare(estacion, Qt::CaseInsensitive) != 0)
            continue;
        const QString impresora = ValorCampoComandera(gRegistroComandera.Impresora);
        if (impresora.isEmpty())
            continue;
        if (!Impresora.isEmpty() && impresora.compare(Impresora, Qt::CaseInsensitive) != 0)
            continue;
        Encontrado = true;
        break;
    }
}
