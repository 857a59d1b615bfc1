#include "gui/qtdialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>

namespace ostravel {

QString displayText(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

namespace {

// A box whose text shows as written: a file name holding "<b>" or "&amp;" is not markup.
int execPlainBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                 QMessageBox::StandardButtons buttons, QWidget* parent)
{
    QMessageBox box(icon, title, displayText(text), buttons, parent);
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

} // namespace

void QtDialogs::showMessage(const QString& title, const QString& text)
{
    execPlainBox(QMessageBox::NoIcon, title, text, QMessageBox::Ok, m_parent);
}

void QtDialogs::showWarning(const QString& title, const QString& text)
{
    execPlainBox(QMessageBox::Warning, title, text, QMessageBox::Ok, m_parent);
}

bool QtDialogs::askYesNo(const QString& title, const QString& text)
{
    return execPlainBox(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No,
                        m_parent) == QMessageBox::Yes;
}

QString QtDialogs::askText(const QString& title, const QString& prompt, const QString& initial)
{
    bool accepted = false;
    const QString text = QInputDialog::getText(m_parent, title, displayText(prompt),
                                               QLineEdit::Normal, initial, &accepted);
    return accepted ? text : QString();
}

namespace {

// Qt would match "*.*" literally, hiding every name without a dot, where users expect every
// file. So each filter carries after its caption the patterns Qt is to use ("*" for
// "*.*"), and the dialog shows the captions alone: "All Files (*.*)" as it reads.
QString withQtPatterns(const QString& filter)
{
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    if (open < 0 || !filter.endsWith(QLatin1Char(')')))
        return filter;
    QStringList patterns = filter.mid(open + 1).chopped(1).split(
        QRegularExpression(QStringLiteral("[ ;]")), Qt::SkipEmptyParts);
    for (QString& pattern : patterns) {
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*");
    }
    return filter + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

} // namespace

QStringList QtDialogs::openFileNames(const QString& title, const QStringList& filters)
{
    QStringList qtFilters;
    for (const QString& filter : filters)
        qtFilters << withQtPatterns(filter);
    return QFileDialog::getOpenFileNames(m_parent, title, QString(),
                                         qtFilters.join(QStringLiteral(";;")), nullptr,
                                         QFileDialog::HideNameFilterDetails);
}

QString QtDialogs::existingFolder(const QString& caption, const QString& initialFolder)
{
    // A folder that is gone opens the dialog at its default place, without a selection.
    const QString start = QFileInfo(initialFolder).isDir() ? initialFolder : QString();
    return QFileDialog::getExistingDirectory(m_parent, caption, start, QFileDialog::ShowDirsOnly);
}

} // namespace ostravel
