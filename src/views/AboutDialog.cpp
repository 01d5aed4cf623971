// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/AboutDialog.h"

#include "core/Log.h"
#include "core/ServiceConfig.h"
#include "core/SettingsStore.h"
#include "services/KeyCheck.h"
#include "services/Quota.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QLabel>
#include <QVBoxLayout>

namespace sorvel {

namespace {

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Today's requests by service, in the key check's order: the figure the providers' daily limits
// are counted against.
QString requestRows(bool demo)
{
    // The demo's provider is Sorvel's own: nothing is asked of the services, nothing counted.
    if (demo)
        return AboutDialog::tr("<p>데모 중에는 서비스에 요청하지 않습니다.</p>");
    const QMap<QString, int> counts = services::quota::today();
    QString rows;
    for (const services::Service service : services::kServices) {
        const QString id = services::serviceName(service);
        const bool paused = services::quota::isPaused(service);
        if (!counts.contains(id) && !paused)
            continue;
        rows += QStringLiteral("<tr><td>") + escaped(services::serviceTitle(service)) + QStringLiteral("</td><td align=\"right\">")
                + QString::number(counts.value(id)) + QStringLiteral("</td><td>")
                + (paused ? AboutDialog::tr("한도 초과 · 자정 이후 다시 요청") : QString()) + QStringLiteral("</td></tr>");
    }
    return rows.isEmpty() ? AboutDialog::tr("<p>오늘은 아직 요청하지 않았습니다.</p>") : QStringLiteral("<table cellspacing=\"4\">") + rows + QStringLiteral("</table>");
}

} // namespace

AboutDialog::AboutDialog(bool demo, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutDialog"));
    setWindowTitle(tr("정보")); // Qt adds " — Sorvel"
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(text(demo), this);
    label->setObjectName(QStringLiteral("aboutText"));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setOpenExternalLinks(true); // fixed https pages of the providers
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    layout->addWidget(label);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Qt's Korean translation may lack the standard button's text.
    buttons->button(QDialogButtonBox::Close)->setText(tr("닫기"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(460);
}

QString AboutDialog::text(bool demo)
{
    const QString rows = tr("<tr><td>날씨</td><td>OpenWeatherMap</td><td><a href=\"https://home.openweathermap.org/api_keys\">API key</a></td></tr>"
        "<tr><td>주소·위치 변환</td><td>카카오 로컬</td><td><a href=\"https://developers.kakao.com\">REST API 키</a></td></tr>"
        "<tr><td>대기오염</td><td>한국환경공단 에어코리아</td><td><a href=\"https://www.data.go.kr\">공공데이터포털 일반 인증키</a></td></tr>"
        "<tr><td>중금속 (납)</td><td>국립환경과학원</td><td>공공데이터포털 (같은 키)</td></tr>"
        "<tr><td>자외선·꽃가루 등</td><td>기상청</td><td>공공데이터포털 (같은 키)</td></tr>"
        "<tr><td>수돗물 수질</td><td>한국수자원공사 (K-water)</td><td>공공데이터포털 (같은 키)</td></tr>");
    return tr("<h3>Sorvel %1</h3>"
                          "<p>날씨, 대기오염, 중금속, 보건기상지수, 수돗물 수질을 한눈에.<br>"
                          "라이선스: GPL-3.0-or-later</p>"
                          "<p><b>자료</b></p><table cellspacing=\"6\">%2</table>"
                          "<p><b>오늘 보낸 요청</b> (한국 시각 자정부터)</p>%6"
                          "<p><b>파일</b><br>설정: %3<br>서비스 설정: %4<br>로그: %5</p>")
        .arg(QStringLiteral(SORVEL_VERSION), rows, escaped(SettingsStore::shared().filePath()),
             escaped(ServiceConfig::defaultFilePath()), escaped(log::logFilePath()), requestRows(demo));
}

} // namespace sorvel
