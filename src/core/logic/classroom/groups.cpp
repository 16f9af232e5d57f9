/*
 * Deals students into groups by the chosen mode, then swaps students to separate kept-apart pairs.
 * makeGroups shuffles with the given source and deals round-robin through deal. It then repeatedly
 * calls pullApart on the first conflict that groupConflicts reports, and groupConflicts also
 * judges every trial swap. groupNameFit and perceivedLength are separate sizing helpers for a
 * group card's name list.
 */
#include "core/logic/classroom/groups.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

qint64 ceilDiv(qint64 a, qint64 b) {
    // b must be at least 1, and every caller ensures this. Example: ceilDiv(25, 4) = 7.
    return (a + b - 1) / b;
}

// Deals list into the groups from index start; returns the next free index.
qint64 deal(GroupSplit& groups, const QList<Student>& list, qint64 start) {
    for (qsizetype p = 0; p < list.size(); ++p)
        groups[(start + p) % groups.size()].append(list.at(p));
    return start + list.size();
}

bool holds(const StudentGroup& group, const QString& name) {
    return std::any_of(group.cbegin(), group.cend(), [&](const Student& s) { return s.name == name; });
}

// Exchanges one student of the first conflict's a with a same-gender student of another group
// when that lowers the number of conflicts.
bool pullApart(GroupSplit& split, const ApartRule& rule, const QList<ApartRule>& rules) {
    // Only the first group containing a student named rule.a is used, and names must match
    // exactly.
    const auto moverGroup = std::find_if(split.cbegin(), split.cend(), [&](const auto& g) { return holds(g, rule.a); });
    if (moverGroup == split.cend())
        return false;
    const qsizetype gi = moverGroup - split.cbegin();
    const qsizetype mi =
        std::find_if(moverGroup->cbegin(), moverGroup->cend(), [&](const Student& s) { return s.name == rule.a; }) -
        moverGroup->cbegin();
    const Student mover = split.at(gi).at(mi);
    // Baseline for the whole rule list. A swap is kept only if it strictly lowers the total
    // conflicts, not just this rule's.
    const qsizetype conflicts = groupConflicts(split, rules).size();
    for (qsizetype oi = 0; oi < split.size(); ++oi) {
        if (oi == gi)
            continue;
        for (qsizetype si = 0; si < split.at(oi).size(); ++si) {
            if (split.at(oi).at(si).gender != mover.gender)
                continue;
            GroupSplit trial = split;
            trial[gi][mi] = split.at(oi).at(si);
            trial[oi][si] = mover;
            // The first improving swap is taken, not the best one.
            if (groupConflicts(trial, rules).size() < conflicts) {
                split = trial;
                return true;
            }
        }
    }
    return false;
}

} // namespace

qint64 groupCountForSize(qint64 students, qint64 size) {
    // Example: 25 students with size 4 gives ceil(25/4)=7 groups. A size of 0 counts as 1, giving
    // 25 groups. No students still gives one group.
    if (students <= 0)
        return 1;
    return std::clamp(ceilDiv(students, std::max<qint64>(size, 1)), qint64{1}, students);
}

