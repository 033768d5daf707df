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
    // The brand colour for text and icons on the theme's surfaces, dark enough to read in the
    // light variant; fills keep `primary`.
    Q_PROPERTY(QColor primaryText MEMBER primaryText CONSTANT)
    // What the dating screens mean by colour, the same hue in both variants.
    Q_PROPERTY(QColor like MEMBER like CONSTANT)
    Q_PROPERTY(QColor nope MEMBER nope CONSTANT)
    Q_PROPERTY(QColor superLike MEMBER superLike CONSTANT)
    Q_PROPERTY(QColor boost MEMBER boost CONSTANT)
    // The attention colour for an icon on its own on the theme's surfaces, readable there.
    Q_PROPERTY(QColor boostContent MEMBER boostContent CONSTANT)
    Q_PROPERTY(QColor online MEMBER online CONSTANT)
    Q_PROPERTY(QColor onlineText MEMBER onlineText CONSTANT)
    Q_PROPERTY(QColor verified MEMBER verified CONSTANT)
    Q_PROPERTY(QColor verifiedOnPhoto MEMBER verifiedOnPhoto CONSTANT)
    Q_PROPERTY(QColor brandStrong MEMBER brandStrong CONSTANT)
    // State layers over any surface, and content that is switched off.
    Q_PROPERTY(QColor hover MEMBER hover CONSTANT)
    Q_PROPERTY(QColor pressed MEMBER pressed CONSTANT)
    Q_PROPERTY(QColor disabledContent MEMBER disabledContent CONSTANT)
    // Over photos (cards, tiles, the match dialog's gradient), whatever the variant.
    Q_PROPERTY(QColor onPhoto MEMBER onPhoto CONSTANT)
    Q_PROPERTY(QColor onPhotoMuted MEMBER onPhotoMuted CONSTANT)
    Q_PROPERTY(QColor onPhotoFaint MEMBER onPhotoFaint CONSTANT)
    Q_PROPERTY(QColor glassOnPhoto MEMBER glassOnPhoto CONSTANT)
    Q_PROPERTY(QColor glassOnPhotoHover MEMBER glassOnPhotoHover CONSTANT)
    Q_PROPERTY(QColor shadeOnPhoto MEMBER shadeOnPhoto CONSTANT)
    Q_PROPERTY(QColor shadeOnPhotoHover MEMBER shadeOnPhotoHover CONSTANT)
    Q_PROPERTY(QColor photoFade MEMBER photoFade CONSTANT)
    // Behind sheets and dialogs (it always darkens what it covers), behind the photo viewer,
    // a busy layer, and a soft drop shadow.
    Q_PROPERTY(QColor scrim MEMBER scrim CONSTANT)
    Q_PROPERTY(QColor photoScrim MEMBER photoScrim CONSTANT)
    Q_PROPERTY(QColor busyShade MEMBER busyShade CONSTANT)
    Q_PROPERTY(QColor shadow MEMBER shadow CONSTANT)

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
    QColor primaryText;
    QColor boostContent;
    QColor like, nope, superLike, boost, online, onlineText, verified, verifiedOnPhoto, brandStrong;
    QColor hover, pressed, disabledContent;
    QColor onPhoto, onPhotoMuted, onPhotoFaint, glassOnPhoto, glassOnPhotoHover, shadeOnPhoto,
        shadeOnPhotoHover, photoFade;
    QColor scrim, photoScrim, busyShade, shadow;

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
    Q_PROPERTY(int iconXSmall MEMBER iconXSmall CONSTANT)
    Q_PROPERTY(int iconSmall MEMBER iconSmall CONSTANT)
    Q_PROPERTY(int iconMedium MEMBER iconMedium CONSTANT)
    Q_PROPERTY(int iconLarge MEMBER iconLarge CONSTANT)
    Q_PROPERTY(int iconXLarge MEMBER iconXLarge CONSTANT)
    Q_PROPERTY(int iconHuge MEMBER iconHuge CONSTANT)
    Q_PROPERTY(int spinnerStroke MEMBER spinnerStroke CONSTANT)
    Q_PROPERTY(int fontMicro MEMBER fontMicro CONSTANT)
    Q_PROPERTY(int fontTitleMedium MEMBER fontTitleMedium CONSTANT)
    Q_PROPERTY(int fontDisplay MEMBER fontDisplay CONSTANT)
    Q_PROPERTY(int emojiMedium MEMBER emojiMedium CONSTANT)
    Q_PROPERTY(int emojiLarge MEMBER emojiLarge CONSTANT)
    Q_PROPERTY(int focusWidth MEMBER focusWidth CONSTANT)
    Q_PROPERTY(int focusGap MEMBER focusGap CONSTANT)
    Q_PROPERTY(int buttonHeightSmall MEMBER buttonHeightSmall CONSTANT)
    Q_PROPERTY(int switchWidth MEMBER switchWidth CONSTANT)
    Q_PROPERTY(int switchHeight MEMBER switchHeight CONSTANT)
    Q_PROPERTY(int dialogWidth MEMBER dialogWidth CONSTANT)
    Q_PROPERTY(int touchTarget MEMBER touchTarget CONSTANT)
    Q_PROPERTY(int controlHeightSmall MEMBER controlHeightSmall CONSTANT)
    Q_PROPERTY(int dot MEMBER dot CONSTANT)
    Q_PROPERTY(int badge MEMBER badge CONSTANT)
    Q_PROPERTY(int avatarSmall MEMBER avatarSmall CONSTANT)
    Q_PROPERTY(int avatarMedium MEMBER avatarMedium CONSTANT)
    Q_PROPERTY(int avatarLarge MEMBER avatarLarge CONSTANT)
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
    int iconXSmall = 16, iconSmall = 18, iconMedium = 22, iconLarge = 24, iconXLarge = 28,
        iconHuge = 40;
    int spinnerStroke = 2;
    // Larger text: names over photos and the match title; emoji shown as pictures.
    int fontMicro = 10, fontTitleMedium = 20, fontDisplay = 28, emojiMedium = 32, emojiLarge = 40;
    int focusWidth = 2;         // the ring round the focused control
    int focusGap = 3;           // between a control and its ring
    int buttonHeightSmall = 40; // dialog and text buttons
    int switchWidth = 44, switchHeight = 26;
    int dialogWidth = 400;
    int touchTarget = 44;        // the least height or width of a control
    int controlHeightSmall = 36; // chips, round buttons on photos and in title bars
    int dot = 10;                // the online dot
    int badge = 20;              // counters and small marks
    int avatarSmall = 36, avatarMedium = 52, avatarLarge = 64;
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
    // `color` at opacity `alpha` (0…1): a role's tint behind something of the same role.
    Q_INVOKABLE static QColor alpha(const QColor &color, double alpha);

signals:
    void paletteChanged();

private:
    ThemePalette m_palette;
};

namespace BrandColors {
inline const QColor brand{0xF4, 0x3F, 0x6E};
inline const QColor secondary{0xFF, 0x6B, 0x4A};
inline const QColor tertiary{0xA8, 0x55, 0xF7};
inline const QColor strong{0xE1, 0x1D, 0x57};
inline const QColor green{0x22, 0xC5, 0x5E};
inline const QColor greenText{0x15, 0x80, 0x3D};
inline const QColor red{0xEF, 0x44, 0x44};
inline const QColor sky{0x38, 0xBD, 0xF8};
inline const QColor skyLight{0x7D, 0xD3, 0xFC};
} // namespace BrandColors

// A colour of the tonal palette of `seed`: the seed's hue at `chroma` (CIE LCh) and the given
// tone (0 black … 100 white, CIE L*). Out-of-gamut colours lose chroma, never their tone.
QColor tonalColor(const QColor &seed, double chroma, double tone, double hueShift = 0);

ThemePalette buildTheme(bool dark);
