<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="vi_VN">
  <context>
    <name>DemoDockWindow</name>
    <message>
      <source>&amp;Auto Save (new)</source>
      <translation>Tự động lưu (mới)</translation>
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
      <source>&amp;Appearance</source>
      <translation>&amp;Giao diện</translation>
    </message>
    <message>
      <source>&amp;Auto Save (new)</source>
      <translation>Tự động lưu (mới)</translation>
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
      <source>Add NDI network screen</source>
      <translation>Thêm màn hình mạng NDI</translation>
    </message>
    <message>
      <source>Add audio capture</source>
      <translation>Thêm thu âm thanh</translation>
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
      <source>Add office</source>
      <translation>Thêm tài liệu văn phòng</translation>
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
      <source>Another instance is already running.</source>
      <translation>Một phiên bản khác đang chạy.</translation>
    </message>
    <message>
      <source>Application Style</source>
      <translation>Kiểu ứng dụng</translation>
    </message>
    <message>
      <source>Attribute</source>
      <translation>Thuộc tính</translation>
    </message>
    <message>
      <source>CPU</source>
      <translation>CPU</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>Hủy</translation>
    </message>
    <message>
      <source>Chinese</source>
      <translation>Tiếng Trung</translation>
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
      <source>Confirm exit?</source>
      <translation>Xác nhận thoát?</translation>
    </message>
    <message>
      <source>Dark</source>
      <translation>Tối</translation>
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
      <source>English</source>
      <translation>Tiếng Anh</translation>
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
      <source>Get back</source>
      <translation>Trở lại</translation>
    </message>
    <message>
      <source>Korean</source>
      <translation>Tiếng Hàn</translation>
    </message>
    <message>
      <source>Light</source>
      <translation>Sáng</translation>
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
      <source>Memory</source>
      <translation>Bộ nhớ</translation>
    </message>
    <message>
      <source>Minimize</source>
      <translation>Thu nhỏ</translation>
    </message>
    <message>
      <source>NDI official sending tool</source>
      <translation>Công cụ phát NDI chính thức</translation>
    </message>
    <message>
      <source>New</source>
      <translation>Mới</translation>
    </message>
    <message>
      <source>New folder</source>
      <translation>Thư mục mới</translation>
    </message>
    <message>
      <source>No</source>
      <translation>Không</translation>
    </message>
    <message>
      <source>OK</source>
      <translation>OK</translation>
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
      <source>Open file</source>
      <translation>Mở tệp</translation>
    </message>
    <message>
      <source>Open output port</source>
      <translation>Mở cổng xuất</translation>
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
      <source>Pack up</source>
      <translation>Đóng gói</translation>
    </message>
    <message>
      <source>Playback progress</source>
      <translation>Tiến độ phát</translation>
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
      <source>Recent Projects</source>
      <translation>Dự án gần đây</translation>
    </message>
    <message>
      <source>Replication mode</source>
      <translation>Chế độ nhân bản</translation>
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
      <source>Save</source>
      <translation>Lưu</translation>
    </message>
    <message>
      <source>Save as</source>
      <translation>Lưu thành</translation>
    </message>
    <message>
      <source>Saving</source>
      <translation>Đang lưu</translation>
    </message>
    <message>
      <source>Server status:</source>
      <translation>Trạng thái máy chủ:</translation>
    </message>
    <message>
      <source>System setting</source>
      <translation>Cài đặt hệ thống</translation>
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
      <source>The project could not be loaded.</source>
      <translation>Không nạp được dự án.</translation>
    </message>
    <message>
      <source>The project could not be saved.</source>
      <translation>Không lưu được dự án.</translation>
    </message>
    <message>
      <source>The project is loading</source>
      <translation>Đang nạp dự án</translation>
    </message>
    <message>
      <source>The theme will be Changed</source>
      <translation>Đang đổi giao diện</translation>
    </message>
    <message>
      <source>Tips</source>
      <translation>Thông báo</translation>
    </message>
    <message>
      <source>Transcoding tool</source>
      <translation>Công cụ chuyển mã</translation>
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
      <source>Vietnamese</source>
      <translation>Tiếng Việt</translation>
    </message>
    <message>
      <source>Warning</source>
      <translation>Cảnh báo</translation>
    </message>
    <message>
      <source>Yes</source>
      <translation>Có</translation>
    </message>
    <message>
      <source>auto hide</source>
      <translation>tự ẩn</translation>
    </message>
    <message>
      <source>dock</source>
      <translation>neo</translation>
    </message>
    <message>
      <source>float</source>
      <translation>nổi</translation>
    </message>
    <message>
      <source>hide</source>
      <translation>ẩn</translation>
    </message>
    <message>
      <source>off-line</source>
      <translation>ngoại tuyến</translation>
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
      <source>show</source>
      <translation>hiện</translation>
    </message>
    <message>
      <source>success!</source>
      <translation>Thành công!</translation>
    </message>
    <message>
      <source>tips</source>
      <translation>thông báo</translation>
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
