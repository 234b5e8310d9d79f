/*
 * Declares the preference store the editor reads and writes through, along with a map-backed
 * implementation. AddRecentFile is built only on GetRecentFiles and SetRecentFiles, so every
 * implementation keeps the same ordering rule.
 */
#pragma once
// IEditorProfile: the editor's stored preferences (section "YOXEngine": "CurrentFile",
// "Width", "Height", "IsLandscape", and the recent files). The desktop program keeps them
// with QSettings; tests use CMemoryProfile.

#include <map>
#include <string>
#include <vector>

class IEditorProfile {
public:
    static constexpr int kRecentFiles = 4;
    virtual ~IEditorProfile() = default;
    virtual std::string GetString(const std::string& key, const std::string& def = {}) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual int GetInt(const std::string& key, int def = 0) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual std::vector<std::string> GetRecentFiles() = 0;
    virtual void SetRecentFiles(const std::vector<std::string>& files) = 0;

    // Puts path first in the recent files (at most kRecentFiles).
    void AddRecentFile(const std::string& path) {
        std::vector<std::string> files = GetRecentFiles();
        // Every earlier copy of path is removed first, so a file added again moves to the front
        // instead of appearing twice. For example, [a,b,c,d] plus c gives [c,a,b,d], and then plus
        // e gives [e,c,a,b].
        std::erase(files, path);
        files.insert(files.begin(), path);
        if (files.size() > kRecentFiles) files.resize(kRecentFiles);
        SetRecentFiles(files);
    }
};

class CMemoryProfile final : public IEditorProfile {
public:
    std::string GetString(const std::string& key, const std::string& def = {}) override {
        auto it = m_strings.find(key);
        // A missing key returns def without storing it.
        return it == m_strings.end() ? def : it->second;
    }
    void SetString(const std::string& key, const std::string& value) override {
        m_strings[key] = value;
    }
    int GetInt(const std::string& key, int def = 0) override {
        auto it = m_ints.find(key);
        return it == m_ints.end() ? def : it->second;
    }
    void SetInt(const std::string& key, int value) override { m_ints[key] = value; }
    std::vector<std::string> GetRecentFiles() override { return m_recent; }
    void SetRecentFiles(const std::vector<std::string>& files) override { m_recent = files; }

private:
    // Strings and ints live in separate maps, so a key set with SetInt is not seen by GetString.
    std::map<std::string, std::string> m_strings;
    std::map<std::string, int> m_ints;
    std::vector<std::string> m_recent;
};
