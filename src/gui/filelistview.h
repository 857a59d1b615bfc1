#pragma once

#include <QPersistentModelIndex>
#include <QTreeWidget>

#include "commands/filelist.h"

namespace ostravel {

class WindowPointer;

// The file list: one column of paths, in the order the batch run takes them. Besides the
// operations the commands use, it handles its own removal (double-click, Delete) and the
// reordering of rows by dragging, which carries a row's text over its neighbours by
// exchanging texts, never by moving rows.
class FileListView : public QTreeWidget, public FileList
{
    Q_OBJECT

public:
    explicit FileListView(WindowPointer& windowPointer, QWidget* parent = nullptr);

    // FileList
    void append(const QString& path) override;
    void appendRows(const QStringList& paths) override;
    int count() const override;
    QString rowText(int row) const override;
    void removeRow(int row) override;
    void clearRows() override;
    int selectedRow() const override;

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
    void resizeEvent(QResizeEvent* event) override;

private:
    // The column is never narrower than the list, so it and the selection fill the list at
    // every size; a width the user drags it to beyond that stays.
    void fitColumn();

    void rowClicked(QTreeWidgetItem* item);
    void carryOver(QTreeWidgetItem* under, int y);

    WindowPointer& m_windowPointer;
    bool m_rowDragActive = false;
    QPersistentModelIndex m_draggedRow;
    QCursor m_dragCursor;
    int m_columnWidth = 0; // as last set by the start-up or the user
    bool m_fittingColumn = false;
};

// The pointer shown while a row is carried: "drag.ico" beside the program when it can be
// read, a closed hand otherwise.
QCursor loadDragCursor(const QString& programFolder);

} // namespace ostravel
