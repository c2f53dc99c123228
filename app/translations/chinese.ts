<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
  <context>
    <name>DemoDockWindow</name>
    <message>
      <source>&amp;Auto Save (new)</source>
      <translation>自动保存(新)</translation>
    </message>
    <message>
      <source>&amp;Load Panel's Layout from XML/FastInfoset</source>
      <translation>从 XML/FastInfoset 载入面板布局(&amp;L)</translation>
    </message>
    <message>
      <source>&amp;Load ToolBar's Layout from XML/FastInfoset</source>
      <translation>从 XML/FastInfoset 载入工具栏布局(&amp;L)</translation>
    </message>
    <message>
      <source>&amp;Save Panel's Layout to XML/FastInfoset</source>
      <translation>保存面板布局为 XML/FastInfoset(&amp;S)</translation>
    </message>
    <message>
      <source>&amp;Save ToolBar's Layout to XML/FastInfoset</source>
      <translation>保存工具栏布局为 XML/FastInfoset(&amp;S)</translation>
    </message>
    <message>
      <source>About Docking...</source>
      <translation>关于停靠...</translation>
    </message>
    <message>
      <source>About the docking library</source>
      <translation>关于停靠库</translation>
    </message>
    <message>
      <source>Blue</source>
      <translation>蓝色</translation>
    </message>
    <message>
      <source>Dark</source>
      <translation>深色</translation>
    </message>
    <message>
      <source>Default</source>
      <translation>默认</translation>
    </message>
    <message>
      <source>Fusion</source>
      <translation>Fusion</translation>
    </message>
    <message>
      <source>Light</source>
      <translation>浅色</translation>
    </message>
    <message>
      <source>Open Panel's Layout XML File</source>
      <translation>打开面板布局 XML 文件</translation>
    </message>
    <message>
      <source>Open ToolBar's Layout XML File</source>
      <translation>打开工具栏布局 XML 文件</translation>
    </message>
    <message>
      <source>Panels are docked with the Qt Advanced Docking System %1.</source>
      <translation>面板由 Qt Advanced Docking System %1 停靠。</translation>
    </message>
    <message>
      <source>Save Panel's Layout to XML File</source>
      <translation>保存面板布局到 XML 文件</translation>
    </message>
    <message>
      <source>Save ToolBar's Layout to XML File</source>
      <translation>保存工具栏布局到 XML 文件</translation>
    </message>
    <message>
      <source>Show the docking library's about box</source>
      <translation>显示停靠库的关于对话框</translation>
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
      <translation type="unfinished" />
    </message>
    <message>
      <source> pixels, and total height is </source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>&amp;Appearance</source>
      <translation>外观(&amp;A)</translation>
    </message>
    <message>
      <source>&amp;Auto Save (new)</source>
      <translation>自动保存(新)</translation>
    </message>
    <message>
      <source>&amp;Help</source>
      <translation>帮助(&amp;H)</translation>
    </message>
    <message>
      <source>&amp;Language</source>
      <translation>语言(&amp;L)</translation>
    </message>
    <message>
      <source>&amp;Material</source>
      <translation>素材(&amp;M)</translation>
    </message>
    <message>
      <source>&amp;Project</source>
      <translation>工程(&amp;P)</translation>
    </message>
    <message>
      <source>&amp;Screen mode</source>
      <translation>屏幕模式(&amp;S)</translation>
    </message>
    <message>
      <source>&amp;Setting</source>
      <translation>设置(&amp;S)</translation>
    </message>
    <message>
      <source>&amp;View</source>
      <translation>视图(&amp;V)</translation>
    </message>
    <message>
      <source>, and it is recommended to check 'Horizontal folding'.</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Add Error</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Add Material</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Add NDI network screen</source>
      <translation>添加 NDI 网络画面</translation>
    </message>
    <message>
      <source>Add audio capture</source>
      <translation>添加音频采集</translation>
    </message>
    <message>
      <source>Add local folder</source>
      <translation>添加本地文件夹</translation>
    </message>
    <message>
      <source>Add local material</source>
      <translation>添加本地素材</translation>
    </message>
    <message>
      <source>Add office</source>
      <translation>添加办公文档</translation>
    </message>
    <message>
      <source>Add site</source>
      <translation>添加网页</translation>
    </message>
    <message>
      <source>Add streaming media</source>
      <translation>添加流媒体</translation>
    </message>
    <message>
      <source>Add subtitlest</source>
      <translation>添加字幕</translation>
    </message>
    <message>
      <source>Add video capture</source>
      <translation>添加视频采集</translation>
    </message>
    <message>
      <source>Advanced attribute</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>All material file</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Another instance is already running.</source>
      <translation>程序已在运行。</translation>
    </message>
    <message>
      <source>Application Style</source>
      <translation>应用程序风格</translation>
    </message>
    <message>
      <source>Apply</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Apply to the same type of material</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Approach stunt</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>At least one file must be included.</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Attribute</source>
      <translation>属性</translation>
    </message>
    <message>
      <source>Audio Capture</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Auto</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Auto page flip</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Auto play</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Background alpha:</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>BackgroundColor</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Basic</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Basic attribute</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Bold</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Broadcast Program</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>By time</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>CPU</source>
      <translation>CPU</translation>
    </message>
    <message>
      <source>Cache Program</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Call Programplause</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Call Programplay</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Cancel</source>
      <translation>取消</translation>
    </message>
    <message>
      <source>Caption settings:</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Chinese</source>
      <translation>中文</translation>
    </message>
    <message>
      <source>Choose</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Circular</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Citation query</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Clear UsageMarkers</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Click on the positioning point record</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Clock</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Close</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Close Project</source>
      <translation>关闭工程</translation>
    </message>
    <message>
      <source>Close output port</source>
      <translation>关闭输出口</translation>
    </message>
    <message>
      <source>Color</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Communication Mode</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Compatible mode</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Confirm</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Confirm exit?</source>
      <translation>确认退出？</translation>
    </message>
    <message>
      <source>Confirm to delete the mapping</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Custom</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Dark</source>
      <translation>深色</translation>
    </message>
    <message>
      <source>Date</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>DateStyle:</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Day</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Default</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Delete</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Delete material</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Delete project</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Delete record</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Digital Clock</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Disable Audio</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Display:</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Do you need to save the project?</source>
      <translation>是否保存工程？</translation>
    </message>
    <message>
      <source>DockPanelClosable</source>
      <translation>可关闭</translation>
    </message>
    <message>
      <source>DockPanelFloatable</source>
      <translation>可浮动</translation>
    </message>
    <message>
      <source>DockPanelHideable</source>
      <translation>可自动隐藏</translation>
    </message>
    <message>
      <source>DockPanelMenuButton</source>
      <translation>菜单按钮</translation>
    </message>
    <message>
      <source>DockPanelNoCaption</source>
      <translation>无标题栏</translation>
    </message>
    <message>
      <source>Down:</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Duration</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Dynamic Image</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>English</source>
      <translation>英语</translation>
    </message>
    <message>
      <source>Enter keyword search</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Ex-factory stunt</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Excel setting</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Exit</source>
      <translation>退出</translation>
    </message>
    <message>
      <source>Extended mode</source>
      <translation>扩展模式</translation>
    </message>
    <message>
      <source>FPS</source>
      <translation>帧率</translation>
    </message>
    <message>
      <source>File(*.zvproj *.vlprj)</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>FileList</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Fixed</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>FixedText:</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Fold</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Font alpha:</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Font settings:</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>FontSettings:</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Get back</source>
      <translation>还原</translation>
    </message>
    <message>
      <source>Go To Specific Program</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Hierarchy setting</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Historical project</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Hour</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>ID</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Image</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>In Use</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Incline</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Interval</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Interval:</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Invalid streaming source address.</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Invert RGB</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Keep proportion</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Korean</source>
      <translation>韩语</translation>
    </message>
    <message>
      <source>Left:</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Light</source>
      <translation>浅色</translation>
    </message>
    <message>
      <source>Loading failed, the file is damaged or lost!</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>LocalSystemClock</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Lock</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>LockRatio</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Locking</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Loop</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Lunar</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Maintain Proportion</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Margin</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Material Collection</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Material Name</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Material collection name</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Maximize</source>
      <translation>最大化</translation>
    </message>
    <message>
      <source>Media library</source>
      <translation>媒体库</translation>
    </message>
    <message>
      <source>Mediafile-canvas</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Mediastream</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Memory</source>
      <translation>内存</translation>
    </message>
    <message>
      <source>Min</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Minimize</source>
      <translation>最小化</translation>
    </message>
    <message>
      <source>Mircrosoft Office</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Month</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>NDI Search</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>NDI is not available on this computer.</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>NDI official sending tool</source>
      <translation>NDI 官方发送工具</translation>
    </message>
    <message>
      <source>Name</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>New</source>
      <translation>新建</translation>
    </message>
    <message>
      <source>New Project</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>New folder</source>
      <translation>新建文件夹</translation>
    </message>
    <message>
      <source>New project</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>New project failed!</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>No</source>
      <translation>否</translation>
    </message>
    <message>
      <source>No project, please build a new project.</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Note: The current text width is </source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>OK</source>
      <translation>确定</translation>
    </message>
    <message>
      <source>Offset:</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Online setting</source>
      <translation>在线设置</translation>
    </message>
    <message>
      <source>Only one path can be selected or the selection path is empty!</source>
      <translation>只能选择一个路径，或所选路径为空！</translation>
    </message>
    <message>
      <source>Open</source>
      <translation>打开</translation>
    </message>
    <message>
      <source>Open current project</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Open file</source>
      <translation>打开文件</translation>
    </message>
    <message>
      <source>Open filepath failed!</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Open output port</source>
      <translation>打开输出口</translation>
    </message>
    <message>
      <source>Open project</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Output</source>
      <translation>输出</translation>
    </message>
    <message>
      <source>Output Management</source>
      <translation>输出管理</translation>
    </message>
    <message>
      <source>Pack</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Pack up</source>
      <translation>打包</translation>
    </message>
    <message>
      <source>Page</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Paging</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Parameter Setting</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Password</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Paste</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Path</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Performance mode</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Pixels</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Play attribute</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Play from the beginning</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Play settings</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Playback duration</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Playback progress</source>
      <translation>播放进度</translation>
    </message>
    <message>
      <source>Playlist</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Playlist edit</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Please enter complete engineering information!</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Please select one ndi item.</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Please select the unused ndi option.</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Pos</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Pos: %1
