// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/OpenSourceModel.h"

#include "core/Log.h"

namespace sorvel {

const QList<OpenSourceModel::Entry> &OpenSourceModel::openSources()
{
    // The HTTP client, the XML reader, the logging facility and the chart kit, as built here.
    static const QList<Entry> entries{
        {QStringLiteral("Qt Network"), QStringLiteral("LGPL-3.0-only"), QStringLiteral("https://doc.qt.io/qt-6/qtnetwork-index.html")},
        {QStringLiteral("Qt Core QXmlStreamReader"), QStringLiteral("LGPL-3.0-only"), QStringLiteral("https://doc.qt.io/qt-6/qxmlstreamreader.html")},
        {QStringLiteral("spdlog"), QStringLiteral("MIT"), QStringLiteral("https://github.com/gabime/spdlog")},
        {QStringLiteral("Qt Charts"), QStringLiteral("GPL-3.0-only"), QStringLiteral("https://doc.qt.io/qt-6/qtcharts-index.html")},
    };
    return entries;
}

OpenSourceModel::OpenSourceModel()
    : CellTableModel({QStringLiteral("COL_OPEN_SOURCE_NAME"), QStringLiteral("COL_OPEN_SOURCE_TYPE")},
                      {tr("이름"), tr("라이선스")})
{
}

Cell OpenSourceModel::makeCell(int column, int row) const
{
    const Entry &entry = openSources().at(row);
    return Cell{column == 0 ? entry.name : entry.type, false, std::nullopt};
}

void OpenSourceModel::reportUnknownColumn() const
{
    SV_ERROR("[SettingViewController] Error, Could't Make NSTableVewCell.");
}

} // namespace sorvel
