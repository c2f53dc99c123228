/*
 * Builds a frameless modal dialog with two input pages and turns the values of the page in view
 * into screens of the project's current display. The radio buttons just switch the page; OK reads
 * the page index, not the buttons, to choose between the grid split and the split by size. Values
 * pass through splitrules first, and a refusal leaves the dialog open for correction. The screens
 * that the project returns go out in one AddScreens signal, after which the dialog closes and
 * deletes itself.
 */
#include "app/layout/customsplitscreen.h"

#include "app/canvas/splitrules.h"
#include "app/common/lanstr.h"
#include "app/common/styletable.h"
#include "app/common/zvcustomtitlebar.h"

#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvdisplay.h"
#include "zvrender/scene/zvscreenstencil.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Setting the range also moves the starting value from 0 to 1, so a field left alone counts as 1
// and zero rows, columns, sizes or quantities can't be entered.
QSpinBox *spinBox(const char *name, int maximum)
{
    auto *box = new QSpinBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(1, maximum);
    return box;
}

// Plain text keeps a translation that contains markup characters from being read as rich text.
// Word wrap lets the long tip fit the fixed dialog width.
QLabel *tipLabel(const char *name)
{
    auto *label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// The fields are made without a parent; adding them to the layouts below hands them to the dialog,
// which then deletes them. The title bar and the label array must exist before retranslate() runs,
// as it writes to them unchecked.
CustomSplitScreen::CustomSplitScreen(const std::shared_ptr<ZvScheme> &scheme, QWidget *parent)
    : QDialog(parent), m_scheme(scheme), m_wayLabel(new QLabel), m_equal(new QRadioButton),
      m_specify(new QRadioButton), m_pages(new QStackedWidget), m_width(spinBox("spinBox_W", 96000)),
      m_height(spinBox("spinBox_H", 46000)), m_count(spinBox("spinBox_Count", 64)),
      m_rows(spinBox("spinBox_Row", 1024)), m_columns(spinBox("spinBox_Column", 1024)),
      m_tips{tipLabel("label_tip"), tipLabel("label_Tip")}, m_ok(new QPushButton), m_cancel(new QPushButton)
{
    setObjectName(QStringLiteral("CustomSplitScreen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *titleRow = new QHBoxLayout;
    m_titleBar = ZvCustomTitleBar::addTo(titleRow, this, QString());
    outer->addLayout(titleRow);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 10, 20, 20);
    auto *wayRow = new QHBoxLayout;
    m_wayLabel->setObjectName(QStringLiteral("label"));
    m_equal->setObjectName(QStringLiteral("radioButton"));
    m_specify->setObjectName(QStringLiteral("radioButton_2"));
    // This doesn't emit clicked, so the handler that would show the matching page isn't run; the
    // page is chosen by hand further down.
    m_equal->setChecked(true);
    for (QRadioButton *radio : {m_equal, m_specify}) radio->setFixedHeight(25);
    wayRow->addWidget(m_wayLabel);
    wayRow->addWidget(m_equal);
    wayRow->addWidget(m_specify);
    body->addLayout(wayRow);

    // The first three labels belong to the size page and the last two to the grid page.
    // retranslate() relies on the same order.
    const char *labelNames[5] = {"label_2", "label_3", "label_4", "label_5", "label_6"};
    for (int i = 0; i < 5; ++i) {
        m_labels[i] = new QLabel;
        m_labels[i]->setObjectName(QString::fromLatin1(labelNames[i]));
    }
    auto *sizePage = new QWidget;
    sizePage->setObjectName(QStringLiteral("pageEqual"));
    auto *sizeForm = new QFormLayout(sizePage);
    sizeForm->addRow(m_labels[0], m_width);
    sizeForm->addRow(m_labels[1], m_height);
    sizeForm->addRow(m_labels[2], m_count);
    sizeForm->addRow(m_tips[0]);
    auto *gridPage = new QWidget;
    gridPage->setObjectName(QStringLiteral("pageSpecify"));
    auto *gridForm = new QFormLayout(gridPage);
    gridForm->addRow(m_labels[3], m_rows);
    gridForm->addRow(m_labels[4], m_columns);
    auto *empty = new QLabel;
    empty->setObjectName(QStringLiteral("label_7"));
    gridForm->addRow(empty);
    gridForm->addRow(m_tips[1]);
    m_pages->setObjectName(QStringLiteral("stackedWidget"));
    m_pages->addWidget(sizePage);
    m_pages->addWidget(gridPage);
    // The size page was added first and would be in front. The grid page has to be chosen to agree
    // with the radio button checked above.
    m_pages->setCurrentIndex(GridPage);
    body->addWidget(m_pages, 1);

    auto *buttons = new QHBoxLayout;
    m_ok->setObjectName(QStringLiteral("pushButton_ok"));
    m_cancel->setObjectName(QStringLiteral("pushButton_cancel"));
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addSpacing(40);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    for (QPushButton *button : {m_ok, m_cancel}) button->setMinimumWidth(100);
    body->addLayout(buttons);
    outer->addLayout(body, 1);

    setFixedSize(400, 320);
    // Without the system frame there is no native title bar, which is why the dialog brings its
    // own.
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowModality(Qt::ApplicationModal);
    // Nothing else owns it: it goes when it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    retranslate();
    // Replaces the name given at the top before the style sheets are applied, so rules that select
    // by object name see this one.
    setObjectName(QStringLiteral("popWindow"));
    setStyleSheet(themeStyleSheet(QStringLiteral("WindowBorder")) + themeStyleSheet(QStringLiteral("ScreenManagement")));

    connect(m_equal, &QRadioButton::clicked, this, &CustomSplitScreen::on_radioButton_clicked);
    connect(m_specify, &QRadioButton::clicked, this, &CustomSplitScreen::on_radioButton_2_clicked);
    connect(m_ok, &QPushButton::clicked, this, &CustomSplitScreen::on_pushButton_ok_clicked);
    connect(m_cancel, &QPushButton::clicked, this, &CustomSplitScreen::on_pushButton_cancel_clicked);
}

CustomSplitScreen::~CustomSplitScreen() = default;

// Can be called again at any time to change the language: it sets texts and leaves the entered
// numbers and the page alone.
void CustomSplitScreen::retranslate()
{
    m_titleBar->setTitle(lanStr("Custom split screen"));
    m_wayLabel->setText(lanStr("Way") + QStringLiteral(":"));
    m_equal->setText(lanStr("Equal division"));
    m_specify->setText(lanStr("Specify the size"));
    const char *texts[5] = {"W", "H", "Quantity", "Row", "Column"};
    for (int i = 0; i < 5; ++i) m_labels[i]->setText(lanStr(texts[i]) + QStringLiteral(":"));
    // The sentence is stored as two translation keys and joined after the lookup; both tip labels,
    // one on each page, show the same result.
    const QString tip = lanStr("Too many screens will affect performance,") +
                        lanStr("so it is recommended to close the output preview window and turn off canvas rendering.");
    for (QLabel *label : m_tips) label->setText(tip);
    m_ok->setText(lanStr("OK"));
    m_cancel->setText(lanStr("Cancel"));
}

// Equal division means a grid, so the first radio button leads to the second page and the other
// one to the first.
void CustomSplitScreen::on_radioButton_clicked()
{
    m_pages->setCurrentIndex(GridPage);
}

void CustomSplitScreen::on_radioButton_2_clicked()
{
    m_pages->setCurrentIndex(SizePage);
}

// Reads the current display at the moment of the click, not when the dialog was opened. If the
// project is gone or its current area is not a display, nothing happens and the dialog stays open.
void CustomSplitScreen::on_pushButton_ok_clicked()
{
    const std::shared_ptr<ZvScheme> scheme = m_scheme.lock();
    const std::shared_ptr<ZvAreaBase> area = scheme ? scheme->getCurrentDisplay() : nullptr;
    if (!area || area->getKind() != ZvAreaBase::kDisplay) return;
    // static_pointer_cast does no check of its own; the kind test above is what makes this cast
    // valid.
    const auto display = std::static_pointer_cast<ZvDisplay>(area);
    std::vector<std::shared_ptr<ZvScreenStencil>> made;
    if (m_pages->currentIndex() == SizePage) {
        // The check must come before the split, because the split changes the project. Returning
        // here keeps the dialog and its values for another try.
        const QString refusal = splitrules::sizeRefusal(m_width->value(), m_height->value(), m_count->value());
        if (!refusal.isEmpty()) {
            splitrules::showRefusal(this, refusal);
            return;
        }
        made = scheme->splitDisplayBySize(display, m_width->value(), m_height->value(), m_count->value());
    } else if (m_pages->currentIndex() == GridPage) {
        // The grid rule needs the display itself as well as the counts. With 2 rows and 3 columns,
        // both this check and the split below receive 2 first and 3 second.
        const QString refusal = splitrules::gridRefusal(*display, m_rows->value(), m_columns->value());
        if (!refusal.isEmpty()) {
            splitrules::showRefusal(this, refusal);
            return;
        }
        made = scheme->splitDisplayIntoScreens(display, m_rows->value(), m_columns->value());
    } else {
        close();
        return;
    }
    // The project returns a vector while the signal carries a list, hence the copy. It is emitted
    // before close(), since closing schedules the deletion of this dialog.
    emit AddScreens(std::list<std::shared_ptr<ZvScreenStencil>>(made.begin(), made.end()));
    close();
}

void CustomSplitScreen::on_pushButton_cancel_clicked()
{
    close();
}
