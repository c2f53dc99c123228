/*
 * Builds the tile for one NDI source and fills it with that source's data. The constructor only
 * lays out labels with placeholder texts; setSource then stores the name and URL, shows them and
 * compares them with the elements in ZvElementManager. The outcome is kept in a flag that
 * NDISearch reads before it adds a source. It is worked out once per setSource call, so a later
 * change of the library does not reach a tile already shown.
 */
#include "app/library/ndiitem.h"

#include "app/common/lanstr.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/elements/zvndielement.h"
#include "zvrender/foundation/zvelementtype.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Adds one left-aligned text row: a fixed gap of 5, the label, then a spacer that takes the
// remaining width. The parent widget owns the label, so the returned pointer is valid as long as
// the tile keeps it.
QLabel *statusRow(QWidget *parent, QVBoxLayout *layout, const char *name)
{
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("TextLabel"), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFixedHeight(24);
    row->addItem(new QSpacerItem(5, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    row->addWidget(label);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(row);
    return label;
}

// Name and URL must both be equal: the same URL under a different name counts as unused.
bool libraryShowsSource(const std::string &name, const std::string &url)
{
    // Only the top level is searched: a source shown by an element inside a folder still
    // counts as unused.
    for (const std::shared_ptr<ZvElement> &element : ZvElementManager::GetInstance().m_Collections) {
        // The list may hold null entries, and the type test spares other elements the cast.
        if (!element || element->getType() != ZV_ELEMENT_NDI) continue;
        const auto ndi = std::dynamic_pointer_cast<ZvNDIElement>(element);
        if (ndi && ndi->sourceUrl() == url && ndi->sourceName() == name) return true;
    }
    return false;
}

} // namespace

ndiitem::ndiitem(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ndiitem"));
    resize(400, 300);
    setWindowTitle(QStringLiteral("Form"));
    ui.gridLayout = new QGridLayout(this);
    ui.gridLayout->setObjectName(QStringLiteral("gridLayout"));
    // Only the side margins become 0; top and bottom keep the style's values.
    ui.gridLayout->setContentsMargins(0, ui.gridLayout->contentsMargins().top(), 0,
                                      ui.gridLayout->contentsMargins().bottom());
    ui.verticalLayout_2 = new QVBoxLayout;
    ui.verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    ui.verticalLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    ui.label = new QLabel(QStringLiteral("NDI"), this);
    ui.label->setObjectName(QStringLiteral("label"));
    ui.verticalLayout_2->addWidget(ui.label);
    ui.verticalLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    ui.line = new QFrame(this);
    ui.line->setObjectName(QStringLiteral("line"));
    ui.line->setFrameShape(QFrame::HLine);
    ui.line->setFrameShadow(QFrame::Sunken);
    ui.verticalLayout_2->addWidget(ui.line);
    ui.verticalLayout = new QVBoxLayout;
    ui.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui.verticalLayout->setSpacing(11);
    ui.label_materialname = statusRow(this, ui.verticalLayout, "label_materialname");
    ui.label_ip = statusRow(this, ui.verticalLayout, "label_ip");
    ui.label_status = statusRow(this, ui.verticalLayout, "label_status");
    ui.verticalLayout_2->addLayout(ui.verticalLayout);
    ui.gridLayout->addLayout(ui.verticalLayout_2, 0, 0);
}

ndiitem::~ndiitem() = default;

void ndiitem::setSource(NdiSource source)
{
    QFont font = ui.label->font();
    font.setPointSize(24);
    ui.label->setFont(font);
    ui.label->setAlignment(Qt::AlignCenter);
    // The strings are moved out of the parameter, so everything below has to read the members.
    m_sourceName = std::move(source.name);
    m_sourceUrl = std::move(source.url);
    const QString name = QString::fromStdString(m_sourceName);
    // Shortened once, for the label's width at this moment plus 50: a label 100 wide leaves 150
    // pixels for the name. A later resize does not shorten it again, and the tooltip keeps the
    // full name.
    ui.label_materialname->setText(
        ui.label_materialname->fontMetrics().elidedText(name, Qt::ElideRight, ui.label_materialname->width() + 50));
    ui.label_materialname->setToolTip(name);
    ui.label_ip->setText(QString::fromStdString(m_sourceUrl));
    used = libraryShowsSource(m_sourceName, m_sourceUrl);
    if (used) {
        ui.label_status->setText(lanStr("Used"));
        ui.label_status->setStyleSheet(QStringLiteral("color: rgb(82, 160, 254);"));
    } else {
        ui.label_status->setText(lanStr("Unused"));
        ui.label_status->setStyleSheet(QStringLiteral("color: rgb(128, 128, 128);"));
    }
}
