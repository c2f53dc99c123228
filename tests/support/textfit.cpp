/*
 * Finds texts in a Qt window that are cut off, elided, drawn over one another, or in East Asian
 * script where only English is allowed. For visible widgets of the kinds it knows, a place
 * function works out the room the style leaves for a text and the ink its glyphs take, in the
 * widget's own coordinates. placeAll moves both into window coordinates, cuts them by the
 * ancestors and looks for widgets lying on top. check() turns these records into findings,
 * compares them in pairs and reads further strings for language. The window must be shown and laid
 * out first, since hidden widgets are skipped.
 */
#include "support/textfit.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>

#include <cmath>
#include <functional>

namespace textfit {

namespace {

// The style options Qt's widgets draw with are made by protected members, reached
// through pointers to them (the widgets themselves are never cast to these classes).
struct PushButtonAccess : QPushButton
{
    using QPushButton::initStyleOption;
};
struct CheckBoxAccess : QCheckBox
{
    using QCheckBox::initStyleOption;
};
struct RadioButtonAccess : QRadioButton
{
    using QRadioButton::initStyleOption;
};
struct ToolButtonAccess : QToolButton
{
    using QToolButton::initStyleOption;
};
struct TabBarAccess : QTabBar
{
    using QTabBar::initStyleOption;
};
struct ComboBoxAccess : QComboBox
{
    using QComboBox::initStyleOption;
};
struct GroupBoxAccess : QGroupBox
{
    using QGroupBox::initStyleOption;
};
struct HeaderAccess : QHeaderView
{
    using QHeaderView::initStyleOption;
};
struct ViewAccess : QAbstractItemView
{
    using QAbstractItemView::viewOptions;
};
struct DelegateAccess : QStyledItemDelegate
{
    using QStyledItemDelegate::initStyleOption;
};
struct MenuAccess : QMenu
{
    using QMenu::initStyleOption;
};

// One text as drawn: the rectangle its widget gives it and the rectangle the text takes,
// both in window coordinates.
struct Placed
{
    // The place functions set this to the widget whose coordinates room and ink use, which may be
    // a viewport or an inner line edit. placeAll needs that for the mapping and afterwards puts
    // the visited widget here.
    QWidget *widget = nullptr;
    QString part; // "tab 2", "section 1", "cell 0,3"; empty for the widget's own text
    QString text;
    QRect room;
    QRect ink;
    // Once false it stays false: placeTabs may clear it early, and placeAll measures only records
    // that still have it set.
    bool fits = true;
    bool scrolledAway = false;
    QString hiddenBy; // the widget drawn over the text, when one is
    QRect seen;       // the part of the ink that can be seen
    QRect clip;       // where its widget paints it (empty: the whole widget)
    bool cell = false; // a view's item, which the view elides where it does not fit
};

// The text as drawn, without mnemonic marks: "Save && &Quit" becomes "Save & Quit".
QString shown(const QString &text)
{
    QString plain = text;
    // Doubled ampersands are parked under a control character first; otherwise removing the single
    // marks would delete them too.
    plain.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    plain.remove(QLatin1Char('&'));
    plain.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return plain;
}

// The widget's name and those of its two nearest named ancestors: enough to find it.
QString pathOf(const QWidget *widget, const QWidget *window)
{
    QStringList parts;
    for (const QWidget *w = widget; w && parts.size() < 3; w = w->parentWidget()) {
        QString name = w->objectName();
        // Qt names its internal widgets with a "qt_" prefix, so the class name tells the reader
        // more there.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            name = QString::fromLatin1(w->metaObject()->className());
        // A name equal to the one just below it is entered once and uses up none of the three
        // places.
        if (parts.isEmpty() || parts.first() != name) parts.prepend(name);
        if (w == window) break;
    }
    return parts.join(QLatin1Char('/'));
}

// Where the widget can be seen in its window: its rectangle cut by every ancestor. Parts
// cut by a scroll area that scrolls that way can be scrolled to, the rest cannot.
struct Visibility
{
    // hard is what is left after the cuts that no scrolling can undo; soft is what is in view
    // right now. Text inside hard but outside soft can be scrolled to.
    QRect hard;
    QRect soft;
};

// Walks from the widget up to the window, narrowing both rectangles at each ancestor. mapTo()
// needs window to be the widget itself or one of its ancestors.
Visibility visibilityOf(QWidget *widget, QWidget *window)
{
    const QPoint origin = widget->mapTo(window, QPoint(0, 0));
    Visibility v{QRect(origin, widget->size()), QRect(origin, widget->size())};
    // Once inside a scroll area that scrolls a way, nothing further out cuts that way:
    // scrolling brings the text into its view.
    bool scrollsSideways = false, scrollsUpDown = false;
    for (QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
        const QRect area(w->mapTo(window, QPoint(0, 0)), w->size());
        auto *scroll = w->parentWidget() ? qobject_cast<QAbstractScrollArea *>(w->parentWidget()) : nullptr;
        // Only the viewport of a scroll area clips scrolled content, so the test is whether this
        // ancestor is the viewport of its own parent. The flags are set before the cuts below, so
        // the viewport itself does not cut hard either.
        if (scroll && scroll->viewport() == w) {
            // A bar counts only when it is shown and has somewhere to go. With a hidden bar or a
            // maximum of 0, what is cut off stays cut off for the user.
            scrollsSideways |= scroll->horizontalScrollBar()->isVisible() && scroll->horizontalScrollBar()->maximum() > 0;
            scrollsUpDown |= scroll->verticalScrollBar()->isVisible() && scroll->verticalScrollBar()->maximum() > 0;
        }
        QRect hard = v.hard;
        if (!scrollsSideways) hard.setLeft(std::max(hard.left(), area.left())), hard.setRight(std::min(hard.right(), area.right()));
        if (!scrollsUpDown) hard.setTop(std::max(hard.top(), area.top())), hard.setBottom(std::min(hard.bottom(), area.bottom()));
        v.hard = hard;
        // Every ancestor cuts soft, scrolling or not, because it describes the present view.
        v.soft &= area;
        if (w == window) break;
    }
    return v;
}

// The ink of one line of text aligned in room: horizontally its advance, vertically the
// glyphs' own extent around the baseline that alignment gives.
QRect lineInk(const QFontMetrics &fm, const QString &text, const QRect &room, Qt::Alignment alignment)
{
    const int width = fm.horizontalAdvance(text);
    // A text wider than its room is not shrunk. Centred, it sticks out on both sides: 120 pixels
    // in a room from x 0 that is 100 wide start at x -10. holds() later sees the overflow this
    // way.
    const QRect line = QStyle::alignedRect(Qt::LeftToRight, alignment, QSize(width, fm.height()), room);
    const QRect tight = fm.tightBoundingRect(text);
    const int baseline = line.top() + fm.ascent();
    // Text without visible glyphs has an empty tight rectangle; a line one pixel high, half the
    // ascent above the baseline, stands for it.
    if (tight.isEmpty()) return QRect(line.left(), baseline - fm.ascent() / 2, width, 1);
    // The tight rectangle is relative to the baseline, so its top is usually negative. With
    // line.top() 4, ascent 12 and a tight top of -9, the baseline is at 16 and the ink starts at
    // 7.
    return QRect(line.left(), baseline + tight.top(), width, tight.height());
}

// Takes one of three ways: a single line goes to lineInk, wrapped text is measured as a block
// whose lines follow from the room's width, and text with its own line breaks is split at them.
// Outer white space is dropped first, as it leaves no ink.
QRect textInk(const QFontMetrics &fm, const QString &text, const QRect &room, Qt::Alignment alignment, bool wrap)
{
    const QString trimmed = text.trimmed();
    if (!wrap && !trimmed.contains(QLatin1Char('\n'))) return lineInk(fm, trimmed, room, alignment);
    QStringList lines;
    if (wrap) {
        // Where the words break: the lines as the width of the room makes them.
        QRect box = fm.boundingRect(room, int(alignment) | Qt::TextWordWrap, trimmed);
        // A block of n lines is taken as n line spacings less one leading, so adding the leading
        // back makes the division exact. With height 14, leading 2 and spacing 16, a box 46 high
        // gives 48 / 16 = 3 lines.
        const int count = std::max(1, (box.height() + fm.leading()) / fm.lineSpacing());
        const QRect lineBox(box.left(), box.top(), box.width(), fm.height());
        // The broken lines themselves are not known here, so "Xg", with a capital and a descender,
        // gives the vertical extent of a typical line.
        const QRect first = lineInk(fm, QStringLiteral("Xg"), lineBox, Qt::AlignLeft | Qt::AlignTop);
        // From the top of the first line's ink: one spacing for each further line, then the ink of
        // one line.
        return QRect(box.left(), first.top(), box.width(), (count - 1) * fm.lineSpacing() + first.height());
    }
    lines = trimmed.split(QLatin1Char('\n'));
    // The block of lines aligned in the room, each line's glyphs around its baseline.
    int width = 0;
    for (const QString &line : lines) width = std::max(width, fm.horizontalAdvance(line));
    // The last line has no leading below it: three lines with spacing 16 and leading 2 make 46.
    const int blockHeight = lines.size() * fm.lineSpacing() - fm.leading();
    const QRect block = QStyle::alignedRect(Qt::LeftToRight, alignment, QSize(width, blockHeight), room);
    const int firstBaseline = block.top() + fm.ascent();
    const int lastBaseline = firstBaseline + (lines.size() - 1) * fm.lineSpacing();
    const QRect firstTight = fm.tightBoundingRect(lines.first());
    const QRect lastTight = fm.tightBoundingRect(lines.last());
    const int top = firstBaseline + (firstTight.isEmpty() ? -fm.ascent() / 2 : firstTight.top());
    const int bottom = lastBaseline + (lastTight.isEmpty() ? 0 : lastTight.bottom());
    // top and bottom are both inclusive pixel rows, hence the + 1. The width is that of the
    // longest line, for the whole block.
    return QRect(block.left(), top, width, bottom - top + 1);
}

// Says whether the ink lies in the room. With a right edge at 99, ink ending at 100 passes and at
// 101 does not; the top edge gets no such slack.
bool holds(const QRect &room, const QRect &ink)
{
    // A pixel either way is the rounding of fractional advances, not a cut.
    return ink.left() >= room.left() - 1 && ink.right() <= room.right() + 1 && ink.top() >= room.top()
        && ink.bottom() <= room.bottom() + 1;
}

// Adds one record at most. Labels showing a picture or a movie have no text to measure.
void placeLabel(QLabel *label, QList<Placed> &out)
{
    if (label->text().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull() || label->movie()) return;
    QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    // Qt's default indent is -1, which leaves the room as it is; only a positive indent moves the
    // edge the text is aligned to.
    if (label->indent() > 0) {
        if (label->alignment() & Qt::AlignLeft) room.setLeft(room.left() + label->indent());
        if (label->alignment() & Qt::AlignRight) room.setRight(room.right() - label->indent());
    }
    const QFontMetrics fm(label->font());
    Placed p;
    p.widget = label;
    // AutoText is settled with the same Qt test for markup, since tags must not be measured as if
    // they were drawn.
    const bool rich =
        label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (rich) {
        // Markup is laid out in a temporary document with the label's font and no margin, so its
        // size is that of the text alone.
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setDocumentMargin(0);
        doc.setHtml(label->text());
        p.text = doc.toPlainText();
        // The width has to be set before the size is read, because it decides where lines break
        // and so how tall the document gets.
        if (label->wordWrap()) doc.setTextWidth(room.width());
        // Without wrapping, the ideal width is what the longest line wants. Fractions are rounded
        // up so that the ink is not measured too small.
        const QSize size(int(std::ceil(label->wordWrap() ? doc.size().width() : doc.idealWidth())),
                         int(std::ceil(doc.size().height())));
        p.ink = QStyle::alignedRect(Qt::LeftToRight, label->alignment(), size, room);
        // The document's height includes the full descent of its last line; half of that is taken
        // off so that empty space below the glyphs is less likely to count as cut.
        p.ink.setBottom(p.ink.bottom() - fm.descent() / 2);
    } else {
        // Only a label with a buddy treats an ampersand as a mnemonic; in others it is drawn and
        // must be measured.
        p.text = label->buddy() ? shown(label->text()) : label->text();
        p.ink = textInk(fm, p.text, room, label->alignment(), label->wordWrap());
    }
    p.room = room;
    out << p;
}

// Asks the style for the contents rectangle of the button's own kind, sums up in extra what an
// icon or menu arrow takes from the width, and aligns the text in what remains. Button classes
// other than the four handled here add nothing.
void placeButton(QAbstractButton *button, QList<Placed> &out)
{
    if (button->text().isEmpty()) return;
    QStyle *style = button->style();
    const QFontMetrics fm(button->font());
    const QString text = shown(button->text());
    QRect room;
    int extra = 0;
    Qt::Alignment alignment = Qt::AlignCenter;
    if (auto *push = qobject_cast<QPushButton *>(button)) {
        QStyleOptionButton opt;
        (push->*(&PushButtonAccess::initStyleOption))(&opt);
        room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, push);
        // The icon is counted with a gap of 4 pixels to the text, here and in the branches below.
        if (!opt.icon.isNull()) extra += opt.iconSize.width() + 4;
        if (push->menu()) extra += style->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, push);
    } else if (auto *check = qobject_cast<QCheckBox *>(button)) {
        QStyleOptionButton opt;
        (check->*(&CheckBoxAccess::initStyleOption))(&opt);
        room = style->subElementRect(QStyle::SE_CheckBoxContents, &opt, check);
        if (!opt.icon.isNull()) extra += opt.iconSize.width() + 4;
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
    } else if (auto *radio = qobject_cast<QRadioButton *>(button)) {
        QStyleOptionButton opt;
        (radio->*(&RadioButtonAccess::initStyleOption))(&opt);
        room = style->subElementRect(QStyle::SE_RadioButtonContents, &opt, radio);
        if (!opt.icon.isNull()) extra += opt.iconSize.width() + 4;
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
    } else if (auto *tool = qobject_cast<QToolButton *>(button)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly) return;
        QStyleOptionToolButton opt;
        (tool->*(&ToolButtonAccess::initStyleOption))(&opt);
        // Asked again on the option, because a button told to follow the style has its real layout
        // only after initStyleOption has resolved it.
        if (opt.toolButtonStyle == Qt::ToolButtonIconOnly) return;
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, tool);
        room = style->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButton, tool)
                   .adjusted(frame, frame, -frame, -frame);
        if (opt.toolButtonStyle == Qt::ToolButtonTextBesideIcon && !opt.icon.isNull())
            extra += opt.iconSize.width() + 4;
        // With the text below the icon, the icon costs height rather than width, so the room
        // itself shrinks and extra stays 0.
        if (opt.toolButtonStyle == Qt::ToolButtonTextUnderIcon && !opt.icon.isNull())
            room.setTop(room.top() + opt.iconSize.height() + 3);
    } else {
        return;
    }
    Placed p;
    p.widget = button;
    p.text = text;
    p.room = room;
    QRect textRoom = room;
    if (extra > 0) {
        // Icon and text are centred together: the text takes the part right of the icon.
        const int block = std::min(room.width(), fm.horizontalAdvance(text) + extra);
        // Example: in a room from 0 to 99, a text 40 wide with extra 20 makes a block of 60, so
        // left is 20 and the text's part runs from 40 to 99. The limit on block keeps left from
        // falling outside the room when the text is too long.
        const int left = alignment & Qt::AlignLeft ? room.left() : room.left() + (room.width() - block) / 2;
        textRoom = QRect(left + extra, room.top(), room.right() - left - extra + 1, room.height());
    }
    p.ink = textInk(fm, text, textRoom, alignment, false);
    // Centring a text that is too long would start it over the icon. A text 90 wide in a part from
    // 20 to 99 starts at 15; moved to 20 it ends at 109, so the overflow shows at the right edge.
    if (extra > 0 && p.ink.left() < textRoom.left()) p.ink.moveLeft(textRoom.left());
    out << p;
}

