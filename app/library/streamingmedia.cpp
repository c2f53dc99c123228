/*
 * Runs the dialog that adds a network stream to the library. prepare creates the element and fills
 * the form; OK checks the address, writes the settings into the element and probes the stream on a
 * pool thread, so the window stays responsive. The answer comes back to finishAdding, which sets
 * the size and has GeneratedElementPlacer insert the element. While a probe runs, the form is
 * locked by setProbing, and a generation number ties each answer to the probe that asked for it.
 */
#include "app/library/streamingmedia.h"

#include "app/common/lanstr.h"
#include "app/common/streamurl.h"
#include "app/common/zvcustomtitlebar.h"
#include "app/common/zvmessagebox.h"
#include "app/library/dialogbuttonstyle.h"
#include "app/library/generatedelementplacer.h"
#include "app/library/streamprobeanswer.h"
#include "zvrender/element/elementfactory.h"
#include "zvrender/elements/zvstreamingmediaelement.h"
#include "zvrender/foundation/zvelementtype.h"
#include "zvrender/media/mediaaddress.h"
#include "zvrender/media/streamprobe.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QThreadPool>
#include <QVBoxLayout>

namespace {

// The default prober. A nonzero result means failure, and the size is then reset so that
// half-written values do not get out.
StreamProbeSize probeWithFfprobe(const std::string &url, bool udp)
{
    StreamProbeSize size;
    if (probeStreamUrl(url.c_str(), &size.width, &size.height, udp) != 0) size = StreamProbeSize();
    return size;
}

QLabel *fixedWidthLabel(QWidget *parent, const char *name, const char *text)
{
    auto *label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFixedWidth(160);
    return label;
}

} // namespace

