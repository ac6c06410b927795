#include "startup/configuracion_precargada.h"
#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/vb/conversion.h"
#include "platform/vb/fechas.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

#include <functional>
#include <initializer_list>

bool gMostrarStockEnConsultas = false;
QString gTituloClientes;
QString gTituloProveedores;
bool gExigeClaveConsultaLike = false;
bool gUsaConsultaLike = false;
QString gCantidadDecimales;
bool gUsaMultilesMonedas = false;
bool gUsaFacturaProforma = false;
bool gUsaCCosto = false;
bool gUsaStockUDKG = false;
QString gUnidadM3;
QString gUnidadBL;
QString gUnidadKG;
qint16 gPeriodo = 0;
bool gRazonSocialPorUneg = false;
bool gValidaCodigoBarra = false;
bool gModuloOrdenDeTrabajo = false;
bool gVModificaCPrecio = false;
bool gCModificaCPrecio = false;
bool gMaderera = false;
QString gMadTiras;
QString gMadP2;
QString gMadML;
QString gMadM2;
QString gMadHojas;
QString gMadMLP2;
QString gMadM2P2;
QString gMadMLM2;
QString gCuentaCtroDist;
vb::Moneda gMaxDto;
vb::Moneda gMaxDtoProforma;
bool gPideClaveStockNeg = false;
bool gPideClaveMarkUpBase = false;
bool gPideClaveLimiteCredito = false;
bool gBloqueoActivo = false;
bool gUtilizarFechaDia = false;
bool gAsignacionAutomaticaDeLoteING = false;
bool gAsignacionAutomaticaDeLoteINGOP = false;
qint16 gCondIvaEmpresa = 0;
QString gTopDefault;

QString gArchivoTareas;
bool gConfiguracionCargada = false;
QString gUnidadNegocio;
QString gClasePUsa;
QString gCondicionIvaUN;

