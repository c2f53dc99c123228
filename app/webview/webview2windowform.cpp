/*
 * Builds the widget tree of the browser window in three stacked rows: a title row with the close
 * button, a scrollable bar of controls, and the page area. Small helpers create each kind of
 * control with its object name, and setupUi places them and leaves the pointers in the form for
 * the window to use. The object names, the fixed row heights and the margins matter outside this
 * code: the window connects its slots by name and computes its own size from the heights and
 * margins.
 */
#include "app/webview/webview2windowform.h"

#include "app/webview/webview2widget.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Returns the same pointer with its own type, so a widget can be created, named and stored in one
// expression.
template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The icon comes from the parent's style, so its look follows the platform, and it fills the
// button's whole fixed size.
QPushButton *iconButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon, QSize size)
{
    auto *button = named(new QPushButton(parent), name);
    button->setFixedSize(size);
    button->setFlat(true);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(size);
    return button;
}

QLabel *smallLabel(QWidget *parent, const char *name, const QString &text, int width)
{
    auto *label = named(new QLabel(text, parent), name);
    label->setFixedSize(width, 18);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: white;"));
    return label;
}

QSpinBox *spinBox(QWidget *parent, const char *name)
{
    auto *box = named(new QSpinBox(parent), name);
    box->setMinimumSize(20, 24);
    box->setStyleSheet(
        QStringLiteral("background-color: #202833; border: 1px solid #3F4954; color: white;"));
    return box;
}

} // namespace