void placeGroupBox(QGroupBox *box, QList<Placed> &out)
{
    if (box->title().isEmpty()) return;
    QStyleOptionGroupBox opt;
    (box->*(&GroupBoxAccess::initStyleOption))(&opt);
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
    Placed p;
    p.widget = box;
    p.part = QStringLiteral("title");
    p.text = shown(box->title());
    // Only the room is cut to the box. The ink below is aligned in the uncut label rectangle, so a
    // title running past the box is found not to fit.
    p.room = label & box->rect();
    const QFontMetrics fm(box->font());
    p.ink = lineInk(fm, p.text, label, Qt::AlignLeft | Qt::AlignVCenter);
    out << p;
}

// One record for each visible tab with a text, all in the bar's coordinates.
void placeTabs(QTabBar *bar, QList<Placed> &out)
{
    const QFontMetrics fm(bar->font());
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i) || bar->tabText(i).isEmpty()) continue;
        QStyleOptionTab opt;
        (bar->*(&TabBarAccess::initStyleOption))(&opt, i);
        Placed p;
        p.widget = bar;
        p.part = QStringLiteral("tab %1").arg(i);
        p.text = shown(bar->tabText(i));
        // The style's text rectangle is also cut to the tab, so that text running into the next
        // tab does not count as having room.
        p.room = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &opt, bar) & bar->tabRect(i);
        p.ink = lineInk(fm, p.text, p.room, Qt::AlignCenter);
        // The tab bar elides what does not fit on its own.
        if (shown(opt.text) != p.text) p.fits = false;
        out << p;
    }
}

