<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MainWindow</name>
    <message>
        <source>Velamor NDI Sender</source>
        <translation>Velamor NDI 发送器</translation>
    </message>
    <message>
        <source>Screen Capture Settings</source>
        <translation>屏幕捕获设置</translation>
    </message>
    <message>
        <source>Select Screen:</source>
        <translation>选择屏幕：</translation>
    </message>
    <message>
        <source>Current FPS:</source>
        <translation>当前帧率：</translation>
    </message>
    <message>
        <source>FPS</source>
        <translation>帧率</translation>
    </message>
    <message>
        <source>Start Sending</source>
        <translation>开始发送</translation>
    </message>
    <message>
        <source>Stop Sending</source>
        <translation>停止发送</translation>
    </message>
    <message>
        <source>Status: Ready</source>
        <translation>状态：就绪</translation>
    </message>
    <message>
        <source>Status: Sending screen...</source>
        <translation>状态：正在发送屏幕...</translation>
    </message>
    <message>
        <source>Status: Screen capture failed</source>
        <translation>状态：屏幕捕获失败</translation>
    </message>
    <message>
        <source>Status: Stopped</source>
        <translation>状态：已停止</translation>
    </message>
    <message>
        <source>Screen %1 - %2x%3</source>
        <translation>屏幕 %1 - %2x%3</translation>
    </message>
    <message>
        <source>NDI Error</source>
        <translation>NDI 错误</translation>
    </message>
</context>
</TS>