namespace {

// Colours as red + 256 * green + 65536 * blue.
constexpr qint32 Color(qint32 rojo, qint32 verde, qint32 azul)
{
    return rojo + 256 * verde + 65536 * azul;
}
constexpr qint32 kFondoClaro = Color(230, 243, 255);
constexpr qint32 kCian = Color(0, 255, 255);
constexpr qint32 kFondoCrema = Color(255, 252, 229);
const QString kUnidadPorDefecto = QStringLiteral("   1");

bool Igual(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool EsSi(const QString& valor)
{
    return Igual(valor, QStringLiteral("SI"));
}

bool EsSiRecortado(const QString& valor)
{
    return Igual(valor.trimmed(), QStringLiteral("SI"));
}

bool NoEsNo(const QString& valor)
{
    return !Igual(valor.trimmed(), QStringLiteral("NO"));
}

bool NiBlancoNiNo(const QString& valor)
{
    return !(valor.trimmed().isEmpty() || Igual(valor, QStringLiteral("NO")));
}

// A 16-bit whole number: the leading number, rounded; none, or one beyond
// 16 bits, reads 0.
qint16 Entero(const QString& valor)
{
    constexpr vb::RangoAjuste k16Bits{-32768, 32767, 0};
    return qint16(vb::EnteroDeAjuste(valor, k16Bits));
}

vb::Moneda Moneda(const QString& valor)
{
    return vb::ImporteDeAjuste(valor, vb::kAjusteImporte);
}

// A colour number, read as an amount and rounded: any that 32 bits hold
// (the system's colours are negative); beyond them, none (0).
qint32 ColorDe(const QString& valor)
{
    constexpr vb::RangoAjuste kColor{-2147483648.0, 2147483647.0, 0, false, vb::LecturaAjuste::Completa};
    return vb::CLng(vb::Variant(vb::ImporteDeAjuste(valor, kColor)));
}

QString Dato(const QString& clave)
{
    return Cfg(clave, QStringLiteral("DATOS"));
}

bool EsProgramaDeVentas()
{
    const QString programa = NombrePrograma();
    for (const QString& nombre : ProgramasDeVentas()) {
        if (Igual(programa, nombre))
            return true;
    }
    return false;
}

void LeeUsuario(errores::Rutina& r)
{
    r.paso([] {
        QString sql = QStringLiteral("Select * from ta_usuarios  with(nolock)  where Nombre = '")
            + gFunciones->TextoSQL(gUsuarioLogeado) + QStringLiteral("'");
        ado::Recordset rs;
        gDB->AbrirRecordset(sql, rs, &gDB->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly);
        if (ado::HayFila(rs)) {
            gUnidadNegocio = gFunciones->ValorCampo(rs[QStringLiteral("UNegocio")].Value()).toString();
            if (gUsaFacturaProforma) {
                const vb::Variant ver = rs[QStringLiteral("verproforma")].Value();
                if (!ver.isNull())
                    gUsaFacturaProforma = vb::CBool(ver);
            }
            gClasePUsa = gFunciones->QuitaCaracteres(
                gFunciones->ValorCampo(rs[QStringLiteral("CLASEPUSA")].Value()).toString().trimmed(),
                QStringLiteral(","));
        }
        gDB->CierraRecordset(rs);
    });
    r.paso([] {
        if (gUnidadNegocio.isEmpty())
            gUnidadNegocio = kUnidadPorDefecto;
    });
}

} // namespace

QStringList ProgramasDeVentasPorDefecto()
{
    return {QStringLiteral("VENTAS"),          QStringLiteral("VENTAS2"),
            QStringLiteral("VENTASMOSTRADOR"), QStringLiteral("PEDIDOS"),
            QStringLiteral("PEDIDOS2"),        QStringLiteral("TPV"),
            QStringLiteral("PRESUPUESTOS"),    QStringLiteral("ORDENTRABAJO"),
            QStringLiteral("INFORMEDIFERIDO"), QStringLiteral("FACTURACIONAUTOMATICA")};
}

QStringList& ProgramasDeVentas()
{
    static QStringList programas = ProgramasDeVentasPorDefecto();
    return programas;
}

void CfgMasUsadas(const QString& CarpetaPrograma)
{
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([] { vb::Randomize(vb::Timer()); });
    r.paso([] {
        gTablaConfiguracion = QStringLiteral("ta_configuracion");
        CfgCachePrecargarConfiguracion(true);
    });

    r.paso([] { gMostrarStockEnConsultas = EsSi(Dato(QStringLiteral("MostrarStockenConsultas"))); });
    r.paso([] { gTituloClientes = Dato(QStringLiteral("TituloClientes")).trimmed(); });
    r.paso([] { gTituloProveedores = Dato(QStringLiteral("TituloProveedores")).trimmed(); });
    r.paso([&] { gArchivoTareas = CarpetaPrograma + QStringLiteral("QZDOCTareas.qzv"); });
    r.paso([] { gExigeClaveConsultaLike = EsSi(Dato(QStringLiteral("EXIGECLAVECONSULTALIKEARTICULOS"))); });
    r.paso([] { gUsaConsultaLike = EsSi(Dato(QStringLiteral("UsaConsultaLike"))); });
    r.paso([] { gCantidadDecimales = Dato(QStringLiteral("CantidadDecimales")); });
    r.paso([] { gConfidencialidad = EsSi(Dato(QStringLiteral("SS_CONFIDENCIALIDAD"))); });

    r.paso([] {
        if (!EsProgramaDeVentas())
            return;
        const QString ventas = Dato(QStringLiteral("CantidadDecimalesVentas"));
        if (vb::EnteroDeAjuste(ventas, kRangoCantidadDecimales) > 0)
            gCantidadDecimales = ventas;
    });

    r.paso([] { gUsaMultilesMonedas = EsSi(Dato(QStringLiteral("UsaMultilesMonedas"))); });
    r.paso([] { gUsaFacturaProforma = EsSi(Dato(QStringLiteral("UsaFacturaProforma"))); });
    r.paso([] { gUsaCCosto = EsSi(Dato(QStringLiteral("USACCOSTO"))); });
    r.paso([] { gUsaStockUDKG = EsSi(Dato(QStringLiteral("USA_STK_STOCK_UDKG"))); });

    LeeUsuario(r);

    r.paso([] { gUnidadM3 = Dato(QStringLiteral("UNIDADDEMEDIDA_M3")).trimmed(); });
    r.paso([] { gUnidadBL = Dato(QStringLiteral("UNIDADDEMEDIDA_BL")).trimmed(); });
    r.paso([] { gUnidadKG = Dato(QStringLiteral("UNIDADDEMEDIDA_KG")).trimmed(); });
    r.paso([] { gPeriodo = Entero(Dato(QStringLiteral("PERIODO"))); });
    r.paso([] { gRazonSocialPorUneg = EsSiRecortado(Dato(QStringLiteral("RazonSocialPorUneg"))); });
    r.paso([] { gValidaCodigoBarra = EsSiRecortado(Dato(QStringLiteral("VALIDACODIGOBARRA"))); });
    r.paso([] { gConfiguracionCargada = true; });

    r.paso([] { gColorFondo = ColorDe(Dato(QStringLiteral("CFondo"))); });
    r.paso([] { gColorLetra = ColorDe(Dato(QStringLiteral("CLetra"))); });
    r.paso([] {
        if (gColorFondo != gColorLetra)
            return;
        GrabaDfg(QStringLiteral("CFondo"), vb::Variant(kFondoClaro), {}, false, QStringLiteral("DATOS"), true, false);
        gColorFondo = kFondoClaro;
        GrabaDfg(QStringLiteral("CLetra"), vb::Variant(qint32(0)), {}, false, QStringLiteral("DATOS"), true, false);
        gColorLetra = 0;
    });
    r.paso([] {
        // Backgrounds that make the text hard to read are replaced for this run only.
        if (gColorFondo == kCian)
            gColorFondo = kFondoClaro;
        if (gColorFondo == 0)
            gColorFondo = kFondoCrema;
    });

    r.paso([] { gModuloOrdenDeTrabajo = NoEsNo(Dato(QStringLiteral("ModuloOrdenDeTrabajo"))); });
    r.paso([] { gVModificaCPrecio = NiBlancoNiNo(Dato(QStringLiteral("V_ModificaCPrecio"))); });
    r.paso([] { gCModificaCPrecio = NiBlancoNiNo(Dato(QStringLiteral("C_ModificaCPrecio"))); });
    r.paso([] { gMaderera = NiBlancoNiNo(Dato(QStringLiteral("MADERERA"))); });
    r.paso([] { gMadTiras = Dato(QStringLiteral("MAD_TIRAS")).trimmed(); });
    r.paso([] { gMadP2 = Dato(QStringLiteral("MAD_P2")).trimmed(); });
    r.paso([] { gMadML = Dato(QStringLiteral("MAD_ML")).trimmed(); });
    r.paso([] { gMadM2 = Dato(QStringLiteral("MAD_M2")).trimmed(); });
    r.paso([] { gMadHojas = Dato(QStringLiteral("MAD_HOJAS")).trimmed(); });
    r.paso([] { gMadMLP2 = Dato(QStringLiteral("MAD_ML_P2")).trimmed(); });
    r.paso([] { gMadM2P2 = Dato(QStringLiteral("MAD_M2_P2")).trimmed(); });
    r.paso([] { gMadMLM2 = Dato(QStringLiteral("MAD_ML_M2")).trimmed(); });
    r.paso([] { gCuentaCtroDist = Dato(QStringLiteral("CuentaCtroDist")).trimmed(); });
    r.paso([] { gMaxDto = Moneda(Dato(QStringLiteral("MaxDto")).trimmed()); });
    r.paso([] { gMaxDtoProforma = Moneda(Dato(QStringLiteral("MaxDtoProforma")).trimmed()); });
    r.paso([] { gPideClaveStockNeg = NiBlancoNiNo(Dato(QStringLiteral("PideClave_StockNeg"))); });
    r.paso([] { gPideClaveMarkUpBase = NiBlancoNiNo(Dato(QStringLiteral("PideClave_MarkUpBase"))); });
    r.paso([] { gPideClaveLimiteCredito = NiBlancoNiNo(Dato(QStringLiteral("PideClave_LimiteCredito"))); });
    r.paso([] { gBloqueoActivo = EsSi(Dato(QStringLiteral("SS_BloqueoActivo"))); });
    r.paso([] { gUtilizarFechaDia = EsSi(Dato(QStringLiteral("UTILIZARFECHADIA"))); });
    r.paso([] { gAsignacionAutomaticaDeLoteING = EsSi(Dato(QStringLiteral("AsignacionAutomaticaDeLoteING"))); });
    r.paso([] { gAsignacionAutomaticaDeLoteINGOP = EsSi(Dato(QStringLiteral("AsignacionAutomaticaDeLoteINGOP"))); });

    r.paso([] { gCondIvaEmpresa = Entero(Dato(QStringLiteral("CONDIVAEMPRESA"))); });
    r.paso([] {
        if (gCondIvaEmpresa == 0)
            gCondIvaEmpresa = Entero(Dato(QStringLiteral("CONDIVA")));
    });
    r.paso([] {
        QString razon, cuit, inicio, brutos, condicion, pdv, domicilio;
        DatosFiscalesUnidadNegocio(gUnidadNegocio, razon, cuit, inicio, brutos, condicion, pdv, domicilio);
    });
    r.paso([] {
        if (gCondIvaEmpresa == 0)
            gCondIvaEmpresa = 1;
    });

    r.paso([] {
        const QString tope = Dato(QStringLiteral("Top_Default"));
        gTopDefault = tope.trimmed().isEmpty() ? QStringLiteral("1000") : tope;
    });
}

void DatosFiscalesUnidadNegocio(const QString& UNegocio, QString& RazonSocial, QString& Cuit,
                                QString& InicioActividades, QString& IngresosBrutos,
                                QString& CondicionIva, QString& PDV, QString& Domicilio)
{
    if (!UNegocio.isEmpty()) {
        ado::Recordset rs;
        const bool hallada = gDB->ExisteEnTabla(QStringLiteral("v_ta_unidadNegocio"),
                                                gFunciones->TextoSQL(UNegocio, 4),
                                                QStringLiteral("codigo"), &rs, 8, {}, true);
        if (hallada) {
            RazonSocial = gFunciones->ValorCampo(rs[QStringLiteral("razon_social")].Value()).toString();
            Cuit = gFunciones->ValorCampo(rs[QStringLiteral("Cuit")].Value()).toString();
            if (!Cuit.isEmpty()) {
                const QString unidad = UNegocio.trimmed();
                InicioActividades = Dato(QStringLiteral("INICIO_ACTIVIDADES_UN_") + unidad).trimmed();
                IngresosBrutos = Dato(QStringLiteral("INGRESOS_BRUTOS_UN_") + unidad).trimmed();
                CondicionIva = Dato(QStringLiteral("CONDICIONIVA_UN_") + unidad).trimmed();
                Domicilio = Dato(QStringLiteral("DOMICILIO_UN_") + unidad).trimmed();
            } else {
                RazonSocial.clear();
                InicioActividades.clear();
                IngresosBrutos.clear();
                CondicionIva.clear();
                Domicilio.clear();
            }
            PDV = gFunciones->ValorCampo(rs[QStringLiteral("PDV")].Value()).toString().trimmed();
        }
        gDB->CierraRecordset(rs);
    }

    if (RazonSocial.isEmpty())
        RazonSocial = Dato(QStringLiteral("NOMBRE"));
    if (Cuit.isEmpty())
        Cuit = Dato(QStringLiteral("cuit"));
    if (CondicionIva.isEmpty())
        CondicionIva = Dato(QStringLiteral("CONDIVAEMPRESA"));
    if (InicioActividades.isEmpty())
        InicioActividades = Dato(QStringLiteral("INICIOACTIVIDADES")).trimmed();
    if (IngresosBrutos.isEmpty())
        IngresosBrutos = Dato(QStringLiteral("NROINGRESOSBRUTOS")).trimmed();
    if (Domicilio.isEmpty()) {
        Domicilio = Dato(QStringLiteral("CALLE")) + QStringLiteral(" ") + Dato(QStringLiteral("NUMERO"))
            + QStringLiteral("  ") + Dato(QStringLiteral("PISO")) + QStringLiteral(" ")
            + Dato(QStringLiteral("Departamento"));
    }

    gCondicionIvaUN = CondicionIva;
    gCondIvaEmpresa = vb::CInt(vb::Variant(CondicionIva));
}

bool EsAlicuotaIVAValida(float Alicuota)
{
    const vb::Moneda alicuota = vb::Moneda::fromDouble(double(Alicuota));
    for (const QString& clave : {QStringLiteral("PIVA"), QStringLiteral("PIVAREC"), QStringLiteral("PIVADIF"),
                                 QStringLiteral("PIVADIF1"), QStringLiteral("PIVADIF2")}) {
        if (Moneda(Dato(clave)) == alicuota)
            return true;
    }
    return false;
}

void RestableceConfiguracionPrecargada()
{
    gMostrarStockEnConsultas = gExigeClaveConsultaLike = gUsaConsultaLike = false;
    gUsaMultilesMonedas = gUsaFacturaProforma = gUsaCCosto = gUsaStockUDKG = false;
    gRazonSocialPorUneg = gValidaCodigoBarra = gModuloOrdenDeTrabajo = false;
    gVModificaCPrecio = gCModificaCPrecio = gMaderera = false;
    gPideClaveStockNeg = gPideClaveMarkUpBase = gPideClaveLimiteCredito = false;
    gBloqueoActivo = gUtilizarFechaDia = false;
    gAsignacionAutomaticaDeLoteING = gAsignacionAutomaticaDeLoteINGOP = false;
    gConfiguracionCargada = false;
    for (QString* texto : {&gTituloClientes, &gTituloProveedores, &gCantidadDecimales, &gUnidadM3, &gUnidadBL,
                           &gUnidadKG, &gMadTiras, &gMadP2, &gMadML, &gMadM2, &gMadHojas, &gMadMLP2,
                           &gMadM2P2, &gMadMLM2, &gCuentaCtroDist, &gTopDefault, &gArchivoTareas,
                           &gUnidadNegocio, &gClasePUsa, &gCondicionIvaUN})
        texto->clear();
    gPeriodo = 0;
    gCondIvaEmpresa = 0;
    gMaxDto = gMaxDtoProforma = vb::Moneda();
    ProgramasDeVentas() = ProgramasDeVentasPorDefecto();
}
