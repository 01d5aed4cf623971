// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DateText.h"

#include "core/Clock.h"
#include "core/Log.h"

#include <QMutex>

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace sorvel {
namespace {


icu::UnicodeString toIcu(const QString &s)
{
    return icu::UnicodeString(reinterpret_cast<const char16_t *>(s.utf16()), static_cast<int32_t>(s.size()));
}

QString fromIcu(const icu::UnicodeString &s)
{
    return QString(reinterpret_cast<const QChar *>(s.getBuffer()), s.length());
}

// A formatter for one call: default locale, Seoul's time zone, strict reading. Building a
// SimpleDateFormat loads the locale's symbols (about 0.1 ms), so each thread keeps one per
// pattern and locale, made once; nothing is shared between threads and no state carries over
// from one call to the next. The formatter takes its zone once, when it is built: asking ICU for
// it at every call cloned the zone's rules each time, most of the cost of reading one date.
icu::SimpleDateFormat *formatterFor(const QString &pattern)
{
    thread_local std::map<std::pair<QString, std::string>, std::unique_ptr<icu::SimpleDateFormat>> cache;
    const icu::Locale &locale = icu::Locale::getDefault();
    auto &slot = cache[{pattern, std::string(locale.getName())}];
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        auto formatter = std::make_unique<icu::SimpleDateFormat>(toIcu(pattern), locale, status);
        if (U_FAILURE(status))
            return nullptr;
        formatter->setLenient(false);
        // Seoul's time, whatever the machine's zone: the providers write their dates in it, and
        // every time on screen is Seoul's.
        formatter->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString(u"Asia/Seoul")));
        slot = std::move(formatter);
    }
    return slot.get();
}

// Calls `run` with each run of one character in a pattern ("yyyy", "-", "MM" …): the character,
// where the run starts and how long it is; stops at the first run it refuses (false).
template<class Run> bool eachRun(const QString &pattern, Run run)
{
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar letter = pattern.at(i);
        qsizetype end = i;
        while (end < pattern.size() && pattern.at(end) == letter)
            ++end;
        if (!run(letter, i, end - i))
            return false;
        i = end;
    }
    return true;
}

// The moment of a text that fills a pattern made only of fixed-width numeric fields (yyyy, MM,
// dd, kk, HH, mm, ss, S…) and literal punctuation, character for character, in Seoul's time:
// read here with Qt's own date and time, which refuse a field out of range (month 13, 30
// February, hour 25, minute 60) as ICU's strict calendar does. Nothing when the text or the
// pattern is of another shape; the caller then asks ICU's parse(). The services' dates always
// take this way, so ICU's formatters and calendars are not built (nor their pages touched) for them.
std::optional<UDate> readFixedWidth(const QString &pattern, const QString &text)
{
    if (text.size() != pattern.size() || text.isEmpty())
        return std::nullopt;
    int year = -1, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
    const bool read = eachRun(pattern, [&](QChar letter, qsizetype at, qsizetype width) {
        if (!letter.isLetter())
            return letter != QLatin1Char('\'') && QStringView(text).mid(at, width) == QStringView(pattern).mid(at, width);
        int value = 0;
        for (qsizetype j = at; j < at + width; ++j) {
            const char16_t c = text.at(j).unicode();
            if (c < u'0' || c > u'9')
                return false;
            value = value * 10 + (c - u'0');
        }
        switch (letter.unicode()) {
        case u'y': year = value; return width == 4;
        case u'M': month = value; return width == 2;
        case u'd': day = value; return width == 2;
        case u'H': hour = value; return width == 2;
        case u'k': hour = value == 24 ? 0 : value; return width == 2; // 1 to 24; 24 as ICU reads it, 00:00 of the same day
        case u'm': minute = value; return width == 2;
        case u's': second = value; return width == 2;
        case u'S': // a fraction of a second: "SS" = "25" is 250 ms
            for (qsizetype w = width; w < 3; ++w)
                value *= 10;
            millisecond = value;
            return width <= 3;
        default: return false;
        }
    });
    // A pattern without a year is not a moment of its own: ICU's reading decides.
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, millisecond);
    if (!read || year < 0 || !date.isValid() || !time.isValid())
        return std::nullopt;
    return UDate(QDateTime(date, time, Clock::seoulZone()).toMSecsSinceEpoch());
}

