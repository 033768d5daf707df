#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// One variant of the application's look: the colour roles the screens use, built from the
// brand colour. QML reads it as a value.
struct ThemePalette
{
    Q_GADGET
    QML_VALUE_TYPE(themePalette)
    Q_PROPERTY(bool dark MEMBER dark CONSTANT)
    Q_PROPERTY(QColor brand MEMBER primary CONSTANT)
    Q_PROPERTY(QColor primary MEMBER primary CONSTANT)
    Q_PROPERTY(QColor onPrimary MEMBER onPrimary CONSTANT)
    Q_PROPERTY(QColor primaryContainer MEMBER primaryContainer CONSTANT)
    Q_PROPERTY(QColor onPrimaryContainer MEMBER onPrimaryContainer CONSTANT)
    Q_PROPERTY(QColor secondary MEMBER secondary CONSTANT)
    Q_PROPERTY(QColor onSecondary MEMBER onSecondary CONSTANT)
    Q_PROPERTY(QColor secondaryContainer MEMBER secondaryContainer CONSTANT)
    Q_PROPERTY(QColor onSecondaryContainer MEMBER onSecondaryContainer CONSTANT)
    Q_PROPERTY(QColor tertiary MEMBER tertiary CONSTANT)
    Q_PROPERTY(QColor onTertiary MEMBER onTertiary CONSTANT)
    Q_PROPERTY(QColor error MEMBER error CONSTANT)
    Q_PROPERTY(QColor onError MEMBER onError CONSTANT)
    Q_PROPERTY(QColor errorContainer MEMBER errorContainer CONSTANT)
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(QColor onBackground MEMBER onBackground CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor onSurface MEMBER onSurface CONSTANT)
    Q_PROPERTY(QColor surfaceVariant MEMBER surfaceVariant CONSTANT)
    Q_PROPERTY(QColor onSurfaceVariant MEMBER onSurfaceVariant CONSTANT)
    Q_PROPERTY(QColor outline MEMBER outline CONSTANT)
    Q_PROPERTY(QColor outlineVariant MEMBER outlineVariant CONSTANT)
    Q_PROPERTY(QColor inverseSurface MEMBER inverseSurface CONSTANT)
    Q_PROPERTY(QColor onInverseSurface MEMBER onInverseSurface CONSTANT)
    Q_PROPERTY(QColor fieldFill MEMBER fieldFill CONSTANT)
    Q_PROPERTY(QColor selectedTab MEMBER selectedTab CONSTANT)

public:
    bool dark = false;
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary;
    QColor error, onError, errorContainer;
    QColor background, onBackground, surface, onSurface, surfaceVariant, onSurfaceVariant;
    QColor outline, outlineVariant, inverseSurface, onInverseSurface;
    QColor fieldFill;   // text field fill
    QColor selectedTab; // the bottom bar's mark of the selected tab

    bool operator==(const ThemePalette &) const = default;
};

