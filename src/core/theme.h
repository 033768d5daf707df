#pragma once

#include <QColor>
#include <QObject>

// One variant of the application's look: the colour roles the screens use, built from the
// brand colour, plus the fixed shapes. QML reads it as a value.
struct ThemePalette
{
    Q_GADGET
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
    Q_PROPERTY(int cardRadius MEMBER cardRadius CONSTANT)
    Q_PROPERTY(int fieldRadius MEMBER fieldRadius CONSTANT)
    Q_PROPERTY(int buttonRadius MEMBER buttonRadius CONSTANT)
    Q_PROPERTY(int buttonHeight MEMBER buttonHeight CONSTANT)
    Q_PROPERTY(int toastRadius MEMBER toastRadius CONSTANT)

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
    int cardRadius = 20;
    int fieldRadius = 14;
    int buttonRadius = 14;
    int buttonHeight = 52;
    int toastRadius = 12;

    bool operator==(const ThemePalette &) const = default;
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
