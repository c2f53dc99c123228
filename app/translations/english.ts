<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
  <context>
    <name>DemoDockWindow</name>
    <message>
      <source>About the docking library</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Panels are docked with the Qt Advanced Docking System %1.</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Show the docking library's about box</source>
      <translation type="unfinished" />
    </message>
  </context>
  <context>
    <name>LanStr</name>
    <message>
      <source>  </source>
      <translation type="unfinished" />
    </message>
    <message>
      <source> CPU</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>&amp;Appearance</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>&amp;Auto Save (new)</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>&amp;Help</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>&amp;Language</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>&amp;Material</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>&amp;Project</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>&amp;Screen mode</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>&amp;Setting</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>&amp;View</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Add NDI network screen</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Add audio capture</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Add local folder</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Add local material</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Add office</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Add site</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Add streaming media</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Add subtitlest</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Add video capture</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Another instance is already running.</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Application Style</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Attribute</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>CPU</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Cancel</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Chinese</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Close Project</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Close output port</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Confirm exit?</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Dark</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Do you need to save the project?</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>English</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Exit</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Extended mode</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>FPS</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Korean</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Light</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Media library</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Memory</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>NDI official sending tool</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>New</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>New folder</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>No</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>OK</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Online setting</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Only one path can be selected or the selection path is empty!</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Open</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Open file</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Open output port</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Output</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Output Management</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Pack up</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Playback progress</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Program editor</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Program management</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Recent Projects</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Replication mode</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Restore</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Restore layout</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Save</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Save as</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Server status:</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>System setting</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>The layout could not be read.</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>The layout could not be written.</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>The project could not be loaded.</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>The project could not be saved.</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>The project is loading</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Tips</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Transcoding tool</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Version</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Version:</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Vietnamese</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Warning</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Yes</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>chinese</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>english</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>korean</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>off-line</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>on line</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>on-line</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>success!</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>tips</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>vietnamese</source>
      <translation type="unfinished" />
    </message>
  </context>
  <context>
    <name>MainWindow</name>
    <message>
      <source>DockPanelHoverShow</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Standard</source>
      <translation type="unfinished" />
    </message>
  </context>
</TS>
