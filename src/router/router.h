#pragma once

#include "models/session_state.h"
#include "navigator.h"
#include "route.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// Where the user may be, and the navigation stacks the views render: the top-level stack
// (its first page is a full-window route or the tabbed shell, the rest are pages opened above
// it) and one stack per shell tab, all kept alive while another tab is shown. Every navigation
// and every session change passes the redirect rules first.
class Router : public QObject, public Navigator
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by the scope")
    Q_PROPERTY(QString location READ location NOTIFY navigated FINAL)
    Q_PROPERTY(int tab READ tab NOTIFY navigated FINAL)
    Q_PROPERTY(int tabCount READ tabCount CONSTANT FINAL)
    // The shell's tabs, left to right: {name, path, title, icon, selectedIcon}.
    Q_PROPERTY(QVariantList tabs READ tabs CONSTANT FINAL)

public:
    static constexpr int topLevel = -1;
    static inline const QString shell = QStringLiteral("@shell");

    using SessionReader = std::function<SessionState()>;

    // `session` tells the current session state; call sessionChanged() whenever it changes.
    explicit Router(SessionReader session, QObject *parent = nullptr);

    // Where the session lets the user go instead of `route`, or nothing to stay.
    static std::optional<QString> redirect(const SessionState &session, const Route &route);

    // Opens `path` above what is shown; closing it returns here.
    Q_INVOKABLE void open(const QString &path) override;
    // Replaces what is shown by `path`.
    Q_INVOKABLE void go(const QString &path);
    // Closes the page on top.
    Q_INVOKABLE void back();
    // Shows a tab; the current tab again returns it to its first screen.
    Q_INVOKABLE void selectTab(int tab);

    // The paths of a stack, bottom first: `topLevel` or a tab index.
    Q_INVOKABLE QStringList stack(int id) const;
    // The QML file that shows `path` (the shell for `shell`).
    Q_INVOKABLE QUrl screenFor(const QString &path) const;

    QString location() const;
    int tab() const { return m_tab; }
    int tabCount() const { return int(m_tabs.size()); }
    QVariantList tabs() const;

    // Re-runs the redirect for where the user is.
    void sessionChanged();

signals:
    void navigated();
    // Stack changes for the views.
    void opened(int stack, const QString &path);
    void closed(int stack, int depth);
    void reset(int stack, const QStringList &paths);

private:
    void navigate(const QString &path, bool replace);
    void show(const Route &route, bool replace);
    void setTop(const QStringList &paths);

    SessionReader m_session;
    QStringList m_top;
    QList<QStringList> m_tabs;
    int m_tab = 0;
};
