#pragma once

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The small modal dialog in which the operator names a new web page material and gives
// its address. The name starts as "Webpage" followed by the number the library passes;
// OK with both fields filled (taken as they stand) raises addWebsite and closes; closing
// deletes the dialog.
class addWebsiteWidget : public QDialog
{
    Q_OBJECT
public:
    explicit addWebsiteWidget(int number, QWidget *parent = nullptr);

    void applyTheme();

    QLineEdit *nameEdit() const { return lineEdit_name; }
    QLineEdit *urlEdit() const { return lineEdit_url; }
    QPushButton *okButton() const { return pushButton_ok; }
    QPushButton *cancelButton() const { return pushButton_cancel; }

signals:
    void addWebsite(const QString &name, const QString &address);

public slots:
    void on_pushButton_ok_clicked();
    void on_pushButton_cancel_clicked();
    void on_pushButton_close_clicked();

private:
    void setupUi();

    QVBoxLayout *verticalLayout_2 = nullptr;
    QWidget *verticalWidget = nullptr;
    QLabel *label_name = nullptr;
    QLineEdit *lineEdit_name = nullptr;
    QLabel *label_url = nullptr;
    QLineEdit *lineEdit_url = nullptr;
    QWidget *widget1 = nullptr;
    QPushButton *pushButton_ok = nullptr;
    QPushButton *pushButton_cancel = nullptr;
};
