#pragma once

#include <QFrame>

namespace sorvel {

// The first-start guide: shown in the window in place of the sections while no key at all is
// configured and the data are not the demo's. Says where the keys come from, and offers the
// settings and the demo.
class FirstStartGuide : public QFrame
{
    Q_OBJECT
public:
    explicit FirstStartGuide(QWidget *parent = nullptr);

signals:
    void settingsRequested();
    void demoRequested();
};

} // namespace sorvel
