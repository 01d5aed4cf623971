// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline of the desktop measurement: the smallest Qt 6 tray application with a chart
// popup, built the same way as Sorvel, to compare start-up time, memory and idle cost against.
// With --fair it also does what Sorvel's job cannot do without: its popup shows a few lines of
// Korean text (in the desktop's font for Korean, regular and bold, as Sorvel draws them) above
// the chart, and before the icon it makes one HTTPS GET through QNetworkAccessManager to
// MINIMAL_HTTPS_URL, trusting the certificate in MINIMAL_HTTPS_CA (a local test server).
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPixmap>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSystemTrayIcon>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

QChartView *makeChart()
{
    auto *view = new QChartView;
    auto *series = new QLineSeries;
    for (int i = 0; i < 24; ++i)
        series->append(i, (i * 37) % 50);
    auto *chart = new QChart;
    chart->addSeries(series);
    chart->createDefaultAxes();
    view->setChart(chart);
    return view;
}

// One GET over TLS, as a refresh makes them; the icon waits for it as Sorvel's first refresh
// runs beside its start.
void getOnce(QNetworkAccessManager &network)
{
    const QByteArray url = qgetenv("MINIMAL_HTTPS_URL");
    if (url.isEmpty())
        return;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    QFile ca(QString::fromLocal8Bit(qgetenv("MINIMAL_HTTPS_CA")));
    if (ca.open(QIODevice::ReadOnly))
        tls.addCaCertificates(QSslCertificate::fromData(ca.readAll()));
    QNetworkRequest request{QUrl(QString::fromUtf8(url))};
    request.setSslConfiguration(tls);
    QNetworkReply *reply = network.get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply] {
        QTextStream(stdout) << "https: " << (reply->error() == QNetworkReply::NoError ? "ok " : "failed ") << reply->readAll().size()
                            << " bytes" << Qt::endl;
        reply->deleteLater();
    });
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const bool fair = app.arguments().contains(QStringLiteral("--fair"));
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::black);
        painter.drawEllipse(4, 4, 14, 14);
    }
    QSystemTrayIcon tray{QIcon(pixmap)};
    QNetworkAccessManager network;
    QWidget popup;
    popup.setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    auto *layout = new QVBoxLayout(&popup);
    if (fair) {
        getOnce(network);
        tray.setToolTip(QStringLiteral("서울 중구 · 미세먼지 보통"));
        auto *title = new QLabel(QStringLiteral("서울특별시 중구 세종대로 110"));
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        layout->addWidget(title);
        for (const char *line : {"구름 조금 · 기온 -1.9° · 습도 52%", "미세먼지 40 ㎍/㎥ 보통 · 초미세먼지 20 ㎍/㎥ 보통",
                                 "식중독지수 관심 · 감기가능지수 낮음 · 자외선지수 낮음", "예보 · 서울 · 내일 미세먼지 보통"})
            layout->addWidget(new QLabel(QString::fromUtf8(line)));
    }
    layout->addWidget(makeChart());
    popup.resize(640, fair ? 520 : 400);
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
