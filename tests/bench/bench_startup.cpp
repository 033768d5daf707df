// Start-up of the whole client, as a process, against the local service with its demo data:
// exec → the first frame of the sign-in form (nothing stored), then exec → the first frame of
// the home shell of a restored session (the demo account's token in the keychain). Each client
// run alternates with a run of the Controls probe, so that a busy machine weighs on both alike;
// the figures are the medians of the CPU time, the wall time and the peak resident memory at that
// frame, and their ratios to the probe's. A client that drew a frame before that one (a window
// drawn empty, or before its screen) fails the run: a start draws nothing for nothing.
//
// Runs inside a private D-Bus session with an unlocked keyring (tests/keychain/
// with_secret_service.sh); the platform is the one QT_QPA_PLATFORM names (xcb under Xvfb, or
// offscreen). VELMORA_STARTUP_RUNS sets the number of pairs (7 unless told);
// VELMORA_STARTUP_CLIENT names another client program to measure (an earlier build, to compare).
#include "core/keychain_store.h"
#include "core/token_storage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <QCoroTask>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

struct Sample
{
    double cpuMs = 0;
    double wallMs = 0;
    double peakMiB = 0;
    int framesBefore = 0;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Waits for `done` while the event loop runs, up to `ms`.
template<typename Done>
bool waitFor(Done done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// One start of `program` until it reports the frame it was asked for; nothing when it ended
// or stalled without one.
std::optional<Sample> runOnce(const QString &program, const QString &target,
                              const QProcessEnvironment &environment)
{
    QProcess process;
    QProcessEnvironment env = environment;
    env.insert(QStringLiteral("VELMORA_STARTUP_PROBE"), target);
    process.setProcessEnvironment(env);
    process.setProgram(program);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QString output;
    static const QRegularExpression line(QStringLiteral(
        R"(startup-probe \S+ cpu_ms=([\d.]+) peak_rss_kib=(-?\d+)(?: frames_before=(\d+))?)"));
    std::optional<Sample> sample;
    QElapsedTimer wall;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &process, [&] {
        output += QString::fromUtf8(process.readAllStandardOutput());
        const auto match = line.match(output);
        if (match.hasMatch() && !sample)
            sample = Sample{match.captured(1).toDouble(), double(wall.nsecsElapsed()) / 1e6,
                            match.captured(2).toDouble() / 1024.0, match.captured(3).toInt()};
    });
    wall.start();
    process.start();
    waitFor([&] { return sample || process.state() == QProcess::NotRunning; }, 60000);
    if (!sample) {
        std::fprintf(stderr, "%s gave no frame for \"%s\":\n%s\n", qPrintable(program),
                     qPrintable(target), process.readAllStandardError().constData());
        process.kill();
    }
    process.waitForFinished(10000);
    return sample;
}

struct Figures
{
    std::vector<Sample> client;
    std::vector<Sample> probe;
};

// `runs` pairs, the client first in odd pairs and the probe first in even ones, after one
// unmeasured pair (the first start of a program reads its files from disk).
bool measure(const QString &target, int runs, const QProcessEnvironment &env, Figures &figures)
{
    const QString client
        = qEnvironmentVariable("VELMORA_STARTUP_CLIENT", QStringLiteral(VELMORA_EXE));
    const QString probe = QStringLiteral(VELMORA_PROBE_EXE);
    if (!runOnce(client, target, env) || !runOnce(probe, target, env))
        return false;
    for (int i = 0; i < runs; ++i) {
        const bool clientFirst = i % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool isClient = (turn == 0) == clientFirst;
            const auto sample = runOnce(isClient ? client : probe, target, env);
            if (!sample)
                return false;
            if (isClient && sample->framesBefore > 0) {
                std::fprintf(stderr,
                             "the client drew %d frame(s) before the first one with \"%s\"\n",
                             sample->framesBefore, qPrintable(target));
                return false;
            }
            (isClient ? figures.client : figures.probe).push_back(*sample);
        }
    }
    return true;
}

