#pragma once

#include "core/ask.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One question put to the user by a sheet or a dialog: it opens, and closes with an answer or
// with nothing (Escape, a click outside). QML opens it with open() and hears `finished`; a
// controller awaits ask() or askFor<T>(). The view is the Popup that shows the question; the
// QML bases ModalSheet and ModalDialog wire it up.
class ModalRequest : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *view READ view WRITE setView NOTIFY viewChanged FINAL)
    // What closing without an answer gives QML's `finished` (a yes/no question: false).
    Q_PROPERTY(QVariant dismissedAnswer MEMBER m_dismissedAnswer NOTIFY viewChanged FINAL)
    Q_PROPERTY(bool pending READ isPending NOTIFY pendingChanged FINAL)

public:
    using QObject::QObject;

    QObject *view() const { return m_view; }
    void setView(QObject *view);
    bool isPending() const { return m_pending; }

    // Opens the view; a request already open stays as it is. Without a view it first asks for
    // one (`viewWanted`): a view built on first use is made then.
    Q_INVOKABLE void open();
    // Closes the view with `answer`.
    Q_INVOKABLE void answer(const QVariant &answer);

    // Opens the view and waits until it closes: the answer, or nothing when it was dismissed.
    QCoro::Task<std::optional<QVariant>> ask();
    // The same, for an answer of type T; an answer of another type counts as none (a "yes"
    // is never read out of a text).
    template<typename T>
    QCoro::Task<std::optional<T>> askFor()
    {
        const std::optional<QVariant> answer = co_await ask();
        if (!answer || answer->metaType() != QMetaType::fromType<T>())
            co_return std::nullopt;
        co_return answer->value<T>();
    }
    // The question for a facade's flow to put (askFor<T>() when asked); a request that is gone
    // by then counts as dismissed.
    template<typename T>
    Ask<T> asking()
    {
        return [request = QPointer<ModalRequest>(this)] { return askVia<T>(request); };
    }

signals:
    void viewChanged();
    void pendingChanged();
    // Opening found no view: whoever builds it on first use does so now, before open() goes on.
    void viewWanted();
    // For QML: the answer, or `dismissedAnswer` when there was none.
    void finished(const QVariant &result);
    // For awaiting callers: whether it was answered, and the answer.
    void closedWith(bool answered, const QVariant &answer);

private slots:
    void viewOpening();
    void viewOpened();
    void viewClosed();

private:
    template<typename T>
    static QCoro::Task<std::optional<T>> askVia(QPointer<ModalRequest> request)
    {
        if (!request)
            co_return std::nullopt;
        co_return co_await request->askFor<T>();
    }

    QQuickItem *popupItem() const;

    QPointer<QObject> m_view;
    // Where the keyboard was before the view opened: it goes back there when the view closes.
    QPointer<QQuickItem> m_focusBefore;
    QVariant m_dismissedAnswer;
    std::optional<QVariant> m_answer;
    bool m_pending = false;
};
