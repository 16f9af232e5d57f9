#pragma once

#include "core/model/json.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

// Helpers for the tests of stored records. JSON in the tests is written with single quotes, so
// the tables stay readable: {'id':'a','min':3}.

namespace veltro::test {

[[nodiscard]] inline Json jsonOf(QByteArray text) {
    auto r = json::parse(text.replace('\'', '"'));
    if (!r.ok())
        qFatal("bad test JSON: %s", r.error().toUtf8().constData());
    return r.value();
}

// The same text as written by the program, for comparison with QCOMPARE.
[[nodiscard]] inline QByteArray dumped(const QByteArray& text) {
    return json::dump(jsonOf(text));
}

// What a record read from `text` writes; a record whose written form reads back differently
// gives a message instead.
template <class R> [[nodiscard]] QByteArray rewritten(const QByteArray& text) {
    const R record = R::fromJson(jsonOf(text));
    if (!(R::fromJson(record.toJson()) == record))
        return "the written form reads back as another record";
    return json::dump(record.toJson());
}

// The message of the read failure of `text`, or a message saying the read did not fail.
template <class R> [[nodiscard]] QString readFailure(const QByteArray& text) {
    try {
        (void)R::fromJson(jsonOf(text));
    } catch (const FormatError& e) {
        return e.message();
    }
    return QStringLiteral("the read did not fail");
}

// One record type as a column of a test table: `<< test::recordKind<Homework>()`.
struct RecordKind {
    QByteArray (*rewrite)(const QByteArray&) = nullptr;
    QString (*failure)(const QByteArray&) = nullptr;
};

template <class R> [[nodiscard]] RecordKind recordKind() {
    return RecordKind{&rewritten<R>, &readFailure<R>};
}

} // namespace veltro::test

Q_DECLARE_METATYPE(veltro::test::RecordKind)
