#pragma once
// CClassPalettePane: the class palette ("UIElement"). Each class of the palette is an
// item with the engine's thumbnail of its template (32 x 32) and its name. Items are
// dragged onto the canvas, where a copy of the class becomes a child of the current
// window at the drop point (mapped to engine coordinates at the canvas's zoom and
// scroll). The popup menu edits, deletes, loads and saves classes; "as class" on the
// canvas adds the anchor window and offers to save the classes.

#include <QListWidget>
#include <QWidget>
#include <memory>

#include "core/CEditClassPalette.h"

class CEditorCore;
class QMenu;

class CClassList final : public QListWidget {
    Q_OBJECT
public:
    static constexpr const char* kMimeType = "application/x-orvotool-class";
    explicit CClassList(QWidget* parent);

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    QStringList mimeTypes() const override { return {QString::fromLatin1(kMimeType)}; }
};

class CClassPalettePane final : public QWidget {
    Q_OBJECT
public:
    CClassPalettePane(CEditorCore& core, QWidget* canvas, QWidget* parent);
    ~CClassPalettePane() override;

    CEditClassPalette& GetPalette() { return *m_pPalette; }
    CClassList* GetList() const { return m_pList; }
    // The class a drag carries ("" when none).
    static QString ClassOf(const QMimeData* data);

    // Loads a class file into the palette (false: the palette stays as it was).
    bool LoadFile(const QString& path);
    bool SaveFile(const QString& path);
    // The items again from the palette's classes (keeps the scroll position).
    void Refill();

    // Popup commands on the item at row (-1: not on an item).
    QMenu* BuildMenu(int row, QWidget* parent);
    void RunMenuCommand(int id, int row);

    // The answer to "Do you want save window class to disk?" and the file for the save
    // dialog, for tests (empty: ask).
    void SetAutoAnswer(int answer, const QString& file) {
        m_nAutoAnswer = answer;
        m_strAutoFile = file;
    }

signals:
    // A class was dropped on the canvas and a window created (tree and panes follow).
    void Instantiated(CYOXWindow* window);
    // "Edit": the template is shown in the property pane.
    void EditTemplate(CYOXWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddItem(const std::string& name);
    void CommandLoad();
    void CommandSave();
    static void ConfirmSave(CEditClassPalette& palette, void* self);

    CEditorCore& m_core;
    QWidget* m_pCanvas;
    std::unique_ptr<CEditClassPalette> m_pPalette;
    CClassList* m_pList = nullptr;
    int m_nAutoAnswer = 0;  // 0: ask, 1: yes, 2: no
    QString m_strAutoFile;
};
