#pragma once

#include <QPersistentModelIndex>
#include <QTreeWidget>

namespace ostravel {

class WindowPointer;

// The file list: one column of paths, in the order the batch run takes them. Besides the
// operations the commands use, it handles its own removal (double-click, Delete) and the
// reordering of rows by dragging, which carries a row's text over its neighbours by
// exchanging texts, never by moving rows.
class FileListView : public QTreeWidget
{
    Q_OBJECT

public:
    explicit FileListView(WindowPointer& windowPointer, QWidget* parent = nullptr);

    void append(const QString& path);
    // Appends many rows at once, in order: a folder tree's worth without a relayout per row.
    void appendRows(const QStringList& paths);
    int count() const;
    QString rowText(int row) const; // row from 1 to count()
    void removeRow(int row);
    void clearRows();
    int selectedRow() const; // 0 when none is selected

    // True when some row's text equals the path exactly.
    bool hasItem(const QString& path) const;

    // The removal of the selected row by double-click or Delete: nothing while the window
    // is busy, when the list is empty or when no row is selected.
    void removeSelectedRow();

    // The pointer over the list while a row is carried; the arrow otherwise.
    void setDragCursor(const QCursor& cursor) { m_dragCursor = cursor; }

signals:
    // Files and folders dropped on the list, as full paths in the order dropped.
    void pathsDropped(const QStringList& paths);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rowClicked(QTreeWidgetItem* item);
    void carryOver(QTreeWidgetItem* under, int y);

    WindowPointer& m_windowPointer;
    bool m_rowDragActive = false;
    QPersistentModelIndex m_draggedRow;
    QCursor m_dragCursor;
};

// The pointer shown while a row is carried: "drag.ico" beside the program when it can be
// read, a closed hand otherwise.
QCursor loadDragCursor(const QString& programFolder);

} // namespace ostravel
