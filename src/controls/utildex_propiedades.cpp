// Design properties of the toolbar and their storage with the host window.
#include "controls/modutildexbar.h"
#include "controls/propiedadesguardadas.h"
#include "controls/utildex.h"
#include "platform/files/archivos.h"

namespace {

QString WithBackslash(const QString& path)
{
    // Folders written the Windows way ("\\") are made local.
    QString s = archivos::RutaLocal(path.trimmed());
    if (!s.isEmpty() && !s.endsWith(QLatin1Char('/')) && !s.endsWith(QLatin1Char('\\')))
        s += QLatin1Char('/');
    return s;
}

}  // namespace

// ---------------------------------------------------------------- check states

void UtilDex::SetImpresoraCheckable(bool v)
{
    impresoraCheckable_ = v;
    if (!v)
        impresoraChecked_ = false;
    Relayout();
    emit PropertyChanged(QStringLiteral("ImpresoraCheckable"));
}

void UtilDex::SetImpresoraChecked(bool v)
{
    if (!impresoraCheckable_)
        return;
    impresoraChecked_ = v;
    Relayout();
    emit PropertyChanged(QStringLiteral("ImpresoraChecked"));
}

void UtilDex::SetCompartirCheckable(bool v)
{
    compartirCheckable_ = v;
    if (!v)
        compartirChecked_ = false;
    Relayout();
    emit PropertyChanged(QStringLiteral("CompartirCheckable"));
}

void UtilDex::SetCompartirChecked(bool v)
{
    if (!compartirCheckable_)
        return;
    compartirChecked_ = v;
    Relayout();
    emit PropertyChanged(QStringLiteral("CompartirChecked"));
}

// ---------------------------------------------------------------- layout values

void UtilDex::SetGroupGap(float v)
{
    groupGap_ = v < 0 ? 0 : v;
    Relayout();
    emit PropertyChanged(QStringLiteral("GroupGap"));
}

void UtilDex::SetGroupBreakAfterTag(const QString& v)
{
    groupBreakTag_ = v.trimmed().toUpper();
    Relayout();
    emit PropertyChanged(QStringLiteral("GroupBreakAfterTag"));
}

void UtilDex::SetGroupBreakTag(const QString& v)
{
    groupBreakTag_ = v.trimmed().toUpper();
    Relayout();
    emit PropertyChanged(QStringLiteral("GroupBreakTag"));
}

void UtilDex::SetSoloTitulo(bool v)
{
    soloTitulo_ = v;
    Relayout();
    emit PropertyChanged(QStringLiteral("SoloTitulo"));
}

void UtilDex::SetShowCaptions(bool v)
{
    showCaptions_ = v;
    Relayout();
    emit PropertyChanged(QStringLiteral("ShowCaptions"));
}

void UtilDex::SetMostrarTitulo(bool v)
{
    showCaptions_ = v;
    Relayout();
    emit PropertyChanged(QStringLiteral("MostrarTitulo"));
}

void UtilDex::SetConTitulo(bool v)
{
    showCaptions_ = v;
    Relayout();
    emit PropertyChanged(QStringLiteral("ConTitulo"));
}

void UtilDex::SetHorizontal(bool v)
{
    horizontal_ = v;
    autoOrientacion_ = false;
    Relayout();
    emit PropertyChanged(QStringLiteral("Horizontal"));
}

void UtilDex::SetModoHorizontal(bool v)
{
    horizontal_ = v;
    autoOrientacion_ = false;
    Relayout();
    emit PropertyChanged(QStringLiteral("ModoHorizontal"));
}

void UtilDex::SetAutoOrientacion(bool v)
{
    autoOrientacion_ = v;
    Relayout();
    emit PropertyChanged(QStringLiteral("AutoOrientacion"));
}

void UtilDex::SetEnabled(bool v)
{
    controlEnabled_ = v;
    if (!v)
        hoverIndex_ = -1;
    Relayout();
    emit PropertyChanged(QStringLiteral("Enabled"));
}