// Adds the sections that have a size and a caption. Only the text comes from the model; position
// and size come from the header.
void placeHeader(QHeaderView *header, QList<Placed> &out)
{
    if (!header->model() || header->isHidden()) return;
    const Qt::Orientation orientation = header->orientation();
    const int count = orientation == Qt::Horizontal ? header->model()->columnCount(header->rootIndex())
                                                    : header->model()->rowCount(header->rootIndex());
    for (int logical = 0; logical < count; ++logical) {
        if (header->isSectionHidden(logical) || header->sectionSize(logical) <= 0) continue;
        const QString text = header->model()->headerData(logical, orientation, Qt::DisplayRole).toString();
        if (text.isEmpty()) continue;
        // Sections are drawn on the header's viewport, in its coordinates.
        const int position = header->sectionViewportPosition(logical);
        const QRect section = orientation == Qt::Horizontal
                                  ? QRect(position, 0, header->sectionSize(logical), header->viewport()->height())
                                  : QRect(0, position, header->viewport()->width(), header->sectionSize(logical));
        QStyleOptionHeader opt;
        (header->*(&HeaderAccess::initStyleOption))(&opt);
        // initStyleOption is called without a section, so rectangle, number, caption and alignment
        // are filled in by hand before the style is asked for the label's place.
        opt.rect = section;
        opt.section = logical;
        opt.text = text;
        opt.textAlignment = header->defaultAlignment();
        const QVariant fontData = header->model()->headerData(logical, orientation, Qt::FontRole);
        // A font supplied by the model for this section wins over the header's, and changes the
        // measured width.
        const QFont font = fontData.canConvert<QFont>() ? fontData.value<QFont>() : header->font();
        const QFontMetrics fm(font);
        Placed p;
        // The rectangles are in viewport coordinates, so the viewport has to be the origin
        // placeAll maps from.
        p.widget = header->viewport();
        p.part = QStringLiteral("section %1").arg(logical);
        p.text = text;
        p.room = header->style()->subElementRect(QStyle::SE_HeaderLabel, &opt, header);
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == logical)
            p.room.setRight(p.room.right() - header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, &opt, header));
        p.ink = textInk(fm, text, p.room, header->defaultAlignment(), false);
        out << p;
    }
}

