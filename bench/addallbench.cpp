// Adds a folder tree to the real window's list (offscreen), by Add All or by a drop, and
// reports how long it took and the longest time the window's event loop went unserved (a
// 10 ms timer's longest gap: how long a repaint would have waited).
//
//   QT_QPA_PLATFORM=offscreen ostravel-bench-addall addall|drop TREE
#include <algorithm>
#include <cstdio>

#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "benchdialogs.h"
#include "commands/settings.h"
#include "gui/filelistview.h"
#include "gui/mainwindow.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: %s addall|drop TREE\n", argv[0]);
        return 2;
    }
    QTemporaryDir home;
    ostravel::Settings settings(home.filePath(QStringLiteral("Tervolin.ini")));
    AnsweringDialogs dialogs;
    dialogs.text = QStringLiteral("*");
    dialogs.folder = args[2];
    ostravel::MainWindow window(settings, dialogs);
    window.show();
    app.processEvents();

    QElapsedTimer clock;
    qint64 lastTick = 0, longestGap = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
    });
    clock.start();
    ticker.start();
    if (args[1] == QLatin1String("drop")) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(args[2])});
        QWidget* viewport = window.fileList()->viewport();
        const QPoint at = viewport->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &drop);
    } else {
        window.findChild<QPushButton*>(QStringLiteral("PushButton1"))->click();
    }
    const qint64 total = clock.elapsed();
    longestGap = std::max(longestGap, total - lastTick);
    app.processEvents(); // the rows' first paint
    std::printf("%s: %d rows in %lld ms (with first paint %lld ms), longest unserved %lld ms\n",
                qPrintable(args[1]), window.fileList()->count(), static_cast<long long>(total),
                static_cast<long long>(clock.elapsed()), static_cast<long long>(longestGap));
    return 0;
}