// A moment written with a pattern made only of fixed-width numeric fields (yyyy, MM, dd, HH, kk,
// mm, ss) and punctuation, in Seoul's time; nothing for any other pattern (ICU writes those).
std::optional<QString> writeFixedWidth(UDate date, const QString &pattern)
{
    const QDateTime seoul = QDateTime::fromMSecsSinceEpoch(qint64(date), Clock::seoulZone());
    const QDate day = seoul.date();
    const QTime time = seoul.time();
    QString out;
    out.reserve(pattern.size());
    const bool written = eachRun(pattern, [&](QChar letter, qsizetype at, qsizetype width) {
        if (!letter.isLetter()) {
            out += QStringView(pattern).mid(at, width);
            return letter != QLatin1Char('\'');
        }
        int value = 0;
        switch (letter.unicode()) {
        case u'y': value = day.year(); break;
        case u'M': value = day.month(); break;
        case u'd': value = day.day(); break;
        case u'H': value = time.hour(); break;
        case u'k': value = time.hour() == 0 ? 24 : time.hour(); break;
        case u'm': value = time.minute(); break;
        case u's': value = time.second(); break;
        default: return false;
        }
        if (width != (letter == QLatin1Char('y') ? 4 : 2) || value < 0 || value >= (width == 4 ? 10000 : 100))
            return false;
        out += QString::number(value).rightJustified(int(width), QLatin1Char('0'));
        return true;
    });
    return written ? std::optional<QString>(out) : std::nullopt;
}

std::optional<UDate> parseWithIcu(icu::SimpleDateFormat &formatter, const QString &qtext)
{
    // ICU's parse() accepts trailing text in any mode; a reading counts only when it consumed
    // the whole input.
    const icu::UnicodeString text = toIcu(qtext);
    if (text.isEmpty())
        return std::nullopt;
    icu::ParsePosition position(0);
    const UDate date = formatter.parse(text, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != text.length())
        return std::nullopt;
    return date;
}

enum class Reading { QuickOnly, Any };

// The text under one pattern: the quick reading, then (Any) ICU's; either way the services'
// midnight written as 24:00 is the start of the next day.
std::optional<UDate> readWhole(const QString &pattern, const QString &text, Reading reading)
{
    auto date = readFixedWidth(pattern, text);
    if (!date && reading == Reading::Any) {
        if (icu::SimpleDateFormat *formatter = formatterFor(pattern))
            date = parseWithIcu(*formatter, text);
    }
    if (!date)
        return std::nullopt;
    // "kk" counts the hours 1 to 24, and the services write midnight as 24:00 of the day that
    // ends; ICU reads it as 00:00 of that same day. It is the start of the next day. (The
    // patterns have fixed widths, so the hour stands where "kk" stands.)
    const qsizetype hour = pattern.indexOf(QLatin1String("kk"));
    if (hour >= 0 && QStringView(text).mid(hour, 2) == QLatin1String("24"))
        return UDate(QDateTime::fromMSecsSinceEpoch(qint64(*date), Clock::seoulZone()).addDays(1).toMSecsSinceEpoch());
    return date;
}

std::optional<UDate> readWithKnownPatterns(const QString &dateStr)
{
    // The quick reading first, for every pattern: a text one of them reads this way is read by
    // none before it in ICU's reading either (the shapes differ: 14 digits, dashes and colons,
    // 10 digits), so the order of the patterns still decides, and a good date never pays for
    // ICU's slow refusals of the patterns before its own.
    for (const Reading reading : {Reading::QuickOnly, Reading::Any}) {
        for (const char *pattern : kDatePatterns) {
            if (auto date = readWhole(QLatin1String(pattern), dateStr, reading))
                return date;
        }
    }
    return std::nullopt;
}

QString formatUDate(UDate date, const QString &pattern)
{
    if (auto fixed = writeFixedWidth(date, pattern))
        return *fixed;
    icu::SimpleDateFormat *formatter = formatterFor(pattern);
    if (!formatter)
        return {};
    icu::UnicodeString out;
    formatter->format(date, out);
    return fromIcu(out);
}

} // namespace

QString transformDateStringToDateString(const QString &dateStr, const QString &formatStr)
{
    if (auto date = readWithKnownPatterns(dateStr))
        return formatUDate(*date, formatStr);
    SV_ERROR("[MetalMeasuingDelegate] Error, Could't transform DateFormat.");
    return QString();
}

QDateTime transformDateStringToDate(const QString &dateStr)
{
    if (auto date = readWithKnownPatterns(dateStr))
        return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(*date));
    return Clock::now();
}

std::optional<QDateTime> readDate(const QString &text, const QString &pattern)
{
    if (auto date = readWhole(pattern, text, Reading::Any))
        return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(*date));
    return std::nullopt;
}

QString formatDate(const QDateTime &moment, const QString &pattern)
{
    return formatUDate(static_cast<UDate>(moment.toMSecsSinceEpoch()), pattern);
}

QString transformTimeInterval(double value)
{
    return formatDate(QDateTime::fromMSecsSinceEpoch(qint64(std::llround(value * 1000.0))), QStringLiteral("HH:mm"));
}

} // namespace sorvel
