/*
 * Builds the window's widgets and layouts in code, without texts, icons or list entries. setupUi
 * has setupFrame make the title bar and the body, then puts the file table on the left and the
 * options on the right in one horizontal layout. Small helper functions create the named widgets
 * and the option rows. The member pointers stay null until setupUi has run, so nothing may use
 * them earlier. Object names matter here because the style sheets select by them.
 */
#include "transcodeform.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QLabel *caption(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

// The local pointer hides the function's name, so the helper cannot be called again inside its own
// body.
QPushButton *button(QWidget *parent, const char *name, int width, int height)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFixedSize(width, height);
    return button;
}

// The fixed width keeps the row's layout steady whatever entries the box gets later.
QComboBox *combo(QWidget *parent, const char *name, int width)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setFixedHeight(24);
    box->setFixedWidth(width);
    return box;
}

// A line edit with its unit beside it, in one bordered box.
QFrame *unitBox(QWidget *parent, const char *boxName, QLineEdit *&edit, const char *editName, QLabel *&unit,
                const char *unitName)
{
    auto *box = new QFrame(parent);
    box->setObjectName(boxName);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // edit and unit are references to the form's members, so this call is what sets lineEdit_rate
    // and label_kbps, and likewise lineEdit_fps and label_fps.
    edit = new QLineEdit(box);
    edit->setObjectName(editName);
    edit->setFixedSize(60, 24);
    edit->setAlignment(Qt::AlignCenter);
    unit = caption(box, unitName);
    unit->setFixedHeight(24);
    unit->setAlignment(Qt::AlignCenter);
    // Only a minimum, so a longer unit text can still widen the label.
    unit->setMinimumWidth(36);
    layout->addWidget(edit);
    layout->addWidget(unit);
    return box;
}

// A caption of the options' width, its field and what follows, left-aligned.
void addRow(QVBoxLayout *options, QLabel *label, QWidget *field, QWidget *extra = nullptr)
{
    auto *row = new QHBoxLayout;
    // One caption width for these rows puts their fields in one vertical line.
    label->setFixedWidth(80);
    row->addWidget(label);
    row->addWidget(field);
    if (extra) row->addWidget(extra);
    // Takes the spare width; without it the layout would spread the fixed-size widgets apart.
    row->addStretch();
    options->addLayout(row);
}

// The mirror of addRow: the stretch comes before the widget and pushes it to the right edge.
void addRightAligned(QVBoxLayout *options, QWidget *widget)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(widget);
    options->addLayout(row);
}

} // namespace

void TranscodeForm::setupUi(QWidget *window)
{
    window->setObjectName("ZvTranscodeWidget");
    window->resize(961, 500);
    window->setMinimumSize(840, 500);
    // Equal least and greatest heights fix the window at 500 pixels, while the width can go from
    // 840 to 961. At 961 the frame's side margins of 2 leave 957, and a table of 660 leaves 297
    // for the options.
    window->setMaximumSize(961, 500);

    // Has to come first, as both columns are built inside the body it returns. The order of the
    // two column calls decides which stands on the left.
    QWidget *body = setupFrame(window);
    auto *columns = new QHBoxLayout(body);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    setupFileColumn(body, columns);
    setupOptionColumn(body, columns);
}

QWidget *TranscodeForm::setupFrame(QWidget *window)
{
    auto *root = new QVBoxLayout(window);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto *titleRow = new QWidget(window);
    titleRow->setObjectName("widget_title");
    titleRow->setFixedHeight(30);
    // Lets a plain QWidget paint the background that its style sheet gives.
    titleRow->setAttribute(Qt::WA_StyledBackground);
    // The selector names the row itself, so the colour is not passed on to the labels and the
    // button inside.
    titleRow->setStyleSheet("#widget_title { background-color: rgb(59, 105, 161); }");
    auto *titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setContentsMargins(2, 0, 0, 0);
    titleLayout->setSpacing(0);
    label_icon = caption(titleRow, "label_icon");
    label_icon->setFixedSize(28, 28);
    // Scales a pixmap of any size to the 28 by 28 label.
    label_icon->setScaledContents(true);
    label_title = caption(titleRow, "label_title");
    QFont titleFont("Microsoft YaHei", 12);
    titleFont.setBold(false);
    label_title->setFont(titleFont);
    label_title->setStyleSheet("color: white;");
    pushButton_close = button(titleRow, "pushButton_close", 30, 30);
    pushButton_close->setIconSize(QSize(24, 24));
    pushButton_close->setFlat(true);
    pushButton_close->setStyleSheet("QPushButton { border: none; background: transparent; }"
                                    "QPushButton:hover { background-color: rgb(26, 95, 180); }"
                                    "QPushButton:pressed { background-color: rgb(21, 76, 147); }");
    titleLayout->addWidget(label_icon);
    // The stretch of 1 gives the title all spare width and keeps the close button at the right
    // edge.
    titleLayout->addWidget(label_title, 1);
    titleLayout->addWidget(pushButton_close);
    root->addWidget(titleRow);

    auto *frame = new QFrame(window);
    frame->setObjectName("frame_body");
    frame->setStyleSheet("#frame_body { background-color: rgb(59, 105, 161); }"
                         "#widget_body { background-color: rgb(24, 32, 41); }");
    auto *frameLayout = new QVBoxLayout(frame);
    // The frame's colour shows in these margins as a border of 2 pixels left, right and below; the
    // title bar, in the same colour, closes the top.
    frameLayout->setContentsMargins(2, 0, 2, 2);
    auto *body = new QWidget(frame);
    body->setObjectName("widget_body");
    body->setAttribute(Qt::WA_StyledBackground);
    frameLayout->addWidget(body);
    root->addWidget(frame, 1);
    return body;
}

