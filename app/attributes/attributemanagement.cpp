/*
 * Fills the attribute dock with one of two editors, the zone panel or the program panel, or leaves
 * it empty. Zone and scene signals pass a code filter, then a slot looks up the selected zone or
 * current program in the project and switches panels. displayMode records which panel is up, while
 * zone and scene remember what was last shown, so a repeated signal for the same object only
 * refreshes its values. The project is held weakly, and the slots do nothing until setScheme has
 * supplied one.
 */
#include "app/attributes/attributemanagement.h"

#include "app/attributes/programwidget.h"
#include "app/attributes/zoneattributewidget.h"
#include "app/common/lanstr.h"
#include "app/common/stylename.h"
#include "app/common/styletable.h"
#include "zvrender/element/signalemitter.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

AttributeManagement::AttributeManagement(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AttributeManagement"));
    resize(400, 300);
    setWindowTitle(QStringLiteral("Form"));
    auto *vertical = new QVBoxLayout(this);
    vertical->setObjectName(QStringLiteral("verticalLayout"));
    vertical->setSpacing(0);
    vertical->setContentsMargins(0, 0, 0, 0);
    auto *heading = new QHBoxLayout;
    heading->setObjectName(QStringLiteral("horizontalLayout"));
    heading->setSpacing(0);
    label_ParameterSettings = new QLabel(this);
    label_ParameterSettings->setObjectName(QStringLiteral("label_ParameterSettings"));
    heading->addWidget(label_ParameterSettings);
    heading->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    vertical->addLayout(heading);
    scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setFrameShape(QFrame::StyledPanel);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    scrollArea->setWidgetResizable(true);
    vertical->addWidget(scrollArea);

    // Created without a parent; adding it to m_stack below, the layout of container, gives it one.
    programWidget = new ProgramWidget;
    programWidget->setObjectName(QStringLiteral("programWidget"));
    programWidget->setMinimumWidth(400);
    programWidget->initTables();
    programWidget->hide();
    auto *container = new QWidget;
    container->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    m_stack = new QVBoxLayout(container);
    m_stack->setContentsMargins(0, 0, 0, 10);
    m_stack->addWidget(programWidget, 1);
    // The scroll area takes ownership of container here, after its layout is in place, as
    // QScrollArea requires.
    scrollArea->setWidget(container);
    // The dock is never narrower than the tables (400 wide) with the scroll bar beside them.
    scrollArea->setMinimumWidth(400 + scrollArea->verticalScrollBar()->sizeHint().width() + 2 * scrollArea->frameWidth());
    label_ParameterSettings->setText(lanStr("Parameter Setting"));
}

AttributeManagement *AttributeManagement::makeDockPanel()
{
    auto *panel = new AttributeManagement;
    panel->translateUi();
    panel->updateStyle();
    return panel;
}

void AttributeManagement::connectSignals()
{
    connect(signalEmitterInstance, &SignalEmitter::sendZoneSignal, this, &AttributeManagement::dispatchZoneSignal);
    connect(signalEmitterInstance, &SignalEmitter::sendScenceSignal, this, &AttributeManagement::dispatchScenceSignal);
}

// Codes 0 and 1 double as the canvas type that the slot uses to choose a scene.
void AttributeManagement::dispatchZoneSignal(int code)
{
    if (code == 0 || code == 1) slot_DispatchZoneSignal(code);
}

void AttributeManagement::dispatchScenceSignal(int code)
{
    if (code >= 2) slot_DispatchScenceSignal(code);
}

// Type 0 reads the scene from getRealScence, any other value from getPreScence. The scene is
// stored before showZone runs because showZone passes it on to the zone panel. A missing scene or
// selection empties the dock.
void AttributeManagement::slot_DispatchZoneSignal(int canvasType)
{
    const auto scheme = m_scheme.lock();
    if (!scheme) return;
    scene = canvasType != 0 ? scheme->getPreScence() : scheme->getRealScence();
    showZone(scene ? scene->getSelectedZone() : nullptr);
}

void AttributeManagement::setScheme(const std::shared_ptr<ZvScheme> &scheme)
{
    m_scheme = scheme;
    if (zoneWidget) zoneWidget->setScheme(scheme);
    if (programWidget) programWidget->setScheme(scheme);
}

// Builds the zone panel on first use. setScheme, updateStyle and translateUi skip the panel while
// it is null, so the project, style and texts they would have given it are applied here.
ZoneAttributeWidget *AttributeManagement::ensureZoneWidget()
{
    if (zoneWidget) return zoneWidget;
    zoneWidget = new ZoneAttributeWidget;
    zoneWidget->setScheme(m_scheme.lock());
    zoneWidget->setObjectName(QStringLiteral("zoneWidget"));
    zoneWidget->setMinimumWidth(400);
    zoneWidget->updateStyle();
    zoneWidget->translateUi();
    zoneWidget->hide();
    m_stack->addWidget(zoneWidget, 2);
    return zoneWidget;
}

void AttributeManagement::showZone(const std::shared_ptr<ZvZone> &shown)
{
    // The mode is tested as well because hideAttributes keeps zone: selecting the same zone again
    // after hiding must take the full path and show the panel.
    if (shown && shown == zone && displayMode == 1) {
        zoneWidget->updateTables();
        return;
    }
    if (!shown) {
        hideAttributes();
        return;
    }
    if (displayMode != 1) {
        ensureZoneWidget();
        displayMode = 1;
        scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        zoneWidget->show();
        zoneWidget->translateUi();
        programWidget->hide();
    }
    zone = shown;
    m_zoneEverShown = true;
    zoneWidget->setZone(scene, zone);
    zoneWidget->updateTables();
}

// The code is ignored; the program comes from the project. Without one the dock stays as it is.
void AttributeManagement::slot_DispatchScenceSignal(int)
{
    const auto scheme = m_scheme.lock();
    const auto program = scheme ? scheme->getCurrentProgram() : nullptr;
    if (!program) return;
    if (program == scene && displayMode == 0) {
        programWidget->refresh();
        return;
    }
    // The zone panel may not exist yet, since a program can be shown before any zone.
    if (displayMode != 0) {
        displayMode = 0;
        scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        programWidget->show();
        if (zoneWidget) zoneWidget->hide();
    }
    scene = program;
    programWidget->setScence(program);
}

// The element is ignored and the panel rereads its own zone. m_zoneEverShown is set only after
// showZone has made the panel, so the pointer is valid here.
void AttributeManagement::UpdateZoneName(std::shared_ptr<ZvElement>)
{
    if (m_zoneEverShown) zoneWidget->updateZoneName();
}

// Only the widgets are hidden; zone and scene keep their last values, and mode 2 makes the next
// signal show a panel again.
void AttributeManagement::hideAttributes()
{
    if (displayMode == 2) return;
    displayMode = 2;
    programWidget->hide();
    if (zoneWidget) zoneWidget->hide();
}

void AttributeManagement::updateStyle()
{
    applyStyleSheet(scrollArea, styleSheetFor(currentStyleName(), QStringLiteral("QScrollArea")));
    programWidget->updateStyle();
    if (zoneWidget) zoneWidget->updateStyle();
}

void AttributeManagement::translateUi()
{
    if (zoneWidget) zoneWidget->translateUi();
    programWidget->translateUi();
    label_ParameterSettings->setText(lanStr("Parameter Setting"));
}