streamingmedia::streamingmedia(QWidget *parent) : QWidget(parent), m_prober(probeWithFfprobe)
{
    setObjectName(QStringLiteral("streamingmedia"));
    resize(476, 350);
    setWindowTitle(QStringLiteral("Form"));
    ui.gridLayout_2 = new QGridLayout(this);
    ui.gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    ui.gridLayout_2->setContentsMargins(0, 0, 0, 0);
    ui.verticalLayout = new QVBoxLayout;
    ui.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui.verticalLayout->setSpacing(0);
    ui.horizontalLayout_title = new QHBoxLayout;
    ui.horizontalLayout_title->setObjectName(QStringLiteral("horizontalLayout_title"));
    ui.widget = new QWidget(this);
    ui.widget->setObjectName(QStringLiteral("widget"));
    ui.gridLayout = new QGridLayout(ui.widget);
    ui.gridLayout->setObjectName(QStringLiteral("gridLayout"));
    ui.gridLayout->setContentsMargins(11, 11, 11, ui.gridLayout->contentsMargins().bottom());

    auto *row0 = new QHBoxLayout;
    row0->setObjectName(QStringLiteral("horizontalLayout"));
    ui.label_material = fixedWidthLabel(ui.widget, "label_material", "Material Name");
    ui.lineEdit_MaterialName = new QLineEdit(ui.widget);
    ui.lineEdit_MaterialName->setObjectName(QStringLiteral("lineEdit_MaterialName"));
    ui.lineEdit_MaterialName->setFixedHeight(27);
    row0->addWidget(ui.label_material, 1);
    row0->addWidget(ui.lineEdit_MaterialName, 3);
    auto *row1 = new QHBoxLayout;
    row1->setObjectName(QStringLiteral("horizontalLayout_2"));
    ui.label_Weburl = fixedWidthLabel(ui.widget, "label_Weburl", "Web URL");
    ui.lineEdit_weburl = new QLineEdit(ui.widget);
    ui.lineEdit_weburl->setObjectName(QStringLiteral("lineEdit_weburl"));
    ui.lineEdit_weburl->setFixedHeight(27);
    row1->addWidget(ui.label_Weburl);
    row1->addWidget(ui.lineEdit_weburl);
    auto *row2 = new QHBoxLayout;
    row2->setObjectName(QStringLiteral("horizontalLayout_3"));
    ui.label_comMode = fixedWidthLabel(ui.widget, "label_comMode", "Communication Mode");
    ui.comboBox = new QComboBox(ui.widget);
    ui.comboBox->setObjectName(QStringLiteral("comboBox"));
    row2->addWidget(ui.label_comMode);
    row2->addWidget(ui.comboBox);
    auto *row4 = new QHBoxLayout;
    row4->setObjectName(QStringLiteral("horizontalLayout_4"));
    ui.pushButton_OK = new QPushButton(QStringLiteral("OK"), ui.widget);
    ui.pushButton_OK->setObjectName(QStringLiteral("pushButton_OK"));
    ui.pushButton_Cancel = new QPushButton(QStringLiteral("Cancel"), ui.widget);
    ui.pushButton_Cancel->setObjectName(QStringLiteral("pushButton_Cancel"));
    row4->addStretch();
    row4->addWidget(ui.pushButton_OK);
    row4->addStretch();
    row4->addWidget(ui.pushButton_Cancel);
    row4->addStretch();
    ui.gridLayout->addLayout(row0, 0, 0);
    ui.gridLayout->addLayout(row1, 1, 0);
    ui.gridLayout->addLayout(row2, 2, 0);
    ui.gridLayout->addItem(new QSpacerItem(20, 176, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0);
    ui.gridLayout->addLayout(row4, 4, 0);
    ui.verticalLayout->addLayout(ui.horizontalLayout_title);
    ui.verticalLayout->addWidget(ui.widget);
    ui.gridLayout_2->addLayout(ui.verticalLayout, 0, 0);
    // Connects the two button slots by object name, so the buttons must already be named and be
    // descendants of this dialog.
    QMetaObject::connectSlotsByName(this);

    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    m_titleBar = ZvCustomTitleBar::addTo(ui.horizontalLayout_title, this, lanStr("Mediastream"));
    ui.label_material->setText(lanStr("Material Name"));
    ui.label_Weburl->setText(lanStr("Web URL"));
    ui.label_comMode->setText(lanStr("Communication Mode"));
    setWindowModality(Qt::ApplicationModal);
    // Each opening makes a new dialog: a closed one is not kept.
    setAttribute(Qt::WA_DeleteOnClose);
}

streamingmedia::~streamingmedia() = default;

void streamingmedia::setProber(StreamProber prober)
{
    // An empty prober brings back the default, so m_prober can be called without a test.
    m_prober = prober ? std::move(prober) : StreamProber(probeWithFfprobe);
}

// Has to run before OK can do anything, because OK returns at once without an element. The new
// element's own name is the suggestion in the name field.
void streamingmedia::prepare()
{
    m_element = createElementByType(ZV_ELEMENT_STREAM);
    ui.lineEdit_MaterialName->setText(m_element ? QString::fromStdWString(m_element->getName()) : QString());
    // Cleared first so that a second call does not list the modes twice. UDP, added first to the
    // empty box, becomes the default choice.
    ui.comboBox->clear();
    ui.comboBox->addItem(QStringLiteral("UDP"));
    ui.comboBox->addItem(QStringLiteral("TCP"));
}

void streamingmedia::applyTheme()
{
    applyDialogButtonTheme(ui.widget, {ui.pushButton_OK, ui.pushButton_Cancel});
    ui.label_material->setText(lanStr("Material Name"));
    ui.label_Weburl->setText(lanStr("Web URL"));
    ui.label_comMode->setText(lanStr("Communication Mode"));
    ui.pushButton_OK->setText(lanStr("OK"));
    ui.pushButton_Cancel->setText(lanStr("Cancel"));
}

void streamingmedia::on_pushButton_OK_clicked()
{
    // The element is shared with the running probe's outcome, so a second start is refused until
    // that probe is finished.
    if (m_probing || !m_element) return;
    const QString address = ui.lineEdit_weburl->text();
    if (address.isEmpty()) {
        ZvMessageBox::warning(this, lanStr("Add Error"), lanStr("The streaming media source address cannot be empty."),
                              QMessageBox::Ok);
        return;
    }
    // The element opens only the stream schemes it allows, so an address it would refuse
    // is refused here already.
    const std::string url = address.toUtf8().toStdString();
    // Two separate tests: the address must be well formed and also be one the media layer accepts.
    // The text is passed as typed, without trimming.
    if (!isValidStreamUrl(url) || !isAllowedStreamAddress(url)) {
        ZvMessageBox::warning(this, lanStr("Add Error"), lanStr("Invalid streaming source address."), QMessageBox::Ok);
        return;
    }
    auto stream = std::dynamic_pointer_cast<ZvStreamingMediaElement>(m_element);
    const bool tcp = ui.comboBox->currentText() == QLatin1String("TCP");
    // The transport is 1 for TCP and 0 for UDP; the same choice goes to the probe below, so the
    // stream is probed the way it will be played.
    if (stream) stream->setRtspTransport(tcp ? 1 : 0);
    m_element->setName(ui.lineEdit_MaterialName->text().toStdWString());
    // The settings are written before the probe starts; a failed probe does not undo them.
    m_element->setPath(address.toStdWString());
    // Opened from a folder with no row to put it in: nothing to add, and nothing to probe.
    if (!GeneratedElementPlacer(m_panel, m_tree, m_intoFolder).hasTarget()) return;

    setProbing(true);
    // The handler keeps this number by value. If probe 3 is followed by probe 4, a late answer to
    // 3 no longer matches and is ignored.
    const int generation = ++m_probeGeneration;
    // A child of the dialog, so it goes with the dialog if no answer arrives; otherwise the
    // handler releases it.
    auto *answer = new StreamProbeAnswer(this);
    connect(answer, &StreamProbeAnswer::answered, this, [this, answer, generation](StreamProbeSize size) {
        answer->deleteLater();
        if (m_probing && generation == m_probeGeneration) finishAdding(size);
    });
    // The worker gets copies of the prober, address and mode, so it reads no member of a dialog
    // that may be closed before the probe ends.
    StreamProber prober = m_prober;
    const bool udp = !tcp;
    // The prober blocks the pool thread until it has a size; the giver then passes that size to
    // the answer object.
    QThreadPool::globalInstance()->start([give = answer->giver(), prober, url, udp] { give(prober(url, udp)); });
}

void streamingmedia::finishAdding(StreamProbeSize size)
{
    // Unlocked first, so that the form can be used again if the return below leaves the dialog
    // open.
    setProbing(false);
    // The size is not checked: a stream whose probe failed is still added, with the default
    // StreamProbeSize.
    if (auto video = std::dynamic_pointer_cast<ZvVideoElement>(m_element)) video->setSize(size.width, size.height);
    GeneratedElementPlacer placer(m_panel, m_tree, m_intoFolder);
    // The current row may have gone while the stream was probed.
    if (!placer.hasTarget()) return;
    // The signal is sent only when the element was really placed, while the dialog closes in both
    // cases. It comes before close, as closing schedules the deletion of this object.
    if (placer.place(m_element)) emit elementAdded(m_element);
    close();
}

// Locks or frees the inputs together with the flag, so the form cannot drift from the values being
// probed. Cancel is left enabled on purpose of leaving: it is the way out during a long probe.
void streamingmedia::setProbing(bool probing)
{
    m_probing = probing;
    ui.pushButton_OK->setEnabled(!probing);
    ui.lineEdit_MaterialName->setEnabled(!probing);
    ui.lineEdit_weburl->setEnabled(!probing);
    ui.comboBox->setEnabled(!probing);
    if (probing)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void streamingmedia::on_pushButton_Cancel_clicked()
{
    // A probe still running is left to end by its time limit; its answer is dropped.
    m_probing = false;
    close();
}