// Adds the cells at least partly in the viewport. Hidden rows and columns are passed over, and so
// are cells holding a widget, which placeAll visits as a widget of its own.
void placeCells(QTableView *table, QList<Placed> &out)
{
    QAbstractItemModel *model = table->model();
    if (!model) return;
    const QRect viewport = table->viewport()->rect();
    // viewOptions is virtual, so the table's own override answers. It is asked once, and each cell
    // starts from a fresh copy so that nothing carries over from the cell before.
    const QStyleOptionViewItem base = (static_cast<QAbstractItemView *>(table)->*(&ViewAccess::viewOptions))();
    const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    for (int row = 0; row < model->rowCount(table->rootIndex()); ++row) {
        if (table->isRowHidden(row)) continue;
        for (int column = 0; column < model->columnCount(table->rootIndex()); ++column) {
            if (table->isColumnHidden(column)) continue;
            const QModelIndex index = model->index(row, column, table->rootIndex());
            const QRect cell = table->visualRect(index);
            if (!cell.intersects(viewport) || table->indexWidget(index)) continue;
            // The cell as its delegate lays it out: font, icon, alignment and the style
            // sheet's item padding.
            QStyleOptionViewItem opt = base;
            opt.rect = cell;
            // A delegate of another kind fills in no text here, and its cells then drop out at the
            // empty test below.
            if (auto *delegate = qobject_cast<QStyledItemDelegate *>(table->itemDelegate(index)))
                (delegate->*(&DelegateAccess::initStyleOption))(&opt, index);
            if (opt.text.isEmpty()) continue;
            const QFontMetrics fm(opt.font);
            const QRect room = table->style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, table)
                                   .adjusted(margin, 0, -margin, 0);
            Placed p;
            p.widget = table->viewport();
            p.part = QStringLiteral("cell %1,%2").arg(row).arg(column);
            p.text = opt.text;
            p.room = room;
            // The view paints an item inside its cell only, so the visible part must not reach
            // into a neighbour; otherwise long texts would be reported as overlapping.
            p.clip = cell;
            p.cell = true;
            p.ink = textInk(fm, opt.text, room, opt.displayAlignment, opt.features & QStyleOptionViewItem::WrapText);
            out << p;
        }
    }
}

