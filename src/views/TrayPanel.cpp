// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/TrayPanel.h"

#include "core/Log.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <algorithm>

namespace sorvel::tray_panel {

namespace {

constexpr int kMargin = 2;

} // namespace

std::optional<bool> looksDark(const QImage &around, int margin)
{
    const int w = around.width(), h = around.height();
    if (w <= 2 * margin || h <= 0)
        return std::nullopt;
    QList<int> lightness;
    // Beside the icon, down its whole height.
    for (int y = 0; y < h; y += std::max(1, h / 8)) {
        for (int x = 0; x < margin; ++x) {
            lightness << around.pixelColor(x, y).lightness();
            lightness << around.pixelColor(w - 1 - x, y).lightness();
        }
    }
    // The icon's left corners (its right ones carry the badge).
    for (const QPoint p : {QPoint(margin, 0), QPoint(margin, h - 1)})
        lightness << around.pixelColor(p).lightness();
    std::sort(lightness.begin(), lightness.end());
    // Three quarters of the pixels on one side of the middle: a plain panel, light or dark.
    const int low = lightness.at(lightness.size() / 4), high = lightness.at(lightness.size() * 3 / 4);
    if (high < 110)
        return true;
    if (low > 145)
        return false;
    return std::nullopt;
}

std::optional<bool> darkBehind(const QRect &icon)
{
    if (!icon.isValid() || icon.width() < 8 || QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    QScreen *screen = QGuiApplication::screenAt(icon.center());
    if (!screen)
        return std::nullopt;
    // Window 0 is the whole screen: what the panel draws around and under the icon.
    const QRect local = icon.translated(-screen->geometry().topLeft()).adjusted(-kMargin, 0, kMargin, 0);
    const QImage shot = screen->grabWindow(0, local.x(), local.y(), local.width(), local.height()).toImage();
    if (shot.isNull())
        return std::nullopt;
    // The picture is in device pixels: the margin scales with it.
    const int margin = std::max(1, int(kMargin * shot.devicePixelRatio()));
    return looksDark(shot, margin);
}

bool follow(const QRect &icon, bool &dark)
{
    const auto behind = darkBehind(icon);
    if (!behind || *behind == dark)
        return false;
    dark = *behind;
    SV_INFO(dark ? "[TrayShell] Action, The Panel Is Dark: The Light Glyph." : "[TrayShell] Action, The Panel Is Light: The Dark Glyph.");
    return true;
}

} // namespace sorvel::tray_panel
