<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
  <context>
    <name>DemoDockWindow</name>
    <message>
      <source>&amp;Auto Save (new)</source>
      <translation>&amp;Auto Save (new)</translation>
    </message>
    <message>
      <source>&amp;Load Panel's Layout from XML/FastInfoset</source>
      <translation>&amp;Load Panel's Layout from XML/FastInfoset</translation>
    </message>
    <message>
      <source>&amp;Load ToolBar's Layout from XML/FastInfoset</source>
      <translation>&amp;Load ToolBar's Layout from XML/FastInfoset</translation>
    </message>
    <message>
      <source>&amp;Save Panel's Layout to XML/FastInfoset</source>
      <translation>&amp;Save Panel's Layout to XML/FastInfoset</translation>
    </message>
    <message>
      <source>&amp;Save ToolBar's Layout to XML/FastInfoset</source>
      <translation>&amp;Save ToolBar's Layout to XML/FastInfoset</translation>
    </message>
    <message>
      <source>About Docking...</source>
      <translation>About Docking...</translation>
    </message>
    <message>
      <source>About the docking library</source>
      <translation>About the docking library</translation>
    </message>
    <message>
      <source>Blue</source>
      <translation>Blue</translation>
    </message>
    <message>
      <source>Dark</source>
      <translation>Dark</translation>
    </message>
    <message>
      <source>Default</source>
      <translation>Default</translation>
    </message>
    <message>
      <source>Fusion</source>
      <translation>Fusion</translation>
    </message>
    <message>
      <source>Light</source>
      <translation>Light</translation>
    </message>
    <message>
      <source>Open Panel's Layout XML File</source>
      <translation>Open Panel's Layout XML File</translation>
    </message>
    <message>
      <source>Open ToolBar's Layout XML File</source>
      <translation>Open ToolBar's Layout XML File</translation>
    </message>
    <message>
      <source>Panels are docked with the Qt Advanced Docking System %1.</source>
      <translation>Panels are docked with the Qt Advanced Docking System %1.</translation>
    </message>
    <message>
      <source>Save Panel's Layout to XML File</source>
      <translation>Save Panel's Layout to XML File</translation>
    </message>
    <message>
      <source>Save ToolBar's Layout to XML File</source>
      <translation>Save ToolBar's Layout to XML File</translation>
    </message>
    <message>
      <source>Show the docking library's about box</source>
      <translation>Show the docking library's about box</translation>
    </message>
  </context>
  <context>
    <name>LanStr</name>
    <message>
      <source>  </source>
      <translation>  </translation>
    </message>
    <message>
      <source> CPU</source>
      <translation> CPU</translation>
    </message>
    <message>
      <source>&amp;Appearance</source>
      <translation>&amp;Appearance</translation>
    </message>
    <message>
      <source>&amp;Auto Save (new)</source>
      <translation>&amp;Auto Save (new)</translation>
    </message>
    <message>
      <source>&amp;Help</source>
      <translation>&amp;Help</translation>
    </message>
    <message>
      <source>&amp;Language</source>
      <translation>&amp;Language</translation>
    </message>
    <message>
      <source>&amp;Material</source>
      <translation>&amp;Material</translation>
    </message>
    <message>
      <source>&amp;Project</source>
      <translation>&amp;Project</translation>
    </message>
    <message>
      <source>&amp;Screen mode</source>
      <translation>&amp;Screen mode</translation>
    </message>
    <message>
      <source>&amp;Setting</source>
      <translation>&amp;Setting</translation>
    </message>
    <message>
      <source>&amp;View</source>
      <translation>&amp;View</translation>
    </message>
    <message>
      <source>Add NDI network screen</source>
      <translation>Add NDI network screen</translation>
    </message>
    <message>
      <source>Add audio capture</source>
      <translation>Add audio capture</translation>
    </message>
    <message>
      <source>Add local folder</source>
      <translation>Add local folder</translation>
    </message>
    <message>
      <source>Add local material</source>
      <translation>Add local material</translation>
    </message>
    <message>
      <source>Add office</source>
      <translation>Add office</translation>
    </message>
    <message>
      <source>Add site</source>
      <translation>Add site</translation>
    </message>
    <message>
      <source>Add streaming media</source>
      <translation>Add streaming media</translation>
    </message>
    <message>
      <source>Add subtitlest</source>
      <translation>Add subtitlest</translation>
    </message>
    <message>
      <source>Add video capture</source>
      <translation>Add video capture</translation>
    </message>
    <message>
      <source>Another instance is already running.</source>
      <translation>Another instance is already running.</translation>
    </message>
    <message>
      <source>Application Style</source>
      <translation>Application Style</translation>
    </message>
    <message>
      <source>Attribute</source>
      <translation>Attribute</translation>
    </message>
    <message>
      <source>CPU</source>
      <translation>CPU</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>Cancel</translation>
    </message>
    <message>
      <source>Chinese</source>
      <translation>Chinese</translation>
    </message>
    <message>
      <source>Close Project</source>
      <translation>Close Project</translation>
    </message>
    <message>
      <source>Close output port</source>
      <translation>Close output port</translation>
    </message>
    <message>
      <source>Confirm exit?</source>
      <translation>Confirm exit?</translation>
    </message>
    <message>
      <source>Dark</source>
      <translation>Dark</translation>
    </message>
    <message>
      <source>Do you need to save the project?</source>
      <translation>Do you need to save the project?</translation>
    </message>
    <message>
      <source>DockPanelClosable</source>
      <translation>DockPanelClosable</translation>
    </message>
    <message>
      <source>DockPanelFloatable</source>
      <translation>DockPanelFloatable</translation>
    </message>
    <message>
      <source>DockPanelHideable</source>
      <translation>DockPanelHideable</translation>
    </message>
    <message>
      <source>DockPanelMenuButton</source>
      <translation>DockPanelMenuButton</translation>
    </message>
    <message>
      <source>DockPanelNoCaption</source>
      <translation>DockPanelNoCaption</translation>
    </message>
    <message>
      <source>English</source>
      <translation>English</translation>
    </message>
    <message>
      <source>Exit</source>
      <translation>Exit</translation>
    </message>
    <message>
      <source>Extended mode</source>
      <translation>Extended mode</translation>
    </message>
    <message>
      <source>FPS</source>
      <translation>FPS</translation>
    </message>
    <message>
      <source>Get back</source>
      <translation>Get back</translation>
    </message>
    <message>
      <source>Korean</source>
      <translation>Korean</translation>
    </message>
    <message>
      <source>Light</source>
      <translation>Light</translation>
    </message>
    <message>
      <source>Maximize</source>
      <translation>Maximize</translation>
    </message>
    <message>
      <source>Media library</source>
      <translation>Media library</translation>
    </message>
    <message>
      <source>Memory</source>
      <translation>Memory</translation>
    </message>
    <message>
      <source>Minimize</source>
      <translation>Minimize</translation>
    </message>
    <message>
      <source>NDI official sending tool</source>
      <translation>NDI official sending tool</translation>
    </message>
    <message>
      <source>New</source>
      <translation>New</translation>
    </message>
    <message>
      <source>New folder</source>
      <translation>New folder</translation>
    </message>
    <message>
      <source>No</source>
      <translation>No</translation>
    </message>
    <message>
      <source>OK</source>
      <translation>OK</translation>
    </message>
    <message>
      <source>Online setting</source>
      <translation>Online setting</translation>
    </message>
    <message>
      <source>Only one path can be selected or the selection path is empty!</source>
      <translation>Only one path can be selected or the selection path is empty!</translation>
    </message>
    <message>
      <source>Open</source>
      <translation>Open</translation>
    </message>
    <message>
      <source>Open file</source>
      <translation>Open file</translation>
    </message>
    <message>
      <source>Open output port</source>
      <translation>Open output port</translation>
    </message>
    <message>
      <source>Output</source>
      <translation>Output</translation>
    </message>
    <message>
      <source>Output Management</source>
      <translation>Output Management</translation>
    </message>
    <message>
      <source>Pack up</source>
      <translation>Pack up</translation>
    </message>
    <message>
      <source>Playback progress</source>
      <translation>Playback progress</translation>
    </message>
    <message>
      <source>Program editor</source>
      <translation>Program editor</translation>
    </message>
    <message>
      <source>Program management</source>
      <translation>Program management</translation>
    </message>
    <message>
      <source>Recent Projects</source>
      <translation>Recent Projects</translation>
    </message>
    <message>
      <source>Replication mode</source>
      <translation>Replication mode</translation>
    </message>
    <message>
      <source>Restore</source>
      <translation>Restore</translation>
    </message>
    <message>
      <source>Restore layout</source>
      <translation>Restore layout</translation>
    </message>
    <message>
      <source>Save</source>
      <translation>Save</translation>
    </message>
    <message>
      <source>Save as</source>
      <translation>Save as</translation>
    </message>
    <message>
      <source>Saving</source>
      <translation>Saving</translation>
    </message>
    <message>
      <source>Server status:</source>
      <translation>Server status:</translation>
    </message>
    <message>
      <source>System setting</source>
      <translation>System setting</translation>
    </message>
    <message>
      <source>The layout could not be read.</source>
      <translation>The layout could not be read.</translation>
    </message>
    <message>
      <source>The layout could not be written.</source>
      <translation>The layout could not be written.</translation>
    </message>
    <message>
      <source>The project could not be loaded.</source>
      <translation>The project could not be loaded.</translation>
    </message>
    <message>
      <source>The project could not be saved.</source>
      <translation>The project could not be saved.</translation>
    </message>
    <message>
      <source>The project is loading</source>
      <translation>The project is loading</translation>
    </message>
    <message>
      <source>The theme will be Changed</source>
      <translation>The theme will be Changed</translation>
    </message>
    <message>
      <source>Tips</source>
      <translation>Tips</translation>
    </message>
    <message>
      <source>Transcoding tool</source>
      <translation>Transcoding tool</translation>
    </message>
    <message>
      <source>Version</source>
      <translation>Version</translation>
    </message>
    <message>
      <source>Version:</source>
      <translation>Version:</translation>
    </message>
    <message>
      <source>Vietnamese</source>
      <translation>Vietnamese</translation>
    </message>
    <message>
      <source>Warning</source>
      <translation>Warning</translation>
    </message>
    <message>
      <source>Yes</source>
      <translation>Yes</translation>
    </message>
    <message>
      <source>auto hide</source>
      <translation>auto hide</translation>
    </message>
    <message>
      <source>dock</source>
      <translation>dock</translation>
    </message>
    <message>
      <source>float</source>
      <translation>float</translation>
    </message>
    <message>
      <source>hide</source>
      <translation>hide</translation>
    </message>
    <message>
      <source>off-line</source>
      <translation>off-line</translation>
    </message>
    <message>
      <source>on line</source>
      <translation>on line</translation>
    </message>
    <message>
      <source>on-line</source>
      <translation>on-line</translation>
    </message>
    <message>
      <source>show</source>
      <translation>show</translation>
    </message>
    <message>
      <source>success!</source>
      <translation>success!</translation>
    </message>
    <message>
      <source>tips</source>
      <translation>tips</translation>
    </message>
  </context>
  <context>
    <name>MainWindow</name>
    <message>
      <source>DockPanelHoverShow</source>
      <translation>DockPanelHoverShow</translation>
    </message>
    <message>
      <source>Standard</source>
      <translation>Standard</translation>
    </message>
  </context>
  <context>
    <name>ZvCustomTitleBar</name>
    <message>
      <source>Untitled</source>
      <translation>Untitled</translation>
    </message>
  </context>
</TS>
