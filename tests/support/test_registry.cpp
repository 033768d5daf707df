/*
 * Holds a table from test name to test class, filled by a static in each test file, and a main
 * that picks one entry by its first argument. It builds the application object that entry asks
 * for, then runs the test object with the remaining arguments through QTest::qExec.
 */
#include "test_registry.h"

#ifdef QT_WIDGETS_LIB
#include <QApplication>
#endif
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>

#include <cstdio>
#include <vector>

namespace testing_registry {

namespace {

struct Entry
{
    const char *sourceFile;
    AppKind kind;
    Factory factory;
};

// A function-local static, so that the table exists before any test file's static initialiser
// calls add, whatever order the files start in.
QMap<QString, Entry> &entries()
{
    static QMap<QString, Entry> all;
    return all;
}

} // namespace

bool add(const char *sourceFile, AppKind kind, Factory factory)
{
    // "tests/unit/tst_x.cpp" gives "tst_x".
    const QString name = QFileInfo(QString::fromUtf8(sourceFile)).completeBaseName();
    Q_ASSERT_X(!entries().contains(name), "testing_registry::add", "a test name used twice");
    entries().insert(name, Entry{sourceFile, kind, std::move(factory)});
    return true;
}

int run(int argc, char **argv)
{
    // With no name, or one not in the table, the program lists every name and exits with 2.
    const auto found
        = argc > 1 ? entries().constFind(QString::fromUtf8(argv[1])) : entries().constEnd();
    if (found == entries().constEnd()) {
        std::fprintf(stderr, "usage: %s <test> [QtTest options]\ntests:\n", argv[0]);
        for (auto it = entries().cbegin(); it != entries().cend(); ++it)
            std::fprintf(stderr, "  %s\n", qPrintable(it.key()));
        return 2;
    }
    // The test sees its own name as the program's, and the rest as its options.
    std::vector<char *> args{argv[1]};
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    // The count leaves out the null that ends the array.
    int count = int(args.size());
    args.push_back(nullptr);

    std::unique_ptr<QCoreApplication> app;
    switch (found->kind) {
    case AppKind::None:
        break;
    case AppKind::Core:
        app = std::make_unique<QCoreApplication>(count, args.data());
        break;
    case AppKind::Gui:
        app = std::make_unique<QGuiApplication>(count, args.data());
        break;
    case AppKind::Widgets:
#ifdef QT_WIDGETS_LIB
        app = std::make_unique<QApplication>(count, args.data());
#else
        // A program without Qt Widgets has no QApplication to give.
        app = std::make_unique<QGuiApplication>(count, args.data());
#endif
        break;
    }
    if (app)
        app->setAttribute(Qt::AA_Use96Dpi, true);
    // Made after the application and declared after it, so the test object is destroyed first.
    const std::unique_ptr<QObject> test = found->factory();
    // Lets QFINDTESTDATA look for files next to the test's own source.
    QTest::setMainSourcePath(found->sourceFile);
    return QTest::qExec(test.get(), count, args.data());
}

} // namespace testing_registry

int main(int argc, char **argv)
{
    return testing_registry::run(argc, argv);
}
