#pragma once

#include <QString>

// Where the application root sends a route path to be opened on top of what is shown.
class Navigator
{
public:
    virtual ~Navigator() = default;
    virtual void push(const QString &route) = 0;
};
