#pragma once
// The image tools' dialogs, message boxes and popup menus on Qt: native file dialogs,
// "Image Filter", "Slice Image", the modeless rectangle dialog and a native popup menu
// whose choice goes back to the current state as "OnMenu".

#include <QObject>
#include <functional>
#include <memory>

#include "core/IImageToolHost.h"

class CEditorCore;
class CImageDlg;
class QWidget;

class CQtImageTools final : public QObject, public IImageToolHost {
    Q_OBJECT
public:
    CQtImageTools(CEditorCore& core, QWidget* view, QWidget* parent);
    ~CQtImageTools() override;

    // Automatic answers (tests). A file answer gets the dialog and whether it saves, and
    // fills the chosen paths (false: cancelled). The confirm answer: -1 asks.
    using FileAnswer =
        std::function<bool(const ImageToolFileDialog&, bool save, std::vector<std::string>& paths)>;
    void SetFileAnswer(FileAnswer answer) { m_fileAnswer = std::move(answer); }
    void SetConfirmAnswer(int answer) { m_nConfirm = answer; }
    CImageDlg* GetImageDlg() const { return m_pImageDlg; }

    void ShowPopupMenu(int x, int y, const std::vector<EditMenuItem>& items) override;
    bool Confirm(const std::string& text) override;
    bool AskOpenFile(const ImageToolFileDialog& d, std::string& path) override;
    bool AskOpenFiles(const ImageToolFileDialog& d, std::vector<std::string>& paths) override;
    bool AskSaveFile(const ImageToolFileDialog& d, std::string& path) override;
    ImageFilter AskImageFilter() override;
    bool AskSlice(SliceParams& params) override;
    void CreateImageDlg() override;
    void ShowImageDlg(CYOXImageSet* set, const ImageRectDialog& values) override;
    void HideImageDlg() override;

signals:
    // A popup command ran (the frame refreshes its title, actions and canvas).
    void CommandDone();

private:
    bool AskFiles(const ImageToolFileDialog& d, bool save, bool several,
                  std::vector<std::string>& paths);

    CEditorCore& m_core;
    QWidget* m_pView;
    QWidget* m_pParent;
    CImageDlg* m_pImageDlg = nullptr;
    FileAnswer m_fileAnswer;
    int m_nConfirm = -1;
};
