// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;

namespace sorvel {

// "Sorvel 정보": the version and licence, where the data come from and where each key is
// found, and the paths of the settings, the configuration and the log file.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    // `demo`: the data come from the embedded demo provider (nothing is asked of the services).
    explicit AboutDialog(bool demo, QWidget *parent = nullptr);

    // The dialog's text (rich text), as shown.
    static QString text(bool demo);
};

} // namespace sorvel
