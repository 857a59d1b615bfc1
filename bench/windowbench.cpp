// Runs Start Wrapping through the real window (offscreen) over the files given, answering
// the prompt with N, and reports how long the run took and the longest time the window went
// without painting its progress bar.
//
//   QT_QPA_PLATFORM=offscreen ostravel-bench-window words|chars|whole-words N OUTPUT_DIR FILE...
#include <algorithm>
#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "benchdialogs.h"
#include "commands/settings.h"
#include "gui/filelistview.h"
#include "gui/mainwindow.h"

namespace {

// Measures the gaps between paint events of the widget it filters, against a clock it shares with
// main that must be started before the first paint it should time.
class PaintClock : public QObject
{
public:
    explicit PaintClock(QElapsedTimer& clock) : m_clock(clock) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only Paint events are timed. Every event is passed on to the base filter, so the bar
        // still paints.
        if (event->type() == QEvent::Paint) {
            const qint64 now = m_clock.elapsed();
            // last starts at 0, so the first gap runs from the clock's start to the first paint.
            if (now - last > longestGap) {
                longestGap = now - last;
                gapEnd = now;
            }
            last = now;
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
    qint64 last = 0;
    qint64 longestGap = 0;
    qint64 gapEnd = 0;
    int paints = 0;

private:
    QElapsedTimer& m_clock;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: %s MODE N OUTPUT_DIR FILE...\n", argv[0]);
        return 2;
    }
    QTemporaryDir home;
    ostravel::Settings settings(home.filePath(QStringLiteral("Tervolin.ini")));
    AnsweringDialogs dialogs;
    dialogs.text = args[2];
    ostravel::MainWindow window(settings, dialogs);
    // Any mode other than "words" or "chars" picks Option3.
    const int option = args[1] == QLatin1String("words")   ? 1
                       : args[1] == QLatin1String("chars") ? 2
                                                           : 3;
    window.findChild<QRadioButton*>(QStringLiteral("Option%1").arg(option))->click();
    window.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(args[3]);
    for (const QString& file : args.mid(4))
        window.fileList()->append(file);
    window.show();
    // Lets the window show and paint before the filter is installed and the clock starts, so the
    // first paint is not counted as progress.
    app.processEvents();

    QElapsedTimer clock;
    PaintClock paints(clock);
    window.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))->installEventFilter(&paints);
    clock.start();
    // The click runs the whole wrap before it returns. The bar paints only where the command
    // yields to the event loop.
    window.findChild<QPushButton*>(QStringLiteral("PushButton2"))->click();
    const qint64 total = clock.elapsed();
    // The filter never sees the gap from the last paint to the end of the run. If that gap is the
    // longest, it is reported instead, ending at total. Example: the last paint is at 400 ms, the
    // longest recorded gap is 120 ms and total is 700 ms, so the report gives a 300 ms gap ending
    // at 700 ms.
    const bool atEnd = total - paints.last > paints.longestGap;
    std::printf("run %lld ms, %d repaints of the progress bar, longest gap %lld ms, ending at "
                "%lld ms\n",
                static_cast<long long>(total), paints.paints,
                static_cast<long long>(atEnd ? total - paints.last : paints.longestGap),
                static_cast<long long>(atEnd ? total : paints.gapEnd));
    return 0;
}
