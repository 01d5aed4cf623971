#pragma once

#include "dashboard/StatusDot.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace sorvel {

// The dashboard's outlets as data: each text field's text and whether it is hidden, each
// status image's dot, and the weather icon's address. The dashboard logic writes here; the
// popover, the command-line modes and the tests read it.
class DashboardModel : public QObject
{
    Q_OBJECT
public:
    struct Label {
        std::optional<QString> text; // nothing until first set
        bool hidden = false;
    };

    // The 18 text-field outlets and the 6 status-image outlets, in declaration order.
    static const QStringList &labelOutlets();
    static const QStringList &imageOutlets();

    explicit DashboardModel(QObject *parent = nullptr);

    Label label(const QString &outlet) const { return m_labels.value(outlet); }
    std::optional<DotImage> image(const QString &outlet) const; // nothing until first set
    std::optional<QString> weatherIcon() const { return m_weatherIcon; }

    void setText(const QString &outlet, const QString &text);
    void setHidden(const QString &outlet, bool hidden);
    void setImage(const QString &outlet, DotImage dot);
    void setWeatherIcon(const QString &address);

    // One line above the sections about what keeps them from filling (missing keys); empty
    // when there is nothing to say.
    QString notice() const { return m_notice; }
    void setNotice(const QString &text);

    // Whether the data come from the embedded demo provider.
    bool isDemo() const { return m_demo; }
    void setDemo(bool demo) { m_demo = demo; }

signals:
    void labelChanged(const QString &outlet);
    void imageChanged(const QString &outlet);
    void weatherIconChanged(const QString &address);
    void noticeChanged(const QString &text);

private:
    QHash<QString, Label> m_labels;
    QHash<QString, DotImage> m_images;
    std::optional<QString> m_weatherIcon;
    QString m_notice;
    bool m_demo = false;
};

} // namespace sorvel