Name: %2
Duration: %3</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Pos: %1
Name: %2
Duration: %3
Loop: %4</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Pre-compilation canvas</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Pre-time</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Prefabrication mode</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Program</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Program Group</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Program Schedual</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Program editor</source>
      <translation>节目编辑</translation>
    </message>
    <message>
      <source>Program management</source>
      <translation>节目管理</translation>
    </message>
    <message>
      <source>ProgramNumber Display</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Project</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Project Packaging</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Project name</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Properties</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Quality</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Real-time</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Real-time canvas</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Real-time mode</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Recent Projects</source>
      <translation>最近工程</translation>
    </message>
    <message>
      <source>Refresh</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Rename</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Replication mode</source>
      <translation>复制模式</translation>
    </message>
    <message>
      <source>Reset</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Resolution ratio</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Resolving Power</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Restore</source>
      <translation>还原</translation>
    </message>
    <message>
      <source>Restore layout</source>
      <translation>恢复布局</translation>
    </message>
    <message>
      <source>Right:</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Roll</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Rolling speed:</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Rolling:</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Rotation Reset</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Save</source>
      <translation>保存</translation>
    </message>
    <message>
      <source>Save Program</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Save as</source>
      <translation>另存为</translation>
    </message>
    <message>
      <source>Save as Project</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Sec</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Second</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Select Folder</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Server status:</source>
      <translation>服务状态：</translation>
    </message>
    <message>
      <source>Set Main File</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Setting</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Setting Error</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Shortcut key</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Show page</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>SingleLineDisplay</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Size</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Space between head and tail:</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Speed</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Status Panel</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Storage path</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Subtitle</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>System Setting</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>System setting</source>
      <translation>系统设置</translation>
    </message>
    <message>
      <source>Tandem</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>The deletion of the material failed due to existing references (click to locate the object).</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>The engineering files are being transmitted and cannot be unlocked.</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>The file name cannot contain any of the following characters.</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>The layout could not be read.</source>
      <translation>无法读取布局。</translation>
    </message>
    <message>
      <source>The layout could not be written.</source>
      <translation>无法写入布局。</translation>
    </message>
    <message>
      <source>The media is currently playing, and the resources do not support replacement.</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>The name has been used, please change a name!</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>The path does not exist, please reselect.</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>The project could not be exported.</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>The project could not be saved.</source>
      <translation>无法保存工程。</translation>
    </message>
    <message>
      <source>The project file could not be deleted.</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>The project is being exported.</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>The project is being saved.</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>The project is loading</source>
      <translation>工程加载中</translation>
    </message>
    <message>
      <source>The settings will take effect after a restart!</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>The streaming media source address cannot be empty.</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>The theme will be Changed</source>
      <translation>正在切换主题</translation>
    </message>
    <message>
      <source>The width has exceeded the supported range of the graphics card </source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>The zone cannot show this material.</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>This is currently playing and editing is prohibited.</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>This type can't support this mode</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Thumbnail</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Time</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Time clipping</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Times</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Tips</source>
      <translation>提示</translation>
    </message>
    <message>
      <source>Too many wrong passwords. Try again in a moment.</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Total</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Transcoding tool</source>
      <translation>转码工具</translation>
    </message>
    <message>
      <source>Transparency</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Type</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Underline</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>UnifiedSettings</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Unused</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Up:</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Update Program</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Usage record</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Used</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Used material file</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Version</source>
      <translation>版本</translation>
    </message>
    <message>
      <source>Version:</source>
      <translation>版本：</translation>
    </message>
    <message>
      <source>Video</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Video Capture</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Vietnamese</source>
      <translation>越南语</translation>
    </message>
    <message>
      <source>View file location</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Volume</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>WPS</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Warning</source>
      <translation>警告</translation>
    </message>
    <message>
      <source>Warning </source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Web URL</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Week</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Word size</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Wrap</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Year</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Yes</source>
      <translation>是</translation>
    </message>
    <message>
      <source>Zoom Reset</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>ZoomLevel</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>auto hide</source>
      <translation>自动隐藏</translation>
    </message>
    <message>
      <source>backward</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>day</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>dock</source>
      <translation>停靠</translation>
    </message>
    <message>
      <source>dot/Frame</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>enter your PIN</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>float</source>
      <translation>浮动</translation>
    </message>
    <message>
      <source>folder</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>forward</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>hide</source>
      <translation>隐藏</translation>
    </message>
    <message>
      <source>horizontal</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>lock screen</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>off-line</source>
      <translation>离线</translation>
    </message>
    <message>
      <source>on line</source>
      <translation>在线</translation>
    </message>
    <message>
      <source>on-line</source>
      <translation>在线</translation>
    </message>
    <message>
      <source>pixels</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>show</source>
      <translation>显示</translation>
    </message>
    <message>
      <source>success!</source>
      <translation>成功！</translation>
    </message>
    <message>
      <source>terms</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>tips</source>
      <translation>提示</translation>
    </message>
    <message>
      <source>vertical</source>
      <translation type="unfinished" />
    </message>
  </context>
  <context>
    <name>MainWindow</name>
    <message>
      <source>DockPanelHoverShow</source>
      <translation>悬停显示</translation>
    </message>
    <message>
      <source>Standard</source>
      <translation>标准</translation>
    </message>
  </context>
  <context>
    <name>ZvCustomTitleBar</name>
    <message>
      <source>Untitled</source>
      <translation>无标题</translation>
    </message>
  </context>
</TS>