// Editable boxes are left out: their text sits in a line edit, which check() reads for language
// only.
void placeComboBox(QComboBox *combo, QList<Placed> &out)
{
    if (combo->isEditable() || combo->currentText().isEmpty()) return;
    QStyleOptionComboBox opt;
    (combo->*(&ComboBoxAccess::initStyleOption))(&opt);
    QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo)
                     .adjusted(1, 0, -1, 0);
    // The style's edit field includes the icon, so the icon's width and its gap are taken off the
    // left.
    if (!opt.currentIcon.isNull()) room.setLeft(room.left() + opt.iconSize.width() + 4);
    const QFontMetrics fm(combo->font());
    Placed p;
    p.widget = combo;
    p.text = combo->currentText();
    p.room = room;
    p.ink = lineInk(fm, p.text, room, Qt::AlignLeft | Qt::AlignVCenter);
    out << p;
}

// The text is drawn by the inner line edit, so that edit is measured and serves as the origin for
// the mapping.
void placeSpinBox(QAbstractSpinBox *spin, QList<Placed> &out)
{
    QLineEdit *edit = spin->findChild<QLineEdit *>();
    if (!edit || edit->text().isEmpty()) return;
    // A line edit keeps two pixels free on either side of its text.
    const QRect room = edit->contentsRect().adjusted(2, 0, -2, 0);
    const QFontMetrics fm(edit->font());
    Placed p;
    p.widget = edit;
    p.text = edit->text();
    p.room = room;
    p.ink = lineInk(fm, p.text, room, edit->alignment());
    out << p;
}

// Whether the widget paints over what lies below it (containers that only lay out their
// children do not).
bool paintsOver(const QWidget *w)
{
    if (w->autoFillBackground() || w->testAttribute(Qt::WA_StyledBackground)) return true;
    // These kinds are taken to paint over their area even without a filled background; a label
    // counts only when it has text.
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractScrollArea *>(w) ||
           (qobject_cast<const QLabel *>(w) && !static_cast<const QLabel *>(w)->text().isEmpty());
}

