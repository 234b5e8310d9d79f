<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>EditCommand</name>
    <message>
        <source>&amp;Open...</source>
        <translation>打开(&amp;O)...</translation>
    </message>
    <message>
        <source>Open a UI design</source>
        <translation>打开UI文档</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>另存为(&amp;A)...</translation>
    </message>
    <message>
        <source>Save under another name</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Export Structure Tree...</source>
        <translation>导出结构树</translation>
    </message>
    <message>
        <source>Export the window tree as text</source>
        <translation>导出结构树</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>退出(&amp;X)</translation>
    </message>
    <message>
        <source>Quit the editor</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>撤消(&amp;U)</translation>
    </message>
    <message>
        <source>Undo the last edit</source>
        <translation>撤消</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>重做(&amp;R)</translation>
    </message>
    <message>
        <source>Redo the edit undone last</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>剪切(&amp;T)</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>剪切</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>复制(&amp;C)</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>粘贴(&amp;P)</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Undo Position Change</source>
        <translation>撤销位置改变</translation>
    </message>
    <message>
        <source>Undo the last position change</source>
        <translation>撤销位置改变</translation>
    </message>
    <message>
        <source>Lock or Unlock Window</source>
        <translation>锁定窗口或解锁窗口</translation>
    </message>
    <message>
        <source>Lock or unlock the selected window</source>
        <translation>锁定窗口或解锁窗口</translation>
    </message>
    <message>
        <source>Hide or Show Window</source>
        <translation>隐藏窗口或显示窗口</translation>
    </message>
    <message>
        <source>Hide or show the selected window</source>
        <translation>隐藏窗口或显示窗口</translation>
    </message>
    <message>
        <source>Receive or Block Mouse Events</source>
        <translation>接收或屏蔽鼠标事件</translation>
    </message>
    <message>
        <source>Let the selected window receive or block mouse events</source>
        <translation>接收或屏蔽鼠标事件</translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation>工具栏(&amp;T)</translation>
    </message>
    <message>
        <source>Show or hide the toolbar</source>
        <translation>显示或隐藏工具栏</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>状态栏(&amp;S)</translation>
    </message>
    <message>
        <source>Show or hide the status bar</source>
        <translation>显示或隐藏状态栏</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>NULL</translation>
    </message>
    <message>
        <source>Zoom back to 100 %</source>
        <translation>NULL</translation>
    </message>
    <message>
        <source>Runtime Hit Test</source>
        <translation>Rule</translation>
    </message>
    <message>
        <source>Pick windows as the running design would</source>
        <translation>Rule</translation>
    </message>
    <message>
        <source>Reference Image</source>
        <translation>参考图</translation>
    </message>
    <message>
        <source>Show or hide the reference image</source>
        <translation>参考图</translation>
    </message>
    <message>
        <source>Software Rendering</source>
        <translation>软件渲染</translation>
    </message>
    <message>
        <source>Draw with the software context</source>
        <translation>软件渲染</translation>
    </message>
    <message>
        <source>D3D</source>
        <translation>D3D</translation>
    </message>
    <message>
        <source>OPENGL</source>
        <translation>OPENGL</translation>
    </message>
    <message>
        <source>OpenGLES</source>
        <translation>OpenGLES</translation>
    </message>
    <message>
        <source>Edit Mode</source>
        <translation>编辑状态</translation>
    </message>
    <message>
        <source>Edit windows</source>
        <translation>编辑状态</translation>
    </message>
    <message>
        <source>Test Mode</source>
        <translation>测试状态</translation>
    </message>
    <message>
        <source>Try the design</source>
        <translation>测试状态</translation>
    </message>
    <message>
        <source>Edit Fonts</source>
        <translation>编辑字体</translation>
    </message>
    <message>
        <source>Edit bitmap fonts</source>
        <translation>编辑字体</translation>
    </message>
    <message>
        <source>Merge Textures</source>
        <translation>合并纹理</translation>
    </message>
    <message>
        <source>Pack images into an image set</source>
        <translation>合并纹理</translation>
    </message>
    <message>
        <source>Split Textures</source>
        <translation>分割纹理</translation>
    </message>
    <message>
        <source>Slice an image</source>
        <translation>分割纹理</translation>
    </message>
    <message>
        <source>Pause Update</source>
        <translation>暂停Update</translation>
    </message>
    <message>
        <source>Stop sending OnUpdate to the windows</source>
        <translation>暂停Update</translation>
    </message>
    <message>
        <source>Sync to Phone</source>
        <translation>同步到手机</translation>
    </message>
    <message>
        <source>Forward property changes to a device</source>
        <translation>同步到手机</translation>
    </message>
    <message>
        <source>Run Test</source>
        <translation>运行测试</translation>
    </message>
    <message>
        <source>Run the design in the player</source>
        <translation>运行测试</translation>
    </message>
    <message>
        <source>Open Lua Editor</source>
        <translation>打开Lua编辑器</translation>
    </message>
    <message>
        <source>Open the Lua editor</source>
        <translation>打开Lua编辑器</translation>
    </message>
    <message>
        <source>Package Tool</source>
        <translation>打包工具</translation>
    </message>
    <message>
        <source>Show or hide the package tool</source>
        <translation>打包工具</translation>
    </message>
    <message>
        <source>Export Font...</source>
        <translation>导出字体</translation>
    </message>
    <message>
        <source>Generate a bitmap font</source>
        <translation>导出字体</translation>
    </message>
    <message>
        <source>Copy File List</source>
        <translation>拷贝文件列表</translation>
    </message>
    <message>
        <source>Copy the file list</source>
        <translation>拷贝文件列表</translation>
    </message>
    <message>
        <source>New Project...</source>
        <translation>新建工程</translation>
    </message>
    <message>
        <source>Start a new project</source>
        <translation>新建工程</translation>
    </message>
    <message>
        <source>&amp;About OrvoTool</source>
        <translation>关于OrvoTool(&amp;A)</translation>
    </message>
    <message>
        <source>About OrvoTool</source>
        <translation>关于</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>编辑(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>视图(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>窗口(&amp;W)</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>工具(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>最近文件</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Rulers</source>
        <translation>标尺</translation>
    </message>
    <message>
        <source>System</source>
        <translation>系统</translation>
    </message>
    <message>
        <source>The language changes when OrvoTool starts next.</source>
        <translation>语言将在下次启动OrvoTool时更改。</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>就绪</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>撤消 %1(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>重做 %1(&amp;R)</translation>
    </message>
    <message>
        <source>About OrvoTool</source>
        <translation>关于OrvoTool</translation>
    </message>
    <message>
        <source>OrvoTool: the editor for YOXEngine user interfaces.</source>
        <translation>OrvoTool：YOXEngine用户界面编辑器。</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>%1 is not a UI design that can be opened.</source>
        <translation>无法打开UI文档 %1。</translation>
    </message>
    <message>
        <source>Open UI Design</source>
        <translation>打开UI文档</translation>
    </message>
    <message>
        <source>UI designs (*.ui)</source>
        <translation>UI文档 (*.ui)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>已保存 %1</translation>
    </message>
    <message>
        <source>Save UI Design</source>
        <translation>保存UI文档</translation>
    </message>
    <message>
        <source>Export Structure Tree</source>
        <translation>导出结构树</translation>
    </message>
    <message>
        <source>Text (*.Txt)</source>
        <translation>文本 (*.Txt)</translation>
    </message>
    <message>
        <source>OrvoTool</source>
        <translation>OrvoTool</translation>
    </message>
    <message>
        <source>The design has been changed. Save the changes?</source>
        <translation>文档已修改，是否保存？</translation>
    </message>
</context>
<context>
    <name>CDlgScreenSize</name>
    <message>
        <source>Simulated Resolution</source>
        <translation>模拟分辨率</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>屏幕</translation>
    </message>
    <message>
        <source>Design size</source>
        <translation>UI自定义</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Landscape</translation>
    </message>
    <message>
        <source>WinFrame</source>
        <translation>WinFrame</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Recovery</source>
        <translation>恢复</translation>
    </message>
    <message>
        <source>OrvoTool ended unexpectedly. Open the recovered copy %1?</source>
        <translation>OrvoTool意外退出。是否打开恢复的副本 %1？</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>%1 is not a UI design that can be opened.</source>
        <translation>无法打开UI文档 %1。</translation>
    </message>
</context>
</TS>
