/*
 * Paints a labelled placeholder for the board page, with the title in the upper half and a detail
 * line in the lower half. It chooses first-run or board wording and shows a store save error in
 * place of the detail.
 */
#include "app/board_page_placeholder.h"

#include "core/store/config_store.h"
#include "core/theme/app_theme.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace veltro {

BoardPagePlaceholder::BoardPagePlaceholder(AppStores stores, QWidget* parent) : QWidget(parent), m_stores(stores) {
    const bool firstRun = m_stores.config && m_stores.config->firstRun();
    setObjectName(firstRun ? u"setup-placeholder"_s : u"board-placeholder"_s);
    setAccessibleName(firstRun ? u"처음 설정 (준비 중)"_s : u"보드 화면 (준비 중)"_s);
    // Each store change repaints, so the detail line picks up a save error as it appears; the
    // title is fixed here and does not change.
    connect(m_stores.config, &ConfigStore::changed, this, qOverload<>(&QWidget::update));
}

void BoardPagePlaceholder::paintEvent(QPaintEvent* /*event*/) {
    const BoardTheme theme = BoardTheme::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), theme.palette.background);
    p.setPen(theme.palette.ink);
    p.setFont(theme.textFont(theme.size(2.5)));
    const QRect top = rect().adjusted(0, 0, 0, -height() / 2);
    p.drawText(top, Qt::AlignHCenter | Qt::AlignBottom, accessibleName());
    p.setPen(theme.palette.mutedInk);
    p.setFont(theme.textFont(theme.size(1.25)));
    QString detail = m_stores.config && m_stores.config->firstRun()
                         ? u"학교와 학급을 정하는 처음 설정이 여기에서 시작돼요."_s
                         : u"카드와 도구는 다음 판에서 이곳에 놓여요."_s;
    if (m_stores.config && m_stores.config->saveError())
        detail = *m_stores.config->saveError();
    // The detail starts one theme size unit below the middle, leaving a gap under the title.
    p.drawText(rect().adjusted(0, height() / 2 + int(theme.size(1)), 0, 0), Qt::AlignHCenter | Qt::AlignTop, detail);
}

} // namespace veltro
