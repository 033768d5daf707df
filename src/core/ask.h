#pragma once

#include <QCoroTask>

#include <functional>
#include <optional>

// A question put to the user (a sheet, a dialog) and awaited: the answer, or nothing when it was
// dismissed. A facade's flow asks through it without knowing which view puts the question;
// ModalRequest::asking() makes one.
template<typename T>
using Ask = std::function<QCoro::Task<std::optional<T>>()>;
