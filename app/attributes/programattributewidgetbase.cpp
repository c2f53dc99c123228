/*
 * Sets up a plain two-column table without headers or scroll bar and fills it with a program's
 * name and a shortcut row. As nothing can scroll into view, the table's fixed height has to match
 * its rows, which initUi, fitToRows and updateHeight see to. setScence stores the program and has
 * updateUi show it.
 */
#include "app/attributes/programattributewidgetbase.h"

#include "app/common/lanstr.h"
#include "zvrender/scene/zvscence.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpacerItem>

ProgramAttributeWidgetBase::ProgramAttributeWidgetBase(QWidget *parent) : QTableWidget(parent)
{
    setRowCount(0);
    setColumnCount(2);
    setColumnWidth(0, 180);
    setColumnWidth(1, 200);
    horizontalHeader()->setVisible(false);
    verticalHeader()->setVisible(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    horizontalHeader()->setStretchLastSection(true);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows share the table's height, so the height set on the table decides theirs.
    verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    setStyleSheet(QStringLiteral("QTableWidget{border:0px;}"));
}

namespace {

void addRow(QTableWidget *table, QLabel *caption, QLabel *value)
{
    // The count before inserting is the index of the new last row.
    const int row = table->rowCount();
    table->insertRow(row);
    auto *left = new QWidget;
    auto *l = new QHBoxLayout(left);
    l->setContentsMargins(35, 4, 0, 4);
    // The layout gives the label to the cell's widget, and setCellWidget gives that to the table,
    // so nothing here needs deleting.
    l->addWidget(caption, 0, Qt::AlignLeft);
    table->setCellWidget(row, 0, left);
    auto *right = new QWidget;
    auto *r = new QHBoxLayout(right);
    r->setContentsMargins(5, 4, 0, 4);
    value->setFixedWidth(250);
    value->setTextFormat(Qt::PlainText);
    r->addWidget(value);
    r->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Fixed));
    table->setCellWidget(row, 1, right);
}

} // namespace

void ProgramAttributeWidgetBase::initUi()
{
    nameCaption = new QLabel(lanStr("Name"));
    nameLabel = new QLabel;
    nameLabel->setObjectName(QStringLiteral("programNameLabel"));
    addRow(this, nameCaption, nameLabel);
    setFixedHeight(QTableWidget::rowHeight(0) * rowCount());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Measured while the name row stands alone; the table then gets this height for each row, so
    // 30 makes 60 for two.
    rowHeight = QTableWidget::rowHeight(0);
    shortcutCaption = new QLabel(lanStr("Shortcut key"));
    shortcutLabel = new QLabel;
    shortcutLabel->setObjectName(QStringLiteral("shortcutLabel"));
    addRow(this, shortcutCaption, shortcutLabel);
    setFixedHeight(rowHeight * rowCount());
}

void ProgramAttributeWidgetBase::setScence(const std::shared_ptr<ZvScence> &program)
{
    scence = program;
    updateUi();
}

// Does nothing before initUi has made the label. A long name is shortened to the label's width and
// kept whole in the tooltip.
void ProgramAttributeWidgetBase::updateUi()
{
    if (!scence || !nameLabel) return;
    const QString name = QString::fromStdWString(scence->getName());
    nameLabel->setToolTip(name);
    nameLabel->setText(QFontMetrics(nameLabel->font()).elidedText(name, Qt::ElideRight, nameLabel->width()));
}

void ProgramAttributeWidgetBase::updateStyle() {}
// This table has nothing to fold; subclasses with a header override the pair.
void ProgramAttributeWidgetBase::collapse() {}
void ProgramAttributeWidgetBase::expand() {}

// Hidden rows add nothing: heights of 40 and 50 with a third row hidden give 90.
void ProgramAttributeWidgetBase::fitToRows()
{
    totalHeight = 0;
    for (int row = 0; row < rowCount(); ++row)
        if (!isRowHidden(row)) totalHeight += QTableWidget::rowHeight(row);
    setFixedHeight(totalHeight);
}

void ProgramAttributeWidgetBase::updateHeight()
{
    // The member rowHeight hides the table's method, hence the qualified call. An unchanged height
    // ends here, without a new layout.
    if (rowCount() == 0 || QTableWidget::rowHeight(0) == rowHeight) return;
    rowHeight = QTableWidget::rowHeight(0);
    fitToRows();
}

void ProgramAttributeWidgetBase::translateUi()
{
    // Null until initUi has run, so a language change before that is harmless.
    if (nameCaption) nameCaption->setText(lanStr("Name"));
    if (shortcutCaption) shortcutCaption->setText(lanStr("Shortcut key"));
}
