#include "views/panels/guide_panel.h"

#include "views/tool_window.h"

#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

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

GuidePanel::GuidePanel(const QString& objectName, QWidget* parent)
    : QDialog(parent), m_column(new QVBoxLayout(this))
{
    setObjectName(objectName);
    makeToolWindow(*this);
    m_column->setSpacing(2);
}

void GuidePanel::paintEvent(QPaintEvent* event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QDialog::paintEvent(event);
}
