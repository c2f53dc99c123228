<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
  <context>
    <name>CaptionEditorWidget</name>
    <message>
      <source>像素</source>
      <translation>像素</translation>
    </message>
    <message>
      <source>秒</source>
      <translation>秒</translation>
    </message>
  </context>
  <context>
    <name>DemoDockWindow</name>
    <message>
      <source>&amp;Auto Save (new)</source>
      <translation>自动保存(新)(&amp;A)</translation>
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
      <translation> 像素，行高为 </translation>
    </message>
    <message>
      <source> pixels, and total height is </source>
      <translation> 像素，总高度为 </translation>
    </message>
    <message>
      <source>&amp;Appearance</source>
      <translation>外观(&amp;A)</translation>
    </message>
    <message>
      <source>&amp;Auto Save (new)</source>
      <translation>自动保存(新)(&amp;A)</translation>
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
      <translation>，建议勾选“水平折叠”。</translation>
    </message>
    <message>
      <source>1) The maximum size is 16384*16384, if it exceeds, it will be compressed or abnormal.</source>
      <translation>1) 最大尺寸为 16384*16384，超出后将被压缩或显示异常。</translation>
    </message>
    <message>
      <source>2) It is recommended to plan the display area of the subtitles on the canvas first, and click here to set the subtitles Fixed display width and height. If you want the area to be automatically transformed, the area will be displayed When set to Auto,the subtitles will change in size on the canvas with the content.</source>
      <translation>2) 建议先在画布上规划好字幕的显示区域，再点击此处将字幕设为固定显示宽度和高度。若希望区域自动变化，请将显示设为“自动”，字幕在画布上的大小将随内容变化。</translation>
    </message>
    <message>
      <source>3) Scrolling Effects: Subtitles handle logic differently on still and scrolling, The effect is different, please pay attention to the comparison.</source>
      <translation>3) 滚动效果：字幕在静止和滚动时的处理逻辑不同，效果也不同，请注意对比。</translation>
    </message>
    <message>
      <source>4) Fixed display + scrolling effect: when the same content is displayed multiple times, The user does not need to enter the content repeatedly, the program automatically calculates.</source>
      <translation>4) 固定显示 + 滚动效果：同一内容需要多次显示时，无需重复输入内容，软件会自动计算。</translation>
    </message>
    <message>
      <source>5) ultra-long strip screen scene: set the fixed width as the strip screen length.Display width &gt; 16384, it is recommended to check horizontal folding,To ensure point-to-point display. If it is a ring curtain at the same time,Check the Ring Curtain when you need to seamlessly connect from end to end.</source>
      <translation>5) 超长条屏场景：将固定宽度设为条屏长度。显示宽度 &gt; 16384 时，建议勾选“水平折叠”，以保证点对点显示。若同时为环幕，需要首尾无缝衔接时，请勾选“循环”。</translation>
    </message>
    <message>
      <source>6) Large text display scenarios: It is recommended to set the fixed display width to the width of the screen,Check word wrap, the animation is page turning.</source>
      <translation>6) 大字显示场景：建议将固定显示宽度设为屏幕宽度，勾选“自动换行”，动画选择“翻页”。</translation>
    </message>
    <message>
      <source>7) If the current subtitle is connected to an external control, the modification content of the editing window may be invalid.</source>
      <translation>7) 若当前字幕已接入外部控制，编辑窗口中的修改可能无效。</translation>
    </message>
    <message>
      <source>Accessing folders</source>
      <translation>打开所在文件夹</translation>
    </message>
    <message>
      <source>According to duration play</source>
      <translation>按时长播放</translation>
    </message>
    <message>
      <source>According to frequency play</source>
      <translation>按次数播放</translation>
    </message>
    <message>
      <source>Add</source>
      <translation>添加</translation>
    </message>
    <message>
      <source>Add Error</source>
      <translation>添加错误</translation>
    </message>
    <message>
      <source>Add Material</source>
      <translation>添加素材</translation>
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
      <source>Add display</source>
      <translation>添加显示器</translation>
    </message>
    <message>
      <source>Add file</source>
      <translation>添加文件</translation>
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
      <source>Add mapping</source>
      <translation>添加映射</translation>
    </message>
    <message>
      <source>Add office</source>
      <translation>添加办公文档</translation>
    </message>
    <message>
      <source>Add playlist</source>
      <translation>添加播放列表</translation>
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
      <translation>高级属性</translation>
    </message>
    <message>
      <source>Align the text along the bottom</source>
      <translation>将文字沿底端对齐</translation>
    </message>
    <message>
      <source>Align the text to make it middle and lower in the cell</source>
      <translation>将文字在上下方向居中对齐</translation>
    </message>
    <message>
      <source>Align the text to the right</source>
      <translation>将文字靠右对齐</translation>
    </message>
    <message>
      <source>Align words along the top</source>
      <translation>将文字沿顶端对齐</translation>
    </message>
    <message>
      <source>Aligning the text to the left</source>
      <translation>将文字靠左对齐</translation>
    </message>
    <message>
      <source>All material file</source>
      <translation>全部素材文件</translation>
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
      <translation>应用</translation>
    </message>
    <message>
      <source>Apply to the same type of material</source>
      <translation>应用到同类素材</translation>
    </message>
    <message>
      <source>Approach stunt</source>
      <translation>入场特效</translation>
    </message>
    <message>
      <source>At least one file must be included.</source>
      <translation>至少需要包含一个文件。</translation>
    </message>
    <message>
      <source>Attribute</source>
      <translation>属性</translation>
    </message>
    <message>
      <source>Audio</source>
      <translation>音频</translation>
    </message>
    <message>
      <source>Audio Capture</source>
      <translation>音频采集</translation>
    </message>
    <message>
      <source>Audio settings</source>
      <translation>音频设置</translation>
    </message>
    <message>
      <source>Auto</source>
      <translation>自动</translation>
    </message>
    <message>
      <source>Auto page flip</source>
      <translation>自动翻页</translation>
    </message>
    <message>
      <source>Auto play</source>
      <translation>自动播放</translation>
    </message>
    <message>
      <source>Automatic material-filling</source>
      <translation>素材自动铺满</translation>
    </message>
    <message>
      <source>Automatic startup on boot</source>
      <translation>开机自动启动</translation>
    </message>
    <message>
      <source>Automatically save project files</source>
      <translation>自动保存工程文件</translation>
    </message>
    <message>
      <source>Auxiliary screen</source>
      <translation>副屏</translation>
    </message>
    <message>
      <source>Background alpha:</source>
      <translation>背景透明度：</translation>
    </message>
    <message>
      <source>BackgroundColor</source>
      <translation>背景颜色</translation>
    </message>
    <message>
      <source>Base</source>
      <translation>基本</translation>
    </message>
    <message>
      <source>Basic</source>
      <translation>基本</translation>
    </message>
    <message>
      <source>Basic attribute</source>
      <translation>基本属性</translation>
    </message>
    <message>
      <source>Binding</source>
      <translation>已绑定</translation>
    </message>
    <message>
      <source>Binding state</source>
      <translation>绑定状态</translation>
    </message>
    <message>
      <source>Bold</source>
      <translation>加粗</translation>
    </message>
    <message>
      <source>Bottom</source>
      <translation>置底</translation>
    </message>
    <message>
      <source>Bottom alignment</source>
      <translation>底端对齐</translation>
    </message>
    <message>
      <source>Brightness</source>
      <translation>亮度</translation>
    </message>
    <message>
      <source>Bring forward</source>
      <translation>上移一层</translation>
    </message>
    <message>
      <source>Broadcast Program</source>
      <translation>播放节目</translation>
    </message>
    <message>
      <source>By time</source>
      <translation>按时长</translation>
    </message>
    <message>
      <source>CPU</source>
      <translation>CPU</translation>
    </message>
    <message>
      <source>Cache Program</source>
      <translation>缓存节目</translation>
    </message>
    <message>
      <source>Call Programplause</source>
      <translation>调用节目并暂停</translation>
    </message>
    <message>
      <source>Call Programplay</source>
      <translation>调用节目并播放</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>取消</translation>
    </message>
    <message>
      <source>Caption settings:</source>
      <translation>字幕设置：</translation>
    </message>
    <message>
      <source>Chinese</source>
      <translation>中文</translation>
    </message>
    <message>
      <source>Choose</source>
      <translation>选择</translation>
    </message>
    <message>
      <source>ChromaAdjust</source>
      <translation>色彩调整</translation>
    </message>
    <message>
      <source>Circular</source>
      <translation>循环</translation>
    </message>
    <message>
      <source>Citation query</source>
      <translation>引用查询</translation>
    </message>
    <message>
      <source>Clear UsageMarkers</source>
      <translation>清除使用标记</translation>
    </message>
    <message>
      <source>Click on the positioning point record</source>
      <translation>点击记录可定位</translation>
    </message>
    <message>
      <source>Clock</source>
      <translation>时钟</translation>
    </message>
    <message>
      <source>Close</source>
      <translation>关闭</translation>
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
      <translation>颜色</translation>
    </message>
    <message>
      <source>Communication Mode</source>
      <translation>通信方式</translation>
    </message>
    <message>
      <source>Compatible mode</source>
      <translation>兼容模式</translation>
    </message>
    <message>
      <source>Compilation</source>
      <translation>素材集合</translation>
    </message>
    <message>
      <source>Confirm</source>
      <translation>确认</translation>
    </message>
    <message>
      <source>Confirm Delete</source>
      <translation>确认删除</translation>
    </message>
    <message>
      <source>Confirm exit?</source>
      <translation>确认退出？</translation>
    </message>
    <message>
      <source>Confirm to delete the mapping</source>
      <translation>确认删除映射</translation>
    </message>
    <message>
      <source>Continue Last Progress</source>
      <translation>继续上次进度</translation>
    </message>
    <message>
      <source>ContrastRatio</source>
      <translation>对比度</translation>
    </message>
    <message>
      <source>Copy</source>
      <translation>复制</translation>
    </message>
    <message>
      <source>Copy screen</source>
      <translation>复制区域</translation>
    </message>
    <message>
      <source>CountDown</source>
      <translation>倒计时</translation>
    </message>
    <message>
      <source>CountUp</source>
      <translation>正计时</translation>
    </message>
    <message>
      <source>Create a new sub folder</source>
      <translation>新建子文件夹</translation>
    </message>
    <message>
      <source>Create duplicate</source>
      <translation>创建副本</translation>
    </message>
    <message>
      <source>Custom</source>
      <translation>自定义</translation>
    </message>
    <message>
      <source>Custom split screen</source>
      <translation>自定义分屏</translation>
    </message>
    <message>
      <source>Cut</source>
      <translation>剪切</translation>
    </message>
    <message>
      <source>Dark</source>
      <translation>深色</translation>
    </message>
    <message>
      <source>Date</source>
      <translation>日期</translation>
    </message>
    <message>
      <source>DateStyle:</source>
      <translation>日期格式：</translation>
    </message>
    <message>
      <source>Day</source>
      <translation>日</translation>
    </message>
    <message>
      <source>Decoder settings</source>
      <translation>解码设置</translation>
    </message>
    <message>
      <source>Default</source>
      <translation>默认</translation>
    </message>
    <message>
      <source>Default office</source>
      <translation>默认办公软件</translation>
    </message>
    <message>
      <source>Default resolution</source>
      <translation>默认分辨率</translation>
    </message>
    <message>
      <source>Delete</source>
      <translation>删除</translation>
    </message>
    <message>
      <source>Delete all screens</source>
      <translation>删除所有区域</translation>
    </message>
    <message>
      <source>Delete material</source>
      <translation>删除素材</translation>
    </message>
    <message>
      <source>Delete project</source>
      <translation>删除工程</translation>
    </message>
    <message>
      <source>Delete record</source>
      <translation>删除记录</translation>
    </message>
    <message>
      <source>Dial_plate</source>
      <translation>表盘</translation>
    </message>
    <message>
      <source>Digital Clock</source>
      <translation>数字时钟</translation>
    </message>
    <message>
      <source>Disable Audio</source>
      <translation>禁用音频</translation>
    </message>
    <message>
      <source>Display</source>
      <translation>显示器</translation>
    </message>
    <message>
      <source>Display a preview screen</source>
      <translation>显示预览画面</translation>
    </message>
    <message>
      <source>Display port</source>
      <translation>显示端口</translation>
    </message>
    <message>
      <source>Display screen name</source>
      <translation>显示屏幕名称</translation>
    </message>
    <message>
      <source>Display size</source>
      <translation>显示尺寸</translation>
    </message>
    <message>
      <source>Display:</source>
      <translation>显示：</translation>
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
      <source>Down</source>
      <translation>下一页</translation>
    </message>
    <message>
      <source>Down:</source>
      <translation>下：</translation>
    </message>
    <message>
      <source>Duration</source>
      <translation>时长</translation>
    </message>
    <message>
      <source>Dynamic Image</source>
      <translation>动态图片</translation>
    </message>
    <message>
      <source>Edit</source>
      <translation>编辑</translation>
    </message>
    <message>
      <source>Enable frame rate display</source>
      <translation>启用帧率显示</translation>
    </message>
    <message>
      <source>EndMode</source>
      <translation>结束模式</translation>
    </message>
    <message>
      <source>English</source>
      <translation>英语</translation>
    </message>
    <message>
      <source>Enter keyword search</source>
      <translation>输入关键字搜索</translation>
    </message>
    <message>
      <source>Equal division</source>
      <translation>等分</translation>
    </message>
    <message>
      <source>Ex-factory stunt</source>
      <translation>出场特效</translation>
    </message>
    <message>
      <source>Excel scroll Direction</source>
      <translation>Excel 滚动方向</translation>
    </message>
    <message>
      <source>Excel setting</source>
      <translation>Excel 设置</translation>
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
      <translation>文件(*.zvproj *.vlprj)</translation>
    </message>
    <message>
      <source>FileList</source>
      <translation>文件列表</translation>
    </message>
    <message>
      <source>Fixed</source>
      <translation>固定</translation>
    </message>
    <message>
      <source>FixedText:</source>
      <translation>固定文字：</translation>
    </message>
    <message>
      <source>Fold</source>
      <translation>水平折叠</translation>
    </message>
    <message>
      <source>Font alpha:</source>
      <translation>文字透明度：</translation>
    </message>
    <message>
      <source>Font settings:</source>
      <translation>字体设置：</translation>
    </message>
    <message>
      <source>FontSettings:</source>
      <translation>字体设置：</translation>
    </message>
    <message>
      <source>Fps</source>
      <translation>帧率</translation>
    </message>
    <message>
      <source>General settings</source>
      <translation>常规设置</translation>
    </message>
    <message>
      <source>Get back</source>
      <translation>还原</translation>
    </message>
    <message>
      <source>Go To NextProgram</source>
      <translation>跳转到下一个节目</translation>
    </message>
    <message>
      <source>Go To Specific Program</source>
      <translation>跳转到指定节目</translation>
    </message>
    <message>
      <source>Go to</source>
      <translation>跳转到</translation>
    </message>
    <message>
      <source>Graphics card settings</source>
      <translation>显卡设置</translation>
    </message>
    <message>
      <source>H</source>
      <translation>高</translation>
    </message>
    <message>
      <source>Hide Display Marks</source>
      <translation>隐藏显示器标识</translation>
    </message>
    <message>
      <source>Hierarchy setting</source>
      <translation>层级设置</translation>
    </message>
    <message>
      <source>High</source>
      <translation>高</translation>
    </message>
    <message>
      <source>Historical project</source>
      <translation>历史工程</translation>
    </message>
    <message>
      <source>Hour</source>
      <translation>小时</translation>
    </message>
    <message>
      <source>ID</source>
      <translation>ID</translation>
    </message>
    <message>
      <source>Image</source>
      <translation>图片</translation>
    </message>
    <message>
      <source>In Use</source>
      <translation>使用中</translation>
    </message>
    <message>
      <source>Incline</source>
      <translation>倾斜</translation>
    </message>
    <message>
      <source>Insert folder</source>
      <translation>插入文件夹</translation>
    </message>
    <message>
      <source>Interval</source>
      <translation>间隔</translation>
    </message>
    <message>
      <source>Interval:</source>
      <translation>间隔：</translation>
    </message>
    <message>
      <source>Invalid streaming source address.</source>
      <translation>流媒体源地址无效。</translation>
    </message>
    <message>
      <source>Invalid web address.</source>
      <translation>无效的网址。</translation>
    </message>
    <message>
      <source>Invert RGB</source>
      <translation>反转 RGB</translation>
    </message>
    <message>
      <source>Keep proportion</source>
      <translation>保持比例</translation>
    </message>
    <message>
      <source>Korean</source>
      <translation>韩语</translation>
    </message>
    <message>
      <source>Left alignment</source>
      <translation>左对齐</translation>
    </message>
    <message>
      <source>Left:</source>
      <translation>左：</translation>
    </message>
    <message>
      <source>Level adjust</source>
      <translation>层级调整</translation>
    </message>
    <message>
      <source>Light</source>
      <translation>浅色</translation>
    </message>
    <message>
      <source>Loading failed, the file is damaged or lost!</source>
      <translation>加载失败，文件已损坏或丢失！</translation>
    </message>
    <message>
      <source>Local dialect</source>
      <translation>本地</translation>
    </message>
    <message>
      <source>LocalSystemClock</source>
      <translation>本地系统时钟</translation>
    </message>
    <message>
      <source>Locating media resources</source>
      <translation>定位素材</translation>
    </message>
    <message>
      <source>Location</source>
      <translation>位置</translation>
    </message>
    <message>
      <source>Lock</source>
      <translation>锁定</translation>
    </message>
    <message>
      <source>LockRatio</source>
      <translation>锁定比例</translation>
    </message>
    <message>
      <source>Locking</source>
      <translation>锁定</translation>
    </message>
    <message>
      <source>Loop</source>
      <translation>循环</translation>
    </message>
    <message>
      <source>Loop Playback</source>
      <translation>循环播放</translation>
    </message>
    <message>
      <source>Loop play</source>
      <translation>循环播放</translation>
    </message>
    <message>
      <source>Low</source>
      <translation>低</translation>
    </message>
    <message>
      <source>Lunar</source>
      <translation>农历</translation>
    </message>
    <message>
      <source>Maintain Proportion</source>
      <translation>保持比例</translation>
    </message>
    <message>
      <source>Mapping between the output and the screen</source>
      <translation>输出与屏幕的映射</translation>
    </message>
    <message>
      <source>Margin</source>
      <translation>边距</translation>
    </message>
    <message>
      <source>Material</source>
      <translation>素材</translation>
    </message>
    <message>
      <source>Material Collection</source>
      <translation>素材集合</translation>
    </message>
    <message>
      <source>Material Name</source>
      <translation>素材名称</translation>
    </message>
    <message>
      <source>Material collection name</source>
      <translation>素材集合名称</translation>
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
      <source>Media page</source>
      <translation>页面</translation>
    </message>
    <message>
      <source>Mediafile-canvas</source>
      <translation>媒体文件-画布</translation>
    </message>
    <message>
      <source>Mediastream</source>
      <translation>流媒体</translation>
    </message>
    <message>
      <source>Memory</source>
      <translation>内存</translation>
    </message>
    <message>
      <source>Mid</source>
      <translation>中</translation>
    </message>
    <message>
      <source>Middle</source>
      <translation>居中</translation>
    </message>
    <message>
      <source>Middle alignment</source>
      <translation>垂直居中</translation>
    </message>
    <message>
      <source>Min</source>
      <translation>分钟</translation>
    </message>
    <message>
      <source>Minimize</source>
      <translation>最小化</translation>
    </message>
    <message>
      <source>Mircrosoft Office</source>
      <translation>Microsoft Office</translation>
    </message>
    <message>
      <source>Month</source>
      <translation>月</translation>
    </message>
    <message>
      <source>Move down one level</source>
      <translation>下移一层</translation>
    </message>
    <message>
      <source>Move up one level</source>
      <translation>上移一层</translation>
    </message>
    <message>
      <source>Mute</source>
      <translation>静音</translation>
    </message>
    <message>
      <source>NDI Search</source>
      <translation>NDI 搜索</translation>
    </message>
    <message>
      <source>NDI is not available on this computer.</source>
      <translation>此计算机上无法使用 NDI。</translation>
    </message>
    <message>
      <source>NDI official sending tool</source>
      <translation>NDI 官方发送工具</translation>
    </message>
    <message>
      <source>Name</source>
      <translation>名称</translation>
    </message>
    <message>
      <source>New</source>
      <translation>新建</translation>
    </message>
    <message>
      <source>New Project</source>
      <translation>新建工程</translation>
    </message>
    <message>
      <source>New folder</source>
      <translation>新建文件夹</translation>
    </message>
    <message>
      <source>New project</source>
      <translation>新建工程</translation>
    </message>
    <message>
      <source>New project failed!</source>
      <translation>新建工程失败！</translation>
    </message>
    <message>
      <source>No</source>
      <translation>否</translation>
    </message>
    <message>
      <source>No project, please build a new project.</source>
      <translation>暂无工程，请新建工程。</translation>
    </message>
    <message>
      <source>Not yet bound</source>
      <translation>未绑定</translation>
    </message>
    <message>
      <source>Note: The current text width is </source>
      <translation>注意：当前文字宽度为 </translation>
    </message>
    <message>
      <source>OK</source>
      <translation>确定</translation>
    </message>
    <message>
      <source>Office</source>
      <translation>办公文档</translation>
    </message>
    <message>
      <source>Office setting</source>
      <translation>办公文档设置</translation>
    </message>
    <message>
      <source>Offset:</source>
      <translation>偏移：</translation>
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
      <translation>打开当前工程</translation>
    </message>
    <message>
      <source>Open file</source>
      <translation>打开文件</translation>
    </message>
    <message>
      <source>Open filepath failed!</source>
      <translation>打开文件路径失败！</translation>
    </message>
    <message>
      <source>Open output by default</source>
      <translation>默认打开输出</translation>
    </message>
    <message>
      <source>Open output port</source>
      <translation>打开输出口</translation>
    </message>
    <message>
      <source>Open project</source>
      <translation>打开工程</translation>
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
      <source>Output control</source>
      <translation>输出控制</translation>
    </message>
    <message>
      <source>Output list</source>
      <translation>输出列表</translation>
    </message>
    <message>
      <source>OutputMode</source>
      <translation>输出模式</translation>
    </message>
    <message>
      <source>Outputs</source>
      <translation>输出</translation>
    </message>
    <message>
      <source>Pack</source>
      <translation>打包</translation>
    </message>
    <message>
      <source>Pack up</source>
      <translation>打包</translation>
    </message>
    <message>
      <source>Page</source>
      <translation>页</translation>
    </message>
    <message>
      <source>Paging</source>
      <translation>翻页</translation>
    </message>
    <message>
      <source>Parameter Setting</source>
      <translation>参数设置</translation>
    </message>
    <message>
      <source>Password</source>
      <translation>密码</translation>
    </message>
    <message>
      <source>Paste</source>
      <translation>粘贴</translation>
    </message>
    <message>
      <source>Path</source>
      <translation>路径</translation>
    </message>
    <message>
      <source>Performance mode</source>
      <translation>性能模式</translation>
    </message>
    <message>
      <source>Physical display</source>
      <translation>物理显示器</translation>
    </message>
    <message>
      <source>Pixels</source>
      <translation>像素</translation>
    </message>
    <message>
      <source>Play attribute</source>
      <translation>播放属性</translation>
    </message>
    <message>
      <source>Play from the beginning</source>
      <translation>从头播放</translation>
    </message>
    <message>
      <source>Play off</source>
      <translation>播完关闭</translation>
    </message>
    <message>
      <source>Play settings</source>
      <translation>播放设置</translation>
    </message>
    <message>
      <source>PlayMode</source>
      <translation>播放模式</translation>
    </message>
    <message>
      <source>PlaySpeed</source>
      <translation>播放速度</translation>
    </message>
    <message>
      <source>Playback duration</source>
      <translation>播放时长</translation>
    </message>
    <message>
      <source>Playback progress</source>
      <translation>播放进度</translation>
    </message>
    <message>
      <source>Playlist</source>
      <translation>播放列表</translation>
    </message>
    <message>
      <source>Playlist edit</source>
      <translation>播放列表编辑</translation>
    </message>
    <message>
      <source>Please enter complete engineering information!</source>
      <translation>请填写完整的工程信息！</translation>
    </message>
    <message>
      <source>Please select one ndi item.</source>
      <translation>请选择一个 NDI 项。</translation>
    </message>
    <message>
      <source>Please select the unused ndi option.</source>
      <translation>请选择未使用的 NDI 项。</translation>
    </message>
    <message>
      <source>Pos</source>
      <translation>位置</translation>
    </message>
    <message>
      <source>Pos: %1