void UtilDex::SetItemHeight(float v)
{
    itemHeight_ = v < 480 ? 480 : v;
    Relayout();
    emit PropertyChanged(QStringLiteral("ItemHeight"));
}

void UtilDex::SetItemGap(float v)
{
    itemGap_ = v < -300 ? -300 : v;
    Relayout();
    emit PropertyChanged(QStringLiteral("ItemGap"));
}

void UtilDex::SetTopOffset(float v)
{
    topOffset_ = v;
    Relayout();
    emit PropertyChanged(QStringLiteral("TopOffset"));
}

void UtilDex::SetTopBotones(float v)
{
    SetTopOffset(v);
    emit PropertyChanged(QStringLiteral("TopBotones"));
}

void UtilDex::SetButtonGap(float v)
{
    itemGap_ = v < -300 ? -300 : v;
    Relayout();
    emit PropertyChanged(QStringLiteral("ButtonGap"));
}

void UtilDex::SetSeparacionBotones(float v)
{
    SetButtonGap(v);
    emit PropertyChanged(QStringLiteral("SeparacionBotones"));
}

void UtilDex::SetIconSize(float v)
{
    if (v <= 0)
        return;
    iconSize_ = v;
    const int px = TwipsToPixels(v);
    iconPx_ = px <= 0 ? 42 : px;
    Relayout();
    emit PropertyChanged(QStringLiteral("IconSize"));
}

void UtilDex::SetIconPx(int v)
{
    iconPx_ = v <= 0 ? 42 : v;
    iconSize_ = PixelsToTwips(iconPx_);
    Relayout();
    emit PropertyChanged(QStringLiteral("IconPx"));
}

void UtilDex::SetTamanoIcono(int v)
{
    SetIconPx(v);
    emit PropertyChanged(QStringLiteral("TamanoIcono"));
}

void UtilDex::SetImageFolder(const QString& v)
{
    imageFolder_ = WithBackslash(v);
    RefreshIcons();
    emit PropertyChanged(QStringLiteral("ImageFolder"));
}

void UtilDex::SetDebugMode(bool v)
{
    debugMode_ = v;
    emit PropertyChanged(QStringLiteral("DebugMode"));
}

// ---------------------------------------------------------------- styles

void UtilDex::SetContextUserName(const QString& v)
{
    contextUserName_ = v.trimmed();
    ApplyColorStyle(ContextStyle());
    emit PropertyChanged(QStringLiteral("ContextUserName"));
}

void UtilDex::SetContextDbName(const QString& v)
{
    contextDbName_ = v.trimmed();
    ApplyColorStyle(ContextStyle());
    emit PropertyChanged(QStringLiteral("ContextDbName"));
}

void UtilDex::SetEstiloVSCode(bool v)
{
    estiloVSCode_ = v;
    if (v)
        AplicarEstiloVSCode(showCaptions_, iconPx_);
    Relayout();
    emit PropertyChanged(QStringLiteral("EstiloVSCode"));
}

void UtilDex::SetEstilo(int v)
{
    ApplyColorStyle(NormalizeStyle(v));
    emit PropertyChanged(QStringLiteral("Estilo"));
}

void UtilDex::SetTheme(int)
{
    // The style saved for the context user and database wins over the number
    // given; a host that wants its own number calls ApplyColorStyle after.
    ApplyColorStyle(ContextStyle());
    emit PropertyChanged(QStringLiteral("Theme"));
}

void UtilDex::SetNormalBackColor(Color v)
{
    normalBackColor_ = v;
    fondoControl_ = ItemNormalColor();
    Relayout();
    emit PropertyChanged(QStringLiteral("NormalBackColor"));
}

void UtilDex::SetActiveBackColor(Color v)
{
    activeBackColor_ = v;
    Relayout();
    emit PropertyChanged(QStringLiteral("ActiveBackColor"));
}

void UtilDex::SetActiveBarColor(Color v)
{
    activeBarColor_ = v;
    Relayout();
    emit PropertyChanged(QStringLiteral("ActiveBarColor"));
}

