/*
 * Builds the content of the end-of-year clear dialog: what is removed, what stays, and a backup
 * step that comes first unless the skip box is ticked. open() puts the content in the shared
 * dialog frame, takes the frame's confirm pill and keeps it disabled until a backup is saved or
 * skip is on. backup() hands a completion callback to the BackupSaver. sync() derives every
 * visible part from m_busy, m_failed, m_saved and m_skip.
 */
#include "features/settings/clear_class_dialog.h"

#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/icons.h"
#include "core/theme/pill.h"
#include "core/theme/scaled_px.h"
#include "features/common/dialog_frame.h"
#include "features/settings/settings_tile.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace clear_class_dialog_detail {

constexpr qreal kHeadPx = 18;
constexpr qreal kTextPx = 16;
constexpr qreal kSmallPx = 13.6;
constexpr int kDialogMargin = 20; // the dialog frame's own margin, on each side

// "백업 없이 지울게요" with its box: ticked and red when on, empty when off.
class SkipLine final : public QAbstractButton {
public:
    static constexpr qreal kBoxPx = 20;
    static constexpr qreal kGapPx = 8;

    explicit SkipLine(QWidget* parent) : QAbstractButton(parent) {
        setText(u"백업 없이 지울게요"_s);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        repaintOnThemeChange(this);
    }

