/*
 * Provides the frame of the main window: a stack in the centre that shows either a start page or
 * the dock manager, plus the actions for styles, auto save and layout files. A style choice goes
 * through setStyleType(), which changes the application's style and palette, and then
 * saveAppearance(), which writes it to the settings; restoreAppearance() feeds the stored value
 * back in. Layouts pass through shared read and write helpers, with the file name alone deciding
 * between XML and compressed bytes.
 */
#include "app/mainwindow/demodockwindow.h"

#include "app/canvas/loadingui.h"
#include "app/common/appsettings.h"
#include "app/common/lanstr.h"
#include "app/common/shellvalues.h"
#include "app/common/styletable.h"
#include "app/common/zvmenu.h"
#include "app/common/zvmessagebox.h"
#include "zvrender/foundation/statictables.h"

#include <qtadvanceddocking/DockManager.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QPalette>
#include <QProxyStyle>
#include <QSaveFile>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleFactory>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

// False until a theme has been applied or confirmed once. It keeps the loading window away from
// the first theme set at start, while later switches between dark and light show it.
bool themeSwitchSeen = false;

namespace {

QPalette darkPalette()
{
    QPalette p;
    const QColor window(0x2b, 0x33, 0x3d), base(0x18, 0x1e, 0x26), text(0xf1, 0xf1, 0xf1);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(0x30, 0x35, 0x41));
    p.setColor(QPalette::ToolTipBase, QColor(0x30, 0x35, 0x41));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x30, 0x35, 0x41));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(0x3B, 0x69, 0xA1));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x6a, 0xa4, 0xe8));
    // The docking library paints panels and splitters in these shades.
    p.setColor(QPalette::Light, QColor(0x30, 0x35, 0x41));
    p.setColor(QPalette::Midlight, QColor(0x2b, 0x33, 0x3d));
    p.setColor(QPalette::Mid, QColor(0x22, 0x28, 0x30));
    p.setColor(QPalette::Dark, QColor(0x11, 0x11, 0x11));
    p.setColor(QPalette::Shadow, QColor(0x0a, 0x0a, 0x0a));
    // Must follow the calls above: setColor() without a group writes the role for all groups,
    // including Disabled, and would overwrite the greyed text.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0x80, 0x86, 0x90));
    return p;
}

QPalette lightPalette()
{
    QPalette p;
    const QColor window(0xEE, 0xEE, 0xF2), base(0xfa, 0xfa, 0xfa), text(0x29, 0x29, 0x29);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(0xF8, 0xF8, 0xF8));
    p.setColor(QPalette::ToolTipBase, QColor(0xF8, 0xF8, 0xF8));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0xF8, 0xF8, 0xF8));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0xc9, 0xde, 0xf5));
    // The highlight is pale here, so selected text keeps the dark text colour, where the dark
    // palette uses white.
    p.setColor(QPalette::HighlightedText, text);
    p.setColor(QPalette::Link, QColor(0x2C, 0x5A, 0x8F));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0xa0, 0xa0, 0xa6));
    return p;
}

// A widget under a style sheet keeps the palette it was polished with as its own, so an
// application palette set later never reaches it. Parents first: each widget forgets its
// palette and is polished again under the parent's new one.
void repolishUnder(QWidget *widget)
{
    QStyle *style = widget->style();
    // Unpolish, palette reset and polish belong in this order: the empty palette drops the
    // widget's own colours so that it inherits again, and polishing then starts from the inherited
    // ones.
    style->unpolish(widget);
    widget->setPalette(QPalette());
    style->polish(widget);
    widget->update();
    // Children that are not widgets, such as layouts and actions, are passed over.
    for (QObject *child : widget->children())
        if (child->isWidgetType()) repolishUnder(static_cast<QWidget *>(child));
}

// QSaveFile writes to a temporary file and replaces the target only in commit(). A failed write
// makes commit() return false and leaves the old file as it was, so the result of write() needs no
// check of its own.
bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(bytes);
    return file.commit();
}

// Needs a valid ok pointer, which tells a failed read from an empty file: both return empty bytes,
// but only the empty file sets it to true.
QByteArray readWhole(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    // A layout is a few kilobytes; anything far larger is not one of ours.
    constexpr qint64 kMaxLayoutBytes = 16 * 1024 * 1024;
    // The size is tested before reading, so a wrongly chosen huge file is not loaded into memory.
    if (*ok && file.size() > kMaxLayoutBytes) *ok = false;
    return *ok ? file.readAll() : QByteArray();
}

} // namespace

