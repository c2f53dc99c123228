/*
 * Shows a group's name and program count side by side and lets the name be edited in place.
 * setLabel computes the layout from the font sizes that resizeEvent has fitted to the height, so a
 * resize shows in the text only after the next setLabel. The full name lives in m_groupName apart
 * from the possibly shortened m_shownText, and renaming works on the full one.
 */
#include "app/programs/groupbutton.h"

#include "app/common/stylename.h"
#include "app/common/styletable.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

GroupButton::GroupButton(QWidget *parent)
    : QWidget(parent), m_nameLabel(new QLabel(this)), m_countLabel(new QLabel(this)), m_editor(new QLineEdit(this))
{
    for (QLabel *label : {m_nameLabel, m_countLabel}) {
        // Plain text keeps a name that contains markup from being rendered as such.
        label->setAlignment(Qt::AlignBottom);
        label->setTextFormat(Qt::PlainText);
    }
    m_nameLabel->setStyleSheet(styleSheetFor(currentStyleName(), QStringLiteral("GroupLabel")));
    m_editor->setStyleSheet(QStringLiteral("border-style: none;background-color:#DDDDDD;"));
    m_editor->hide();
    connect(m_editor, &QLineEdit::editingFinished, this, &GroupButton::FinishEdit);
}

QSize GroupButton::setLabel(const QString &text, int count)
{
    m_shownText = text;
    m_count = count;
    m_countText = QStringLiteral("(%1)").arg(count);
    QFont nameFont = font();
    nameFont.setPixelSize(m_nameFontSize);
    QFont countFont = font();
    countFont.setPixelSize(m_countFontSize);
    const QFontMetrics nameMetrics(nameFont);
    const QFontMetrics countMetrics(countFont);
    int wName = nameMetrics.horizontalAdvance(m_shownText);
    const int wCount = countMetrics.horizontalAdvance(m_countText);
    bool shortened = false;
    // 15 is the left margin of 5 plus 10 spare. With a count 20 wide the name may take 85 pixels,
    // dots included; the loop also ends when no letter is left.
    while (kMaxWidth < wName + wCount + 15 && !m_shownText.isEmpty()) {
        m_shownText.chop(1);
        wName = nameMetrics.horizontalAdvance(m_shownText + QStringLiteral("..."));
        shortened = true;
    }
    const int h = height();
    const int nameHeight = nameMetrics.height();
    // A quarter of the spare height goes above the name: height 40 and text height 20 give y = 5.
    // The count then starts where the name ends and is placed from the name's bottom edge.
    m_nameLabel->setGeometry(5, int((h - nameHeight) * 0.25), wName, nameHeight);
    m_nameLabel->setFont(nameFont);
    // The dots only where the name was shortened: a label that held them past its
    // width would show a text cut at its edge.
    m_nameLabel->setText(shortened ? m_shownText + QStringLiteral("...") : m_shownText);
    m_nameLabel->show();
    const int countHeight = countMetrics.height();
    m_countLabel->setGeometry(wName + 5, m_nameLabel->geometry().bottom() - countHeight, wCount, countHeight);
    m_countLabel->setFont(countFont);
    m_countLabel->setText(m_countText);
    m_countLabel->show();
    return QSize(wName + wCount + 15, h);
}

void GroupButton::startRename()
{
    m_editor->setGeometry(rect());
    m_editor->show();
    m_editor->setText(m_groupName);
    m_editor->setFocus();
    m_editor->selectAll();
}

void GroupButton::FinishEdit()
{
    const QString text = m_editor->text();
    const QString old = m_groupName;
    {
        // Hiding the focused editor makes it lose focus, which would emit editingFinished and
        // enter this slot a second time.
        const QSignalBlocker blocker(m_editor);
        m_editor->hide();
    }
    if (text == old) return;
    m_groupName = text;
    // The labels still show the old name here; setLabel has to be called to display the new one.
    emit RenameFinished(old, text, this);
}

void GroupButton::updateStyle()
{
    const QString sheet = styleSheetFor(currentStyleName(), QStringLiteral("GroupLabel"));
    m_nameLabel->setStyleSheet(sheet);
    m_countLabel->setStyleSheet(sheet);
    m_editor->setStyleSheet(currentStyleName() == QLatin1String("Light") ? QStringLiteral("background-color: #FFFFFF;")
                                                                        : QStringLiteral("background-color: #181D24;"));
}

void GroupButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Fonts only ever shrink to fit the button's height.
    auto fit = [this](int &size, double share) {
        // At height 20 the name font shrinks until it is less than 19 pixels high and the count
        // font until it is less than 10. Size 1 is the floor, so a height of 0 ends the loop too.
        while (size > 1) {
            QFont f = font();
            f.setPixelSize(size);
            if (QFontMetrics(f).height() < share * height()) break;
            --size;
        }
    };
    fit(m_nameFontSize, 0.95);
    fit(m_countFontSize, 0.5);
}
