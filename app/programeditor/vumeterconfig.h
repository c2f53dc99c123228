#pragma once

#include <QColor>
#include <QMetaType>
#include <QString>

// One channel's displayed level in dB: the smoothed RMS drives the bar, the smoothed
// peak the overload signal, the held peak the peak-hold line.
struct VULevel
{
    double rms = -60.0;
    double peak = -60.0;
    double peakHold = -60.0;
};

// How the meter smooths and draws.
struct VUMeterConfig
{
    double attackTime = 10.0;   // ms
    double releaseTime = 200.0; // ms
    int updateRate = 30;        // repaints per second
    QColor lowColor{0, 255, 0};
    QColor midColor{255, 255, 0};
    QColor highColor{255, 0, 0};
    QColor backgroundColor{0, 0, 0};
    QColor borderColor{0, 0, 0};
    QColor peakHoldColor{255, 255, 255};
    QColor labelColor{200, 200, 200};
    int barStyle = 2; // 0 solid, 1 segmented, 2 gradient
    double warningLevel = -20.0;
    double dangerLevel = -6.0;
    double minLevel = -60.0;
    double maxLevel = 0.0;
    // Seconds the held peak stays before it falls at 20 dB per second.
    double peakHoldTime = 2.0;
    bool showPeakHold = false;
    bool showLabels = true;
    bool showBorder = true;
    int barWidth = 10;
    int barSpacing = 4;
    int marginTop = 3;
    int marginBottom = 3;
    int marginLeft = 3;
    int marginRight = 3;
};

// What the level step keeps of one channel between frames.
struct VUChannelState
{
    QString name;
    double rms = -60.0;
    double peak = -60.0;
    double holdCountdown = 0.0; // ms
    double peakHold = -60.0;
};

Q_DECLARE_METATYPE(VULevel)
Q_DECLARE_METATYPE(VUMeterConfig)
