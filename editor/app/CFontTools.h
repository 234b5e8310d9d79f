#pragma once
// CFontTools: the font tools of the main window: the font generator dialog (command
// "Export Font...") and the font editing state (command "Edit Fonts") with its item
// dialogs, popup menu and file dialogs. One per main window, created on first use.

#include <QObject>
#include <QPointer>
#include <memory>

#include "core/CEditFontState.h"

class CDlgFontGenerater;
class CImageDlg;
class CMainFrame;

class CFontTools final : public QObject, public IFontStateUi {
    Q_OBJECT
public:
    // The main window's font tools (made on the first call).
    static CFontTools* Of(CMainFrame* frame);

    // Opens the generator dialog (modeless, one at a time) and returns it.
    CDlgFontGenerater* OpenGenerator();
    // Makes the font editing state the current one.
    void EnterState();
    CEditFontState& GetState() { return *m_pState; }
    CImageDlg* GetItemDialog() const { return m_pItemDlg; }

    // IFontStateUi
    bool EditItem(std::string& name, YOXRect& rect) override;
    void ShowItem(const std::string& name, const YOXRect& rect) override;
    void HideItem() override;
    void UpdateItem(const std::string& name, const YOXRect& rect) override;
    void ShowMenu(int x, int y, const std::vector<std::string>& texts) override;
    std::string OpenFileName(const char* filter) override;
    std::string SaveFileName(const char* filter) override;

private:
    explicit CFontTools(CMainFrame* frame);

    CMainFrame* m_pFrame;
    std::unique_ptr<CEditFontState> m_pState;
    QPointer<CDlgFontGenerater> m_pGenerator;
    CImageDlg* m_pItemDlg = nullptr;
};
