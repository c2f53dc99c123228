/*
 * Shows where an element is used and turns a click on a row into a jump request to the panel.
 * setElement asks the project for the places and builds a new one-column model whose rows carry
 * the place's id and kind. locate reads them back and asks the project again before it sends
 * anything, since the list is a snapshot. The project is held weakly, so this window does not keep
 * it alive; the element is held with shared ownership. Panel and project have to be set before
 * rows can lead anywhere.
 */
#include "app/library/customwidget.h"

#include "app/common/lanstr.h"
#include "app/common/zvcustomtitlebar.h"
#include "app/library/librarypanelhost.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/project/zvscheme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Serves both the listing and the later check in locate, so the two compare results of the same
// query. A missing project or element gives an empty list, which shows as zero rows and makes a
// check fail.
std::vector<ElementUsage> usageOf(const std::shared_ptr<ZvScheme> &scheme, const std::shared_ptr<ZvElement> &element)
{
    if (!scheme || !element) return {};
    return scheme->findElementUsage(element, lanStr("Real-time canvas").toStdWString(),
                                    lanStr("Pre-compilation canvas").toStdWString());
}

// The id a row jumps to: the zone, or the program for a program row.
QString placeId(const ElementUsage &usage)
{
    // With zone "z1" in program "p7" the result is "z1"; with an empty zone it is "p7".
    return QString::fromStdWString(usage.zoneGuid.empty() ? usage.scenceGuid : usage.zoneGuid);
}

} // namespace

CustomWidget::CustomWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CustomWidget"));
    resize(400, 300);
    setWindowTitle(QStringLiteral("Form"));
    ui.gridLayout = new QGridLayout(this);
    ui.gridLayout->setObjectName(QStringLiteral("gridLayout"));
    ui.gridLayout->setSpacing(6);
    ui.gridLayout->setContentsMargins(0, 0, 0, 0);
    ui.verticalLayout_2 = new QVBoxLayout;
    ui.verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    ui.horizontalLayout = new QHBoxLayout;
    ui.horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    ui.horizontalLayout->setContentsMargins(0, 0, 0, 0);
    ui.verticalLayout = new QVBoxLayout;
    ui.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui.verticalLayout->setContentsMargins(15, 15, 15, 15);
    ui.horizontalLayout_2 = new QHBoxLayout;
    ui.horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    ui.label_2 = new QLabel(this);
    ui.label_2->setObjectName(QStringLiteral("label_2"));
    ui.label_3 = new QLabel(this);
    ui.label_3->setObjectName(QStringLiteral("label_3"));
    ui.pushButton_2 = new QPushButton(this);
    ui.pushButton_2->setObjectName(QStringLiteral("pushButton_2"));
    ui.pushButton_2->setIcon(QIcon(QStringLiteral(":/resource/zvicon/rotate.png")));
    ui.pushButton_2->setIconSize(QSize(24, 24));
    ui.horizontalLayout_2->addWidget(ui.label_2);
    ui.horizontalLayout_2->addWidget(ui.label_3);
    ui.horizontalLayout_2->addWidget(ui.pushButton_2);
    ui.tableView = new QTableView(this);
    ui.tableView->setObjectName(QStringLiteral("tableView"));
    ui.tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui.verticalLayout->addLayout(ui.horizontalLayout_2);
    ui.verticalLayout->addWidget(ui.tableView);
    ui.verticalLayout_2->addLayout(ui.horizontalLayout);
    ui.verticalLayout_2->addLayout(ui.verticalLayout);
    ui.gridLayout->addLayout(ui.verticalLayout_2, 0, 0);
    // Links the table's and the button's signals to the slots by object name, so the children must
    // be created and named before this call.
    QMetaObject::connectSlotsByName(this);

    // Qt::Dialog makes this a window of its own even when it has a parent.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    ui.tableView->verticalHeader()->hide();
    ui.tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_titleBar = new ZvCustomTitleBar(this);
    m_titleBar->setTitle(lanStr("Citation query"));
    m_titleBar->setTargetWindow(this);
    ui.horizontalLayout->addWidget(m_titleBar);
    ui.label_2->setText(lanStr("Usage record") + "(" + lanStr("Click on the positioning point record") + "):");
    ui.tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    ui.tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui.pushButton_2->setStyleSheet(QStringLiteral("border:none"));
    const QString headerRule = QStringLiteral("QHeaderView::section { border: none; }");
    ui.tableView->horizontalHeader()->setStyleSheet(headerRule);
    ui.tableView->verticalHeader()->setStyleSheet(headerRule);
}

