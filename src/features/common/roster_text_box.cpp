/*
 * Checks a paste or drop into a roster text box by building the text the box would then hold and
 * asking the roster rule whether that text is past bounds; a refusal reaches `onRefused` when one
 * is given.
 */
#include "features/common/roster_text_box.h"

#include "core/logic/classroom/roster.h"

#include <QMimeData>
#include <algorithm>

namespace veltro {

bool rosterBoxTakes(const QString& boxText, const QTextCursor& cursor, const QMimeData* source,
                    const std::function<void(const QString&)>& onRefused) {
    // With no text to insert, nothing can push the box past bounds, so the toolkit handles it as
    // usual.
    if (!source || !source->hasText())
        return true;
    const QStringView box(boxText);
    // Both ends are clamped into the box text, and the end is never before the start, so `first`
    // and `sliced` stay in range even for a cursor that does not match `boxText`.
    const qsizetype from = std::clamp<qsizetype>(cursor.selectionStart(), 0, box.size());
    const qsizetype to = std::clamp<qsizetype>(cursor.selectionEnd(), from, box.size());
    const QString pasted = source->text();
    QString after;
    after.reserve(box.size() - (to - from) + pasted.size());
    after.append(box.first(from)).append(pasted).append(box.sliced(to));
    const std::optional<QString> refusal = typedRosterPastBounds(after);
    if (!refusal)
        return true;
    if (onRefused)
        onRefused(*refusal);
    return false;
}

} // namespace veltro
