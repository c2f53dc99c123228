<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
  <context>
    <name>CaptionEditorWidget</name>
    <message>
      <source>像素</source>
      <translation> 픽셀</translation>
    </message>
    <message>
      <source>秒</source>
      <translation>초</translation>
    </message>
  </context>
  <context>
    <name>DemoDockWindow</name>
    <message>
      <source>&amp;Auto Save (new)</source>
      <translation>자동 저장(새로)(&amp;A)</translation>
    </message>
    <message>
      <source>&amp;Load Panel's Layout from XML/FastInfoset</source>
      <translation>XML/FastInfoset에서 패널 레이아웃 불러오기(&amp;L)</translation>
    </message>
    <message>
      <source>&amp;Load ToolBar's Layout from XML/FastInfoset</source>
      <translation>XML/FastInfoset에서 도구 모음 레이아웃 불러오기(&amp;L)</translation>
    </message>
    <message>
      <source>&amp;Save Panel's Layout to XML/FastInfoset</source>
      <translation>패널 레이아웃을 XML/FastInfoset으로 저장(&amp;S)</translation>
    </message>
    <message>
      <source>&amp;Save ToolBar's Layout to XML/FastInfoset</source>
      <translation>도구 모음 레이아웃을 XML/FastInfoset으로 저장(&amp;S)</translation>
    </message>
    <message>
      <source>About Docking...</source>
      <translation>도킹 정보...</translation>
    </message>
    <message>
      <source>About the docking library</source>
      <translation>도킹 라이브러리 정보</translation>
    </message>
    <message>
      <source>Blue</source>
      <translation>파랑</translation>
    </message>
    <message>
      <source>Dark</source>
      <translation>어둡게</translation>
    </message>
    <message>
      <source>Default</source>
      <translation>기본</translation>
    </message>
    <message>
      <source>Fusion</source>
      <translation>Fusion</translation>
    </message>
    <message>
      <source>Light</source>
      <translation>밝게</translation>
    </message>
    <message>
      <source>Open Panel's Layout XML File</source>
      <translation>패널 레이아웃 XML 파일 열기</translation>
    </message>
    <message>
      <source>Open ToolBar's Layout XML File</source>
      <translation>도구 모음 레이아웃 XML 파일 열기</translation>
    </message>
    <message>
      <source>Panels are docked with the Qt Advanced Docking System %1.</source>
      <translation>패널은 Qt Advanced Docking System %1(으)로 도킹됩니다.</translation>
    </message>
    <message>
      <source>Save Panel's Layout to XML File</source>
      <translation>패널 레이아웃을 XML 파일로 저장</translation>
    </message>
    <message>
      <source>Save ToolBar's Layout to XML File</source>
      <translation>도구 모음 레이아웃을 XML 파일로 저장</translation>
    </message>
    <message>
      <source>Show the docking library's about box</source>
      <translation>도킹 라이브러리 정보 상자 표시</translation>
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
      <translation> 픽셀, 줄 높이 </translation>
    </message>
    <message>
      <source> pixels, and total height is </source>
      <translation> 픽셀, 전체 높이 </translation>
    </message>
    <message>
      <source>&amp;Appearance</source>
      <translation>모양(&amp;A)</translation>
    </message>
    <message>
      <source>&amp;Auto Save (new)</source>
      <translation>자동 저장(새로)(&amp;A)</translation>
    </message>
    <message>
      <source>&amp;Help</source>
      <translation>도움말(&amp;H)</translation>
    </message>
    <message>
      <source>&amp;Language</source>
      <translation>언어(&amp;L)</translation>
    </message>
    <message>
      <source>&amp;Material</source>
      <translation>소재(&amp;M)</translation>
    </message>
    <message>
      <source>&amp;Project</source>
      <translation>프로젝트(&amp;P)</translation>
    </message>
    <message>
      <source>&amp;Screen mode</source>
      <translation>화면 모드(&amp;S)</translation>
    </message>
    <message>
      <source>&amp;Setting</source>
      <translation>설정(&amp;S)</translation>
    </message>
    <message>
      <source>&amp;View</source>
      <translation>보기(&amp;V)</translation>
    </message>
    <message>
      <source>, and it is recommended to check 'Horizontal folding'.</source>
      <translation>를 초과했습니다. '가로 접기'를 선택하는 것이 좋습니다.</translation>
    </message>
    <message>
      <source>1) The maximum size is 16384*16384, if it exceeds, it will be compressed or abnormal.</source>
      <translation>1) 최대 크기는 16384*16384이며, 이를 넘으면 압축되거나 비정상적으로 표시됩니다.</translation>
    </message>
    <message>
      <source>2) It is recommended to plan the display area of the subtitles on the canvas first, and click here to set the subtitles Fixed display width and height. If you want the area to be automatically transformed, the area will be displayed When set to Auto,the subtitles will change in size on the canvas with the content.</source>
      <translation>2) 먼저 캔버스에서 자막 표시 영역을 정한 뒤, 여기를 클릭해 자막의 고정 표시 너비와 높이를 설정하는 것이 좋습니다. 영역이 자동으로 바뀌게 하려면 표시를 '자동'으로 설정하세요. 캔버스의 자막 크기가 내용에 따라 바뀝니다.</translation>
    </message>
    <message>
      <source>3) Scrolling Effects: Subtitles handle logic differently on still and scrolling, The effect is different, please pay attention to the comparison.</source>
      <translation>3) 스크롤 효과: 자막은 정지 상태와 스크롤 상태의 처리 방식이 달라 효과도 다르므로 비교해 보세요.</translation>
    </message>
    <message>
      <source>4) Fixed display + scrolling effect: when the same content is displayed multiple times, The user does not need to enter the content repeatedly, the program automatically calculates.</source>
      <translation>4) 고정 표시 + 스크롤 효과: 같은 내용을 여러 번 표시할 때 내용을 반복해서 입력할 필요 없이 소프트웨어가 자동으로 계산합니다.</translation>
    </message>
    <message>
      <source>5) ultra-long strip screen scene: set the fixed width as the strip screen length.Display width &gt; 16384, it is recommended to check horizontal folding,To ensure point-to-point display. If it is a ring curtain at the same time,Check the Ring Curtain when you need to seamlessly connect from end to end.</source>
      <translation>5) 초장형 띠 화면: 고정 너비를 띠 화면 길이로 설정하세요. 표시 너비가 16384를 넘으면 점대점 표시를 위해 '가로 접기'를 선택하는 것이 좋습니다. 링 스크린이기도 해서 끝과 끝을 매끄럽게 이어야 한다면 '반복'을 선택하세요.</translation>
    </message>
    <message>
      <source>6) Large text display scenarios: It is recommended to set the fixed display width to the width of the screen,Check word wrap, the animation is page turning.</source>
      <translation>6) 큰 글자 표시: 고정 표시 너비를 화면 너비로 설정하고 '자동 줄 바꿈'을 선택한 뒤 애니메이션을 '페이지 넘김'으로 하는 것이 좋습니다.</translation>
    </message>
    <message>
      <source>7) If the current subtitle is connected to an external control, the modification content of the editing window may be invalid.</source>
      <translation>7) 현재 자막이 외부 제어에 연결되어 있으면 편집 창에서 수정한 내용이 적용되지 않을 수 있습니다.</translation>
    </message>
    <message>
      <source>Accessing folders</source>
      <translation>폴더 열기</translation>
    </message>
    <message>
      <source>According to duration play</source>
      <translation>시간 기준 재생</translation>
    </message>
    <message>
      <source>According to frequency play</source>
      <translation>횟수 기준 재생</translation>
    </message>
    <message>
      <source>Add</source>
      <translation>추가</translation>
    </message>
    <message>
      <source>Add Error</source>
      <translation>추가 오류</translation>
    </message>
    <message>
      <source>Add Material</source>
      <translation>소재 추가</translation>
    </message>
    <message>
      <source>Add NDI network screen</source>
      <translation>NDI 네트워크 화면 추가</translation>
    </message>
    <message>
      <source>Add audio capture</source>
      <translation>오디오 캡처 추가</translation>
    </message>
    <message>
      <source>Add display</source>
      <translation>디스플레이 추가</translation>
    </message>
    <message>
      <source>Add file</source>
      <translation>파일 추가</translation>
    </message>
    <message>
      <source>Add local folder</source>
      <translation>로컬 폴더 추가</translation>
    </message>
    <message>
      <source>Add local material</source>
      <translation>로컬 소재 추가</translation>
    </message>
    <message>
      <source>Add mapping</source>
      <translation>매핑 추가</translation>
    </message>
    <message>
      <source>Add office</source>
      <translation>오피스 문서 추가</translation>
    </message>
    <message>
      <source>Add playlist</source>
      <translation>재생 목록 추가</translation>
    </message>
    <message>
      <source>Add site</source>
      <translation>웹 사이트 추가</translation>
    </message>
    <message>
      <source>Add streaming media</source>
      <translation>스트리밍 미디어 추가</translation>
    </message>
    <message>
      <source>Add subtitlest</source>
      <translation>자막 추가</translation>
    </message>
    <message>
      <source>Add video capture</source>
      <translation>비디오 캡처 추가</translation>
    </message>
    <message>
      <source>Advanced attribute</source>
      <translation>고급 속성</translation>
    </message>
    <message>
      <source>Align the text along the bottom</source>
      <translation>텍스트를 아래쪽에 맞춥니다</translation>
    </message>
    <message>
      <source>Align the text to make it middle and lower in the cell</source>
      <translation>텍스트를 위아래 가운데에 맞춥니다</translation>
    </message>
    <message>
      <source>Align the text to the right</source>
      <translation>텍스트를 오른쪽에 맞춥니다</translation>
    </message>
    <message>
      <source>Align words along the top</source>
      <translation>텍스트를 위쪽에 맞춥니다</translation>
    </message>
    <message>
      <source>Aligning the text to the left</source>
      <translation>텍스트를 왼쪽에 맞춥니다</translation>
    </message>
    <message>
      <source>All material file</source>
      <translation>모든 소재 파일</translation>
    </message>
    <message>
      <source>Another instance is already running.</source>
      <translation>다른 인스턴스가 이미 실행 중입니다.</translation>
    </message>
    <message>
      <source>Application Style</source>
      <translation>응용 프로그램 스타일</translation>
    </message>
    <message>
      <source>Apply</source>
      <translation>적용</translation>
    </message>
    <message>
      <source>Apply to the same type of material</source>
      <translation>같은 유형의 소재에 적용</translation>
    </message>
    <message>
      <source>Approach stunt</source>
      <translation>등장 효과</translation>
    </message>
    <message>
      <source>At least one file must be included.</source>
      <translation>파일을 하나 이상 포함해야 합니다.</translation>
    </message>
    <message>
      <source>Attribute</source>
      <translation>속성</translation>
    </message>
    <message>
      <source>Audio</source>
      <translation>오디오</translation>
    </message>
    <message>
      <source>Audio Capture</source>
      <translation>오디오 캡처</translation>
    </message>
    <message>
      <source>Audio settings</source>
      <translation>오디오 설정</translation>
    </message>
    <message>
      <source>Auto</source>
      <translation>자동</translation>
    </message>
    <message>
      <source>Auto page flip</source>
      <translation>자동 페이지 넘김</translation>
    </message>
    <message>
      <source>Auto play</source>
      <translation>자동 재생</translation>
    </message>
    <message>
      <source>Automatic material-filling</source>
      <translation>소재 자동 채우기</translation>
    </message>
    <message>
      <source>Automatic startup on boot</source>
      <translation>부팅 시 자동 시작</translation>
    </message>
    <message>
      <source>Automatically save project files</source>
      <translation>프로젝트 파일 자동 저장</translation>
    </message>
    <message>
      <source>Auxiliary screen</source>
      <translation>보조 화면</translation>
    </message>
    <message>
      <source>Background alpha:</source>
      <translation>배경 투명도:</translation>
    </message>
    <message>
      <source>BackgroundColor</source>
      <translation>배경색</translation>
    </message>
    <message>
      <source>Base</source>
      <translation>기본</translation>
    </message>
    <message>
      <source>Basic</source>
      <translation>기본</translation>
    </message>
    <message>
      <source>Basic attribute</source>
      <translation>기본 속성</translation>
    </message>
    <message>
      <source>Binding</source>
      <translation>연결됨</translation>
    </message>
    <message>
      <source>Binding state</source>
      <translation>연결 상태</translation>
    </message>
    <message>
      <source>Bold</source>
      <translation>굵게</translation>
    </message>
    <message>
      <source>Bottom</source>
      <translation>맨 뒤로</translation>
    </message>
    <message>
      <source>Bottom alignment</source>
      <translation>아래쪽 맞춤</translation>
    </message>
    <message>
      <source>Brightness</source>
      <translation>밝기</translation>
    </message>
    <message>
      <source>Bring forward</source>
      <translation>앞으로 가져오기</translation>
    </message>
    <message>
      <source>Broadcast Program</source>
      <translation>프로그램 재생</translation>
    </message>
    <message>
      <source>By time</source>
      <translation>시간 기준</translation>
    </message>
    <message>
      <source>CPU</source>
      <translation>CPU</translation>
    </message>
    <message>
      <source>Cache Program</source>
      <translation>프로그램 캐시</translation>
    </message>
    <message>
      <source>Call Programplause</source>
      <translation>프로그램 호출 후 일시 정지</translation>
    </message>
    <message>
      <source>Call Programplay</source>
      <translation>프로그램 호출 후 재생</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>취소</translation>
    </message>
    <message>
      <source>Caption settings:</source>
      <translation>자막 설정:</translation>
    </message>
    <message>
      <source>Chinese</source>
      <translation>중국어</translation>
    </message>
    <message>
      <source>Choose</source>
      <translation>선택</translation>
    </message>
    <message>
      <source>ChromaAdjust</source>
      <translation>색상 조정</translation>
    </message>
    <message>
      <source>Circular</source>
      <translation>반복</translation>
    </message>
    <message>
      <source>Citation query</source>
      <translation>사용처 조회</translation>
    </message>
    <message>
      <source>Clear UsageMarkers</source>
      <translation>사용 표시 지우기</translation>
    </message>
    <message>
      <source>Click on the positioning point record</source>
      <translation>기록을 클릭하면 위치로 이동</translation>
    </message>
    <message>
      <source>Clock</source>
      <translation>시계</translation>
    </message>
    <message>
      <source>Close</source>
      <translation>닫기</translation>
    </message>
    <message>
      <source>Close Project</source>
      <translation>프로젝트 닫기</translation>
    </message>
    <message>
      <source>Close output port</source>
      <translation>출력 닫기</translation>
    </message>
    <message>
      <source>Color</source>
      <translation>색상</translation>
    </message>
    <message>
      <source>Communication Mode</source>
      <translation>통신 방식</translation>
    </message>
    <message>
      <source>Compatible mode</source>
      <translation>호환 모드</translation>
    </message>
    <message>
      <source>Compilation</source>
      <translation>소재 모음</translation>
    </message>
    <message>
      <source>Confirm</source>
      <translation>확인</translation>
    </message>
    <message>
      <source>Confirm Delete</source>
      <translation>삭제 확인</translation>
    </message>
    <message>
      <source>Confirm exit?</source>
      <translation>종료하시겠습니까?</translation>
    </message>
    <message>
      <source>Confirm to delete the mapping</source>
      <translation>매핑 삭제 확인</translation>
    </message>
    <message>
      <source>Continue Last Progress</source>
      <translation>이전 위치부터 이어서 재생</translation>
    </message>
    <message>
      <source>ContrastRatio</source>
      <translation>대비</translation>
    </message>
    <message>
      <source>Copy</source>
      <translation>복사</translation>
    </message>
    <message>
      <source>Copy screen</source>
      <translation>영역 복사</translation>
    </message>
    <message>
      <source>CountDown</source>
      <translation>카운트다운</translation>
    </message>
    <message>
      <source>CountUp</source>
      <translation>카운트업</translation>
    </message>
    <message>
      <source>Create a new sub folder</source>
      <translation>새 하위 폴더</translation>
    </message>
    <message>
      <source>Create duplicate</source>
      <translation>복제본 만들기</translation>
    </message>
    <message>
      <source>Custom</source>
      <translation>사용자 지정</translation>
    </message>
    <message>
      <source>Custom split screen</source>
      <translation>사용자 지정 화면 분할</translation>
    </message>
    <message>
      <source>Cut</source>
      <translation>잘라내기</translation>
    </message>
    <message>
      <source>Dark</source>
      <translation>어둡게</translation>
    </message>
    <message>
      <source>Date</source>
      <translation>날짜</translation>
    </message>
    <message>
      <source>DateStyle:</source>
      <translation>날짜 형식:</translation>
    </message>
    <message>
      <source>Day</source>
      <translation>일</translation>
    </message>
    <message>
      <source>Decoder settings</source>
      <translation>디코더 설정</translation>
    </message>
    <message>
      <source>Default</source>
      <translation>기본</translation>
    </message>
    <message>
      <source>Default office</source>
      <translation>기본 오피스 프로그램</translation>
    </message>
    <message>
      <source>Default resolution</source>
      <translation>기본 해상도</translation>
    </message>
    <message>
      <source>Delete</source>
      <translation>삭제</translation>
    </message>
    <message>
      <source>Delete all screens</source>
      <translation>모든 영역 삭제</translation>
    </message>
    <message>
      <source>Delete material</source>
      <translation>소재 삭제</translation>
    </message>
    <message>
      <source>Delete project</source>
      <translation>프로젝트 삭제</translation>
    </message>
    <message>
      <source>Delete record</source>
      <translation>기록 삭제</translation>
    </message>
    <message>
      <source>Dial_plate</source>
      <translation>아날로그 시계</translation>
    </message>
    <message>
      <source>Digital Clock</source>
      <translation>디지털 시계</translation>
    </message>
    <message>
      <source>Disable Audio</source>
      <translation>오디오 끄기</translation>
    </message>
    <message>
      <source>Display</source>
      <translation>디스플레이</translation>
    </message>
    <message>
      <source>Display a preview screen</source>
      <translation>미리보기 화면 표시</translation>
    </message>
    <message>
      <source>Display port</source>
      <translation>디스플레이 포트</translation>
    </message>
    <message>
      <source>Display screen name</source>
      <translation>화면 이름 표시</translation>
    </message>
    <message>
      <source>Display size</source>
      <translation>디스플레이 크기</translation>
    </message>
    <message>
      <source>Display:</source>
      <translation>표시:</translation>
    </message>
    <message>
      <source>Do you need to save the project?</source>
      <translation>프로젝트를 저장하시겠습니까?</translation>
    </message>
    <message>
      <source>DockPanelClosable</source>
      <translation>닫기 가능</translation>
    </message>
    <message>
      <source>DockPanelFloatable</source>
      <translation>띄우기 가능</translation>
    </message>
    <message>
      <source>DockPanelHideable</source>
      <translation>자동 숨김 가능</translation>
    </message>
    <message>
      <source>DockPanelMenuButton</source>
      <translation>메뉴 버튼</translation>
    </message>
    <message>
      <source>DockPanelNoCaption</source>
      <translation>제목 표시줄 없음</translation>
    </message>
    <message>
      <source>Down</source>
      <translation>다음 페이지</translation>
    </message>
    <message>
      <source>Down:</source>
      <translation>아래:</translation>
    </message>
    <message>
      <source>Duration</source>
      <translation>길이</translation>
    </message>
    <message>
      <source>Dynamic Image</source>
      <translation>움직이는 이미지</translation>
    </message>
    <message>
      <source>Edit</source>
      <translation>편집</translation>
    </message>
    <message>
      <source>Enable frame rate display</source>
      <translation>프레임 속도 표시 사용</translation>
    </message>
    <message>
      <source>EndMode</source>
      <translation>종료 모드</translation>
    </message>
    <message>
      <source>English</source>
      <translation>영어</translation>
    </message>
    <message>
      <source>Enter keyword search</source>
      <translation>검색어 입력</translation>
    </message>
    <message>
      <source>Equal division</source>
      <translation>균등 분할</translation>
    </message>
    <message>
      <source>Ex-factory stunt</source>
      <translation>퇴장 효과</translation>
    </message>
    <message>
      <source>Excel scroll Direction</source>
      <translation>Excel 스크롤 방향</translation>
    </message>
    <message>
      <source>Excel setting</source>
      <translation>Excel 설정</translation>
    </message>
    <message>
      <source>Exit</source>
      <translation>종료</translation>
    </message>
    <message>
      <source>Extended mode</source>
      <translation>확장 모드</translation>
    </message>
    <message>
      <source>FPS</source>
      <translation>FPS</translation>
    </message>
    <message>
      <source>File(*.zvproj *.vlprj)</source>
      <translation>파일(*.zvproj *.vlprj)</translation>
    </message>
    <message>
      <source>FileList</source>
      <translation>파일 목록</translation>
    </message>
    <message>
      <source>Fixed</source>
      <translation>고정</translation>
    </message>
    <message>
      <source>FixedText:</source>
      <translation>고정 텍스트:</translation>
    </message>
    <message>
      <source>Fold</source>
      <translation>가로 접기</translation>
    </message>
    <message>
      <source>Font alpha:</source>
      <translation>글꼴 투명도:</translation>
    </message>
    <message>
      <source>Font settings:</source>
      <translation>글꼴 설정:</translation>
    </message>
    <message>
      <source>FontSettings:</source>
      <translation>글꼴 설정:</translation>
    </message>
    <message>
      <source>Fps</source>
      <translation>FPS</translation>
    </message>
    <message>
      <source>General settings</source>
      <translation>일반 설정</translation>
    </message>
    <message>
      <source>Get back</source>
      <translation>이전 크기로</translation>
    </message>
    <message>
      <source>Go To NextProgram</source>
      <translation>다음 프로그램으로 이동</translation>
    </message>
    <message>
      <source>Go To Specific Program</source>
      <translation>지정한 프로그램으로 이동</translation>
    </message>
    <message>
      <source>Go to</source>
      <translation>이동</translation>
    </message>
    <message>
      <source>Graphics card settings</source>
      <translation>그래픽 카드 설정</translation>
    </message>
    <message>
      <source>H</source>
      <translation>높이</translation>
    </message>
    <message>
      <source>Hide Display Marks</source>
      <translation>디스플레이 표시 숨기기</translation>
    </message>
    <message>
      <source>Hierarchy setting</source>
      <translation>레이어 순서</translation>
    </message>
    <message>
      <source>High</source>
      <translation>높음</translation>
    </message>
    <message>
      <source>Historical project</source>
      <translation>지난 프로젝트</translation>
    </message>
    <message>
      <source>Hour</source>
      <translation>시간</translation>
    </message>
    <message>
      <source>ID</source>
      <translation>ID</translation>
    </message>
    <message>
      <source>Image</source>
      <translation>이미지</translation>
    </message>
    <message>
      <source>In Use</source>
      <translation>사용 중</translation>
    </message>
    <message>
      <source>Incline</source>
      <translation>기울임꼴</translation>
    </message>
    <message>
      <source>Insert folder</source>
      <translation>폴더 삽입</translation>
    </message>
    <message>
      <source>Interval</source>
      <translation>간격</translation>
    </message>
    <message>
      <source>Interval:</source>
      <translation>간격:</translation>
    </message>
    <message>
      <source>Invalid streaming source address.</source>
      <translation>스트리밍 소스 주소가 올바르지 않습니다.</translation>
    </message>
    <message>
      <source>Invalid web address.</source>
      <translation>잘못된 웹 주소입니다.</translation>
    </message>
    <message>
      <source>Invert RGB</source>
      <translation>RGB 반전</translation>
    </message>
    <message>
      <source>Keep proportion</source>
      <translation>비율 유지</translation>
    </message>
    <message>
      <source>Korean</source>
      <translation>한국어</translation>
    </message>
    <message>
      <source>Left alignment</source>
      <translation>왼쪽 맞춤</translation>
    </message>
    <message>
      <source>Left:</source>
      <translation>왼쪽:</translation>
    </message>
    <message>
      <source>Level adjust</source>
      <translation>레이어 순서 조정</translation>
    </message>
    <message>
      <source>Light</source>
      <translation>밝게</translation>
    </message>
    <message>
      <source>Loading failed, the file is damaged or lost!</source>
      <translation>불러오지 못했습니다. 파일이 손상되었거나 없습니다!</translation>
    </message>
    <message>
      <source>Local dialect</source>
      <translation>로컬</translation>
    </message>
    <message>
      <source>LocalSystemClock</source>
      <translation>로컬 시스템 시계</translation>
    </message>
    <message>
      <source>Locating media resources</source>
      <translation>소재 위치 찾기</translation>
    </message>
    <message>
      <source>Location</source>
      <translation>위치</translation>
    </message>
    <message>
      <source>Lock</source>
      <translation>잠금</translation>
    </message>
    <message>
      <source>LockRatio</source>
      <translation>비율 고정</translation>
    </message>
    <message>
      <source>Locking</source>
      <translation>잠금</translation>
    </message>
    <message>
      <source>Loop</source>
      <translation>반복</translation>
    </message>
    <message>
      <source>Loop Playback</source>
      <translation>반복 재생</translation>
    </message>
    <message>
      <source>Loop play</source>
      <translation>반복 재생</translation>
    </message>
    <message>
      <source>Low</source>
      <translation>낮음</translation>
    </message>
    <message>
      <source>Lunar</source>
      <translation>음력</translation>
    </message>
    <message>
      <source>Maintain Proportion</source>
      <translation>비율 유지</translation>
    </message>
    <message>
      <source>Mapping between the output and the screen</source>
      <translation>출력과 화면 간 매핑</translation>
    </message>
    <message>
      <source>Margin</source>
      <translation>여백</translation>
    </message>
    <message>
      <source>Material</source>
      <translation>소재</translation>
    </message>
    <message>
      <source>Material Collection</source>
      <translation>소재 모음</translation>
    </message>
    <message>
      <source>Material Name</source>
      <translation>소재 이름</translation>
    </message>
    <message>
      <source>Material collection name</source>
      <translation>소재 모음 이름</translation>
    </message>
    <message>
      <source>Maximize</source>
      <translation>최대화</translation>
    </message>
    <message>
      <source>Media library</source>
      <translation>미디어 라이브러리</translation>
    </message>
    <message>
      <source>Media page</source>
      <translation>페이지</translation>
    </message>
    <message>
      <source>Mediafile-canvas</source>
      <translation>미디어 파일-캔버스</translation>
    </message>
    <message>
      <source>Mediastream</source>
      <translation>스트리밍 미디어</translation>
    </message>
    <message>
      <source>Memory</source>
      <translation>메모리</translation>
    </message>
    <message>
      <source>Mid</source>
      <translation>중간</translation>
    </message>
    <message>
      <source>Middle</source>
      <translation>가운데 맞춤</translation>
    </message>
    <message>
      <source>Middle alignment</source>
      <translation>세로 가운데 맞춤</translation>
    </message>
    <message>
      <source>Min</source>
      <translation>분</translation>
    </message>
    <message>
      <source>Minimize</source>
      <translation>최소화</translation>
    </message>
    <message>
      <source>Mircrosoft Office</source>
      <translation>Microsoft Office</translation>
    </message>
    <message>
      <source>Month</source>
      <translation>월</translation>
    </message>
    <message>
      <source>Move down one level</source>
      <translation>한 단계 뒤로</translation>
    </message>
    <message>
      <source>Move up one level</source>
      <translation>한 단계 앞으로</translation>
    </message>
    <message>
      <source>Mute</source>
      <translation>음소거</translation>
    </message>
    <message>
      <source>NDI Search</source>
      <translation>NDI 검색</translation>
    </message>
    <message>
      <source>NDI is not available on this computer.</source>
      <translation>이 컴퓨터에서는 NDI를 사용할 수 없습니다.</translation>
    </message>
    <message>
      <source>NDI official sending tool</source>
      <translation>NDI 공식 송출 도구</translation>
    </message>
    <message>
      <source>Name</source>
      <translation>이름</translation>
    </message>
    <message>
      <source>New</source>
      <translation>새로 만들기</translation>
    </message>
    <message>
      <source>New Project</source>
      <translation>새 프로젝트</translation>
    </message>
    <message>
      <source>New folder</source>
      <translation>새 폴더</translation>
    </message>
    <message>
      <source>New project</source>
      <translation>새 프로젝트</translation>
    </message>
    <message>
      <source>New project failed!</source>
      <translation>새 프로젝트를 만들지 못했습니다!</translation>
    </message>
    <message>
      <source>No</source>
      <translation>아니요</translation>
    </message>
    <message>
      <source>No project, please build a new project.</source>
      <translation>프로젝트가 없습니다. 새 프로젝트를 만드세요.</translation>
    </message>
    <message>
      <source>Not yet bound</source>
      <translation>연결 안 됨</translation>
    </message>
    <message>
      <source>Note: The current text width is </source>
      <translation>참고: 현재 텍스트 너비 </translation>
    </message>
    <message>
      <source>OK</source>
      <translation>확인</translation>
    </message>
    <message>
      <source>Office</source>
      <translation>오피스</translation>
    </message>
    <message>
      <source>Office setting</source>
      <translation>오피스 설정</translation>
    </message>
    <message>
      <source>Offset:</source>
      <translation>오프셋:</translation>
    </message>
    <message>
      <source>Online setting</source>
      <translation>온라인 설정</translation>
    </message>
    <message>
      <source>Only one path can be selected or the selection path is empty!</source>
      <translation>경로는 하나만 선택할 수 있거나 선택한 경로가 비어 있습니다!</translation>
    </message>
    <message>
      <source>Open</source>
      <translation>열기</translation>
    </message>
    <message>
      <source>Open current project</source>
      <translation>현재 프로젝트 열기</translation>
    </message>
    <message>
      <source>Open file</source>
      <translation>파일 열기</translation>
    </message>
    <message>
      <source>Open filepath failed!</source>
      <translation>파일 경로를 열지 못했습니다!</translation>
    </message>
    <message>
      <source>Open output by default</source>
      <translation>기본적으로 출력 열기</translation>
    </message>
    <message>
      <source>Open output port</source>
      <translation>출력 열기</translation>
    </message>
    <message>
      <source>Open project</source>
      <translation>프로젝트 열기</translation>
    </message>
    <message>
      <source>Output</source>
      <translation>출력</translation>
    </message>
    <message>
      <source>Output Management</source>
      <translation>출력 관리</translation>
    </message>
    <message>
      <source>Output control</source>
      <translation>출력 제어</translation>
    </message>
    <message>
      <source>Output list</source>
      <translation>출력 목록</translation>
    </message>
    <message>
      <source>OutputMode</source>
      <translation>출력 모드</translation>
    </message>
    <message>
      <source>Outputs</source>
      <translation>출력</translation>
    </message>
    <message>
      <source>Pack</source>
      <translation>패키징</translation>
    </message>
    <message>
      <source>Pack up</source>
      <translation>패키지</translation>
    </message>
    <message>
      <source>Page</source>
      <translation>페이지</translation>
    </message>
    <message>
      <source>Paging</source>
      <translation>페이지 넘김</translation>
    </message>
    <message>
      <source>Parameter Setting</source>
      <translation>매개변수 설정</translation>
    </message>
    <message>
      <source>Password</source>
      <translation>비밀번호</translation>
    </message>
    <message>
      <source>Paste</source>
      <translation>붙여넣기</translation>
    </message>
    <message>
      <source>Path</source>
      <translation>경로</translation>
    </message>
    <message>
      <source>Performance mode</source>
      <translation>성능 모드</translation>
    </message>
    <message>
      <source>Physical display</source>
      <translation>물리 디스플레이</translation>
    </message>
    <message>
      <source>Pixels</source>
      <translation>픽셀</translation>
    </message>
    <message>
      <source>Play attribute</source>
      <translation>재생 속성</translation>
    </message>
    <message>
      <source>Play from the beginning</source>
      <translation>처음부터 재생</translation>
    </message>
    <message>
      <source>Play off</source>
      <translation>재생 후 닫기</translation>
    </message>
    <message>
      <source>Play settings</source>
      <translation>재생 설정</translation>
    </message>
    <message>
      <source>PlayMode</source>
      <translation>재생 모드</translation>
    </message>
    <message>
      <source>PlaySpeed</source>
      <translation>재생 속도</translation>
    </message>
    <message>
      <source>Playback duration</source>
      <translation>재생 시간</translation>
    </message>
    <message>
      <source>Playback progress</source>
      <translation>재생 진행</translation>
    </message>
    <message>
      <source>Playlist</source>
      <translation>재생 목록</translation>
    </message>
    <message>
      <source>Playlist edit</source>
      <translation>재생 목록 편집</translation>
    </message>
    <message>
      <source>Please enter complete engineering information!</source>
      <translation>프로젝트 정보를 모두 입력하세요!</translation>
    </message>
    <message>
      <source>Please select one ndi item.</source>
      <translation>NDI 항목을 하나 선택하세요.</translation>
    </message>
    <message>
      <source>Please select the unused ndi option.</source>
      <translation>사용하지 않은 NDI 항목을 선택하세요.</translation>
    </message>
    <message>
      <source>Pos</source>
      <translation>위치</translation>
    </message>
    <message>
      <source>Pos: %1
