#pragma once

#include "app/library/ndifinder.h"

#include <QWidget>

#include <string>

class QFrame;
class QGridLayout;
class QLabel;
class QVBoxLayout;

// One tile of the NDI source list: the source's name and address, and whether the
// library's top level already holds an NDI element of exactly this source ("Used").
class ndiitem : public QWidget
{
    Q_OBJECT

public:
    explicit ndiitem(QWidget *parent = nullptr);
    ~ndiitem() override;

    void setSource(NdiSource source);
    bool isUsed() const { return used; }
    const std::string &sourceName() const { return m_sourceName; }
    const std::string &sourceUrl() const { return m_sourceUrl; }

private:
    struct Form
    {
        QGridLayout *gridLayout = nullptr;
        QVBoxLayout *verticalLayout_2 = nullptr;
        QLabel *label = nullptr;
        QFrame *line = nullptr;
        QVBoxLayout *verticalLayout = nullptr;
        QLabel *label_materialname = nullptr;
        QLabel *label_ip = nullptr;
        QLabel *label_status = nullptr;
    } ui;

    bool used = false;
    std::string m_sourceName;
    std::string m_sourceUrl;
};
