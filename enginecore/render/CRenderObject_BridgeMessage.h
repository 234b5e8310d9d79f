#pragma once
// CRenderObject_BridgeMessage ("BridgeMessage"): forwards messages of its window, under
// another name, to a related window or to the window manager's listeners. Within one drawn
// frame a link never fires twice in a row and at most 200 forwards happen, so bridges that
// lead back to their own window end.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "common/CYOXString.h"
#include "render/IRender.h"

class CRenderObject_BridgeMessage final : public IRender {
public:
    enum : uint32_t { kListenGlobal = 1, kSenderSelf = 2, kFirstTime = 4 };
    struct Link {
        int32_t nTransferType = 4;  // "global"
        CYOXString TransferWndName;
        uint32_t hTarget = 0;  // cached receiver
        int32_t ExecuteCnt = 0;
        uint32_t flags = 0;
        CYOXString msg;
        CYOXString transmsg;
        bool Serial(CIArchive& ar);
    };

    CRenderObject_BridgeMessage();

    const char* GetID() const override { return "BridgeMessage"; }
    // Stored form: the links (int32 count, then nTransferType, TransferWndName, msg,
    // transmsg, flags each).
    void Serial(CIArchive& ar) override;
    void DeclareProperties(CIEditHook* sink) override;
    // Renews the forwarding budget and forgets the last fired link.
    void Render(CYOXDC*, const YOXRect&) override;

    Link& AddLink();
    int GetLinkCount() const { return static_cast<int>(m_links.size()); }
    Link* GetLink(int index) const;
    // Registers a forwarder for every link (no bookings).
    void Initialize();
    // Commands of the property pane: "AddMsg", "Paste"; "Delete", "Copy" on a link.
    bool DoCommand(std::string_view command, Link* link = nullptr);
    int GetBudget() const { return m_nBudget; }

    int32_t IsInitialize = 0;

private:
    void OnLoad(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
    static void Forward(IRender* self, const char* name, CYOXWindow* window, CYOXMessage& msg,
                        CYOXWindow* sender);
    void ForwardMessage(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
    static void OnCommand(void* userData, const char* text, void* object, CYOXMessage* msg);
    static void OnInitialize(void* userData, const char* text, void* object, CYOXMessage* msg);
    static void OnTargetChanged(void* userData, const char* text, void* object, CYOXMessage* msg);

    std::vector<std::unique_ptr<Link>> m_links;
    int32_t m_nBudget = 200;
    const Link* m_pLastFired = nullptr;
    int32_t m_nRepeat = 0;
    int32_t m_nDepth = 0;  // forwards of this object on the stack
    static constexpr int32_t kMaxDepth = 200;
};
