#!/usr/bin/env python3
"""Writes orvotool_zh_CN.ts: the Chinese texts of the command table (context
"EditCommand", from editor/core/EditCommands.cpp) and of the editor's own windows.
Run from the repository root after changing a text."""
import re
from pathlib import Path
from xml.sax.saxutils import escape

ROOT = Path(__file__).resolve().parents[3]
TABLE = (ROOT / "editor/core/EditCommands.cpp").read_text(encoding="utf-8")

# Texts of the windows (context, source, Chinese).
OWN = [
    ("CMainFrame", "&File", "文件(&F)"),
    ("CMainFrame", "&Edit", "编辑(&E)"),
    ("CMainFrame", "&View", "视图(&V)"),
    ("CMainFrame", "&Window", "窗口(&W)"),
    ("CMainFrame", "&Tools", "工具(&T)"),
    ("CMainFrame", "&Help", "帮助(&H)"),
    ("CMainFrame", "Recent Files", "最近文件"),
    ("CMainFrame", "Language", "语言"),
    ("CMainFrame", "System", "系统"),
    ("CMainFrame", "The language changes when OrvoTool starts next.", "语言将在下次启动OrvoTool时更改。"),
    ("CMainFrame", "Toolbar", "工具栏"),
    ("CMainFrame", "Ready", "就绪"),
    ("CMainFrame", "&Undo %1", "撤消 %1(&U)"),
    ("CMainFrame", "&Redo %1", "重做 %1(&R)"),
    ("CMainFrame", "About OrvoTool", "关于OrvoTool"),
    ("CMainFrame", "OrvoTool: the editor for YOXEngine user interfaces.", "OrvoTool：YOXEngine用户界面编辑器。"),
    ("CMainFrame", "Open", "打开"),
    ("CMainFrame", "%1 is not a UI design that can be opened.", "无法打开UI文档 %1。"),
    ("CMainFrame", "Open UI Design", "打开UI文档"),
    ("CMainFrame", "UI designs (*.ui)", "UI文档 (*.ui)"),
    ("CMainFrame", "Save", "保存"),
    ("CMainFrame", "Saved %1", "已保存 %1"),
    ("CMainFrame", "Save UI Design", "保存UI文档"),
    ("CMainFrame", "Export Structure Tree", "导出结构树"),
    ("CMainFrame", "Text (*.Txt)", "文本 (*.Txt)"),
    ("CMainFrame", "OrvoTool", "OrvoTool"),
    ("CMainFrame", "The design has been changed. Save the changes?", "文档已修改，是否保存？"),
    ("CDlgScreenSize", "Simulated Resolution", "模拟分辨率"),
    ("CDlgScreenSize", "Screen", "屏幕"),
    ("CDlgScreenSize", "Design size", "UI自定义"),
    ("CDlgScreenSize", "Landscape", "Landscape"),
    ("CDlgScreenSize", "WinFrame", "WinFrame"),
    ("QObject", "Recovery", "恢复"),
    ("QObject", "OrvoTool ended unexpectedly. Open the recovered copy %1?", "OrvoTool意外退出。是否打开恢复的副本 %1？"),
    ("QObject", "Open", "打开"),
    ("QObject", "%1 is not a UI design that can be opened.", "无法打开UI文档 %1。"),
]

entry = re.compile(r'\{k\w+,\s*"((?:[^"\\]|\\.)*)",\s*"((?:[^"\\]|\\.)*)",\s*"((?:[^"\\]|\\.)*)",\s*"((?:[^"\\]|\\.)*)"', re.S)
pairs = []
for text, zh, tip, zh_tip in entry.findall(TABLE):
    pairs.append(("EditCommand", text, zh))
    pairs.append(("EditCommand", tip, zh_tip))
pairs += OWN

contexts = {}
for ctx, src, zh in pairs:
    contexts.setdefault(ctx, {})
    contexts[ctx].setdefault(src, zh)

out = ['<?xml version="1.0" encoding="utf-8"?>', '<!DOCTYPE TS>', '<TS version="2.1" language="zh_CN">']
for ctx, texts in contexts.items():
    out.append("<context>")
    out.append(f"    <name>{ctx}</name>")
    for src, zh in texts.items():
        out.append("    <message>")
        out.append(f"        <source>{escape(src)}</source>")
        out.append(f"        <translation>{escape(zh)}</translation>")
        out.append("    </message>")
    out.append("</context>")
out.append("</TS>")
(Path(__file__).parent / "orvotool_zh_CN.ts").write_text("\n".join(out) + "\n", encoding="utf-8")
