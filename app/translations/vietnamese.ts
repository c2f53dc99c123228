<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="vi_VN">
  <context>
    <name>CaptionEditorWidget</name>
    <message>
      <source>像素</source>
      <translation> px</translation>
    </message>
    <message>
      <source>秒</source>
      <translation> giây</translation>
    </message>
  </context>
  <context>
    <name>DemoDockWindow</name>
    <message>
      <source>&amp;Auto Save (new)</source>
      <translation>&amp;Tự động lưu (mới)</translation>
    </message>
    <message>
      <source>&amp;Load Panel's Layout from XML/FastInfoset</source>
      <translation>&amp;Nạp bố cục bảng từ XML/FastInfoset</translation>
    </message>
    <message>
      <source>&amp;Load ToolBar's Layout from XML/FastInfoset</source>
      <translation>&amp;Nạp bố cục thanh công cụ từ XML/FastInfoset</translation>
    </message>
    <message>
      <source>&amp;Save Panel's Layout to XML/FastInfoset</source>
      <translation>&amp;Lưu bố cục bảng ra XML/FastInfoset</translation>
    </message>
    <message>
      <source>&amp;Save ToolBar's Layout to XML/FastInfoset</source>
      <translation>&amp;Lưu bố cục thanh công cụ ra XML/FastInfoset</translation>
    </message>
    <message>
      <source>About Docking...</source>
      <translation>Giới thiệu về neo bảng...</translation>
    </message>
    <message>
      <source>About the docking library</source>
      <translation>Giới thiệu thư viện neo bảng</translation>
    </message>
    <message>
      <source>Blue</source>
      <translation>Xanh dương</translation>
    </message>
    <message>
      <source>Dark</source>
      <translation>Tối</translation>
    </message>
    <message>
      <source>Default</source>
      <translation>Mặc định</translation>
    </message>
    <message>
      <source>Fusion</source>
      <translation>Fusion</translation>
    </message>
    <message>
      <source>Light</source>
      <translation>Sáng</translation>
    </message>
    <message>
      <source>Open Panel's Layout XML File</source>
      <translation>Mở tệp XML bố cục bảng</translation>
    </message>
    <message>
      <source>Open ToolBar's Layout XML File</source>
      <translation>Mở tệp XML bố cục thanh công cụ</translation>
    </message>
    <message>
      <source>Panels are docked with the Qt Advanced Docking System %1.</source>
      <translation>Các bảng được neo bằng Qt Advanced Docking System %1.</translation>
    </message>
    <message>
      <source>Save Panel's Layout to XML File</source>
      <translation>Lưu bố cục bảng vào tệp XML</translation>
    </message>
    <message>
      <source>Save ToolBar's Layout to XML File</source>
      <translation>Lưu bố cục thanh công cụ vào tệp XML</translation>
    </message>
    <message>
      <source>Show the docking library's about box</source>
      <translation>Hiện hộp giới thiệu thư viện neo bảng</translation>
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
      <translation> pixel, chiều cao dòng </translation>
    </message>
    <message>
      <source> pixels, and total height is </source>
      <translation> pixel, tổng chiều cao </translation>
    </message>
    <message>
      <source>&amp;Appearance</source>
      <translation>&amp;Giao diện</translation>
    </message>
    <message>
      <source>&amp;Auto Save (new)</source>
      <translation>&amp;Tự động lưu (mới)</translation>
    </message>
    <message>
      <source>&amp;Help</source>
      <translation>Trợ &amp;giúp</translation>
    </message>
    <message>
      <source>&amp;Language</source>
      <translation>&amp;Ngôn ngữ</translation>
    </message>
    <message>
      <source>&amp;Material</source>
      <translation>&amp;Tư liệu</translation>
    </message>
    <message>
      <source>&amp;Project</source>
      <translation>&amp;Dự án</translation>
    </message>
    <message>
      <source>&amp;Screen mode</source>
      <translation>Chế độ &amp;màn hình</translation>
    </message>
    <message>
      <source>&amp;Setting</source>
      <translation>&amp;Cài đặt</translation>
    </message>
    <message>
      <source>&amp;View</source>
      <translation>&amp;Xem</translation>
    </message>
    <message>
      <source>, and it is recommended to check 'Horizontal folding'.</source>
      <translation>, nên chọn 'Gập ngang'.</translation>
    </message>
    <message>
      <source>1) The maximum size is 16384*16384, if it exceeds, it will be compressed or abnormal.</source>
      <translation>1) Kích thước tối đa là 16384*16384, nếu vượt quá sẽ bị nén hoặc hiển thị bất thường.</translation>
    </message>
    <message>
      <source>2) It is recommended to plan the display area of the subtitles on the canvas first, and click here to set the subtitles Fixed display width and height. If you want the area to be automatically transformed, the area will be displayed When set to Auto,the subtitles will change in size on the canvas with the content.</source>
      <translation>2) Nên xác định trước vùng hiển thị phụ đề trên khung vẽ, rồi nhấp vào đây để đặt chiều rộng và chiều cao hiển thị cố định cho phụ đề. Nếu muốn vùng tự thay đổi, hãy đặt Hiển thị là "Tự động", khi đó kích thước phụ đề trên khung vẽ sẽ thay đổi theo nội dung.</translation>
    </message>
    <message>
      <source>3) Scrolling Effects: Subtitles handle logic differently on still and scrolling, The effect is different, please pay attention to the comparison.</source>
      <translation>3) Hiệu ứng cuộn: phụ đề được xử lý khác nhau khi đứng yên và khi cuộn nên hiệu ứng cũng khác, hãy chú ý so sánh.</translation>
    </message>
    <message>
      <source>4) Fixed display + scrolling effect: when the same content is displayed multiple times, The user does not need to enter the content repeatedly, the program automatically calculates.</source>
      <translation>4) Hiển thị cố định + hiệu ứng cuộn: khi cùng một nội dung được hiển thị nhiều lần, người dùng không cần nhập lại nội dung, phần mềm sẽ tự tính toán.</translation>
    </message>
    <message>
      <source>5) ultra-long strip screen scene: set the fixed width as the strip screen length.Display width &gt; 16384, it is recommended to check horizontal folding,To ensure point-to-point display. If it is a ring curtain at the same time,Check the Ring Curtain when you need to seamlessly connect from end to end.</source>
      <translation>5) Màn hình dải siêu dài: đặt chiều rộng cố định bằng chiều dài màn hình dải. Khi chiều rộng hiển thị &gt; 16384, nên chọn "Gập ngang" để bảo đảm hiển thị điểm-điểm. Nếu đồng thời là màn hình vòng và cần nối liền đầu cuối, hãy chọn "Lặp lại".</translation>
    </message>
    <message>
      <source>6) Large text display scenarios: It is recommended to set the fixed display width to the width of the screen,Check word wrap, the animation is page turning.</source>
      <translation>6) Hiển thị chữ lớn: nên đặt chiều rộng hiển thị cố định bằng chiều rộng màn hình, chọn "Tự xuống dòng" và dùng hiệu ứng "Lật trang".</translation>
    </message>
    <message>
      <source>7) If the current subtitle is connected to an external control, the modification content of the editing window may be invalid.</source>
      <translation>7) Nếu phụ đề hiện tại đang được điều khiển từ bên ngoài, các thay đổi trong cửa sổ chỉnh sửa có thể không có hiệu lực.</translation>
    </message>
    <message>
      <source>Accessing folders</source>
      <translation>Mở thư mục chứa</translation>
    </message>
    <message>
      <source>According to duration play</source>
      <translation>Phát theo thời lượng</translation>
    </message>
    <message>
      <source>According to frequency play</source>
      <translation>Phát theo số lần</translation>
    </message>
    <message>
      <source>Add</source>
      <translation>Thêm</translation>
    </message>
    <message>
      <source>Add Error</source>
      <translation>Lỗi khi thêm</translation>
    </message>
    <message>
      <source>Add Material</source>
      <translation>Thêm tư liệu</translation>
    </message>
    <message>
      <source>Add NDI network screen</source>
      <translation>Thêm màn hình mạng NDI</translation>
    </message>
    <message>
      <source>Add audio capture</source>
      <translation>Thêm thu âm thanh</translation>
    </message>
    <message>
      <source>Add display</source>
      <translation>Thêm màn hình hiển thị</translation>
    </message>
    <message>
      <source>Add file</source>
      <translation>Thêm tệp</translation>
    </message>
    <message>
      <source>Add local folder</source>
      <translation>Thêm thư mục cục bộ</translation>
    </message>
    <message>
      <source>Add local material</source>
      <translation>Thêm tư liệu cục bộ</translation>
    </message>
    <message>
      <source>Add mapping</source>
      <translation>Thêm ánh xạ</translation>
    </message>
    <message>
      <source>Add office</source>
      <translation>Thêm tài liệu văn phòng</translation>
    </message>
    <message>
      <source>Add playlist</source>
      <translation>Thêm danh sách phát</translation>
    </message>
    <message>
      <source>Add site</source>
      <translation>Thêm trang web</translation>
    </message>
    <message>
      <source>Add streaming media</source>
      <translation>Thêm luồng phát</translation>
    </message>
    <message>
      <source>Add subtitlest</source>
      <translation>Thêm phụ đề</translation>
    </message>
    <message>
      <source>Add video capture</source>
      <translation>Thêm thu hình</translation>
    </message>
    <message>
      <source>Advanced attribute</source>
      <translation>Thuộc tính nâng cao</translation>
    </message>
    <message>
      <source>Align the text along the bottom</source>
      <translation>Căn văn bản theo cạnh dưới</translation>
    </message>
    <message>
      <source>Align the text to make it middle and lower in the cell</source>
      <translation>Căn văn bản vào giữa theo chiều dọc</translation>
    </message>
    <message>
      <source>Align the text to the right</source>
      <translation>Căn văn bản sang phải</translation>
    </message>
    <message>
      <source>Align words along the top</source>
      <translation>Căn văn bản theo cạnh trên</translation>
    </message>
    <message>
      <source>Aligning the text to the left</source>
      <translation>Căn văn bản sang trái</translation>
    </message>
    <message>
      <source>All material file</source>
      <translation>Tất cả tệp tư liệu</translation>
    </message>
    <message>
      <source>Another instance is already running.</source>
      <translation>Một phiên bản khác đang chạy.</translation>
    </message>
    <message>
      <source>Application Style</source>
      <translation>Kiểu ứng dụng</translation>
    </message>
    <message>
      <source>Apply</source>
      <translation>Áp dụng</translation>
    </message>
    <message>
      <source>Apply to the same type of material</source>
      <translation>Áp dụng cho tư liệu cùng loại</translation>
    </message>
    <message>
      <source>Approach stunt</source>
      <translation>Hiệu ứng vào</translation>
    </message>
    <message>
      <source>At least one file must be included.</source>
      <translation>Phải có ít nhất một tệp.</translation>
    </message>
    <message>
      <source>Attribute</source>
      <translation>Thuộc tính</translation>
    </message>
    <message>
      <source>Audio</source>
      <translation>Âm thanh</translation>
    </message>
    <message>
      <source>Audio Capture</source>
      <translation>Thu âm thanh</translation>
    </message>
    <message>
      <source>Audio settings</source>
      <translation>Cài đặt âm thanh</translation>
    </message>
    <message>
      <source>Auto</source>
      <translation>Tự động</translation>
    </message>
    <message>
      <source>Auto page flip</source>
      <translation>Tự động lật trang</translation>
    </message>
    <message>
      <source>Auto play</source>
      <translation>Tự động phát</translation>
    </message>
    <message>
      <source>Automatic material-filling</source>
      <translation>Tự động lấp đầy tư liệu</translation>
    </message>
    <message>
      <source>Automatic startup on boot</source>
      <translation>Tự khởi động cùng hệ thống</translation>
    </message>
    <message>
      <source>Automatically save project files</source>
      <translation>Tự động lưu tệp dự án</translation>
    </message>
    <message>
      <source>Auxiliary screen</source>
      <translation>Màn hình phụ</translation>
    </message>
    <message>
      <source>Background alpha:</source>
      <translation>Độ trong suốt nền:</translation>
    </message>
    <message>
      <source>BackgroundColor</source>
      <translation>Màu nền</translation>
    </message>
    <message>
      <source>Base</source>
      <translation>Cơ bản</translation>
    </message>
    <message>
      <source>Basic</source>
      <translation>Cơ bản</translation>
    </message>
    <message>
      <source>Basic attribute</source>
      <translation>Thuộc tính cơ bản</translation>
    </message>
    <message>
      <source>Binding</source>
      <translation>Đã liên kết</translation>
    </message>
    <message>
      <source>Binding state</source>
      <translation>Trạng thái liên kết</translation>
    </message>
    <message>
      <source>Bold</source>
      <translation>Đậm</translation>
    </message>
    <message>
      <source>Bottom</source>
      <translation>Xuống dưới cùng</translation>
    </message>
    <message>
      <source>Bottom alignment</source>
      <translation>Căn dưới</translation>
    </message>
    <message>
      <source>Brightness</source>
      <translation>Độ sáng</translation>
    </message>
    <message>
      <source>Bring forward</source>
      <translation>Đưa lên một lớp</translation>
    </message>
    <message>
      <source>Broadcast Program</source>
      <translation>Phát chương trình</translation>
    </message>
    <message>
      <source>By time</source>
      <translation>Theo thời lượng</translation>
    </message>
    <message>
      <source>CPU</source>
      <translation>CPU</translation>
    </message>
    <message>
      <source>Cache Program</source>
      <translation>Lưu đệm chương trình</translation>
    </message>
    <message>
      <source>Call Programplause</source>
      <translation>Gọi chương trình và tạm dừng</translation>
    </message>
    <message>
      <source>Call Programplay</source>
      <translation>Gọi chương trình và phát</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>Hủy</translation>
    </message>
    <message>
      <source>Caption settings:</source>
      <translation>Cài đặt phụ đề:</translation>
    </message>
    <message>
      <source>Chinese</source>
      <translation>Tiếng Trung</translation>
    </message>
    <message>
      <source>Choose</source>
      <translation>Chọn</translation>
    </message>
    <message>
      <source>ChromaAdjust</source>
      <translation>Chỉnh màu sắc</translation>
    </message>
    <message>
      <source>Circular</source>
      <translation>Lặp lại</translation>
    </message>
    <message>
      <source>Citation query</source>
      <translation>Tra cứu nơi sử dụng</translation>
    </message>
    <message>
      <source>Clear UsageMarkers</source>
      <translation>Xóa dấu đã dùng</translation>
    </message>
    <message>
      <source>Click on the positioning point record</source>
      <translation>nhấp vào bản ghi để định vị</translation>
    </message>
    <message>
      <source>Clock</source>
      <translation>Đồng hồ</translation>
    </message>
    <message>
      <source>Close</source>
      <translation>Đóng</translation>
    </message>
    <message>
      <source>Close Project</source>
      <translation>Đóng dự án</translation>
    </message>
    <message>
      <source>Close output port</source>
      <translation>Đóng cổng xuất</translation>
    </message>
    <message>
      <source>Color</source>
      <translation>Màu</translation>
    </message>
    <message>
      <source>Communication Mode</source>
      <translation>Phương thức truyền</translation>
    </message>
    <message>
      <source>Compatible mode</source>
      <translation>Chế độ tương thích</translation>
    </message>
    <message>
      <source>Compilation</source>
      <translation>Tập tư liệu</translation>
    </message>
    <message>
      <source>Confirm</source>
      <translation>Xác nhận</translation>
    </message>
    <message>
      <source>Confirm Delete</source>
      <translation>Xác nhận xóa</translation>
    </message>
    <message>
      <source>Confirm exit?</source>
      <translation>Xác nhận thoát?</translation>
    </message>
    <message>
      <source>Confirm to delete the mapping</source>
      <translation>Xác nhận xóa ánh xạ</translation>
    </message>
    <message>
      <source>Continue Last Progress</source>
      <translation>Tiếp tục từ lần phát trước</translation>
    </message>
    <message>
      <source>ContrastRatio</source>
      <translation>Độ tương phản</translation>
    </message>
    <message>
      <source>Copy</source>
      <translation>Sao chép</translation>
    </message>
    <message>
      <source>Copy screen</source>
      <translation>Sao chép vùng</translation>
    </message>
    <message>
      <source>CountDown</source>
      <translation>Đếm ngược</translation>
    </message>
    <message>
      <source>CountUp</source>
      <translation>Đếm tiến</translation>
    </message>
    <message>
      <source>Create a new sub folder</source>
      <translation>Tạo thư mục con</translation>
    </message>
    <message>
      <source>Create duplicate</source>
      <translation>Tạo bản sao</translation>
    </message>
    <message>
      <source>Custom</source>
      <translation>Tùy chỉnh</translation>
    </message>
    <message>
      <source>Custom split screen</source>
      <translation>Chia màn hình tùy chỉnh</translation>
    </message>
    <message>
      <source>Cut</source>
      <translation>Cắt</translation>
    </message>
    <message>
      <source>Dark</source>
      <translation>Tối</translation>
    </message>
    <message>
      <source>Date</source>
      <translation>Ngày</translation>
    </message>
    <message>
      <source>DateStyle:</source>
      <translation>Định dạng ngày:</translation>
    </message>
    <message>
      <source>Day</source>
      <translation>ngày</translation>
    </message>
    <message>
      <source>Decoder settings</source>
      <translation>Cài đặt bộ giải mã</translation>
    </message>
    <message>
      <source>Default</source>
      <translation>Mặc định</translation>
    </message>
    <message>
      <source>Default office</source>
      <translation>Phần mềm văn phòng mặc định</translation>
    </message>
    <message>
      <source>Default resolution</source>
      <translation>Độ phân giải mặc định</translation>
    </message>
    <message>
      <source>Delete</source>
      <translation>Xóa</translation>
    </message>
    <message>
      <source>Delete all screens</source>
      <translation>Xóa tất cả vùng</translation>
    </message>
    <message>
      <source>Delete material</source>
      <translation>Xóa tư liệu</translation>
    </message>
    <message>
      <source>Delete project</source>
      <translation>Xóa dự án</translation>
    </message>
    <message>
      <source>Delete record</source>
      <translation>Xóa bản ghi</translation>
    </message>
    <message>
      <source>Dial_plate</source>
      <translation>Đồng hồ kim</translation>
    </message>
    <message>
      <source>Digital Clock</source>
      <translation>Đồng hồ số</translation>
    </message>
    <message>
      <source>Disable Audio</source>
      <translation>Tắt âm thanh</translation>
    </message>
    <message>
      <source>Display</source>
      <translation>Màn hình hiển thị</translation>
    </message>
    <message>
      <source>Display a preview screen</source>
      <translation>Hiện màn hình xem trước</translation>
    </message>
    <message>
      <source>Display port</source>
      <translation>Cổng hiển thị</translation>
    </message>
    <message>
      <source>Display screen name</source>
      <translation>Hiện tên màn hình</translation>
    </message>
    <message>
      <source>Display size</source>
      <translation>Kích thước màn hình</translation>
    </message>
    <message>
      <source>Display:</source>
      <translation>Hiển thị:</translation>
    </message>
    <message>
      <source>Do you need to save the project?</source>
      <translation>Bạn có muốn lưu dự án không?</translation>
    </message>
    <message>
      <source>DockPanelClosable</source>
      <translation>Có thể đóng</translation>
    </message>
    <message>
      <source>DockPanelFloatable</source>
      <translation>Có thể nổi</translation>
    </message>
    <message>
      <source>DockPanelHideable</source>
      <translation>Có thể tự ẩn</translation>
    </message>
    <message>
      <source>DockPanelMenuButton</source>
      <translation>Nút menu</translation>
    </message>
    <message>
      <source>DockPanelNoCaption</source>
      <translation>Không thanh tiêu đề</translation>
    </message>
    <message>
      <source>Down</source>
      <translation>Trang sau</translation>
    </message>
    <message>
      <source>Down:</source>
      <translation>Dưới:</translation>
    </message>
    <message>
      <source>Duration</source>
      <translation>Thời lượng</translation>
    </message>
    <message>
      <source>Dynamic Image</source>
      <translation>Ảnh động</translation>
    </message>
    <message>
      <source>Edit</source>
      <translation>Sửa</translation>
    </message>
    <message>
      <source>Enable frame rate display</source>
      <translation>Bật hiển thị tốc độ khung hình</translation>
    </message>
    <message>
      <source>EndMode</source>
      <translation>Chế độ kết thúc</translation>
    </message>
    <message>
      <source>English</source>
      <translation>Tiếng Anh</translation>
    </message>
    <message>
      <source>Enter keyword search</source>
      <translation>Nhập từ khóa để tìm</translation>
    </message>
    <message>
      <source>Equal division</source>
      <translation>Chia đều</translation>
    </message>
    <message>
      <source>Ex-factory stunt</source>
      <translation>Hiệu ứng ra</translation>
    </message>
    <message>
      <source>Excel scroll Direction</source>
      <translation>Hướng cuộn Excel</translation>
    </message>
    <message>
      <source>Excel setting</source>
      <translation>Cài đặt Excel</translation>
    </message>
    <message>
      <source>Exit</source>
      <translation>Thoát</translation>
    </message>
    <message>
      <source>Extended mode</source>
      <translation>Chế độ mở rộng</translation>
    </message>
    <message>
      <source>FPS</source>
      <translation>FPS</translation>
    </message>
    <message>
      <source>File(*.zvproj *.vlprj)</source>
      <translation>Tệp (*.zvproj *.vlprj)</translation>
    </message>
    <message>
      <source>FileList</source>
      <translation>Danh sách tệp</translation>
    </message>
    <message>
      <source>Fixed</source>
      <translation>Cố định</translation>
    </message>
    <message>
      <source>FixedText:</source>
      <translation>Văn bản cố định:</translation>
    </message>
    <message>
      <source>Fold</source>
      <translation>Gập ngang</translation>
    </message>
    <message>
      <source>Font alpha:</source>
      <translation>Độ trong suốt chữ:</translation>
    </message>
    <message>
      <source>Font settings:</source>
      <translation>Cài đặt phông chữ:</translation>
    </message>
    <message>
      <source>FontSettings:</source>
      <translation>Cài đặt phông chữ:</translation>
    </message>
    <message>
      <source>Fps</source>
      <translation>FPS</translation>
    </message>
    <message>
      <source>General settings</source>
      <translation>Cài đặt chung</translation>
    </message>
    <message>
      <source>Get back</source>
      <translation>Trở lại</translation>
    </message>
    <message>
      <source>Go To NextProgram</source>
      <translation>Chuyển đến chương trình tiếp theo</translation>
    </message>
    <message>
      <source>Go To Specific Program</source>
      <translation>Chuyển đến chương trình chỉ định</translation>
    </message>
    <message>
      <source>Go to</source>
      <translation>Đi tới</translation>
    </message>
    <message>
      <source>Graphics card settings</source>
      <translation>Cài đặt card đồ họa</translation>
    </message>
    <message>
      <source>H</source>
      <translation>C</translation>
    </message>
    <message>
      <source>Hide Display Marks</source>
      <translation>Ẩn dấu màn hình</translation>
    </message>
    <message>
      <source>Hierarchy setting</source>
      <translation>Thứ tự lớp</translation>
    </message>
    <message>
      <source>High</source>
      <translation>Cao</translation>
    </message>
    <message>
      <source>Historical project</source>
      <translation>Dự án trước đây</translation>
    </message>
    <message>
      <source>Hour</source>
      <translation>giờ</translation>
    </message>
    <message>
      <source>ID</source>
      <translation>ID</translation>
    </message>
    <message>
      <source>Image</source>
      <translation>Hình ảnh</translation>
    </message>
    <message>
      <source>In Use</source>
      <translation>Đang dùng</translation>
    </message>
    <message>
      <source>Incline</source>
      <translation>Nghiêng</translation>
    </message>
    <message>
      <source>Insert folder</source>
      <translation>Chèn thư mục</translation>
    </message>
    <message>
      <source>Interval</source>
      <translation>Giãn cách</translation>
    </message>
    <message>
      <source>Interval:</source>
      <translation>Giãn cách:</translation>
    </message>
    <message>
      <source>Invalid streaming source address.</source>
      <translation>Địa chỉ nguồn luồng phát không hợp lệ.</translation>
    </message>
    <message>
      <source>Invalid web address.</source>
      <translation>Địa chỉ web không hợp lệ.</translation>
    </message>
    <message>
      <source>Invert RGB</source>
      <translation>Đảo RGB</translation>
    </message>
    <message>
      <source>Keep proportion</source>
      <translation>Giữ tỷ lệ</translation>
    </message>
    <message>
      <source>Korean</source>
      <translation>Tiếng Hàn</translation>
    </message>
    <message>
      <source>Left alignment</source>
      <translation>Căn trái</translation>
    </message>
    <message>
      <source>Left:</source>
      <translation>Trái:</translation>
    </message>
    <message>
      <source>Level adjust</source>
      <translation>Thứ tự lớp</translation>
    </message>
    <message>
      <source>Light</source>
      <translation>Sáng</translation>
    </message>
    <message>
      <source>Loading failed, the file is damaged or lost!</source>
      <translation>Nạp thất bại, tệp bị hỏng hoặc bị mất!</translation>
    </message>
    <message>
      <source>Local dialect</source>
      <translation>Cục bộ</translation>
    </message>
    <message>
      <source>LocalSystemClock</source>
      <translation>Đồng hồ hệ thống cục bộ</translation>
    </message>
    <message>
      <source>Locating media resources</source>
      <translation>Định vị tư liệu</translation>
    </message>
    <message>
      <source>Location</source>
      <translation>Vị trí</translation>
    </message>
    <message>
      <source>Lock</source>
      <translation>Khóa</translation>
    </message>
    <message>
      <source>LockRatio</source>
      <translation>Khóa tỷ lệ</translation>
    </message>
    <message>
      <source>Locking</source>
      <translation>Khóa</translation>
    </message>
    <message>
      <source>Loop</source>
      <translation>Lặp lại</translation>
    </message>
    <message>
      <source>Loop Playback</source>
      <translation>Phát lặp lại</translation>
    </message>
    <message>
      <source>Loop play</source>
      <translation>Phát lặp lại</translation>
    </message>
    <message>
      <source>Low</source>
      <translation>Thấp</translation>
    </message>
    <message>
      <source>Lunar</source>
      <translation>Âm lịch</translation>
    </message>
    <message>
      <source>Maintain Proportion</source>
      <translation>Giữ tỷ lệ</translation>
    </message>
    <message>
      <source>Mapping between the output and the screen</source>
      <translation>Ánh xạ giữa đầu ra và màn hình</translation>
    </message>
    <message>
      <source>Margin</source>
      <translation>Lề</translation>
    </message>
    <message>
      <source>Material</source>
      <translation>Tư liệu</translation>
    </message>
    <message>
      <source>Material Collection</source>
      <translation>Tập tư liệu</translation>
    </message>
    <message>
      <source>Material Name</source>
      <translation>Tên tư liệu</translation>
    </message>
    <message>
      <source>Material collection name</source>
      <translation>Tên tập tư liệu</translation>
    </message>
    <message>
      <source>Maximize</source>
      <translation>Phóng to</translation>
    </message>
    <message>
      <source>Media library</source>
      <translation>Thư viện tư liệu</translation>
    </message>
    <message>
      <source>Media page</source>
      <translation>Trang</translation>
    </message>
    <message>
      <source>Mediafile-canvas</source>
      <translation>Tệp phương tiện-khung vẽ</translation>
    </message>
    <message>
      <source>Mediastream</source>
      <translation>Luồng phát</translation>
    </message>
    <message>
      <source>Memory</source>
      <translation>Bộ nhớ</translation>
    </message>
    <message>
      <source>Mid</source>
      <translation>Vừa</translation>
    </message>
    <message>
      <source>Middle</source>
      <translation>Căn giữa</translation>
    </message>
    <message>
      <source>Middle alignment</source>
      <translation>Căn giữa theo chiều dọc</translation>
    </message>
    <message>
      <source>Min</source>
      <translation>phút</translation>
    </message>
    <message>
      <source>Minimize</source>
      <translation>Thu nhỏ</translation>
    </message>
    <message>
      <source>Mircrosoft Office</source>
      <translation>Microsoft Office</translation>
    </message>
    <message>
      <source>Month</source>
      <translation>tháng</translation>
    </message>
    <message>
      <source>Move down one level</source>
      <translation>Lùi xuống một lớp</translation>
    </message>
    <message>
      <source>Move up one level</source>
      <translation>Tiến lên một lớp</translation>
    </message>
    <message>
      <source>Mute</source>
      <translation>Tắt tiếng</translation>
    </message>
    <message>
      <source>NDI Search</source>
      <translation>Tìm NDI</translation>
    </message>
    <message>
      <source>NDI is not available on this computer.</source>
      <translation>Không dùng được NDI trên máy tính này.</translation>
    </message>
    <message>
      <source>NDI official sending tool</source>
      <translation>Công cụ phát NDI chính thức</translation>
    </message>
    <message>
      <source>Name</source>
      <translation>Tên</translation>
    </message>
    <message>
      <source>New</source>
      <translation>Mới</translation>
    </message>
    <message>
      <source>New Project</source>
      <translation>Dự án mới</translation>
    </message>
    <message>
      <source>New folder</source>
      <translation>Thư mục mới</translation>
    </message>
    <message>
      <source>New project</source>
      <translation>Dự án mới</translation>
    </message>
    <message>
      <source>New project failed!</source>
      <translation>Tạo dự án mới thất bại!</translation>
    </message>
    <message>
      <source>No</source>
      <translation>Không</translation>
    </message>
    <message>
      <source>No project, please build a new project.</source>
      <translation>Chưa có dự án, hãy tạo dự án mới.</translation>
    </message>
    <message>
      <source>Not yet bound</source>
      <translation>Chưa liên kết</translation>
    </message>
    <message>
      <source>Note: The current text width is </source>
      <translation>Lưu ý: chiều rộng văn bản hiện tại là </translation>
    </message>
    <message>
      <source>OK</source>
      <translation>OK</translation>
    </message>
    <message>
      <source>Office</source>
      <translation>Tài liệu văn phòng</translation>
    </message>
    <message>
      <source>Office setting</source>
      <translation>Cài đặt tài liệu văn phòng</translation>
    </message>
    <message>
      <source>Offset:</source>
      <translation>Độ lệch:</translation>
    </message>
    <message>
      <source>Online setting</source>
      <translation>Cài đặt trực tuyến</translation>
    </message>
    <message>
      <source>Only one path can be selected or the selection path is empty!</source>
      <translation>Chỉ được chọn một đường dẫn, hoặc đường dẫn đã chọn trống!</translation>
    </message>
    <message>
      <source>Open</source>
      <translation>Mở</translation>
    </message>
    <message>
      <source>Open current project</source>
      <translation>Mở dự án hiện tại</translation>
    </message>
    <message>
      <source>Open file</source>
      <translation>Mở tệp</translation>
    </message>
    <message>
      <source>Open filepath failed!</source>
      <translation>Mở đường dẫn tệp thất bại!</translation>
    </message>
    <message>
      <source>Open output by default</source>
      <translation>Mặc định mở đầu ra</translation>
    </message>
    <message>
      <source>Open output port</source>
      <translation>Mở cổng xuất</translation>
    </message>
    <message>
      <source>Open project</source>
      <translation>Mở dự án</translation>
    </message>
    <message>
      <source>Output</source>
      <translation>Đầu ra</translation>
    </message>
    <message>
      <source>Output Management</source>
      <translation>Quản lý đầu ra</translation>
    </message>
    <message>
      <source>Output control</source>
      <translation>Điều khiển đầu ra</translation>
    </message>
    <message>
      <source>Output list</source>
      <translation>Danh sách đầu ra</translation>
    </message>
    <message>
      <source>OutputMode</source>
      <translation>Chế độ đầu ra</translation>
    </message>
    <message>
      <source>Outputs</source>
      <translation>Đầu ra</translation>
    </message>
    <message>
      <source>Pack</source>
      <translation>Đóng gói</translation>
    </message>
    <message>
      <source>Pack up</source>
      <translation>Đóng gói</translation>
    </message>
    <message>
      <source>Page</source>
      <translation>trang</translation>
    </message>
    <message>
      <source>Paging</source>
      <translation>Lật trang</translation>
    </message>
    <message>
      <source>Parameter Setting</source>
      <translation>Thiết lập tham số</translation>
    </message>
    <message>
      <source>Password</source>
      <translation>Mật khẩu</translation>
    </message>
    <message>
      <source>Paste</source>
      <translation>Dán</translation>
    </message>
    <message>
      <source>Path</source>
      <translation>Đường dẫn</translation>
    </message>
    <message>
      <source>Performance mode</source>
      <translation>Chế độ hiệu năng</translation>
    </message>
    <message>
      <source>Physical display</source>
      <translation>Màn hình vật lý</translation>
    </message>
    <message>
      <source>Pixels</source>
      <translation>pixel</translation>
    </message>
    <message>
      <source>Play attribute</source>
      <translation>Thuộc tính phát</translation>
    </message>
    <message>
      <source>Play from the beginning</source>
      <translation>Phát từ đầu</translation>
    </message>
    <message>
      <source>Play off</source>
      <translation>Phát xong thì đóng</translation>
    </message>
    <message>
      <source>Play settings</source>
      <translation>Cài đặt phát</translation>
    </message>
    <message>
      <source>PlayMode</source>
      <translation>Chế độ phát</translation>
    </message>
    <message>
      <source>PlaySpeed</source>
      <translation>Tốc độ phát</translation>
    </message>
    <message>
      <source>Playback duration</source>
      <translation>Thời lượng phát</translation>
    </message>
    <message>
      <source>Playback progress</source>
      <translation>Tiến độ phát</translation>
    </message>
    <message>
      <source>Playlist</source>
      <translation>Danh sách phát</translation>
    </message>
    <message>
      <source>Playlist edit</source>
      <translation>Sửa danh sách phát</translation>
    </message>
    <message>
      <source>Please enter complete engineering information!</source>
      <translation>Vui lòng nhập đầy đủ thông tin dự án!</translation>
    </message>
    <message>
      <source>Please select one ndi item.</source>
      <translation>Vui lòng chọn một mục NDI.</translation>
    </message>
    <message>
      <source>Please select the unused ndi option.</source>
      <translation>Vui lòng chọn mục NDI chưa dùng.</translation>
    </message>
    <message>
      <source>Pos</source>
      <translation>Vị trí</translation>
    </message>
    <message>
      <source>Pos: %1
