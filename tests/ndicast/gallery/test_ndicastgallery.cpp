// NdiCastTool's window in both its languages, stopped and sending: every text whole and
// apart, none in Chinese in the English window. Pictures go to the build's
// test-output/gallery/ndicast-<language>/.
#include "support/textfit.h"

#include "mainwindow.h"

#include "platform/ndi/ndiruntime.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Language
{
    const char *name;
    const char *catalogue; // empty: the source texts (English)
};

void PrintTo(const Language &language, std::ostream *out)
{
    *out << language.name;
}

class NdiCastGallery : public ::testing::TestWithParam<Language>
{
protected:
    void SetUp() override
    {
        // The program's own look.
        m_savedStyle = QApplication::style()->objectName();
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        if (*GetParam().catalogue) {
            ASSERT_TRUE(m_translator.load(QString::fromLatin1(GetParam().catalogue)));
            QCoreApplication::installTranslator(&m_translator);
        }
    }
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&m_translator);
        QApplication::setStyle(QStyleFactory::create(m_savedStyle));
    }

    QString m_savedStyle;
    QTranslator m_translator;
};

} // namespace

TEST_P(NdiCastGallery, WindowStoppedAndSending)
{
    ASSERT_TRUE(ndi::Runtime::initialize());
    textfit::Rules rules;
    rules.englishOnly = !*GetParam().catalogue;
    const QString folder = QStringLiteral("gallery/ndicast-%1").arg(QLatin1String(GetParam().name));
    QList<textfit::Finding> findings;

    auto window = std::make_unique<MainWindow>();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTest::qWait(100);
    textfit::saveShot(window.get(), folder, "stopped");
    findings << textfit::check(window.get(), rules);

    // The start button is the one in the settings group (the title bar has the others).
    auto *group = window->findChild<QGroupBox *>();
    ASSERT_TRUE(group);
    auto *start = group->findChild<QPushButton *>();
    ASSERT_TRUE(start);
    QTest::mouseClick(start, Qt::LeftButton);
    QTest::qWait(300);
    textfit::saveShot(window.get(), folder, "sending");
    findings << textfit::check(window.get(), rules);
    QTest::mouseClick(start, Qt::LeftButton);
    window.reset();
    EXPECT_TRUE(findings.isEmpty()) << textfit::describe(findings).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, NdiCastGallery,
                         ::testing::Values(Language{"English", ""}, Language{"Chinese", ":/chinese.qm"}),
                         [](const ::testing::TestParamInfo<Language> &info) { return std::string(info.param.name); });
