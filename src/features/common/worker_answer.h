#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <utility>

namespace veltro {

// Hands the result of work done on a worker thread to `then` on the screen's thread, while `owner` is there.
// The watcher belongs to the owner, so an answer that comes after the owner went is dropped unheard and
// nothing of the owner is touched.
template <class T, class Then> void whenWorkerAnswers(QFuture<T> work, QObject* owner, Then then) {
    auto* watcher = new QFutureWatcher<T>(owner);
    QObject::connect(watcher, &QFutureWatcherBase::finished, owner, [watcher, then = std::move(then)]() mutable {
        watcher->deleteLater();
        then(watcher->future().result());
    });
    watcher->setFuture(std::move(work));
}

} // namespace veltro