// Widgets and layouts end up owned by the window, so deleting the form does not delete them.
void Webview2WindowForm::setupUi(QWidget *window)
{
    window->setObjectName(QStringLiteral("Webview2Window"));
    // A provisional size; fitWindowToWebView replaces it once the element's geometry is loaded.
    window->resize(900, 617);
    window->setMinimumWidth(400);
    window->setWindowTitle(QStringLiteral("Form"));
    auto *rows = new QVBoxLayout(window);
    rows->setSpacing(0);
    // Without margins or spacing, the window's height is just the sum of its rows, which
    // fitWindowToWebView counts on.
    rows->setContentsMargins(0, 0, 0, 0);

    horizontalWidget = named(new QWidget(window), "horizontalWidget");
    auto *title = new QHBoxLayout(horizontalWidget);
    title->setContentsMargins(0, 0, 0, 0);
    title->setSpacing(0);
    // Placeholder text; the window's initControls sets the translated title, and does the same for
    // W, H and Resolution below.
    label_title = named(new QLabel(QStringLiteral("TextLabel"), horizontalWidget), "label_title");
    label_title->setFixedHeight(30);
    label_title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    label_title->setStyleSheet(QStringLiteral("background-color: rgb(59, 105, 161); color: white;"));
    pushButton_close = iconButton(horizontalWidget, "pushButton_close", QStyle::SP_TitleBarCloseButton, QSize(30, 30));
    pushButton_close->setStyleSheet(QStringLiteral("background-color: rgb(59, 105, 161); border: none;"));
    title->addWidget(label_title);
    title->addWidget(pushButton_close);
    rows->addWidget(horizontalWidget);

    horizontalWidget1 = named(new QWidget(window), "horizontalWidget1");
    horizontalWidget1->setStyleSheet(QStringLiteral("background-color: #182029;"));
    auto *bar = new QHBoxLayout(horizontalWidget1);
    bar->setContentsMargins(0, 0, 0, 0);
    scrollArea = named(new QScrollArea(horizontalWidget1), "scrollArea");
    // fitWindowToWebView adds this height to the window, so the bar must not depend on its
    // contents.
    scrollArea->setFixedHeight(60);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea->setFrameShape(QFrame::NoFrame);
    // The contents follow the bar's width between 800 and 1204 pixels. In a narrower window, such
    // as 402 pixels for the smallest page, they stay at 800 and the horizontal scroll bar appears.
    scrollArea->setWidgetResizable(true);
    // Made without a parent, as the scroll area takes ownership in setWidget below.
    horizontalWidget_2 = named(new QWidget, "horizontalWidget_2");
    horizontalWidget_2->setMinimumWidth(800);
    horizontalWidget_2->setMaximumWidth(1204);
    auto *controls = new QHBoxLayout(horizontalWidget_2);
    controls->setSpacing(8);
    controls->setContentsMargins(10, 0, 10, 0);
    pushButton_back = iconButton(horizontalWidget_2, "pushButton_back", QStyle::SP_ArrowBack, QSize(16, 16));
    pushButton_front = iconButton(horizontalWidget_2, "pushButton_front", QStyle::SP_ArrowForward, QSize(16, 16));
    pushButton_refresh = iconButton(horizontalWidget_2, "pushButton_refresh", QStyle::SP_BrowserReload, QSize(16, 16));
    horizontalWidget_3 = named(new QWidget(horizontalWidget_2), "horizontalWidget_3");
    horizontalWidget_3->setMinimumWidth(30);
    horizontalWidget_3->setMaximumWidth(460);
    horizontalWidget_3->setFixedHeight(24);
    horizontalWidget_3->setStyleSheet(QStringLiteral("border: 1px solid #3F4954;"));
    auto *address = new QHBoxLayout(horizontalWidget_3);
    address->setContentsMargins(0, 0, 0, 0);
    lineEdit_url = named(new QLineEdit(horizontalWidget_3), "lineEdit_url");
    lineEdit_url->setMinimumWidth(150);
    lineEdit_url->setMaximumWidth(400);
    lineEdit_url->setFixedHeight(22);
    // The border rule on horizontalWidget_3 has no selector and so reaches its children too;
    // border: none keeps the address line from drawing a second frame inside the first.
    lineEdit_url->setStyleSheet(QStringLiteral("background-color: #202833; color: white; border: none;"));
    pushButton_go = iconButton(horizontalWidget_3, "pushButton_go", QStyle::SP_MediaPlay, QSize(18, 16));
    address->addWidget(lineEdit_url);
    address->addWidget(pushButton_go);
    label_x = smallLabel(horizontalWidget_2, "label_x", QStringLiteral("X"), 12);
    spinBox_x = spinBox(horizontalWidget_2, "spinBox_x");
    label_y = smallLabel(horizontalWidget_2, "label_y", QStringLiteral("Y"), 12);
    spinBox_y = spinBox(horizontalWidget_2, "spinBox_y");
    label_w = smallLabel(horizontalWidget_2, "label_w", QStringLiteral("W"), 12);
    spinBox_w = spinBox(horizontalWidget_2, "spinBox_w");
    label_h = smallLabel(horizontalWidget_2, "label_h", QStringLiteral("H"), 12);
    spinBox_h = spinBox(horizontalWidget_2, "spinBox_h");
    label_resolution = smallLabel(horizontalWidget_2, "label_resolution", QStringLiteral("Resolution"), 70);
    comboBox_reslotion = named(new QComboBox(horizontalWidget_2), "comboBox_reslotion");
    comboBox_reslotion->setFixedSize(100, 24);
    comboBox_reslotion->setStyleSheet(QStringLiteral(
        "QComboBox { background-color: #202833; color: white; } QComboBox QAbstractItemView { "
        "background-color: #202833; color: white; selection-background-color: #3B69A1; }"));
    // The order of this list is the order from left to right in the bar. Its element type is
    // spelled out because the pointers have different classes and no common type would be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{pushButton_back, pushButton_front, pushButton_refresh,
                                                      horizontalWidget_3, label_x, spinBox_x, label_y, spinBox_y,
                                                      label_w, spinBox_w, label_h, spinBox_h, label_resolution,
                                                      comboBox_reslotion})
        controls->addWidget(w);
    // Set after the layout is in place, since a scroll area needs the layout of its widget to
    // exist before setWidget.
    scrollArea->setWidget(horizontalWidget_2);
    bar->addWidget(scrollArea);
    rows->addWidget(horizontalWidget1);

    horizontalWidget2 = named(new QWidget(window), "horizontalWidget2");
    horizontalWidget2->setStyleSheet(QStringLiteral("background-color: rgb(59, 105, 161);"));
    auto *page = new QHBoxLayout(horizontalWidget2);
    // The margins leave a one-pixel blue frame at the left, right and bottom. They are the 2 and
    // the 1 that fitWindowToWebView adds to width and height, so both places must change together.
    page->setContentsMargins(1, 0, 1, 1);
    page->setSpacing(0);
    // Constructing the page area also begins its delayed browser start.
    widget = named(new Webview2Widget(horizontalWidget2), "widget");
    // Aligned to the top left so that the page area keeps the fixed size set by applyGeometry and
    // is not centred when the row is larger.
    page->addWidget(widget, 0, Qt::AlignLeft | Qt::AlignTop);
    // The stretch gives this row the spare height, so the title row and the bar do not grow with
    // the window.
    rows->addWidget(horizontalWidget2, 1);
}