Name: %2
Duration: %3</source>
      <translation>Vị trí: %1
Tên: %2
Thời lượng: %3</translation>
    </message>
    <message>
      <source>Pos: %1
Name: %2
Duration: %3
Loop: %4</source>
      <translation>Vị trí: %1
Tên: %2
Thời lượng: %3
Lặp lại: %4</translation>
    </message>
    <message>
      <source>Position</source>
      <translation>Vị trí</translation>
    </message>
    <message>
      <source>Pre-compilation canvas</source>
      <translation>Khung vẽ soạn trước</translation>
    </message>
    <message>
      <source>Pre-time</source>
      <translation>Soạn trước</translation>
    </message>
    <message>
      <source>Prefabrication mode</source>
      <translation>Chế độ soạn trước</translation>
    </message>
    <message>
      <source>Primary screen</source>
      <translation>Màn hình chính</translation>
    </message>
    <message>
      <source>Program</source>
      <translation>Chương trình</translation>
    </message>
    <message>
      <source>Program Group</source>
      <translation>Nhóm chương trình</translation>
    </message>
    <message>
      <source>Program Schedual</source>
      <translation>Lịch chương trình</translation>
    </message>
    <message>
      <source>Program editor</source>
      <translation>Biên tập chương trình</translation>
    </message>
    <message>
      <source>Program management</source>
      <translation>Quản lý chương trình</translation>
    </message>
    <message>
      <source>ProgramNumber Display</source>
      <translation>Hiện số chương trình</translation>
    </message>
    <message>
      <source>Project</source>
      <translation>Dự án</translation>
    </message>
    <message>
      <source>Project Packaging</source>
      <translation>Đóng gói dự án</translation>
    </message>
    <message>
      <source>Project file</source>
      <translation>Tệp dự án</translation>
    </message>
    <message>
      <source>Project file package size:</source>
      <translation>Kích thước gói dự án:</translation>
    </message>
    <message>
      <source>Project name</source>
      <translation>Tên dự án</translation>
    </message>
    <message>
      <source>Properties</source>
      <translation>Thuộc tính</translation>
    </message>
    <message>
      <source>Put at the bottom</source>
      <translation>Đưa xuống dưới cùng</translation>
    </message>
    <message>
      <source>Put on top</source>
      <translation>Đưa lên trên cùng</translation>
    </message>
    <message>
      <source>Put the text in the middle</source>
      <translation>Căn văn bản vào giữa</translation>
    </message>
    <message>
      <source>Quality</source>
      <translation>Chất lượng</translation>
    </message>
    <message>
      <source>Real-time</source>
      <translation>Thời gian thực</translation>
    </message>
    <message>
      <source>Real-time Canvas default playback</source>
      <translation>Mặc định phát trên khung vẽ thời gian thực</translation>
    </message>
    <message>
      <source>Real-time canvas</source>
      <translation>Khung vẽ thời gian thực</translation>
    </message>
    <message>
      <source>Real-time mode</source>
      <translation>Chế độ thời gian thực</translation>
    </message>
    <message>
      <source>Recent Projects</source>
      <translation>Dự án gần đây</translation>
    </message>
    <message>
      <source>Refresh</source>
      <translation>Làm mới</translation>
    </message>
    <message>
      <source>Reload</source>
      <translation>Nạp lại</translation>
    </message>
    <message>
      <source>Remote port</source>
      <translation>Cổng từ xa</translation>
    </message>
    <message>
      <source>Rename</source>
      <translation>Đổi tên</translation>
    </message>
    <message>
      <source>Replace</source>
      <translation>Thay thế</translation>
    </message>
    <message>
      <source>Replication mode</source>
      <translation>Chế độ nhân bản</translation>
    </message>
    <message>
      <source>Reset</source>
      <translation>Đặt lại</translation>
    </message>
    <message>
      <source>Resolution</source>
      <translation>Độ phân giải</translation>
    </message>
    <message>
      <source>Resolution ratio</source>
      <translation>Độ phân giải</translation>
    </message>
    <message>
      <source>Resolving Power</source>
      <translation>Độ phân giải</translation>
    </message>
    <message>
      <source>Restore</source>
      <translation>Khôi phục</translation>
    </message>
    <message>
      <source>Restore layout</source>
      <translation>Khôi phục bố cục</translation>
    </message>
    <message>
      <source>Returns the origin of the canvas</source>
      <translation>Về gốc khung vẽ</translation>
    </message>
    <message>
      <source>Right alignment</source>
      <translation>Căn phải</translation>
    </message>
    <message>
      <source>Right:</source>
      <translation>Phải:</translation>
    </message>
    <message>
      <source>Roll</source>
      <translation>Cuộn</translation>
    </message>
    <message>
      <source>Rolling speed:</source>
      <translation>Tốc độ cuộn:</translation>
    </message>
    <message>
      <source>Rolling:</source>
      <translation>Cuộn:</translation>
    </message>
    <message>
      <source>Rotary reset</source>
      <translation>Đặt lại xoay</translation>
    </message>
    <message>
      <source>Rotate</source>
      <translation>Xoay</translation>
    </message>
    <message>
      <source>Rotation Reset</source>
      <translation>Đặt lại xoay</translation>
    </message>
    <message>
      <source>Saturation</source>
      <translation>Độ bão hòa</translation>
    </message>
    <message>
      <source>Save</source>
      <translation>Lưu</translation>
    </message>
    <message>
      <source>Save Program</source>
      <translation>Lưu chương trình</translation>
    </message>
    <message>
      <source>Save as</source>
      <translation>Lưu thành</translation>
    </message>
    <message>
      <source>Save as Project</source>
      <translation>Lưu dự án thành</translation>
    </message>
    <message>
      <source>Save pre-program</source>
      <translation>Lưu thành chương trình mới</translation>
    </message>
    <message>
      <source>Screen actual layout editing</source>
      <translation>Chỉnh sửa bố cục thực tế của màn hình</translation>
    </message>
    <message>
      <source>Screen layout</source>
      <translation>Bố cục màn hình</translation>
    </message>
    <message>
      <source>Screen linkage</source>
      <translation>Liên kết màn hình</translation>
    </message>
    <message>
      <source>Screen list</source>
      <translation>Danh sách màn hình</translation>
    </message>
    <message>
      <source>Screen mapping</source>
      <translation>Ánh xạ màn hình</translation>
    </message>
    <message>
      <source>Sec</source>
      <translation>giây</translation>
    </message>
    <message>
      <source>Second</source>
      <translation>giây</translation>
    </message>
    <message>
      <source>Select Folder</source>
      <translation>Chọn thư mục</translation>
    </message>
    <message>
      <source>Select package file</source>
      <translation>Chọn tệp đóng gói</translation>
    </message>
    <message>
      <source>Send backward</source>
      <translation>Đưa xuống một lớp</translation>
    </message>
    <message>
      <source>Server status:</source>
      <translation>Trạng thái máy chủ:</translation>
    </message>
    <message>
      <source>Set Main File</source>
      <translation>Đặt làm tệp chính</translation>
    </message>
    <message>
      <source>Set main file</source>
      <translation>Đặt làm tệp chính</translation>
    </message>
    <message>
      <source>Setting</source>
      <translation>Cài đặt</translation>
    </message>
    <message>
      <source>Setting Error</source>
      <translation>Lỗi cài đặt</translation>
    </message>
    <message>
      <source>Shortcut key</source>
      <translation>Phím tắt</translation>
    </message>
    <message>
      <source>Show Display Marks</source>
      <translation>Hiện dấu màn hình</translation>
    </message>
    <message>
      <source>Show page</source>
      <translation>Hiện số trang</translation>
    </message>
    <message>
      <source>SingleLineDisplay</source>
      <translation>Hiển thị một dòng</translation>
    </message>
    <message>
      <source>Size</source>
      <translation>Kích thước</translation>
    </message>
    <message>
      <source>Sound Channel Map</source>
      <translation>Ánh xạ kênh âm thanh</translation>
    </message>
    <message>
      <source>Sound card</source>
      <translation>Card âm thanh</translation>
    </message>
    <message>
      <source>Sound channel</source>
      <translation>Kênh âm thanh</translation>
    </message>
    <message>
      <source>Space between head and tail:</source>
      <translation>Khoảng cách đầu-cuối:</translation>
    </message>
    <message>
      <source>Specify the size</source>
      <translation>Chỉ định kích thước</translation>
    </message>
    <message>
      <source>Speed</source>
      <translation>Tốc độ</translation>
    </message>
    <message>
      <source>Split screen</source>
      <translation>Chia màn hình</translation>
    </message>
    <message>
      <source>StartUp</source>
      <translation>Khởi động</translation>
    </message>
    <message>
      <source>Status Panel</source>
      <translation>Bảng trạng thái</translation>
    </message>
    <message>
      <source>Stop</source>
      <translation>Dừng</translation>
    </message>
    <message>
      <source>Stop Last Frame</source>
      <translation>Dừng ở khung hình cuối</translation>
    </message>
    <message>
      <source>Stop Playing</source>
      <translation>Dừng phát</translation>
    </message>
    <message>
      <source>Stop to the last frame</source>
      <translation>Dừng ở khung hình cuối</translation>
    </message>
    <message>
      <source>Storage path</source>
      <translation>Đường dẫn lưu</translation>
    </message>
    <message>
      <source>Subtitle</source>
      <translation>Phụ đề</translation>
    </message>
    <message>
      <source>Switch From Beginning</source>
      <translation>Phát từ đầu khi chuyển</translation>
    </message>
    <message>
      <source>Switch to th next program</source>
      <translation>Chuyển sang chương trình tiếp theo</translation>
    </message>
    <message>
      <source>Switch to the specified program</source>
      <translation>Chuyển sang chương trình chỉ định</translation>
    </message>
    <message>
      <source>System Setting</source>
      <translation>Cài đặt hệ thống</translation>
    </message>
    <message>
      <source>System setting</source>
      <translation>Cài đặt hệ thống</translation>
    </message>
    <message>
      <source>Tandem</source>
      <translation>Khoảng cách đầu-cuối</translation>
    </message>
    <message>
      <source>The deletion of the material failed due to existing references (click to locate the object).</source>
      <translation>Không xóa được tư liệu vì đang được sử dụng (nhấp để định vị đối tượng).</translation>
    </message>
    <message>
      <source>The display size must be between 1 and 96000.</source>
      <translation>Kích thước màn hình hiển thị phải từ 1 đến 96000.</translation>
    </message>
    <message>
      <source>The engineering files are being transmitted and cannot be unlocked.</source>
      <translation>Tệp dự án đang được truyền, không thể mở khóa.</translation>
    </message>
    <message>
      <source>The file name cannot contain any of the following characters.</source>
      <translation>Tên tệp không được chứa các ký tự sau:</translation>
    </message>
    <message>
      <source>The layout could not be read.</source>
      <translation>Không đọc được bố cục.</translation>
    </message>
    <message>
      <source>The layout could not be written.</source>
      <translation>Không ghi được bố cục.</translation>
    </message>
    <message>
      <source>The media is currently playing, and the resources do not support replacement.</source>
      <translation>Tư liệu đang phát, không thể thay thế tài nguyên.</translation>
    </message>
    <message>
      <source>The name has been used, please change a name!</source>
      <translation>Tên đã được dùng, vui lòng đổi tên khác!</translation>
    </message>
    <message>
      <source>The number of rows and columns must not exceed the display width and height.</source>
      <translation>Số hàng và số cột không được vượt quá chiều rộng và chiều cao của màn hình hiển thị.</translation>
    </message>
    <message>
      <source>The number of screens is greater than 1024, exceeding the limit.</source>
      <translation>Số màn hình lớn hơn 1024, vượt quá giới hạn.</translation>
    </message>
    <message>
      <source>The path does not exist, please reselect.</source>
      <translation>Đường dẫn không tồn tại, vui lòng chọn lại.</translation>
    </message>
    <message>
      <source>The project could not be exported.</source>
      <translation>Không xuất được dự án.</translation>
    </message>
    <message>
      <source>The project could not be saved automatically (is the disk full or read-only?). The project file keeps its last saved state.</source>
      <translation>Không thể tự động lưu dự án (ổ đĩa đầy hoặc chỉ đọc?). Tệp dự án giữ trạng thái đã lưu lần cuối.</translation>
    </message>
    <message>
      <source>The project could not be saved.</source>
      <translation>Không lưu được dự án.</translation>
    </message>
    <message>
      <source>The project file could not be deleted.</source>
      <translation>Không xóa được tệp dự án.</translation>
    </message>
    <message>
      <source>The project file will be automatically opened after startup</source>
      <translation>Tự động mở tệp dự án sau khi khởi động</translation>
    </message>
    <message>
      <source>The project is being exported.</source>
      <translation>Đang xuất dự án.</translation>
    </message>
    <message>
      <source>The project is being saved.</source>
      <translation>Đang lưu dự án.</translation>
    </message>
    <message>
      <source>The project is loading</source>
      <translation>Đang nạp dự án</translation>
    </message>
    <message>
      <source>The settings will take effect after a restart!</source>
      <translation>Cài đặt sẽ có hiệu lực sau khi khởi động lại!</translation>
    </message>
    <message>
      <source>The streaming media source address cannot be empty.</source>
      <translation>Địa chỉ nguồn luồng phát không được để trống.</translation>
    </message>
    <message>
      <source>The theme will be Changed</source>
      <translation>Đang đổi giao diện</translation>
    </message>
    <message>
      <source>The width has exceeded the supported range of the graphics card </source>
      <translation>Chiều rộng đã vượt quá phạm vi card đồ họa hỗ trợ </translation>
    </message>
    <message>
      <source>The zone cannot show this material.</source>
      <translation>Vùng này không hiển thị được tư liệu này.</translation>
    </message>
    <message>
      <source>The zone could not be added: the program already holds as many zones of this kind as it may (at most 99 different videos).</source>
      <translation>Không thêm được vùng: chương trình đã có số vùng loại này tối đa cho phép (tối đa 99 video khác nhau).</translation>
    </message>
    <message>
      <source>This is currently playing and editing is prohibited.</source>
      <translation>Đang phát, không được phép chỉnh sửa.</translation>
    </message>
    <message>
      <source>This type can't support this mode</source>
      <translation>Loại này không hỗ trợ chế độ này</translation>
    </message>
    <message>
      <source>Thumbnail</source>
      <translation>Hình thu nhỏ</translation>
    </message>
    <message>
      <source>Time</source>
      <translation>Giờ</translation>
    </message>
    <message>
      <source>Time clipping</source>
      <translation>Cắt thời gian</translation>
    </message>
    <message>
      <source>Times</source>
      <translation>Số lần</translation>
    </message>
    <message>
      <source>Tips</source>
      <translation>Thông báo</translation>
    </message>
    <message>
      <source>Too many screens will affect performance,</source>
      <translation>Quá nhiều màn hình sẽ ảnh hưởng đến hiệu năng, </translation>
    </message>
    <message>
      <source>Too many wrong passwords. Try again in a moment.</source>
      <translation>Nhập sai mật khẩu quá nhiều lần. Vui lòng thử lại sau.</translation>
    </message>
    <message>
      <source>Tool</source>
      <translation>Công cụ</translation>
    </message>
    <message>
      <source>Top</source>
      <translation>Lên trên cùng</translation>
    </message>
    <message>
      <source>Top alignment</source>
      <translation>Căn trên</translation>
    </message>
    <message>
      <source>Total</source>
      <translation>Tổng cộng</translation>
    </message>
    <message>
      <source>Transcoding tool</source>
      <translation>Công cụ chuyển mã</translation>
    </message>
    <message>
      <source>Transparency</source>
      <translation>Độ trong suốt</translation>
    </message>
    <message>
      <source>Type</source>
      <translation>Loại</translation>
    </message>
    <message>
      <source>Underline</source>
      <translation>Gạch chân</translation>
    </message>
    <message>
      <source>UnifiedSettings</source>
      <translation>Thiết lập chung</translation>
    </message>
    <message>
      <source>Unlock</source>
      <translation>Mở khóa</translation>
    </message>
    <message>
      <source>Unused</source>
      <translation>Chưa dùng</translation>
    </message>
    <message>
      <source>Up</source>
      <translation>Trang trước</translation>
    </message>
    <message>
      <source>Up:</source>
      <translation>Trên:</translation>
    </message>
    <message>
      <source>Update Program</source>
      <translation>Cập nhật chương trình</translation>
    </message>
    <message>
      <source>Update pre-program</source>
      <translation>Cập nhật chương trình</translation>
    </message>
    <message>
      <source>Usage record</source>
      <translation>Nơi sử dụng</translation>
    </message>
    <message>
      <source>Used</source>
      <translation>Đã dùng</translation>
    </message>
    <message>
      <source>Used material file</source>
      <translation>Tệp tư liệu đã dùng</translation>
    </message>
    <message>
      <source>User</source>
      <translation>Người dùng</translation>
    </message>
    <message>
      <source>User settings</source>
      <translation>Cài đặt người dùng</translation>
    </message>
    <message>
      <source>Version</source>
      <translation>Phiên bản</translation>
    </message>
    <message>
      <source>Version:</source>
      <translation>Phiên bản:</translation>
    </message>
    <message>
      <source>Video</source>
      <translation>Video</translation>
    </message>
    <message>
      <source>Video Capture</source>
      <translation>Thu hình</translation>
    </message>
    <message>
      <source>Vietnamese</source>
      <translation>Tiếng Việt</translation>
    </message>
    <message>
      <source>View file location</source>
      <translation>Xem vị trí tệp</translation>
    </message>
    <message>
      <source>Volume</source>
      <translation>Âm lượng</translation>
    </message>
    <message>
      <source>W</source>
      <translation>R</translation>
    </message>
    <message>
      <source>WPS</source>
      <translation>WPS</translation>
    </message>
    <message>
      <source>Warning</source>
      <translation>Cảnh báo</translation>
    </message>
    <message>
      <source>Warning </source>
      <translation>Cảnh báo </translation>
    </message>
    <message>
      <source>Way</source>
      <translation>Cách thức</translation>
    </message>
    <message>
      <source>Weather</source>
      <translation>Thời tiết</translation>
    </message>
    <message>
      <source>Web URL</source>
      <translation>Địa chỉ URL</translation>
    </message>
    <message>
      <source>Webpage</source>
      <translation>Trang web</translation>
    </message>
    <message>
      <source>Website</source>
      <translation>Website</translation>
    </message>
    <message>
      <source>Week</source>
      <translation>Thứ</translation>
    </message>
    <message>
      <source>Width, height and quantity must be at least 1.</source>
      <translation>Chiều rộng, chiều cao và số lượng phải ít nhất là 1.</translation>
    </message>
    <message>
      <source>Word size</source>
      <translation>Cỡ chữ</translation>
    </message>
    <message>
      <source>Wrap</source>
      <translation>Tự xuống dòng</translation>
    </message>
    <message>
      <source>Wrong PIN. Please try again.</source>
      <translation>Mã PIN sai. Vui lòng thử lại.</translation>
    </message>
    <message>
      <source>Year</source>
      <translation>năm</translation>
    </message>
    <message>
      <source>Yes</source>
      <translation>Có</translation>
    </message>
    <message>
      <source>Zoom Reset</source>
      <translation>Đặt lại thu phóng</translation>
    </message>
    <message>
      <source>Zoom reset</source>
      <translation>Đặt lại thu phóng</translation>
    </message>
    <message>
      <source>ZoomLevel</source>
      <translation>Mức thu phóng</translation>
    </message>
    <message>
      <source>adapter</source>
      <translation>Bộ điều hợp</translation>
    </message>
    <message>
      <source>auto hide</source>
      <translation>tự ẩn</translation>
    </message>
    <message>
      <source>backward</source>
      <translation>Chậm hơn</translation>
    </message>
    <message>
      <source>day</source>
      <translation>ngày</translation>
    </message>
    <message>
      <source>dock</source>
      <translation>neo</translation>
    </message>
    <message>
      <source>dot/Frame</source>
      <translation>pixel/khung</translation>
    </message>
    <message>
      <source>down</source>
      <translation>Xuống dưới</translation>
    </message>
    <message>
      <source>enlarge (Ctrl + +)</source>
      <translation>Phóng to (Ctrl + +)</translation>
    </message>
    <message>
      <source>enter your PIN</source>
      <translation>Nhập mã PIN</translation>
    </message>
    <message>
      <source>float</source>
      <translation>nổi</translation>
    </message>
    <message>
      <source>folder</source>
      <translation>Thư mục</translation>
    </message>
    <message>
      <source>forward</source>
      <translation>Nhanh hơn</translation>
    </message>
    <message>
      <source>graphics card</source>
      <translation>Card đồ họa</translation>
    </message>
    <message>
      <source>hide</source>
      <translation>ẩn</translation>
    </message>
    <message>
      <source>horizontal</source>
      <translation>Ngang</translation>
    </message>
    <message>
      <source>left</source>
      <translation>Sang trái</translation>
    </message>
    <message>
      <source>lock screen</source>
      <translation>Khóa màn hình</translation>
    </message>
    <message>
      <source>mappingname</source>
      <translation>Tên ánh xạ</translation>
    </message>
    <message>
      <source>moveCanvas</source>
      <translation>Di chuyển khung vẽ</translation>
    </message>
    <message>
      <source>off-line</source>
      <translation>ngoại tuyến</translation>
    </message>
    <message>
      <source>off-line (cannot write its certificate)</source>
      <translation>ngoại tuyến (không thể ghi chứng chỉ)</translation>
    </message>
    <message>
      <source>off-line (port %1 in use)</source>
      <translation>ngoại tuyến (cổng %1 đang được dùng)</translation>
    </message>
    <message>
      <source>on line</source>
      <translation>trực tuyến</translation>
    </message>
    <message>
      <source>on-line</source>
      <translation>trực tuyến</translation>
    </message>
    <message>
      <source>operation</source>
      <translation>Thao tác</translation>
    </message>
    <message>
      <source>output setting</source>
      <translation>Cài đặt đầu ra</translation>
    </message>
    <message>
      <source>page</source>
      <translation>Lật trang</translation>
    </message>
    <message>
      <source>pause</source>
      <translation>Tạm dừng</translation>
    </message>
    <message>
      <source>pixels</source>
      <translation>pixel</translation>
    </message>
    <message>
      <source>play</source>
      <translation>Phát</translation>
    </message>
    <message>
      <source>play mode</source>
      <translation>Chế độ phát</translation>
    </message>
    <message>
      <source>push</source>
      <translation>Đẩy sang khung vẽ thời gian thực</translation>
    </message>
    <message>
      <source>returnCanvasOrigin</source>
      <translation>Về gốc khung vẽ</translation>
    </message>
    <message>
      <source>right</source>
      <translation>Sang phải</translation>
    </message>
    <message>
      <source>selfAdaption</source>
      <translation>Vừa khung nhìn</translation>
    </message>
    <message>
      <source>show</source>
      <translation>hiện</translation>
    </message>
    <message>
      <source>shrink (Ctrl + -)</source>
      <translation>Thu nhỏ (Ctrl + -)</translation>
    </message>
    <message>
      <source>shrink (Ctrl - -)</source>
      <translation>Thu nhỏ (Ctrl - -)</translation>
    </message>
    <message>
      <source>so it is recommended to close the output preview window and turn off canvas rendering.</source>
      <translation>vì vậy nên đóng cửa sổ xem trước đầu ra và tắt kết xuất khung vẽ.</translation>
    </message>
    <message>
      <source>sound card</source>
      <translation>Card âm thanh</translation>
    </message>
    <message>
      <source>sound channel</source>
      <translation>Kênh âm thanh</translation>
    </message>
    <message>
      <source>static</source>
      <translation>Đứng yên</translation>
    </message>
    <message>
      <source>stop</source>
      <translation>Dừng</translation>
    </message>
    <message>
      <source>success!</source>
      <translation>Thành công!</translation>
    </message>
    <message>
      <source>terms</source>
      <translation>mục</translation>
    </message>
    <message>
      <source>tips</source>
      <translation>thông báo</translation>
    </message>
    <message>
      <source>up</source>
      <translation>Lên trên</translation>
    </message>
    <message>
      <source>vertical</source>
      <translation>Dọc</translation>
    </message>
    <message>
      <source>video setting</source>
      <translation>Cài đặt video</translation>
    </message>
    <message>
      <source>volume</source>
      <translation>Âm lượng</translation>
    </message>
    <message>
      <source>启动失败！请检查文件权限。</source>
      <translation>Khởi động thất bại! Vui lòng kiểm tra quyền truy cập tệp.</translation>
    </message>
    <message>
      <source>找不到 %1

路径: %2</source>
      <translation>Không tìm thấy %1

Đường dẫn: %2</translation>
    </message>
    <message>
      <source>映射%1</source>
      <translation>ánh xạ%1</translation>
    </message>
    <message>
      <source>映射名称</source>
      <translation>Tên ánh xạ</translation>
    </message>
    <message>
      <source>错误</source>
      <translation>Lỗi</translation>
    </message>
  </context>
  <context>
    <name>MainWindow</name>
    <message>
      <source>DockPanelHoverShow</source>
      <translation>Hiện khi rê chuột</translation>
    </message>
    <message>
      <source>Standard</source>
      <translation>Chuẩn</translation>
    </message>
  </context>
  <context>
    <name>ZvCustomTitleBar</name>
    <message>
      <source>Untitled</source>
      <translation>Chưa đặt tên</translation>
    </message>
  </context>
</TS>
