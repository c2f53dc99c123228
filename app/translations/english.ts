<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
  <context>
    <name>CaptionEditorWidget</name>
    <message>
      <source>像素</source>
      <translation> px</translation>
    </message>
    <message>
      <source>秒</source>
      <translation> s</translation>
    </message>
  </context>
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
      <source> pixel, line height is </source>
      <translation> pixel, line height is </translation>
    </message>
    <message>
      <source> pixels, and total height is </source>
      <translation> pixels, and total height is </translation>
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
      <source>, and it is recommended to check 'Horizontal folding'.</source>
      <translation>, and it is recommended to check 'Horizontal folding'.</translation>
    </message>
    <message>
      <source>1) The maximum size is 16384*16384, if it exceeds, it will be compressed or abnormal.</source>
      <translation>1) The maximum size is 16384*16384, if it exceeds, it will be compressed or abnormal.</translation>
    </message>
    <message>
      <source>2) It is recommended to plan the display area of the subtitles on the canvas first, and click here to set the subtitles Fixed display width and height. If you want the area to be automatically transformed, the area will be displayed When set to Auto,the subtitles will change in size on the canvas with the content.</source>
      <translation>2) It is recommended to plan the display area of the subtitles on the canvas first, and click here to set the subtitles Fixed display width and height. If you want the area to be automatically transformed, the area will be displayed When set to Auto,the subtitles will change in size on the canvas with the content.</translation>
    </message>
    <message>
      <source>3) Scrolling Effects: Subtitles handle logic differently on still and scrolling, The effect is different, please pay attention to the comparison.</source>
      <translation>3) Scrolling Effects: Subtitles handle logic differently on still and scrolling, The effect is different, please pay attention to the comparison.</translation>
    </message>
    <message>
      <source>4) Fixed display + scrolling effect: when the same content is displayed multiple times, The user does not need to enter the content repeatedly, the program automatically calculates.</source>
      <translation>4) Fixed display + scrolling effect: when the same content is displayed multiple times, The user does not need to enter the content repeatedly, the program automatically calculates.</translation>
    </message>
    <message>
      <source>5) ultra-long strip screen scene: set the fixed width as the strip screen length.Display width &gt; 16384, it is recommended to check horizontal folding,To ensure point-to-point display. If it is a ring curtain at the same time,Check the Ring Curtain when you need to seamlessly connect from end to end.</source>
      <translation>5) ultra-long strip screen scene: set the fixed width as the strip screen length.Display width &gt; 16384, it is recommended to check horizontal folding,To ensure point-to-point display. If it is a ring curtain at the same time,Check the Ring Curtain when you need to seamlessly connect from end to end.</translation>
    </message>
    <message>
      <source>6) Large text display scenarios: It is recommended to set the fixed display width to the width of the screen,Check word wrap, the animation is page turning.</source>
      <translation>6) Large text display scenarios: It is recommended to set the fixed display width to the width of the screen,Check word wrap, the animation is page turning.</translation>
    </message>
    <message>
      <source>7) If the current subtitle is connected to an external control, the modification content of the editing window may be invalid.</source>
      <translation>7) If the current subtitle is connected to an external control, the modification content of the editing window may be invalid.</translation>
    </message>
    <message>
      <source>Accessing folders</source>
      <translation>Accessing folders</translation>
    </message>
    <message>
      <source>According to duration play</source>
      <translation>According to duration play</translation>
    </message>
    <message>
      <source>According to frequency play</source>
      <translation>According to frequency play</translation>
    </message>
    <message>
      <source>Add</source>
      <translation>Add</translation>
    </message>
    <message>
      <source>Add Error</source>
      <translation>Add Error</translation>
    </message>
    <message>
      <source>Add Material</source>
      <translation>Add Material</translation>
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
      <source>Add display</source>
      <translation>Add display</translation>
    </message>
    <message>
      <source>Add file</source>
      <translation>Add file</translation>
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
      <source>Add mapping</source>
      <translation>Add mapping</translation>
    </message>
    <message>
      <source>Add office</source>
      <translation>Add office</translation>
    </message>
    <message>
      <source>Add playlist</source>
      <translation>Add playlist</translation>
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
      <translation>Add subtitle</translation>
    </message>
    <message>
      <source>Add video capture</source>
      <translation>Add video capture</translation>
    </message>
    <message>
      <source>Advanced attribute</source>
      <translation>Advanced attribute</translation>
    </message>
    <message>
      <source>Align the text along the bottom</source>
      <translation>Align the text along the bottom</translation>
    </message>
    <message>
      <source>Align the text to make it middle and lower in the cell</source>
      <translation>Align the text to make it middle and lower in the cell</translation>
    </message>
    <message>
      <source>Align the text to the right</source>
      <translation>Align the text to the right</translation>
    </message>
    <message>
      <source>Align words along the top</source>
      <translation>Align words along the top</translation>
    </message>
    <message>
      <source>Aligning the text to the left</source>
      <translation>Aligning the text to the left</translation>
    </message>
    <message>
      <source>All material file</source>
      <translation>All material file</translation>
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
      <source>Apply</source>
      <translation>Apply</translation>
    </message>
    <message>
      <source>Apply to the same type of material</source>
      <translation>Apply to the same type of material</translation>
    </message>
    <message>
      <source>Approach stunt</source>
      <translation>Approach stunt</translation>
    </message>
    <message>
      <source>At least one file must be included.</source>
      <translation>At least one file must be included.</translation>
    </message>
    <message>
      <source>Attribute</source>
      <translation>Attribute</translation>
    </message>
    <message>
      <source>Audio</source>
      <translation>Audio</translation>
    </message>
    <message>
      <source>Audio Capture</source>
      <translation>Audio Capture</translation>
    </message>
    <message>
      <source>Audio settings</source>
      <translation>Audio settings</translation>
    </message>
    <message>
      <source>Auto</source>
      <translation>Auto</translation>
    </message>
    <message>
      <source>Auto page flip</source>
      <translation>Auto page flip</translation>
    </message>
    <message>
      <source>Auto play</source>
      <translation>Auto play</translation>
    </message>
    <message>
      <source>Automatic material-filling</source>
      <translation>Automatic material-filling</translation>
    </message>
    <message>
      <source>Automatic startup on boot</source>
      <translation>Automatic startup on boot</translation>
    </message>
    <message>
      <source>Automatically save project files</source>
      <translation>Automatically save project files</translation>
    </message>
    <message>
      <source>Auxiliary screen</source>
      <translation>Auxiliary screen</translation>
    </message>
    <message>
      <source>Background alpha:</source>
      <translation>Background alpha:</translation>
    </message>
    <message>
      <source>BackgroundColor</source>
      <translation>Background color</translation>
    </message>
    <message>
      <source>Base</source>
      <translation>Base</translation>
    </message>
    <message>
      <source>Basic</source>
      <translation>Basic</translation>
    </message>
    <message>
      <source>Basic attribute</source>
      <translation>Basic attribute</translation>
    </message>
    <message>
      <source>Binding</source>
      <translation>Binding</translation>
    </message>
    <message>
      <source>Binding state</source>
      <translation>Binding state</translation>
    </message>
    <message>
      <source>Bold</source>
      <translation>Bold</translation>
    </message>
    <message>
      <source>Bottom</source>
      <translation>Bottom</translation>
    </message>
    <message>
      <source>Bottom alignment</source>
      <translation>Bottom alignment</translation>
    </message>
    <message>
      <source>Brightness</source>
      <translation>Brightness</translation>
    </message>
    <message>
      <source>Bring forward</source>
      <translation>Bring forward</translation>
    </message>
    <message>
      <source>Broadcast Program</source>
      <translation>Broadcast Program</translation>
    </message>
    <message>
      <source>By time</source>
      <translation>By time</translation>
    </message>
    <message>
      <source>CPU</source>
      <translation>CPU</translation>
    </message>
    <message>
      <source>Cache Program</source>
      <translation>Cache Program</translation>
    </message>
    <message>
      <source>Call Programplause</source>
      <translation>Call Program pause</translation>
    </message>
    <message>
      <source>Call Programplay</source>
      <translation>Call Program play</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>Cancel</translation>
    </message>
    <message>
      <source>Caption settings:</source>
      <translation>Caption settings:</translation>
    </message>
    <message>
      <source>Chinese</source>
      <translation>Chinese</translation>
    </message>
    <message>
      <source>Choose</source>
      <translation>Choose</translation>
    </message>
    <message>
      <source>ChromaAdjust</source>
      <translation>Chroma adjust</translation>
    </message>
    <message>
      <source>Circular</source>
      <translation>Circular</translation>
    </message>
    <message>
      <source>Citation query</source>
      <translation>Citation query</translation>
    </message>
    <message>
      <source>Clear UsageMarkers</source>
      <translation>Clear Usage Markers</translation>
    </message>
    <message>
      <source>Click on the positioning point record</source>
      <translation>Click on the positioning point record</translation>
    </message>
    <message>
      <source>Clock</source>
      <translation>Clock</translation>
    </message>
    <message>
      <source>Close</source>
      <translation>Close</translation>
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
      <source>Color</source>
      <translation>Color</translation>
    </message>
    <message>
      <source>Communication Mode</source>
      <translation>Communication Mode</translation>
    </message>
    <message>
      <source>Compatible mode</source>
      <translation>Compatible mode</translation>
    </message>
    <message>
      <source>Compilation</source>
      <translation>Compilation</translation>
    </message>
    <message>
      <source>Confirm</source>
      <translation>Confirm</translation>
    </message>
    <message>
      <source>Confirm Delete</source>
      <translation>Confirm Delete</translation>
    </message>
    <message>
      <source>Confirm exit?</source>
      <translation>Confirm exit?</translation>
    </message>
    <message>
      <source>Confirm to delete the mapping</source>
      <translation>Confirm to delete the mapping</translation>
    </message>
    <message>
      <source>Continue Last Progress</source>
      <translation>Continue Last Progress</translation>
    </message>
    <message>
      <source>ContrastRatio</source>
      <translation>Contrast ratio</translation>
    </message>
    <message>
      <source>Copy</source>
      <translation>Copy</translation>
    </message>
    <message>
      <source>Copy screen</source>
      <translation>Copy screen</translation>
    </message>
    <message>
      <source>CountDown</source>
      <translation>Count down</translation>
    </message>
    <message>
      <source>CountUp</source>
      <translation>Count up</translation>
    </message>
    <message>
      <source>Create a new sub folder</source>
      <translation>Create a new sub folder</translation>
    </message>
    <message>
      <source>Create duplicate</source>
      <translation>Create duplicate</translation>
    </message>
    <message>
      <source>Custom</source>
      <translation>Custom</translation>
    </message>
    <message>
      <source>Custom split screen</source>
      <translation>Custom split screen</translation>
    </message>
    <message>
      <source>Cut</source>
      <translation>Cut</translation>
    </message>
    <message>
      <source>Dark</source>
      <translation>Dark</translation>
    </message>
    <message>
      <source>Date</source>
      <translation>Date</translation>
    </message>
    <message>
      <source>DateStyle:</source>
      <translation>Date style:</translation>
    </message>
    <message>
      <source>Day</source>
      <translation>Day</translation>
    </message>
    <message>
      <source>Decoder settings</source>
      <translation>Decoder settings</translation>
    </message>
    <message>
      <source>Default</source>
      <translation>Default</translation>
    </message>
    <message>
      <source>Default office</source>
      <translation>Default office</translation>
    </message>
    <message>
      <source>Default resolution</source>
      <translation>Default resolution</translation>
    </message>
    <message>
      <source>Delete</source>
      <translation>Delete</translation>
    </message>
    <message>
      <source>Delete all screens</source>
      <translation>Delete all screens</translation>
    </message>
    <message>
      <source>Delete material</source>
      <translation>Delete material</translation>
    </message>
    <message>
      <source>Delete project</source>
      <translation>Delete project</translation>
    </message>
    <message>
      <source>Delete record</source>
      <translation>Delete record</translation>
    </message>
    <message>
      <source>Dial_plate</source>
      <translation>Dial plate</translation>
    </message>
    <message>
      <source>Digital Clock</source>
      <translation>Digital Clock</translation>
    </message>
    <message>
      <source>Disable Audio</source>
      <translation>Disable Audio</translation>
    </message>
    <message>
      <source>Display</source>
      <translation>Display</translation>
    </message>
    <message>
      <source>Display a preview screen</source>
      <translation>Display a preview screen</translation>
    </message>
    <message>
      <source>Display port</source>
      <translation>Display port</translation>
    </message>
    <message>
      <source>Display screen name</source>
      <translation>Display screen name</translation>
    </message>
    <message>
      <source>Display size</source>
      <translation>Display size</translation>
    </message>
    <message>
      <source>Display:</source>
      <translation>Display:</translation>
    </message>
    <message>
      <source>Do you need to save the project?</source>
      <translation>Do you need to save the project?</translation>
    </message>
    <message>
      <source>DockPanelClosable</source>
      <translation>Dock panel closable</translation>
    </message>
    <message>
      <source>DockPanelFloatable</source>
      <translation>Dock panel floatable</translation>
    </message>
    <message>
      <source>DockPanelHideable</source>
      <translation>Dock panel hideable</translation>
    </message>
    <message>
      <source>DockPanelMenuButton</source>
      <translation>Dock panel menu button</translation>
    </message>
    <message>
      <source>DockPanelNoCaption</source>
      <translation>Dock panel no caption</translation>
    </message>
    <message>
      <source>Down</source>
      <translation>Down</translation>
    </message>
    <message>
      <source>Down:</source>
      <translation>Down:</translation>
    </message>
    <message>
      <source>Duration</source>
      <translation>Duration</translation>
    </message>
    <message>
      <source>Dynamic Image</source>
      <translation>Dynamic Image</translation>
    </message>
    <message>
      <source>Edit</source>
      <translation>Edit</translation>
    </message>
    <message>
      <source>Enable frame rate display</source>
      <translation>Enable frame rate display</translation>
    </message>
    <message>
      <source>EndMode</source>
      <translation>End mode</translation>
    </message>
    <message>
      <source>English</source>
      <translation>English</translation>
    </message>
    <message>
      <source>Enter keyword search</source>
      <translation>Enter keyword search</translation>
    </message>
    <message>
      <source>Equal division</source>
      <translation>Equal division</translation>
    </message>
    <message>
      <source>Ex-factory stunt</source>
      <translation>Ex-factory stunt</translation>
    </message>
    <message>
      <source>Excel scroll Direction</source>
      <translation>Excel scroll Direction</translation>
    </message>
    <message>
      <source>Excel setting</source>
      <translation>Excel setting</translation>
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
      <source>File(*.zvproj *.vlprj)</source>
      <translation>File(*.zvproj *.vlprj)</translation>
    </message>
    <message>
      <source>FileList</source>
      <translation>File list</translation>
    </message>
    <message>
      <source>Fixed</source>
      <translation>Fixed</translation>
    </message>
    <message>
      <source>FixedText:</source>
      <translation>Fixed text:</translation>
    </message>
    <message>
      <source>Fold</source>
      <translation>Fold</translation>
    </message>
    <message>
      <source>Font alpha:</source>
      <translation>Font alpha:</translation>
    </message>
    <message>
      <source>Font settings:</source>
      <translation>Font settings:</translation>
    </message>
    <message>
      <source>FontSettings:</source>
      <translation>Font settings:</translation>
    </message>
    <message>
      <source>Fps</source>
      <translation>Fps</translation>
    </message>
    <message>
      <source>General settings</source>
      <translation>General settings</translation>
    </message>
    <message>
      <source>Get back</source>
      <translation>Get back</translation>
    </message>
    <message>
      <source>Go To NextProgram</source>
      <translation>Go To Next Program</translation>
    </message>
    <message>
      <source>Go To Specific Program</source>
      <translation>Go To Specific Program</translation>
    </message>
    <message>
      <source>Go to</source>
      <translation>Go to</translation>
    </message>
    <message>
      <source>Graphics card settings</source>
      <translation>Graphics card settings</translation>
    </message>
    <message>
      <source>H</source>
      <translation>H</translation>
    </message>
    <message>
      <source>Hide Display Marks</source>
      <translation>Hide Display Marks</translation>
    </message>
    <message>
      <source>Hierarchy setting</source>
      <translation>Hierarchy setting</translation>
    </message>
    <message>
      <source>High</source>
      <translation>High</translation>
    </message>
    <message>
      <source>Historical project</source>
      <translation>Historical project</translation>
    </message>
    <message>
      <source>Hour</source>
      <translation>Hour</translation>
    </message>
    <message>
      <source>ID</source>
      <translation>ID</translation>
    </message>
    <message>
      <source>Image</source>
      <translation>Image</translation>
    </message>
    <message>
      <source>In Use</source>
      <translation>In Use</translation>
    </message>
    <message>
      <source>Incline</source>
      <translation>Incline</translation>
    </message>
    <message>
      <source>Insert folder</source>
      <translation>Insert folder</translation>
    </message>
    <message>
      <source>Interval</source>
      <translation>Interval</translation>
    </message>
    <message>
      <source>Interval:</source>
      <translation>Interval:</translation>
    </message>
    <message>
      <source>Invalid streaming source address.</source>
      <translation>Invalid streaming source address.</translation>
    </message>
    <message>
      <source>Invalid web address.</source>
      <translation>Invalid web address.</translation>
    </message>
    <message>
      <source>Invert RGB</source>
      <translation>Invert RGB</translation>
    </message>
    <message>
      <source>Keep proportion</source>
      <translation>Keep proportion</translation>
    </message>
    <message>
      <source>Korean</source>
      <translation>Korean</translation>
    </message>
    <message>
      <source>Left alignment</source>
      <translation>Left alignment</translation>
    </message>
    <message>
      <source>Left:</source>
      <translation>Left:</translation>
    </message>
    <message>
      <source>Level adjust</source>
      <translation>Level adjust</translation>
    </message>
    <message>
      <source>Light</source>
      <translation>Light</translation>
    </message>
    <message>
      <source>Loading failed, the file is damaged or lost!</source>
      <translation>Loading failed, the file is damaged or lost!</translation>
    </message>
    <message>
      <source>Local dialect</source>
      <translation>Local dialect</translation>
    </message>
    <message>
      <source>LocalSystemClock</source>
      <translation>Local system clock</translation>
    </message>
    <message>
      <source>Locating media resources</source>
      <translation>Locating media resources</translation>
    </message>
    <message>
      <source>Location</source>
      <translation>Location</translation>
    </message>
    <message>
      <source>Lock</source>
      <translation>Lock</translation>
    </message>
    <message>
      <source>LockRatio</source>
      <translation>Lock ratio</translation>
    </message>
    <message>
      <source>Locking</source>
      <translation>Locking</translation>
    </message>
    <message>
      <source>Loop</source>
      <translation>Loop</translation>
    </message>
    <message>
      <source>Loop Playback</source>
      <translation>Loop Playback</translation>
    </message>
    <message>
      <source>Loop play</source>
      <translation>Loop play</translation>
    </message>
    <message>
      <source>Low</source>
      <translation>Low</translation>
    </message>
    <message>
      <source>Lunar</source>
      <translation>Lunar</translation>
    </message>
    <message>
      <source>Maintain Proportion</source>
      <translation>Maintain Proportion</translation>
    </message>
    <message>
      <source>Mapping between the output and the screen</source>
      <translation>Mapping between the output and the screen</translation>
    </message>
    <message>
      <source>Margin</source>
      <translation>Margin</translation>
    </message>
    <message>
      <source>Material</source>
      <translation>Material</translation>
    </message>
    <message>
      <source>Material Collection</source>
      <translation>Material Collection</translation>
    </message>
    <message>
      <source>Material Name</source>
      <translation>Material Name</translation>
    </message>
    <message>
      <source>Material collection name</source>
      <translation>Material collection name</translation>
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
      <source>Media page</source>
      <translation>Media page</translation>
    </message>
    <message>
      <source>Mediafile-canvas</source>
      <translation>Mediafile-canvas</translation>
    </message>
    <message>
      <source>Mediastream</source>
      <translation>Media stream</translation>
    </message>
    <message>
      <source>Memory</source>
      <translation>Memory</translation>
    </message>
    <message>
      <source>Mid</source>
      <translation>Mid</translation>
    </message>
    <message>
      <source>Middle</source>
      <translation>Middle</translation>
    </message>
    <message>
      <source>Middle alignment</source>
      <translation>Middle alignment</translation>
    </message>
    <message>
      <source>Min</source>
      <translation>Min</translation>
    </message>
    <message>
      <source>Minimize</source>
      <translation>Minimize</translation>
    </message>
    <message>
      <source>Mircrosoft Office</source>
      <translation>Microsoft Office</translation>
    </message>
    <message>
      <source>Month</source>
      <translation>Month</translation>
    </message>
    <message>
      <source>Move down one level</source>
      <translation>Move down one level</translation>
    </message>
    <message>
      <source>Move up one level</source>
      <translation>Move up one level</translation>
    </message>
    <message>
      <source>Mute</source>
      <translation>Mute</translation>
    </message>
    <message>
      <source>NDI Search</source>
      <translation>NDI Search</translation>
    </message>
    <message>
      <source>NDI is not available on this computer.</source>
      <translation>NDI is not available on this computer.</translation>
    </message>
    <message>
      <source>NDI official sending tool</source>
      <translation>NDI official sending tool</translation>
    </message>
    <message>
      <source>Name</source>
      <translation>Name</translation>
    </message>
    <message>
      <source>New</source>
      <translation>New</translation>
    </message>
    <message>
      <source>New Project</source>
      <translation>New Project</translation>
    </message>
    <message>
      <source>New folder</source>
      <translation>New folder</translation>
    </message>
    <message>
      <source>New project</source>
      <translation>New project</translation>
    </message>
    <message>
      <source>New project failed!</source>
      <translation>New project failed!</translation>
    </message>
    <message>
      <source>No</source>
      <translation>No</translation>
    </message>
    <message>
      <source>No project, please build a new project.</source>
      <translation>No project, please build a new project.</translation>
    </message>
    <message>
      <source>Not yet bound</source>
      <translation>Not yet bound</translation>
    </message>
    <message>
      <source>Note: The current text width is </source>
      <translation>Note: The current text width is </translation>
    </message>
    <message>
      <source>OK</source>
      <translation>OK</translation>
    </message>
    <message>
      <source>Office</source>
      <translation>Office</translation>
    </message>
    <message>
      <source>Office setting</source>
      <translation>Office setting</translation>
    </message>
    <message>
      <source>Offset:</source>
      <translation>Offset:</translation>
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
      <source>Open current project</source>
      <translation>Open current project</translation>
    </message>
    <message>
      <source>Open file</source>
      <translation>Open file</translation>
    </message>
    <message>
      <source>Open filepath failed!</source>
      <translation>Open filepath failed!</translation>
    </message>
    <message>
      <source>Open output by default</source>
      <translation>Open output by default</translation>
    </message>
    <message>
      <source>Open output port</source>
      <translation>Open output port</translation>
    </message>
    <message>
      <source>Open project</source>
      <translation>Open project</translation>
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
      <source>Output control</source>
      <translation>Output control</translation>
    </message>
    <message>
      <source>Output list</source>
      <translation>Output list</translation>
    </message>
    <message>
      <source>OutputMode</source>
      <translation>Output mode</translation>
    </message>
    <message>
      <source>Outputs</source>
      <translation>Outputs</translation>
    </message>
    <message>
      <source>Pack</source>
      <translation>Pack</translation>
    </message>
    <message>
      <source>Pack up</source>
      <translation>Pack up</translation>
    </message>
    <message>
      <source>Page</source>
      <translation>Page</translation>
    </message>
    <message>
      <source>Paging</source>
      <translation>Paging</translation>
    </message>
    <message>
      <source>Parameter Setting</source>
      <translation>Parameter Setting</translation>
    </message>
    <message>
      <source>Password</source>
      <translation>Password</translation>
    </message>
    <message>
      <source>Paste</source>
      <translation>Paste</translation>
    </message>
    <message>
      <source>Path</source>
      <translation>Path</translation>
    </message>
    <message>
      <source>Performance mode</source>
      <translation>Performance mode</translation>
    </message>
    <message>
      <source>Physical display</source>
      <translation>Physical display</translation>
    </message>
    <message>
      <source>Pixels</source>
      <translation>Pixels</translation>
    </message>
    <message>
      <source>Play attribute</source>
      <translation>Play attribute</translation>
    </message>
    <message>
      <source>Play from the beginning</source>
      <translation>Play from the beginning</translation>
    </message>
    <message>
      <source>Play off</source>
      <translation>Play off</translation>
    </message>
    <message>
      <source>Play settings</source>
      <translation>Play settings</translation>
    </message>
    <message>
      <source>PlayMode</source>
      <translation>Play mode</translation>
    </message>
    <message>
      <source>PlaySpeed</source>
      <translation>Play speed</translation>
    </message>
    <message>
      <source>Playback duration</source>
      <translation>Playback duration</translation>
    </message>
    <message>
      <source>Playback progress</source>
      <translation>Playback progress</translation>
    </message>
    <message>
      <source>Playlist</source>
      <translation>Playlist</translation>
    </message>
    <message>
      <source>Playlist edit</source>
      <translation>Playlist edit</translation>
    </message>
    <message>
      <source>Please enter complete engineering information!</source>
      <translation>Please enter complete engineering information!</translation>
    </message>
    <message>
      <source>Please select one ndi item.</source>
      <translation>Please select one ndi item.</translation>
    </message>
    <message>
      <source>Please select the unused ndi option.</source>
      <translation>Please select the unused ndi option.</translation>
    </message>
    <message>
      <source>Pos</source>
      <translation>Pos</translation>
    </message>
    <message>
      <source>Pos: %1