// The widget drawn over part of rect (window coordinates): a child of the text's widget,
// or a sibling stacked above it or above one of its ancestors.
QWidget *coverOf(QWidget *origin, const QRect &rect, QWidget *window)
{
    // An overlap of up to 2 pixels either way is let pass, so touching borders and frames do not
    // count as covering.
    const auto covers = [&](QWidget *w) {
        if (!w->isVisible() || w->isWindow() || !paintsOver(w)) return false;
        const QRect over = QRect(w->mapTo(window, QPoint(0, 0)), w->size()) & rect;
        return over.width() > 2 && over.height() > 2;
    };
    for (QObject *child : origin->children())
        if (auto *w = qobject_cast<QWidget *>(child); w && covers(w)) return w;
    // Climbs to the window, since a text is also hidden by whatever is stacked above one of its
    // containers.
    for (QWidget *node = origin; node && node != window; node = node->parentWidget()) {
        QWidget *parent = node->parentWidget();
        if (!parent) break;
        const QObjectList &siblings = parent->children();
        // Qt keeps children in stacking order, with raised widgets moved to the end, so only
        // siblings later in the list can lie on top.
        for (int i = siblings.indexOf(node) + 1; i < siblings.size(); ++i)
            if (auto *w = qobject_cast<QWidget *>(siblings.at(i)); w && covers(w)) return w;
    }
    return nullptr;
}

// Collects the texts of the window and its descendants. Each widget goes to the place function for
// its kind; its records are then mapped, cut, measured against their room and tested for covers.
QList<Placed> placeAll(QWidget *window)
{
    QList<Placed> placed;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *w : widgets) {
        if (!w->isVisible() || w->width() <= 0 || w->height() <= 0) continue;
        // The checked window is a window too, so it has to be let through explicitly.
        if (w != window && w->isWindow()) continue;
        QList<Placed> own;
        if (auto *label = qobject_cast<QLabel *>(w)) placeLabel(label, own);
        else if (auto *button = qobject_cast<QAbstractButton *>(w)) placeButton(button, own);
        else if (auto *box = qobject_cast<QGroupBox *>(w)) placeGroupBox(box, own);
        else if (auto *bar = qobject_cast<QTabBar *>(w)) placeTabs(bar, own);
        else if (auto *header = qobject_cast<QHeaderView *>(w)) placeHeader(header, own);
        else if (auto *combo = qobject_cast<QComboBox *>(w)) placeComboBox(combo, own);
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w)) placeSpinBox(spin, own);
        if (auto *table = qobject_cast<QTableView *>(w)) placeCells(table, own);
        for (Placed &p : own) {
            QWidget *origin = p.widget;
            const Visibility v = visibilityOf(origin, window);
            const QPoint at = origin->mapTo(window, QPoint(0, 0));
            p.room.translate(at);
            p.ink.translate(at);
            // Out of the view of a scroll area that can scroll to it: nothing to see now.
            if (v.hard.contains(p.ink) && !v.soft.contains(p.ink)) {
                // A text wholly out of view is dropped. One partly in view stays, marked so that
                // check() does not call it cut, but still takes part in the overlap and language
                // checks.
                if (!v.soft.intersects(p.ink)) continue;
                p.scrolledAway = true;
            }
            // Room beyond an ancestor's edge is of no use: a label 100 wide in a parent of 80
            // without scrolling has 80 pixels, and ink past them fails holds().
            p.room &= v.hard;
            // A widget paints inside itself, and a view each item inside its cell.
            const QRect clip = (p.clip.isNull() ? origin->rect() : p.clip).translated(at);
            // The ink as the user sees it now. The overlap check uses this, so parts that are
            // clipped or scrolled off cannot clash with anything.
            p.seen = p.ink & v.soft & clip;
            if (p.fits) p.fits = holds(p.room, p.ink);
            // Only ink now in view can be covered. A cover is recorded even for scrolled text, and
            // check() looks at it first.
            if (QWidget *cover = coverOf(origin, p.ink & v.soft, window)) {
                p.fits = false;
                p.hiddenBy = pathOf(cover, window);
            }
            // From here on the record names the visited widget instead of its viewport or line
            // edit, so the reported path and the type test in isTarget refer to it.
            p.widget = w;
            placed << p;
        }
    }
    return placed;
}

bool isTarget(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QTabBar *>(w);
}

QString whereOf(const Placed &p, QWidget *window)
{
    const QString path = pathOf(p.widget, window);
    return p.part.isEmpty() ? path : path + QStringLiteral(" [") + p.part + QLatin1Char(']');
}