// The sizes every screen shares, the same in both variants: spacing steps, corner radii, the
// type scale, icon sizes and animation durations. Screens use these instead of numbers.
struct ThemeUnits
{
    Q_GADGET
    QML_VALUE_TYPE(themeUnits)
    Q_PROPERTY(int spacingXxs MEMBER spacingXxs CONSTANT)
    Q_PROPERTY(int spacingXs MEMBER spacingXs CONSTANT)
    Q_PROPERTY(int spacingS MEMBER spacingS CONSTANT)
    Q_PROPERTY(int spacingM MEMBER spacingM CONSTANT)
    Q_PROPERTY(int spacingL MEMBER spacingL CONSTANT)
    Q_PROPERTY(int spacingXl MEMBER spacingXl CONSTANT)
    Q_PROPERTY(int spacingXxl MEMBER spacingXxl CONSTANT)
    Q_PROPERTY(int radiusSmall MEMBER radiusSmall CONSTANT)
    Q_PROPERTY(int radiusToast MEMBER radiusToast CONSTANT)
    Q_PROPERTY(int radiusField MEMBER radiusField CONSTANT)
    Q_PROPERTY(int radiusButton MEMBER radiusButton CONSTANT)
    Q_PROPERTY(int radiusCard MEMBER radiusCard CONSTANT)
    Q_PROPERTY(int radiusSheet MEMBER radiusSheet CONSTANT)
    Q_PROPERTY(int fontCaption MEMBER fontCaption CONSTANT)
    Q_PROPERTY(int fontLabel MEMBER fontLabel CONSTANT)
    Q_PROPERTY(int fontBody MEMBER fontBody CONSTANT)
    Q_PROPERTY(int fontBodyLarge MEMBER fontBodyLarge CONSTANT)
    Q_PROPERTY(int fontTitle MEMBER fontTitle CONSTANT)
    Q_PROPERTY(int fontTitleLarge MEMBER fontTitleLarge CONSTANT)
    Q_PROPERTY(int fontHeadline MEMBER fontHeadline CONSTANT)
    Q_PROPERTY(int weightRegular MEMBER weightRegular CONSTANT)
    Q_PROPERTY(int weightMedium MEMBER weightMedium CONSTANT)
    Q_PROPERTY(int weightSemiBold MEMBER weightSemiBold CONSTANT)
    Q_PROPERTY(int weightBold MEMBER weightBold CONSTANT)
    Q_PROPERTY(int weightExtraBold MEMBER weightExtraBold CONSTANT)
    Q_PROPERTY(int iconSmall MEMBER iconSmall CONSTANT)
    Q_PROPERTY(int iconMedium MEMBER iconMedium CONSTANT)
    Q_PROPERTY(int iconLarge MEMBER iconLarge CONSTANT)
    Q_PROPERTY(int fieldHeight MEMBER fieldHeight CONSTANT)
    Q_PROPERTY(int buttonHeight MEMBER buttonHeight CONSTANT)
    Q_PROPERTY(int contentWidth MEMBER contentWidth CONSTANT)
    Q_PROPERTY(int sheetWidth MEMBER sheetWidth CONSTANT)
    Q_PROPERTY(int durationFast MEMBER durationFast CONSTANT)
    Q_PROPERTY(int durationMedium MEMBER durationMedium CONSTANT)
    Q_PROPERTY(int durationSlow MEMBER durationSlow CONSTANT)
    // For text that is only emoji (reactions, gifts): the system's colour emoji font. Left to
    // fallback, Linux picks black-and-white glyphs from text fonts for many of them.
    Q_PROPERTY(QString emojiFamily MEMBER emojiFamily CONSTANT)

public:
    int spacingXxs = 2, spacingXs = 4, spacingS = 8, spacingM = 12, spacingL = 16, spacingXl = 24,
        spacingXxl = 32;
    int radiusSmall = 8, radiusToast = 12, radiusField = 14, radiusButton = 14, radiusCard = 20,
        radiusSheet = 28;
    int fontCaption = 12, fontLabel = 13, fontBody = 14, fontBodyLarge = 16, fontTitle = 18,
        fontTitleLarge = 22, fontHeadline = 30;
    // Font.Weight values.
    int weightRegular = 400, weightMedium = 500, weightSemiBold = 600, weightBold = 700,
        weightExtraBold = 800;
    int iconSmall = 18, iconMedium = 22, iconLarge = 24;
    int fieldHeight = 56, buttonHeight = 52;
    int contentWidth = 420; // forms and single-column pages
    int sheetWidth = 640;   // sheets on a wide window
    int durationFast = 120, durationMedium = 200, durationSlow = 280;
#ifdef Q_OS_WIN
    QString emojiFamily = QStringLiteral("Segoe UI Emoji");
#else
    QString emojiFamily = QStringLiteral("Noto Color Emoji");
#endif

    bool operator==(const ThemeUnits &) const = default;
};

// The look every screen and control draws with, per QML engine: the palette shown now and
// the units. The application root keeps `palette` on the chosen variant; controls and tests
// without a root see the light one.
class Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ThemePalette palette READ palette WRITE setPalette NOTIFY paletteChanged)
    Q_PROPERTY(bool dark READ isDark NOTIFY paletteChanged)
    Q_PROPERTY(ThemeUnits units READ units CONSTANT)

public:
    explicit Theme(QObject *parent = nullptr);

    ThemePalette palette() const { return m_palette; }
    void setPalette(const ThemePalette &palette);
    bool isDark() const { return m_palette.dark; }
    ThemeUnits units() const { return {}; }

signals:
    void paletteChanged();

private:
    ThemePalette m_palette;
};

namespace BrandColors {
inline const QColor brand{0xF4, 0x3F, 0x6E};
inline const QColor secondary{0xFF, 0x6B, 0x4A};
inline const QColor tertiary{0xA8, 0x55, 0xF7};
} // namespace BrandColors

// A colour of the tonal palette of `seed`: the seed's hue at `chroma` (CIE LCh) and the given
// tone (0 black … 100 white, CIE L*). Out-of-gamut colours lose chroma, never their tone.
QColor tonalColor(const QColor &seed, double chroma, double tone, double hueShift = 0);

ThemePalette buildTheme(bool dark);
