/*
 * Builds and feeds the program panel, which stacks a program's name table, a zone table and a
 * filling spacer. initTables creates both tables and has to run before updateStyle, setScence,
 * refresh or translateUi, since those use the tables unchecked; setScheme and resizeEvent tolerate
 * their absence. A program goes to both tables, while the scheme and refresh concern the zone
 * table alone.
 */
#include "app/attributes/programwidget.h"

#include "app/attributes/mediacanvasattribute.h"
#include "app/common/stylename.h"
#include "app/common/styletable.h"

#include <QSpacerItem>
#include <QVBoxLayout>

ProgramWidget::ProgramWidget(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(0);
    QFont panelFont(QStringLiteral("Microsoft YaHei UI"));
    panelFont.setPixelSize(14);
    setFont(panelFont);
}

void ProgramWidget::setScheme(const std::shared_ptr<ZvScheme> &scheme)
{
    // Before initTables there is no table to receive the scheme and the call has no effect, so set
    // it afterwards.
    if (mediaTable) mediaTable->setScheme(scheme);
}

void ProgramWidget::initTables()
{
    programTable = new ProgramAttributeWidgetBase(this);
    programTable->setObjectName(QStringLiteral("programTable"));
    programTable->initUi();
    layout()->addWidget(programTable);
    mediaTable = new MediaCanvasAttribute(this);
    mediaTable->setObjectName(QStringLiteral("mediaTable"));
    mediaTable->initUi();
    mediaTable->updateStyle();
    mediaTable->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout()->addWidget(mediaTable);
    // Takes up the leftover height below, so the tables stay at the top.
    static_cast<QVBoxLayout *>(layout())->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Expanding));
    updateStyle();
}

void ProgramWidget::updateStyle()
{
    const QString theme = currentStyleName();
    // A theme without a sheet of its own for the panel takes the zone frame's.
    QString panel = styleSheetFor(theme, QStringLiteral("programWidget"));
    if (panel.isEmpty()) panel = styleSheetFor(theme, QStringLiteral("zoneAttrWidget"));
    applyStyleSheet(this, panel + styleSheetFor(theme, QStringLiteral("QCheckBox")));
    programTable->updateStyle();
    mediaTable->updateStyle();
}

void ProgramWidget::setScence(const std::shared_ptr<ZvScence> &program)
{
    programTable->setScence(program);
    mediaTable->setScence(program);
}

void ProgramWidget::refresh()
{
    mediaTable->refreshIfChanged();
}

void ProgramWidget::translateUi()
{
    programTable->translateUi();
    mediaTable->translateUi();
}

void ProgramWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Resize events can arrive before initTables, hence the null checks.
    if (programTable) programTable->updateHeight();
    if (mediaTable) mediaTable->updateHeight();
}
