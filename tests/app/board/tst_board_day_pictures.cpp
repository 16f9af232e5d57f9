// Pictures of the whole program's board through a school day, for a person to look at.
#include "core/theme/fonts.h"
#include "support/ui_board_day.h"

#include <QTest>

namespace veltro {

class TestBoardDayPictures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    // The board itself at four moments of a school day, in two palettes.
    void pictures() { test::saveDayPictures(test::BoardDay::kTuesday); }
};

} // namespace veltro

QTEST_MAIN(veltro::TestBoardDayPictures)
#include "tst_board_day_pictures.moc"
