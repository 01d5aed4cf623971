// The baseline of the desktop measurement: the smallest Qt 6 tray application with a chart
// popup, built the same way as Sorvel, to compare start-up time, memory and idle cost against.
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTextStream>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::black);
        painter.drawEllipse(4, 4, 14, 14);
    }
    QSystemTrayIcon tray{QIcon(pixmap)};
    QChartView popup;
    popup.setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    auto *series = new QLineSeries;
    for (int i = 0; i < 24; ++i)
        series->append(i, (i * 37) % 50);
    auto *chart = new QChart;
    chart->addSeries(series);
    chart->createDefaultAxes();
    popup.setChart(chart);
    popup.resize(640, 400);
    QObject::connect(&tray, &QSystemTrayIcon::activated, [&popup](QSystemTrayIcon::ActivationReason reason) {
        if (reason != QSystemTrayIcon::Trigger)
            return;
        if (popup.isVisible()) {
            popup.hide();
        } else {
            popup.move(380, 30);
            popup.show();
        }
    });
    tray.show();
    QTextStream(stdout) << "minimal tray ready" << Qt::endl;
    return app.exec();
}
