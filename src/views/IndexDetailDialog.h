// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "views/Screen.h"
#include "dashboard/HealthStepTableModel.h"
#include "views/DotDecorationModel.h"

#include <QList>

#include <memory>

namespace Ui {
class IndexDetailDialog;
}

namespace sorvel {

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
    HealthStepTableModel &addtionData() { return m_model; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The first two columns as wide as their texts, the rows as tall as their advice.
    void fitRows();

    std::unique_ptr<Ui::IndexDetailDialog> m_ui;
    HealthStepTableModel m_model;
    DotDecorationModel *m_proxy = nullptr;
};

} // namespace sorvel
