#pragma once
// CYOXWindowDic: a window dictionary (".cls"): named window templates, each known by its
// class name, cloned on request. The templates are windows without parent owned by the
// dictionary (held by handle, so a template deleted elsewhere is simply gone).

#include <cstdint>
#include <string>
#include <vector>

#include "common/CYOXNameTree.h"

class CIArchive;
class CYOXContext;
class CYOXWindow;

class CYOXWindowDic {
public:
    explicit CYOXWindowDic(CYOXContext& context);
    ~CYOXWindowDic();
    CYOXWindowDic(const CYOXWindowDic&) = delete;
    CYOXWindowDic& operator=(const CYOXWindowDic&) = delete;

    // Replaces the templates by those of file (a window list) and sends "OnLoad" to each.
    // A file that cannot be opened or read whole leaves the dictionary as it was.
    bool Load(const char* file);
    // The same from a window list held in ar; name becomes the dictionary's name.
    bool LoadFrom(CIArchive& ar, const char* name);
    // Writes the templates as a window list (the previous file is kept as "<file>_bk").
    bool Save(const char* file);
    // A copy of the template of that class (marked dirty first), or null.
    CYOXWindow* CloneClass(const char* className);
    const std::string& GetName() const { return m_strFileName; }
    void Zoom(float f);
    // "OnLanguage" to every template.
    void SendLanguage();

    CYOXWindow* Find(const char* className) const;
    // Takes window as a template under its class name; when one exists already, window is
    // not taken and the existing one is returned.
    CYOXWindow* Add(CYOXWindow* window);
    // Removes the template of that class and deletes its window.
    bool Remove(const char* className);
    void Clear();
    std::vector<CYOXWindow*> GetTemplates() const;

private:
    CYOXContext& m_context;
    std::vector<uint32_t> m_templates;  // handles, in file order
    CYOXNameTree<uint32_t> m_byClass;   // class name -> handle (the later one wins)
    std::string m_strFileName;
};