Name: %2
Duration: %3</source>
      <translation>Pos: %1
Name: %2
Duration: %3</translation>
    </message>
    <message>
      <source>Pos: %1
Name: %2
Duration: %3
Loop: %4</source>
      <translation>Pos: %1
Name: %2
Duration: %3
Loop: %4</translation>
    </message>
    <message>
      <source>Position</source>
      <translation>Position</translation>
    </message>
    <message>
      <source>Pre-compilation canvas</source>
      <translation>Pre-compilation canvas</translation>
    </message>
    <message>
      <source>Pre-time</source>
      <translation>Pre-time</translation>
    </message>
    <message>
      <source>Prefabrication mode</source>
      <translation>Prefabrication mode</translation>
    </message>
    <message>
      <source>Primary screen</source>
      <translation>Primary screen</translation>
    </message>
    <message>
      <source>Program</source>
      <translation>Program</translation>
    </message>
    <message>
      <source>Program Group</source>
      <translation>Program Group</translation>
    </message>
    <message>
      <source>Program Schedual</source>
      <translation>Program Schedule</translation>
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
      <source>ProgramNumber Display</source>
      <translation>Program Number Display</translation>
    </message>
    <message>
      <source>Project</source>
      <translation>Project</translation>
    </message>
    <message>
      <source>Project Packaging</source>
      <translation>Project Packaging</translation>
    </message>
    <message>
      <source>Project file</source>
      <translation>Project file</translation>
    </message>
    <message>
      <source>Project file package size:</source>
      <translation>Project file package size:</translation>
    </message>
    <message>
      <source>Project name</source>
      <translation>Project name</translation>
    </message>
    <message>
      <source>Properties</source>
      <translation>Properties</translation>
    </message>
    <message>
      <source>Put at the bottom</source>
      <translation>Put at the bottom</translation>
    </message>
    <message>
      <source>Put on top</source>
      <translation>Put on top</translation>
    </message>
    <message>
      <source>Put the text in the middle</source>
      <translation>Put the text in the middle</translation>
    </message>
    <message>
      <source>Quality</source>
      <translation>Quality</translation>
    </message>
    <message>
      <source>Real-time</source>
      <translation>Real-time</translation>
    </message>
    <message>
      <source>Real-time Canvas default playback</source>
      <translation>Real-time Canvas default playback</translation>
    </message>
    <message>
      <source>Real-time canvas</source>
      <translation>Real-time canvas</translation>
    </message>
    <message>
      <source>Real-time mode</source>
      <translation>Real-time mode</translation>
    </message>
    <message>
      <source>Recent Projects</source>
      <translation>Recent Projects</translation>
    </message>
    <message>
      <source>Refresh</source>
      <translation>Refresh</translation>
    </message>
    <message>
      <source>Reload</source>
      <translation>Reload</translation>
    </message>
    <message>
      <source>Remote port</source>
      <translation>Remote port</translation>
    </message>
    <message>
      <source>Rename</source>
      <translation>Rename</translation>
    </message>
    <message>
      <source>Replace</source>
      <translation>Replace</translation>
    </message>
    <message>
      <source>Replication mode</source>
      <translation>Replication mode</translation>
    </message>
    <message>
      <source>Reset</source>
      <translation>Reset</translation>
    </message>
    <message>
      <source>Resolution</source>
      <translation>Resolution</translation>
    </message>
    <message>
      <source>Resolution ratio</source>
      <translation>Resolution ratio</translation>
    </message>
    <message>
      <source>Resolving Power</source>
      <translation>Resolving Power</translation>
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
      <source>Returns the origin of the canvas</source>
      <translation>Returns the origin of the canvas</translation>
    </message>
    <message>
      <source>Right alignment</source>
      <translation>Right alignment</translation>
    </message>
    <message>
      <source>Right:</source>
      <translation>Right:</translation>
    </message>
    <message>
      <source>Roll</source>
      <translation>Roll</translation>
    </message>
    <message>
      <source>Rolling speed:</source>
      <translation>Rolling speed:</translation>
    </message>
    <message>
      <source>Rolling:</source>
      <translation>Rolling:</translation>
    </message>
    <message>
      <source>Rotary reset</source>
      <translation>Rotary reset</translation>
    </message>
    <message>
      <source>Rotate</source>
      <translation>Rotate</translation>
    </message>
    <message>
      <source>Rotation Reset</source>
      <translation>Rotation Reset</translation>
    </message>
    <message>
      <source>Saturation</source>
      <translation>Saturation</translation>
    </message>
    <message>
      <source>Save</source>
      <translation>Save</translation>
    </message>
    <message>
      <source>Save Program</source>
      <translation>Save Program</translation>
    </message>
    <message>
      <source>Save as</source>
      <translation>Save as</translation>
    </message>
    <message>
      <source>Save as Project</source>
      <translation>Save as Project</translation>
    </message>
    <message>
      <source>Save pre-program</source>
      <translation>Save pre-program</translation>
    </message>
    <message>
      <source>Screen actual layout editing</source>
      <translation>Screen actual layout editing</translation>
    </message>
    <message>
      <source>Screen layout</source>
      <translation>Screen layout</translation>
    </message>
    <message>
      <source>Screen linkage</source>
      <translation>Screen linkage</translation>
    </message>
    <message>
      <source>Screen list</source>
      <translation>Screen list</translation>
    </message>
    <message>
      <source>Screen mapping</source>
      <translation>Screen mapping</translation>
    </message>
    <message>
      <source>Sec</source>
      <translation>Sec</translation>
    </message>
    <message>
      <source>Second</source>
      <translation>Second</translation>
    </message>
    <message>
      <source>Select Folder</source>
      <translation>Select Folder</translation>
    </message>
    <message>
      <source>Select package file</source>
      <translation>Select package file</translation>
    </message>
    <message>
      <source>Send backward</source>
      <translation>Send backward</translation>
    </message>
    <message>
      <source>Server status:</source>
      <translation>Server status:</translation>
    </message>
    <message>
      <source>Set Main File</source>
      <translation>Set Main File</translation>
    </message>
    <message>
      <source>Set main file</source>
      <translation>Set main file</translation>
    </message>
    <message>
      <source>Setting</source>
      <translation>Setting</translation>
    </message>
    <message>
      <source>Setting Error</source>
      <translation>Setting Error</translation>
    </message>
    <message>
      <source>Shortcut key</source>
      <translation>Shortcut key</translation>
    </message>
    <message>
      <source>Show Display Marks</source>
      <translation>Show Display Marks</translation>
    </message>
    <message>
      <source>Show page</source>
      <translation>Show page</translation>
    </message>
    <message>
      <source>SingleLineDisplay</source>
      <translation>Single line display</translation>
    </message>
    <message>
      <source>Size</source>
      <translation>Size</translation>
    </message>
    <message>
      <source>Sound Channel Map</source>
      <translation>Sound Channel Map</translation>
    </message>
    <message>
      <source>Sound card</source>
      <translation>Sound card</translation>
    </message>
    <message>
      <source>Sound channel</source>
      <translation>Sound channel</translation>
    </message>
    <message>
      <source>Space between head and tail:</source>
      <translation>Space between head and tail:</translation>
    </message>
    <message>
      <source>Specify the size</source>
      <translation>Specify the size</translation>
    </message>
    <message>
      <source>Speed</source>
      <translation>Speed</translation>
    </message>
    <message>
      <source>Split screen</source>
      <translation>Split screen</translation>
    </message>
    <message>
      <source>StartUp</source>
      <translation>Startup</translation>
    </message>
    <message>
      <source>Status Panel</source>
      <translation>Status Panel</translation>
    </message>
    <message>
      <source>Stop</source>
      <translation>Stop</translation>
    </message>
    <message>
      <source>Stop Last Frame</source>
      <translation>Stop Last Frame</translation>
    </message>
    <message>
      <source>Stop Playing</source>
      <translation>Stop Playing</translation>
    </message>
    <message>
      <source>Stop to the last frame</source>
      <translation>Stop to the last frame</translation>
    </message>
    <message>
      <source>Storage path</source>
      <translation>Storage path</translation>
    </message>
    <message>
      <source>Subtitle</source>
      <translation>Subtitle</translation>
    </message>
    <message>
      <source>Switch From Beginning</source>
      <translation>Switch From Beginning</translation>
    </message>
    <message>
      <source>Switch to th next program</source>
      <translation>Switch to the next program</translation>
    </message>
    <message>
      <source>Switch to the specified program</source>
      <translation>Switch to the specified program</translation>
    </message>
    <message>
      <source>System Setting</source>
      <translation>System Setting</translation>
    </message>
    <message>
      <source>System setting</source>
      <translation>System setting</translation>
    </message>
    <message>
      <source>Tandem</source>
      <translation>Tandem</translation>
    </message>
    <message>
      <source>The deletion of the material failed due to existing references (click to locate the object).</source>
      <translation>The deletion of the material failed due to existing references (click to locate the object).</translation>
    </message>
    <message>
      <source>The display size must be between 1 and 96000.</source>
      <translation>The display size must be between 1 and 96000.</translation>
    </message>
    <message>
      <source>The engineering files are being transmitted and cannot be unlocked.</source>
      <translation>The engineering files are being transmitted and cannot be unlocked.</translation>
    </message>
    <message>
      <source>The file name cannot contain any of the following characters.</source>
      <translation>The file name cannot contain any of the following characters.</translation>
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
      <source>The media is currently playing, and the resources do not support replacement.</source>
      <translation>The media is currently playing, and the resources do not support replacement.</translation>
    </message>
    <message>
      <source>The name has been used, please change a name!</source>
      <translation>The name has been used, please change a name!</translation>
    </message>
    <message>
      <source>The number of rows and columns must not exceed the display width and height.</source>
      <translation>The number of rows and columns must not exceed the display width and height.</translation>
    </message>
    <message>
      <source>The number of screens is greater than 1024, exceeding the limit.</source>
      <translation>The number of screens is greater than 1024, exceeding the limit.</translation>
    </message>
    <message>
      <source>The path does not exist, please reselect.</source>
      <translation>The path does not exist, please reselect.</translation>
    </message>
    <message>
      <source>The project could not be exported.</source>
      <translation>The project could not be exported.</translation>
    </message>
    <message>
      <source>The project could not be saved automatically (is the disk full or read-only?). The project file keeps its last saved state.</source>
      <translation>The project could not be saved automatically (is the disk full or read-only?). The project file keeps its last saved state.</translation>
    </message>
    <message>
      <source>The project could not be saved.</source>
      <translation>The project could not be saved.</translation>
    </message>
    <message>
      <source>The project file could not be deleted.</source>
      <translation>The project file could not be deleted.</translation>
    </message>
    <message>
      <source>The project file will be automatically opened after startup</source>
      <translation>The project file will be automatically opened after startup</translation>
    </message>
    <message>
      <source>The project is being exported.</source>
      <translation>The project is being exported.</translation>
    </message>
    <message>
      <source>The project is being saved.</source>
      <translation>The project is being saved.</translation>
    </message>
    <message>
      <source>The project is loading</source>
      <translation>The project is loading</translation>
    </message>
    <message>
      <source>The settings will take effect after a restart!</source>
      <translation>The settings will take effect after a restart!</translation>
    </message>
    <message>
      <source>The streaming media source address cannot be empty.</source>
      <translation>The streaming media source address cannot be empty.</translation>
    </message>
    <message>
      <source>The theme will be Changed</source>
      <translation>The theme will be Changed</translation>
    </message>
    <message>
      <source>The width has exceeded the supported range of the graphics card </source>
      <translation>The width has exceeded the supported range of the graphics card </translation>
    </message>
    <message>
      <source>The zone cannot show this material.</source>
      <translation>The zone cannot show this material.</translation>
    </message>
    <message>
      <source>The zone could not be added: the program already holds as many zones of this kind as it may (at most 99 different videos).</source>
      <translation>The zone could not be added: the program already holds as many zones of this kind as it may (at most 99 different videos).</translation>
    </message>
    <message>
      <source>This is currently playing and editing is prohibited.</source>
      <translation>This is currently playing and editing is prohibited.</translation>
    </message>
    <message>
      <source>This type can't support this mode</source>
      <translation>This type can't support this mode</translation>
    </message>
    <message>
      <source>Thumbnail</source>
      <translation>Thumbnail</translation>
    </message>
    <message>
      <source>Time</source>
      <translation>Time</translation>
    </message>
    <message>
      <source>Time clipping</source>
      <translation>Time clipping</translation>
    </message>
    <message>
      <source>Times</source>
      <translation>Times</translation>
    </message>
    <message>
      <source>Tips</source>
      <translation>Tips</translation>
    </message>
    <message>
      <source>Too many screens will affect performance,</source>
      <translation>Too many screens will affect performance,</translation>
    </message>
    <message>
      <source>Too many wrong passwords. Try again in a moment.</source>
      <translation>Too many wrong passwords. Try again in a moment.</translation>
    </message>
    <message>
      <source>Tool</source>
      <translation>Tool</translation>
    </message>
    <message>
      <source>Top</source>
      <translation>Top</translation>
    </message>
    <message>
      <source>Top alignment</source>
      <translation>Top alignment</translation>
    </message>
    <message>
      <source>Total</source>
      <translation>Total</translation>
    </message>
    <message>
      <source>Transcoding tool</source>
      <translation>Transcoding tool</translation>
    </message>
    <message>
      <source>Transparency</source>
      <translation>Transparency</translation>
    </message>
    <message>
      <source>Type</source>
      <translation>Type</translation>
    </message>
    <message>
      <source>Underline</source>
      <translation>Underline</translation>
    </message>
    <message>
      <source>UnifiedSettings</source>
      <translation>Unified settings</translation>
    </message>
    <message>
      <source>Unlock</source>
      <translation>Unlock</translation>
    </message>
    <message>
      <source>Unused</source>
      <translation>Unused</translation>
    </message>
    <message>
      <source>Up</source>
      <translation>Up</translation>
    </message>
    <message>
      <source>Up:</source>
      <translation>Up:</translation>
    </message>
    <message>
      <source>Update Program</source>
      <translation>Update Program</translation>
    </message>
    <message>
      <source>Update pre-program</source>
      <translation>Update pre-program</translation>
    </message>
    <message>
      <source>Usage record</source>
      <translation>Usage record</translation>
    </message>
    <message>
      <source>Used</source>
      <translation>Used</translation>
    </message>
    <message>
      <source>Used material file</source>
      <translation>Used material file</translation>
    </message>
    <message>
      <source>User</source>
      <translation>User</translation>
    </message>
    <message>
      <source>User settings</source>
      <translation>User settings</translation>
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
      <source>Video</source>
      <translation>Video</translation>
    </message>
    <message>
      <source>Video Capture</source>
      <translation>Video Capture</translation>
    </message>
    <message>
      <source>Vietnamese</source>
      <translation>Vietnamese</translation>
    </message>
    <message>
      <source>View file location</source>
      <translation>View file location</translation>
    </message>
    <message>
      <source>Volume</source>
      <translation>Volume</translation>
    </message>
    <message>
      <source>W</source>
      <translation>W</translation>
    </message>
    <message>
      <source>WPS</source>
      <translation>WPS</translation>
    </message>
    <message>
      <source>Warning</source>
      <translation>Warning</translation>
    </message>
    <message>
      <source>Warning </source>
      <translation>Warning </translation>
    </message>
    <message>
      <source>Way</source>
      <translation>Way</translation>
    </message>
    <message>
      <source>Weather</source>
      <translation>Weather</translation>
    </message>
    <message>
      <source>Web URL</source>
      <translation>Web URL</translation>
    </message>
    <message>
      <source>Webpage</source>
      <translation>Webpage</translation>
    </message>
    <message>
      <source>Website</source>
      <translation>Website</translation>
    </message>
    <message>
      <source>Week</source>
      <translation>Week</translation>
    </message>
    <message>
      <source>Width, height and quantity must be at least 1.</source>
      <translation>Width, height and quantity must be at least 1.</translation>
    </message>
    <message>
      <source>Word size</source>
      <translation>Word size</translation>
    </message>
    <message>
      <source>Wrap</source>
      <translation>Wrap</translation>
    </message>
    <message>
      <source>Wrong PIN. Please try again.</source>
      <translation>Wrong PIN. Please try again.</translation>
    </message>
    <message>
      <source>Year</source>
      <translation>Year</translation>
    </message>
    <message>
      <source>Yes</source>
      <translation>Yes</translation>
    </message>
    <message>
      <source>Zoom Reset</source>
      <translation>Zoom Reset</translation>
    </message>
    <message>
      <source>Zoom reset</source>
      <translation>Zoom reset</translation>
    </message>
    <message>
      <source>ZoomLevel</source>
      <translation>Zoom level</translation>
    </message>
    <message>
      <source>adapter</source>
      <translation>adapter</translation>
    </message>
    <message>
      <source>auto hide</source>
      <translation>auto hide</translation>
    </message>
    <message>
      <source>backward</source>
      <translation>backward</translation>
    </message>
    <message>
      <source>day</source>
      <translation>day</translation>
    </message>
    <message>
      <source>dock</source>
      <translation>dock</translation>
    </message>
    <message>
      <source>dot/Frame</source>
      <translation>dot/Frame</translation>
    </message>
    <message>
      <source>down</source>
      <translation>down</translation>
    </message>
    <message>
      <source>enlarge (Ctrl + +)</source>
      <translation>enlarge (Ctrl + +)</translation>
    </message>
    <message>
      <source>enter your PIN</source>
      <translation>enter your PIN</translation>
    </message>
    <message>
      <source>float</source>
      <translation>float</translation>
    </message>
    <message>
      <source>folder</source>
      <translation>folder</translation>
    </message>
    <message>
      <source>forward</source>
      <translation>forward</translation>
    </message>
    <message>
      <source>graphics card</source>
      <translation>graphics card</translation>
    </message>
    <message>
      <source>hide</source>
      <translation>hide</translation>
    </message>
    <message>
      <source>horizontal</source>
      <translation>horizontal</translation>
    </message>
    <message>
      <source>left</source>
      <translation>left</translation>
    </message>
    <message>
      <source>lock screen</source>
      <translation>lock screen</translation>
    </message>
    <message>
      <source>mappingname</source>
      <translation>mapping name</translation>
    </message>
    <message>
      <source>moveCanvas</source>
      <translation>move canvas</translation>
    </message>
    <message>
      <source>off-line</source>
      <translation>off-line</translation>
    </message>
    <message>
      <source>off-line (cannot write its certificate)</source>
      <translation>off-line (cannot write its certificate)</translation>
    </message>
    <message>
      <source>off-line (port %1 in use)</source>
      <translation>off-line (port %1 in use)</translation>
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
      <source>operation</source>
      <translation>operation</translation>
    </message>
    <message>
      <source>output setting</source>
      <translation>output setting</translation>
    </message>
    <message>
      <source>page</source>
      <translation>page</translation>
    </message>
    <message>
      <source>pause</source>
      <translation>pause</translation>
    </message>
    <message>
      <source>pixels</source>
      <translation>pixels</translation>
    </message>
    <message>
      <source>play</source>
      <translation>play</translation>
    </message>
    <message>
      <source>play mode</source>
      <translation>play mode</translation>
    </message>
    <message>
      <source>push</source>
      <translation>push</translation>
    </message>
    <message>
      <source>returnCanvasOrigin</source>
      <translation>return to canvas origin</translation>
    </message>
    <message>
      <source>right</source>
      <translation>right</translation>
    </message>
    <message>
      <source>selfAdaption</source>
      <translation>self adaption</translation>
    </message>
    <message>
      <source>show</source>
      <translation>show</translation>
    </message>
    <message>
      <source>shrink (Ctrl + -)</source>
      <translation>shrink (Ctrl + -)</translation>
    </message>
    <message>
      <source>shrink (Ctrl - -)</source>
      <translation>shrink (Ctrl - -)</translation>
    </message>
    <message>
      <source>so it is recommended to close the output preview window and turn off canvas rendering.</source>
      <translation>so it is recommended to close the output preview window and turn off canvas rendering.</translation>
    </message>
    <message>
      <source>sound card</source>
      <translation>sound card</translation>
    </message>
    <message>
      <source>sound channel</source>
      <translation>sound channel</translation>
    </message>
    <message>
      <source>static</source>
      <translation>static</translation>
    </message>
    <message>
      <source>stop</source>
      <translation>stop</translation>
    </message>
    <message>
      <source>success!</source>
      <translation>success!</translation>
    </message>
    <message>
      <source>terms</source>
      <translation>terms</translation>
    </message>
    <message>
      <source>tips</source>
      <translation>tips</translation>
    </message>
    <message>
      <source>up</source>
      <translation>up</translation>
    </message>
    <message>
      <source>vertical</source>
      <translation>vertical</translation>
    </message>
    <message>
      <source>video setting</source>
      <translation>video setting</translation>
    </message>
    <message>
      <source>volume</source>
      <translation>volume</translation>
    </message>
    <message>
      <source>启动失败！请检查文件权限。</source>
      <translation>Starting failed! Please check the file permissions.</translation>
    </message>
    <message>
      <source>找不到 %1

路径: %2</source>
      <translation>Cannot find %1

Path: %2</translation>
    </message>
    <message>
      <source>映射%1</source>
      <translation>Map%1</translation>
    </message>
    <message>
      <source>映射名称</source>
      <translation>Mapping name</translation>
    </message>
    <message>
      <source>错误</source>
      <translation>Error</translation>
    </message>
  </context>
  <context>
    <name>MainWindow</name>
    <message>
      <source>DockPanelHoverShow</source>
      <translation>Dock panel hover show</translation>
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
