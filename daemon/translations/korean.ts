<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>DaemonApp</name>
    <message>
        <source>Velamor Daemon</source>
        <translation>Velamor 데몬</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>출구</translation>
    </message>
</context>
</TS>
