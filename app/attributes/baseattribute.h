#pragma once

#include "app/attributes/zoneattributewidgetbase.h"

#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSlider;
class QTimeEdit;

// The "Base" table: volume and mute, position, size and angle, play mode and end rule,
// the program to switch to, "Play from the beginning" and the aspect-ratio lock. Each
// edit goes to the zone at once and leaves as its command.
//
// Every edit acts on the scene that holds the shown zone (currentScence), whichever
// canvas the editor switch names, so that a zone of the other canvas is never confused
// with a look-alike of the edit scene. A refresh only shows the model; it writes
// nothing back.
class ZvScheme;

class BaseAttribute : public ZoneAttributeWidgetBase
{
    Q_OBJECT

public:
    explicit BaseAttribute(QWidget *parent = nullptr);
    // The project whose programs the end rule offers (not owned).
    void setScheme(const std::shared_ptr<ZvScheme> &scheme) { m_scheme = scheme; }

    void initUi() override;
    void updateUi() override;
    void updateHeight() override;
    void toggleEnabled() override;

    void toggleCollapsed();
    bool hasVideo() const;
    void refreshPlayMode();
    void refreshEndMode();

    QPushButton *collapseButton = nullptr;
    QSlider *speedSlider = nullptr;
    QDoubleSpinBox *speedBox = nullptr;
    QPushButton *muteButton = nullptr;
    QSlider *volumeSlider = nullptr;
    QSpinBox *volumeBox = nullptr;
    QSpinBox *xBox = nullptr;
    QSpinBox *yBox = nullptr;
    QSpinBox *widthBox = nullptr;
    QSpinBox *heightBox = nullptr;
    QSpinBox *angleBox = nullptr;
    QPushButton *resetAngleButton = nullptr;
    QComboBox *playModeBox = nullptr;
    QTimeEdit *durationEdit = nullptr;
    QSpinBox *countBox = nullptr;
    QComboBox *endModeBox = nullptr;
    QComboBox *programBox = nullptr;
    QCheckBox *switchFromBeginningBox = nullptr;
    QCheckBox *lockRatioBox = nullptr;
    int speedRow = 1;

private:
    std::weak_ptr<ZvScheme> m_scheme;

    void fillModeBoxes();
    void setVolumeFrom(int value, QWidget *source);
    void toggleMute();
    void setGeometry(int which, int value);
    void onAngleChanged(int value);
    void resetAngle();
    void onKeepProportionChanged(int state);
    void onSwitchFromBeginningChanged(int state);
    void onDurationFinished();
    void onCountFinished();
    void onPlayModeChanged(int index);
    void onEndModeChanged(int index);
    void onProgramChanged(int index);
    void refreshProgramList();
    void sendPosition();
    void sendText(const std::wstring &json);

    bool shownSoundOff = false;
    int shownVolume = 0;
    int shownX = 0;
    int shownY = 0;
    int shownWidth = 0;
    int shownHeight = 0;
    int16_t shownAngle = 0;
    bool shownKeepProportion = false;
    int shownPlayDuration = -1;
    int shownPlayTimes = 0;
    bool shownSwitchFromBeginning = false;
    int lastRow = 9;
};
