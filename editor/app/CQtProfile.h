/*
 * Keeps the editor's profile values in QSettings and prefixes every key with "YOXEngine/", so
 * "LastDir" is stored as "YOXEngine/LastDir". Strings and ints fall back to the given default when
 * their key is absent.
 */
#pragma once
// The editor's profile in QSettings (organisation and application "YOXEngine", group
// "YOXEngine").

#include <QSettings>

#include "core/IEditorProfile.h"

class CQtProfile final : public IEditorProfile {
public:
    CQtProfile() : m_settings("YOXEngine", "YOXEngine") {}

    std::string GetString(const std::string& key, const std::string& def = {}) override {
        return m_settings.value(Key(key), QString::fromStdString(def)).toString().toStdString();
    }
    void SetString(const std::string& key, const std::string& value) override {
        m_settings.setValue(Key(key), QString::fromStdString(value));
    }
    int GetInt(const std::string& key, int def = 0) override {
        // A stored value that is not a number reads as 0 through toInt, not as def.
        return m_settings.value(Key(key), def).toInt();
    }
    void SetInt(const std::string& key, int value) override {
        m_settings.setValue(Key(key), value);
    }
    std::vector<std::string> GetRecentFiles() override {
        std::vector<std::string> out;
        // The recent files are stored as one string-list value; when nothing is stored the result
        // is empty.
        for (const QString& s : m_settings.value(Key("RecentFiles")).toStringList())
            out.push_back(s.toStdString());
        return out;
    }
    void SetRecentFiles(const std::vector<std::string>& files) override {
        QStringList list;
        for (const std::string& f : files)
            list << QString::fromStdString(f);
        m_settings.setValue(Key("RecentFiles"), list);
    }
    // Gives direct access to the underlying settings, without the key prefix.
    QSettings& Settings() { return m_settings; }

private:
    static QString Key(const std::string& key) {
        return QStringLiteral("YOXEngine/") + QString::fromStdString(key);
    }
    QSettings m_settings;
};
