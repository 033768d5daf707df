#include "modal_request.h"

#include "core/next_signal.h"
#include <QJSValue>
#include <QQuickWindow>

void ModalRequest::setView(QObject *view)
{
    if (view == m_view)
        return;
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    m_view = view;
    // Popup's closed() comes through the meta-object: the controls are QML types.
    if (m_view) {
        connect(m_view, SIGNAL(aboutToShow()), this, SLOT(viewOpening()));
        connect(m_view, SIGNAL(opened()), this, SLOT(viewOpened()));
        connect(m_view, SIGNAL(closed()), this, SLOT(viewClosed()));
    }
    emit viewChanged();
}

void ModalRequest::open()
{
    if (!m_view && !m_pending)
        emit viewWanted();
    if (!m_view || m_pending)
        return;
    m_answer.reset();
    m_pending = true;
    emit pendingChanged();
    QMetaObject::invokeMethod(m_view, "open");
}

QQuickItem *ModalRequest::popupItem() const
{
    auto *content = m_view ? m_view->property("contentItem").value<QQuickItem *>() : nullptr;
    return content ? content->parentItem() : nullptr;
}

void ModalRequest::viewOpening()
{
    if (QQuickItem *item = popupItem()) {
        // The accessible interface of the popup names it by its view's title.
        item->setProperty("velmoraPopup", QVariant::fromValue<QObject *>(m_view));
        if (QQuickWindow *window = item->window())
            m_focusBefore = window->activeFocusItem();
    }
    // Opened by the view's own open(): the same question, without anyone awaiting it.
    if (m_pending)
        return;
    m_answer.reset();
    m_pending = true;
    emit pendingChanged();
}

void ModalRequest::viewOpened()
{
    // The keyboard goes into the view: onto its first control, unless the view put it on one.
    QQuickItem *item = popupItem();
    QQuickWindow *window = item ? item->window() : nullptr;
    if (!window)
        return;
    const auto inside = [item](const QQuickItem *candidate) {
        for (const QQuickItem *p = candidate; p; p = p->parentItem())
            if (p == item)
                return p != candidate;
        return false;
    };
    if (inside(window->activeFocusItem()))
        return;
    QQuickItem *first = item->nextItemInFocusChain(true);
    if (first && inside(first))
        first->forceActiveFocus(Qt::TabFocusReason);
}

void ModalRequest::answer(const QVariant &answer)
{
    if (!m_pending)
        return;
    // A JS object or array from QML arrives as a QJSValue: hand awaiting C++ plain variants
    // (QVariantMap, QVariantList) instead.
    m_answer = answer.metaType() == QMetaType::fromType<QJSValue>()
                   ? answer.value<QJSValue>().toVariant()
                   : answer;
    QMetaObject::invokeMethod(m_view, "close");
}

void ModalRequest::viewClosed()
{
    if (m_focusBefore && m_focusBefore->isVisible() && m_focusBefore->isEnabled())
        m_focusBefore->forceActiveFocus(Qt::PopupFocusReason);
    m_focusBefore.clear();
    if (!m_pending)
        return;
    m_pending = false;
    const std::optional<QVariant> answer = std::exchange(m_answer, std::nullopt);
    emit pendingChanged();
    emit closedWith(answer.has_value(), answer.value_or(QVariant()));
    // QML hears "nothing" as null.
    const QVariant dismissed
        = m_dismissedAnswer.isValid() ? m_dismissedAnswer : QVariant::fromValue(nullptr);
    emit finished(answer.value_or(dismissed));
}

QCoro::Task<std::optional<QVariant>> ModalRequest::ask()
{
    QPointer<ModalRequest> self(this);
    open();
    if (!m_pending)
        co_return std::nullopt; // no view to ask with
    const auto [answered, answer] = co_await NextSignal(this, &ModalRequest::closedWith);
    if (!self || !answered)
        co_return std::nullopt;
    co_return answer;
}
