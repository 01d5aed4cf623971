// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QImage;
class QLabel;

namespace sorvel {

// The current weather's picture: the weather service's own icons drawn here, OpenWeatherMap's
// downloaded. The last one shown is kept in the cache folder (the picture, never its address),
// for a start before the first refresh or offline.
class WeatherPicture
{
public:
    // `demo`: the demo keeps a picture of its own.
    WeatherPicture(QLabel *view, bool demo);
    void show(const QString &address);
    void showKept();

private:
    QString keptFile() const;
    void keep(const QImage &image);

    QLabel *m_view;
    bool m_demo;
};

} // namespace sorvel