// Both rectangles are in window coordinates. The ink is given uncut and the room after the
// ancestors' cuts, so the two can be compared directly.
QString sizes(const Placed &p)
{
    return QStringLiteral("needs %1 x %2 at (%3, %4), has %5 x %6 at (%7, %8)")
        .arg(p.ink.width())
        .arg(p.ink.height())
        .arg(p.ink.x())
        .arg(p.ink.y())
        .arg(p.room.width())
        .arg(p.room.height())
        .arg(p.room.x())
        .arg(p.room.y());
}

bool isData(const QString &text, const Rules &rules)
{
    // Empty entries are skipped because every string contains the empty string, and one such entry
    // would turn all texts into data.
    for (const QString &data : rules.dataTexts)
        if (!data.isEmpty() && text.contains(data)) return true;
    return false;
}

// Takes the known data texts out before looking: "Folder: " followed by a Chinese folder name
// listed in dataTexts leaves "Folder: " and passes, while foreign characters around the data are
// still reported.
void checkForeign(const QString &where, const QString &text, const Rules &rules, QList<Finding> &findings)
{
    if (!rules.englishOnly || !hasCjk(text)) return;
    QString rest = text;
    for (const QString &data : rules.dataTexts)
        if (!data.isEmpty()) rest.remove(data);
    if (hasCjk(rest)) findings << Finding{Finding::Foreign, where, text, QStringLiteral("not English")};
}

} // namespace

bool hasCjk(const QString &text)
{
    // Compiled once and shared by later calls. One matching character is enough; the ranges also
    // cover ideographic punctuation and full-width forms, not only letters and ideographs.
    static const QRegularExpression cjk(QStringLiteral(
        "[\\x{1100}-\\x{11FF}\\x{2E80}-\\x{2FDF}\\x{3000}-\\x{30FF}\\x{3130}-\\x{318F}\\x{3400}-\\x{4DBF}"
        "\\x{4E00}-\\x{9FFF}\\x{AC00}-\\x{D7AF}\\x{F900}-\\x{FAFF}\\x{FF00}-\\x{FFEF}]"));
    return cjk.match(text).hasMatch();
}

// Runs over the placed texts one by one, then in pairs, and with englishOnly set once more over
// the widgets for strings that were not measured. The findings come back in that order.
QList<Finding> check(QWidget *window, const Rules &rules)
{
    QList<Finding> findings;
    const QList<Placed> placed = placeAll(window);
    static const QChar ellipsis(0x2026);
    for (const Placed &p : placed) {
        const QString where = whereOf(p, window);
        const QWidget *parent = p.widget->parentWidget();
        // Texts may be excused by their widget's object name or by the class name of its parent,
        // both looked up in the same list. This excuses only an ellipsis in the text, not a text
        // that is cut.
        const bool eliding = rules.elidingObjects.contains(p.widget->objectName()) ||
                             (parent && rules.elidingObjects.contains(QLatin1String(parent->metaObject()->className())));
        // A text gets at most one finding from this chain, and being covered comes first. The
        // language check after it runs in any case.
        if (!p.hiddenBy.isEmpty())
            findings << Finding{Finding::Cut, where, p.text, QStringLiteral("under ") + p.hiddenBy};
        else if (!p.fits && !p.scrolledAway && p.cell) {
            // A view elides an item that does not fit; the user's data (a long path) may be.
            if (!isData(p.text, rules)) findings << Finding{Finding::Elided, where, p.text, sizes(p)};
        } else if (!p.fits && !p.scrolledAway)
            findings << Finding{Finding::Cut, where, p.text, sizes(p)};
        else if (!eliding && p.text.contains(ellipsis) && !isData(p.text, rules))
            findings << Finding{Finding::Elided, where, p.text, QStringLiteral("elided")};
        checkForeign(where, p.text, rules, findings);
    }
    // Texts drawn over each other, or run together with no gap between them.
    for (int i = 0; i < placed.size(); ++i) {
        // Starting at i + 1 compares each pair once and no text with itself.
        for (int j = i + 1; j < placed.size(); ++j) {
            const Placed &a = placed[i], &b = placed[j];
            // Buttons and tabs whose texts touch read as one text; a label may run on into
            // the next (a name and its count).
            const int gap = isTarget(a.widget) || isTarget(b.widget) ? 1 : 0;
            // Example with a button: one text ends at x 50 and the next starts at 51. Widened by
            // one pixel each they share columns 50 and 51 and are reported; starting at 52 they
            // share only one and pass. Two labels must really overlap by 2 pixels.
            const QRect overlap = a.seen.adjusted(-gap, 0, gap, 0) & b.seen.adjusted(-gap, 0, gap, 0);
            if (overlap.width() < 2 || overlap.height() < 2) continue;
            // The pair is reported once, at the first text, with the second in the detail. Passing
            // both strings to a single arg() keeps a percent sign in the first from being taken
            // for a place marker.
            findings << Finding{Finding::Overlap, whereOf(a, window), a.text,
                                QStringLiteral("drawn over \"%1\" (%2)").arg(b.text, whereOf(b, window))};
        }
    }
    // What the user reads besides the measured texts: the window's title, tool tips,
    // place holders, the items of combo boxes and the texts of tables and lists.
    if (rules.englishOnly) {
        QList<QWidget *> widgets = window->findChildren<QWidget *>();
        widgets.prepend(window);
        for (QWidget *w : widgets) {
            if (!w->isVisible()) continue;
            const QString where = pathOf(w, window);
            checkForeign(where + " [title]", w->windowTitle(), rules, findings);
            checkForeign(where + " [tool tip]", w->toolTip(), rules, findings);
            if (auto *edit = qobject_cast<QLineEdit *>(w)) {
                checkForeign(where + " [place holder]", edit->placeholderText(), rules, findings);
                if (qobject_cast<QAbstractSpinBox *>(edit->parentWidget()))
                    continue; // measured above
                checkForeign(where, edit->text(), rules, findings);
            }
            // All items are read, not only the current one, because the user sees the others on
            // opening the list.
            if (auto *combo = qobject_cast<QComboBox *>(w))
                for (int i = 0; i < combo->count(); ++i) checkForeign(where + " [item]", combo->itemText(i), rules, findings);
            if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
                // Cells of tables in view already went through placeAll; lists and trees have no
                // place function, so their models are read here.
                if (qobject_cast<QTableView *>(w) || !view->model()) continue;
                QAbstractItemModel *model = view->model();
                // A std::function, because the lambda has to call itself for nested items. It goes
                // through the model, so items scrolled out of view or in collapsed branches are
                // read too.
                std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
                    for (int r = 0; r < model->rowCount(parent); ++r)
                        for (int c = 0; c < model->columnCount(parent); ++c) {
                            const QModelIndex index = model->index(r, c, parent);
                            checkForeign(where + " [item]", index.data(Qt::DisplayRole).toString(), rules, findings);
                            // By Qt's convention children hang on the first column; descending
                            // from every column could visit the same rows again.
                            if (c == 0) walk(index);
                        }
                };
                walk(view->rootIndex());
            }
        }
    }
    return findings;
}

