#pragma once

#include <QDeadlineTimer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The prompt of the lock screen: the operator types the lock password and asks for the
// control back. With a command connection the request goes to the server (the lock
// lifts when the server names this program the controller); without one the typed text
// is compared with the stored lock password here. After five wrong passwords in a row
// further requests are refused for a while. Nothing typed is ever logged. GUI thread.
class lockui : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kAllowedFailures = 5;
    static constexpr int kBackOffMs = 30000;

    explicit lockui(QWidget *parent = nullptr);
    ~lockui() override;

    void updateStyle();
    void clearPassword();
    // Says the password was wrong and empties the field for the next try.
    void showWrongPassword();
    QLabel *messageLabel() const { return label_message; }
    QLineEdit *passwordEdit() const { return lineEdit; }
    QPushButton *confirmButton() const { return pushButton; }
    bool isBackingOff() const;

public slots:
    void on_pushButton_clicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool passwordMatches(const QString &typed) const;
    void countFailure();

    QWidget *widget = nullptr;
    QWidget *widget_2 = nullptr;
    QPushButton *pushButton_2 = nullptr;
    QLabel *label_title = nullptr;
    QLabel *label_password = nullptr;
    QLineEdit *lineEdit = nullptr;
    QLabel *label_message = nullptr;
    QPushButton *pushButton = nullptr;
    int failures = 0;
    QDeadlineTimer backOff;
};
