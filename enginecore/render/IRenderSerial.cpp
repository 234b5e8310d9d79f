// IRender: creation by type name, the stored form and cloning.
#include "common/CYOXMessage.h"
#include "render/CYOXRenderRegistry.h"
#include "render/IRender.h"
#include "window/YOXFieldRun.h"
#include "window/YOXLayoutSerial.h"
#include "window/YOXNestedRecord.h"

std::unique_ptr<IRender> IRender::CreateRender(const char* typeName) {
    if (!typeName) return nullptr;
    return CYOXRenderRegistry::Get().Create(typeName);
}

void IRender::SerialCommon(CIArchive& ar) {
    // IsVisible is a stored boolean: true only when exactly 1.
    YOXFieldRun<8> head(ar);
    if (head(IsVisible)(nBlendMode).Transfer() && ar.IsLoading())
        IsVisible = IsVisible == 1 ? 1 : 0;
    ar.SerialString(m_strName);
    YOXSerialLayout(ar, LayoutRect);
    // Fields added later are absent from older records: the defaults stay.
    YOXFieldRun<12> run(ar);
    run(nLayer);
    if (ar.GetArchiveVersion() >= 13) run(State);
    if (ar.GetArchiveVersion() >= 15) run(SubState);
    run.Transfer();
}

bool IRender::SerialObject(CIArchive& ar) {
    auto body = [this](CIArchive& a) {
        SerialCommon(a);
        Serial(a);
        return true;
    };
    if (ar.IsStoring()) return YOXWriteNested(ar, body);
    return YOXReadNested(ar, body);
}

std::unique_ptr<IRender> IRender::Clone() const {
    CYOXMessage msg;
    IRender& self = const_cast<IRender&>(*this);  // storing only reads the fields
    if (!self.SerialObject(msg)) return nullptr;
    msg.setMode(SM_READ);
    std::unique_ptr<IRender> copy = CYOXRenderRegistry::Get().CreateForLoad(GetID());
    if (!copy) return nullptr;
    copy->SerialObject(msg);
    copy->SetOwner(nullptr);
    return copy;
}
