#pragma once
// CEditClassPalette: the class palette without its widget. It holds a window dictionary
// (class name -> template window), loads and saves it as a class file, takes windows as
// new classes ("as class"), draws thumbnails of the templates with the engine's software
// drawing context, and instantiates a class where it is dropped on the canvas. Adding
// instances goes through the undo stack.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CEditorCore;
class CYOXWindow;
class CYOXWindowDic;

// A thumbnail: RGBA pixels (red in the lowest byte), rows top-down.
struct EditThumbnail {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

class CEditClassPalette {
public:
    explicit CEditClassPalette(CEditorCore& core);
    ~CEditClassPalette();
    CEditClassPalette(const CEditClassPalette&) = delete;
    CEditClassPalette& operator=(const CEditClassPalette&) = delete;

    // Replaces the classes by those of a class file; a file that cannot be read leaves
    // the palette as it was.
    bool Load(const std::string& file);
    // Writes the classes (the old file is kept as "<file>_bk").
    bool Save(const std::string& file);
    const std::string& GetFile() const { return m_strFile; }

    // The class names in palette order.
    std::vector<std::string> GetNames() const;
    CYOXWindow* Find(const std::string& name) const;
    // Adds a class from a window under its class name; false (palette unchanged) when the
    // window has no class name or a class of that name exists.
    bool Add(CYOXWindow* window);
    // "as class": replaces any class of the window's class name by a copy of the window.
    bool AddReplacing(CYOXWindow* window);
    bool Remove(const std::string& name);

    // The template drawn by the engine at (0, 0), at most 1024 x 1024 pixels; its layout
    // is put back afterwards.
    EditThumbnail Thumbnail(const std::string& name) const;

    // A drop of class name at view point (x, y) on the canvas: the point is mapped to
    // engine coordinates with the edit state's scale and offset; inside the current
    // window's rectangle a copy of the class is placed there as the window's last child
    // (one undo step). Returns the new window or null.
    CYOXWindow* Instantiate(const std::string& name, int viewX, int viewY);

    // Hands "as class" of the edit state to this palette. confirm (may be null) is asked
    // whether the classes should be saved afterwards; it saves them itself when it agrees.
    using ConfirmFn = void (*)(CEditClassPalette& palette, void* user);
    void InstallAsClass(ConfirmFn confirm, void* user);

private:
    CYOXWindowDic& Dic() const;

    CEditorCore& m_core;
    mutable std::unique_ptr<CYOXWindowDic> m_pDic;
    std::string m_strFile;
    ConfirmFn m_confirm = nullptr;
    void* m_pConfirmUser = nullptr;
};
