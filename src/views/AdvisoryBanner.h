// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace sorvel {

class Dashboard;

// The advisories in force in the place's region: red, under the header, above everything else;
// hidden when there are none.
class AdvisoryBanner : public QLabel
{
    Q_OBJECT
public:
    explicit AdvisoryBanner(const Dashboard &dashboard, QWidget *parent = nullptr);
    void updatePanel(bool guideShown);

private:
    const Dashboard &m_dashboard;
};

} // namespace sorvel
