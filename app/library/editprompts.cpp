/*
 * Shows a small frameless notice with an icon, a fixed message and one button that closes it. The
 * constructor does all the set-up, and the window deletes itself once closed.
 */
#include "app/library/editprompts.h"

#include "app/common/lanstr.h"
#include "app/common/zvcustomtitlebar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

EditPrompts::EditPrompts(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EditPrompts"));
    resize(389, 298);
    auto *gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    // Clears three sides so that the title bar touches the window's edges, and reads back the
    // bottom margin to keep the style's own value there.
    gridLayout->setContentsMargins(0, 0, 0, gridLayout->contentsMargins().bottom());
    auto *verticalLayout_2 = new QVBoxLayout;
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    auto *horizontalLayout_title = new QHBoxLayout;
    horizontalLayout_title->setObjectName(QStringLiteral("horizontalLayout_title"));
    horizontalLayout_title->setContentsMargins(0, 0, 0, 0);
    auto *horizontalLayout_3 = new QHBoxLayout;
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    auto *verticalLayout = new QVBoxLayout;
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    auto *horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    ui.label = new QLabel(this);
    ui.label->setObjectName(QStringLiteral("label"));
    ui.label->setPixmap(QPixmap(QStringLiteral(":/resource/zvicon/alarm_322x.png")));
    ui.label_tips = new QLabel(this);
    ui.label_tips->setObjectName(QStringLiteral("label_tips"));
    ui.label_tips->setWordWrap(true);
    horizontalLayout->addWidget(ui.label);
    // The stretch of 1 gives spare width to the wrapped text, while the icon keeps to its own
    // size.
    horizontalLayout->addWidget(ui.label_tips, 1);
    auto *horizontalLayout_2 = new QHBoxLayout;
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    ui.pushButton_confirm = new QPushButton(this);
    ui.pushButton_confirm->setObjectName(QStringLiteral("pushButton_confirm"));
    horizontalLayout_2->addStretch();
    horizontalLayout_2->addWidget(ui.pushButton_confirm);
    horizontalLayout_2->addStretch();
    verticalLayout->addLayout(horizontalLayout);
    verticalLayout->addLayout(horizontalLayout_2);
    horizontalLayout_3->addLayout(verticalLayout);
    // Holds some room free at the right of the message; 88 is the preferred width, and the spacer
    // may grow. The layout takes ownership of it.
    horizontalLayout_3->addSpacerItem(new QSpacerItem(88, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_2->addLayout(horizontalLayout_title);
    // The body takes the spare height, so the title bar row does not grow with the window.
    verticalLayout_2->addLayout(horizontalLayout_3, 1);
    gridLayout->addLayout(verticalLayout_2, 0, 0);
    // Ties the button's clicked signal to on_pushButton_confirm_clicked by object name, so the
    // button has to be named before this.
    QMetaObject::connectSlotsByName(this);

    // The dialog must be created with new, and a plain pointer to it must not be used after it
    // closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(lanStr("Tips"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_titleBar = new ZvCustomTitleBar(this);
    m_titleBar->setTitle(lanStr("Tips"));
    m_titleBar->setTargetWindow(this);
    horizontalLayout_title->addWidget(m_titleBar);
    ui.pushButton_confirm->setText(lanStr("OK"));
    ui.label_tips->setText(lanStr("At least one file must be included."));
}

EditPrompts::~EditPrompts() = default;

void EditPrompts::on_pushButton_confirm_clicked()
{
    // Closing a visible QDialog goes through reject(), so the result is Rejected even though the
    // button reads OK. It also sets off the deletion asked for in the constructor.
    close();
}
