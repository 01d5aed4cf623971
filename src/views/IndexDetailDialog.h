// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "views/Screen.h"
#include "dashboard/HealthRowDetails.h"
#include "dashboard/CellTableModel.h"
#include "views/DotDecorationModel.h"

#include <QList>

#include <memory>

namespace Ui {
class IndexDetailDialog;
}

namespace sorvel {

// The step table of the index detail screen.
class AdditionStepModel : public ItemTableModel<HealthStep>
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
    explicit IndexDetailDialog(QWidget *parent = nullptr);
    ~IndexDetailDialog() override;

    // Shows the row's title, explanation, source and levels.
    void setAdditionInformation(HealthRowId row);

    Ui::IndexDetailDialog &ui() { return *m_ui; }
    AdditionStepModel &addtionData() { return m_model; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The first two columns as wide as their texts, the rows as tall as their advice.
    void fitRows();

    std::unique_ptr<Ui::IndexDetailDialog> m_ui;
    AdditionStepModel m_model;
    DotDecorationModel *m_proxy = nullptr;
};

} // namespace sorvel
