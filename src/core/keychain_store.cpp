/*
 * Each operation builds a QtKeychain job for the service name and the key, runs it to the end
 * through run(), and maps its error. A missing entry becomes nullopt on read and is ignored on
 * remove; any other error is thrown as SecureStoreError.
 */
#include "keychain_store.h"

#include <QCoroSignal>
#include <QPointer>

#include <qt6keychain/keychain.h>

#include <memory>

namespace {

struct JobDeleter
{
    // deleteLater destroys the job from the event loop, never in the middle of its own finished
    // emission.
    void operator()(QKeychain::Job *job) const { job->deleteLater(); }
};
using JobPtr = std::unique_ptr<QKeychain::Job, JobDeleter>;

template<typename Job>
std::unique_ptr<Job, JobDeleter> makeJob(const QString &service, const QString &key)
{
    std::unique_ptr<Job, JobDeleter> job(new Job(service));
    // Auto-delete is off so the unique_ptr alone owns the job.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Starts the job and waits for it; a backend may report synchronously from start().
QCoro::Task<> run(QKeychain::Job *job)
{
    // The flag catches a finished signal emitted inside start(); without it, the co_await would
    // wait for a signal that has already passed.
    bool done = false;
    const auto connection
        = QObject::connect(job, &QKeychain::Job::finished, job, [&done] { done = true; });
    job->start();
    if (!done)
        co_await qCoro(job, &QKeychain::Job::finished);
    // The lambda holds a reference to the local `done`, so it is disconnected before the frame
    // goes.
    QObject::disconnect(connection);
}

} // namespace

KeychainStore::KeychainStore(QString service)
    : m_service(std::move(service))
{}

QCoro::Task<std::optional<QString>> KeychainStore::read(QString key)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    co_await run(job.get());
    // A missing entry is not an error on read.
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        throw SecureStoreError(job->errorString());
    co_return job->textData();
}

QCoro::Task<> KeychainStore::write(QString key, QString value)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError)
        throw SecureStoreError(job->errorString());
}

QCoro::Task<> KeychainStore::remove(QString key)
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    co_await run(job.get());
    // Removing an entry that is already absent is treated as success.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw SecureStoreError(job->errorString());
}