DemoDockWindow::DemoDockWindow(QWidget *parent) : QMainWindow(parent, Qt::WindowFlags())
{
    // Keeps the menu bar inside this window on platforms that would move it to a global one.
    menuBar()->setNativeMenuBar(false);
    // The start-up style's name is noted before any switch, so that StyleDefault can create it
    // again. A proxy style only wraps the real one, and it is the inner name that QStyleFactory
    // knows.
    if (auto *proxy = qobject_cast<QProxyStyle *>(QApplication::style()))
        m_defaultStyleName = proxy->baseStyle()->objectName();
    else
        m_defaultStyleName = QApplication::style()->objectName();

    // The docking flags are global to the library: set before the first manager.
    ads::CDockManager::setConfigFlags(ads::CDockManager::DefaultOpaqueConfig);
    // Makes the dock manager's saved state plain XML, which savePanelLayout() relies on when it
    // writes that state unchanged into an .xml file.
    ads::CDockManager::setConfigFlag(ads::CDockManager::XmlCompressionEnabled, false);
    ads::CDockManager::setConfigFlag(ads::CDockManager::XmlAutoFormattingEnabled, true);
    ads::CDockManager::setConfigFlag(ads::CDockManager::FocusHighlighting, true);
    ads::CDockManager::setConfigFlag(ads::CDockManager::FloatingContainerForceQWidgetTitleBar, true);

    m_centre = new QStackedWidget(this);
    // The parent is the stack and not this window: a dock manager given a QMainWindow makes itself
    // its central widget, which would leave no place for the start page.
    m_dockManager = new ads::CDockManager(m_centre);
    m_centre->addWidget(m_dockManager);
    setCentralWidget(m_centre);
    createActions();
}

DemoDockWindow::~DemoDockWindow() = default;

// Creates the actions once, owned by the window, so that menus can be rebuilt around them. The
// auto save, dark and light actions get their slots later, in addAutoSaveEntry() and
// addStyleMenu().
void DemoDockWindow::createActions()
{
    auto make = [this](const char *text, bool checkable) {
        auto *action = new QAction(tr(text), this);
        action->setCheckable(checkable);
        return action;
    };
    m_saveToolBarAction = make("&Save ToolBar's Layout to XML/FastInfoset", false);
    m_loadToolBarAction = make("&Load ToolBar's Layout from XML/FastInfoset", false);
    m_savePanelAction = make("&Save Panel's Layout to XML/FastInfoset", false);
    m_loadPanelAction = make("&Load Panel's Layout from XML/FastInfoset", false);
    m_autoSaveAction = make("&Auto Save (new)", true);
    m_aboutAction = make("About Docking...", false);
    m_aboutAction->setStatusTip(tr("Show the docking library's about box"));
    m_defaultAction = make("Default", true);
    m_fusionAction = make("Fusion", true);
    m_blueAction = make("Blue", true);
    m_lightAction = make("Light", true);
    m_darkAction = make("Dark", true);
    connect(m_saveToolBarAction, &QAction::triggered, this, &DemoDockWindow::saveToolBarToXML);
    connect(m_loadToolBarAction, &QAction::triggered, this, &DemoDockWindow::loadToolBarFromXML);
    connect(m_savePanelAction, &QAction::triggered, this, &DemoDockWindow::savePanelToXML);
    connect(m_loadPanelAction, &QAction::triggered, this, &DemoDockWindow::loadPanelFromXML);
    connect(m_aboutAction, &QAction::triggered, this, &DemoDockWindow::about);
    // triggered() carries only a checked flag, so the lambda hands over the action that
    // styleChanged() compares. Dark and light are left out because their group does this, and a
    // second link would run the slot twice.
    for (QAction *action : {m_defaultAction, m_fusionAction, m_blueAction})
        connect(action, &QAction::triggered, this, [this, action] { styleChanged(action); });
}

void DemoDockWindow::setStartPage(QWidget *page)
{
    // removeWidget() takes the old page out of the stack without deleting it; that stays with its
    // owner.
    if (m_startPage) m_centre->removeWidget(m_startPage);
    m_startPage = page;
    if (page) m_centre->insertWidget(0, page);
    // A null page leaves only the dock manager, and this call then brings it to the front.
    showStartPage(page != nullptr);
}

// Asking for the start page when there is none shows the dock manager instead.
void DemoDockWindow::showStartPage(bool on)
{
    if (on && m_startPage)
        m_centre->setCurrentWidget(m_startPage);
    else
        m_centre->setCurrentWidget(m_dockManager);
}

