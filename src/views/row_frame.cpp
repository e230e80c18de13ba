#include "views/row_frame.h"

#include "views/looks.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

#include <map>

namespace {

// A see-through child of the table laid over its viewport: stacked above the viewport, it is
// above every cell widget too, however late they come. It takes no mouse events, so clicks and
// tooltips reach the cells under it.
class RowFrame final : public QWidget {
public:
    explicit RowFrame(QTableView& table) : QWidget(&table), m_table(table), m_viewport(*table.viewport())
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        m_viewport.installEventFilter(this);
        setGeometry(m_viewport.geometry());
        const auto again = [this] { update(); };
        connect(table.horizontalScrollBar(), &QScrollBar::valueChanged, this, again);
        connect(table.verticalScrollBar(), &QScrollBar::valueChanged, this, again);
        connect(table.horizontalHeader(), &QHeaderView::sectionResized, this, again);
        connect(table.verticalHeader(), &QHeaderView::sectionResized, this, again);
        connect(table.selectionModel(), &QItemSelectionModel::selectionChanged, this, again);
        raise();
        show();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_viewport && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
            setGeometry(m_viewport.geometry());
        return QWidget::eventFilter(watched, event);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Each selected row from its first selected cell to its last, spans included.
        std::map<int, QRect> rows;
        for (const QModelIndex& index : m_table.selectionModel()->selectedIndexes())
            rows[index.row()] |= m_table.visualRect(index);
        QPainter painter(this);
        const QColor gold(look::thinGold());
        for (const auto& [row, area] : rows) {
            if (area.isEmpty())
                continue;
            // Four strips of one pixel inside the row's own area, so no cell is moved to make room.
            painter.fillRect(QRect(area.left(), area.top(), area.width(), 1), gold);
            painter.fillRect(QRect(area.left(), area.bottom(), area.width(), 1), gold);
            painter.fillRect(QRect(area.left(), area.top(), 1, area.height()), gold);
            painter.fillRect(QRect(area.right(), area.top(), 1, area.height()), gold);
        }
    }

private:
    QTableView& m_table;
    // Kept from the start: while the table is destroyed, its viewport still sends events, and the
    // table can no longer be asked for it.
    QWidget& m_viewport;
};

} // namespace

void frameSelectedRows(QTableView& table)
{
    new RowFrame(table);
}
