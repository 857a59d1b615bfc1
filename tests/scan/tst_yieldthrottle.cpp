#include <QTest>

#include "scan/yieldthrottle.h"

using namespace ostravel;

// Only what does not depend on the clock: whether a yield is due at once, and that the
// action before it comes first.
class TestYieldThrottle : public QObject
{
    Q_OBJECT

private slots:
    void withoutAYieldNothingHappens();
    void atNextCallYieldsAtOnce();
    void intervalZeroYieldsEveryCallAfterTheActionBefore();
};

void TestYieldThrottle::withoutAYieldNothingHappens()
{
    YieldThrottle throttle({}, 0);
    int before = 0;
    throttle([&] { ++before; });
    throttle();
    QCOMPARE(before, 0);
}

void TestYieldThrottle::atNextCallYieldsAtOnce()
{
    int yields = 0;
    YieldThrottle throttle([&] { ++yields; }, 3600 * 1000);
    throttle.yieldAtNextCall();
    throttle();
    QCOMPARE(yields, 1);
}

void TestYieldThrottle::intervalZeroYieldsEveryCallAfterTheActionBefore()
{
    QStringList events;
    YieldThrottle throttle([&] { events << "yield"; });
    throttle.setInterval(0);
    throttle([&] { events << "before"; });
    throttle();
    QCOMPARE(events, (QStringList{"before", "yield", "yield"}));
}

QTEST_GUILESS_MAIN(TestYieldThrottle)
#include "tst_yieldthrottle.moc"
