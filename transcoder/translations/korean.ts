<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>ZvTranscodeWidget</name>
    <message>
        <source>Import Path</source>
        <translation>가져오기 경로</translation>
    </message>
    <message>
        <source>Encoding Format</source>
        <translation>인코딩 형식</translation>
    </message>
    <message>
        <source>Frame Rate</source>
        <translation>프레임 속도</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>해결</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>지속</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>진전</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>수입</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>변화</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>시작</translation>
    </message>
    <message>
        <source>Save Path</source>
        <translation>경로 저장</translation>
    </message>
    <message>
        <source>Coding</source>
        <translation>코딩</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>품질</translation>
    </message>
    <message>
        <source>Code Rate</source>
        <translation>코드율</translation>
    </message>
    <message>
        <source>Transcoding Tool</source>
        <translation>트랜스코딩 도구</translation>
    </message>
    <message>
        <source>Kbps</source>
        <translation>Kbps</translation>
    </message>
    <message>
        <source>FPS</source>
        <translation>FPS</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>Self Adaptive</source>
        <translation>자가 적응</translation>
    </message>
    <message>
        <source>h264</source>
        <translation>h264</translation>
    </message>
    <message>
        <source>h265</source>
        <translation>h265</translation>
    </message>
    <message>
        <source>vp9</source>
        <translation>vp9</translation>
    </message>
    <message>
        <source>hap</source>
        <translation>hap</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>낮은</translation>
    </message>
    <message>
        <source>Mid</source>
        <translation>중간</translation>
    </message>
    <message>
        <source>High</source>
        <translation>높은</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>관습</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>파일 열기</translation>
    </message>
    <message>
        <source>Selete Directory</source>
        <translation>디렉토리 선택</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>완전한</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>실패한</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>경고</translation>
    </message>
    <message>
        <source>Please select at least one video file!</source>
        <translation>동영상 파일을 하나 이상 선택하세요!</translation>
    </message>
    <message>
        <source>Please select a valid output directory!</source>
        <translation>유효한 출력 디렉토리를 선택하십시오!</translation>
    </message>
    <message>
        <source>Output directory is not writable!
Please select another directory.</source>
        <translation>출력 디렉터리에 쓸 수 없습니다!
다른 디렉토리를 선택하십시오.</translation>
    </message>
    <message>
        <source>Please enter valid resolution!</source>
        <translation>올바른 해상도를 입력하세요!</translation>
    </message>
    <message>
        <source>Please enter bitrate!</source>
        <translation>비트레이트를 입력해주세요!</translation>
    </message>
    <message>
        <source>Please enter frame rate!</source>
        <translation>프레임 속도를 입력하세요!</translation>
    </message>
    <message>
        <source>Failed to add task for file: %1</source>
        <translation>파일에 대한 작업을 추가하지 못했습니다: %1</translation>
    </message>
    <message>
        <source>Failed to add any tasks!</source>
        <translation>작업을 추가하지 못했습니다.</translation>
    </message>
    <message>
        <source>Failed to start transcoding tasks!</source>
        <translation>트랜스코딩 작업을 시작하지 못했습니다!</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>확인하다</translation>
    </message>
    <message>
        <source>Transcoding is in progress. Stop all tasks and close?</source>
        <translation>트랜스코딩이 진행 중입니다. 모든 작업을 중지하고 닫으시겠습니까?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>예</translation>
    </message>
    <message>
        <source>No</source>
        <translation>아니요</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>알 수 없음</translation>
    </message>
</context>
</TS>
