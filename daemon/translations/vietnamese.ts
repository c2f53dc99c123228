<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="vi_VN">
<context>
    <name>DaemonApp</name>
    <message>
        <source>Velamor Daemon</source>
        <translation>Velamor Daemon</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Ra</translation>
    </message>
</context>
</TS>
