/*
 * Builds the widgets of the library panel in code: a tab widget with pages for materials, play
 * lists, tools and output control. Each page is put together the same way, with a layout holding a
 * scroll area whose content widget has a grid, and small helpers do the repeated steps. Texts are
 * set at the end by a separate function that can run again after a language change. Slots are then
 * connected by object name, so the names given here are part of the panel's behaviour and not just
 * labels.
 */
#include "app/library/medialibraryform.h"

#include "app/library/baselistwidget.h"
#include "app/library/fbasetreewidget.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Returns the object with its own type, so a widget can be created, named and assigned in one
// expression.
template <typename T> T *named(T *object, const char *name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// Returns the scroll area and hands the content's grid back through the grid argument; callers get
// the content widget itself from area->widget().
QScrollArea *scrollAreaIn(QWidget *page, QVBoxLayout *layout, const char *name, const char *contentName,
                          const QRect &geometry, QGridLayout **grid, const char *gridName)
{
    auto *area = named(new QScrollArea(page), name);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content follows the size of the viewport, so the geometry passed in is just a starting
    // size.
    area->setWidgetResizable(true);
    auto *content = named(new QWidget, contentName);
    content->setGeometry(geometry);
    *grid = named(new QGridLayout(content), gridName);
    (*grid)->setContentsMargins(0, 0, 0, 0);
    // Must come after the grid is installed: QScrollArea doesn't show a content widget whose
    // layout is added later. The call also takes ownership of the content, which was created
    // without a parent.
    area->setWidget(content);
    layout->addWidget(area);
    return area;
}

QPushButton *toolButton(QWidget *parent, const char *name)
{
    auto *button = named(new QPushButton(parent), name);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    button->setIconSize(QSize(24, 24));
    return button;
}

// Holds what the two trees have in common. Where they differ, in overwrite mode, drop indicator
// and size policy, setupUi sets the values after this call.
void setupTree(FBaseTreeWidget *tree)
{
    auto *header = new QTreeWidgetItem;
    header->setText(0, QStringLiteral("1"));
    tree->setHeaderItem(header);
    tree->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tree->setAutoScroll(false);
    tree->setDragEnabled(true);
    tree->setDragDropMode(QAbstractItemView::DragDrop);
    // With this action the drop target takes over the moved data, so the drag source doesn't
    // delete it.
    tree->setDefaultDropAction(Qt::TargetMoveAction);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

} // namespace

// Call it once, on a panel that has no layout yet. The order matters: the pages and widgets come
// first, then the texts, then the connections, since both later steps need the widgets to exist.
void MediaLibraryForm::setupUi(QWidget *panel)
{
    panel->setObjectName(QStringLiteral("mediaLibraryWidget"));
    panel->resize(447, 535);
    horizontalLayout = named(new QHBoxLayout(panel), "horizontalLayout");
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    groupBox = named(new QGroupBox(panel), "groupBox");
    horizontalLayout_4 = named(new QHBoxLayout(groupBox), "horizontalLayout_4");
    horizontalLayout_4->setContentsMargins(0, 0, 0, 0);
    tabWidget = named(new QTabWidget(groupBox), "tabWidget");
    tabWidget->setDocumentMode(true);
    tabWidget->setMinimumSize(100, 2);
    horizontalLayout_4->addWidget(tabWidget);
    horizontalLayout->addWidget(groupBox);

    // Material.
    tabWidget_Material = named(new QWidget, "tabWidget_Material");
    // The page has no parent yet; addTab gives it one further down. The other pages work the same
    // way.
    auto *materialLayout = named(new QVBoxLayout(tabWidget_Material), "verticalLayout");
    materialLayout->setSpacing(0);
    QGridLayout *grid3 = nullptr;
    // Fills grid3 through its address, so the grid can be used only after this call.
    scrollArea_2 = scrollAreaIn(tabWidget_Material, materialLayout, "scrollArea_2", "scrollAreaWidgetContents_2",
                                QRect(0, 0, 443, 504), &grid3, "gridLayout_3");
    scrollArea_2->setLineWidth(1);
    scrollArea_2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrollAreaWidgetContents_2 = scrollArea_2->widget();
    // A style sheet without a selector also applies to child widgets, so the search field and
    // buttons inside lose their borders as well.
    scrollAreaWidgetContents_2->setStyleSheet(QStringLiteral("border:0px;"));
    auto *column = named(new QVBoxLayout, "verticalLayout_3");
    column->setSpacing(0);
    column->setContentsMargins(-1, 0, -1, 0);
    auto *searchRow = named(new QHBoxLayout, "horizontalLayout_5");
    // A margin of -1 counts as unset and leaves the left and right sides to Qt's default; 6 pixels
    // are kept above and below the row.
    searchRow->setContentsMargins(-1, 6, -1, 6);
    lineEdit_search_name = named(new QLineEdit(scrollAreaWidgetContents_2), "lineEdit_search_name");
    lineEdit_search_name->setMinimumSize(0, 28);
    // Equal minimum and maximum heights fix the field at 28 pixels, while 16777215, Qt's largest
    // widget size, leaves the width unlimited.
    lineEdit_search_name->setMaximumSize(16777215, 28);
    searchRow->addWidget(lineEdit_search_name);
    auto *buttons = named(new QHBoxLayout, "horizontalLayout_2");
    buttons->setContentsMargins(-1, 0, -1, 0);
    // Built directly rather than through toolButton, so it keeps the style's default icon size
    // instead of 24 x 24.
    pushButton_add = named(new QPushButton(scrollAreaWidgetContents_2), "pushButton_add");
    pushButton_add->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    buttons->addWidget(pushButton_add);
    pushButton_delete = toolButton(scrollAreaWidgetContents_2, "pushButton_delete");
    buttons->addWidget(pushButton_delete);
    pushButton_show = toolButton(scrollAreaWidgetContents_2, "pushButton_show");
    buttons->addWidget(pushButton_show);
    searchRow->addLayout(buttons);
    column->addLayout(searchRow);
    progressBar_import = named(new QProgressBar(scrollAreaWidgetContents_2), "progressBar_import");
    progressBar_import->setMaximumHeight(14);
    progressBar_import->setTextVisible(true);
    // %v is the current value and %m the maximum, so step 3 of 10 reads "3 / 10".
    progressBar_import->setFormat(QStringLiteral("%v / %m"));
    // A hidden widget takes no space in the layout, so the tree moves up to the search row until
    // the bar is shown.
    progressBar_import->hide();
    column->addWidget(progressBar_import);
    treeWidget = named(new FBaseTreeWidget(scrollAreaWidgetContents_2), "treeWidget");
    setupTree(treeWidget);
    treeWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    treeWidget->setStyleSheet(QStringLiteral("margin:0px;"));
    // The tree scrolls its rows itself: grown to its contents inside the outer scroll
    // area, a library of thousands of rows would lay out and show every row widget.
    treeWidget->setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    treeWidget->setAutoScrollMargin(8);
    // Dropped data is inserted rather than written over existing items, and the view draws no drop
    // indicator. The play-list tree below has both settings the other way round.
    treeWidget->setDragDropOverwriteMode(false);
    treeWidget->setDropIndicatorShown(false);
    treeWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    column->addWidget(treeWidget);
    grid3->addLayout(column, 0, 0);
    // The order of the addTab calls fixes the tab indexes, 0 for this page up to 3 for the output
    // page, and retranslateUi sets the titles by those indexes. Moving a page means changing them
    // there too.
    tabWidget->addTab(tabWidget_Material, QString());

    // Compilation.
    tabWidget_Compilation = named(new QWidget, "tabWidget_Compilation");
    auto *compilationLayout = named(new QVBoxLayout(tabWidget_Compilation), "verticalLayout_2");
    QGridLayout *grid2 = nullptr;
    scrollArea_3 = scrollAreaIn(tabWidget_Compilation, compilationLayout, "scrollArea_3", "scrollAreaWidgetContents_3",
                                QRect(0, 0, 443, 504), &grid2, "gridLayout_2");
    scrollAreaWidgetContents_3 = scrollArea_3->widget();
    scrollAreaWidgetContents_3->setStyleSheet(QStringLiteral("border:0px;"));
    auto *column2 = named(new QVBoxLayout, "verticalLayout_4");
    column2->setSpacing(0);
    auto *searchRow2 = named(new QHBoxLayout, "horizontalLayout_6");
    searchRow2->setContentsMargins(-1, 6, -1, 6);
    lineEdit_search_name_Compilation =
        named(new QLineEdit(scrollAreaWidgetContents_3), "lineEdit_search_name_Compilation");
    lineEdit_search_name_Compilation->setMinimumSize(0, 28);
    lineEdit_search_name_Compilation->setMaximumSize(16777215, 28);
    searchRow2->addWidget(lineEdit_search_name_Compilation);
    auto *buttons2 = named(new QHBoxLayout, "horizontalLayout_3");
    buttons2->setContentsMargins(-1, 0, -1, 0);
    pushButton_add_Compilation = toolButton(scrollAreaWidgetContents_3, "pushButton_add_Compilation");
    buttons2->addWidget(pushButton_add_Compilation);
    pushButton_delete_Compilation = toolButton(scrollAreaWidgetContents_3, "pushButton_delete_Compilation");
    pushButton_delete_Compilation->setIcon(QIcon(QStringLiteral(":/resource/Material collection/delete_32.png")));
    buttons2->addWidget(pushButton_delete_Compilation);
    pushButton_show_Compilation = toolButton(scrollAreaWidgetContents_3, "pushButton_show_Compilation");
    buttons2->addWidget(pushButton_show_Compilation);
    searchRow2->addLayout(buttons2);
    column2->addLayout(searchRow2);
    treeWidget_Compilation = named(new FBaseTreeWidget(scrollAreaWidgetContents_3), "treeWidget_Compilation");
    setupTree(treeWidget_Compilation);
    // A right-click makes the tree emit customContextMenuRequested, and no menu appears unless
    // something handles that signal.
    treeWidget_Compilation->setContextMenuPolicy(Qt::CustomContextMenu);
    treeWidget_Compilation->setStyleSheet(QStringLiteral("border:0px;"));
    // Takes the size hint from the rows present when the tree is first shown; rows added later
    // don't change it.
    treeWidget_Compilation->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContentsOnFirstShow);
    treeWidget_Compilation->setDragDropOverwriteMode(true);
    treeWidget_Compilation->setDropIndicatorShown(true);
    column2->addWidget(treeWidget_Compilation);
    grid2->addLayout(column2, 0, 0);
    tabWidget->addTab(tabWidget_Compilation, QString());

    // Tool.
    tabWidget_Tool = named(new QWidget, "tabWidget_Tool");
    tabWidget_Tool->setStyleSheet(QStringLiteral("border:0px;"));
    auto *toolLayout = named(new QVBoxLayout(tabWidget_Tool), "verticalLayout_6");
    toolLayout->setSpacing(0);
    QGridLayout *grid = nullptr;
    scrollArea = scrollAreaIn(tabWidget_Tool, toolLayout, "scrollArea", "scrollAreaWidgetContents",
                              QRect(0, 0, 445, 506), &grid, "gridLayout");
    scrollArea->setStyleSheet(QStringLiteral("border:0px;"));
    scrollArea->setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    scrollAreaWidgetContents = scrollArea->widget();
    scrollAreaWidgetContents->setStyleSheet(QStringLiteral("border:0px;"));
    listWidget_Tool = named(new BaseListWidget(scrollAreaWidgetContents), "listWidget_Tool");
    listWidget_Tool->setMinimumSize(100, 0);
    // Here the list does grow with its contents, so the outer scroll area scrolls it, unlike the
    // material tree.
    listWidget_Tool->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    listWidget_Tool->setDragEnabled(false);
    listWidget_Tool->setDragDropOverwriteMode(true);
    listWidget_Tool->setDragDropMode(QAbstractItemView::DragDrop);
    // Items flow into further rows when one is full, and the Adjust mode lays them out again when
    // the list is resized.
    listWidget_Tool->setWrapping(true);
    listWidget_Tool->setResizeMode(QListView::Adjust);
    grid->addWidget(listWidget_Tool, 1, 2);
    tabWidget->addTab(tabWidget_Tool, QString());

    // Output control.
    tabWidget_output = named(new QWidget, "tabWidget_output");
    auto *outputLayout = named(new QVBoxLayout(tabWidget_output), "verticalLayout_8");
    outputLayout->setSpacing(0);
    QGridLayout *grid4 = nullptr;
    // This page gets just an empty content widget with a grid. Controls for it can be added later
    // through the layout of scrollAreaWidgetContents_4.
    scrollArea_4 = scrollAreaIn(tabWidget_output, outputLayout, "scrollArea_4", "scrollAreaWidgetContents_4",
                                QRect(0, 0, 445, 506), &grid4, "gridLayout_4");
    scrollArea_4->setStyleSheet(QStringLiteral("border:0px;"));
    scrollAreaWidgetContents_4 = scrollArea_4->widget();
    tabWidget->addTab(tabWidget_output, QString());

    // Uses the buttons, search fields and all four tabs without null checks, so it can't move
    // further up.
    retranslateUi(panel);
    tabWidget->setCurrentIndex(0);
    // Connects the panel's slots named on_<object>_<signal> to child widgets with that object
    // name. Renaming a widget in this function without its slot loses the connection with no
    // compile error, and a second call would make the slots run twice.
    QMetaObject::connectSlotsByName(panel);
}

// Touches texts alone, so it can be called again at any time after setupUi.
void MediaLibraryForm::retranslateUi(QWidget *panel)
{
    // Translations are looked up by this context together with the source text. If either no
    // longer matches the translation file, the English text is shown.
    const char *context = "mediaLibraryWidget";
    panel->setWindowTitle(QCoreApplication::translate(context, "Form"));
    groupBox->setTitle(QString());
    lineEdit_search_name->setPlaceholderText(QString());
    for (QPushButton *button : {pushButton_add, pushButton_delete, pushButton_show, pushButton_add_Compilation,
                                pushButton_delete_Compilation, pushButton_show_Compilation})
        button->setText(QString());
    tabWidget->setTabText(0, QCoreApplication::translate(context, "Material"));
    tabWidget->setTabText(1, QCoreApplication::translate(context, "Compilation"));
    tabWidget->setTabText(2, QCoreApplication::translate(context, "Tool"));
    tabWidget->setTabText(3, QCoreApplication::translate(context, "Output control"));
    lineEdit_search_name_Compilation->setPlaceholderText(QCoreApplication::translate(context, "Enter keyword search"));
}
