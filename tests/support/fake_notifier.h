#pragma once

#include "core/desktop_notifier.h"

#include <QList>

#include <stdexcept>

// A way of showing notifications that shows nothing: it records what would be shown, can fail
// or be missing, and plays the user's click.
class FakeNotifier : public DesktopNotifier
{
    Q_OBJECT
public:
    struct Shown
    {
        int id;
        QString title;
        QString body;
        QString payload;
    };
    QList<Shown> shown;
    bool usable = true;
    bool failing = false;
    int closeAlls = 0;

    bool isUsable() const override { return usable; }
    QCoro::Task<> show(int id, QString title, QString body, QString payload) override
    {
        if (failing)
            throw std::runtime_error("the notification service went away");
        shown.append({id, title, body, payload});
        co_return;
    }
    QCoro::Task<> closeAll() override
    {
        ++closeAlls;
        co_return;
    }

    void click(const QString &payload) { emit activated(payload); }
};
