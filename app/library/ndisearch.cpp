/*
 * Runs the dialog that finds NDI sources and turns a chosen one into a library element.
 * startSearch and the refresh button both lead to refreshSources, which installs a callback in the
 * shared finder and starts the search; the callback passes the list to fillSources, which makes
 * one tile per source. Confirming reads the current tile, creates and names the element, probes
 * the picture size and lets GeneratedElementPlacer insert it. The panel, tree and folder flag
 * therefore have to be set before the user confirms.
 */
#include "app/library/ndisearch.h"

#include "app/common/lanstr.h"
#include "app/common/styletable.h"
#include "app/common/zvcustomtitlebar.h"
#include "app/common/zvmessagebox.h"
#include "app/library/dialogbuttonstyle.h"
#include "app/library/generatedelementplacer.h"
#include "app/library/ndiitem.h"
#include "zvrender/element/elementfactory.h"
#include "zvrender/elements/zvndielement.h"
#include "zvrender/foundation/zvelementtype.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace {
// The longest wait for a first picture; the confirm click runs the probe directly, so the dialog
// does not respond meanwhile.
constexpr int kSizeProbeMs = 2000;
} // namespace

NDISearch::NDISearch(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NDISearch"));
    resize(698, 515);
    setWindowTitle(QStringLiteral("Form"));
    ui.gridLayout_2 = new QGridLayout(this);
    ui.gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    ui.gridLayout_2->setContentsMargins(0, 0, 0, 0);
    ui.verticalLayout_2 = new QVBoxLayout;
    ui.verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    ui.verticalLayout_2->setSpacing(0);
    ui.horizontalLayout_title = new QHBoxLayout;
    ui.horizontalLayout_title->setObjectName(QStringLiteral("horizontalLayout_title"));
    ui.widget = new QWidget(this);
    ui.widget->setObjectName(QStringLiteral("widget"));
    ui.gridLayout = new QGridLayout(ui.widget);
    ui.gridLayout->setObjectName(QStringLiteral("gridLayout"));
    ui.verticalLayout = new QVBoxLayout;
    ui.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui.verticalLayout->setContentsMargins(11, 11, 11, 11);
    ui.formLayout = new QFormLayout;
    ui.formLayout->setObjectName(QStringLiteral("formLayout"));
    ui.formLayout->setVerticalSpacing(6);
    ui.formLayout->setContentsMargins(0, ui.formLayout->contentsMargins().top(), 0,
                                      ui.formLayout->contentsMargins().bottom());
    ui.label = new QLabel(QStringLiteral("Material Name"), ui.widget);
    ui.label->setObjectName(QStringLiteral("label"));
    ui.materialNameEdit = new QLineEdit(ui.widget);
    ui.materialNameEdit->setObjectName(QStringLiteral("materialNameEdit"));
    ui.materialNameEdit->setFixedHeight(32);
    ui.formLayout->addRow(ui.label, ui.materialNameEdit);
    ui.NDIListWidget = new QListWidget(ui.widget);
    ui.NDIListWidget->setObjectName(QStringLiteral("NDIListWidget"));
    ui.NDIListWidget->setMinimumHeight(200);
    ui.NDIListWidget->setFocusPolicy(Qt::StrongFocus);
    ui.NDIListWidget->setViewMode(QListView::IconMode);
    ui.NDIListWidget->setFlow(QListView::LeftToRight);
    ui.NDIListWidget->setWrapping(true);
    ui.NDIListWidget->setResizeMode(QListView::Adjust);
    ui.NDIListWidget->setSpacing(6);
    ui.NDIListWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui.NDIListWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui.horizontalLayout_3 = new QHBoxLayout;
    ui.horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    ui.flashButton = new QPushButton(QStringLiteral("Flash"), ui.widget);
    ui.flashButton->setObjectName(QStringLiteral("flashButton"));
    ui.confirmButton = new QPushButton(QStringLiteral("Confirm"), ui.widget);
    ui.confirmButton->setObjectName(QStringLiteral("confirmButton"));
    ui.cancelButton = new QPushButton(QStringLiteral("Cancel"), ui.widget);
    ui.cancelButton->setObjectName(QStringLiteral("cancelButton"));
    ui.horizontalLayout_3->addStretch();
    for (QPushButton *button : {ui.flashButton, ui.confirmButton, ui.cancelButton}) {
        button->setFixedWidth(80);
        ui.horizontalLayout_3->addWidget(button);
    }
    ui.horizontalLayout_3->addStretch();
    ui.verticalLayout->addLayout(ui.formLayout);
    ui.verticalLayout->addWidget(ui.NDIListWidget);
    ui.verticalLayout->addLayout(ui.horizontalLayout_3);
    ui.gridLayout->addLayout(ui.verticalLayout, 0, 0);
    ui.verticalLayout_2->addLayout(ui.horizontalLayout_title);
    ui.verticalLayout_2->addWidget(ui.widget);
    ui.gridLayout_2->addLayout(ui.verticalLayout_2, 0, 0);
    // Connects slots by the pattern on_objectName_signal, so it has to run after the children are
    // named and parented. Renaming flashButton, for example, without its slot would leave the
    // button without effect.
    QMetaObject::connectSlotsByName(this);

    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    m_titleBar = ZvCustomTitleBar::addTo(ui.horizontalLayout_title, this, lanStr("NDI Search"));
    ui.label->setText(lanStr("Material Name"));
    ui.flashButton->setText(lanStr("Refresh"));
    ui.confirmButton->setText(lanStr("Confirm"));
    ui.cancelButton->setText(lanStr("Cancel"));
    setWindowModality(Qt::ApplicationModal);
    // Each opening makes a new dialog: a closed one is not kept.
    setAttribute(Qt::WA_DeleteOnClose);
}

