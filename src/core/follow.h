#pragma once

#include <QObject>
#include <QPointer>

// Points `current` at `next`, moving what `receiver` hears from the old source to the new one:
// `signal` of `next` connected to `slot`, every connection from the old source to `receiver`
// dropped. False when `next` is the source already. The setter of a controller's actions or
// holder, written once.
template<typename Source, typename Receiver, typename Signal, typename Slot>
bool follow(QPointer<Source> &current, Source *next, Receiver *receiver, Signal signal, Slot slot)
{
    if (current == next)
        return false;
    if (current)
        QObject::disconnect(current, nullptr, receiver, nullptr);
    current = next;
    if (next)
        QObject::connect(next, signal, receiver, slot);
    return true;
}