GroupSplit makeGroups(const QList<Student>& students, qint64 n, GroupMode mode, RandomSource& random,
                      const QList<ApartRule>& rules) {
    if (students.isEmpty())
        return {};
    const qint64 total = students.size();
    // With k at most the student count, every group in random and mixed mode gets at least one
    // student.
    const qint64 k = std::clamp(n, qint64{1}, total);
    GroupSplit split;
    if (mode == GroupMode::random) {
        split.resize(k);
        deal(split, shuffled(students, random), 0);
    } else {
        QList<Student> boys, girls, unmarked;
        for (const auto& s : students)
            (s.gender == u"m"_s ? boys : s.gender == u"f"_s ? girls : unmarked).append(s);
        boys = shuffled(boys, random);
        girls = shuffled(girls, random);
        unmarked = shuffled(unmarked, random);
        if (mode == GroupMode::mixed) {
            split.resize(k);
            // Girls continue dealing from where the boys stopped, and unmarked from where the
            // girls stopped. Because the dealing continues, group sizes differ by at most one.
            deal(split, unmarked, deal(split, girls, deal(split, boys, 0)));
        } else {
            // Same-gender mode takes a target size from k and gives each gender its own groups, so
            // the count can exceed k. Example: 10 students with k=3 gives size 4, and 5 boys plus
            // 5 girls make 2 groups each, 4 in all.
            const qint64 size = std::clamp(ceilDiv(total, k), qint64{1}, total);
            for (const auto* list : {&boys, &girls, &unmarked}) {
                if (list->isEmpty())
                    continue;
                GroupSplit own(ceilDiv(list->size(), size));
                deal(own, *list, 0);
                split.append(own);
            }
        }
    }
    // A single group cannot separate anyone, so the apart rules are skipped.
    if (rules.isEmpty() || split.size() < 2)
        return split;
    constexpr qsizetype kTriesPerRule = 4;
    // At most four attempts per rule. The loop stops early when nothing conflicts or when the
    // first conflict cannot be improved, even if later conflicts could be.
    for (qsizetype t = 0; t < kTriesPerRule * rules.size(); ++t) {
        const QList<ApartRule> conflicts = groupConflicts(split, rules);
        if (conflicts.isEmpty() || !pullApart(split, conflicts.first(), rules))
            break;
    }
    return split;
}

QList<ApartRule> groupConflicts(const GroupSplit& split, const QList<ApartRule>& rules) {
    QList<ApartRule> out;
    for (const auto& rule : rules) {
        if (std::any_of(split.cbegin(), split.cend(),
                        [&](const auto& g) { return holds(g, rule.a) && holds(g, rule.b); }))
            out.append(rule);
    }
    return out;
}

GroupNameFit groupNameFit(qint64 count, qint64 longest, qreal height, qreal maxLine, qreal minLine, qreal width) {
    // The chip around a name: 8 between lines and names, 16 of inner space across, 24 up and down.
    constexpr qreal kGap = 8;
    constexpr qreal kChipAcross = 16;
    constexpr qreal kChipDown = 24;
    constexpr qreal kFontOfLine = 0.9;
    constexpr qreal kCharWidth = 1.05;
    constexpr qreal kBetterBy = 1.1;
    // Names shorter than 2 characters are sized as 2, and each character is taken as 1.05 font
    // units wide.
    const qreal nameWidth = qreal(std::max<qint64>(longest, 2)) * kCharWidth;
    // The font that the minimum line height allows; it caps the no-name and scrolling cases.
    const qreal baseFont = (minLine - kChipDown) * kFontOfLine;
    if (count <= 0)
        return {std::clamp((width - kChipAcross) / nameWidth, 0.0, std::max<qreal>(baseFont, 0)), 1, minLine, false};
    std::optional<GroupNameFit> best;
    for (qint64 perLine = 1; perLine <= 3; ++perLine) {
        // More names per line than there are names is not tried, so a count of 2 tries one and two
        // per line.
        if (perLine > 1 && perLine > count)
            break;
        const qint64 lines = ceilDiv(count, perLine);
        qreal lineHeight = (height - qreal(lines) * kGap) / qreal(lines);
        if (lineHeight < minLine)
            continue;
        lineHeight = std::min(lineHeight, maxLine);
        // The font is the smaller of what fits across one column and what the line height allows,
        // never below 0.
        const qreal font = std::max<qreal>(
            0, std::min(((width - qreal(perLine - 1) * kGap) / qreal(perLine) - kChipAcross) / nameWidth,
                        (lineHeight - kChipDown) * kFontOfLine));
        // A wider layout replaces the best only when its font is more than 10% larger. Example: 20
        // then 21.5 keeps 20.
        if (!best || font > best->font * kBetterBy)
            best = GroupNameFit{font, perLine, lineHeight, false};
    }
    if (best)
        return *best;
    return {std::clamp(((width - kGap) / 2 - kChipAcross) / nameWidth, 0.0, std::max<qreal>(baseFont, 0)), 2, minLine,
            true};
}

qint64 perceivedLength(const QString& name) {
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    qint64 count = 0;
    // Each boundary after the start closes one grapheme cluster, so the count is the number of
    // visible characters.
    while (graphemes.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace veltro
