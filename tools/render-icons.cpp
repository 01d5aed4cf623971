// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the application's SVG icon to the PNG sizes of the hicolor icon theme:
//     sorvel-render-icons <icon.svg> <output folder> <size>...
// writes <output folder>/<size>x<size>/kr.sorvel.Sorvel.png for each size.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: sorvel-render-icons <icon.svg> <output folder> <size>...\n");
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "sorvel-render-icons: %s is not a usable SVG\n", argv[1]);
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const int side = QByteArray(argv[i]).toInt();
        if (side <= 0 || side > 1024)
            return 2;
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        const QString dir = QStringLiteral("%1/%2x%2").arg(folder).arg(side);
        QDir().mkpath(dir);
        if (!image.save(dir + QStringLiteral("/kr.sorvel.Sorvel.png"))) {
            std::fprintf(stderr, "sorvel-render-icons: could not write %s\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
