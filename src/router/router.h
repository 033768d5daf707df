#pragma once

#include "app/navigator.h"
#include "route.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>

class SessionNotifier;
struct SessionState;

// Where the user may be, and the navigation stacks the views render: the top-level stack
// (its first page is a full-window route or the tabbed shell, the rest are pages pushed above
// it) and one stack per shell tab, all kept alive while another tab is shown. Every navigation
// and every session change passes the redirect rules first.
class Router : public QObject, public Navigator
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by the scope")
    Q_PROPERTY(QString location READ location NOTIFY navigated)
    Q_PROPERTY(int tab READ tab NOTIFY navigated)

public:
    static constexpr int topLevel = -1;
    static inline const QString shell = QStringLiteral("@shell");

    explicit Router(SessionNotifier &session, QObject *parent = nullptr);

    // Where the session lets the user go instead of `route`, or nothing to stay.
    static std::optional<QString> redirect(const SessionState &session, const Route &route);

    // Opens `path` above what is shown; closing it returns here.
    Q_INVOKABLE void push(const QString &path) override;
    // Replaces what is shown by `path`.
    Q_INVOKABLE void go(const QString &path);
    // Closes the page on top.
    Q_INVOKABLE void pop();
    // Shows a tab; the current tab again returns it to its first screen.
    Q_INVOKABLE void selectTab(int tab);

    // The paths of a stack, bottom first: `topLevel` or a tab index 0–3.
    Q_INVOKABLE QStringList stack(int id) const;
    // What the views need to show a path: {page, title, chatId, tab}.
    Q_INVOKABLE QVariantMap describe(const QString &path) const;

    QString location() const;
    int tab() const { return m_tab; }

signals:
    void navigated();
    // Stack operations for the views.
    void pushed(int stack, const QString &path);
    void popped(int stack, int depth);
    void reset(int stack, const QStringList &paths);

private:
    void navigate(const QString &path, bool replace);
    void show(const Route &route, bool replace);
    void setTop(const QStringList &paths);
    void sessionChanged();

    SessionNotifier &m_session;
    QStringList m_top;
    std::array<QStringList, 4> m_tabs;
    int m_tab = 0;
};
