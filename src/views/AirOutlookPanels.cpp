// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/AirOutlookPanels.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "dashboard/Dashboard.h"
#include "dashboard/PlaceReads.h"
#include "dashboard/StatusTexts.h"
#include "views/StatusDotIcon.h"
#include "views/Screen.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QGridLayout>

namespace sorvel {
namespace {

// The banner as a screen reader meets it: an alert, named by what it says.
class BannerAccessible final : public QAccessibleWidget
{
public:
    explicit BannerAccessible(QWidget *banner)
        : QAccessibleWidget(banner, QAccessible::AlertMessage)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        const auto *label = static_cast<const QLabel *>(widget());
        if (t == QAccessible::Name)
            return label->text();
        if (t == QAccessible::Description)
            return label->property("plainDetails").toString();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *bannerFactory(const QString &, QObject *object)
{
    if (auto *banner = qobject_cast<AdvisoryBanner *>(object))
        return new BannerAccessible(banner);
    return nullptr;
}

} // namespace

AdvisoryBanner::AdvisoryBanner(const Dashboard &dashboard, QWidget *parent)
    : QLabel(parent)
    , m_dashboard(dashboard)
{
    setObjectName(QStringLiteral("advisoryBanner"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setStyleSheet(QStringLiteral("QLabel { background: #c62828; color: white; font-weight: bold; padding: 4px 8px; border-radius: 4px; }"));
    static const bool installed = [] {
        QAccessible::installFactory(bannerFactory);
        return true;
    }();
    Q_UNUSED(installed);
    hide();
}

void AdvisoryBanner::updatePanel(bool guideShown)
{
    const QList<forecast::AlarmItem> inForce = reads::advisoriesInForce(m_dashboard.place());
    // The weather's warnings first (worst first), then the air's advisories.
    const QStringList advisories = reads::alertLines(m_dashboard.place());
    QStringList details;
    for (const sections::Warning &warning : reads::warningsInForce(m_dashboard.place())) {
        const QString until = warning.until.isValid()
                                  ? QCoreApplication::translate("DashboardWindow", " · %1까지").arg(formatDate(warning.until, QStringLiteral("MM-dd HH:mm")))
                                  : QString();
        details << sections::warningWhat(warning.kind, warning.level) + until
                       + QCoreApplication::translate("DashboardWindow", " · 기상청 %1 발표").arg(formatDate(warning.announced, QStringLiteral("MM-dd HH:mm")));
    }
    for (qsizetype i = 0; i < inForce.size() && i < sections::kAdvisoriesListed; ++i) {
        const forecast::AlarmItem &advisory = inForce.at(i);
        details << (sections::regionText(advisory.districtName) + QLatin1Char(' ') + advisory.moveName).trimmed()
                       + (advisory.issueVal.isEmpty() ? QString() : QCoreApplication::translate("DashboardWindow", " · 발령 농도 ") + advisory.issueVal + QStringLiteral(" ㎍/㎥"));
    }
    const QString text = advisories.join(QLatin1Char('\n'));
    const bool announce = text != this->text() && !text.isEmpty() && !guideShown;
    setText(text);
    setProperty("plainDetails", details.join(QLatin1Char('\n')));
    setToolTip(Screen::plainToolTip(details.join(QLatin1Char('\n'))));
    setVisible(!advisories.isEmpty() && !guideShown);
    // A new advisory is announced, as an alert is.
    if (announce && isVisible()) {
        QAccessibleEvent event(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&event);
    }
}

AirForecastPanel::AirForecastPanel(const Dashboard &dashboard, QWidget *parent)
    : QWidget(parent)
    , m_dashboard(dashboard)
{
    setObjectName(QStringLiteral("airForecastPanel"));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 2);
    m_grid->setHorizontalSpacing(10);
    m_grid->setVerticalSpacing(2);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void AirForecastPanel::updatePanel(bool guideShown)
{
    // The forecast lines, rebuilt: a handful of labels.
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto addLabel = [this](const QString &text, int row, int column, int span = 1) {
        auto *label = new QLabel(text, this);
        label->setTextFormat(Qt::PlainText);
        m_grid->addWidget(label, row, column, 1, span);
        return label;
    };
    const auto region = reads::forecastRegion(m_dashboard.place());
    const QList<sections::ForecastLine> lines = reads::forecastLines(m_dashboard.place());
    int row = 0;
    QLabel *title = addLabel(QCoreApplication::translate("DashboardWindow", "예보") + (region ? QStringLiteral(" · ") + sections::regionText(region->daily) : QString())
                                 + (lines.isEmpty() ? QString() : QStringLiteral(" · ") + lines.first().issued),
                             row++, 0, -1);
    title->setForegroundRole(QPalette::PlaceholderText);
    if (!region)
        addLabel(sections::noForecastRegion(), row++, 0, -1)->setWordWrap(true);
    // Why there are no days: nothing of today on has come (a failure says its own reason below).
    const QStringList reasons = reads::outlookReasons(m_dashboard.model());
    if (region && reasons.isEmpty() && reads::noForecastYet(m_dashboard.place()))
        addLabel(sections::noForecastYet(), row++, 0, -1)->setWordWrap(true);
    for (const sections::ForecastLine &line : lines) {
        QLabel *caption = addLabel(line.caption, row, 0);
        caption->setToolTip(Screen::plainToolTip(line.overall));
        int column = 1;
        for (const sections::ForecastDay &day : line.days) {
            auto *dot = new QLabel(this);
            if (day.dot) {
                dot->setPixmap(dotIcon(*day.dot, DotScale::AirGrade).pixmap(QSize(14, 14), devicePixelRatioF()));
                // Said in words: "내일 미세먼지: 나쁨", the legend as plain text.
                dot->setAccessibleName(QCoreApplication::translate("DashboardWindow", "%1 %2: %3").arg(day.label, line.caption, day.grade));
                dot->setAccessibleDescription(airGradeLegend());
            }
            dot->setToolTip(Screen::plainToolTip(airGradeLegend()));
            m_grid->addWidget(dot, row, column++);
            addLabel(day.label + QLatin1Char(' ') + day.grade, row, column++)->setToolTip(Screen::plainToolTip(line.overall));
        }
        ++row;
    }
    if (const QString week = reads::forecastWeekText(m_dashboard.place()); !week.isEmpty())
        addLabel(QCoreApplication::translate("DashboardWindow", "주간 초미세먼지  ") + week, row++, 0, -1);
    // Why a part is missing: each reason once.
    if (!reasons.isEmpty()) {
        QLabel *why = addLabel(reasons.join(QLatin1Char('\n')), row++, 0, -1);
        why->setWordWrap(true);
        why->setStyleSheet(QStringLiteral("QLabel { color: #c0392b; }"));
    }
    m_grid->setColumnStretch(7, 1);
    setVisible(!guideShown && (row > 1 || !region));
}

} // namespace sorvel
