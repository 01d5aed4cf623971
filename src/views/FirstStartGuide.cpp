// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/FirstStartGuide.h"

#include "views/PlaceSearchBox.h"

#include <QCoreApplication>

#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sorvel {

namespace {

// Hangul fills its line to the top: a link's underline at the default line height touches the
// next line's syllables. A little more room under each line of the list and paragraphs.
QString roomyLines(QString html)
{
    return html.replace(QLatin1String("<li>"), QLatin1String("<li style=\"line-height:135%\">"))
        .replace(QLatin1String("<p>"), QLatin1String("<p style=\"line-height:135%\">"));
}

} // namespace

FirstStartGuide::FirstStartGuide(const Providers &providers, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("firstStartGuide"));
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    auto *text = m_text = new QLabel(this);
    text->setObjectName(QStringLiteral("firstStartGuideText"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::RichText);
    text->setOpenExternalLinks(true); // fixed https pages of the three providers
    text->setText(roomyLines(QCoreApplication::translate("DashboardWindow", "<h3>처음 오셨군요. 서비스 키 두 가지면 됩니다.</h3>"
        "<ol>"
        "<li><b>공공데이터포털</b> — <a href=\"https://www.data.go.kr\">www.data.go.kr</a>에 가입하고 다음 서비스를 "
        "<b>활용 신청</b>한 뒤 일반 인증키를 복사하세요: 에어코리아 대기오염정보, 에어코리아 측정소정보, 대기중금속 측정정보, "
        "기상청 단기예보, 기상청 중기예보, 기상청 기상특보, 기상청 지진정보, 기상청 태풍정보, 기상청 생활기상지수·보건기상지수, K-water 수돗물 수질정보. 인코딩·디코딩 어느 키든 됩니다.</li>"
        "<li><b>카카오</b> — <a href=\"https://developers.kakao.com\">developers.kakao.com</a>에서 애플리케이션을 만들고 "
        "<b>REST API 키</b>를 복사한 뒤, 앱의 <b>카카오맵(지도/로컬) 사용 설정을 켜세요</b>. 꺼져 있으면 주소와 위치 변환이 거부됩니다.</li>"
        "<li><b>OpenWeatherMap</b> (선택) — <a href=\"https://home.openweathermap.org/api_keys\">home.openweathermap.org/api_keys</a>의 "
        "API key가 있으면 현재 날씨를 OpenWeatherMap에서, 없으면 기상청 초단기실황에서 가져옵니다.</li>"
        "</ol>"
        "<p>키는 설정의 <b>서비스 키</b>에 넣고 <b>키 확인</b>으로 서비스마다 되는지 볼 수 있습니다.</p>")));
    layout->addWidget(text);
    // What comes after the keys, named before it comes.
    m_nextStep = new QLabel(QCoreApplication::translate("DashboardWindow", "다음 단계: 키를 넣으면 어디에 계신지 장소를 정합니다 (위치 서비스가 알려 주면 그대로 씁니다)."), this);
    m_nextStep->setObjectName(QStringLiteral("firstStartNextStepLabel"));
    m_nextStep->setWordWrap(true);
    m_nextStep->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(m_nextStep);
    // The second step: where the dashboard is to be about.
    m_placeText = new QLabel(this);
    m_placeText->setObjectName(QStringLiteral("firstStartPlaceText"));
    m_placeText->setWordWrap(true);
    m_placeText->setTextFormat(Qt::RichText); // ours only
    m_placeText->setText(QCoreApplication::translate("DashboardWindow", "<h3>어디에 계신가요?</h3>"
        "<p>위치 서비스가 위치를 알려 주지 않습니다. 집이나 회사의 이름, 주소를 입력해 고르세요 "
        "(예: <b>마포구청</b>, <b>강남역</b>, <b>세종대로 110</b>). 위도와 경도를 붙여 넣어도 됩니다.</p>"));
    layout->addWidget(m_placeText);
    m_search = new PlaceSearchBox(providers, this);
    layout->addWidget(m_search);
    connect(m_search, &PlaceSearchBox::chosen, this, [this](const place_search::Candidate &c) { emit placeFound(c.name, c.position); });
    auto *buttons = new QHBoxLayout;
    auto *settings = new QPushButton(QCoreApplication::translate("DashboardWindow", "설정 열기"), this);
    settings->setObjectName(QStringLiteral("guideSettingsButton"));
    auto *demo = m_demo = new QPushButton(QCoreApplication::translate("DashboardWindow", "데모 데이터 보기"), this);
    demo->setObjectName(QStringLiteral("guideDemoButton"));
    buttons->addStretch(1);
    buttons->addWidget(demo);
    buttons->addWidget(settings);
    layout->addLayout(buttons);
    connect(settings, &QPushButton::clicked, this, &FirstStartGuide::settingsRequested);
    connect(demo, &QPushButton::clicked, this, &FirstStartGuide::demoRequested);
    setStep(Step::Keys);
    hide();
}

std::optional<FirstStartGuide::Step> FirstStartGuide::stepFor(const ServiceConfig &config, const DashboardModel &model, bool hasSavedPlaces)
{
    if (config.demo || model.isDemo())
        return std::nullopt;
    if (config.portalServiceKey.isEmpty() && config.kakaoRestKey.isEmpty() && config.openWeatherAppId.isEmpty())
        return Step::Keys;
    // A first start: nothing was ever shown (a dashboard that had a position says its loss in
    // the notice instead).
    const bool nothingYet = std::none_of(std::begin(kSections), std::end(kSections), [&model](Section s) { return model.section(s).updatedAt.isValid(); });
    if (model.position() == DashboardModel::Position::Unknown && !hasSavedPlaces && nothingYet)
        return Step::Place;
    return std::nullopt;
}

void FirstStartGuide::setStep(Step step)
{
    m_step = step;
    m_text->setVisible(step == Step::Keys);
    m_nextStep->setVisible(step == Step::Keys);
    m_demo->setVisible(step == Step::Keys);
    m_placeText->setVisible(step == Step::Place);
    m_search->setVisible(step == Step::Place);
}

} // namespace sorvel