void TranscodeForm::setupFileColumn(QWidget *body, QHBoxLayout *columns)
{
    // Created without a parent; addLayout at the end gives it to columns, while the widgets in it
    // belong to body from the start.
    auto *left = new QVBoxLayout;
    left->setSpacing(6);
    tableWidget = new QTableWidget(body);
    tableWidget->setObjectName("tableWidget");
    // A first value only: TranscodeFileTable::setHeaders replaces it with the sum of the column
    // widths plus the frame.
    tableWidget->setFixedWidth(660);
    left->addWidget(tableWidget, 1);
    auto *leftButtons = new QHBoxLayout;
    leftButtons->setContentsMargins(10, 0, 0, 12);
    leftButtons->setSpacing(10);
    pushButton_import = button(body, "pushButton_import", 80, 30);
    pushButton_delete = button(body, "pushButton_delete", 80, 30);
    leftButtons->addWidget(pushButton_import);
    leftButtons->addWidget(pushButton_delete);
    leftButtons->addStretch();
    left->addLayout(leftButtons);
    columns->addLayout(left);
}

void TranscodeForm::setupOptionColumn(QWidget *body, QHBoxLayout *columns)
{
    auto *right = new QFrame(body);
    right->setObjectName("frame_options");
    // These names must match the ones given to the widgets below. A renamed widget loses its
    // border or background without any error.
    right->setStyleSheet("#frame_options { border: 1px solid rgb(63, 73, 84); }"
                         "#frame_options QLabel { color: white; }"
                         "#frame_rateBox, #frame_fpsBox { border: 1px solid rgb(63, 73, 84); }"
                         "#label_kbps, #label_fps { background-color: rgb(63, 73, 84); }");
    auto *options = new QVBoxLayout(right);
    options->setContentsMargins(10, 10, 10, 12);
    options->setSpacing(10);

    label_savePath = caption(right, "label_savePath");
    lineEdit_path = new QLineEdit(right);
    lineEdit_path->setObjectName("lineEdit_path");
    lineEdit_path->setFixedHeight(24);
    {
        // Built by hand because the path field should grow with the column, while addRow puts its
        // stretch after the field.
        auto *row = new QHBoxLayout;
        row->addWidget(label_savePath);
        row->addWidget(lineEdit_path, 1);
        options->addLayout(row);
    }
    pushButton_change = button(right, "pushButton_change", 80, 24);
    addRightAligned(options, pushButton_change);
    label_coding = caption(right, "label_coding");
    comboBox_code = combo(right, "comboBox_code", 120);
    addRow(options, label_coding, comboBox_code);
    label_quality = caption(right, "label_quality");
    comboBox_quality = combo(right, "comboBox_quality", 120);
    addRow(options, label_quality, comboBox_quality);
    label_rate = caption(right, "label_rate");
    comboBox_rate = combo(right, "comboBox_rate", 85);
    // lineEdit_rate and label_kbps are null until this unitBox call has filled them in.
    addRow(options, label_rate, comboBox_rate,
           unitBox(right, "frame_rateBox", lineEdit_rate, "lineEdit_rate", label_kbps, "label_kbps"));
    label_fpsCaption = caption(right, "label_fpsCaption");
    comboBox_fps = combo(right, "comboBox_fps", 85);
    addRow(options, label_fpsCaption, comboBox_fps,
           unitBox(right, "frame_fpsBox", lineEdit_fps, "lineEdit_fps", label_fps, "label_fps"));

    label_resolution = caption(right, "label_resolution");
    lineEdit_w = new QLineEdit(right);
    lineEdit_w->setObjectName("lineEdit_w");
    lineEdit_w->setFixedSize(80, 24);
    label_star = caption(right, "label_star");
    // Starts from the label's own font so that only the size changes, not the family.
    QFont starFont = label_star->font();
    starFont.setPointSize(11);
    label_star->setFont(starFont);
    label_star->setAlignment(Qt::AlignCenter);
    label_star->setFixedWidth(16);
    lineEdit_h = new QLineEdit(right);
    lineEdit_h->setObjectName("lineEdit_h");
    lineEdit_h->setFixedSize(80, 24);
    {
        auto *row = new QHBoxLayout;
        // The same 80 as in addRow, which has no room for the three widgets that follow this
        // caption.
        label_resolution->setFixedWidth(80);
        row->addWidget(label_resolution);
        row->addWidget(lineEdit_w);
        row->addWidget(label_star);
        row->addWidget(lineEdit_h);
        row->addStretch();
        options->addLayout(row);
    }
    // Keeps the option rows packed at the top and pushes Start to the bottom.
    options->addStretch();
    pushButton_start = button(right, "pushButton_start", 80, 30);
    addRightAligned(options, pushButton_start);
    // The file column has no stretch, so the options take whatever width the table leaves.
    columns->addWidget(right, 1);
}