// Checks only the width and language of a menu's items. A widget that is not a menu gives an empty
// list.
QList<Finding> checkMenu(QWidget *widget, const Rules &rules)
{
    QList<Finding> findings;
    auto *menu = qobject_cast<QMenu *>(widget);
    if (!menu) return findings;
    const QFontMetrics fm(menu->font());
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible()) continue;
        const QString where = pathOf(menu, menu) + QStringLiteral(" [") + shown(action->text()).trimmed() + QLatin1Char(']');
        QStyleOptionMenuItem opt;
        (menu->*(&MenuAccess::initStyleOption))(&opt, action);
        opt.rect = menu->actionGeometry(action);
        QString text = shown(action->text());
        // What follows a tab is the shortcut, which is drawn in a column of its own, so only the
        // part before it is measured.
        const int tab = text.indexOf(QLatin1Char('\t'));
        if (tab >= 0) text = text.left(tab);
        text = text.trimmed();
        // Items draw their text right of the check and icon column.
        const int textLeft = opt.rect.left() + std::max(opt.maxIconWidth, 0) + 6;
        if (textLeft + fm.horizontalAdvance(text) > opt.rect.right() + 1)
            findings << Finding{Finding::Cut, where, text,
                                QStringLiteral("needs %1, has %2").arg(fm.horizontalAdvance(text)).arg(opt.rect.right() - textLeft)};
        checkForeign(where, text, rules, findings);
        // QAction returns its text when no tool tip was set, so one foreign text can give two
        // findings.
        checkForeign(where + " [tool tip]", action->toolTip(), rules, findings);
    }
    return findings;
}

QString describe(const QList<Finding> &findings)
{
    // Indexed by the finding's kind, so the words must stand in the order of that enum, and a new
    // kind needs a word here.
    static const char *const kinds[] = {"cut", "elided", "overlap", "not English", "not in the catalogue"};
    // One line for each finding; line breaks inside a text are written as \n to keep it so. No
    // findings give an empty string.
    QStringList lines;
    for (const Finding &f : findings)
        lines << QStringLiteral("%1: %2: \"%3\" %4")
                     .arg(QString::fromLatin1(kinds[f.kind]), f.where, QString(f.text).replace(QLatin1Char('\n'), QLatin1String("\\n")), f.detail);
    return lines.join(QLatin1Char('\n'));
}

// Writes the window's picture below the build tree named by VELAMOR_BUILD_DIR, which the test
// program's main sets when the caller has not.
QString saveShot(QWidget *window, const QString &folder, const QString &name)
{
    const QString dir = qEnvironmentVariable("VELAMOR_BUILD_DIR") + QStringLiteral("/test-output/") + folder;
    // Saving an image does not create folders, so the path is made first.
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    window->grab().save(path);
    return path;
}

} // namespace textfit
