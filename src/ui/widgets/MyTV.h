#pragma once

#include <QPointer>
#include <QTableView>

#include <functional>

#include <QMenu>

// The folder table of the main window. Rows are selected whole, one at a time; a single click
// only selects, a double click emits dick(). Rows are reordered by dragging them, and folders
// dropped from the file manager are added where they land (the model decides what is
// acceptable). Modifier keys never change what a drop does: a drag from this table moves a row,
// a file list from elsewhere is added, as a copy.
//
// A right click selects the row under the mouse (or nothing, below the last row) before the
// context menu is validated and shown, so the menu's commands act on what the user clicked.
class MyTV : public QTableView
{
    Q_OBJECT

public:
    // Space between the viewport's edges and the note shown while the table is empty.
    static constexpr int EmptyNoteMargin = 12;

    explicit MyTV(QWidget *parent = nullptr);

    // Follows the model's folderMoved() when it is a FolderTableModel.
    void setModel(QAbstractItemModel *model) override;

    // The menu shown on a right click; the view does not take ownership.
    void setContextMenu(QMenu *menu);
    QMenu *contextMenu() const { return m_menu; }
    // Called for every action of the context menu before it is shown, to enable and title the
    // items as the menu bar's validation does.
    void setMenuValidator(std::function<void(QAction *)> validator);

    // What a right click at that viewport position does before the menu pops up: selects the row
    // there alone, or clears the selection and the current index when there is none, then
    // validates the menu's actions.
    void prepareContextMenu(const QPoint &viewportPos);

    // The note painted in the viewport while the table has no rows.
    static QString emptyNote();

public slots:
    // Makes row the only selected row and the current one.
    void selectRowAlone(int row);

signals:
    // A double click on a row.
    void dick();
    // Delete or Backspace was pressed on the table; the receiver checks what is selected.
    void deleteRequested();

protected:
    // Drags the selected row as the model's row data, as a move only. The base class would
    // remove the source rows after a move; here the model moves them on the drop, and the drag
    // carries no file list, so no file manager or Trash can take the folders.
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // What a drop of this drag does here, whatever keys are held; IgnoreAction when nothing.
    Qt::DropAction dropActionFor(const QDropEvent *event) const;
    void validateMenu(QMenu *menu);

    QPointer<QMenu> m_menu;
    std::function<void(QAction *)> m_validator;
    QList<QMetaObject::Connection> m_modelConnections;
};
