#pragma once

#include <QByteArray>

#include <optional>

// What a GET asked again knows of its last answer: the service's tag for it (ETag) and its bytes.
struct LastAnswer
{
    QByteArray tag;
    QByteArray body;
};

// A GET asked again: the answer, or nothing when it is the same as last time; and what to ask
// with next time.
template<typename T>
struct Revalidated
{
    std::optional<T> value;
    LastAnswer last;
};
