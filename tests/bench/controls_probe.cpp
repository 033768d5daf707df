// The start-up benchmark's reference: about the least a Qt Quick Controls client does before
// its first frame. A Material window with two text fields and a button, shown after the
// network manager is made and the keychain is read. With VELMORA_STARTUP_PROBE set it prints its
// CPU time and peak memory at its first frame, as the client does, and ends there.
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <qt6keychain/keychain.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {
long peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

const char *const window = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
ApplicationWindow {
    width: 1100; height: 760; visible: true; title: "Controls probe"
    Material.theme: Material.Light
    Column {
        anchors.centerIn: parent; spacing: 16; width: 320
        TextField { width: parent.width; placeholderText: "Email" }
        TextField { width: parent.width; placeholderText: "Password"; echoMode: TextInput.Password }
        Button { width: parent.width; text: "Sign in" }
    }
}
)";
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));

    QNetworkAccessManager network;
    {
        // What a client reads before it knows which screen comes first.
        QKeychain::ReadPasswordJob job(QStringLiteral("velmora-controls-probe"));
        job.setAutoDelete(false);
        job.setKey(QStringLiteral("token"));
        QEventLoop loop;
        QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
        job.start();
        loop.exec();
    }

    QQmlApplicationEngine engine;
    const QString target = qEnvironmentVariable("VELMORA_STARTUP_PROBE");
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &app,
                     [target](QObject *object) {
                         auto *shown = qobject_cast<QQuickWindow *>(object);
                         if (!shown || target.isEmpty())
                             return;
                         QObject::connect(
                             shown, &QQuickWindow::frameSwapped, shown,
                             [target] {
                                 timespec cpu{};
                                 clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
                                 std::printf("startup-probe %s cpu_ms=%.1f peak_rss_kib=%ld\n",
                                             qPrintable(target),
                                             double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6,
                                             peakResidentKiB());
                                 std::fflush(stdout);
                                 std::_Exit(0);
                             },
                             Qt::DirectConnection);
                     });
    engine.loadData(window);
    return app.exec();
}
