#pragma once

// Many QtTest classes in one program: each test file registers its class, and the program runs
// the one named by its first argument (`velmora_tests tst_json_read -v2`). CTest keeps one test
// per class, as before; the program is linked once instead of once per class.

#include <QObject>
#include <QTest>

#include <functional>
#include <memory>

namespace testing_registry {

// Which application object the class needs, as QTEST_MAIN and its variants decide it.
enum class AppKind { None, Core, Gui, Widgets };

using Factory = std::function<std::unique_ptr<QObject>()>;

// Registers a test class under the base name of `sourceFile` (tst_json_read.cpp →
// tst_json_read). Returns true, so that it can initialise a static.
bool add(const char *sourceFile, AppKind kind, Factory factory);

// Runs the class named by argv[1] with the rest of the arguments; lists the names without one.
int run(int argc, char **argv);

} // namespace testing_registry

#define VELMORA_TEST_REGISTER(TestObject, kind)                                                    \
    namespace {                                                                                    \
    const bool velmoraTestRegistered                                                               \
        = testing_registry::add(__FILE__, testing_registry::AppKind::kind, [] {                    \
              return std::unique_ptr<QObject>(std::make_unique<TestObject>());                     \
          });                                                                                      \
    }

// The grouped program's counterparts of QTEST_MAIN, QTEST_GUILESS_MAIN and QTEST_APPLESS_MAIN.
#define VELMORA_TEST_MAIN(TestObject) VELMORA_TEST_REGISTER(TestObject, Widgets)
#define VELMORA_TEST_GUILESS_MAIN(TestObject) VELMORA_TEST_REGISTER(TestObject, Core)
#define VELMORA_TEST_APPLESS_MAIN(TestObject) VELMORA_TEST_REGISTER(TestObject, None)
