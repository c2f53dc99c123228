/*
 * Builds the widget tree of a dialog in code: two list groups at the left, two canvas blocks one
 * above the other in the middle, a replaceable panel at the right and a row of buttons along the
 * bottom. setupUi drives it and hands the form's member pointers by reference to the helpers,
 * which create the widgets and fill those pointers in. Widgets start without a parent; adding them
 * to layouts that end up under the dialog makes the dialog their owner, so the form keeps plain
 * pointers. No signal is connected and no caption text is set here.
 */
#include "app/layout/screenmanagementform.h"

#include "app/layout/layoutresources.h"
#include "app/canvas/d3drealoutputwidget.h"
#include "app/canvas/d3dvirtualwidget.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Returns the pointer it was given, with its own type, so that a widget or layout can be created,
// named and stored or added in one expression. Style sheet selectors and findChild match these
// names. The name is read as Latin-1, so plain ASCII is expected.
template <typename T> T *named(T *object, const char *name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// Without a focus policy a click leaves the keyboard focus where it was, so using a tool does not
// take it from a canvas. The button has no parent until canvasBlock adds it to a tool column.
QPushButton *toolButton(const char *name, const char *icon)
{
    auto *button = named(new QPushButton, name);
    button->setFixedSize(24, 24);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(QIcon(QString::fromUtf8(icon)));
    button->setIconSize(QSize(24, 24));
    return button;
}

// A list's group: header icon, caption and add button over the list.
QGroupBox *listGroup(const char *name, const char *iconLabel, const char *icon, QLabel *&caption,
                     const char *captionName, QPushButton *&add, const char *addName, QListWidget *&list,
                     const char *listName)
{
    // The caption, add button and list go back to the caller through the reference parameters,
    // while the group itself is the return value.
    auto *group = named(new QGroupBox, name);
    group->setMaximumWidth(228);
    auto *column = new QVBoxLayout(group);
    // The list's least width and the group's greatest leave no room for side margins: with
    // them the list's right edge, and its rows' delete buttons, lay outside the group.
    int left = 0, top = 0, right = 0, bottom = 0;
    column->getContentsMargins(&left, &top, &right, &bottom);
    // The list needs at least 220 pixels and the group allows 228, so 8 are left: side margins of
    // 9 each would ask for 238. The top and bottom margins read just above are put back unchanged.
    column->setContentsMargins(0, top, 0, bottom);
    auto *header = new QWidget;
    header->setMaximumHeight(30);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(3, 3, 3, 0);
    auto *iconBox = named(new QLabel, iconLabel);
    iconBox->setFixedSize(20, 20);
    // A border-image is stretched over the whole 20 by 20 label, so a picture of another size
    // still fits the box.
    iconBox->setStyleSheet(QStringLiteral("border-image: url(%1);").arg(QString::fromLatin1(icon)));
    caption = named(new QLabel, captionName);
    add = named(new QPushButton, addName);
    add->setFixedSize(20, 20);
    add->setFocusPolicy(Qt::NoFocus);
    add->setIcon(QIcon(QStringLiteral(":/resource/Material collection/import_20.png")));
    add->setStyleSheet(QStringLiteral("border:0px;padding:0px;margin:0px;"));
    headerRow->addWidget(iconBox);
    headerRow->addWidget(caption);
    // The stretch takes the spare width of the header, which keeps the caption at the left and the
    // add button at the right edge.
    headerRow->addStretch();
    headerRow->addWidget(add);
    column->addWidget(header);
    auto *host = new QWidget;
    host->setMinimumHeight(220);
    // A style sheet without a selector also applies to the children, so the list inside loses its
    // border together with this host.
    host->setStyleSheet(QStringLiteral("border:0px;"));
    auto *hostColumn = new QVBoxLayout(host);
    hostColumn->setContentsMargins(0, 0, 0, 0);
    list = named(new QListWidget, listName);
    list->setMinimumWidth(220);
    hostColumn->addWidget(list);
    // The host has the only stretch in the column and the header is capped at 30 pixels, so extra
    // height goes to the list.
    column->addWidget(host, 1);
    return group;
}

// A canvas block: caption, the canvas with its tool column and scroll bars.
template <typename Canvas>
QWidget *canvasBlock(QLabel *&caption, const char *captionName, Canvas *&canvas, const char *canvasName,
                     QWidget *&tools, const char *toolsName, const QList<QPushButton *> &buttons, QScrollBar *&vertical,
                     const char *verticalName, QScrollBar *&horizontal, const char *horizontalName)
{
    // One grid of three columns: the caption lies over all of them, the middle row holds tools,
    // canvas and vertical bar, and the horizontal bar sits in column 1 so that it is as wide as
    // the canvas alone.
    auto *block = new QWidget;
    auto *grid = new QGridLayout(block);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    caption = named(new QLabel, captionName);
    caption->setAlignment(Qt::AlignCenter);
    caption->setMaximumHeight(24);
    // Being a template lets the form's pointer keep the exact canvas type. Canvas must be
    // constructible without arguments; its parent comes from the grid below.
    canvas = named(new Canvas, canvasName);
    canvas->setMinimumHeight(400);
    // StrongFocus lets the canvas take the keyboard focus by Tab and by click, but not by turning
    // the wheel over it.
    canvas->setFocusPolicy(Qt::StrongFocus);
    tools = named(new QWidget, toolsName);
    // 32 is a 24-pixel tool button plus the side margins of 4 on each side set below; a wider
    // button needs a larger maximum here.
    tools->setMaximumWidth(32);
    auto *toolColumn = new QVBoxLayout(tools);
    toolColumn->setContentsMargins(4, 0, 4, 0);
    // The expanding spacer comes before the buttons and so pushes them to the bottom of the
    // column. 192 is only its preferred height: it shrinks when the block gets low.
    toolColumn->addItem(new QSpacerItem(20, 192, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // The order of the list is the order on screen, from top to bottom.
    for (QPushButton *button : buttons) toolColumn->addWidget(button);
    vertical = named(new QScrollBar(Qt::Vertical), verticalName);
    horizontal = named(new QScrollBar(Qt::Horizontal), horizontalName);
    grid->addWidget(caption, 0, 0, 1, 3);
    grid->addWidget(tools, 1, 0);
    grid->addWidget(canvas, 1, 1);
    grid->addWidget(vertical, 1, 2);
    grid->addWidget(horizontal, 2, 1);
    return block;
}

} // namespace

void ScreenManagementForm::setupUi(QDialog *dialog)
{
    // Comes before the first ":/resource" path is used: Qt finds such files only while the
    // resource that holds them is registered.
    initLayoutResources();
    dialog->setObjectName(QStringLiteral("ScreenManagement"));
    dialog->resize(1192, 979);
    gridLayout_5 = named(new QGridLayout(dialog), "gridLayout_5");
    gridLayout_5->setContentsMargins(0, 0, 0, 0);
    gridLayout_5->setVerticalSpacing(0);
    // Nothing is put in this row here, so it takes no height. It lies in the outer grid, which has
    // no margins, so contents added to it would reach the dialog's edges, while the row below
    // keeps its own margins of 15.
    horizontalLayouTitle = named(new QHBoxLayout, "horizontalLayouTitle");
    gridLayout_5->addLayout(horizontalLayouTitle, 0, 0);
    verticalLayout_3 = named(new QVBoxLayout, "verticalLayout_3");
    verticalLayout_3->setSpacing(11);
    verticalLayout_3->setContentsMargins(15, 8, 15, 15);
    gridLayout_5->addLayout(verticalLayout_3, 1, 0);

    auto *horizontalLayout_4 = named(new QHBoxLayout, "horizontalLayout_4");
    horizontalLayout_4->setSpacing(11);
    auto *lists = named(new QVBoxLayout, "verticalLayout");
    lists->setSpacing(10);
    lists->addWidget(listGroup("groupBox_output", "label_2", ":/resource/zvicon/output_list_32.png", label, "label",
                               pushButton_output_add, "pushButton_output_add", listWidget_output, "listWidget_output"));
    // listGroup's result went straight into the layout, so the group is fetched back by position:
    // item 0 here, item 1 for the screen group. The cast is unchecked; anything inserted ahead of
    // a group in this column shifts the index and gives a wrong pointer.
    groupBox_output = static_cast<QGroupBox *>(lists->itemAt(0)->widget());
    lists->addWidget(listGroup("groupBox_screen", "label_4", ":/resource/zvicon/screen_list_32.png", label_5, "label_5",
                               pushButton_sceen_add, "pushButton_sceen_add", listWidget_screen, "listWidget_screen"));
    groupBox_screen = static_cast<QGroupBox *>(lists->itemAt(1)->widget());
    horizontalLayout_4->addLayout(lists);

    // All tool buttons must exist before the canvasBlock calls below, because the braced lists
    // there copy the pointers. A button created later would go into its list as null.
    pushButton_virtual_screenLinkage = toolButton("pushButton_virtual_screenLinkage", ":/resource/zvicon/Screen linkage_24.png");
    pushButton_virtual_moveCanvas = toolButton("pushButton_virtual_moveCanvas", ":/resource/programEditor/move_canvas.png");
    pushButton_virtual_returnOrigin = toolButton("pushButton_virtual_returnOrigin", ":/resource/programEditor/return_origin.png");
    pushButton_virtual_enlarge = toolButton("pushButton_virtual_enlarge", ":/resource/zvicon/enlarge_24.png");
    pushButton_virtual_shrink = toolButton("pushButton_virtual_shrink", ":/resource/zvicon/reduce_24.png");
    pushButton_virtual_selfAdaption = toolButton("pushButton_virtual_selfAdaption", ":/resource/programEditor/self_adaption.png");
    pushButton_real_previewDisplay = toolButton("pushButton_real_previewDisplay", ":/resource/zvicon/previewShow_24.png");
    pushButton_real_screenNameDisplay = toolButton("pushButton_real_screenNameDisplay", ":/resource/zvicon/screenShow_24.png");
    pushButton_real_moveCanvas = toolButton("pushButton_real_moveCanvas", ":/resource/programEditor/move_canvas.png");
    pushButton_real_returnOrigin = toolButton("pushButton_real_returnOrigin", ":/resource/programEditor/return_origin.png");
    pushButton_real_enlarge = toolButton("pushButton_real_enlarge", ":/resource/zvicon/enlarge_24.png");
    pushButton_real_shrink = toolButton("pushButton_real_shrink", ":/resource/zvicon/reduce_24.png");
    pushButton_real_selfAdaption = toolButton("pushButton_real_selfAdaption", ":/resource/programEditor/self_adaption.png");

    auto *preview = named(new QWidget, "widget_PreView");
    auto *previewColumn = new QVBoxLayout(preview);
    previewColumn->setContentsMargins(0, 0, 0, 0);
    auto *widget_5 = named(new QWidget, "widget_5");
    // Both canvases ask for at least 400 pixels and stand one above the other, so this column
    // alone keeps the dialog higher than 800.
    auto *canvases = named(new QGridLayout(widget_5), "gridLayout");
    canvases->setContentsMargins(0, 0, 0, 0);
    canvases->setVerticalSpacing(0);
    canvases->addWidget(canvasBlock(label_27, "label_27", widget_virtual, "widget_virtual", widget_icongroup,
                                    "widget_icongroup",
                                    {pushButton_virtual_screenLinkage, pushButton_virtual_moveCanvas,
                                     pushButton_virtual_returnOrigin, pushButton_virtual_enlarge,
                                     pushButton_virtual_shrink, pushButton_virtual_selfAdaption},
                                    verticalScrollBar_virtual, "verticalScrollBar_virtual", horizontalScrollBar_virtual,
                                    "horizontalScrollBar_virtual"),
                        0, 0);
    canvases->addWidget(canvasBlock(label_58, "label_58", widget_real, "widget_real", widget_7, "widget_7",
                                    {pushButton_real_previewDisplay, pushButton_real_screenNameDisplay,
                                     pushButton_real_moveCanvas, pushButton_real_returnOrigin, pushButton_real_enlarge,
                                     pushButton_real_shrink, pushButton_real_selfAdaption},
                                    verticalScrollBar_real, "verticalScrollBar_real", horizontalScrollBar_real,
                                    "horizontalScrollBar_real"),
                        1, 0);
    previewColumn->addWidget(widget_5);
    // The only stretch in this row: when the dialog gets wider, the canvases take the extra width
    // rather than the lists or the panel.
    horizontalLayout_4->addWidget(preview, 1);

    widget_Replaceable = named(new QWidget, "widget_Replaceable");
    auto *replaceableColumn = new QVBoxLayout(widget_Replaceable);
    replaceableColumn->setContentsMargins(0, 0, 0, 0);
    auto *widget_6 = named(new QWidget, "widget_6");
    auto *gridLayout_2 = named(new QGridLayout(widget_6), "gridLayout_2");
    auto *verticalLayout_7 = named(new QVBoxLayout, "verticalLayout_7");
    // Created empty and without a layout. Code that fills it has to give it a layout if the
    // contents are to follow its size.
    widget_dynamic = named(new QWidget, "widget_dynamic");
    verticalLayout_7->addWidget(widget_dynamic);
    gridLayout_2->addLayout(verticalLayout_7, 0, 0);
    replaceableColumn->addWidget(widget_6);
    horizontalLayout_4->addWidget(widget_Replaceable);
    // The stretch gives spare height to the lists and canvases; the button row added at the end
    // keeps its natural height.
    verticalLayout_3->addLayout(horizontalLayout_4, 1);

    auto *horizontalLayout_7 = named(new QHBoxLayout, "horizontalLayout_7");
    pushButton_mark = named(new QPushButton, "pushButton_mark");
    pushButton_8 = named(new QPushButton, "pushButton_8");
    pushButton_8->setCheckable(false);
    pushButton_6 = named(new QPushButton, "pushButton_6");
    pushButton_7 = named(new QPushButton, "pushButton_7");
    horizontalLayout_7->addWidget(pushButton_mark);
    // This expanding spacer and the one at the end of the row share the spare width equally, so
    // the three buttons between them stand centred in the space that pushButton_mark leaves. The
    // fixed spacers keep 40 pixels between neighbours, in addition to the layout's own spacing.
    horizontalLayout_7->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    horizontalLayout_7->addWidget(pushButton_8);
    horizontalLayout_7->addItem(new QSpacerItem(40, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    horizontalLayout_7->addWidget(pushButton_6);
    horizontalLayout_7->addItem(new QSpacerItem(40, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    horizontalLayout_7->addWidget(pushButton_7);
    horizontalLayout_7->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_3->addLayout(horizontalLayout_7);
}
