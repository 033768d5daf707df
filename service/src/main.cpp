// velmora-service: the local stand-in of the Velmora service for development and tests.

#include "seeder.h"
#include "service.h"
#include "settings.h"

#include <QGuiApplication>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <malloc.h>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>

int main(int argc, char **argv)
{
    Settings settings;
    std::string error;
    if (!Settings::parse(argc, argv, settings, error)) {
        std::cerr << error << "\n" << Settings::usage();
        return 2;
    }

    // Whatever the caller's umask, the data and photos we write are the user's alone.
    ::umask(077);

#ifdef __GLIBC__
    // Decoded pictures go back to the system once freed. Left to itself, glibc raises this
    // threshold to the largest block freed so far, after which each worker thread's heap keeps
    // the pixels of its last decode: eight threads held as much as eight decodes at once.
    ::mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif

    // Drawing the demo photos needs fonts, hence a GUI application, but never a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        // Qt's own notices about the missing screen session are noise here.
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::cerr << text.toStdString() << std::endl;
    });
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    QGuiApplication app(qtArgc, qtArgv);

    // Signals are taken by the main thread alone (sigwait below); the workers inherit the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    try {
        Service service(settings);
        if (settings.seed && Seeder::isEmpty(service.db())) {
            Seeder::seed(service.db(), settings);
            std::cout << "seeded demo data" << std::endl;
        }
        if (settings.seed) {
            Seeder::keepDemoBoosts(service.db());
            std::cout << "demo account: " << settings.demoEmail << " / " << settings.demoPassword
                      << std::endl;
        }
        const int port = service.bind();
        if (port <= 0) {
            std::cerr << "cannot listen on 127.0.0.1:" << settings.port << std::endl;
            return 1;
        }
        std::cout << "listening on http://127.0.0.1:" << port << std::endl;

        std::atomic<bool> served = true;
        std::atomic<bool> finished = false;
        std::thread server([&] {
            served = service.run();
            finished = true;
        });
        int signal = 0;
        while (true) {
            timespec wait{0, 200 * 1000 * 1000};
            signal = sigtimedwait(&stopSignals, nullptr, &wait);
            if (signal > 0)
                break;
            if (finished)
                break;
        }
        service.stop();
        server.join();
        if (signal > 0)
            std::cout << "stopped" << std::endl;
        return served ? 0 : 1;
    } catch (const std::exception &e) {
        std::cerr << "velmora-service: " << e.what() << std::endl;
        return 1;
    }
}
