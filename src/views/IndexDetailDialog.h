#pragma once

#include "views/WidgetHelpers.h"
#include "dashboard/Dashboard.h"
#include "dashboard/CellTableModel.h"

#include <QList>

#include <memory>

namespace Ui {
class IndexDetailDialog;
}

namespace sorvel {

// One step of a health index: its dot, name, range of values and the advice for it.
struct AddtionInfoData {
    DotImage stepImage;
    QString stepValue;
    QString indexRangeValue;
    QString respondValue; // lines that begin with U+F8FF and a blank, joined by line feeds
};

// The step table of the index detail screen.
class AdditionStepModel : public ItemTableModel<AddtionInfoData>
{
    Q_OBJECT
public:
    AdditionStepModel();
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    Cell makeCell(int column, int row) const override;
    void reportUnknownColumn() const override;
};

// The bullet character of the advice and explanation texts. Linux fonts have no glyph for this
// private-use character, so views draw it as a bullet.
QString bulletsForDisplay(QString text);

// The screen that explains a health index step by step.
class IndexDetailDialog : public Screen
{
    Q_OBJECT
public:
    enum class AdditionIndexType { foodPoisoning = 0, commonCold = 1, uvIndex = 2, oakPollen = 3, pinePollen = 4, weedsPollen = 5 };

    explicit IndexDetailDialog(QWidget *parent = nullptr);
    ~IndexDetailDialog() override;

    void setAdditionInformation(AdditionIndexType type);
    // The index a detail button of the dashboard explains (the charts' kinds read as the first).
    static AdditionIndexType indexType(Dashboard::DetailKind kind);

    static QString titleText(AdditionIndexType type);
    static QString informationText(AdditionIndexType type);
    static QString referenceText(AdditionIndexType type);
    static QList<AddtionInfoData> steps(AdditionIndexType type);

    Ui::IndexDetailDialog &ui() { return *m_ui; }
    AdditionStepModel &addtionData() { return m_model; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The first two columns as wide as their texts, the rows as tall as their advice.
    void fitRows();

    std::unique_ptr<Ui::IndexDetailDialog> m_ui;
    AdditionStepModel m_model;
};

} // namespace sorvel
