// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/WeatherForecastPanel.h"
#include "dashboard/WeatherWords.h"

#include "views/Screen.h"

#include "core/Clock.h"
#include "dashboard/Dashboard.h"
#include "dashboard/PlaceReads.h"
#include "views/WeatherStrip.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace sorvel {

WeatherForecastPanel::WeatherForecastPanel(const Dashboard &dashboard, QWidget *parent)
    : QWidget(parent)
    , m_dashboard(dashboard)
{
    setObjectName(QStringLiteral("weatherForecastPanel"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    m_strip = new WeatherStrip(this);
    row->addWidget(m_strip, 1);
    auto *daysBox = new QVBoxLayout;
    daysBox->setSpacing(2);
    m_days = new QGridLayout;
    m_days->setHorizontalSpacing(6);
    m_days->setVerticalSpacing(1);
    daysBox->addLayout(m_days);
    m_chartButton = new QToolButton(this);
    m_chartButton->setObjectName(QStringLiteral("weatherChartButton"));
    setAccessibleName(QCoreApplication::translate("DashboardWindow", "다음 시간과 사흘"));
    m_chartButton->setText(QCoreApplication::translate("DashboardWindow", "10일 예보 차트"));
    m_chartButton->setToolTip(QCoreApplication::translate("DashboardWindow", "열흘 동안의 최저·최고 기온과 강수확률"));
    daysBox->addWidget(m_chartButton, 0, Qt::AlignRight);
    daysBox->addStretch(1);
    row->addLayout(daysBox);
    outer->addLayout(row);
    m_weekBox = new QWidget(this);
    m_weekBox->setObjectName(QStringLiteral("weatherWeek"));
    m_weekBox->setAccessibleName(QCoreApplication::translate("DashboardWindow", "주간 날씨 · 초미세먼지"));
    m_week = new QGridLayout(m_weekBox);
    m_week->setContentsMargins(0, 4, 0, 0);
    m_week->setHorizontalSpacing(10);
    m_week->setVerticalSpacing(1);
    outer->addWidget(m_weekBox);
    m_reasons = new QLabel(this);
    m_reasons->setObjectName(QStringLiteral("weatherForecastReasons"));
    m_reasons->setTextFormat(Qt::PlainText);
    m_reasons->setWordWrap(true);
    m_reasons->setStyleSheet(QStringLiteral("QLabel { color: #c0392b; }"));
    m_reasons->hide();
    outer->addWidget(m_reasons);
}

void WeatherForecastPanel::updatePanel(bool guideShown)
{
    const QDate today = Clock::today();
    const QList<weather::HourForecast> strip = reads::weatherStrip(m_dashboard.place());
    m_strip->setHours(strip, today, m_dashboard.place().position);
    m_strip->setVisible(!strip.isEmpty());
    while (QLayoutItem *item = m_days->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<weather::DayForecast> days = reads::weatherDays(m_dashboard.place());
    int row = 0;
    for (const weather::DayForecast &day : days) {
        auto *icon = new QLabel(this);
        const QString resource = weather::iconResource(weather::iconName(day.sky, day.rainType, false));
        if (!resource.isEmpty())
            icon->setPixmap(resourceIcon(resource).pixmap(QSize(18, 18), devicePixelRatioF()));
        auto *name = new QLabel(weather::dayLabel(day.day, today), this);
        name->setForegroundRole(QPalette::PlaceholderText);
        auto *range = new QLabel(weather::degreesText(day.minimum) + QStringLiteral(" / ") + weather::degreesText(day.maximum), this);
        auto *rain = new QLabel(day.probability ? QStringLiteral("☂ ") + QString::number(*day.probability) + QLatin1Char('%') : QString(), this);
        rain->setForegroundRole(QPalette::PlaceholderText);
        const QString tip = weather::dayText(day, today);
        // The picture says the day's weather in words ("내일 -1°/5° 흐림 40%").
        icon->setAccessibleName(tip);
        for (QLabel *label : {icon, name, range, rain}) {
            label->setTextFormat(Qt::PlainText);
            label->setToolTip(tip);
        }
        m_days->addWidget(name, row, 0);
        m_days->addWidget(icon, row, 1);
        m_days->addWidget(range, row, 2);
        m_days->addWidget(rain, row, 3);
        ++row;
    }
    updateWeek(today);
    m_chartButton->setVisible(!strip.isEmpty() || !days.isEmpty());
    const QStringList reasons = reads::weatherForecastReasons(m_dashboard.model());
    m_reasons->setText(reasons.join(QLatin1Char('\n')));
    m_reasons->setVisible(!reasons.isEmpty());
    setVisible(!guideShown && (!strip.isEmpty() || !days.isEmpty() || !reasons.isEmpty()));
}

void WeatherForecastPanel::updateWeek(const QDate &today)
{
    while (QLayoutItem *item = m_week->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int c = 0; c < m_week->columnCount(); ++c)
        m_week->setColumnStretch(c, 0);
    QList<weather::DayForecast> week;
    for (const weather::DayForecast &day : reads::forecastDays(m_dashboard.place())) {
        if (day.day > today.addDays(2))
            week << day;
    }
    m_weekBox->setVisible(!week.isEmpty());
    if (week.isEmpty())
        return;
    const auto plain = [this](const QString &text, bool quiet = false) {
        auto *label = new QLabel(text, m_weekBox);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        if (quiet)
            label->setForegroundRole(QPalette::PlaceholderText);
        return label;
    };
    auto *caption = plain(QCoreApplication::translate("DashboardWindow", "주간 날씨\n초미세먼지"), true);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_week->addWidget(caption, 0, 0, 5, 1);
    const QList<outlook::WeekDay> dust = reads::forecastWeek(m_dashboard.place());
    int column = 1;
    for (const weather::DayForecast &day : week) {
        const QString tip = weather::dayText(day, today);
        auto *name = plain(weather::weekdayLabel(day.day), true);
        // A mid-term day with halves shows its morning and its afternoon.
        auto *pictures = new QWidget(m_weekBox);
        auto *pair = new QHBoxLayout(pictures);
        pair->setContentsMargins(0, 0, 0, 0);
        pair->setSpacing(0);
        const auto picture = [this, pictures, pair](int sky, int rainType, const QString &name) {
            auto *icon = new QLabel(pictures);
            const QString resource = weather::iconResource(weather::iconName(sky, rainType, false));
            if (!resource.isEmpty())
                icon->setPixmap(resourceIcon(resource).pixmap(QSize(18, 18), devicePixelRatioF()));
            icon->setAccessibleName(name);
            pair->addWidget(icon);
        };
        if (day.morning && day.afternoon) {
            //: Half a day of the week ahead, before its sky in words: "오전 맑음" (morning: clear).
            picture(day.morning->sky, day.morning->rainType,
                    QCoreApplication::translate("DashboardWindow", "오전 %1").arg(weather::conditionText(day.morning->sky, day.morning->rainType)));
            picture(day.afternoon->sky, day.afternoon->rainType,
                    QCoreApplication::translate("DashboardWindow", "오후 %1").arg(weather::conditionText(day.afternoon->sky, day.afternoon->rainType)));
        } else {
            picture(day.sky, day.rainType, tip);
        }
        pictures->setAccessibleName(tip);
        auto *range = plain(weather::degreesText(day.minimum) + QStringLiteral("/") + weather::degreesText(day.maximum));
        auto *rain = plain(day.probability ? QStringLiteral("☂") + QString::number(*day.probability) + QLatin1Char('%') : QString(), true);
        QString dustText;
        bool high = false;
        for (const outlook::WeekDay &d : dust) {
            if (d.day == day.day) {
                dustText = d.text;
                high = d.high.value_or(false);
            }
        }
        auto *pm25 = plain(dustText, !high);
        if (high)
            pm25->setStyleSheet(QStringLiteral("QLabel { color: #d35400; font-weight: bold; }"));
        for (QWidget *cell : std::initializer_list<QWidget *>{name, pictures, range, rain, pm25})
            cell->setToolTip(tip);
        m_week->addWidget(name, 0, column, Qt::AlignCenter);
        m_week->addWidget(pictures, 1, column, Qt::AlignCenter);
        m_week->addWidget(range, 2, column, Qt::AlignCenter);
        m_week->addWidget(rain, 3, column, Qt::AlignCenter);
        m_week->addWidget(pm25, 4, column, Qt::AlignCenter);
        ++column;
    }
    m_week->setColumnStretch(column, 1);
}

} // namespace sorvel
