// SPDX-License-Identifier: GPL-3.0-or-later
// The text panel of `--once` and the ages people read.
#include "DashboardTest.h"

// The text panel names a failing section in Korean, as its heading does.
TEST_F(DashboardTest, TextPanelNamesSectionsInKorean)
{
    server.setReply(kWeatherPath, Reply::text("<html>down</html>", "text/html", 500));
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    const QString panel = text_panel::toText(dashboard, Coordinate{37.5665, 126.978}, false);
    EXPECT_TRUE(panel.contains(QStringLiteral("\n날씨: "))) << panel.toStdString();
    EXPECT_FALSE(panel.contains(QStringLiteral("weather: "))) << panel.toStdString();
}

// Every text a provider gives reaches the terminal without what a terminal acts on: each
// text of words in every reply carries a title change, a bell, a screen clear and a C1 introducer (XML,
// which cannot hold C0 controls, the C1 one), and the panel keeps only its own colour codes.
TEST_F(DashboardTest, TextPanelDropsControlsFromEveryProviderField)
{
    Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(14, 7))); // the forecasts' day
    const QString controls = QStringLiteral("\x1b]0;owned\x07\x1b[2J\u009b1m");
    serveAll([&](const QByteArray &body, bool isJson) -> QByteArray {
        if (!isJson) {
            static const QRegularExpression text(QStringLiteral(">([^<]*[^\\x00-\\x7f][^<]*)<"));
            return QString::fromUtf8(body).replace(text, QStringLiteral(">\u009b\\1\u009b\u0085<")).toUtf8();
        }
        std::function<QJsonValue(const QJsonValue &)> spoil = [&](const QJsonValue &value) -> QJsonValue {
            // Korean words and names get them at the end, dated texts ("2026-12-13 11시 발표")
            // also in front, so that they no longer read as dates and are shown as received;
            // numbers and codes ("PM10", "00") stay, so that the records still decode.
            if (value.isString()) {
                const QString text = value.toString();
                if (!std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x80; }))
                    return text;
                return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }) ? controls + text + controls : text + controls;
            }
            if (value.isArray()) {
                QJsonArray out;
                for (const QJsonValue &element : value.toArray())
                    out.append(spoil(element));
                return out;
            }
            if (value.isObject()) {
                QJsonObject out = value.toObject();
                for (auto it = out.begin(); it != out.end(); ++it)
                    it.value() = spoil(it.value());
                return out;
            }
            return value;
        };
        return QJsonDocument(spoil(QJsonDocument::fromJson(body).object()).toObject()).toJson();
    });
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    static const QRegularExpression ownColour(QStringLiteral("\x1b\\[[0-9;]*m"));
    for (const bool colour : {false, true}) {
        QString panel = text_panel::toText(dashboard, Coordinate{37.5665, 126.978}, colour);
        EXPECT_TRUE(panel.contains(QStringLiteral("]0;owned"))) << "provider texts are shown, without their controls";
        panel.remove(ownColour);
        for (const QChar c : panel) {
            const char16_t u = c.unicode();
            EXPECT_FALSE((u < 0x20 && u != u'\n') || (u >= 0x7f && u <= 0x9f)) << "U+" << std::hex << int(u) << " in\n" << panel.toStdString();
        }
    }
}

TEST(DashboardAges, PeopleReadThemAndAClockGoingBackIsJustNow)
{
    const QDateTime now(QDate(2026, 12, 13), QTime(3, 0), Qt::UTC);
    const std::pair<qint64, const char *> cases[] = {
        {0, "방금"}, {59, "방금"}, {60, "1분 전"}, {3599, "59분 전"}, {3600, "1시간 전"},
        {86399, "23시간 전"}, {86400 * 3, "3일 전"}, {-600, "방금"},
    };
    for (const auto &[secondsAgo, text] : cases)
        EXPECT_EQ(status::ageText(now.addSecs(-secondsAgo), now), QString::fromUtf8(text)) << secondsAgo;
}