Name: %2
Duration: %3</source>
      <translation>位置: %1
名称: %2
时长: %3</translation>
    </message>
    <message>
      <source>Pos: %1
Name: %2
Duration: %3
Loop: %4</source>
      <translation>位置: %1
名称: %2
时长: %3
循环: %4</translation>
    </message>
    <message>
      <source>Position</source>
      <translation>位置</translation>
    </message>
    <message>
      <source>Pre-compilation canvas</source>
      <translation>预编画布</translation>
    </message>
    <message>
      <source>Pre-time</source>
      <translation>预编</translation>
    </message>
    <message>
      <source>Prefabrication mode</source>
      <translation>预编模式</translation>
    </message>
    <message>
      <source>Primary screen</source>
      <translation>主屏</translation>
    </message>
    <message>
      <source>Program</source>
      <translation>节目</translation>
    </message>
    <message>
      <source>Program Group</source>
      <translation>节目组</translation>
    </message>
    <message>
      <source>Program Schedual</source>
      <translation>节目排期</translation>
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
      <translation>显示节目编号</translation>
    </message>
    <message>
      <source>Project</source>
      <translation>工程</translation>
    </message>
    <message>
      <source>Project Packaging</source>
      <translation>工程打包</translation>
    </message>
    <message>
      <source>Project file</source>
      <translation>工程文件</translation>
    </message>
    <message>
      <source>Project file package size:</source>
      <translation>工程文件包大小：</translation>
    </message>
    <message>
      <source>Project name</source>
      <translation>工程名称</translation>
    </message>
    <message>
      <source>Properties</source>
      <translation>属性</translation>
    </message>
    <message>
      <source>Put at the bottom</source>
      <translation>置于底层</translation>
    </message>
    <message>
      <source>Put on top</source>
      <translation>置于顶层</translation>
    </message>
    <message>
      <source>Put the text in the middle</source>
      <translation>将文字居中对齐</translation>
    </message>
    <message>
      <source>Quality</source>
      <translation>画质</translation>
    </message>
    <message>
      <source>Real-time</source>
      <translation>实时</translation>
    </message>
    <message>
      <source>Real-time Canvas default playback</source>
      <translation>实时画布默认播放</translation>
    </message>
    <message>
      <source>Real-time canvas</source>
      <translation>实时画布</translation>
    </message>
    <message>
      <source>Real-time mode</source>
      <translation>实时模式</translation>
    </message>
    <message>
      <source>Recent Projects</source>
      <translation>最近工程</translation>
    </message>
    <message>
      <source>Refresh</source>
      <translation>刷新</translation>
    </message>
    <message>
      <source>Reload</source>
      <translation>重新加载</translation>
    </message>
    <message>
      <source>Remote port</source>
      <translation>远程端口</translation>
    </message>
    <message>
      <source>Rename</source>
      <translation>重命名</translation>
    </message>
    <message>
      <source>Replace</source>
      <translation>替换</translation>
    </message>
    <message>
      <source>Replication mode</source>
      <translation>复制模式</translation>
    </message>
    <message>
      <source>Reset</source>
      <translation>重置</translation>
    </message>
    <message>
      <source>Resolution</source>
      <translation>分辨率</translation>
    </message>
    <message>
      <source>Resolution ratio</source>
      <translation>分辨率</translation>
    </message>
    <message>
      <source>Resolving Power</source>
      <translation>分辨率</translation>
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
      <source>Returns the origin of the canvas</source>
      <translation>返回画布原点</translation>
    </message>
    <message>
      <source>Right alignment</source>
      <translation>右对齐</translation>
    </message>
    <message>
      <source>Right:</source>
      <translation>右：</translation>
    </message>
    <message>
      <source>Roll</source>
      <translation>滚动</translation>
    </message>
    <message>
      <source>Rolling speed:</source>
      <translation>滚动速度：</translation>
    </message>
    <message>
      <source>Rolling:</source>
      <translation>滚动：</translation>
    </message>
    <message>
      <source>Rotary reset</source>
      <translation>旋转复位</translation>
    </message>
    <message>
      <source>Rotate</source>
      <translation>旋转</translation>
    </message>
    <message>
      <source>Rotation Reset</source>
      <translation>旋转复位</translation>
    </message>
    <message>
      <source>Saturation</source>
      <translation>饱和度</translation>
    </message>
    <message>
      <source>Save</source>
      <translation>保存</translation>
    </message>
    <message>
      <source>Save Program</source>
      <translation>保存节目</translation>
    </message>
    <message>
      <source>Save as</source>
      <translation>另存为</translation>
    </message>
    <message>
      <source>Save as Project</source>
      <translation>工程另存为</translation>
    </message>
    <message>
      <source>Save pre-program</source>
      <translation>保存为新节目</translation>
    </message>
    <message>
      <source>Screen actual layout editing</source>
      <translation>屏幕实际布局编辑</translation>
    </message>
    <message>
      <source>Screen layout</source>
      <translation>屏幕布局</translation>
    </message>
    <message>
      <source>Screen linkage</source>
      <translation>屏幕联动</translation>
    </message>
    <message>
      <source>Screen list</source>
      <translation>屏幕列表</translation>
    </message>
    <message>
      <source>Screen mapping</source>
      <translation>屏幕映射</translation>
    </message>
    <message>
      <source>Sec</source>
      <translation>秒</translation>
    </message>
    <message>
      <source>Second</source>
      <translation>秒</translation>
    </message>
    <message>
      <source>Select Folder</source>
      <translation>选择文件夹</translation>
    </message>
    <message>
      <source>Select package file</source>
      <translation>选择打包文件</translation>
    </message>
    <message>
      <source>Send backward</source>
      <translation>下移一层</translation>
    </message>
    <message>
      <source>Server status:</source>
      <translation>服务状态：</translation>
    </message>
    <message>
      <source>Set Main File</source>
      <translation>设为主文件</translation>
    </message>
    <message>
      <source>Set main file</source>
      <translation>设为主文件</translation>
    </message>
    <message>
      <source>Setting</source>
      <translation>设置</translation>
    </message>
    <message>
      <source>Setting Error</source>
      <translation>设置错误</translation>
    </message>
    <message>
      <source>Shortcut key</source>
      <translation>快捷键</translation>
    </message>
    <message>
      <source>Show Display Marks</source>
      <translation>显示显示器标识</translation>
    </message>
    <message>
      <source>Show page</source>
      <translation>显示页码</translation>
    </message>
    <message>
      <source>SingleLineDisplay</source>
      <translation>单行显示</translation>
    </message>
    <message>
      <source>Size</source>
      <translation>尺寸</translation>
    </message>
    <message>
      <source>Sound Channel Map</source>
      <translation>声道映射</translation>
    </message>
    <message>
      <source>Sound card</source>
      <translation>声卡</translation>
    </message>
    <message>
      <source>Sound channel</source>
      <translation>声道</translation>
    </message>
    <message>
      <source>Space between head and tail:</source>
      <translation>首尾间距：</translation>
    </message>
    <message>
      <source>Specify the size</source>
      <translation>指定尺寸</translation>
    </message>
    <message>
      <source>Speed</source>
      <translation>速度</translation>
    </message>
    <message>
      <source>Split screen</source>
      <translation>分屏</translation>
    </message>
    <message>
      <source>StartUp</source>
      <translation>启动</translation>
    </message>
    <message>
      <source>Status Panel</source>
      <translation>状态面板</translation>
    </message>
    <message>
      <source>Stop</source>
      <translation>停止</translation>
    </message>
    <message>
      <source>Stop Last Frame</source>
      <translation>停在最后一帧</translation>
    </message>
    <message>
      <source>Stop Playing</source>
      <translation>停止播放</translation>
    </message>
    <message>
      <source>Stop to the last frame</source>
      <translation>停在最后一帧</translation>
    </message>
    <message>
      <source>Storage path</source>
      <translation>存储路径</translation>
    </message>
    <message>
      <source>Subtitle</source>
      <translation>字幕</translation>
    </message>
    <message>
      <source>Switch From Beginning</source>
      <translation>切换时从头播放</translation>
    </message>
    <message>
      <source>Switch to th next program</source>
      <translation>切换到下一个节目</translation>
    </message>
    <message>
      <source>Switch to the specified program</source>
      <translation>切换到指定节目</translation>
    </message>
    <message>
      <source>System Setting</source>
      <translation>系统设置</translation>
    </message>
    <message>
      <source>System setting</source>
      <translation>系统设置</translation>
    </message>
    <message>
      <source>Tandem</source>
      <translation>首尾间距</translation>
    </message>
    <message>
      <source>The deletion of the material failed due to existing references (click to locate the object).</source>
      <translation>素材仍被引用，删除失败（点击可定位到引用对象）。</translation>
    </message>
    <message>
      <source>The display size must be between 1 and 96000.</source>
      <translation>显示器尺寸必须在 1 到 96000 之间。</translation>
    </message>
    <message>
      <source>The engineering files are being transmitted and cannot be unlocked.</source>
      <translation>工程文件正在传输，无法解锁。</translation>
    </message>
    <message>
      <source>The file name cannot contain any of the following characters.</source>
      <translation>文件名不能包含以下任何字符：</translation>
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
      <translation>媒体正在播放，无法替换资源。</translation>
    </message>
    <message>
      <source>The name has been used, please change a name!</source>
      <translation>名称已被使用，请更换名称！</translation>
    </message>
    <message>
      <source>The number of rows and columns must not exceed the display width and height.</source>
      <translation>行数和列数不能超过显示器的宽度和高度。</translation>
    </message>
    <message>
      <source>The number of screens is greater than 1024, exceeding the limit.</source>
      <translation>屏幕数量大于 1024，超出限制。</translation>
    </message>
    <message>
      <source>The path does not exist, please reselect.</source>
      <translation>路径不存在，请重新选择。</translation>
    </message>
    <message>
      <source>The project could not be exported.</source>
      <translation>无法导出工程。</translation>
    </message>
    <message>
      <source>The project could not be saved automatically (is the disk full or read-only?). The project file keeps its last saved state.</source>
      <translation>无法自动保存工程（磁盘是否已满或只读？）。工程文件保留上次保存的内容。</translation>
    </message>
    <message>
      <source>The project could not be saved.</source>
      <translation>无法保存工程。</translation>
    </message>
    <message>
      <source>The project file could not be deleted.</source>
      <translation>无法删除工程文件。</translation>
    </message>
    <message>
      <source>The project file will be automatically opened after startup</source>
      <translation>启动后自动打开工程文件</translation>
    </message>
    <message>
      <source>The project is being exported.</source>
      <translation>正在导出工程。</translation>
    </message>
    <message>
      <source>The project is being saved.</source>
      <translation>正在保存工程。</translation>
    </message>
    <message>
      <source>The project is loading</source>
      <translation>工程加载中</translation>
    </message>
    <message>
      <source>The settings will take effect after a restart!</source>
      <translation>设置将在重启后生效！</translation>
    </message>
    <message>
      <source>The streaming media source address cannot be empty.</source>
      <translation>流媒体源地址不能为空。</translation>
    </message>
    <message>
      <source>The theme will be Changed</source>
      <translation>正在切换主题</translation>
    </message>
    <message>
      <source>The width has exceeded the supported range of the graphics card </source>
      <translation>宽度已超出显卡支持的范围 </translation>
    </message>
    <message>
      <source>The zone cannot show this material.</source>
      <translation>该区域无法显示此素材。</translation>
    </message>
    <message>
      <source>The zone could not be added: the program already holds as many zones of this kind as it may (at most 99 different videos).</source>
      <translation>无法添加区域：该节目中此类区域已达上限（最多 99 个不同的视频）。</translation>
    </message>
    <message>
      <source>This is currently playing and editing is prohibited.</source>
      <translation>正在播放，禁止编辑。</translation>
    </message>
    <message>
      <source>This type can't support this mode</source>
      <translation>该类型不支持此模式</translation>
    </message>
    <message>
      <source>Thumbnail</source>
      <translation>缩略图</translation>
    </message>
    <message>
      <source>Time</source>
      <translation>时间</translation>
    </message>
    <message>
      <source>Time clipping</source>
      <translation>时间裁剪</translation>
    </message>
    <message>
      <source>Times</source>
      <translation>次数</translation>
    </message>
    <message>
      <source>Tips</source>
      <translation>提示</translation>
    </message>
    <message>
      <source>Too many screens will affect performance,</source>
      <translation>屏幕过多会影响性能，</translation>
    </message>
    <message>
      <source>Too many wrong passwords. Try again in a moment.</source>
      <translation>密码错误次数过多，请稍后再试。</translation>
    </message>
    <message>
      <source>Tool</source>
      <translation>工具</translation>
    </message>
    <message>
      <source>Top</source>
      <translation>置顶</translation>
    </message>
    <message>
      <source>Top alignment</source>
      <translation>顶端对齐</translation>
    </message>
    <message>
      <source>Total</source>
      <translation>共</translation>
    </message>
    <message>
      <source>Transcoding tool</source>
      <translation>转码工具</translation>
    </message>
    <message>
      <source>Transparency</source>
      <translation>透明度</translation>
    </message>
    <message>
      <source>Type</source>
      <translation>类型</translation>
    </message>
    <message>
      <source>Underline</source>
      <translation>下划线</translation>
    </message>
    <message>
      <source>UnifiedSettings</source>
      <translation>统一设置</translation>
    </message>
    <message>
      <source>Unlock</source>
      <translation>解锁</translation>
    </message>
    <message>
      <source>Unused</source>
      <translation>未使用</translation>
    </message>
    <message>
      <source>Up</source>
      <translation>上一页</translation>
    </message>
    <message>
      <source>Up:</source>
      <translation>上：</translation>
    </message>
    <message>
      <source>Update Program</source>
      <translation>更新节目</translation>
    </message>
    <message>
      <source>Update pre-program</source>
      <translation>更新节目</translation>
    </message>
    <message>
      <source>Usage record</source>
      <translation>使用记录</translation>
    </message>
    <message>
      <source>Used</source>
      <translation>已使用</translation>
    </message>
    <message>
      <source>Used material file</source>
      <translation>已使用的素材文件</translation>
    </message>
    <message>
      <source>User</source>
      <translation>用户</translation>
    </message>
    <message>
      <source>User settings</source>
      <translation>用户设置</translation>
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
      <translation>视频</translation>
    </message>
    <message>
      <source>Video Capture</source>
      <translation>视频采集</translation>
    </message>
    <message>
      <source>Vietnamese</source>
      <translation>越南语</translation>
    </message>
    <message>
      <source>View file location</source>
      <translation>查看文件位置</translation>
    </message>
    <message>
      <source>Volume</source>
      <translation>音量</translation>
    </message>
    <message>
      <source>W</source>
      <translation>宽</translation>
    </message>
    <message>
      <source>WPS</source>
      <translation>WPS</translation>
    </message>
    <message>
      <source>Warning</source>
      <translation>警告</translation>
    </message>
    <message>
      <source>Warning </source>
      <translation>警告 </translation>
    </message>
    <message>
      <source>Way</source>
      <translation>方式</translation>
    </message>
    <message>
      <source>Weather</source>
      <translation>天气</translation>
    </message>
    <message>
      <source>Web URL</source>
      <translation>网址</translation>
    </message>
    <message>
      <source>Webpage</source>
      <translation>网页</translation>
    </message>
    <message>
      <source>Website</source>
      <translation>网站</translation>
    </message>
    <message>
      <source>Week</source>
      <translation>星期</translation>
    </message>
    <message>
      <source>Width, height and quantity must be at least 1.</source>
      <translation>宽度、高度和数量至少为 1。</translation>
    </message>
    <message>
      <source>Word size</source>
      <translation>字号</translation>
    </message>
    <message>
      <source>Wrap</source>
      <translation>自动换行</translation>
    </message>
    <message>
      <source>Wrong PIN. Please try again.</source>
      <translation>PIN 错误，请重试。</translation>
    </message>
    <message>
      <source>Year</source>
      <translation>年</translation>
    </message>
    <message>
      <source>Yes</source>
      <translation>是</translation>
    </message>
    <message>
      <source>Zoom Reset</source>
      <translation>缩放复位</translation>
    </message>
    <message>
      <source>Zoom reset</source>
      <translation>缩放复位</translation>
    </message>
    <message>
      <source>ZoomLevel</source>
      <translation>缩放级别</translation>
    </message>
    <message>
      <source>adapter</source>
      <translation>适配器</translation>
    </message>
    <message>
      <source>auto hide</source>
      <translation>自动隐藏</translation>
    </message>
    <message>
      <source>backward</source>
      <translation>滞后</translation>
    </message>
    <message>
      <source>day</source>
      <translation>天</translation>
    </message>
    <message>
      <source>dock</source>
      <translation>停靠</translation>
    </message>
    <message>
      <source>dot/Frame</source>
      <translation>像素/帧</translation>
    </message>
    <message>
      <source>down</source>
      <translation>向下</translation>
    </message>
    <message>
      <source>enlarge (Ctrl + +)</source>
      <translation>放大 (Ctrl + +)</translation>
    </message>
    <message>
      <source>enter your PIN</source>
      <translation>请输入 PIN 码</translation>
    </message>
    <message>
      <source>float</source>
      <translation>浮动</translation>
    </message>
    <message>
      <source>folder</source>
      <translation>文件夹</translation>
    </message>
    <message>
      <source>forward</source>
      <translation>超前</translation>
    </message>
    <message>
      <source>graphics card</source>
      <translation>显卡</translation>
    </message>
    <message>
      <source>hide</source>
      <translation>隐藏</translation>
    </message>
    <message>
      <source>horizontal</source>
      <translation>水平</translation>
    </message>
    <message>
      <source>left</source>
      <translation>向左</translation>
    </message>
    <message>
      <source>lock screen</source>
      <translation>锁屏</translation>
    </message>
    <message>
      <source>mappingname</source>
      <translation>映射名称</translation>
    </message>
    <message>
      <source>moveCanvas</source>
      <translation>移动画布</translation>
    </message>
    <message>
      <source>off-line</source>
      <translation>离线</translation>
    </message>
    <message>
      <source>off-line (cannot write its certificate)</source>
      <translation>离线（无法写入证书）</translation>
    </message>
    <message>
      <source>off-line (port %1 in use)</source>
      <translation>离线（端口 %1 已被占用）</translation>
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
      <source>operation</source>
      <translation>操作</translation>
    </message>
    <message>
      <source>output setting</source>
      <translation>输出设置</translation>
    </message>
    <message>
      <source>page</source>
      <translation>翻页</translation>
    </message>
    <message>
      <source>pause</source>
      <translation>暂停</translation>
    </message>
    <message>
      <source>pixels</source>
      <translation>像素</translation>
    </message>
    <message>
      <source>play</source>
      <translation>播放</translation>
    </message>
    <message>
      <source>play mode</source>
      <translation>播放模式</translation>
    </message>
    <message>
      <source>push</source>
      <translation>推送到实时画布</translation>
    </message>
    <message>
      <source>returnCanvasOrigin</source>
      <translation>返回画布原点</translation>
    </message>
    <message>
      <source>right</source>
      <translation>向右</translation>
    </message>
    <message>
      <source>selfAdaption</source>
      <translation>自适应</translation>
    </message>
    <message>
      <source>show</source>
      <translation>显示</translation>
    </message>
    <message>
      <source>shrink (Ctrl + -)</source>
      <translation>缩小 (Ctrl + -)</translation>
    </message>
    <message>
      <source>shrink (Ctrl - -)</source>
      <translation>缩小 (Ctrl - -)</translation>
    </message>
    <message>
      <source>so it is recommended to close the output preview window and turn off canvas rendering.</source>
      <translation>建议关闭输出预览窗口并关闭画布渲染。</translation>
    </message>
    <message>
      <source>sound card</source>
      <translation>声卡</translation>
    </message>
    <message>
      <source>sound channel</source>
      <translation>声道</translation>
    </message>
    <message>
      <source>static</source>
      <translation>静止</translation>
    </message>
    <message>
      <source>stop</source>
      <translation>停止</translation>
    </message>
    <message>
      <source>success!</source>
      <translation>成功！</translation>
    </message>
    <message>
      <source>terms</source>
      <translation>项</translation>
    </message>
    <message>
      <source>tips</source>
      <translation>提示</translation>
    </message>
    <message>
      <source>up</source>
      <translation>向上</translation>
    </message>
    <message>
      <source>vertical</source>
      <translation>垂直</translation>
    </message>
    <message>
      <source>video setting</source>
      <translation>视频设置</translation>
    </message>
    <message>
      <source>volume</source>
      <translation>音量</translation>
    </message>
    <message>
      <source>启动失败！请检查文件权限。</source>
      <translation>启动失败！请检查文件权限。</translation>
    </message>
    <message>
      <source>找不到 %1

路径: %2</source>
      <translation>找不到 %1

路径: %2</translation>
    </message>
    <message>
      <source>映射%1</source>
      <translation>映射%1</translation>
    </message>
    <message>
      <source>映射名称</source>
      <translation>映射名称</translation>
    </message>
    <message>
      <source>错误</source>
      <translation>错误</translation>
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
