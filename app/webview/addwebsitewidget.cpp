/*
 * Builds a frameless, fixed-size dialog in code and reports its two texts through one signal. The
 * constructor creates the widgets with placeholder captions, puts the title bar on top, then lets
 * applyTheme fill in the translated captions and the colours. Button clicks reach their slots by
 * object name, so the names set in setupUi are part of the wiring.
 */
#include "app/webview/addwebsitewidget.h"

#include "app/common/columnwidth.h"
#include "app/common/lanstr.h"
#include "app/common/stylename.h"
#include "app/common/zvcustomtitlebar.h"
#include "zvrender/element/elementfactory.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Starts from the application's default font and changes only its size.
QFont pointFont(int points)
{
    QFont font;
    font.setPointSize(points);
    return font;
}

QString buttonStyle(bool dark)
{
    const QString normal = dark ? QStringLiteral("background-color:#181C26; color:white; border:1px solid #3F4954;")
                                : QStringLiteral("background-color:#FFFFFF; color:#111111; border:1px solid #B2B2B2;");
    // A pressed button is usually hovered too; the pressed rule stands last so that its colour
    // wins.
    return QStringLiteral("QPushButton{") + normal + QStringLiteral(" border-radius:2px; font-size:11pt;}") +
           QStringLiteral("QPushButton:hover{background-color:#2075DB;} QPushButton:pressed{background-color:#1C6BC2;}");
}

} // namespace

// setupUi must run first, since the steps after it use the widgets and the layout it creates.
addWebsiteWidget::addWebsiteWidget(int number, QWidget *parent) : QDialog(parent)
{
    setupUi();
    // Closing schedules deletion, so the dialog has to be created with new and the caller must not
    // keep a plain pointer past the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto *titleRow = new QHBoxLayout;
    ZvCustomTitleBar::addTo(titleRow, this, lanStr("Website"));
    auto *top = new QVBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addLayout(titleRow);
    // Index 0 puts the title row above the fields and buttons that setupUi has already added.
    verticalLayout_2->insertLayout(0, top);
    applyTheme();
    // With number 3 the field starts as the translated "Webpage" followed by "3".
    lineEdit_name->setText(lanStr("Webpage") + QString::number(number));
    lineEdit_url->setText(QString::fromStdWString(defaultWebPageAddress));
}

void addWebsiteWidget::setupUi()
{
    setObjectName(QStringLiteral("addWebsiteWidget"));
    setFixedSize(400, 230);
    setWindowTitle(QStringLiteral("Dialog"));
    verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setSpacing(0);
    // The one-pixel margin left, right and below lets the dialog's own background show as a thin
    // frame around the panels. In the dark style it is blue; in the light style it has the panels'
    // colour and does not stand out.
    verticalLayout_2->setContentsMargins(1, 0, 1, 1);
    verticalWidget = new QWidget(this);
    verticalWidget->setObjectName(QStringLiteral("verticalWidget"));
    auto *fields = new QVBoxLayout(verticalWidget);
    fields->setSpacing(20);
    fields->setContentsMargins(10, 30, 10, 10);
    // Builds one caption and field pair. The label and edit are references to the member pointers,
    // because the call is what fills them.
    const auto row = [&](QLabel *&label, const char *labelName, const QString &text, QLineEdit *&edit,
                         const char *editName) {
        auto *line = new QHBoxLayout;
        label = new QLabel(text, verticalWidget);
        label->setObjectName(QLatin1String(labelName));
        label->setFixedWidth(90);
        label->setMaximumHeight(24);
        label->setFont(pointFont(10));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        edit = new QLineEdit(verticalWidget);
        edit->setObjectName(QLatin1String(editName));
        edit->setFont(pointFont(10));
        line->addWidget(label);
        line->addWidget(edit);
        fields->addLayout(line);
    };
    row(label_name, "label_name", QStringLiteral("name"), lineEdit_name, "lineEdit_name");
    lineEdit_name->setMaximumHeight(24);
    row(label_url, "label_url", QStringLiteral("url"), lineEdit_url, "lineEdit_url");
    lineEdit_url->setMinimumHeight(24);
    lineEdit_url->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The stretch takes the spare height, which keeps both rows together at the top of the panel.
    fields->addStretch(1);
    verticalLayout_2->addWidget(verticalWidget, 1);
    widget1 = new QWidget(this);
    widget1->setObjectName(QStringLiteral("widget1"));
    auto *buttons = new QHBoxLayout(widget1);
    pushButton_ok = new QPushButton(QStringLiteral("OK"), widget1);
    pushButton_ok->setObjectName(QStringLiteral("pushButton_ok"));
    pushButton_cancel = new QPushButton(QStringLiteral("Cancel"), widget1);
    pushButton_cancel->setObjectName(QStringLiteral("pushButton_cancel"));
    for (QPushButton *button : {pushButton_ok, pushButton_cancel}) {
        button->setFixedSize(100, 36);
        button->setFont(pointFont(11));
        buttons->addWidget(button);
    }
    verticalLayout_2->addWidget(widget1);
    // Connects slots named on_<object name>_<signal> to the children that bear those names. It has
    // to come after the buttons exist and are named; renaming one without its slot would break the
    // click silently.
    QMetaObject::connectSlotsByName(this);
}

