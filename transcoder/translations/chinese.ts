<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ZvTranscodeWidget</name>
    <message>
        <source>Import Path</source>
        <translation>导入路径</translation>
    </message>
    <message>
        <source>Encoding Format</source>
        <translation>编码格式</translation>
    </message>
    <message>
        <source>Frame Rate</source>
        <translation>帧率</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>分辨率</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>时长</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>进度</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>更改</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始转码</translation>
    </message>
    <message>
        <source>Save Path</source>
        <translation>存储路径</translation>
    </message>
    <message>
        <source>Coding</source>
        <translation>编码</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>质量</translation>
    </message>
    <message>
        <source>Code Rate</source>
        <translation>码率</translation>
    </message>
    <message>
        <source>Transcoding Tool</source>
        <translation>转码工具</translation>
    </message>
    <message>
        <source>Self Adaptive</source>
        <translation>自适应</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>低</translation>
    </message>
    <message>
        <source>Mid</source>
        <translation>中</translation>
    </message>
    <message>
        <source>High</source>
        <translation>高</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>导入文件</translation>
    </message>
    <message>
        <source>Selete Directory</source>
        <translation>选择目录</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Please select at least one video file!</source>
        <translation>请选择至少一个视频文件!</translation>
    </message>
    <message>
        <source>Please select a valid output directory!</source>
        <translation>请选择合法输出目录!</translation>
    </message>
    <message>
        <source>Output directory is not writable!
Please select another directory.</source>
        <translation>输出目录不可写!
请选择其他目录.</translation>
    </message>
    <message>
        <source>Please enter valid resolution!</source>
        <translation>请输入有效的分辨率!</translation>
    </message>
    <message>
        <source>Please enter bitrate!</source>
        <translation>请输入码率!</translation>
    </message>
    <message>
        <source>Please enter frame rate!</source>
        <translation>请输入帧率!</translation>
    </message>
    <message>
        <source>Failed to add task for file: %1</source>
        <translation>添加任务文件%1失败</translation>
    </message>
    <message>
        <source>Failed to add any tasks!</source>
        <translation>添加任务失败!</translation>
    </message>
    <message>
        <source>Failed to start transcoding tasks!</source>
        <translation>启动转码失败!</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Transcoding is in progress. Stop all tasks and close?</source>
        <translation>转码在进行中.要停止所有任务并关闭吗?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>未知</translation>
    </message>
</context>
</TS>
