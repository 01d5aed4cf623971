#pragma once

#include "dashboard/PopOverViewController.h"
#include "views/BaseViewController.h"

#include <QDateTime>

#include <memory>

namespace Ui {
class PopOverViewController;
}

class QLabel;
class QTableView;

namespace sorvel {

class TableDataSource;

// The dashboard's view: the form "PopOverViewController" bound to the dashboard logic. Labels,
// dots, the weather icon and the three tables follow the model live; the buttons reach the
// logic (reload), the detail screens (tags 1000 to 4000) and the settings.
class PopOverView : public BaseViewController
{
    Q_OBJECT
public:
    explicit PopOverView(QWidget *parent = nullptr);
    ~PopOverView() override;

    PopOverViewController &controller() { return m_controller; }
    Ui::PopOverViewController &ui() { return *m_ui; }

    // The action of the four detail buttons.
    void showAdditionInfoAction(QWidget *sender);
    // A one-line notice under the header (missing keys and the like); empty hides it.
    void setNotice(const QString &text);

signals:
    void settingsRequested();
    void shown();
    void hidden();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void bindModel();
    void updateLabel(const QString &outlet);
    void updateImage(const QString &outlet);
    void setUpDashboardTable(QTableView *view, TableDataSource *source);
    void applyAppearance();
    void updateDemoBadge();

    std::unique_ptr<Ui::PopOverViewController> m_ui;
    PopOverViewController m_controller;
};

// The dashboard controller of the interface file; stops the program when the file lacks it.
PopOverView *freshController();

} // namespace sorvel
