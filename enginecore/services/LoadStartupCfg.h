#pragma once
// LoadStartupCfg: engine start-up reads the start-up file into its table and copies
// the keys of section "Game" into the global store:
//
//   iconv -> locale ("GB2312")        homedir -> homedir (only when present)
//   Debug -> IsDebuging (true)        landscape -> landscape (value 1)
//   notcaption -> notcaption          DPI, WinDPI -> nDPI, nWinDPI (163)
//   width, height -> nScreenWidth, nScreenHeight (only when width is present)
//   language -> language, DefaultLanguage ("zh")    AutoScale -> IsAutoScale
//
// Without a file every key takes its default.

class CYOXStartupCfg;
class IFileSystem;
class IYOXCoreCfg;

// path: the start-up file; null or shorter than 6 characters means "default.cfg".
// Returns true when the file was read.
bool LoadStartupCfg(const char* path, IFileSystem& fs, CYOXStartupCfg& table, IYOXCoreCfg& cfg);

// The copy step alone: section "Game" of table into cfg.
void ApplyStartupCfg(const CYOXStartupCfg& table, IYOXCoreCfg& cfg);
