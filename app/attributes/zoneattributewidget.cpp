/*
 * Shows the attribute tables that suit one zone and rearranges them when another zone is set. The
 * tables are kept in a map; setZone publishes the zone to them through the base class, then
 * rebuilds the layout from the header table and the modes the zone supports. It only places
 * tables, so updateTables has to follow to fill them. The data refresh goes to the shown tables,
 * while translation, lock changes and height fitting reach the hidden ones too.
 */
#include "app/attributes/zoneattributewidget.h"

#include "app/attributes/baseattribute.h"
#include "app/attributes/coloradjustwidget.h"
#include "app/attributes/soundchannelmapattribute.h"
#include "app/common/stylename.h"
#include "app/common/styletable.h"
#include "zvrender/scene/zvzone.h"

#include <QVBoxLayout>

ZoneAttributeWidget::ZoneAttributeWidget(QWidget *parent) : QWidget(parent)
{
    resetLayout();
    createTables();
}

ZoneAttributeWidget::~ZoneAttributeWidget()
{
    // The current zone is static in the base class and would outlive this frame, so its share is
    // released here; m_zone goes with the members.
    ZoneAttributeWidgetBase::setCurrentZone(nullptr, nullptr);
}

void ZoneAttributeWidget::resetLayout()
{
    // A widget takes just one layout, so setZone deletes the old one first; that leaves the tables
    // alive, as they belong to this frame. The stretch stays last and keeps the tables at the top.
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addStretch();
}

void ZoneAttributeWidget::setScheme(const std::shared_ptr<ZvScheme> &scheme)
{
    m_scheme = scheme;
    if (const auto it = tables.find(0); it != tables.end()) static_cast<BaseAttribute *>(it->second)->setScheme(scheme);
}

void ZoneAttributeWidget::createTables()
{
    tables[-1] = new ZoneAttributeWidgetBase(this);
    tables[-1]->setObjectName(QStringLiteral("headerTable"));
    auto *base = new BaseAttribute(this);
    base->setScheme(m_scheme.lock());
    tables[0] = base;
    tables[0]->setObjectName(QStringLiteral("BaseAttribute"));
    tables[1] = new SoundChannelMapAttribute(this);
    tables[1]->setObjectName(QStringLiteral("SoundChannelMapAttribute"));
    tables[2] = new ColorAdjustWidget(this);
    tables[2]->setObjectName(QStringLiteral("ColorAdjustWidget"));
    for (auto &[key, table] : tables) {
        table->initUi();
        table->hide();
    }
    connect(tables[-1], &ZoneAttributeWidgetBase::lockAndUnlockWidgetSignal, this, [this] {
        for (auto &[key, table] : tables) table->toggleEnabled();
    });
}

void ZoneAttributeWidget::setZone(const std::shared_ptr<ZvScence> &scene, const std::shared_ptr<ZvZone> &zone)
{
    if (!zone) return;
    m_scene = scene;
    m_zone = zone;
    ZoneAttributeWidgetBase::setCurrentZone(scene, zone);
    hide();
    for (auto &[key, table] : tables) {
        table->hide();
        m_layout->removeWidget(table);
    }
    delete m_layout;
    resetLayout();
    shownTables.clear();
    const auto place = [this](ZoneAttributeWidgetBase *table) {
        // Inserts before the closing stretch: with one item the index is 0, with two it is 1.
        m_layout->insertWidget(m_layout->count() - 1, table);
        table->show();
        shownTables.push_back(table);
    };
    place(tables[-1]);
    for (const auto &[code, enabled] : zone->getSupportedModes()) {
        // These four codes need their flag set; other codes depend on the lookup alone. The sign
        // check below keeps key -1, the header already placed, from being added twice.
        if ((code == 0 || code == 1 || code == 2 || code == 4) && !enabled) continue;
        const auto found = tables.find(code);
        if (found != tables.end() && code >= 0) place(found->second);
    }
    show();
}

void ZoneAttributeWidget::updateTables()
{
    for (ZoneAttributeWidgetBase *table : shownTables) table->updateUi();
}

void ZoneAttributeWidget::translateUi()
{
    for (auto &[key, table] : tables) emit table->translateUi();
}

void ZoneAttributeWidget::updateZoneName()
{
    tables[-1]->updateName();
}

void ZoneAttributeWidget::updateStyle()
{
    const QString theme = currentStyleName();
    setStyleSheet(styleSheetFor(theme, QStringLiteral("zoneAttrWidget")) + styleSheetFor(theme, QStringLiteral("QCheckBox")) +
                  styleSheetFor(theme, QStringLiteral("ScreenManagement")));
}

void ZoneAttributeWidget::fitTables()
{
    // Cleared before fitting, so a resize caused by the fitting can queue another pass.
    m_fitQueued = false;
    for (auto &[key, table] : tables) table->updateHeight();
}

void ZoneAttributeWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Fitting resizes the tables and, through the layout and the scroll area, this frame
    // again: done inside this event, resize events nested, restyling included, and one
    // ended in a crash. Once control is back in the event loop, once for a burst.
    if (m_fitQueued) return;
    m_fitQueued = true;
    QMetaObject::invokeMethod(this, &ZoneAttributeWidget::fitTables, Qt::QueuedConnection);
}