// ---------------------------------------------------------------- life cycle

void UtilDex::InitProperties()
{
    EnsureCapacity(18);
    itemHeight_ = 520;
    topOffset_ = 10;
    itemGap_ = 0;
    groupGap_ = 0;
    groupBreakTag_.clear();
    iconPx_ = 42;
    iconSize_ = PixelsToTwips(42);
    showCaptions_ = true;
    soloTitulo_ = false;
    horizontal_ = false;
    autoOrientacion_ = true;
    activeIndex_ = -1;
    hoverIndex_ = -1;
    ApplyColorStyle(ContextStyle());
    imageFolder_.clear();
    debugMode_ = false;
    estiloVSCode_ = false;
    controlEnabled_ = true;
    impresoraCheckable_ = true;
    impresoraChecked_ = false;
    compartirCheckable_ = false;
    compartirChecked_ = false;
    LoadDefaultItems();
}

void UtilDex::WriteProperties(PropiedadesGuardadas& b)
{
    b.WriteProperty(QStringLiteral("Enabled"), controlEnabled_, true);
    b.WriteProperty(QStringLiteral("ShowCaptions"), showCaptions_, true);
    b.WriteProperty(QStringLiteral("SoloTitulo"), soloTitulo_, false);
    b.WriteProperty(QStringLiteral("MostrarTitulo"), showCaptions_, true);
    b.WriteProperty(QStringLiteral("ConTitulo"), showCaptions_, true);
    b.WriteProperty(QStringLiteral("Horizontal"), horizontal_, false);
    b.WriteProperty(QStringLiteral("ModoHorizontal"), horizontal_, false);
    b.WriteProperty(QStringLiteral("AutoOrientacion"), autoOrientacion_, true);
    b.WriteProperty(QStringLiteral("ItemHeight"), itemHeight_, 520.0f);
    b.WriteProperty(QStringLiteral("ItemGap"), itemGap_, 0.0f);
    b.WriteProperty(QStringLiteral("ButtonGap"), itemGap_, 0.0f);
    b.WriteProperty(QStringLiteral("SeparacionBotones"), itemGap_, 0.0f);
    b.WriteProperty(QStringLiteral("TopOffset"), topOffset_, 10.0f);
    b.WriteProperty(QStringLiteral("TopBotones"), topOffset_, 10.0f);
    b.WriteProperty(QStringLiteral("GroupGap"), groupGap_, 0.0f);
    b.WriteProperty(QStringLiteral("GroupBreakAfterTag"), groupBreakTag_, QString());
    b.WriteProperty(QStringLiteral("GroupBreakTag"), groupBreakTag_, QString());
    b.WriteProperty(QStringLiteral("IconSize"), iconSize_, 480.0f);
    b.WriteProperty(QStringLiteral("IconPx"), iconPx_, 32);
    b.WriteProperty(QStringLiteral("TamanoIcono"), iconPx_, 32);
    b.WriteProperty(QStringLiteral("Estilo"), styleNumber_, 2);
    b.WriteProperty(QStringLiteral("Theme"), styleNumber_, 2);
    b.WriteProperty(QStringLiteral("NormalBackColor"), normalBackColor_, RGB(52, 52, 52));
    b.WriteProperty(QStringLiteral("ActiveBackColor"), activeBackColor_, RGB(64, 64, 64));
    b.WriteProperty(QStringLiteral("ActiveBarColor"), activeBarColor_, RGB(255, 255, 255));
    b.WriteProperty(QStringLiteral("ImageFolder"), imageFolder_, QString());
    b.WriteProperty(QStringLiteral("ContextUserName"), contextUserName_, QString());
    b.WriteProperty(QStringLiteral("ContextDbName"), contextDbName_, QString());
    b.WriteProperty(QStringLiteral("DebugMode"), debugMode_, false);
    b.WriteProperty(QStringLiteral("EstiloVSCode"), estiloVSCode_, false);
    b.WriteProperty(QStringLiteral("ImpresoraCheckable"), impresoraCheckable_, true);
    b.WriteProperty(QStringLiteral("ImpresoraChecked"), impresoraChecked_, false);
    b.WriteProperty(QStringLiteral("CompartirCheckable"), compartirCheckable_, false);
    b.WriteProperty(QStringLiteral("CompartirChecked"), compartirChecked_, false);
    WriteStdButtons(b);
}

