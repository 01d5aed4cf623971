// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/WeatherPicture.h"

#include "core/Log.h"
#include "core/Paths.h"
#include "views/Screen.h"

#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QSaveFile>

namespace sorvel {

WeatherPicture::WeatherPicture(QLabel *view, bool demo)
    : m_view(view)
    , m_demo(demo)
{
}

void WeatherPicture::show(const QString &address)
{
    // Our own icons (the weather service's observation) are drawn here; OpenWeatherMap's are
    // downloaded, and kept for the next start.
    if (address.startsWith(QLatin1String(":/weather/"))) {
        m_view->setPixmap(QIcon(address).pixmap(QSize(56, 56), m_view->devicePixelRatioF()));
        return;
    }
    Screen::downloadImage(address, m_view, [demo = m_demo](const QImage &image) { WeatherPicture(nullptr, demo).keep(image); });
}

QString WeatherPicture::keptFile() const
{
    // The picture, never its address: nothing read back from this file reaches a request.
    return cacheDir() + (m_demo ? QStringLiteral("/weather-icon-demo.png") : QStringLiteral("/weather-icon.png"));
}

void WeatherPicture::keep(const QImage &image)
{
    const QString path = keptFile();
    if (pathKind(path) == PathKind::Other || !makePrivateFolder(cacheDir()))
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        SV_ERROR(QStringLiteral("[WeatherPicture] Error, Could not keep the weather icon in %1.").arg(path));
    else
        makePrivateFile(path);
}

void WeatherPicture::showKept()
{
    const QString path = keptFile();
    if (pathKind(path) != PathKind::RegularFile || QFileInfo(path).size() > 256 * 1024)
        return;
    QImageReader reader(path, "PNG");
    reader.setAllocationLimit(16); // MB
    QImage image;
    if (reader.read(&image) && !image.isNull())
        m_view->setPixmap(QPixmap::fromImage(image));
}

} // namespace sorvel
