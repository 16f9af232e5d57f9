/*
 * Reads, stores and removes the NEIS key as one entry under a fixed service and entry name in the
 * system credential store, through QtKeychain. Each call starts an auto-deleting job and answers
 * once from that job's finished signal.
 */
#include "core/data/os_key_vault.h"

#include <qt6keychain/keychain.h>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

const QString kService = u"Veltro"_s;
const QString kEntry = u"neisKey"_s;

// The job's failure as text for the log; the key itself never goes there.
QString failureOf(const QKeychain::Job& job) {
    return u"credential store error %1: %2"_s.arg(static_cast<int>(job.error())).arg(job.errorString());
}

template <class JobT> JobT* newJob() {
    auto* job = new JobT(kService);
    job->setKey(kEntry);
    job->setAutoDelete(true);
    // With the insecure fallback off, a missing system store gives an error instead of a copy of
    // the key kept somewhere else.
    job->setInsecureFallback(false);
    return job;
}

} // namespace

void OsKeyVault::readKey(ReadDone done) {
    auto* job = newJob<QKeychain::ReadPasswordJob>();
    // The job is the connection's context, so the handler goes away with the auto-deleted job.
    QObject::connect(job, &QKeychain::Job::finished, job, [done = std::move(done)](QKeychain::Job* finished) {
        const auto* read = static_cast<QKeychain::ReadPasswordJob*>(finished);
        // A missing entry is not an error: it answers success with no key.
        if (read->error() == QKeychain::NoError)
            done(std::optional(read->textData()));
        else if (read->error() == QKeychain::EntryNotFound)
            done(std::optional<QString>());
        else
            done(Result<std::optional<QString>>::failure(failureOf(*read)));
    });
    job->start();
}

void OsKeyVault::writeKey(const QString& key, WriteDone done) {
    QKeychain::Job* job = nullptr;
    // Writing the empty key deletes the entry instead of storing an empty one.
    if (key.isEmpty()) {
        job = newJob<QKeychain::DeletePasswordJob>();
    } else {
        auto* write = newJob<QKeychain::WritePasswordJob>();
        write->setTextData(key);
        job = write;
    }
    QObject::connect(job, &QKeychain::Job::finished, job, [done = std::move(done)](QKeychain::Job* finished) {
        // Deleting an entry that is not there counts as success, so clearing twice succeeds; a
        // write that meets EntryNotFound still fails.
        const bool ok =
            finished->error() == QKeychain::NoError ||
            (finished->error() == QKeychain::EntryNotFound && qobject_cast<QKeychain::DeletePasswordJob*>(finished));
        done(ok ? Result<void>() : Result<void>::failure(failureOf(*finished)));
    });
    job->start();
}

} // namespace veltro