bool DemoDockWindow::isStartPageShown() const
{
    return m_startPage && m_centre->currentWidget() == m_startPage;
}

void DemoDockWindow::addAutoSaveEntry(ZvMenu *menu)
{
    m_autoSaveAction->setText(lanStr("&Auto Save (new)"));
    // Removed before the entry is added and connected again afterwards. Nothing is saved while the
    // menu takes over the check mark, and rebuilding the menu does not leave two connections that
    // would save twice.
    disconnect(m_autoSaveAction, &QAction::triggered, this, &DemoDockWindow::ChangeAutoSaveStatus);
    menu->addExistingCheckableAction(m_autoSaveAction, m_autoSaveAction->isChecked());
    connect(m_autoSaveAction, &QAction::triggered, this, &DemoDockWindow::ChangeAutoSaveStatus);
}

void DemoDockWindow::addStyleMenu(ZvMenu *menu)
{
    ZvMenu *styles = menu->addSubMenu(lanStr("Application Style"));
    m_darkAction->setText(lanStr("Dark"));
    m_lightAction->setText(lanStr("Light"));
    styles->addExistingCheckableAction(m_darkAction, m_darkAction->isChecked());
    styles->addExistingCheckableAction(m_lightAction, m_lightAction->isChecked());
    // The group is made on the first call only. Later calls put the same two actions into a new
    // menu, and one click still reaches styleChanged() once.
    if (!m_styleGroup) {
        m_styleGroup = new QActionGroup(this);
        m_styleGroup->setExclusive(true);
        m_styleGroup->addAction(m_darkAction);
        m_styleGroup->addAction(m_lightAction);
        connect(m_styleGroup, &QActionGroup::triggered, this, &DemoDockWindow::styleChanged);
    }
}

bool DemoDockWindow::autoSaveEnabled() const
{
    return m_autoSaveAction->isChecked();
}

void DemoDockWindow::ChangeAutoSaveStatus(bool checked)
{
    setActionChecked(m_autoSaveAction, checked);
    // Kept at once: a crash or a kill never reaches the save at the end.
    saveAppearance();
}

void DemoDockWindow::styleChanged(QAction *action)
{
    // An action that matches none of the comparisons below selects the default style.
    int type = StyleDefault;
    if (action == m_fusionAction)
        type = StyleFusion;
    else if (action == m_blueAction)
        type = StyleBlue;
    else if (action == m_lightAction)
        type = StyleLight;
    else if (action == m_darkAction)
        type = StyleDark;
    setStyleType(type);
    saveAppearance();
}

void DemoDockWindow::styleIndexChanged(int index)
{
    // Works only as a slot of a combo box: called directly, sender() is null and nothing happens.
    // The type comes from the item's data, so the order of the entries is free.
    if (auto *chooser = qobject_cast<QComboBox *>(sender())) {
        setStyleType(chooser->itemData(index).toInt());
        saveAppearance();
    }
}

void DemoDockWindow::applyThemePalette(bool dark)
{
    // A new style polishes every widget there is again; Fusion already in use stays, and
    // the palette and the polish below are all a theme needs.
    if (QApplication::style()->objectName() != QLatin1String("fusion"))
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The palette has to be in place before the walk below, because each widget takes its colours
    // from it when it is polished again.
    QApplication::setPalette(dark ? darkPalette() : lightPalette());
    for (QWidget *window : QApplication::topLevelWidgets()) repolishUnder(window);
}

