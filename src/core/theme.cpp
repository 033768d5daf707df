/*
 * Builds the application's colour palettes. tonalColor takes a seed's hue in CIE LCh, applies the
 * requested tone and chroma, and converts back to sRGB, lowering chroma until the colour fits.
 * buildTheme calls it with a fixed chroma per role family and fixed tones per variant, and fills
 * the rest from brand constants and alpha tints. Theme holds the palette shown, starting light,
 * and signals only real changes.
 */
#include "theme.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;

double toLinear(double c)
{
    // The sRGB decoding curve; a channel of 0.5 gives about 0.214.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double fromLinear(double c)
{
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

struct Lch
{
    double l, c, h; // h in degrees
};

// sRGB ↔ CIE L*a*b* (D65), the space the tonal palette is spaced in.
Lch toLch(const QColor &color)
{
    const double r = toLinear(color.redF()), g = toLinear(color.greenF()),
                 b = toLinear(color.blueF());
    // Linear sRGB to XYZ, with x and z divided by the D65 white so that white gives x = y = z = 1.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    // The CIE f function: cube root above (6/29)^3, a straight line below it.
    const auto f
        = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    const double L = 116 * f(y) - 16, A = 500 * (f(x) - f(y)), B = 200 * (f(y) - f(z));
    // atan2 gives −180…180, so adding 360 and taking fmod maps the hue into 0…360.
    return {L, std::hypot(A, B), std::fmod(std::atan2(B, A) * 180 / pi + 360, 360)};
}

// Returns false, leaving `out` untouched, when the LCh colour lies outside sRGB.
bool fromLch(const Lch &lch, QColor *out)
{
    const double A = lch.c * std::cos(lch.h * pi / 180), B = lch.c * std::sin(lch.h * pi / 180);
    const double fy = (lch.l + 16) / 116, fx = fy + A / 500, fz = fy - B / 200;
    const auto inv = [](double t) {
        return t * t * t > 216.0 / 24389 ? t * t * t : (116 * t - 16) / (24389.0 / 27);
    };
    const double x = inv(fx) * 0.95047, y = inv(fy), z = inv(fz) * 1.08883;
    const double rgb[3]
        = {3.2406 * x - 1.5372 * y - 0.4986 * z, -0.9689 * x + 1.8758 * y + 0.0415 * z,
           0.0557 * x - 0.2040 * y + 1.0570 * z};
    double c[3];
    for (int i = 0; i < 3; ++i) {
        // Channels more than 0.0001 outside 0…1 mean out of gamut; smaller overshoots are clamped
        // instead.
        if (rgb[i] < -0.0001 || rgb[i] > 1.0001)
            return false;
        c[i] = std::clamp(fromLinear(std::clamp(rgb[i], 0.0, 1.0)), 0.0, 1.0);
    }
    *out = QColor(qRound(c[0] * 255), qRound(c[1] * 255), qRound(c[2] * 255));
    return true;
}

} // namespace

QColor tonalColor(const QColor &seed, double chroma, double tone, double hueShift)
{
    const Lch base = toLch(seed);
    // Only the hue comes from the seed; its lightness and chroma are dropped. Tone is clamped to
    // 0…100, and the shifted hue wraps, so 350 + 20 gives 10.
    Lch lch{std::clamp(tone, 0.0, 100.0), chroma, std::fmod(base.h + hueShift + 360, 360)};
    QColor color;
    // Lower the chroma until the colour fits sRGB; grey always fits.
    for (; lch.c > 0; lch.c -= 0.5) {
        // Chroma 60 is tried at 60, 59.5, … 0.5, at most 120 conversions, and the first in-gamut
        // result is returned.
        if (fromLch(lch, &color))
            return color;
    }
    // Chroma 0 gives the grey of the requested tone.
    lch.c = 0;
    fromLch(lch, &color);
    return color;
}

ThemePalette buildTheme(bool dark)
{
    const QColor seed = BrandColors::brand;
    // Chroma of each palette, as the tonal method spaces them: vivid primary, muted neutrals.
    const auto primary = [&](double t) { return tonalColor(seed, 60, t); };
    // The secondary palette takes its hue from the secondary brand colour, not from the seed.
    const auto secondary = [&](double t) { return tonalColor(BrandColors::secondary, 24, t); };
    const auto neutral = [&](double t) { return tonalColor(seed, 4, t); };
    const auto neutralVariant = [&](double t) { return tonalColor(seed, 10, t); };
    const QColor errorSeed(0xB3, 0x26, 0x1E);
    const auto error = [&](double t) { return tonalColor(errorSeed, 70, t); };

    ThemePalette p;
    p.dark = dark;
    // The main role colours are the brand colours themselves in both variants; containers and
    // neutrals come from the tonal palettes.
    p.primary = BrandColors::brand;
    p.secondary = BrandColors::secondary;
    p.tertiary = BrandColors::tertiary;
    p.onPrimary = p.onSecondary = p.onTertiary = QColor(Qt::white);
    // Dark: containers at tone 30 with content at 90. Light: 90 with 10. Either way there is a
    // wide tone gap between a container and its content.
    if (dark) {
        p.primaryContainer = primary(30);
        p.onPrimaryContainer = primary(90);
        p.secondaryContainer = secondary(30);
        p.onSecondaryContainer = secondary(90);
        p.error = error(80);
        p.onError = error(20);
        p.errorContainer = error(30);
        // Background, surface and field fill are fixed colours rather than tonal ones.
        p.background = QColor(0x0B, 0x0A, 0x0E);
        p.surface = QColor(0x15, 0x13, 0x1C);
        p.fieldFill = QColor(0x20, 0x1D, 0x29);
        p.onBackground = p.onSurface = neutral(90);
        p.surfaceVariant = neutralVariant(30);
        p.onSurfaceVariant = neutralVariant(80);
        p.outline = neutralVariant(60);
        p.outlineVariant = neutralVariant(30);
        p.inverseSurface = neutral(90);
        p.onInverseSurface = neutral(20);
    } else {
        p.primaryContainer = primary(90);
        p.onPrimaryContainer = primary(10);
        p.secondaryContainer = secondary(90);
        p.onSecondaryContainer = secondary(10);
        p.error = error(40);
        p.onError = QColor(Qt::white);
        p.errorContainer = error(90);
        p.background = QColor(0xFB, 0xF7, 0xF8);
        p.surface = QColor(Qt::white);
        p.fieldFill = QColor(Qt::white);
        p.onBackground = p.onSurface = neutral(10);
        p.surfaceVariant = neutralVariant(90);
        p.onSurfaceVariant = neutralVariant(30);
        p.outline = neutralVariant(50);
        p.outlineVariant = neutralVariant(80);
        p.inverseSurface = neutral(20);
        p.onInverseSurface = neutral(95);
    }
    p.selectedTab = Theme::alpha(BrandColors::brand, 0.16);

    // Tone 70 on dark surfaces, 40 on light ones.
    p.primaryText = primary(dark ? 70 : 40);
    p.like = p.online = BrandColors::green;
    p.onlineText = dark ? BrandColors::green : BrandColors::greenText;
    p.nope = BrandColors::red;
    p.superLike = BrandColors::tertiary;
    p.boost = BrandColors::secondary;
    // In the light variant the secondary brand colour is replaced by its tonal version at tone 55.
    p.boostContent = dark ? BrandColors::secondary : tonalColor(BrandColors::secondary, 70, 55);
    p.verified = BrandColors::sky;
    p.verifiedOnPhoto = BrandColors::skyLight;
    p.brandStrong = BrandColors::strong;

    // A mid grey reads on light and dark surfaces alike.
    p.hover = QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.08f);
    p.pressed = QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.16f);
    // Derived from onSurface, so it follows the variant chosen above.
    p.disabledContent = Theme::alpha(p.onSurface, 0.38);

    const QColor white(Qt::white), black(Qt::black);
    p.onPhoto = white;
    p.onPhotoMuted = Theme::alpha(white, 0.7);
    p.onPhotoFaint = Theme::alpha(white, 0.38);
    p.glassOnPhoto = Theme::alpha(white, 0.24);
    p.glassOnPhotoHover = Theme::alpha(white, 0.32);
    p.shadeOnPhoto = Theme::alpha(black, 0.38);
    p.shadeOnPhotoHover = Theme::alpha(black, 0.55);
    p.photoFade = Theme::alpha(black, 0.8);

    // Dark variant: a deeper scrim, so that it still darkens a background that is nearly black.
    p.scrim = Theme::alpha(black, dark ? 0.6 : 0.4);
    p.photoScrim = Theme::alpha(black, 0.85);
    p.busyShade = Theme::alpha(black, 0.2);
    p.shadow = Theme::alpha(black, dark ? 0.3 : 0.08);
    return p;
}

QColor Theme::alpha(const QColor &color, double alpha)
{
    QColor out = color;
    // Out-of-range alphas are clamped, so 1.5 gives full opacity.
    out.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return out;
}

// Starts on the light palette until setPalette is called.
Theme::Theme(QObject *parent)
    : QObject(parent)
    , m_palette(buildTheme(false))
{}

void Theme::setPalette(const ThemePalette &palette)
{
    // The defaulted == compares every field, so an identical palette emits no paletteChanged.
    if (palette == m_palette)
        return;
    m_palette = palette;
    emit paletteChanged();
}
