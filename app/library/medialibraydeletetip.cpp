/*
 * Builds a frameless dialog that lists where elements are still used and lets the user jump to a
 * use. The constructor lays out the title bar, the warning text, a one-column table and a close
 * button. showUsages asks the current scheme for the uses of each element and packs a location and
 * a kind into each row's user data. A click on a row unpacks that data and emits the panel's
 * get_location signal, so the dialog itself does no navigation.
 */
#include "app/library/medialibraydeletetip.h"

#include "app/common/lanstr.h"
#include "app/common/zvcustomtitlebar.h"
#include "app/library/medialibrarywidget.h"
#include "zvrender/project/zvscheme.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The row has no parent here; it gets one when the caller passes it to addLayout, which then owns
// it.
QHBoxLayout *paddedRow(const char *name)
{
    auto *row = new QHBoxLayout;
    row->setObjectName(QString::fromLatin1(name));
    row->setContentsMargins(20, 6, 20, 6);
    return row;
}

// Expands horizontally, so one on each side of a row's widgets keeps them centred.
QSpacerItem *spacer() { return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); }

} // namespace

MedialibrayDeleteTip::MedialibrayDeleteTip(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("MedialibrayDeleteTip"));
    resize(465, 289);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 6);

    auto *titleRow = new QHBoxLayout;
    titleRow->setObjectName(QStringLiteral("horizontalLayout"));
    titleRow->setContentsMargins(0, titleRow->contentsMargins().top(), 0, titleRow->contentsMargins().bottom());
    m_titleBar = new ZvCustomTitleBar(this);
    m_titleBar->setTargetWindow(this);
    m_titleBar->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(m_titleBar);
    layout->addLayout(titleRow);

    QHBoxLayout *messageRow = paddedRow("horizontalLayout_2");
    messageRow->addItem(spacer());
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("label"));
    icon->setPixmap(QPixmap(QStringLiteral(":/resource/zvicon/warning.png")));
    messageRow->addWidget(icon);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("label_2"));
    messageRow->addWidget(m_message);
    messageRow->addItem(spacer());
    layout->addLayout(messageRow);

    QHBoxLayout *tableRow = paddedRow("horizontalLayout_3");
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("tableView"));
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { border: none; }"));
    m_table->verticalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { border: none; }"));
    tableRow->addWidget(m_table);
    layout->addLayout(tableRow);

    QHBoxLayout *buttonRow = paddedRow("horizontalLayout_4");
    buttonRow->addItem(spacer());
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("pushButton"));
    m_close->setMaximumHeight(32);
    buttonRow->addWidget(m_close);
    buttonRow->addItem(spacer());
    layout->addLayout(buttonRow);

    // Binds on_tableView_clicked and on_pushButton_clicked through the object names set above. It
    // must run after those children exist and are named; renaming one silences its slot.
    QMetaObject::connectSlotsByName(this);
    m_titleBar->setTitle(lanStr("Delete material"));
    m_message->setText(
        lanStr("The deletion of the material failed due to existing references (click to locate the object)."));
    m_close->setText(lanStr("Close"));
    applyPopWindowStyle(this);
}

MedialibrayDeleteTip::~MedialibrayDeleteTip() = default;

// Replaces the whole list on each call. If the scheme has expired, the table shows just its
// header.
void MedialibrayDeleteTip::showUsages(const std::vector<std::shared_ptr<ZvElement>> &elements)
{
    std::vector<ElementUsage> records;
    if (const std::shared_ptr<ZvScheme> scheme = m_scheme.lock()) {
        const std::wstring realTime = lanStr("Real-time canvas").toStdWString();
        const std::wstring preCompilation = lanStr("Pre-compilation canvas").toStdWString();
        for (const std::shared_ptr<ZvElement> &element : elements) {
            // One element can add several rows, one for each use found, in the order of the
            // elements passed in.
            const std::vector<ElementUsage> uses = scheme->findElementUsage(element, realTime, preCompilation);
            records.insert(records.end(), uses.begin(), uses.end());
        }
    }
    m_rowCount = int(records.size());
    // The view does not own its model, so the old one is kept until the table has switched to the
    // new one and is then deleted here.
    QStandardItemModel *previous = m_model;
    m_model = new QStandardItemModel(m_rowCount, 1, this);
    m_model->setHorizontalHeaderItem(0, new QStandardItem(lanStr("Name")));
    for (int row = 0; row < m_rowCount; ++row) {
        const ElementUsage &use = records[size_t(row)];
        auto *item = new QStandardItem(QString::fromStdWString(use.text));
        item->setEditable(false);
        // A use without a zone falls back to the scene's guid. With zone "z1" and kind 2 the row
        // stores "z1,2", the form the click handler splits.
        const std::wstring &location = use.zoneGuid.empty() ? use.scenceGuid : use.zoneGuid;
        item->setData(QString::fromStdWString(location) + QLatin1Char(',') + QString::number(use.kind), Qt::UserRole);
        m_model->setItem(row, 0, item);
    }
    m_table->setModel(m_model);
    delete previous;
    m_table->clearSelection();
    m_table->viewport()->update();
}

void MedialibrayDeleteTip::on_tableView_clicked(const QModelIndex &index)
{
    if (!index.isValid()) return;
    m_table->clearSelection();
    // The table emits nothing while directly connected receivers of get_location run; signals come
    // back on before the clicked row is made current.
    m_table->blockSignals(true);
    const QStringList parts = index.data(Qt::UserRole).toString().split(QLatin1Char(','));
    // Exactly two parts are required, so a location that held a comma itself would be ignored.
    if (m_panel && parts.size() == 2) emit m_panel->get_location(parts.at(0), parts.at(1).toInt());
    m_table->blockSignals(false);
    m_table->setCurrentIndex(index);
    m_table->viewport()->update();
}

void MedialibrayDeleteTip::on_pushButton_clicked() { close(); }
