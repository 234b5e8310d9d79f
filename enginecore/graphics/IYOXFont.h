#pragma once
// IYOXFont: what every font answers about itself (the line box height and its names).

class IYOXFont {
public:
    IYOXFont() = default;
    IYOXFont(const IYOXFont&) = delete;
    IYOXFont& operator=(const IYOXFont&) = delete;

    // Height of one line box in pixels (line height or size, times the text scale).
    virtual int GetHeight() = 0;
    // Face name in the engine code page.
    virtual const char* GetFaceName() = 0;
    // Face name as UTF-8 (made on first request).
    virtual const char* GetFaceNameUtf8() = 0;
    // TrueType file name relative to the resource root; empty for a system face.
    virtual const char* GetFontFile() = 0;
    virtual ~IYOXFont() = default;
};
