#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Loads the bundled Material Icons font once and names its family; icons are drawn by their
// ligature names ("favorite", "favorite_border", …) in that family.
QString loadIconFont();

class IconFont : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString family READ family CONSTANT FINAL)

public:
    explicit IconFont(QObject *parent = nullptr);
    QString family() const { return m_family; }

private:
    QString m_family;
};
