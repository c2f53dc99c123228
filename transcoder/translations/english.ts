<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ZvTranscodeWidget</name>
    <message>
        <source>未知</source>
        <translation>Unknown</translation>
    </message>
</context>
</TS>
