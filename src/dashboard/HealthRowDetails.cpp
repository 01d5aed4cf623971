// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/HealthRowDetails.h"

#include <QCoreApplication>
#include <QStringList>

namespace sorvel {
namespace {

QString bullets(std::initializer_list<const char *> lines)
{
    QStringList out;
    for (const char *line : lines)
        out << QStringLiteral("\uF8FF ") + QCoreApplication::translate("HealthRowDetails", line);
    return out.join(QLatin1Char('\n'));
}

} // namespace

QString healthRowTitle(HealthRowId type)
{
    switch (type) {
    case HealthRowId::FoodPoisoning: return QCoreApplication::translate("HealthRowDetails", "식중독지수");
    case HealthRowId::CommonCold: return QCoreApplication::translate("HealthRowDetails", "감기가능지수");
    case HealthRowId::UVIndex: return QCoreApplication::translate("HealthRowDetails", "자외선지수");
    case HealthRowId::OakPollen: return QCoreApplication::translate("HealthRowDetails", "꽃가루농도위험지수 (참나무)");
    case HealthRowId::PinePollen: return QCoreApplication::translate("HealthRowDetails", "꽃가루농도위험지수 (소나무)");
    case HealthRowId::WeedsPollen: return QCoreApplication::translate("HealthRowDetails", "꽃가루농도위험지수 (잡초류)");
    }
    return {};
}

QString healthRowInformation(HealthRowId type)
{
    switch (type) {
    case HealthRowId::UVIndex:
        return QCoreApplication::translate("HealthRowDetails", "자외선지수는 해가 가장 높이 뜨는 한낮에 지표에 닿는 자외선의 세기를 0부터 나타낸 값으로, 높을수록 "
                              "짧은 시간 햇볕을 쬐어도 피부와 눈이 상할 수 있습니다. 맑은 날뿐 아니라 흐린 날과 물가, 눈 덮인 곳에서도 "
                              "자외선은 강할 수 있습니다.\n\n"
                              "기상청이 3시간마다 발표하며, 하루 값은 그날 예보 가운데 가장 높은 값입니다.");
    case HealthRowId::OakPollen:
    case HealthRowId::PinePollen:
    case HealthRowId::WeedsPollen: {
        const QString season = type == HealthRowId::WeedsPollen ? QCoreApplication::translate("HealthRowDetails", "잡초류 꽃가루는 8월부터 10월까지")
                               : type == HealthRowId::OakPollen ? QCoreApplication::translate("HealthRowDetails", "참나무 꽃가루는 3월부터 6월까지")
                                                                      : QCoreApplication::translate("HealthRowDetails", "소나무 꽃가루는 3월부터 6월까지");
        return QCoreApplication::translate("HealthRowDetails", "꽃가루농도위험지수는 기온, 바람, 강수 같은 기상 조건으로 공기 중 꽃가루 농도를 예측하여, 꽃가루 "
                              "알레르기 증상이 나타나거나 심해질 위험을 네 단계로 나타낸 지수입니다.\n\n")
               + season + QCoreApplication::translate("HealthRowDetails", " 하루 두 번(06시, 18시) 발표되며, 그 밖의 기간에는 이 줄이 보이지 않습니다.");
    }
    case HealthRowId::FoodPoisoning:
    case HealthRowId::CommonCold: break;
    }
    if (type == HealthRowId::FoodPoisoning) {
        return QCoreApplication::translate("HealthRowDetails", "식중독지수는 식품의약품안전처가 여름철 식중독을 예방하기 위해 개발한 수치로, 기온과 미생물이 "
                              "증식하는 데 걸리는 시간의 관계를 바탕으로 식중독이 발생할 가능성을 백분율로 나타냅니다.\n\n"
                              "출처 : 두산백과 「식중독지수」");
    }
    return QCoreApplication::translate("HealthRowDetails", "감기가능지수는 최저기온, 일교차, 현지기압, 상대습도 같은 기상 조건에 따라 감기에 걸릴 가능성을 "
                          "나타낸 지수로, 감기 환자와 주요 기상 요소의 관계를 통계적으로 분석하여 산출합니다.\n\n"
                          "출처 : 두산백과 「감기가능지수」");
}

QString healthRowReference(HealthRowId type)
{
    if (type == HealthRowId::UVIndex)
        return QCoreApplication::translate("HealthRowDetails", "※ 자료 : 기상청 생활기상지수");
    if (type != HealthRowId::FoodPoisoning && type != HealthRowId::CommonCold)
        return QCoreApplication::translate("HealthRowDetails", "※ 자료 : 기상청 보건기상지수");
    return type == HealthRowId::FoodPoisoning
               ? QCoreApplication::translate("HealthRowDetails", "※ 의학자문 : 서울대학교병원 감염내과, 식품의약품안전처 식중독예방과 자문위원")
               : QCoreApplication::translate("HealthRowDetails", "※ 의학자문 : 서울대학교병원 가정의학과, 기상청 보건기상 자문위원");
}

QList<HealthStep> healthRowSteps(HealthRowId type)
{
    // The levels and dots are those of the dashboard's rows.
    if (type == HealthRowId::UVIndex) {
        return {
            {StatusDot::Unavailable, QCoreApplication::translate("HealthRowDetails", "위험"), QCoreApplication::translate("HealthRowDetails", "11 이상"),
             bullets({QT_TRANSLATE_NOOP("HealthRowDetails", "햇볕에 몇 분만 있어도 피부가 화상을 입을 수 있습니다."),
                      QT_TRANSLATE_NOOP("HealthRowDetails", "10시부터 15시까지는 바깥 활동을 피하고 실내나 그늘에 머뭅니다."),
                      QT_TRANSLATE_NOOP("HealthRowDetails", "나갈 때는 긴 소매 옷, 챙 넓은 모자, 자외선 차단 선글라스를 갖추고 자외선 차단제를 2시간마다 덧바릅니다.")})},
            {StatusDot::Unavailable, QCoreApplication::translate("HealthRowDetails", "매우높음"), QCoreApplication::translate("HealthRowDetails", "8 이상 11 미만"),
             bullets({QT_TRANSLATE_NOOP("HealthRowDetails", "햇볕에 수십 분 있으면 피부가 화상을 입을 수 있습니다."),
                      QT_TRANSLATE_NOOP("HealthRowDetails", "10시부터 15시까지는 되도록 바깥 활동을 삼가고 그늘을 찾습니다."),
                      QT_TRANSLATE_NOOP("HealthRowDetails", "긴 소매 옷, 모자, 선글라스를 갖추고 자외선 차단제를 넉넉히 바릅니다.")})},
            {StatusDot::PartiallyAvailable, QCoreApplication::translate("HealthRowDetails", "높음"), QCoreApplication::translate("HealthRowDetails", "6 이상 8 미만"),
             bullets({QT_TRANSLATE_NOOP("HealthRowDetails", "햇볕에 1~2시간 있으면 피부가 화상을 입을 수 있습니다."),
                      QT_TRANSLATE_NOOP("HealthRowDetails", "한낮에는 그늘에서 쉬고, 모자와 선글라스를 쓰고 자외선 차단제를 바릅니다.")})},
            {StatusDot::None, QCoreApplication::translate("HealthRowDetails", "보통"), QCoreApplication::translate("HealthRowDetails", "3 이상 6 미만"),
             bullets({QT_TRANSLATE_NOOP("HealthRowDetails", "햇볕에 2~3시간 넘게 있으면 피부가 붉어질 수 있습니다."),
                      QT_TRANSLATE_NOOP("HealthRowDetails", "오래 밖에 있을 때는 모자를 쓰고 자외선 차단제를 바릅니다.")})},
            {StatusDot::Available, QCoreApplication::translate("HealthRowDetails", "낮음"), QCoreApplication::translate("HealthRowDetails", "3 미만"),
             bullets({QT_TRANSLATE_NOOP("HealthRowDetails", "햇볕에 의한 위험이 낮습니다."), QT_TRANSLATE_NOOP("HealthRowDetails", "햇볕에 민감한 피부라면 자외선 차단제를 바릅니다.")})},
        };
    }
    if (type != HealthRowId::FoodPoisoning && type != HealthRowId::CommonCold) {
        return {
            {StatusDot::Unavailable, QCoreApplication::translate("HealthRowDetails", "매우높음"), QStringLiteral("3"),
             bullets({QT_TRANSLATE_NOOP("HealthRowDetails", "꽃가루 알레르기가 있다면 바깥 활동을 삼가고, 나갈 때는 마스크와 안경을 씁니다."),
                      QT_TRANSLATE_NOOP("HealthRowDetails", "창문을 닫아 꽃가루가 집 안으로 들어오지 않게 하고, 빨래는 실내에서 말립니다."),
                      QT_TRANSLATE_NOOP("HealthRowDetails", "돌아오면 옷의 꽃가루를 털고 손과 얼굴을 씻습니다.")})},
            {StatusDot::PartiallyAvailable, QCoreApplication::translate("HealthRowDetails", "높음"), QStringLiteral("2"),
             bullets({QT_TRANSLATE_NOOP("HealthRowDetails", "알레르기가 있다면 오래 밖에 머물지 않고, 나갈 때는 마스크를 씁니다."),
                      QT_TRANSLATE_NOOP("HealthRowDetails", "환기는 꽃가루가 적은 이른 아침이나 비 온 뒤에 짧게 합니다.")})},
            {StatusDot::None, QCoreApplication::translate("HealthRowDetails", "보통"), QStringLiteral("1"),
             bullets({QT_TRANSLATE_NOOP("HealthRowDetails", "꽃가루에 민감하다면 나갈 때 마스크를 챙깁니다."), QT_TRANSLATE_NOOP("HealthRowDetails", "돌아오면 손과 얼굴을 씻습니다.")})},
            {StatusDot::Available, QCoreApplication::translate("HealthRowDetails", "낮음"), QStringLiteral("0"),
             bullets({QT_TRANSLATE_NOOP("HealthRowDetails", "꽃가루로 인한 위험이 낮습니다."), QT_TRANSLATE_NOOP("HealthRowDetails", "평소처럼 창문을 열어 환기해도 됩니다.")})},
        };
    }
    if (type == HealthRowId::FoodPoisoning) {
        return {
            {StatusDot::Unavailable, QCoreApplication::translate("HealthRowDetails", "위험"), QCoreApplication::translate("HealthRowDetails", "86 이상"),
             bullets({QT_TRANSLATE_NOOP("HealthRowDetails", "식중독 발생 가능성이 매우 높으므로 각별한 경계가 필요합니다."),
                      QT_TRANSLATE_NOOP("HealthRowDetails", "설사, 구토 등 식중독 의심 증상이 있으면 가까운 의료기관을 찾아 의사의 지시를 따릅니다."),
                      QT_TRANSLATE_NOOP("HealthRowDetails", "식중독이 의심되는 사람은 즉시 음식 조리를 중단해야 합니다.")})},
            {StatusDot::PartiallyAvailable, QCoreApplication::translate("HealthRowDetails", "경고"), QCoreApplication::translate("HealthRowDetails", "71 이상 86 미만"),
             bullets({QT_TRANSLATE_NOOP("HealthRowDetails", "식중독 발생 가능성이 높으므로 경계가 필요합니다."),
                      QT_TRANSLATE_NOOP("HealthRowDetails", "조리도구는 세균이 번식하지 않도록 세척·소독하고, 유통기한과 보관 방법을 확인하며 음식의 조리와 보관에 각별히 주의합니다.")})},
            {StatusDot::None, QCoreApplication::translate("HealthRowDetails", "주의"), QCoreApplication::translate("HealthRowDetails", "55 이상 71 미만"),
             bullets({QT_TRANSLATE_NOOP("HealthRowDetails", "식중독 발생 가능성이 중간 단계이므로 주의가 필요합니다."),
                      QT_TRANSLATE_NOOP("HealthRowDetails", "음식은 중심 온도 75℃(어패류 85℃)에서 1분 이상 익히고, 운반할 때는 아이스박스 등을 이용해 10℃ 이하로 보관합니다.")})},
            {StatusDot::Available, QCoreApplication::translate("HealthRowDetails", "관심"), QCoreApplication::translate("HealthRowDetails", "55 미만"),
             bullets({QT_TRANSLATE_NOOP("HealthRowDetails", "식중독 발생 가능성은 낮지만 늘 관심을 가져야 합니다."),
                      QT_TRANSLATE_NOOP("HealthRowDetails", "화장실 사용 후, 귀가 후, 조리 전에는 손 씻기를 생활화합니다.")})},
        };
    }
    return {
        {StatusDot::Unavailable, QCoreApplication::translate("HealthRowDetails", "매우위험"), QStringLiteral("N/A"),
         bullets({QT_TRANSLATE_NOOP("HealthRowDetails", "외출과 과로를 삼갑니다."), QT_TRANSLATE_NOOP("HealthRowDetails", "외출할 때는 마스크, 목도리 등으로 보온하여 체온을 유지합니다."),
                  QT_TRANSLATE_NOOP("HealthRowDetails", "머리나 몸이 젖었다면 완전히 말린 뒤 외출합니다.")})},
        {StatusDot::PartiallyAvailable, QCoreApplication::translate("HealthRowDetails", "높음"), QStringLiteral("N/A"),
         bullets({QT_TRANSLATE_NOOP("HealthRowDetails", "잠을 충분히 자고 과로하지 않습니다."), QT_TRANSLATE_NOOP("HealthRowDetails", "체온을 유지하고 실내 온도와 습도를 알맞게 맞춥니다.")})},
        {StatusDot::None, QCoreApplication::translate("HealthRowDetails", "보통"), QStringLiteral("N/A"),
         bullets({QT_TRANSLATE_NOOP("HealthRowDetails", "규칙적인 생활 습관을 유지합니다."), QT_TRANSLATE_NOOP("HealthRowDetails", "물을 충분히 마시고 외출 후에는 손발을 씻습니다.")})},
        {StatusDot::Available, QCoreApplication::translate("HealthRowDetails", "낮음"), QStringLiteral("N/A"), bullets({QT_TRANSLATE_NOOP("HealthRowDetails", "규칙적인 생활 습관을 유지합니다.")})},
    };
}

} // namespace sorvel
