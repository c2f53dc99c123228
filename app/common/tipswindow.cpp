/*
 * Builds a message window in its constructor: a title bar on top, below it the text and the
 * button, each centred in a row of its own. The label, the button and the title bar are children
 * of the window, which frees them. Both the button and the title bar's close button end in
 * close().
 */
#include "app/common/tipswindow.h"

#include "app/common/lanstr.h"
#include "app/common/zvcustomtitlebar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// A row that centres one widget between two spacers.
QHBoxLayout *centredRow(const char *name, QWidget *widget)
{
    auto *row = new QHBoxLayout;
    row->setObjectName(QString::fromLatin1(name));
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(widget);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return row;
}

} // namespace

tipsWindow::tipsWindow(const QString &text, QWidget *parent)
    : QWidget(parent), m_label(new QLabel(this)),
      m_button(new QPushButton(this))
{
    setObjectName(QStringLiteral("tipsWindow"));
    resize(340, 93);
    setWindowTitle(QStringLiteral("Form"));
    // setWindowFlags hides a visible widget, so this belongs before the first show.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);

    m_label->setObjectName(QStringLiteral("labelText"));
    m_label->setText(text);
    m_button->setObjectName(QStringLiteral("pushButton"));
    m_button->setText(lanStr("OK"));

    auto *titleRow = new QHBoxLayout;
    titleRow->setObjectName(QStringLiteral("horizontalLayout_titleBar"));
    m_titleBar = ZvCustomTitleBar::addTo(titleRow, this, lanStr("Tips"));

    auto *rows = new QVBoxLayout;
    rows->setObjectName(QStringLiteral("verticalLayout"));
    rows->addLayout(centredRow("horizontalLayout", m_label));
    rows->addLayout(centredRow("horizontalLayout_2", m_button));
    auto *body = new QVBoxLayout;
    body->setObjectName(QStringLiteral("verticalLayout_3"));
    // The 10 px margin is the body's alone; the outer grid has none, so the title bar reaches the
    // window's edges.
    body->setContentsMargins(10, 10, 10, 10);
    body->addLayout(rows);

    auto *column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    column->addLayout(titleRow);
    column->addLayout(body);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addLayout(column, 0, 0);

    // The slot's name also fits QMetaObject::connectSlotsByName; calling that here too would
    // connect the click twice.
    connect(m_button, &QPushButton::clicked, this, &tipsWindow::on_pushButton_clicked);
}

tipsWindow::~tipsWindow() = default;

void tipsWindow::on_pushButton_clicked()
{
    // Closing hides the window but does not delete it unless Qt::WA_DeleteOnClose is set, which is
    // not done here.
    close();
}
