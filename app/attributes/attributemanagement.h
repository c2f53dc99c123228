#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class ProgramWidget;
class ZoneAttributeWidget;
class ZvElement;
class ZvScence;
class ZvScheme;
class ZvZone;

// The "Attribute" dock's content, "Parameter Setting": the zone frame for the selected
// zone of either canvas, or the program panel for the current program, or nothing.
class AttributeManagement : public QWidget
{
    Q_OBJECT

public:
    explicit AttributeManagement(QWidget *parent = nullptr);
    // The dock's panel as the main window makes it: translated, styled, hidden until a
    // zone or program is selected. The main window feeds it the engine's signals.
    static AttributeManagement *makeDockPanel();

    void hideAttributes();
    void updateStyle();
    void translateUi();
    // Follows the engine's signals straight from the emitter (without the main window).
    void connectSignals();
    // The project whose zones and programs the dock shows (not owned); the opener hands
    // each project that is made current.
    void setScheme(const std::shared_ptr<ZvScheme> &scheme);

    // Made when a zone is first selected: its tables are most of the dock, and the dock
    // opens empty.
    ZoneAttributeWidget *zoneWidget = nullptr;
    ProgramWidget *programWidget = nullptr;
    QScrollArea *scrollArea = nullptr;
    QLabel *label_ParameterSettings = nullptr;
    // 0 the program panel, 1 the zone panel, 2 neither.
    int displayMode = 2;
    std::shared_ptr<ZvZone> zone;
    std::shared_ptr<ZvScence> scene;

public slots:
    // Zone signals of canvas types 0 and 1 and scene signals of programs (2 or more);
    // the others are not the dock's.
    void dispatchZoneSignal(int code);
    void dispatchScenceSignal(int code);
    void slot_DispatchZoneSignal(int canvasType);
    void slot_DispatchScenceSignal(int code);
    void UpdateZoneName(std::shared_ptr<ZvElement> element);

private:
    void showZone(const std::shared_ptr<ZvZone> &zone);
    ZoneAttributeWidget *ensureZoneWidget();
    QVBoxLayout *m_stack = nullptr;
    bool m_zoneEverShown = false;
    std::weak_ptr<ZvScheme> m_scheme;
};
