#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QScrollArea;
class ProgramWidget;
class ZoneAttributeWidget;
class ZvElement;
class ZvScence;
class ZvZone;

// The "Attribute" dock's content, "Parameter Setting": the zone frame for the selected
// zone of either canvas, or the program panel for the current program, or nothing.
class AttributeManagement : public QWidget
{
    Q_OBJECT

public:
    explicit AttributeManagement(QWidget *parent = nullptr);
    // The dock's panel as the main window makes it: following the engine's signals,
    // translated, styled, hidden until a zone or program is selected.
    static AttributeManagement *makeDockPanel();

    void hideAttributes();
    void updateStyle();
    void translateUi();
    // Follows the engine's zone and scene signals (canvas types 0 and 1 for zones,
    // 2 or more for programs).
    void connectSignals();

    ZoneAttributeWidget *zoneWidget = nullptr;
    ProgramWidget *programWidget = nullptr;
    QScrollArea *scrollArea = nullptr;
    QLabel *label_ParameterSettings = nullptr;
    // 0 the program panel, 1 the zone panel, 2 neither.
    int displayMode = 2;
    std::shared_ptr<ZvZone> zone;
    std::shared_ptr<ZvScence> scene;

public slots:
    void slot_DispatchZoneSignal(int canvasType);
    void slot_DispatchScenceSignal(int code);
    void UpdateZoneName(std::shared_ptr<ZvElement> element);

private:
    void showZone(const std::shared_ptr<ZvZone> &zone);
    bool m_zoneEverShown = false;
};
