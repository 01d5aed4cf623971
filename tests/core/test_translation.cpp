// SPDX-License-Identifier: GPL-3.0-or-later
// The English translation is complete, and the screens' sources leave no Korean text outside
// the translation functions.
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

const QString kSourceDir = QStringLiteral(SORVEL_FIXTURES_DIR "/../..");

bool hasHangul(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3; });
}

// Korean string literals of a C++ source that no translation function takes: each literal (or
// run of adjacent literals) with Hangul must follow tr(, QT_TR_NOOP(, translate("Context", or
// QT_TRANSLATE_NOOP("Context", . A line that says "not translated:" in a comment is exempt (a
// language's own name). Returns "file:line" of each.
QStringList untranslatedLiterals(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {path + QStringLiteral(": unreadable")};
    const QString text = QString::fromUtf8(file.readAll());
    QStringList found;
    QString code; // the text with comments blanked, literals kept
    qsizetype i = 0;
    struct Literal {
        qsizetype start;
        qsizetype end;
    };
    QList<Literal> literals;
    while (i < text.size()) {
        if (text.mid(i, 2) == QLatin1String("//")) {
            const qsizetype end = text.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? text.size() : end;
            continue;
        }
        if (text.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? text.size() : end + 2;
            continue;
        }
        if (text.at(i) == QLatin1Char('\'')) {
            qsizetype j = i + 1;
            while (j < text.size() && text.at(j) != QLatin1Char('\''))
                j += text.at(j) == QLatin1Char('\\') ? 2 : 1;
            i = j + 1;
            continue;
        }
        if (text.at(i) == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < text.size() && text.at(j) != QLatin1Char('"'))
                j += text.at(j) == QLatin1Char('\\') ? 2 : 1;
            literals.append({i, j + 1});
            i = j + 1;
            continue;
        }
        ++i;
    }
    static const QRegularExpression taker(QStringLiteral(
        R"((\btr|\bQT_TR_NOOP|\btranslate\s*\(\s*"[^"]*"\s*,|\bQT_TRANSLATE_NOOP\s*\(\s*"[^"]*"\s*,)\s*\(?\s*$)"));
    for (qsizetype k = 0; k < literals.size(); ++k) {
        // A run of adjacent literals is one text: judged by what comes before its first.
        qsizetype first = k;
        while (first > 0 && text.mid(literals[first - 1].end, literals[first].start - literals[first - 1].end).trimmed().isEmpty())
            --first;
        const Literal &literal = literals[k];
        if (!hasHangul(QStringView(text).mid(literal.start, literal.end - literal.start)))
            continue;
        const qsizetype lineStart = text.lastIndexOf(QLatin1Char('\n'), literal.start) + 1;
        const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), literal.start);
        if (text.mid(lineStart, lineEnd - lineStart).contains(QLatin1String("not translated:")))
            continue;
        const qsizetype before = literals[first].start;
        const QString preceding = text.mid(std::max<qsizetype>(0, before - 120), std::min<qsizetype>(before, 120));
        if (!taker.match(preceding).hasMatch())
            found << QStringLiteral("%1:%2").arg(QDir(kSourceDir).relativeFilePath(path)).arg(text.left(literal.start).count(QLatin1Char('\n')) + 1);
    }
    return found;
}

} // namespace

TEST(Translation, EveryEnglishEntryIsFinished)
{
    QFile file(kSourceDir + QStringLiteral("/translations/sorvel_en.ts"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    int messages = 0;
    QStringList unfinished;
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("message")) {
            ++messages;
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            const QString translation = xml.readElementText();
            if (type == QLatin1String("vanished") || type == QLatin1String("obsolete"))
                continue;
            if (type == QLatin1String("unfinished") || translation.trimmed().isEmpty() || (hasHangul(source) && translation == source))
                unfinished << source.left(40);
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GT(messages, 300);
    EXPECT_TRUE(unfinished.isEmpty()) << unfinished.join(QStringLiteral(" | ")).toStdString();
}

TEST(Translation, TheScreensSayNothingOutsideTheTranslation)
{
    QStringList found;
    QDirIterator it(kSourceDir + QStringLiteral("/src/views"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files);
    int files = 0;
    while (it.hasNext()) {
        found << untranslatedLiterals(it.next());
        ++files;
    }
    EXPECT_GT(files, 10);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char(' ')).toStdString();
    // The scanner itself: a bare literal is found, the translated forms are not.
    QTemporaryDir dir;
    QFile sample(dir.filePath(QStringLiteral("sample.cpp")));
    ASSERT_TRUE(sample.open(QIODevice::WriteOnly));
    sample.write("label->setText(QStringLiteral(\"\xEB\x8B\xAB\xEA\xB8\xB0\"));\n"          // 닫기, bare
                 "label->setText(tr(\"\xEB\x8B\xAB\xEA\xB8\xB0\"));\n"
                 "label->setText(QCoreApplication::translate(\"Ctx\", \"\xEB\x8B\xAB\"\n \"\xEA\xB8\xB0\"));\n"
                 "const char *name = QT_TRANSLATE_NOOP(\"Ctx\", \"\xEB\x8B\xAB\xEA\xB8\xB0\");\n"
                 "// \"\xEB\x8B\xAB\xEA\xB8\xB0\" in a comment\n");
    sample.close();
    EXPECT_EQ(untranslatedLiterals(sample.fileName()).size(), 1);
}
