#include "views/panels/guide_panel.h"

#include "views/tool_window.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStyleOption>
#include <QVBoxLayout>

#include <algorithm>

QLabel* titleLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("Title"));
    return label;
}

QLabel* docLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("Doc"));
    label->setWordWrap(true);
    return label;
}

// The panel's column inside a frameless scroll area that asks for the column's whole height, so a
// panel is shown as tall as its content. Once its height is set, the area asks for no height of its
// own: Windows takes a window's height for its width as the least it may have at every move and
// resize, and would grow a capped panel back to its content's height.
class ColumnScroll final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override { return widget()->sizeHint(); }
    bool hasHeightForWidth() const override { return m_followsContent; }
    int heightForWidth(int width) const override { return widget()->heightForWidth(width); }

    void stopFollowingContent()
    {
        m_followsContent = false;
        updateGeometry();
    }

private:
    bool m_followsContent = true;
};

GuidePanel::GuidePanel(const QString& objectName, QWidget* parent)
    : QDialog(parent), m_column(new QVBoxLayout), m_scroll(new ColumnScroll(this))
{
    setObjectName(objectName);
    makeToolWindow(*this);
    // The margins the column had as the window's own layout.
    const int margin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, this);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("panelColumn"));
    content->setLayout(m_column);
    m_column->setContentsMargins(margin, margin, margin, margin);
    m_column->setSpacing(2);
    m_scroll->setObjectName(QStringLiteral("panelScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // until the panel is capped
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(content);
    m_scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(m_scroll);
}

int GuidePanel::contentHeight() const
{
    return m_scroll->heightForWidth(m_scroll->width() > 0 ? m_scroll->width() : width());
}

void GuidePanel::fitHeight(int room)
{
    const int content = contentHeight();
    const int height = std::min(content, std::max(room, 1));
    m_scroll->setVerticalScrollBarPolicy(height < content ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_scroll->stopFollowingContent();
    setFixedHeight(height);
}

void GuidePanel::paintEvent(QPaintEvent* event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QDialog::paintEvent(event);
}
