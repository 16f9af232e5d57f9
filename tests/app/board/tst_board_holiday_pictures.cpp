// Pictures of the whole program's board through a holiday, for a person to look at.
#include "core/theme/fonts.h"
#include "support/ui_board_day.h"

#include <QTest>

namespace veltro {

class TestBoardHolidayPictures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    // The board itself at four moments of a holiday, in two palettes.
    void pictures() { test::saveDayPictures(test::BoardDay::kHoliday); }
};

} // namespace veltro

QTEST_MAIN(veltro::TestBoardHolidayPictures)
#include "tst_board_holiday_pictures.moc"
