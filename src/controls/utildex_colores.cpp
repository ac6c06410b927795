// Colour styles of the toolbar, the code-editor look and the caption font.
#include "controls/modutildexbar.h"
#include "controls/utildex.h"

namespace {

struct Paleta {
    UtilDex::Color normal;
    UtilDex::Color activo;
    UtilDex::Color barra;
};

constexpr Paleta kPaletas[6] = {
    {UtilDex::RGB(52, 52, 52), UtilDex::RGB(74, 74, 74), UtilDex::RGB(255, 255, 255)},  // code editor
    {UtilDex::RGB(96, 138, 204), UtilDex::RGB(20, 78, 170), UtilDex::RGB(170, 205, 245)},
    {UtilDex::RGB(42, 42, 42), UtilDex::RGB(59, 59, 59), UtilDex::RGB(204, 204, 204)},
    {UtilDex::RGB(160, 155, 135), UtilDex::RGB(130, 125, 105), UtilDex::RGB(70, 70, 70)},
    {UtilDex::RGB(135, 133, 150), UtilDex::RGB(105, 103, 125), UtilDex::RGB(35, 75, 150)},
    {UtilDex::RGB(122, 122, 122), UtilDex::RGB(88, 88, 88), UtilDex::RGB(212, 212, 212)},
};

int ClampByte(int value) { return value < 0 ? 0 : (value > 255 ? 255 : value); }

}  // namespace

void UtilDex::ApplyColorStyle(int nStyle)
{
    const int s = (nStyle <= 0 || nStyle > 5) ? 2 : nStyle;
    styleNumber_ = s;
    normalBackColor_ = kPaletas[s].normal;
    activeBackColor_ = kPaletas[s].activo;
    activeBarColor_ = kPaletas[s].barra;
    fondoControl_ = ItemNormalColor();
    update();
    Relayout();
}

void UtilDex::AplicarEstiloVSCode(bool MostrarTitulos, int)
{
    estiloVSCode_ = true;
    horizontal_ = false;
    showCaptions_ = MostrarTitulos;
    iconPx_ = 42;
    iconSize_ = PixelsToTwips(42);
    itemHeight_ = showCaptions_ ? 520 : 600;
    itemGap_ = 0;
    normalBackColor_ = kPaletas[0].normal;
    activeBackColor_ = kPaletas[0].activo;
    activeBarColor_ = kPaletas[0].barra;
    Relayout();
}

UtilDex::Color UtilDex::ShiftColor(Color color, int delta)
{
    const int r = ClampByte((color & 0xFF) + delta);
    const int g = ClampByte(((color >> 8) & 0xFF) + delta);
    const int b = ClampByte(((color >> 16) & 0xFF) + delta);
    return RGB(r, g, b);
}

bool UtilDex::IsLightColor(Color color)
{
    const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    return (299 * r + 587 * g + 114 * b) / 1000 > 204;
}

int UtilDex::NormalizeStyle(int n)
{
    return (n >= 1 && n <= 5) ? n : 2;
}

UtilDex::Color UtilDex::StyleNormalColor() const { return kPaletas[NormalizeStyle(styleNumber_)].normal; }

UtilDex::Color UtilDex::StyleActiveColor() const { return kPaletas[NormalizeStyle(styleNumber_)].activo; }

UtilDex::Color UtilDex::ItemNormalColor() const
{
    if (soloTitulo_ && IsLightColor(normalBackColor_))
        return StyleNormalColor();
    return normalBackColor_;
}

UtilDex::Color UtilDex::ItemHighlightColor() const
{
    if (!soloTitulo_)
        return normalBackColor_;
    if (IsLightColor(normalBackColor_) || IsLightColor(activeBackColor_))
        return StyleActiveColor();
    return activeBackColor_;
}

UtilDex::Color UtilDex::SeparatorColor() const { return ShiftColor(ItemNormalColor(), 28); }

int UtilDex::ContextStyle() const
{
    int estilo = 0;
    ModUtilDexBar::SavedToolbarStyle(estilo, contextUserName_, contextDbName_);
    return NormalizeStyle(estilo);
}

void UtilDex::ApplyCaptionFont()
{
    const QString seccion = ModUtilDexBar::CurrentUserName().toUpper() + QLatin1Char('_')
                            + ModUtilDexBar::CurrentDbName().toUpper() + QLatin1String("Font");
    const QString nombre = ModUtilDexBar::ReadIniValue(QStringLiteral("tb417mw.ini"), seccion,
                                                       QStringLiteral("Font"), QStringLiteral("Segoe UI"))
                               .trimmed();
    fuenteTitulos_ = nombre.isEmpty() ? QStringLiteral("Segoe UI") : nombre;
    update();
}