CustomWidget::~CustomWidget() = default;

// Takes the pointer by value, so the refresh paths can pass m_element itself and the move below
// does not empty its own source. Call setScheme first, or the list comes out empty.
void CustomWidget::setElement(std::shared_ptr<ZvElement> element)
{
    if (!element) return;
    m_element = std::move(element);
    // The name is itself run through the translation lookup. The UTF-8 buffer lives until the end
    // of this statement, so its constData pointer must not be kept for later.
    const QString title = lanStr("Citation query") + "-" + lanStr(QString::fromStdWString(m_element->getName()).toUtf8().constData());
    setWindowTitle(title);
    m_titleBar->setTitle(title);

    // lock() gives null once the project is gone, and the count then becomes 0.
    const std::vector<ElementUsage> usage = usageOf(m_scheme.lock(), m_element);
    m_usageCount = int(usage.size());
    ui.label_3->setText(lanStr("Total") + " " + QString::number(m_usageCount) + " " + lanStr("terms"));

    auto *model = new QStandardItemModel(m_usageCount, 1, this);
    model->setHorizontalHeaderItem(0, new QStandardItem(lanStr("Name")));
    for (int i = 0; i < m_usageCount; ++i) {
        auto *item = new QStandardItem(QString::fromStdWString(usage[size_t(i)].text));
        // Id and kind travel in one string, for example "z1,2", which locate takes apart again.
        // Change the format in both places together.
        item->setData(placeId(usage[size_t(i)]) + "," + QString::number(usage[size_t(i)].kind), Qt::UserRole);
        model->setItem(i, 0, item);
    }
    // setElement can run from inside a click on the table, while an index of the previous model is
    // still in use up the call chain. That is why the old model is dropped with deleteLater and
    // not at once.
    ui.tableView->setModel(model);
    // The view let go of the previous model; it is ours to drop.
    if (m_usageModel) m_usageModel->deleteLater();
    m_usageModel = model;
    ui.tableView->clearSelection();
}

bool CustomWidget::locate(const QModelIndex &index)
{
    if (!index.isValid() || !m_panel) return false;
    const QString data = index.data(Qt::UserRole).toString();
    // Splits at the last comma, as the kind is a plain number: "z1,2" gives id "z1" and kind 2,
    // and a comma inside the id would do no harm.
    const int comma = data.lastIndexOf(',');
    if (comma < 0) return false;
    const QString id = data.left(comma);
    bool isNumber = false;
    // The flag tells a real kind 0 from text that is no number, for which toInt also returns 0.
    const int kind = data.mid(comma + 1).toInt(&isNumber);
    if (!isNumber) return false;
    // The project may have changed since the list was made: a zone or program that has
    // gone would send the jump nowhere.
    bool stillThere = false;
    // Kind and id must both match. The shown text is not compared, so a place whose text alone has
    // changed still counts as there.
    for (const ElementUsage &usage : usageOf(m_scheme.lock(), m_element))
        if (usage.kind == kind && placeId(usage) == id) stillThere = true;
    if (!stillThere) {
        // Rebuilds the model, which leaves the caller's index pointing into the old one. Returning
        // false tells the caller not to use that index any more.
        setElement(m_element);
        return false;
    }
    m_panel->requestLocation(id, kind);
    return true;
}

void CustomWidget::on_tableView_clicked(const QModelIndex &index)
{
    // Clearing first means that a row whose jump fails does not stay highlighted.
    ui.tableView->clearSelection();
    if (!locate(index)) return;
    // Reached only when locate sent the jump, and in that case it has not replaced the model, so
    // index is still valid.
    ui.tableView->setCurrentIndex(index);
    ui.tableView->update();
}

void CustomWidget::on_tableView_doubleClicked(const QModelIndex &index)
{
    // Qt already reports the first half of a double click as clicked, so this repeats the request
    // for the same row. The highlight is left to that first click.
    locate(index);
}

void CustomWidget::on_pushButton_2_clicked()
{
    // Asks the project again for the same element; before the first setElement it does nothing.
    setElement(m_element);
}