Name: %2
Duration: %3</source>
      <translation>위치: %1
이름: %2
길이: %3</translation>
    </message>
    <message>
      <source>Pos: %1
Name: %2
Duration: %3
Loop: %4</source>
      <translation>위치: %1
이름: %2
길이: %3
반복: %4</translation>
    </message>
    <message>
      <source>Position</source>
      <translation>위치</translation>
    </message>
    <message>
      <source>Pre-compilation canvas</source>
      <translation>사전 편집 캔버스</translation>
    </message>
    <message>
      <source>Pre-time</source>
      <translation>사전 편집</translation>
    </message>
    <message>
      <source>Prefabrication mode</source>
      <translation>사전 편집 모드</translation>
    </message>
    <message>
      <source>Primary screen</source>
      <translation>기본 화면</translation>
    </message>
    <message>
      <source>Program</source>
      <translation>프로그램</translation>
    </message>
    <message>
      <source>Program Group</source>
      <translation>프로그램 그룹</translation>
    </message>
    <message>
      <source>Program Schedual</source>
      <translation>프로그램 일정</translation>
    </message>
    <message>
      <source>Program editor</source>
      <translation>프로그램 편집기</translation>
    </message>
    <message>
      <source>Program management</source>
      <translation>프로그램 관리</translation>
    </message>
    <message>
      <source>ProgramNumber Display</source>
      <translation>프로그램 번호 표시</translation>
    </message>
    <message>
      <source>Project</source>
      <translation>프로젝트</translation>
    </message>
    <message>
      <source>Project Packaging</source>
      <translation>프로젝트 패키징</translation>
    </message>
    <message>
      <source>Project file</source>
      <translation>프로젝트 파일</translation>
    </message>
    <message>
      <source>Project file package size:</source>
      <translation>프로젝트 패키지 크기:</translation>
    </message>
    <message>
      <source>Project name</source>
      <translation>프로젝트 이름</translation>
    </message>
    <message>
      <source>Properties</source>
      <translation>속성</translation>
    </message>
    <message>
      <source>Put at the bottom</source>
      <translation>맨 뒤로 보내기</translation>
    </message>
    <message>
      <source>Put on top</source>
      <translation>맨 앞으로 가져오기</translation>
    </message>
    <message>
      <source>Put the text in the middle</source>
      <translation>텍스트를 가운데에 맞춥니다</translation>
    </message>
    <message>
      <source>Quality</source>
      <translation>화질</translation>
    </message>
    <message>
      <source>Real-time</source>
      <translation>실시간</translation>
    </message>
    <message>
      <source>Real-time Canvas default playback</source>
      <translation>실시간 캔버스 기본 재생</translation>
    </message>
    <message>
      <source>Real-time canvas</source>
      <translation>실시간 캔버스</translation>
    </message>
    <message>
      <source>Real-time mode</source>
      <translation>실시간 모드</translation>
    </message>
    <message>
      <source>Recent Projects</source>
      <translation>최근 프로젝트</translation>
    </message>
    <message>
      <source>Refresh</source>
      <translation>새로 고침</translation>
    </message>
    <message>
      <source>Reload</source>
      <translation>다시 불러오기</translation>
    </message>
    <message>
      <source>Remote port</source>
      <translation>원격 포트</translation>
    </message>
    <message>
      <source>Rename</source>
      <translation>이름 바꾸기</translation>
    </message>
    <message>
      <source>Replace</source>
      <translation>교체</translation>
    </message>
    <message>
      <source>Replication mode</source>
      <translation>복제 모드</translation>
    </message>
    <message>
      <source>Reset</source>
      <translation>초기화</translation>
    </message>
    <message>
      <source>Resolution</source>
      <translation>해상도</translation>
    </message>
    <message>
      <source>Resolution ratio</source>
      <translation>해상도</translation>
    </message>
    <message>
      <source>Resolving Power</source>
      <translation>해상도</translation>
    </message>
    <message>
      <source>Restore</source>
      <translation>복원</translation>
    </message>
    <message>
      <source>Restore layout</source>
      <translation>레이아웃 복원</translation>
    </message>
    <message>
      <source>Returns the origin of the canvas</source>
      <translation>캔버스 원점으로 돌아가기</translation>
    </message>
    <message>
      <source>Right alignment</source>
      <translation>오른쪽 맞춤</translation>
    </message>
    <message>
      <source>Right:</source>
      <translation>오른쪽:</translation>
    </message>
    <message>
      <source>Roll</source>
      <translation>스크롤</translation>
    </message>
    <message>
      <source>Rolling speed:</source>
      <translation>스크롤 속도:</translation>
    </message>
    <message>
      <source>Rolling:</source>
      <translation>스크롤:</translation>
    </message>
    <message>
      <source>Rotary reset</source>
      <translation>회전 초기화</translation>
    </message>
    <message>
      <source>Rotate</source>
      <translation>회전</translation>
    </message>
    <message>
      <source>Rotation Reset</source>
      <translation>회전 초기화</translation>
    </message>
    <message>
      <source>Saturation</source>
      <translation>채도</translation>
    </message>
    <message>
      <source>Save</source>
      <translation>저장</translation>
    </message>
    <message>
      <source>Save Program</source>
      <translation>프로그램 저장</translation>
    </message>
    <message>
      <source>Save as</source>
      <translation>다른 이름으로 저장</translation>
    </message>
    <message>
      <source>Save as Project</source>
      <translation>다른 이름으로 프로젝트 저장</translation>
    </message>
    <message>
      <source>Save pre-program</source>
      <translation>새 프로그램으로 저장</translation>
    </message>
    <message>
      <source>Screen actual layout editing</source>
      <translation>화면 실제 배치 편집</translation>
    </message>
    <message>
      <source>Screen layout</source>
      <translation>화면 배치</translation>
    </message>
    <message>
      <source>Screen linkage</source>
      <translation>화면 연동</translation>
    </message>
    <message>
      <source>Screen list</source>
      <translation>화면 목록</translation>
    </message>
    <message>
      <source>Screen mapping</source>
      <translation>화면 매핑</translation>
    </message>
    <message>
      <source>Sec</source>
      <translation>초</translation>
    </message>
    <message>
      <source>Second</source>
      <translation>초</translation>
    </message>
    <message>
      <source>Select Folder</source>
      <translation>폴더 선택</translation>
    </message>
    <message>
      <source>Select package file</source>
      <translation>패키징할 파일 선택</translation>
    </message>
    <message>
      <source>Send backward</source>
      <translation>뒤로 보내기</translation>
    </message>
    <message>
      <source>Server status:</source>
      <translation>서버 상태:</translation>
    </message>
    <message>
      <source>Set Main File</source>
      <translation>주 파일로 설정</translation>
    </message>
    <message>
      <source>Set main file</source>
      <translation>주 파일로 설정</translation>
    </message>
    <message>
      <source>Setting</source>
      <translation>설정</translation>
    </message>
    <message>
      <source>Setting Error</source>
      <translation>설정 오류</translation>
    </message>
    <message>
      <source>Shortcut key</source>
      <translation>단축키</translation>
    </message>
    <message>
      <source>Show Display Marks</source>
      <translation>디스플레이 표시 보기</translation>
    </message>
    <message>
      <source>Show page</source>
      <translation>페이지 번호 표시</translation>
    </message>
    <message>
      <source>SingleLineDisplay</source>
      <translation>한 줄로 표시</translation>
    </message>
    <message>
      <source>Size</source>
      <translation>크기</translation>
    </message>
    <message>
      <source>Sound Channel Map</source>
      <translation>사운드 채널 매핑</translation>
    </message>
    <message>
      <source>Sound card</source>
      <translation>사운드 카드</translation>
    </message>
    <message>
      <source>Sound channel</source>
      <translation>사운드 채널</translation>
    </message>
    <message>
      <source>Space between head and tail:</source>
      <translation>시작-끝 간격:</translation>
    </message>
    <message>
      <source>Specify the size</source>
      <translation>크기 지정</translation>
    </message>
    <message>
      <source>Speed</source>
      <translation>속도</translation>
    </message>
    <message>
      <source>Split screen</source>
      <translation>화면 분할</translation>
    </message>
    <message>
      <source>StartUp</source>
      <translation>시작</translation>
    </message>
    <message>
      <source>Status Panel</source>
      <translation>상태 패널</translation>
    </message>
    <message>
      <source>Stop</source>
      <translation>정지</translation>
    </message>
    <message>
      <source>Stop Last Frame</source>
      <translation>마지막 프레임에서 정지</translation>
    </message>
    <message>
      <source>Stop Playing</source>
      <translation>재생 정지</translation>
    </message>
    <message>
      <source>Stop to the last frame</source>
      <translation>마지막 프레임에서 정지</translation>
    </message>
    <message>
      <source>Storage path</source>
      <translation>저장 경로</translation>
    </message>
    <message>
      <source>Subtitle</source>
      <translation>자막</translation>
    </message>
    <message>
      <source>Switch From Beginning</source>
      <translation>전환 시 처음부터 재생</translation>
    </message>
    <message>
      <source>Switch to th next program</source>
      <translation>다음 프로그램으로 전환</translation>
    </message>
    <message>
      <source>Switch to the specified program</source>
      <translation>지정한 프로그램으로 전환</translation>
    </message>
    <message>
      <source>System Setting</source>
      <translation>시스템 설정</translation>
    </message>
    <message>
      <source>System setting</source>
      <translation>시스템 설정</translation>
    </message>
    <message>
      <source>Tandem</source>
      <translation>시작-끝 간격</translation>
    </message>
    <message>
      <source>The deletion of the material failed due to existing references (click to locate the object).</source>
      <translation>소재가 사용 중이어서 삭제하지 못했습니다(클릭하면 사용 위치로 이동).</translation>
    </message>
    <message>
      <source>The display size must be between 1 and 96000.</source>
      <translation>디스플레이 크기는 1에서 96000 사이여야 합니다.</translation>
    </message>
    <message>
      <source>The engineering files are being transmitted and cannot be unlocked.</source>
      <translation>프로젝트 파일을 전송 중이어서 잠금을 해제할 수 없습니다.</translation>
    </message>
    <message>
      <source>The file name cannot contain any of the following characters.</source>
      <translation>파일 이름에는 다음 문자를 사용할 수 없습니다:</translation>
    </message>
    <message>
      <source>The layout could not be read.</source>
      <translation>레이아웃을 읽을 수 없습니다.</translation>
    </message>
    <message>
      <source>The layout could not be written.</source>
      <translation>레이아웃을 쓸 수 없습니다.</translation>
    </message>
    <message>
      <source>The media is currently playing, and the resources do not support replacement.</source>
      <translation>미디어가 재생 중이어서 리소스를 교체할 수 없습니다.</translation>
    </message>
    <message>
      <source>The name has been used, please change a name!</source>
      <translation>이미 사용 중인 이름입니다. 다른 이름을 입력하세요!</translation>
    </message>
    <message>
      <source>The number of rows and columns must not exceed the display width and height.</source>
      <translation>행과 열의 수는 디스플레이의 너비와 높이를 넘을 수 없습니다.</translation>
    </message>
    <message>
      <source>The number of screens is greater than 1024, exceeding the limit.</source>
      <translation>화면 수가 1024개를 넘어 한도를 초과했습니다.</translation>
    </message>
    <message>
      <source>The path does not exist, please reselect.</source>
      <translation>경로가 없습니다. 다시 선택하세요.</translation>
    </message>
    <message>
      <source>The project could not be exported.</source>
      <translation>프로젝트를 내보낼 수 없습니다.</translation>
    </message>
    <message>
      <source>The project could not be saved automatically (is the disk full or read-only?). The project file keeps its last saved state.</source>
      <translation>프로젝트를 자동으로 저장할 수 없습니다(디스크가 가득 찼거나 읽기 전용입니까?). 프로젝트 파일은 마지막으로 저장된 상태를 유지합니다.</translation>
    </message>
    <message>
      <source>The project could not be saved.</source>
      <translation>프로젝트를 저장할 수 없습니다.</translation>
    </message>
    <message>
      <source>The project file could not be deleted.</source>
      <translation>프로젝트 파일을 삭제할 수 없습니다.</translation>
    </message>
    <message>
      <source>The project file will be automatically opened after startup</source>
      <translation>시작 후 프로젝트 파일 자동 열기</translation>
    </message>
    <message>
      <source>The project is being exported.</source>
      <translation>프로젝트를 내보내는 중입니다.</translation>
    </message>
    <message>
      <source>The project is being saved.</source>
      <translation>프로젝트를 저장하는 중입니다.</translation>
    </message>
    <message>
      <source>The project is loading</source>
      <translation>프로젝트를 불러오는 중</translation>
    </message>
    <message>
      <source>The settings will take effect after a restart!</source>
      <translation>설정은 다시 시작한 후에 적용됩니다!</translation>
    </message>
    <message>
      <source>The streaming media source address cannot be empty.</source>
      <translation>스트리밍 미디어 소스 주소는 비워 둘 수 없습니다.</translation>
    </message>
    <message>
      <source>The theme will be Changed</source>
      <translation>테마를 바꾸는 중</translation>
    </message>
    <message>
      <source>The width has exceeded the supported range of the graphics card </source>
      <translation>너비가 그래픽 카드 지원 범위 </translation>
    </message>
    <message>
      <source>The zone cannot show this material.</source>
      <translation>이 영역에서는 이 소재를 표시할 수 없습니다.</translation>
    </message>
    <message>
      <source>The zone could not be added: the program already holds as many zones of this kind as it may (at most 99 different videos).</source>
      <translation>영역을 추가할 수 없습니다. 이 프로그램에는 이 종류의 영역이 이미 최대 개수만큼 있습니다(서로 다른 비디오 최대 99개).</translation>
    </message>
    <message>
      <source>This is currently playing and editing is prohibited.</source>
      <translation>재생 중이므로 편집할 수 없습니다.</translation>
    </message>
    <message>
      <source>This type can't support this mode</source>
      <translation>이 유형은 이 모드를 지원하지 않습니다</translation>
    </message>
    <message>
      <source>Thumbnail</source>
      <translation>썸네일</translation>
    </message>
    <message>
      <source>Time</source>
      <translation>시간</translation>
    </message>
    <message>
      <source>Time clipping</source>
      <translation>시간 자르기</translation>
    </message>
    <message>
      <source>Times</source>
      <translation>횟수</translation>
    </message>
    <message>
      <source>Tips</source>
      <translation>알림</translation>
    </message>
    <message>
      <source>Too many screens will affect performance,</source>
      <translation>화면이 너무 많으면 성능에 영향을 주므로 </translation>
    </message>
    <message>
      <source>Too many wrong passwords. Try again in a moment.</source>
      <translation>비밀번호를 너무 많이 틀렸습니다. 잠시 후 다시 시도하세요.</translation>
    </message>
    <message>
      <source>Tool</source>
      <translation>도구</translation>
    </message>
    <message>
      <source>Top</source>
      <translation>맨 앞으로</translation>
    </message>
    <message>
      <source>Top alignment</source>
      <translation>위쪽 맞춤</translation>
    </message>
    <message>
      <source>Total</source>
      <translation>총</translation>
    </message>
    <message>
      <source>Transcoding tool</source>
      <translation>트랜스코딩 도구</translation>
    </message>
    <message>
      <source>Transparency</source>
      <translation>투명도</translation>
    </message>
    <message>
      <source>Type</source>
      <translation>유형</translation>
    </message>
    <message>
      <source>Underline</source>
      <translation>밑줄</translation>
    </message>
    <message>
      <source>UnifiedSettings</source>
      <translation>일괄 설정</translation>
    </message>
    <message>
      <source>Unlock</source>
      <translation>잠금 해제</translation>
    </message>
    <message>
      <source>Unused</source>
      <translation>미사용</translation>
    </message>
    <message>
      <source>Up</source>
      <translation>이전 페이지</translation>
    </message>
    <message>
      <source>Up:</source>
      <translation>위:</translation>
    </message>
    <message>
      <source>Update Program</source>
      <translation>프로그램 업데이트</translation>
    </message>
    <message>
      <source>Update pre-program</source>
      <translation>프로그램 업데이트</translation>
    </message>
    <message>
      <source>Usage record</source>
      <translation>사용 기록</translation>
    </message>
    <message>
      <source>Used</source>
      <translation>사용됨</translation>
    </message>
    <message>
      <source>Used material file</source>
      <translation>사용한 소재 파일</translation>
    </message>
    <message>
      <source>User</source>
      <translation>사용자</translation>
    </message>
    <message>
      <source>User settings</source>
      <translation>사용자 설정</translation>
    </message>
    <message>
      <source>Version</source>
      <translation>버전</translation>
    </message>
    <message>
      <source>Version:</source>
      <translation>버전:</translation>
    </message>
    <message>
      <source>Video</source>
      <translation>비디오</translation>
    </message>
    <message>
      <source>Video Capture</source>
      <translation>비디오 캡처</translation>
    </message>
    <message>
      <source>Vietnamese</source>
      <translation>베트남어</translation>
    </message>
    <message>
      <source>View file location</source>
      <translation>파일 위치 보기</translation>
    </message>
    <message>
      <source>Volume</source>
      <translation>볼륨</translation>
    </message>
    <message>
      <source>W</source>
      <translation>너비</translation>
    </message>
    <message>
      <source>WPS</source>
      <translation>WPS</translation>
    </message>
    <message>
      <source>Warning</source>
      <translation>경고</translation>
    </message>
    <message>
      <source>Warning </source>
      <translation>경고 </translation>
    </message>
    <message>
      <source>Way</source>
      <translation>방식</translation>
    </message>
    <message>
      <source>Weather</source>
      <translation>날씨</translation>
    </message>
    <message>
      <source>Web URL</source>
      <translation>웹 URL</translation>
    </message>
    <message>
      <source>Webpage</source>
      <translation>웹 페이지</translation>
    </message>
    <message>
      <source>Website</source>
      <translation>웹사이트</translation>
    </message>
    <message>
      <source>Week</source>
      <translation>요일</translation>
    </message>
    <message>
      <source>Width, height and quantity must be at least 1.</source>
      <translation>너비, 높이, 개수는 1 이상이어야 합니다.</translation>
    </message>
    <message>
      <source>Word size</source>
      <translation>글자 크기</translation>
    </message>
    <message>
      <source>Wrap</source>
      <translation>자동 줄 바꿈</translation>
    </message>
    <message>
      <source>Wrong PIN. Please try again.</source>
      <translation>PIN이 틀렸습니다. 다시 시도하십시오.</translation>
    </message>
    <message>
      <source>Year</source>
      <translation>년</translation>
    </message>
    <message>
      <source>Yes</source>
      <translation>예</translation>
    </message>
    <message>
      <source>Zoom Reset</source>
      <translation>배율 초기화</translation>
    </message>
    <message>
      <source>Zoom reset</source>
      <translation>배율 초기화</translation>
    </message>
    <message>
      <source>ZoomLevel</source>
      <translation>확대/축소 수준</translation>
    </message>
    <message>
      <source>adapter</source>
      <translation>어댑터</translation>
    </message>
    <message>
      <source>auto hide</source>
      <translation>자동 숨김</translation>
    </message>
    <message>
      <source>backward</source>
      <translation>느리게</translation>
    </message>
    <message>
      <source>day</source>
      <translation>일</translation>
    </message>
    <message>
      <source>dock</source>
      <translation>도킹</translation>
    </message>
    <message>
      <source>dot/Frame</source>
      <translation>픽셀/프레임</translation>
    </message>
    <message>
      <source>down</source>
      <translation>아래로</translation>
    </message>
    <message>
      <source>enlarge (Ctrl + +)</source>
      <translation>확대 (Ctrl + +)</translation>
    </message>
    <message>
      <source>enter your PIN</source>
      <translation>PIN 입력</translation>
    </message>
    <message>
      <source>float</source>
      <translation>띄우기</translation>
    </message>
    <message>
      <source>folder</source>
      <translation>폴더</translation>
    </message>
    <message>
      <source>forward</source>
      <translation>빠르게</translation>
    </message>
    <message>
      <source>graphics card</source>
      <translation>그래픽 카드</translation>
    </message>
    <message>
      <source>hide</source>
      <translation>숨기기</translation>
    </message>
    <message>
      <source>horizontal</source>
      <translation>가로</translation>
    </message>
    <message>
      <source>left</source>
      <translation>왼쪽으로</translation>
    </message>
    <message>
      <source>lock screen</source>
      <translation>화면 잠금</translation>
    </message>
    <message>
      <source>mappingname</source>
      <translation>매핑 이름</translation>
    </message>
    <message>
      <source>moveCanvas</source>
      <translation>캔버스 이동</translation>
    </message>
    <message>
      <source>off-line</source>
      <translation>오프라인</translation>
    </message>
    <message>
      <source>off-line (cannot write its certificate)</source>
      <translation>오프라인(인증서를 쓸 수 없음)</translation>
    </message>
    <message>
      <source>off-line (port %1 in use)</source>
      <translation>오프라인 (포트 %1 사용 중)</translation>
    </message>
    <message>
      <source>on line</source>
      <translation>온라인</translation>
    </message>
    <message>
      <source>on-line</source>
      <translation>온라인</translation>
    </message>
    <message>
      <source>operation</source>
      <translation>작업</translation>
    </message>
    <message>
      <source>output setting</source>
      <translation>출력 설정</translation>
    </message>
    <message>
      <source>page</source>
      <translation>페이지 넘김</translation>
    </message>
    <message>
      <source>pause</source>
      <translation>일시 정지</translation>
    </message>
    <message>
      <source>pixels</source>
      <translation>픽셀</translation>
    </message>
    <message>
      <source>play</source>
      <translation>재생</translation>
    </message>
    <message>
      <source>play mode</source>
      <translation>재생 모드</translation>
    </message>
    <message>
      <source>push</source>
      <translation>실시간 캔버스로 보내기</translation>
    </message>
    <message>
      <source>returnCanvasOrigin</source>
      <translation>캔버스 원점으로 돌아가기</translation>
    </message>
    <message>
      <source>right</source>
      <translation>오른쪽으로</translation>
    </message>
    <message>
      <source>selfAdaption</source>
      <translation>창에 맞춤</translation>
    </message>
    <message>
      <source>show</source>
      <translation>표시</translation>
    </message>
    <message>
      <source>shrink (Ctrl + -)</source>
      <translation>축소 (Ctrl + -)</translation>
    </message>
    <message>
      <source>shrink (Ctrl - -)</source>
      <translation>축소 (Ctrl - -)</translation>
    </message>
    <message>
      <source>so it is recommended to close the output preview window and turn off canvas rendering.</source>
      <translation>출력 미리보기 창을 닫고 캔버스 렌더링을 끄는 것이 좋습니다.</translation>
    </message>
    <message>
      <source>sound card</source>
      <translation>사운드 카드</translation>
    </message>
    <message>
      <source>sound channel</source>
      <translation>사운드 채널</translation>
    </message>
    <message>
      <source>static</source>
      <translation>정지</translation>
    </message>
    <message>
      <source>stop</source>
      <translation>정지</translation>
    </message>
    <message>
      <source>success!</source>
      <translation>성공!</translation>
    </message>
    <message>
      <source>terms</source>
      <translation>개</translation>
    </message>
    <message>
      <source>tips</source>
      <translation>알림</translation>
    </message>
    <message>
      <source>up</source>
      <translation>위로</translation>
    </message>
    <message>
      <source>vertical</source>
      <translation>세로</translation>
    </message>
    <message>
      <source>video setting</source>
      <translation>비디오 설정</translation>
    </message>
    <message>
      <source>volume</source>
      <translation>볼륨</translation>
    </message>
    <message>
      <source>启动失败！请检查文件权限。</source>
      <translation>시작하지 못했습니다! 파일 권한을 확인하세요.</translation>
    </message>
    <message>
      <source>找不到 %1

路径: %2</source>
      <translation>%1을(를) 찾을 수 없습니다

경로: %2</translation>
    </message>
    <message>
      <source>映射%1</source>
      <translation>매핑%1</translation>
    </message>
    <message>
      <source>映射名称</source>
      <translation>매핑 이름</translation>
    </message>
    <message>
      <source>错误</source>
      <translation>오류</translation>
    </message>
  </context>
  <context>
    <name>MainWindow</name>
    <message>
      <source>DockPanelHoverShow</source>
      <translation>마우스 오버 표시</translation>
    </message>
    <message>
      <source>Standard</source>
      <translation>표준</translation>
    </message>
  </context>
  <context>
    <name>ZvCustomTitleBar</name>
    <message>
      <source>Untitled</source>
      <translation>제목 없음</translation>
    </message>
  </context>
</TS>