    // The width adds the box, the gap and the text's advance plus 2px. The height is the taller of
    // the box and the text plus 8px.
    [[nodiscard]] QSize sizeHint() const override {
        const BoardTheme theme = BoardTheme::of(this);
        const QFontMetricsF metrics(theme.textFont(scaledPx(kTextPx, theme)));
        const qreal box = scaledPx(kBoxPx, theme);
        return {qCeil(box + scaledPx(kGapPx, theme) + metrics.horizontalAdvance(text())) + 2,
                qCeil(qMax(box, metrics.height())) + 8};
    }

protected:
    // When checked, a filled red box with a white check is drawn. When unchecked, a 2px muted
    // outline is drawn, inset by 1px.
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal side = scaledPx(kBoxPx, theme);
        const QRectF box(1, (height() - side) / 2, side, side);
        const QColor red(kWarningRed);
        if (isChecked()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(red);
            painter.drawRoundedRect(box, 4, 4);
            paintIcon(painter, box.adjusted(2, 2, -2, -2), u"check"_s, Qt::white);
        } else {
            painter.setPen(QPen(theme.palette.mutedInk, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 4, 4);
        }
        painter.setFont(theme.textFont(scaledPx(kTextPx, theme)));
        // The text turns red along with the box when checked.
        painter.setPen(isChecked() ? red : theme.palette.ink);
        const QRectF textBox(box.right() + scaledPx(kGapPx, theme), 0, width() - box.right(), height());
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

// Labels made here wrap onto at most six lines.
BoardLabel* wrapped(const QString& text, qreal px, QWidget* parent) {
    auto* label = new BoardLabel(text, px, parent);
    label->setMaxLines(6);
    return label;
}

} // namespace clear_class_dialog_detail

QString ClearClassDialog::tallyText(const QList<ResetTally>& tally) {
    // An empty tally gives one fixed line. Otherwise each row reads label, space, count and unit,
    // and the rows are joined with " · ". For example, label A, count 3 and unit B gives "A 3B".
    if (tally.isEmpty())
        return u"지울 것이 없어요"_s;
    QStringList parts;
    for (const ResetTally& row : tally)
        parts << row.label + u' ' + QString::number(row.count) + row.unit;
    return parts.join(u" · "_s);
}

ClearClassDialog::ClearClassDialog(const QList<ResetTally>& tally, BackupSaver saveBackup)
    : m_saveBackup(std::move(saveBackup)) {
    // The frame's 20px margin is taken off both sides, so the framed content comes out kWidth
    // wide.
    setFixedWidth(kWidth - 2 * clear_class_dialog_detail::kDialogMargin);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* goes = new BoardLabel(u"지워집니다"_s, clear_class_dialog_detail::kHeadPx, this);
    goes->setColor(QColor(kWarningRed));
    column->addWidget(goes);
    auto* tallyLine = clear_class_dialog_detail::wrapped(tallyText(tally), clear_class_dialog_detail::kTextPx, this);
    tallyLine->setObjectName(u"clear-class-tally"_s);
    column->addWidget(tallyLine);
    column->addSpacing(8);
    auto* stays = new BoardLabel(u"남습니다"_s, clear_class_dialog_detail::kHeadPx, this);
    stays->setTone(BoardLabel::Tone::mutedInk);
    column->addWidget(stays);
    column->addWidget(clear_class_dialog_detail::wrapped(
        u"학교·시정·소리·겉모습·즐겨찾기 설정, 자리 모양, 쿠폰 이름과 목표. 1인 1역과 동아리는 "
        u"이름만 남고 맡은 아이는 비워집니다."_s,
        clear_class_dialog_detail::kTextPx, this));
    column->addSpacing(10);

    m_backup = new SettingsTile(u"save"_s, u"먼저 백업 빼 두기"_s, this);
    m_backup->setObjectName(u"clear-class-backup"_s);
    connect(m_backup, &QAbstractButton::clicked, this, &ClearClassDialog::backup);
    column->addWidget(m_backup, 0, Qt::AlignLeft);
    m_failure = new BoardLabel(u"담지 못했어요"_s, clear_class_dialog_detail::kTextPx, this);
    m_failure->setObjectName(u"clear-class-failure"_s);
    m_failure->setColor(QColor(kWarningRed));
    column->addWidget(m_failure);
    m_skipLine = new clear_class_dialog_detail::SkipLine(this);
    m_skipLine->setObjectName(u"clear-class-skip"_s);
    // Toggling skip reruns sync, so the confirm pill follows the box at once.
    connect(m_skipLine, &QAbstractButton::toggled, this, [this](bool on) {
        m_skip = on;
        sync();
    });
    column->addWidget(m_skipLine, 0, Qt::AlignLeft);
    m_savedLine = clear_class_dialog_detail::wrapped(QString(), clear_class_dialog_detail::kTextPx, this);
    m_savedLine->setObjectName(u"clear-class-saved"_s);
    column->addWidget(m_savedLine);
    column->addSpacing(6);
    auto* note = clear_class_dialog_detail::wrapped(u"지우기 직전 것은 설정이 담긴 곳에 한 장 남겨 둡니다."_s,
                                                    clear_class_dialog_detail::kSmallPx, this);
    note->setTone(BoardLabel::Tone::mutedInk);
    column->addWidget(note);
}

QDialog* ClearClassDialog::open(QWidget* opener, const QList<ResetTally>& tally, BackupSaver saveBackup,
                                std::function<void()> onConfirmed) {
    auto* content = new ClearClassDialog(tally, std::move(saveBackup));
    QDialog* dialog = openDialogFrame(opener,
                                      {.key = u"clear-class"_s,
                                       .helpText = u"한 해를 마치고 지울까요?"_s,
                                       .cancelText = u"그만두기"_s,
                                       .confirmText = u"지우기"_s},
                                      content, std::move(onConfirmed));
    // The confirm pill is looked up by its object name "clear-class-confirm"; until this lookup,
    // sync leaves the confirm pill untouched.
    content->m_confirm = dialog->findChild<Pill*>(u"clear-class-confirm"_s);
    content->m_confirm->setColor(QColor(kWarningRed));
    // This first sync disables confirm, since nothing is saved yet and skip is off.
    content->sync();
    return dialog;
}

void ClearClassDialog::backup() {
    // An earlier failure is cleared and the spinner shown before the saver runs.
    m_busy = true;
    m_failed = false;
    sync();
    // The QPointer makes a callback that arrives after the content is gone do nothing.
    m_saveBackup(this, [self = QPointer<ClearClassDialog>(this)](const BackupSaved& saved) {
        if (!self)
            return;
        // An empty outer result marks a failure. An inner value gives the place the backup went.
        // An empty inner value changes nothing but ends the busy state.
        if (!saved)
            self->m_failed = true;
        else if (*saved)
            self->m_saved = **saved;
        self->m_busy = false;
        self->sync();
    });
}

void ClearClassDialog::sync() {
    const bool saved = m_saved.has_value();
    // Once a backup is saved, the button, the failure line and the skip box hide, and the saved
    // line names where the backup went.
    m_backup->setVisible(!saved);
    m_backup->setEnabled(!m_busy);
    m_backup->setSpinning(m_busy);
    m_failure->setVisible(!saved && m_failed);
    m_skipLine->setVisible(!saved);
    m_savedLine->setVisible(saved);
    if (saved) {
        m_savedLine->setText(*m_saved + u"에 담아 두었습니다"_s);
        m_savedLine->setColor(BoardTheme::of(this).palette.accent);
    }
    // Confirm is enabled by a saved backup or a ticked skip. m_confirm is null until open has
    // found it.
    if (m_confirm)
        m_confirm->setEnabled(saved || m_skip);
}

} // namespace veltro