// Applies one of the style types and brings the check marks, the theme name and the chooser in
// line with it. It does not save; callers that want the choice kept call saveAppearance()
// afterwards.
void DemoDockWindow::setStyleType(int type)
{
    // Choosing the current type again changes nothing on screen but counts as the first theme
    // choice, so the next switch shows the loading window.
    if (type == m_styleType) {
        themeSwitchSeen = true;
        return;
    }
    switch (type) {
    case StyleDefault:
        // Goes back to the style found at start, with that style's own standard colours in place
        // of a theme palette.
        QApplication::setStyle(QStyleFactory::create(m_defaultStyleName));
        QApplication::setPalette(QApplication::style()->standardPalette());
        setActionChecked(m_defaultAction, true);
        break;
    case StyleFusion:
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(QApplication::style()->standardPalette());
        setActionChecked(m_fusionAction, true);
        break;
    // Starts from the light palette and replaces only three roles, so other changes to
    // lightPalette() show here too.
    case StyleBlue: {
        // The nearest to the blue scheme: Fusion in the light palette with blue accents.
        QPalette palette = lightPalette();
        palette.setColor(QPalette::Window, QColor(0xdc, 0xe6, 0xf2));
        palette.setColor(QPalette::Highlight, QColor(0x3B, 0x69, 0xA1));
        palette.setColor(QPalette::HighlightedText, Qt::white);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(palette);
        setActionChecked(m_blueAction, true);
        break;
    }
    case StyleDark:
    case StyleLight: {
        const bool dark = type == StyleDark;
        qputenv("QT_AUTO_SCREEN_SCALE_FACTOR", "0");
        if (themeSwitchSeen)
            StartLoadZvSchemeUI(QStringLiteral("The theme will be Changed"));
        else
            themeSwitchSeen = true;
        setActionChecked(m_darkAction, dark);
        setActionChecked(m_lightAction, !dark);
        applyThemePalette(dark);
        // Set before updateStyle(), so that style code reading the current theme name finds the
        // new one.
        setCurrentThemeName(dark ? QStringLiteral("Dark") : QStringLiteral("Light"));
        // While the main window is still being built there is no instance yet, and its widgets are
        // not restyled from here.
        if (mainWindowInstance) {
            updateStyle();
            hideLoadingWindow();
        }
        break;
    }
    default:
        break;
    }
    // Stored before the chooser moves. If that change comes back through styleIndexChanged(), the
    // type already matches and setStyleType() returns at its first check instead of applying the
    // style again.
    m_styleType = type;
    if (m_styleChooser) m_styleChooser->setCurrentIndex(m_styleChooser->findData(type));
}

// With nothing stored, auto save is on and the theme is dark. With auto save off the stored style
// is not consulted, and the program starts dark.
void DemoDockWindow::restoreAppearance()
{
    auto settings = createAppSettings();
    const bool autosave = settings->value(QStringLiteral("autosave"), true).toBool();
    setActionChecked(m_autoSaveAction, autosave);
    if (!autosave)
        setStyleType(StyleDark);
    else
        setStyleType(settings->value(QStringLiteral("style"), int(StyleDark)).toInt());
}

// Writes the auto save switch itself in both cases, as the next start has to know it. The other
// values depend on it: switched on, they are stored; switched off, the style and layout keys are
// removed.
void DemoDockWindow::saveAppearance()
{
    auto settings = createAppSettings();
    settings->setValue(QStringLiteral("showFPS"), showFps());
    const bool autosave = m_autoSaveAction->isChecked();
    settings->setValue(QStringLiteral("autosave"), autosave);
    if (autosave) {
        // The type is already current, so this call returns early and only marks that a theme has
        // been seen.
        setStyleType(m_styleType);
        // Stored as text, for example "3", which toInt() in restoreAppearance() turns back into
        // the number.
        settings->setValue(QStringLiteral("style"), QString::number(m_styleType));
        settings->setValue(QStringLiteral("geometry"), saveGeometry());
        settings->setValue(QStringLiteral("ZvSchemPath"), projectFolderPath);
        settings->setValue(QStringLiteral("ElementPath"), mediaFolderPath);
        settings->setValue(QStringLiteral("language"), uiLanguage);
    } else {
        // Drops stale values that a later start could otherwise pick up. The folder paths and the
        // language are not in the list and keep their last stored values.
        for (const char *key : {"style", "geometry", "DockBarLayout", "DockPanelLayout"})
            settings->remove(QLatin1String(key));
    }
    // Pushes the values to storage now instead of waiting for the settings object to do it in its
    // own time.
    settings->sync();
}

// Looks at everything after the first dot, ignoring case: "panel.XML" and "panel.xml.bak" count as
// XML, "panel.fi" and "panel" do not. Saving and loading both ask here, so a file renamed across
// that line is read in the wrong format.
bool DemoDockWindow::isXmlLayoutFile(const QString &path)
{
    return QFileInfo(path).completeSuffix().contains(QLatin1String("xml"), Qt::CaseInsensitive);
}

// The tool bars have no XML form of their own: their state goes base64 into a small
// element, so that an .xml file stays text.
bool DemoDockWindow::saveToolBarLayout(const QString &path) const
{
    const QByteArray state = saveState();
    // Any name that is not XML gets the window state in compressed binary form, which
    // loadToolBarLayout() undoes with qUncompress().
    if (!isXmlLayoutFile(path)) return writeWhole(path, qCompress(state));
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("ToolBarLayout"));
    writer.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    // The state is binary and may hold bytes that XML does not allow; base64 turns it into plain
    // letters and digits.
    writer.writeCharacters(QString::fromLatin1(state.toBase64()));
    writer.writeEndElement();
    writer.writeEndDocument();
    return writeWhole(path, xml);
}

