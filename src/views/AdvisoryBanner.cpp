// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/AdvisoryBanner.h"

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
    // A quake or a typhoon first, the weather's warnings (worst first), then the air's advisories.
    const QStringList advisories = reads::alertLines(m_dashboard.place());
    QStringList details;
    // A quake is the service's notice, minutes late: never an early warning.
    if (hazards::hasQuakeInForce(m_dashboard.place().hazards, reads::hazardsWhere(m_dashboard.place()), Clock::nowUtc()))
        details << hazards::quakeSource();
    for (const warnings::Warning &warning : reads::warningsInForce(m_dashboard.place())) {
        const QString until = warning.until.isValid()
                                  ? QCoreApplication::translate("DashboardWindow", " · %1까지").arg(formatDate(warning.until, QStringLiteral("MM-dd HH:mm")))
                                  : QString();
        details << warnings::warningWhat(warning.kind, warning.level) + until
                       + QCoreApplication::translate("DashboardWindow", " · 기상청 %1 발표").arg(formatDate(warning.announced, QStringLiteral("MM-dd HH:mm")));
    }
    for (qsizetype i = 0; i < inForce.size() && i < warnings::kAdvisoriesListed; ++i) {
        const forecast::AlarmItem &advisory = inForce.at(i);
        details << (outlook::regionText(advisory.districtName) + QLatin1Char(' ') + advisory.moveName).trimmed()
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

} // namespace sorvel
