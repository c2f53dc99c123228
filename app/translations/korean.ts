<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
  <context>
    <name>DemoDockWindow</name>
    <message>
      <source>&amp;Auto Save (new)</source>
      <translation>자동 저장(새로)</translation>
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
      <source>&amp;Appearance</source>
      <translation>모양(&amp;A)</translation>
    </message>
    <message>
      <source>&amp;Auto Save (new)</source>
      <translation>자동 저장(새로)</translation>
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
      <source>Add NDI network screen</source>
      <translation>NDI 네트워크 화면 추가</translation>
    </message>
    <message>
      <source>Add audio capture</source>
      <translation>오디오 캡처 추가</translation>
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
      <source>Add office</source>
      <translation>오피스 문서 추가</translation>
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
      <source>Another instance is already running.</source>
      <translation>다른 인스턴스가 이미 실행 중입니다.</translation>
    </message>
    <message>
      <source>Application Style</source>
      <translation>응용 프로그램 스타일</translation>
    </message>
    <message>
      <source>Attribute</source>
      <translation>속성</translation>
    </message>
    <message>
      <source>CPU</source>
      <translation>CPU</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>취소</translation>
    </message>
    <message>
      <source>Chinese</source>
      <translation>중국어</translation>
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
      <source>Confirm exit?</source>
      <translation>종료하시겠습니까?</translation>
    </message>
    <message>
      <source>Dark</source>
      <translation>어둡게</translation>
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
      <source>English</source>
      <translation>영어</translation>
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
      <source>Get back</source>
      <translation>이전 크기로</translation>
    </message>
    <message>
      <source>Korean</source>
      <translation>한국어</translation>
    </message>
    <message>
      <source>Light</source>
      <translation>밝게</translation>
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
      <source>Memory</source>
      <translation>메모리</translation>
    </message>
    <message>
      <source>Minimize</source>
      <translation>최소화</translation>
    </message>
    <message>
      <source>NDI official sending tool</source>
      <translation>NDI 공식 송출 도구</translation>
    </message>
    <message>
      <source>New</source>
      <translation>새로 만들기</translation>
    </message>
    <message>
      <source>New folder</source>
      <translation>새 폴더</translation>
    </message>
    <message>
      <source>No</source>
      <translation>아니요</translation>
    </message>
    <message>
      <source>OK</source>
      <translation>확인</translation>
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
      <source>Open file</source>
      <translation>파일 열기</translation>
    </message>
    <message>
      <source>Open output port</source>
      <translation>출력 열기</translation>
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
      <source>Pack up</source>
      <translation>패키지</translation>
    </message>
    <message>
      <source>Playback progress</source>
      <translation>재생 진행</translation>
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
      <source>Recent Projects</source>
      <translation>최근 프로젝트</translation>
    </message>
    <message>
      <source>Replication mode</source>
      <translation>복제 모드</translation>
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
      <source>Save</source>
      <translation>저장</translation>
    </message>
    <message>
      <source>Save as</source>
      <translation>다른 이름으로 저장</translation>
    </message>
    <message>
      <source>Saving</source>
      <translation>저장 중</translation>
    </message>
    <message>
      <source>Server status:</source>
      <translation>서버 상태:</translation>
    </message>
    <message>
      <source>System setting</source>
      <translation>시스템 설정</translation>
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
      <source>The project could not be loaded.</source>
      <translation>프로젝트를 불러올 수 없습니다.</translation>
    </message>
    <message>
      <source>The project could not be saved.</source>
      <translation>프로젝트를 저장할 수 없습니다.</translation>
    </message>
    <message>
      <source>The project is loading</source>
      <translation>프로젝트를 불러오는 중</translation>
    </message>
    <message>
      <source>The theme will be Changed</source>
      <translation>테마를 바꾸는 중</translation>
    </message>
    <message>
      <source>Tips</source>
      <translation>알림</translation>
    </message>
    <message>
      <source>Transcoding tool</source>
      <translation>트랜스코딩 도구</translation>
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
      <source>Vietnamese</source>
      <translation>베트남어</translation>
    </message>
    <message>
      <source>Warning</source>
      <translation>경고</translation>
    </message>
    <message>
      <source>Yes</source>
      <translation>예</translation>
    </message>
    <message>
      <source>auto hide</source>
      <translation>자동 숨김</translation>
    </message>
    <message>
      <source>dock</source>
      <translation>도킹</translation>
    </message>
    <message>
      <source>float</source>
      <translation>띄우기</translation>
    </message>
    <message>
      <source>hide</source>
      <translation>숨기기</translation>
    </message>
    <message>
      <source>off-line</source>
      <translation>오프라인</translation>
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
      <source>show</source>
      <translation>표시</translation>
    </message>
    <message>
      <source>success!</source>
      <translation>성공!</translation>
    </message>
    <message>
      <source>tips</source>
      <translation>알림</translation>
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