NDISearch::~NDISearch() = default;

void NDISearch::warn(const QString &text)
{
    ZvMessageBox::warning(this, lanStr("Warning"), text, QMessageBox::Ok);
}

NdiFinder *NDISearch::finderOrWarn()
{
    // Caught here because the callers are reached from Qt slots, which must not let an exception
    // out into the event loop.
    try {
        return ndiFinderInstance();
    } catch (const std::exception &) {
        warn(lanStr("NDI is not available on this computer."));
        return nullptr;
    }
}

void NDISearch::startSearch()
{
    // Icon mode, set in the constructor, turns item dragging on; the tiles are meant for selection
    // only, so it is switched off again.
    ui.NDIListWidget->setDragEnabled(false);
    ui.NDIListWidget->setDragDropMode(QAbstractItemView::NoDragDrop);
    ui.NDIListWidget->setAcceptDrops(false);
    refreshSources();
}

void NDISearch::refreshSources()
{
    NdiFinder *finder = finderOrWarn();
    if (!finder) {
        // Tiles of an earlier search would otherwise stay selectable with no finder behind them.
        ui.NDIListWidget->clear();
        return;
    }
    // The finder outlives dialogs: its callback must not reach one that has gone.
    QPointer<NDISearch> self(this);
    // The new callback replaces the one of an earlier search or dialog. Going through qApp brings
    // the work to the GUI thread: a call from another thread is queued, one already on the GUI
    // thread runs at once. The guarded pointer is tested there, just before use.
    finder->setSourcesCallback([self](std::vector<NdiSource> sources) {
        QMetaObject::invokeMethod(
            qApp, [self, sources = std::move(sources)]() mutable {
                if (self) self->fillSources(std::move(sources));
            });
    });
    // The refresh may wait up to 2000 ms, so it starts from the event loop after this call has
    // returned. With the dialog as context, the timer is dropped if the dialog is destroyed first.
    // On a false result no callback comes and the present tiles stay.
    QTimer::singleShot(0, this, [finder] { finder->refreshSources(); });
}

void NDISearch::fillSources(std::vector<NdiSource> sources)
{
    // Also deletes the old tiles, so a tile pointer must not be kept across a refill.
    ui.NDIListWidget->clear();
    int shown = 0;
    for (NdiSource &source : sources) {
        if (source.name.empty()) continue;
        // Sources without a name are skipped before counting: with 3 of them among 503 sources,
        // the other 500 are all shown.
        if (++shown > kMaxSources) break;
        auto *tile = new ndiitem;
        tile->setSource(std::move(source));
        // Constructing the item with the list as parent already appends it; the list then takes
        // over the tile in setItemWidget.
        auto *item = new QListWidgetItem(ui.NDIListWidget);
        item->setSizeHint(QSize(190, 230));
        ui.NDIListWidget->setItemWidget(item, tile);
    }
}

void NDISearch::applyTheme()
{
    ui.NDIListWidget->setStyleSheet(themeStyleSheet(QStringLiteral("listWidget_VedioCaptureWidget")));
    applyDialogButtonTheme(ui.widget, {ui.flashButton, ui.confirmButton, ui.cancelButton});
    // The texts are looked up again so that they follow the current language.
    ui.flashButton->setText(lanStr("Refresh"));
    ui.cancelButton->setText(lanStr("Cancel"));
    ui.confirmButton->setText(lanStr("Confirm"));
}

void NDISearch::on_flashButton_clicked()
{
    refreshSources();
}

void NDISearch::on_cancelButton_clicked()
{
    close();
}

void NDISearch::on_NDIListWidget_itemClicked(QListWidgetItem *item)
{
    // Replaces whatever name was typed before, so a custom name has to be entered after choosing
    // the tile.
    if (auto *tile = qobject_cast<ndiitem *>(ui.NDIListWidget->itemWidget(item)))
        ui.materialNameEdit->setText(QString::fromStdString(tile->sourceName()));
}

void NDISearch::on_confirmButton_clicked()
{
    QListWidgetItem *current = ui.NDIListWidget->currentItem();
    // There is no current item in an empty list or before the first selection; both end in the
    // same message.
    auto *tile = current ? qobject_cast<ndiitem *>(ui.NDIListWidget->itemWidget(current)) : nullptr;
    if (!tile) {
        warn(lanStr("Please select one ndi item."));
        return;
    }
    // The flag dates from the last fill, so a source removed from the library since then needs a
    // refresh before it can be chosen.
    if (tile->isUsed()) {
        warn(lanStr("Please select the unused ndi option."));
        return;
    }
    NdiFinder *finder = finderOrWarn();
    if (!finder) return;
    // Each attempt makes a fresh element, and element() returns it even when the steps below do
    // not place it.
    m_element = createElementByType(ZV_ELEMENT_NDI);
    auto ndi = std::dynamic_pointer_cast<ZvNDIElement>(m_element);
    if (!ndi) return;
    ndi->setName(ui.materialNameEdit->text().toStdWString());
    ndi->setSource(tile->sourceName(), tile->sourceUrl());
    int width = 0;
    int height = 0;
    finder->probeSourceSize(tile->sourceUrl(), kSizeProbeMs, width, height);
    // A source that sent no picture in time gives 0 x 0 and is still added; negative sizes are
    // raised to 0.
    ndi->setSize(std::max(0, width), std::max(0, height));
    GeneratedElementPlacer placer(m_panel, m_tree, m_intoFolder);
    // With nowhere to insert the element the dialog stays open.
    if (!placer.hasTarget()) return;
    placer.place(m_element);
    close();
}
