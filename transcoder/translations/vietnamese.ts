<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="vi_VN">
<context>
    <name>ZvTranscodeWidget</name>
    <message>
        <source>Import Path</source>
        <translation>Đường dẫn nhập</translation>
    </message>
    <message>
        <source>Encoding Format</source>
        <translation>Định dạng mã hóa</translation>
    </message>
    <message>
        <source>Frame Rate</source>
        <translation>Tốc độ khung hình</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Nghị quyết</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Khoảng thời gian</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Tiến triển</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Nhập khẩu</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Xóa bỏ</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Thay đổi</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Bắt đầu</translation>
    </message>
    <message>
        <source>Save Path</source>
        <translation>Lưu đường dẫn</translation>
    </message>
    <message>
        <source>Coding</source>
        <translation>Mã hóa</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Chất lượng</translation>
    </message>
    <message>
        <source>Code Rate</source>
        <translation>Tỷ lệ mã</translation>
    </message>
    <message>
        <source>Transcoding Tool</source>
        <translation>Công cụ chuyển mã</translation>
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
        <translation>Tự thích ứng</translation>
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
        <translation>Thấp</translation>
    </message>
    <message>
        <source>Mid</source>
        <translation>Giữa</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Cao</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Phong tục</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Mở tập tin</translation>
    </message>
    <message>
        <source>Selete Directory</source>
        <translation>Chọn thư mục</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Hoàn thành</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Thất bại</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Cảnh báo</translation>
    </message>
    <message>
        <source>Please select at least one video file!</source>
        <translation>Vui lòng chọn ít nhất một tệp video!</translation>
    </message>
    <message>
        <source>Please select a valid output directory!</source>
        <translation>Vui lòng chọn một thư mục đầu ra hợp lệ!</translation>
    </message>
    <message>
        <source>Output directory is not writable!
Please select another directory.</source>
        <translation>Thư mục đầu ra không thể ghi được!
Vui lòng chọn thư mục khác.</translation>
    </message>
    <message>
        <source>Please enter valid resolution!</source>
        <translation>Vui lòng nhập độ phân giải hợp lệ!</translation>
    </message>
    <message>
        <source>Please enter bitrate!</source>
        <translation>Vui lòng nhập tốc độ bit!</translation>
    </message>
    <message>
        <source>Please enter frame rate!</source>
        <translation>Vui lòng nhập tốc độ khung hình!</translation>
    </message>
    <message>
        <source>Failed to add task for file: %1</source>
        <translation>Không thể thêm tác vụ cho tệp: %1</translation>
    </message>
    <message>
        <source>Failed to add any tasks!</source>
        <translation>Không thể thêm bất kỳ nhiệm vụ nào!</translation>
    </message>
    <message>
        <source>Failed to start transcoding tasks!</source>
        <translation>Không thể bắt đầu tác vụ chuyển mã!</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Xác nhận</translation>
    </message>
    <message>
        <source>Transcoding is in progress. Stop all tasks and close?</source>
        <translation>Quá trình chuyển mã đang được tiến hành. Dừng tất cả nhiệm vụ và đóng?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Đúng</translation>
    </message>
    <message>
        <source>No</source>
        <translation>KHÔNG</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Không rõ</translation>
    </message>
</context>
</TS>
