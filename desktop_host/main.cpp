#include "app/startup.h"
#include "core/env.h"
#include "widgets/image_cache.h"

#ifdef Q_OS_WIN
#include "win32/host_win32.h"
#include "win32/host_window.h"

#include <windows.h>

#include <string>
#include <vector>
#endif

int main(int argc, char **argv)
{
#ifdef Q_OS_WIN
    host::attachConsole();
    const bool com = host::initComApartment();
    // argv comes in the ANSI code page; the application gets UTF-8 from the wide command line.
    std::string program = argc > 0 ? argv[0] : "velmora.exe";
    std::vector<std::string> arguments = host::commandLineArguments(GetCommandLineW());
    std::vector<char *> utf8{program.data()};
    for (std::string &argument : arguments)
        utf8.push_back(argument.data());
    utf8.push_back(nullptr);
    int count = int(utf8.size()) - 1;
    const int code = runVelmora(count, utf8.data(), [](QQmlEngine &engine) {
        installHostWindowDuties(engine);
        installImageCache(engine, QUrl(Env::siteUrl()));
    });
    if (com)
        host::uninitCom();
    return code;
#else
    return runVelmora(argc, argv, [](QQmlEngine &engine) {
        // Photos come from the service the client talks to, and from nowhere else.
        installImageCache(engine, QUrl(Env::siteUrl()));
    });
#endif
}