void UtilDex::ReadProperties(const PropiedadesGuardadas& b)
{
    auto leeBool = [&](const char* nombre, bool defecto) {
        return b.ReadProperty(QLatin1String(nombre), defecto).toBool();
    };
    auto leeFloat = [&](const char* nombre, float defecto) {
        return b.ReadProperty(QLatin1String(nombre), defecto).toFloat();
    };
    BeginUpdate();
    controlEnabled_ = leeBool("Enabled", true);
    showCaptions_ = leeBool("ShowCaptions", true);
    soloTitulo_ = leeBool("SoloTitulo", false);
    showCaptions_ = leeBool("MostrarTitulo", showCaptions_);
    showCaptions_ = leeBool("ConTitulo", showCaptions_);
    horizontal_ = leeBool("Horizontal", false);
    horizontal_ = leeBool("ModoHorizontal", horizontal_);
    autoOrientacion_ = leeBool("AutoOrientacion", true);

    // A height equal to the default is not stored, so the default read back
    // is the one written.
    itemHeight_ = leeFloat("ItemHeight", 520);

    const float sinValor = 32767;
    const float itemGap = leeFloat("ItemGap", 30);
    float gap = leeFloat("ButtonGap", sinValor);
    if (gap == sinValor)
        gap = leeFloat("SeparacionBotones", sinValor);
    if (gap == sinValor)
        gap = itemGap == 30 ? 0 : itemGap;
    itemGap_ = gap < -300 ? -300 : gap;

    const float topBotones = leeFloat("TopBotones", 10);
    topOffset_ = leeFloat("TopOffset", topBotones);
    groupGap_ = leeFloat("GroupGap", 0);
    const QString breakTag = b.ReadProperty(QStringLiteral("GroupBreakTag"), QString()).toString();
    groupBreakTag_ = b.ReadProperty(QStringLiteral("GroupBreakAfterTag"), breakTag).toString().trimmed().toUpper();

    iconSize_ = leeFloat("IconSize", 480);
    int px = b.ReadProperty(QStringLiteral("IconPx"), TwipsToPixels(iconSize_)).toInt();
    px = b.ReadProperty(QStringLiteral("TamanoIcono"), px).toInt();
    iconPx_ = px < 1 ? 42 : px;
    iconSize_ = PixelsToTwips(iconPx_);

    ApplyColorStyle(ContextStyle());

    const QString programa = ModUtilDexBar::CarpetaPrograma();
    QString carpeta = ModUtilDexBar::ReadIniValue(QStringLiteral("tb417mw.ini"), QStringLiteral("VexaGestion"),
                                                  QStringLiteral("PathSistema"), programa)
                          .trimmed();
    if (carpeta.isEmpty())
        carpeta = programa;
    imageFolder_ = ModUtilDexBar::EnsureTrailingSlash(carpeta) + QLatin1String("img_menu/");

    contextUserName_ = b.ReadProperty(QStringLiteral("ContextUserName"), QString()).toString();
    contextDbName_ = b.ReadProperty(QStringLiteral("ContextDbName"), QString()).toString();
    debugMode_ = leeBool("DebugMode", false);
    estiloVSCode_ = leeBool("EstiloVSCode", false);
    impresoraCheckable_ = leeBool("ImpresoraCheckable", true);
    impresoraChecked_ = leeBool("ImpresoraChecked", false);
    compartirCheckable_ = leeBool("CompartirCheckable", false);
    compartirChecked_ = leeBool("CompartirChecked", false);
    if (estiloVSCode_)
        AplicarEstiloVSCode(showCaptions_, iconPx_);

    ReadStdButtons(b);
    Relayout();
    EndUpdate();
    RefreshIcons();
}
