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
      <source>Another instance is already running.</source>
      <translation>程序已在运行。</translation>
    </message>
    <message>
      <source>Application Style</source>
      <translation>应用程序风格</translation>
    </message>
    <message>
      <source>Attribute</source>
      <translation>属性</translation>
    </message>
    <message>
      <source>CPU</source>
      <translation>CPU</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>取消</translation>
    </message>
    <message>
      <source>Chinese</source>
      <translation>中文</translation>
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
      <source>Confirm exit?</source>
      <translation>确认退出？</translation>
    </message>
    <message>
      <source>Dark</source>
      <translation>深色</translation>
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
      <source>English</source>
      <translation>英语</translation>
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
      <source>Get back</source>
      <translation>还原</translation>
    </message>
    <message>
      <source>Korean</source>
      <translation>韩语</translation>
    </message>
    <message>
      <source>Light</source>
      <translation>浅色</translation>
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
      <source>Memory</source>
      <translation>内存</translation>
    </message>
    <message>
      <source>Minimize</source>
      <translation>最小化</translation>
    </message>
    <message>
      <source>NDI official sending tool</source>
      <translation>NDI 官方发送工具</translation>
    </message>
    <message>
      <source>New</source>
      <translation>新建</translation>
    </message>
    <message>
      <source>New folder</source>
      <translation>新建文件夹</translation>
    </message>
    <message>
      <source>No</source>
      <translation>否</translation>
    </message>
    <message>
      <source>OK</source>
      <translation>确定</translation>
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
      <source>Open file</source>
      <translation>打开文件</translation>
    </message>
    <message>
      <source>Open output port</source>
      <translation>打开输出口</translation>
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
      <source>Pack up</source>
      <translation>打包</translation>
    </message>
    <message>
      <source>Playback progress</source>
      <translation>播放进度</translation>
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
      <source>Recent Projects</source>
      <translation>最近工程</translation>
    </message>
    <message>
      <source>Replication mode</source>
      <translation>复制模式</translation>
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
      <source>Save</source>
      <translation>保存</translation>
    </message>
    <message>
      <source>Save as</source>
      <translation>另存为</translation>
    </message>
    <message>
      <source>Saving</source>
      <translation>正在保存</translation>
    </message>
    <message>
      <source>Server status:</source>
      <translation>服务状态：</translation>
    </message>
    <message>
      <source>System setting</source>
      <translation>系统设置</translation>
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
      <source>The project could not be loaded.</source>
      <translation>无法加载工程。</translation>
    </message>
    <message>
      <source>The project could not be saved.</source>
      <translation>无法保存工程。</translation>
    </message>
    <message>
      <source>The project is loading</source>
      <translation>工程加载中</translation>
    </message>
    <message>
      <source>The theme will be Changed</source>
      <translation>正在切换主题</translation>
    </message>
    <message>
      <source>Tips</source>
      <translation>提示</translation>
    </message>
    <message>
      <source>Transcoding tool</source>
      <translation>转码工具</translation>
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
      <source>Vietnamese</source>
      <translation>越南语</translation>
    </message>
    <message>
      <source>Warning</source>
      <translation>警告</translation>
    </message>
    <message>
      <source>Yes</source>
      <translation>是</translation>
    </message>
    <message>
      <source>auto hide</source>
      <translation>自动隐藏</translation>
    </message>
    <message>
      <source>dock</source>
      <translation>停靠</translation>
    </message>
    <message>
      <source>float</source>
      <translation>浮动</translation>
    </message>
    <message>
      <source>hide</source>
      <translation>隐藏</translation>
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
      <source>show</source>
      <translation>显示</translation>
    </message>
    <message>
      <source>success!</source>
      <translation>成功！</translation>
    </message>
    <message>
      <source>tips</source>
      <translation>提示</translation>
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