void report(const char *title, const Figures &figures)
{
    const auto of = [](const std::vector<Sample> &samples, double Sample::*field) {
        std::vector<double> values;
        for (const Sample &sample : samples)
            values.push_back(sample.*field);
        return median(values);
    };
    std::printf("%s (medians of %zu, %s):\n", title, figures.client.size(),
                qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("default"))));
    const struct
    {
        const char *name;
        double Sample::*field;
        const char *unit;
    } rows[] = {{"CPU", &Sample::cpuMs, "ms"},
                {"wall", &Sample::wallMs, "ms"},
                {"peak RSS", &Sample::peakMiB, "MiB"}};
    for (const auto &row : rows) {
        const double client = of(figures.client, row.field);
        const double probe = of(figures.probe, row.field);
        std::printf("  %-9s client %7.1f %s   probe %7.1f %s   ratio %.2f\n", row.name, client,
                    row.unit, probe, row.unit, probe > 0 ? client / probe : 0.0);
    }
    std::fflush(stdout);
}

// Starts the local service with its demo people on a free port; its address, or nothing.
QString startService(QProcess &service, const QString &dataDir)
{
    service.setProgram(QStringLiteral(VELMORA_SERVICE_EXE));
    service.setArguments({"--port", "0", "--data", dataDir, "--seed", "--hash-iterations", "1000"});
    service.setProcessChannelMode(QProcess::MergedChannels);
    service.start();
    const QRegularExpression listening(QStringLiteral(R"(listening on (http://127\.0\.0\.1:\d+))"));
    QString output;
    const bool up = waitFor(
        [&] {
            output += QString::fromUtf8(service.readAll());
            return listening.match(output).hasMatch() || service.state() == QProcess::NotRunning;
        },
        60000);
    return up ? listening.match(output).captured(1) : QString();
}

// The demo account's token, as a sign-in gets it.
QString signIn(const QString &site)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(site + QStringLiteral("/api/v1/auth/login")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("Accept", "application/json");
    QNetworkReply *reply
        = network.post(request, QJsonDocument(QJsonObject{{"email", "demo@velmora.local"},
                                                          {"password", "velmora-demo"},
                                                          {"device_name", "bench"}})
                                    .toJson(QJsonDocument::Compact));
    waitFor([reply] { return reply->isFinished(); }, 30000);
    const QString token = QJsonDocument::fromJson(reply->readAll())["token"].toString();
    reply->deleteLater();
    return token;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = qEnvironmentVariableIntValue("VELMORA_STARTUP_RUNS") > 0
                         ? qEnvironmentVariableIntValue("VELMORA_STARTUP_RUNS")
                         : 7;

    QTemporaryDir data;
    QTemporaryDir cache;
    QProcess service;
    const QString site = startService(service, data.path());
    if (site.isEmpty()) {
        std::fprintf(stderr, "the local service did not start\n");
        return 1;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELMORA_SITE_URL"), site);
    // Photos cached by one run are there for the next, as on a user's machine.
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());

    std::printf("Start-up of the client against the Controls probe, %d pairs per figure\n", runs);
    Figures signInForm;
    if (!measure(QStringLiteral("login"), runs, env, signInForm))
        return 1;
    report("exec -> first frame of the sign-in form", signInForm);

    const QString token = signIn(site);
    if (token.isEmpty()) {
        std::fprintf(stderr, "the demo account could not sign in\n");
        return 1;
    }
    KeychainStore keychain;
    QCoro::waitFor(keychain.write(QString::fromLatin1(TokenStorage::key), token));
    QCoro::waitFor(
        keychain.write(QString::fromLatin1(TokenStorage::originKey), TokenStorage::originOf(site)));
    Figures shell;
    if (!measure(QStringLiteral("shell"), runs, env, shell))
        return 1;
    report("exec -> first frame of the home shell, restored session", shell);

    service.terminate();
    service.waitForFinished(5000);
    return 0;
}