bool DemoDockWindow::loadToolBarLayout(const QString &path)
{
    bool ok = false;
    const QByteArray bytes = readWhole(path, &ok);
    if (!ok) return false;
    // Bytes that qCompress() did not produce come out of qUncompress() empty, and restoreState()
    // answers an empty state with false.
    if (!isXmlLayoutFile(path)) return restoreState(qUncompress(bytes));
    QXmlStreamReader reader(bytes);
    // The first pass enters the root element. If it is the expected one, its text is decoded and
    // restored; any other root is skipped whole, the loop ends and the result is false.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("ToolBarLayout"))
            return restoreState(QByteArray::fromBase64(reader.readElementText().toLatin1()));
        reader.skipCurrentElement();
    }
    return false;
}

bool DemoDockWindow::savePanelLayout(const QString &path) const
{
    const QByteArray state = m_dockManager->saveState();
    // The manager's state is XML text already, so unlike the tool bars it needs no wrapping
    // element.
    return writeWhole(path, isXmlLayoutFile(path) ? state : qCompress(state));
}

bool DemoDockWindow::loadPanelLayout(const QString &path)
{
    bool ok = false;
    const QByteArray bytes = readWhole(path, &ok);
    if (!ok) return false;
    const QByteArray state = isXmlLayoutFile(path) ? bytes : qUncompress(bytes);
    // A failed decompression gives an empty state, which is reported as a failure here without
    // reaching the dock manager.
    return !state.isEmpty() && m_dockManager->restoreState(state);
}

// Returns an empty string when the dialog is cancelled. The chosen filter is not passed back, so
// the format follows from the suffix in the returned name.
QString DemoDockWindow::layoutFileName(bool save, const char *title, const QString &proposed)
{
    const QString filter = QStringLiteral("XML (*.xml);;FastInfoset (*.fi)");
    return save ? QFileDialog::getSaveFileName(this, tr(title), proposed, filter, nullptr,
                                               QFileDialog::DontUseNativeDialog)
                : QFileDialog::getOpenFileName(this, tr(title), proposed, filter, nullptr,
                                               QFileDialog::DontUseNativeDialog);
}

// Cancelling ends quietly, because the empty path skips the write; only a failed write brings up
// the warning.
void DemoDockWindow::saveToolBarToXML()
{
    const QString path = layoutFileName(true, "Save ToolBar's Layout to XML File", QDir::currentPath() + "/toolbar-layout");
    if (!path.isEmpty() && !saveToolBarLayout(path))
        ZvMessageBox::warning(this, lanStr("Tips"), lanStr("The layout could not be written."));
}

void DemoDockWindow::loadToolBarFromXML()
{
    // Proposes a folder only, since an existing file has to be picked.
    const QString path = layoutFileName(false, "Open ToolBar's Layout XML File", QDir::currentPath() + "/");
    if (!path.isEmpty() && !loadToolBarLayout(path))
        ZvMessageBox::warning(this, lanStr("Tips"), lanStr("The layout could not be read."));
}

void DemoDockWindow::savePanelToXML()
{
    const QString path = layoutFileName(true, "Save Panel's Layout to XML File", QDir::currentPath() + "/panel-layout");
    if (!path.isEmpty() && !savePanelLayout(path))
        ZvMessageBox::warning(this, lanStr("Tips"), lanStr("The layout could not be written."));
}

void DemoDockWindow::loadPanelFromXML()
{
    const QString path = layoutFileName(false, "Open Panel's Layout XML File", QDir::currentPath() + "/");
    // A false result covers an unreadable or oversized file as well as a state the dock manager
    // rejects.
    if (!path.isEmpty() && !loadPanelLayout(path))
        ZvMessageBox::warning(this, lanStr("Tips"), lanStr("The layout could not be read."));
}

void DemoDockWindow::about()
{
    auto *box = new ZvMessageBox(QMessageBox::Information, tr("About the docking library"),
                                 tr("Panels are docked with the Qt Advanced Docking System %1.")
                                     .arg(QStringLiteral("3.8")),
                                 QMessageBox::Ok, this);
    // show() returns at once, so the box has to outlive this function; it lives on the heap and
    // frees itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}
