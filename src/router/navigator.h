#pragma once

#include <QString>

// Where a route path is opened above what is shown (a notification's route, a screen's link).
class Navigator
{
public:
    virtual ~Navigator() = default;
    virtual void open(const QString &path) = 0;
};
