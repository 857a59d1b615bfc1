/*
 * Applies an optional skin, a Qt style sheet lying beside the program, and loads pointer image
 * files with their hot spots. ApplySkin paints the window and some controls before it reads the
 * sheet, so a damaged sheet throws only after those colours are in place. Both functions read
 * files through readWholeFile, which throws FileError when a file cannot be opened.
 */
#include "gui/theme.h"

#include <stdexcept>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QtEndian>

#include "engine/fileerror.h"

namespace ostravel {

namespace {

QByteArray readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(path, file.errorString());
    return file.readAll();
}

void paintWith(QWidget& widget, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    // Without auto-fill the palette's Window colour is not drawn behind the widget.
    widget.setAutoFillBackground(true);
}

// What makes a style sheet unusable before Qt ever sees it.
QString damage(const QByteArray& sheet)
{
    if (sheet.contains('\0'))
        return QStringLiteral("it holds NUL bytes");
    // Decoding replaces invalid sequences, so any sheet that is not UTF-8 comes back as different
    // bytes.
    if (QString::fromUtf8(sheet).toUtf8() != sheet)
        return QStringLiteral("it is not UTF-8 text");
    int depth = 0;
    // A "}" before its "{" stops the scan at depth -1: "a{b}" ends at 0 and passes, "}{" fails.
    for (const char c : sheet) {
        if (c == '{')
            ++depth;
        else if (c == '}' && --depth < 0)
            break;
    }
    return depth == 0 ? QString() : QStringLiteral("its braces do not pair");
}

} // namespace

void ApplySkin(QWidget& window, const QList<QWidget*>& controls, const QString& programFolder)
{
    const QString path = programFolder + QStringLiteral("/x/o.cjs");
    const QFileInfo info(path);
    if (!info.isFile() || info.fileName().startsWith(QLatin1Char('.')))
        return;
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    paintWith(window, buttonFace);
    for (QWidget* control : controls) {
        if (qobject_cast<QRadioButton*>(control) || qobject_cast<QCheckBox*>(control) ||
            qobject_cast<QGroupBox*>(control) || qobject_cast<QLabel*>(control))
            paintWith(*control, buttonFace);
    }
    const QByteArray sheet = readWholeFile(path);
    const QString problem = damage(sheet);
    if (!problem.isEmpty())
        throw std::runtime_error(
            QStringLiteral("The skin file %1 is damaged: %2").arg(path, problem).toStdString());
    window.setStyleSheet(QString::fromUtf8(sheet));
}

QCursor loadPointerFile(const QString& path)
{
    const QByteArray bytes = readWholeFile(path);
    QPixmap image;
    // ICO is tried first, then Qt guesses the format from the bytes.
    if (!image.loadFromData(bytes, "ICO") && !image.loadFromData(bytes))
        throw std::runtime_error(
            QStringLiteral("%1 cannot be read as a pointer image").arg(path).toStdString());
    // A .cur file (type 2) keeps the hot spot in its first directory entry; Qt's reader
    // does not pass it on.
    int x = -1, y = -1;
    // Bytes 2 to 3 hold the type; the first directory entry starts at byte 6, so its hot spot x
    // and y sit at bytes 10 and 12, and 14 bytes cover both. Otherwise -1 lets QCursor centre the
    // hot spot.
    if (bytes.size() >= 14 && qFromLittleEndian<quint16>(bytes.constData() + 2) == 2) {
        x = qFromLittleEndian<quint16>(bytes.constData() + 10);
        y = qFromLittleEndian<quint16>(bytes.constData() + 12);
    }
    return QCursor(image, x, y);
}

} // namespace ostravel
