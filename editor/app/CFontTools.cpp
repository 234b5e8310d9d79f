/*
 * Keeps one font-tools object per main window: a QObject child of the frame named "fontTools",
 * which Of finds or creates. It owns the font editing state and registers itself as that state's
 * UI and the frame as its host, so the state's item dialogs, popup menu and file dialogs come back
 * through the IFontStateUi methods here. The generator dialog is made on demand, deletes itself on
 * close and is tracked with a QPointer; the modeless item dialog is made once and kept.
 */
#include "CFontTools.h"

#include <QFileDialog>
#include <QMenu>
#include <QTimer>

#include "CCanvas.h"
#include "CDlgFontGenerater.h"
#include "CImageDlg.h"
#include "CMainFrame.h"
#include "core/CEditorCore.h"

namespace {

// "(*.fnt)fnt||" -> "*.fnt"
QString QtFilter(const char* filter) {
    // Only the text between the first "(" and the first ")" is kept; a filter without both, in
    // that order, is passed on whole.
    const QString f = QString::fromLatin1(filter);
    const int open = f.indexOf('('), close = f.indexOf(')');
    return open >= 0 && close > open ? f.mid(open + 1, close - open - 1) : f;
}

}  // namespace

// Only direct children are searched, and the name matches the one the constructor sets, so later
// calls return the same object.
CFontTools* CFontTools::Of(CMainFrame* frame) {
    if (auto* tools =
            frame->findChild<CFontTools*>(QStringLiteral("fontTools"), Qt::FindDirectChildrenOnly))
        return tools;
    return new CFontTools(frame);
}

CFontTools::CFontTools(CMainFrame* frame)
    : QObject(frame), m_pFrame(frame), m_pState(std::make_unique<CEditFontState>()) {
    // Without this name Of would never find the object and would make a new one on each call.
    setObjectName("fontTools");
    m_pState->SetUi(this);
    m_pState->SetHost(frame);
}

CDlgFontGenerater* CFontTools::OpenGenerator() {
    // After the user closes the dialog it deletes itself and the QPointer turns null, so the next
    // call builds a fresh one.
    if (!m_pGenerator) {
        m_pGenerator = new CDlgFontGenerater(m_pFrame);
        m_pGenerator->setAttribute(Qt::WA_DeleteOnClose);
        CEditorCore* core = &m_pFrame->GetCore();
        // The hook captures the core by pointer; the core belongs to the frame, which outlives the
        // dialog it parents.
        m_pGenerator->SetBusyHook([core](bool busy) { core->SetBusy(busy); });
    }
    // Show and raise also bring an already open generator to the front instead of making a second
    // one.
    m_pGenerator->show();
    m_pGenerator->raise();
    return m_pGenerator;
}

void CFontTools::EnterState() {
    m_pFrame->GetCore().SetCurrentState(m_pState.get());
    m_pFrame->GetCanvas()->update();
}

bool CFontTools::EditItem(std::string& name, YOXRect& rect) {
    // Modal use: name and rect are written back only when the dialog is accepted; false leaves
    // them untouched.
    CImageDlg dlg({}, m_pFrame);
    dlg.SetValues({rect, name, name});
    if (dlg.exec() != QDialog::Accepted) return false;
    const ImageRectDialog v = dlg.GetValues();
    name = v.name;
    rect = v.rect;
    return true;
}

void CFontTools::ShowItem(const std::string& name, const YOXRect& rect) {
    // Made once with the frame as parent and then reused; hiding it does not delete it.
    if (!m_pItemDlg) {
        // OK applies the item to the state's set (the old name removed when renamed).
        m_pItemDlg = new CImageDlg(
            [state = m_pState.get()](const ImageRectDialog& v) {
                // openedName is passed as the old name so the state can tell a rename from an
                // edit.
                return state->ApplyItem(v.openedName, v.name, v.rect);
            },
            m_pFrame);
        m_pItemDlg->setObjectName("CImageDlgModeless");
        // Repaints the canvas after OK so the applied item shows.
        connect(m_pItemDlg, &QDialog::accepted, m_pFrame->GetCanvas(),
                qOverload<>(&QWidget::update));
    }
    m_pItemDlg->SetValues({rect, name, name});
    m_pItemDlg->show();
}

void CFontTools::UpdateItem(const std::string& name, const YOXRect& rect) {
    // A hidden dialog is not refreshed; ShowItem sets its values again when it is shown.
    if (m_pItemDlg && m_pItemDlg->isVisible()) m_pItemDlg->SetValues({rect, name, name});
}

void CFontTools::HideItem() {
    if (m_pItemDlg) m_pItemDlg->hide();
}

void CFontTools::ShowMenu(int x, int y, const std::vector<std::string>& texts) {
    // Shown once the event is handled, so the menu's own loop does not run inside it.
    const QPoint global = m_pFrame->GetCanvas()->mapToGlobal(QPoint(x, y));
    // texts and the global point are captured by value, since the caller's vector may be gone when
    // the timer fires.
    QTimer::singleShot(0, this, [this, global, texts] {
        QMenu menu(m_pFrame);
        menu.setObjectName("fontMenu");
        for (const std::string& t : texts) {
            if (t.empty())
                menu.addSeparator();
            else
                menu.addAction(QString::fromStdString(t))->setData(QString::fromStdString(t));
        }
        if (QAction* chosen = menu.exec(global)) {
            // The action's data holds the item's text, which is what RunMenuCommand receives; a
            // dismissed menu runs nothing.
            m_pState->RunMenuCommand(chosen->data().toString().toStdString());
            m_pFrame->GetCanvas()->update();
        }
    });
}

std::string CFontTools::OpenFileName(const char* filter) {
    const QString f = QtFilter(filter);
    return QFileDialog::getOpenFileName(m_pFrame, QString(), QString(), f).toStdString();
}

std::string CFontTools::SaveFileName(const char* filter) {
    const QString f = QtFilter(filter);
    // The filter also serves as the initial file name, so the dialog opens with, for example,
    // "*.fnt".
    return QFileDialog::getSaveFileName(m_pFrame, QString(), f, f).toStdString();
}
