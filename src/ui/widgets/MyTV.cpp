#include "MyTV.h"

#include "FolderTableModel.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

namespace {

// The base class accepts a drag's proposed action, which the held keys choose, and QDropEvent
// cannot be told another one. So the base class handles a copy that proposes `action` with no
// keys held, and the original takes over what it decided.
void takeDecision(QDropEvent *event, const QDropEvent &decided)
{
    event->setDropAction(decided.isAccepted() ? decided.dropAction() : Qt::IgnoreAction);
    event->setAccepted(decided.isAccepted());
}

} // namespace

MyTV::MyTV(QWidget *parent)
    : QTableView(parent)
{
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setDragDropMode(DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(true);
    setDragDropOverwriteMode(false);
}

void MyTV::setModel(QAbstractItemModel *model)
{
    for (const QMetaObject::Connection &connection : std::as_const(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
    QTableView::setModel(model);
    if (!model)
        return;
    if (auto *folders = qobject_cast<FolderTableModel *>(model))
        m_modelConnections.append(
            connect(folders, &FolderTableModel::folderMoved, this, &MyTV::selectRowAlone));
    // The note for an empty table comes and goes with the rows.
    const auto repaint = [this] { viewport()->update(); };
    m_modelConnections.append(connect(model, &QAbstractItemModel::rowsInserted, this, repaint));
    m_modelConnections.append(connect(model, &QAbstractItemModel::rowsRemoved, this, repaint));
    m_modelConnections.append(connect(model, &QAbstractItemModel::modelReset, this, repaint));
}

void MyTV::setContextMenu(QMenu *menu)
{
    m_menu = menu;
}

void MyTV::setMenuValidator(std::function<void(QAction *)> validator)
{
    m_validator = std::move(validator);
}

void MyTV::prepareContextMenu(const QPoint &viewportPos)
{
    const QModelIndex index = indexAt(viewportPos);
    if (index.isValid()) {
        selectRowAlone(index.row());
    } else if (selectionModel()) {
        // Through the view, so that focus coming back from the menu does not make the first
        // row current again.
        setCurrentIndex(QModelIndex());
        selectionModel()->clearSelection();
    }
    if (m_menu)
        validateMenu(m_menu);
}

QString MyTV::emptyNote()
{
    return tr("No folders yet.\nClick + below or drop a folder here from your file manager.");
}

void MyTV::selectRowAlone(int row)
{
    if (!model() || !selectionModel() || row < 0 || row >= model()->rowCount(rootIndex()))
        return;
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    const QModelIndex index = model()->index(row, column, rootIndex());
    setCurrentIndex(index);
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void MyTV::startDrag(Qt::DropActions supportedActions)
{
    if (!(supportedActions & Qt::MoveAction) || !model() || !selectionModel())
        return;
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    QMimeData *data = model()->mimeData(rows);
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    const int row = rows.constFirst().row();
    const QRect rowRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
    if (rowRect.isValid()) {
        drag->setPixmap(viewport()->grab(rowRect));
        drag->setHotSpot(viewport()->mapFromGlobal(QCursor::pos()) - rowRect.topLeft());
    }
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

Qt::DropAction MyTV::dropActionFor(const QDropEvent *event) const
{
    const QMimeData *data = event->mimeData();
    if (!data)
        return Qt::IgnoreAction;
    if (data->hasUrls())
        return event->possibleActions() & Qt::CopyAction ? Qt::CopyAction : Qt::IgnoreAction;
    // Row data is made only by this table. Another widget of this program is not this table; a
    // drag from another program comes without a source, and only one instance of ours runs.
    if (event->source() && event->source() != this)
        return Qt::IgnoreAction;
    return event->possibleActions() & Qt::MoveAction ? Qt::MoveAction : Qt::IgnoreAction;
}

void MyTV::dragEnterEvent(QDragEnterEvent *event)
{
    const Qt::DropAction action = dropActionFor(event);
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    QDragEnterEvent forced(event->position().toPoint(), action, event->mimeData(), event->buttons(),
                           Qt::NoModifier);
    QTableView::dragEnterEvent(&forced);
    takeDecision(event, forced);
}

void MyTV::dragMoveEvent(QDragMoveEvent *event)
{
    const Qt::DropAction action = dropActionFor(event);
    if (action == Qt::IgnoreAction) {
        event->ignore();
    } else {
        QDragMoveEvent forced(event->position().toPoint(), action, event->mimeData(), event->buttons(),
                              Qt::NoModifier);
        QTableView::dragMoveEvent(&forced);
        takeDecision(event, forced);
    }
    // The drop indicator shows only in the dragging state; a refused place must not keep the
    // line of the last accepted one.
    setState(event->isAccepted() ? DraggingState : NoState);
    viewport()->update();
}

void MyTV::dropEvent(QDropEvent *event)
{
    const Qt::DropAction action = dropActionFor(event);
    if (action == Qt::IgnoreAction) {
        event->ignore();
        stopAutoScroll();
        setState(NoState);
        viewport()->update();
        return;
    }
    QDropEvent forced(event->position(), action, event->mimeData(), event->buttons(), Qt::NoModifier);
    QTableView::dropEvent(&forced);
    takeDecision(event, forced);
}

void MyTV::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_menu) {
        event->ignore();
        return;
    }
    QPoint globalPos = event->globalPos();
    if (event->reason() == QContextMenuEvent::Mouse) {
        // Mouse context menus reach the view through its viewport, in the viewport's coordinates.
        prepareContextMenu(event->pos());
    } else {
        // The menu key acts on the selection as it is; the menu opens below the current row.
        validateMenu(m_menu);
        const QRect current = visualRect(currentIndex());
        globalPos = viewport()->mapToGlobal(current.isValid() ? current.bottomLeft() : QPoint(0, 0));
    }
    m_menu->popup(globalPos);
    event->accept();
}

void MyTV::validateMenu(QMenu *menu)
{
    if (!m_validator)
        return;
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions)
        m_validator(action);
}

void MyTV::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        emit deleteRequested();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void MyTV::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        emit dick();
}

void MyTV::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (!model() || model()->rowCount(rootIndex()) > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const int m = EmptyNoteMargin;
    painter.drawText(viewport()->rect().adjusted(m, m, -m, -m), Qt::AlignCenter | Qt::TextWordWrap,
                     emptyNote());
}
