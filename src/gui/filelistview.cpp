#include "gui/filelistview.h"

#include <algorithm>

#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>

#include "commands/listremoval.h"
#include "commands/windowpointer.h"

namespace ostravel {

FileListView::FileListView(WindowPointer& windowPointer, QWidget* parent)
    : QTreeWidget(parent), m_windowPointer(windowPointer), m_dragCursor(Qt::ClosedHandCursor)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows are reordered by exchanging texts under the pointer, never dragged out.
    setDragEnabled(false);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setAutoScroll(false);
    setMouseTracking(true);
    setColumnCount(0);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionResized, this, [this](int section, int, int width) {
        if (section != 0 || m_fittingColumn)
            return;
        m_columnWidth = width;
        fitColumn();
    });
}

void FileListView::fitColumn()
{
    if (header()->count() == 0)
        return;
    const int width = std::max(m_columnWidth, viewport()->width());
    if (columnWidth(0) == width)
        return;
    m_fittingColumn = true;
    header()->resizeSection(0, width);
    m_fittingColumn = false;
}

void FileListView::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    fitColumn();
}

void FileListView::append(const QString& path)
{
    auto* item = new QTreeWidgetItem(this);
    item->setText(0, path);
}

void FileListView::appendRows(const QStringList& paths)
{
    QList<QTreeWidgetItem*> items;
    items.reserve(paths.size());
    for (const QString& path : paths)
        items.append(new QTreeWidgetItem(QStringList{path}));
    addTopLevelItems(items);
}

int FileListView::count() const
{
    return topLevelItemCount();
}

QString FileListView::rowText(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row - 1);
    return item ? item->text(0) : QString();
}

void FileListView::removeRow(int row)
{
    delete takeTopLevelItem(row - 1);
}

void FileListView::clearRows()
{
    clear();
}

int FileListView::selectedRow() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? 0 : indexOfTopLevelItem(selected.first()) + 1;
}

void FileListView::mousePressEvent(QMouseEvent* event)
{
    m_rowDragActive = true;
    QTreeWidget::mousePressEvent(event);
    if (QTreeWidgetItem* item = itemAt(event->position().toPoint()))
        rowClicked(item);
}

void FileListView::rowClicked(QTreeWidgetItem* item)
{
    setCursor(m_dragCursor);
    setCurrentItem(item);
    m_draggedRow = QPersistentModelIndex(indexFromItem(item));
}

void FileListView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_windowPointer.isBusy())
        m_windowPointer.setPointer(Pointer::Default);
    if (!m_rowDragActive) {
        QTreeWidget::mouseMoveEvent(event); // tool tips and hover, no selection change
        return;
    }
    const QPoint at = event->position().toPoint();
    if (QTreeWidgetItem* under = itemAt(at))
        carryOver(under, at.y());
}

// The carried text and the text of the row under the pointer trade places; the selection
// follows the carried text.
void FileListView::carryOver(QTreeWidgetItem* under, int y)
{
    if (!m_draggedRow.isValid())
        return; // the carried row has been removed
    QTreeWidgetItem* dragged = itemFromIndex(m_draggedRow);
    if (!dragged || dragged == under || dragged->text(0) == under->text(0))
        return;
    const QString carried = dragged->text(0);
    dragged->setText(0, under->text(0));
    under->setText(0, carried);
    setCurrentItem(under);
    m_draggedRow = QPersistentModelIndex(indexFromItem(under));

    // Near the list's top or bottom edge the next row comes into view, so a row can be
    // carried past what is shown.
    const int row = indexOfTopLevelItem(under);
    const int band = visualItemRect(under).height();
    if (y < band && row >= 1)
        scrollToItem(topLevelItem(row - 1));
    else if (y >= viewport()->height() - band && row + 1 < count())
        scrollToItem(topLevelItem(row + 1));
}

void FileListView::mouseReleaseEvent(QMouseEvent* event)
{
    m_rowDragActive = false;
    setCursor(Qt::ArrowCursor);
    QTreeWidget::mouseReleaseEvent(event);
}

void FileListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    removeSelectedRow(*this, m_windowPointer);
}

void FileListView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        removeSelectedRow(*this, m_windowPointer);
        return;
    }
    const QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(event);
    // Qt's own scrolling to the current row is off (the row drag scrolls by its own rule), so
    // a row the keyboard moves to (Home, End, the arrows) is brought fully into view here.
    if (currentItem() && currentItem() != before)
        scrollToItem(currentItem());
}

namespace {

// Only lists of files are taken; anything else shows the refusing pointer.
QStringList droppedFiles(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

} // namespace

void FileListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (droppedFiles(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void FileListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (droppedFiles(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void FileListView::dropEvent(QDropEvent* event)
{
    const QStringList paths = droppedFiles(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit pathsDropped(paths);
}

QCursor loadDragCursor(const QString& programFolder)
{
    const QPixmap image(programFolder + QStringLiteral("/drag.ico"));
    if (image.isNull())
        return QCursor(Qt::ClosedHandCursor);
    return QCursor(image);
}

} // namespace ostravel
