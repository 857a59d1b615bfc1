// Runs the Start Wrapping command over files given like ostravel-wrap's, with a stand-in
// window that answers the prompt and yields to a real event loop: the command's own cost
// beside ostravel-wrap's for the same work.
//
//   ostravel-bench-batch words|chars|whole-words N OUTPUT_DIR FILE...
#include <cstdio>

#include <QCoreApplication>

#include "commands/startwrapping.h"

namespace {

class BenchWindow : public ostravel::BatchRunWindow
{
public:
    QString outputFolderText() const override { return folder; }
    int rowCount() const override { return int(rows.size()); }
    QString rowText(int row) const override { return rows.at(row - 1); }
    void showMessage(const QString& text) override
    {
        if (text != ostravel::kDoneMessage)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    QString askText(const QString&) override { return width; }
    void yield() override { QCoreApplication::processEvents(); }
    void setBusyPointer(bool) override {}
    void setProgressValue(double percent) override { progress = percent; }
    void setProgressText(const QString& text) override { progressText = text; }
    std::optional<ostravel::WrapMode> selectedMode() const override { return mode; }
    void reportError(const QString&, const QString& description, int line) override
    {
        std::fprintf(stderr, "line %d: %s\n", line, qPrintable(description));
        ++failures;
    }

    QString folder, width, progressText;
    QStringList rows;
    std::optional<ostravel::WrapMode> mode;
    double progress = 0;
    int failures = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: %s MODE N OUTPUT_DIR FILE...\n", argv[0]);
        return 2;
    }
    BenchWindow window;
    window.mode = ostravel::wrapModeFromName(args[1]);
    window.width = args[2];
    window.folder = args[3];
    window.rows = args.mid(4);
    ostravel::StartWrapping(window).run();
    return window.failures == 0 ? 0 : 1;
}
