/*
 * Dialog that offers the connected monitors, plus one custom entry, as displays to add.
 * loadOutputs fills a table model; clicking a row copies its name and size into the edits; Add
 * checks the size and reports the choice through the AddDisplayFunc signal, leaving the scheme
 * itself untouched. The table texts double as data: the slots split "x,y" and "w*h" back into
 * numbers, so the formats written and read must stay alike.
 */
#include "app/layout/customdisplay.h"

#include "app/common/lanstr.h"
#include "app/common/styletable.h"
#include "app/common/zvcustomtitlebar.h"
#include "app/common/zvmessagebox.h"
#include "app/layout/monitoridentity.h"

#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvdisplay.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Item role beside the visible text. It holds the monitor identity in the name column and the
// bound flag in the binding column.
constexpr int kIdRole = Qt::UserRole + 1;
// A display wider or higher than the layout canvas cannot be placed on it.
constexpr int kLargestSide = 96000;

QString colonText(const char *text)
{
    return lanStr(text) + QStringLiteral(":");
}

} // namespace

// Widgets are created without a parent here; the layouts hand them to the dialog as it is
// assembled. The texts come late, through retranslate, which needs the title bar and the labels to
// exist.
CustomDisplay::CustomDisplay(const std::shared_ptr<ZvScheme> &scheme, QWidget *parent)
    : QDialog(parent), m_scheme(scheme), m_nameLabel(new QLabel), m_nameEdit(new QLineEdit),
      m_outputsLabel(new QLabel), m_table(new QTableView), m_sizeLabel(new QLabel), m_w(new QLineEdit),
      m_h(new QLineEdit), m_add(new QPushButton), m_close(new QPushButton)
{
    setObjectName(QStringLiteral("CustomDisplay"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *titleRow = new QHBoxLayout;
    titleRow->setObjectName(QStringLiteral("horizontalLayouTitle"));
    m_titleBar = ZvCustomTitleBar::addTo(titleRow, this, QString());
    outer->addLayout(titleRow);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 10, 20, 20);
    auto *nameRow = new QHBoxLayout;
    m_nameLabel->setObjectName(QStringLiteral("labelName"));
    m_nameEdit->setObjectName(QStringLiteral("nameEdit"));
    m_nameEdit->setFixedHeight(25);
    nameRow->addWidget(m_nameLabel);
    nameRow->addWidget(m_nameEdit);
    body->addLayout(nameRow);
    m_outputsLabel->setObjectName(QStringLiteral("labelVideoCard"));
    body->addWidget(m_outputsLabel);
    m_table->setObjectName(QStringLiteral("tableView"));
    m_table->setFrameShape(QFrame::StyledPanel);
    m_table->setLineWidth(1);
    m_table->setAutoScrollMargin(16);
    m_table->horizontalHeader()->setHighlightSections(false);
    body->addWidget(m_table, 1);

    auto *sizeRow = new QHBoxLayout;
    m_sizeLabel->setObjectName(QStringLiteral("labelDispalySize"));
    auto *wLabel = new QLabel(QStringLiteral("W"));
    wLabel->setObjectName(QStringLiteral("label_4"));
    auto *hLabel = new QLabel(QStringLiteral("H"));
    hLabel->setObjectName(QStringLiteral("label_5"));
    m_w->setObjectName(QStringLiteral("lineEdit_w"));
    m_h->setObjectName(QStringLiteral("lineEdit_h"));
    for (QLineEdit *edit : {m_w, m_h}) {
        edit->setFixedHeight(25);
        // The validator still lets unfinished input stand, such as an empty edit, so
        // on_pushButtonAdd_clicked checks the range again.
        edit->setValidator(new QIntValidator(1, kLargestSide, edit));
    }
    sizeRow->addWidget(m_sizeLabel);
    sizeRow->addWidget(wLabel);
    sizeRow->addWidget(m_w);
    sizeRow->addWidget(hLabel);
    sizeRow->addWidget(m_h);
    body->addLayout(sizeRow);

    auto *buttons = new QHBoxLayout;
    m_add->setObjectName(QStringLiteral("pushButtonAdd"));
    m_close->setObjectName(QStringLiteral("pushButtonClose"));
    buttons->addStretch();
    for (QPushButton *button : {m_add, m_close}) {
        button->setFixedWidth(100);
        button->setMaximumHeight(25);
        buttons->addWidget(button);
        buttons->addStretch();
    }
    body->addLayout(buttons);
    outer->addLayout(body, 1);

    setFixedSize(700, 600);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    retranslate();

    // Connected by pointer, so the slot names play no part. A call to connectSlotsByName on top of
    // this would connect matching names a second time.
    connect(m_table, &QTableView::clicked, this, &CustomDisplay::on_tableView_clicked);
    connect(m_add, &QPushButton::clicked, this, &CustomDisplay::on_pushButtonAdd_clicked);
    connect(m_close, &QPushButton::clicked, this, &CustomDisplay::on_pushButtonClose_clicked);
}

CustomDisplay::~CustomDisplay() = default;

void CustomDisplay::retranslate()
{
    m_titleBar->setTitle(lanStr("Add display"));
    m_nameLabel->setText(colonText("Name"));
    m_outputsLabel->setText(colonText("Outputs"));
    m_sizeLabel->setText(colonText("Display size"));
    m_add->setText(lanStr("Add"));
    m_close->setText(lanStr("Close"));
}

void CustomDisplay::updateStyle()
{
    setObjectName(QStringLiteral("popWindow"));
    setStyleSheet(themeStyleSheet(QStringLiteral("WindowBorder")) + themeStyleSheet(QStringLiteral("ScreenManagement")));
    m_table->verticalHeader()->hide();
    // Columns as wide as their texts, the last one taking the rest: equal shares cut a
    // long display name while the other columns stood half empty.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setWordWrap(false);
    m_table->setShowGrid(false);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // An edited cell would change the numbers the slots parse from its text, so the table is
    // read-only.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setStyleSheet(themeStyleSheet(QStringLiteral("DisplayTableView")));
    const QString header = QStringLiteral("QHeaderView::section { border: none;}");
    m_table->horizontalHeader()->setStyleSheet(header);
    m_table->verticalHeader()->setStyleSheet(header);
}

// Rebuilds the whole table from the monitors present now. Row 0 is the custom entry and monitors
// follow from row 1 in enumeration order. Every cell gets an item, which lets the slots use item()
// without a null check.
void CustomDisplay::loadOutputs()
{
    m_table->verticalHeader()->setDefaultSectionSize(30);
    const std::list<MonitorInfo> monitors = EnumerateMonitors();
    QStringList bound;
    // The scheme is held weakly and may be gone; the list then stays empty and each monitor shows
    // as not yet bound.
    if (const std::shared_ptr<ZvScheme> scheme = m_scheme.lock())
        for (const auto &display : scheme->getTempDisplays())
            if (display) bound << QString::fromStdWString(display->getDeviceId());

    auto *model = new QStandardItemModel(int(monitors.size()) + 1, 4, this);
    const char *headers[] = {"Name", "Location", "Resolution ratio", "Binding state"};
    for (int c = 0; c < 4; ++c) {
        auto *item = new QStandardItem(lanStr(headers[c]));
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        model->setHorizontalHeaderItem(c, item);
    }
    auto *custom = new QStandardItem(lanStr("Custom"));
    custom->setData(QString(), Qt::UserRole);
    custom->setData(QString(), kIdRole);
    model->setItem(0, NameColumn, custom);
    // The dashes mark the custom row for both slots, which then fall back to default numbers.
    for (int c = LocationColumn; c <= BindingColumn; ++c) model->setItem(0, c, new QStandardItem(QStringLiteral("--")));

    int row = 1;
    for (const MonitorInfo &monitor : monitors) {
        const QString id = monitorIdentity(monitor);
        auto *name = new QStandardItem(lanStr("Display") + QString::number(row) + QStringLiteral("/") +
                                       lanStr(monitor.primary ? "Primary screen" : "Auxiliary screen"));
        name->setData(id, kIdRole);
        model->setItem(row, NameColumn, name);
        // A monitor left of the primary one gives a text such as "-1920,0"; toInt() reads the sign
        // back.
        model->setItem(row, LocationColumn,
                       new QStandardItem(QString::number(monitor.x) + QStringLiteral(",") + QString::number(monitor.y)));
        model->setItem(row, ResolutionColumn, new QStandardItem(QString::number(monitor.width) + QStringLiteral("*") +
                                                                QString::number(monitor.height)));
        // Identity and stored device id are compared as plain text, so monitorIdentity has to give
        // the same form that getDeviceId returns.
        const bool isBound = bound.contains(id);
        auto *binding = new QStandardItem(lanStr(isBound ? "Binding" : "Not yet bound"));
        binding->setData(isBound, kIdRole);
        model->setItem(row, BindingColumn, binding);
        ++row;
    }
    // The view gets the new model before the old one is deleted, so it never refers to a freed
    // model. Switching models also clears the current row, so Add does nothing until a row is
    // chosen again.
    m_table->setModel(model);
    delete m_model;
    m_model = model;
}

// A resolution text of "1280*720" puts 1280 and 720 into the edits; the custom row, whose text
// does not split into two parts, gets 1920 and 1080.
void CustomDisplay::on_tableView_clicked(const QModelIndex &index)
{
    if (!m_model || !index.isValid()) return;
    m_nameEdit->setText(m_model->item(index.row(), NameColumn)->text());
    const QString resolution = m_model->item(index.row(), ResolutionColumn)->text();
    const QStringList parts = resolution.split(QLatin1Char('*'));
    const bool custom = resolution == QStringLiteral("--") || parts.size() != 2;
    for (QLineEdit *edit : {m_w, m_h}) edit->blockSignals(true);
    m_w->setText(custom ? QStringLiteral("1920") : parts.at(0));
    m_h->setText(custom ? QStringLiteral("1080") : parts.at(1));
    for (QLineEdit *edit : {m_w, m_h}) edit->blockSignals(false);
}

void CustomDisplay::on_pushButtonAdd_clicked()
{
    if (!m_model || !m_table->currentIndex().isValid()) return;
    const int row = m_table->currentIndex().row();
    const QString id = m_model->item(row, NameColumn)->data(kIdRole).toString();
    const QString location = m_model->item(row, LocationColumn)->text();
    // Position for the custom row; a monitor's own position replaces it below.
    int x = 1920, y = 1080;
    const QStringList parts = location.split(QLatin1Char(','));
    if (location != QStringLiteral("--") && parts.size() == 2) {
        x = parts.at(0).toInt();
        y = parts.at(1).toInt();
    }
    // toInt() gives 0 for an empty or unreadable text, which the range check then refuses.
    const int w = m_w->text().toInt();
    const int h = m_h->text().toInt();
    // A display without area could neither be picked on the canvases nor be mapped.
    if (w < 1 || h < 1 || w > kLargestSide || h > kLargestSide) {
        // The limit is spelled out in the message, so the text has to change together with
        // kLargestSide. The dialog stays open for another try.
        ZvMessageBox::warningWithButtons(this, lanStr("Warning"),
                                         lanStr("The display size must be between 1 and 96000."), lanStr("OK"));
        return;
    }
    // Emitted before closing, so directly connected slots run while the dialog is still open.
    emit AddDisplayFunc(x, y, w, h, m_model->item(row, NameColumn)->text(), id);
    close();
}

void CustomDisplay::on_pushButtonClose_clicked()
{
    close();
}