// Sets every caption and colour afresh from the current language and style, so it can be called
// again on an open dialog after either has changed.
void addWebsiteWidget::applyTheme()
{
    label_name->setText(lanStr("Material Name"));
    label_url->setText(lanStr("Web URL"));
    pushButton_ok->setText(lanStr("OK"));
    pushButton_cancel->setText(lanStr("Cancel"));
    const bool dark = currentStyleName() == QLatin1String("Dark");
    setStyleSheet(dark ? QStringLiteral("QDialog#addWebsiteWidget{background-color: rgb(59, 105, 161);}")
                       : QStringLiteral("QDialog#addWebsiteWidget{background-color: #EEEEF2;}"));
    // The declaration has no selector, so it reaches the panel's children as well; labels, fields
    // and buttons then add their own sheets.
    const QString panel =
        dark ? QStringLiteral("background-color: rgb(24, 32, 41);") : QStringLiteral("background-color: #EEEEF2;");
    verticalWidget->setStyleSheet(panel);
    widget1->setStyleSheet(panel);
    const QString label = dark ? QStringLiteral("color:white;") : QStringLiteral("color:#111111;");
    label_name->setStyleSheet(label);
    label_url->setStyleSheet(label);
    // Comes after the captions are set, because the translated texts decide how much room the
    // column needs.
    fitColumnWidth({label_name, label_url}, 90);
    const QString edit =
        dark ? QStringLiteral("color:white; border:1px solid; border-color:#3F4954;border-radius: 1px;")
             : QStringLiteral("color:#111111; border:1px solid; border-color:#B2B2B2;border-radius: 1px;");
    lineEdit_name->setStyleSheet(edit);
    lineEdit_url->setStyleSheet(edit);
    pushButton_ok->setStyleSheet(buttonStyle(dark));
    pushButton_cancel->setStyleSheet(buttonStyle(dark));
}

void addWebsiteWidget::on_pushButton_ok_clicked()
{
    const QString name = lineEdit_name->text();
    const QString address = lineEdit_url->text();
    // With either field empty the click does nothing and the dialog stays open. The texts are not
    // trimmed, so a single space counts as filled.
    if (name.isEmpty() || address.isEmpty()) return;
    // Emitted before close(), so directly connected receivers still find the dialog and its fields
    // alive.
    emit addWebsite(name, address);
    close();
}

void addWebsiteWidget::on_pushButton_cancel_clicked() { close(); }
void addWebsiteWidget::on_pushButton_close_clicked() { close(); }
